# For the tests that run the real programs on an X display of their own. Sourced, not run.
# Gives a scratch folder `work`, a list `pids` of processes ended on exit (the last started
# first), `fail`, and:
#   start_display              starts Xvfb at 96 dots per inch on a free display, exports DISPLAY
#   start_window_manager       starts IceWM on it: frames, title bars, window-manager hints, a
#                              taskbar and a notification area as a user sees them
#   await_window PATTERN       prints the id of a window whose title matches, once it is there
#   await_program_end SECONDS  fails unless the program whose id is in `program_pid` ends
#                              within them, with status 0
#   task_buttons               how many buttons icewm's taskbar shows
#   program_folder_copy PROGRAM

work=$(mktemp -d)
pids=()
program_pid=
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; --i)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_display() {
  local attempt xvfb
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # Other tests start displays of their own meanwhile: a server that lost its display number
  # to another after all ends at once, and a new one is started.
  for attempt in 1 2 3; do
    rm -f "$work/display"
    # Xvfb chooses a free display number and writes it to descriptor 3.
    # -noreset: the server does not reset when its last client (the check below) leaves, which
    # would drop a client that connects in that moment.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
      2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    if [ -s "$work/display" ] && xdpyinfo >/dev/null 2>&1 && sleep 0.2 && kill -0 "$xvfb" 2>/dev/null; then
      pids+=("$xvfb")
      return 0
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  done
  cat "$work/xvfb.log"
  fail "Xvfb did not start"
}

start_window_manager() {
  local attempt
  export HOME=$work/home # IceWM keeps its settings there
  mkdir -p "$HOME"
  for attempt in 1 2; do
    icewm >"$work/icewm.log" 2>&1 &
    pids+=($!)
    # It is ready once it has named itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      sleep 0.1
    done
    cat "$work/icewm.log"
    # IceWM starts once more; on a new display if this one stopped answering (seen once, seldom).
    xdpyinfo >/dev/null 2>&1 && continue
    echo "display $DISPLAY stopped answering; Xvfb said:"
    cat "$work/xvfb.log"
    start_display
  done
  fail "the window manager did not start"
}

# Windows that come and go during the search do not upset it.
await_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n 1) || true
    [ -z "$id" ] || { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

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

# One child window of icewm's TaskPane for each task button.
task_buttons() {
  local pane
  pane=$(xwininfo -root -tree | awk '/"TaskPane"/ {print $1; exit}')
  xwininfo -children -id "$pane" | awk '/^ +0x/' | wc -l
}

# A copy of the program in a program folder of its own, where it keeps its state file; prints
# the copy's path.
program_folder_copy() {
  mkdir -p "$work/program"
  cp "$1" "$work/program/"
  echo "$work/program/$(basename "$1")"
}
