#!/usr/bin/env bash
# Installs what is missing, builds, and starts the programming software.
cd "$(dirname "$0")"
source tools/setup-common.sh
tq_install_missing
tq_build
# ./run.sh --setup-tool starts the dealer setup tool TQ_318SetO instead.
if [ "${1:-}" = "--setup-tool" ]; then shift; exec tools/start-setup-tool.sh "$@"; fi
exec tools/start-program.sh "$@"
