# For the tests that run the real program on an X display of their own. Sourced, not run.
# Gives a scratch folder `work`, a list `pids` of processes ended on exit, `fail`, and
# `start_display`, which starts Xvfb on a free display and exports DISPLAY.

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_display() {
  # Xvfb chooses a free display number and writes it to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# A copy of the program in a program folder of its own, where it keeps its state file; prints
# the copy's path.
program_folder_copy() {
  mkdir -p "$work/program"
  cp "$1" "$work/program/"
  echo "$work/program/$(basename "$1")"
}
