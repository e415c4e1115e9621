#!/usr/bin/env bash
# Installs what is missing, builds, and starts the programming software.
cd "$(dirname "$0")"
source tools/setup-common.sh
tq_install_missing
tq_build
exec tools/start-program.sh "$@"
