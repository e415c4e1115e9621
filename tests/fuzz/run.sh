#!/usr/bin/env bash
# Runs one fuzz target over its seeds for a while: run.sh TARGET SECONDS SEEDS...
# New inputs that add coverage go to a scratch corpus beside the binary, so
# the seed folders in the source tree stay as they are.
set -euo pipefail
target=$1
seconds=$2
shift 2
corpus="$(dirname "$target")/corpus-$(basename "$target")"
mkdir -p "$corpus"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$(dirname "$target")/crash-$(basename "$target")-" "$corpus" "$@"
