#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
cd "$(dirname "$0")"
source tools/setup-common.sh
tq_install_missing
tq_build
export QT_QPA_PLATFORM=offscreen
cd build
# Twice as many tests as cores at a time: most of the suite's time is spent
# waiting on serial lines at the radio's baud rate and on child processes,
# not computing.
ctest --output-on-failure -j"$(( 2 * $(nproc 2>/dev/null || echo 2) ))" "$@"
