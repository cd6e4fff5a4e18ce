#!/usr/bin/env bash
# The real program on an X display of its own, serving recorded drives through the simulated
# driver: a picture of each tab, of a second drive and of a help box, with a few pixels and
# window properties checked on the way; last, its close box must end it.
#   window-screenshots.sh PROGRAM REAL_DRIVES_DIR OUTPUT_DIR SEND_CLOSE_REQUEST
set -euo pipefail
program=$1 drives=$2 out=$3 send_close=$4
mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../support/x-display.sh"
start_display
# A first start each time: the window stays on the screen.
program=$(program_folder_copy "$program")

cat >"$work/drives.driveset" <<SET
[Primary Master]
present
blob = $drives/ST9100821AS--3.CME/blob

[Primary Slave]
present
blob = $drives/Maxtor_96147H8--BAC51KJ0/blob
SET
QUILLARO_DRIVE_SET=$work/drives.driveset "$program" >"$out/program.log" 2>&1 &
pids+=($!)

window=$(timeout 30 xdotool search --sync --name '^Quillaro v1\.0$' | head -n 1)
[ -n "$window" ] || fail "the window did not appear"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "${WIDTH}x${HEIGHT}" = 471x434 ] || fail "window is ${WIDTH}x${HEIGHT}, not 7065 x 6510 twips"
# Fixed size, and a utility window, which taskbars leave out.
hints=$(xprop -id "$window" WM_NORMAL_HINTS _NET_WM_WINDOW_TYPE)
grep -q 'minimum size: 471 by 434' <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q 'maximum size: 471 by 434' <<<"$hints" || fail "no fixed maximum size: $hints"
grep -q '_NET_WM_WINDOW_TYPE_UTILITY' <<<"$hints" || fail "a window for the taskbar: $hints"

# Positions in pixels inside the window: twips / 15, SSTab1 at 8,8.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
shoot() { import -window "$window" "$out/$1.png"; echo "screenshot: $out/$1.png"; }
pixel() { convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1.png at $2,$3 is $got, expected $4 ($5)"
}
bar_y=(61 74 87 100)  # the middle of Shape1(0) to Shape1(3)
bar_x=378

shoot hdd-specifics
expect_pixel hdd-specifics "$bar_x" "${bar_y[3]}" 255,0,0 "ST9100821AS is CRITICAL: bottom bar red"
expect_pixel hdd-specifics "$bar_x" "${bar_y[0]}" "$(pixel hdd-specifics "$bar_x" "${bar_y[1]}")" "unlit bars alike"

click 235 18
shoot smart-values
# The About tab at two moments: the credits have moved up and the animation has turned.
click 387 18
sleep 2.5
shoot about
sleep 2.5
shoot about-later
region_changed() {
  local first second
  first=$(convert "$out/about.png" -crop "$1" +repage -format '%#' info:)
  second=$(convert "$out/about-later.png" -crop "$1" +repage -format '%#' info:)
  [ "$first" != "$second" ] || fail "$2 did not move"
}
region_changed 213x114+232+80 "the credits"
region_changed 170x169+40+56 "the animation"

click 83 18
click 38 80  # Option1(1), Primary Slave: the Maxtor drive
shoot primary-slave
expect_pixel primary-slave "$bar_x" "${bar_y[1]}" 255,255,0 "Maxtor 96147H8 is FAIR: second bar yellow"
[ "$(pixel primary-slave "$bar_x" "${bar_y[3]}")" != 255,0,0 ] || fail "the red bar survived"

click 434 57  # Image1(2), the help picture of the status frame
help=$(timeout 10 xdotool search --sync --name '^ Help$' | head -n 1)
[ -n "$help" ] || fail "no help box"
sleep 0.5
import -window "$help" "$out/help-box.png"
echo "screenshot: $out/help-box.png"
xdotool windowfocus "$help" key Return
sleep 0.5
! xdotool search --name '^ Help$' >/dev/null || fail "the help box did not close"
kill -0 "${pids[1]}" || fail "the program ended"
echo "all screenshots taken"

# The close box ends the program within a second, cleanly.
"$send_close" "$window"
for _ in $(seq 10); do kill -0 "${pids[1]}" 2>/dev/null || break; sleep 0.1; done
! kill -0 "${pids[1]}" 2>/dev/null || fail "the program still runs a second after its window closed"
status=0
wait "${pids[1]}" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
! grep -E 'runtime error|Sanitizer' "$out/program.log" || fail "the sanitizers objected"
echo "the close box ended the program"
