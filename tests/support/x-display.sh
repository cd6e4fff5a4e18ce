# Sourced by the tests that run the real program on an X display of their own.
# start_x_display: starts Xvfb at 96 dpi on a free display and exports DISPLAY and
# XDG_RUNTIME_DIR. Needs $work, a scratch folder, and the array pids, whose processes the
# caller ends when it is done.
start_x_display() {
  # Xvfb chooses a free display number and writes it to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=:$(cat "$work/display")
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
