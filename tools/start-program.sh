#!/usr/bin/env bash
# Starts TQ_318 connected to a simulated radio on a pseudo-terminal, and stops
# the simulated radio when the program exits. Arguments go to TQ_318.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=build/dist/V200

if [ ! -x "$prog/TQ_318" ]; then
  echo "Built. The programs are in $prog; run ./test.sh to run the tests."
  [ -x "$prog/tq318" ] && exec "$prog/tq318" --help
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: TQ_318 is a desktop program. Run ./run.sh in a desktop session (or: xvfb-run ./run.sh)."
  exit 1
fi

# A sample radio with a few groups of channels, when the build made one.
sample=()
[ -f build/sample/sample-radio.bin ] && sample=(--memory build/sample/sample-radio.bin)

source tools/radiosim-common.sh
tq_start_radiosim "${sample[@]}" || exit 1
dev=$SIM_DEVICE
echo "Simulated radio on $dev (choose Program > Read from radio)."
echo "Many radios in a row: $prog/radiosim --radios 5 --swap-after-write-ms 2000 gives a bench of five;"
echo "  then Program > Write to Many Radios... or tq318 write FILE.dat --port <its device> --each (see README)."
"$prog/TQ_318" --port "$dev" "$@"
