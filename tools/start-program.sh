#!/usr/bin/env bash
# Starts what the build holds; see README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=build/dist/V200
if [ -x "$prog/tq318" ]; then
  exec "$prog/tq318" --help
fi
echo "Built. The programs are in $prog; run ./test.sh to run the tests."
