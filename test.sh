#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
cd "$(dirname "$0")"
source tools/setup-common.sh
tq_install_missing
tq_build
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" "$@"
