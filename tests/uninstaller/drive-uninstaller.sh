# Driving the real uninstaller on a private Xvfb display with xdotool. Sourced, not run.
# The caller sets `work` (a scratch folder) and removes it; stop_display runs on exit.

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
  mkdir -p -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  trap stop_display EXIT
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=:$(cat "$work/display")
}

stop_display() {
  [ -n "${uninstaller_pid:-}" ] && kill "$uninstaller_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# Waits (at most 20 s) for a window whose name matches to be seen, and so able to take the
# focus, and prints its id. A search fails when a window closes while it walks the window tree,
# as the question box does once answered: it is tried again.
await_named_window() {
  timeout 20 bash -c 'until xdotool search --sync --onlyvisible --limit 1 --name "$1" 2>/dev/null; do
                        sleep 0.1
                      done' _ "$1"
}

# Starts the uninstaller (the command's words: the program, perhaps behind setpriv) and waits
# for its question box.
start_uninstaller() {
  "$@" &
  uninstaller_pid=$!
  question=$(await_named_window "Confirm to proceed") || { echo "no question box"; return 1; }
}

# Answers the question box with one key press (y for Yes, Return for the default).
answer_with() {
  xdotool windowfocus --sync "$question" key "$1"
}

# Waits for the uninstaller to end and checks that it ended cleanly.
expect_uninstaller_ends() {
  local status=0
  for _ in $(seq 100); do
    kill -0 "$uninstaller_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$uninstaller_pid" || status=$?
  uninstaller_pid=
  [ "$status" -eq 0 ] || { echo "uninstaller ended with status $status"; return 1; }
}

# Waits for the completion window, keeps its height in completion_height, optionally saves a
# screenshot, and clicks its OK button (left 1800, top 600, 1095 x 375 twips in a window 1140
# twips high: at 96 dpi its middle is 156 pixels from the left and 24 above the bottom, where
# it stays when a longer message makes the window taller).
finish_with_ok() {
  local window
  window=$(await_named_window "Quillaro v1.0 Un-Installer") || { echo "no completion window"; return 1; }
  sleep 0.5 # let it paint
  completion_height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
  [ -z "${1:-}" ] || import -window root "$1"
  xdotool mousemove --window "$window" 156 $((completion_height - 24)) click 1
}
