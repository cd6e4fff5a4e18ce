#!/usr/bin/env bash
# The uninstaller's completion window under a real window manager: fixed in size, with a close
# box and nothing to minimise or maximise it with, no task button, in the classic look
# (screenshot of the desktop saved); Enter presses its OK button, which ends the program.
#   uninstaller-window.sh UNINSTALLER SCREENSHOT
set -euo pipefail
uninstaller_binary=$1 screenshot=$2
source "$(dirname "$0")/../support/x-display.sh"
start_display
start_window_manager
# An empty program folder and autostart folder of its own: there is nothing to remove.
export QUILLARO_SYSTEM_AUTOSTART_DIR=$work/autostart
mkdir "$work/folder"
cp "$uninstaller_binary" "$work/folder/quillaro-uninstall"
"$work/folder/quillaro-uninstall" &
program_pid=$!
pids+=("$program_pid")
# Found once it can be seen: the window manager maps it a moment after it is made, and until
# then it cannot take the focus.
question=$(timeout 20 xdotool search --sync --onlyvisible --limit 1 --name 'Confirm to proceed') ||
  fail "no question box"
xdotool windowfocus --sync "$question" key y

window=$(await_window '^Quillaro v1\.0 Un-Installer$') || fail "no completion window"
sleep 0.5
import -window root "$screenshot"
echo "screenshot: $screenshot"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "no close box: $actions"
! grep -Eq '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE)' <<<"$actions" ||
  fail "the window manager offers to minimise or maximise it: $actions"
eval "$(xdotool getwindowgeometry --shell "$window")"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: $WIDTH by $HEIGHT" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: $WIDTH by $HEIGHT" <<<"$hints" || fail "no fixed maximum size: $hints"
[ "$(task_buttons)" -eq 0 ] || fail "the completion window shows in the taskbar"
# The classic look: the background in the classic scheme's button face.
background=$(convert "$screenshot" -format \
  "%[fx:int(255*p{$((X + 4)),$((Y + 4))}.r)],%[fx:int(255*p{$((X + 4)),$((Y + 4))}.g)],%[fx:int(255*p{$((X + 4)),$((Y + 4))}.b)]" info:)
[ "$background" = 192,192,192 ] || fail "the background is $background, not the button face"

xdotool windowfocus --sync "$window" key Return
await_program_end 5 || fail "Enter did not press OK"
echo "the completion window offers only its close box and OK"
