# A private X display for the tests of the real programs: Xvfb at 96 dots per inch with the
# IceWM window manager, so windows get the frames, title bars and window-manager hints a user
# sees. Sourced, not run.
#   start_desktop WORK_DIR      exports DISPLAY, XDG_RUNTIME_DIR and HOME (inside WORK_DIR);
#                               on exit the program whose id is in `program_pid`, if it still
#                               runs, the window manager and the display end and WORK_DIR goes
#   await_window PATTERN        prints the id of a window whose title matches, once it is there
#   await_program_end SECONDS   fails unless `program_pid` ends within them, with status 0
desktop_pids=()
program_pid=

start_desktop() {
  local work=$1 attempt
  trap "close_desktop '$work'" EXIT
  export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home # IceWM keeps its settings in HOME
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME"
  # Other tests start displays of their own meanwhile; a display that another server took
  # after all is given up and a new one started.
  for attempt in 1 2 3; do
    try_desktop "$work" && return 0
    stop_desktop
  done
  echo "no display with a window manager"
  cat "$work/xvfb.log" "$work/icewm.log"
  return 1
}

try_desktop() {
  local work=$1 xvfb
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb=$!
  desktop_pids+=("$xvfb")
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=:$(cat "$work/display")
  icewm >"$work/icewm.log" 2>&1 &
  desktop_pids+=($!)
  # The window manager is ready once it has named itself on the root window, and the display
  # is ours while our server still runs.
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || return 1
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

close_desktop() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  stop_desktop
  wait 2>/dev/null || true
  rm -rf "$1"
}

stop_desktop() {
  local i
  # The window manager first: without its display it would complain.
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; --i)); do
    kill "${desktop_pids[i]}" 2>/dev/null || true
    wait "${desktop_pids[i]}" 2>/dev/null || true
  done
  desktop_pids=()
}

# Prints the id of the first window whose title matches the pattern, waiting up to 20 seconds
# for it; windows that come and go meanwhile do not upset the search.
await_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n 1) || true
    [ -z "$id" ] || { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the program whose id is in `program_pid` to end, and fails, saying
# why, unless it ended within them with status 0.
await_program_end() {
  local status=0
  for _ in $(seq $(($1 * 10))); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "the program still runs after $1 s"
    return 1
  fi
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || { echo "the program ended with status $status"; return 1; }
}
