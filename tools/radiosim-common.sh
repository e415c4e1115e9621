# Shared by the start scripts: starts radiosim from build/dist/V200 in the
# background with the given options, waits for its device line, and stops it
# when the script exits. Sets SIM_PID and SIM_DEVICE; returns 1 when it did
# not start.
tq_start_radiosim() {
  local out
  out=$(mktemp)
  build/dist/V200/radiosim "$@" >"$out" 2>/dev/null &
  SIM_PID=$!
  trap 'kill "$SIM_PID" 2>/dev/null || true; rm -f "'"$out"'"' EXIT
  SIM_DEVICE=""
  for _ in $(seq 1 50); do
    SIM_DEVICE=$(head -n 1 "$out" 2>/dev/null || true)
    [ -n "$SIM_DEVICE" ] && return 0
    sleep 0.1
  done
  echo "The simulated radio did not start."
  return 1
}
