#!/usr/bin/env bash
# Starts TQ_318SetO connected to a bench of simulated radios on a
# pseudo-terminal, and stops them when the program exits. Each radio is
# unplugged 3 s after it was written and the next one answers 1.5 s later,
# so that MulWrite can be tried for real; `kill -USR1 <pid>` unplugs the
# radio at once. Arguments go to TQ_318SetO.
set -euo pipefail
cd "$(dirname "$0")/.."
prog=build/dist/V200

if [ ! -x "$prog/TQ_318SetO" ]; then
  echo "Built. The programs are in $prog; run ./test.sh to run the tests."
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: TQ_318SetO is a desktop program. Run ./run.sh --setup-tool in a desktop session (or: xvfb-run ./run.sh --setup-tool)."
  exit 1
fi

source tools/radiosim-common.sh
tq_start_radiosim --swap-after-write-ms 3000 --unplugged-ms 1500 || exit 1
dev=$SIM_DEVICE
sim=$SIM_PID
echo "Simulated radios on $dev (Read, Write, or MulWrite: each radio is replaced 3 s after it was written;"
echo "kill -USR1 $sim replaces it at once)."
"$prog/TQ_318SetO" --port "$dev" "$@"
