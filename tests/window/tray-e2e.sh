#!/usr/bin/env bash
# The real program in a desktop with a taskbar and a notification area (icewm on Xvfb), on
# recorded drives through the simulated driver: a first start stays on the screen and writes
# the state file; the next start warns of the values lowered in between and retires to the
# notification area; the icon brings the window back, minimising hides it, it never shows in
# the taskbar, a start from the menu while it hides shows it and ends, and Exit from the icon's
# menu removes the icon and ends the program at once.
#   tray-e2e.sh PROGRAM REAL_DRIVES_DIR OUTPUT_DIR SEND_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../support/window-test.sh" "$@"

start_window_manager
tray=$(timeout 20 xdotool search --sync --classname '^SystemTray$' 2>/dev/null | head -n 1) || true
[ -n "$tray" ] || tray=$(for _ in $(seq 100); do
  xwininfo -root -tree | awk '/"SystemTray"/ {print $1; exit}' | grep . && break; sleep 0.1; done)
[ -n "$tray" ] || fail "icewm shows no notification area"

# Primary Master: a real drive; the second drive set lowers two of its current values.
write_drive_set "$work/drives.driveset" "$drives" 'Primary Master=ST9100821AS--3.CME'
cp "$work/drives.driveset" "$work/lowered.driveset"
# Entries of 12 bytes from byte 2, the current value (hex) at byte 3 of each: READ ERROR RATE
# from 97 to 80, SEEK ERROR RATE from 78 to 60.
printf 'values @ 5 = 50\nvalues @ 53 = 3c\n' >>"$work/lowered.driveset"

# As the autostart entry starts it: by its full path, from whatever folder the session is in.
# Further arguments are variables for it.
start_program() {
  (cd / && exec env QUILLARO_DRIVE_SET="$1" "${@:2}" "$program") >>"$out/program.log" 2>&1 &
  pids+=($!)
  program_pid=$!
}
shown() { xdotool search --onlyvisible --name '^Quillaro v1\.0$' >/dev/null 2>&1; }
wait_until() {
  local what=$1
  shift
  for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
hidden() { ! shown; }
# The icons docked in icewm's notification area.
tray_icons() { xwininfo -children -id "$tray" | awk '/^ +0x/ {print $1}'; }
icon_docked() { [ -n "$(tray_icons)" ]; }
icon_gone() { [ -z "$(tray_icons)" ]; }
click_icon() {
  local icon
  icon=$(tray_icons | head -n 1)
  eval "$(xwininfo -id "$icon" | awk -F: '/Absolute upper-left X/ {gsub(/ /,"",$2); print "X=" $2}
                                        /Absolute upper-left Y/ {gsub(/ /,"",$2); print "Y=" $2}')"
  xdotool mousemove $((X + 8)) $((Y + 8)) click "$1"
}
# The icon's popup menu: the program's only small window that is not its 24x24 icon.
popup_menu() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --class quillaro 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    if [ "$HEIGHT" -lt 100 ] && [ "$WIDTH" -gt 24 ]; then echo "$candidate"; return 0; fi
  done
  return 1
}
shoot() { import -window root "$out/$1.png"; echo "screenshot: $out/$1.png"; }
# The program ends by itself, cleanly. The bound only keeps a hung program from hanging the
# test: a sanitized build's exit on a loaded machine can take seconds.
ends_after() {
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$program_pid" 2>/dev/null || fail "the program still runs 10 s after $1"
  local status=0
  wait "$program_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# First start: no state file, the window stays on the screen, outside the taskbar.
start_program "$work/drives.driveset"
wait_until "the first start shows no window" shown
wait_until "no state file after the first start" test -s "$state_file"
[ "$(head -c 5 "$state_file" | od -An -c | tr -s ' ')" = ' 1 \r \n' ] ||
  fail "state file begins $(head -c 5 "$state_file" | od -An -c)"
wait_until "the first start docks no icon" icon_docked
sleep 0.5
[ "$(task_buttons)" -eq 0 ] || fail "the window shows in the taskbar"
shoot first-start
"$send_close" "$(xdotool search --onlyvisible --name '^Quillaro v1\.0$' | head -n 1)"
ends_after "its window closed"
wait_until "the icon stayed after the program ended" icon_gone
echo "first start: window shown, state file written, icon docked, closed"

# Second start, the drive's values lowered since: the warning box, on top, while the window
# itself stays hidden. Its exit is timed: the leak sanitizer's scan of the whole heap at exit
# (over a second after this much activity on a busy machine) is left to the first run.
start_program "$work/lowered.driveset" LSAN_OPTIONS="${LSAN_OPTIONS:-}:detect_leaks=0"
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^ KEMRO Quillaro v1\.0$' | head -n 1)
[ -n "$box" ] || fail "no warning box"
sleep 0.5
shoot drop-warning
import -window "$box" "$out/drop-warning-box.png"
hidden || fail "the window shows behind the warning"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the warning is not on top"
xdotool windowactivate --sync "$box" key Return
wait_until "the warning box did not close" bash -c "! xdotool search --onlyvisible --name '^ KEMRO Quillaro v1\.0\$' >/dev/null"
wait_until "the second start docks no icon" icon_docked
sleep 0.5
hidden || fail "the second start ends with the window shown"
shoot tray
convert "$out/tray.png" -crop 300x40+724+728 "$out/tray-corner.png"

# The icon brings the window back; minimising hides it again; never a task button.
click_icon 1
wait_until "a click on the icon shows no window" shown
[ "$(task_buttons)" -eq 0 ] || fail "the restored window shows in the taskbar"
shoot restored
xdotool windowminimize "$(xdotool search --onlyvisible --name '^Quillaro v1\.0$' | head -n 1)"
wait_until "minimising does not hide the window" hidden
icon_docked || fail "the icon went with the window"
click_icon 1
wait_until "the icon does not bring the minimised window back" shown
[ "$(task_buttons)" -eq 0 ] || fail "the window shows in the taskbar after minimising"

# A start from the menu while the window hides: the first copy's window comes back and the new
# copy ends at once, leaving one window, one icon and one writer of the state file.
xdotool windowminimize "$(xdotool search --onlyvisible --name '^Quillaro v1\.0$' | head -n 1)"
wait_until "minimising does not hide the window" hidden
status=0
(cd / && exec timeout 60 env QUILLARO_DRIVE_SET="$work/drives.driveset" "$program") \
  >>"$out/program.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
wait_until "a second start does not bring the first copy's window back" shown
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended"
sleep 0.5
[ "$(xdotool search --name '^Quillaro v1\.0$' | wc -l)" -eq 1 ] || fail "a second window was made"
[ "$(tray_icons | wc -l)" -eq 1 ] || fail "$(tray_icons | wc -l) icons in the tray"
[ "$(task_buttons)" -eq 0 ] || fail "the window shown for the second start is in the taskbar"

# Exit from the icon's menu: the icon goes, the program ends at once.
click_icon 3
wait_until "a right click on the icon opens no menu" eval "popup_menu >/dev/null"
sleep 0.3
shoot tray-menu
eval "$(xdotool getwindowgeometry --shell "$(popup_menu)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1 # the second item, Exit
ends_after "Exit"
icon_gone || fail "the icon stayed after Exit"
! grep -E 'runtime error|Sanitizer' "$out/program.log" || fail "the sanitizers objected"
echo "second start: warned, hid in the tray, came back, minimised to the tray, exited"
