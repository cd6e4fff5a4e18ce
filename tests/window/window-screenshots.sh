#!/usr/bin/env bash
# The real program on an X display of its own with a window manager, serving recorded drives
# through the simulated driver: a picture of each tab, of a second drive chosen with the arrow
# keys, of a help box and of the drive line's tooltip telling a self-test, with the look checked
# in their pixels and the window's size and hints on the way; last, its close box must end it.
#   window-screenshots.sh PROGRAM REAL_DRIVES_DIR OUTPUT_DIR SEND_CLOSE_REQUEST
set -euo pipefail
# A first start each time: the window stays on the screen.
source "$(dirname "$0")/../support/window-test.sh" "$@"
start_window_manager

write_drive_set "$work/drives.driveset" "$drives" 'Primary Master=ST9100821AS--3.CME' \
  'Primary Slave=Maxtor_96147H8--BAC51KJ0'
# QEMU's NVMe controller as recorded, beside the real drives' dumps, with Device Self-test
# support (OACS bit 4) and a hand-made self-test log whose newest test failed.
nvme=$drives/../nvme/qemu-7.2-plain
printf '\n[Secondary Master]\nnvme\nnvme-identify-file = %s\nhealth-log-file = %s\n' \
  "$nvme/id-ctrl.bin" "$nvme/smart-log.bin" >>"$work/drives.driveset"
printf 'nvme-identify @ 256 = 1a 01\nnvme-self-test-log-file = %s\n' \
  "$drives/../self-tests/nvme-failed-segment.bin" >>"$work/drives.driveset"
QUILLARO_DRIVE_SET=$work/drives.driveset "$program" >"$out/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

window=$(await_window '^Quillaro v1\.0$') || fail "the window did not appear"
sleep 1

# The design's outer size, 7065 x 6510 twips, is the window with the manager's frame round it.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d , | cut -d= -f2)
[ "$((WIDTH + left + right))x$((HEIGHT + top + bottom))" = 471x434 ] ||
  fail "window is ${WIDTH}x${HEIGHT} inside a frame of $left,$right,$top,$bottom, not 471x434 outside"
# Fixed size, and a utility window, which taskbars leave out.
hints=$(xprop -id "$window" WM_NORMAL_HINTS _NET_WM_WINDOW_TYPE)
grep -q "minimum size: $WIDTH by $HEIGHT" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: $WIDTH by $HEIGHT" <<<"$hints" || fail "no fixed maximum size: $hints"
grep -q '_NET_WM_WINDOW_TYPE_UTILITY' <<<"$hints" || fail "a window for the taskbar: $hints"

# Positions in pixels inside the window: twips / 15, SSTab1 at 8,8.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
press() { xdotool key "$1"; sleep 0.5; } # to the window with the focus
shoot() { import -window "$window" "$out/$1.png"; echo "screenshot: $out/$1.png"; }
pixel() { convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1.png at $2,$3 is $got, expected $4 ($5)"
}
# The pixels of an area of a picture, one "x y red green blue" line each, in window positions.
pixels() {
  convert "$out/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' -v x0="$2" -v y0="$3" '!/^#/ { print $1 + x0, $2 + y0, $3, $4, $5 }'
}
face=192,192,192     # the classic button face
light3d=223,223,223  # the classic 3-D light
bar_y=(61 74 87 100) # the middle of Shape1(0) to Shape1(3)
bar_x=378

shoot hdd-specifics
expect_pixel hdd-specifics 3 200 "$face" "the window's background"
expect_pixel hdd-specifics 200 35 "$face" "the tab's background"
expect_pixel hdd-specifics "$bar_x" "${bar_y[3]}" 255,0,0 "ST9100821AS is CRITICAL: bottom bar red"
expect_pixel hdd-specifics "$bar_x" "${bar_y[0]}" "$face" "an unlit bar"
expect_pixel hdd-specifics 65 300 "$light3d" "the Label column header, lighter than the face"
# " Select HDD " (Frame1 at 24,40): its top border runs through the middle of its caption.
border_y=$(pixels hdd-specifics 28 40 1 20 | awk '$3 == 128 && $4 == 128 && $5 == 128 { print $2; exit }')
[ -n "$border_y" ] || fail "no top border at the left of Frame1's caption"
read -r caption_top caption_bottom < <(pixels hdd-specifics 30 36 80 22 |
  awk '$5 > 200 && $3 < 120 && $4 < 120 { if (top == "") top = $2; bottom = $2 } END { print top, bottom }')
[ -n "$caption_bottom" ] || fail "no blue caption on Frame1"
[ "$caption_top" -lt "$border_y" ] && [ "$border_y" -lt "$caption_bottom" ] ||
  fail "Frame1's border at y $border_y is not inside its caption's rows $caption_top to $caption_bottom"

click 235 18
shoot smart-values
expect_pixel smart-values 200 35 "$face" "the tab's background"
expect_pixel smart-values 60 53 "$light3d" "the Attribute Name column header, lighter than the face"
# The worst values of the attribute rows lie under the "Worst Value" header (Label16, 385 to
# 448): on each row of 13 pixels, the last run of ink, runs being split by a character's gap.
misplaced=$(pixels smart-values 26 63 404 91 |
  awk '$3 + $4 + $5 < 3 * 128 { ink[int(($2 - 63) / 13), $1] = 1 }
       END { for (row = 0; row < 7; ++row) {
               first = last = 0
               for (x = 26; x < 430; ++x) if ((row, x) in ink) { if (x - last > 6) first = x; last = x }
               if (last == 0 || first < 385 || last > 448) print "row " row + 1 ": " first " to " last
             } }')
[ -z "$misplaced" ] || fail "worst values outside Worst Value's 385 to 448: $misplaced"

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

# The arrow keys choose in the option group: Down from Primary Master selects Primary Slave and
# reads it, the Maxtor drive.
click 83 18
click 38 64 # Option1(0), already selected: it takes the focus and nothing else happens
drive_line() { convert "$out/$1.png" -crop 187x17+34+157 +repage -format %# info:; }
press Down
shoot primary-slave
[ "$(drive_line primary-slave)" != "$(drive_line hdd-specifics)" ] || fail "Down left the drive line as it was"
expect_pixel primary-slave "$bar_x" "${bar_y[1]}" 255,255,0 "Maxtor 96147H8 is FAIR: second bar yellow"
expect_pixel primary-slave "$bar_x" "${bar_y[3]}" "$face" "the red bar went out"
click 38 64
shoot primary-master-again
expect_pixel primary-master-again "$bar_x" "${bar_y[3]}" 255,0,0 "a click on Primary Master shows it again"

click 434 57 # Image1(2), the help picture of the status frame
help=$(await_window '^ Help$') || fail "no help box"
sleep 0.5
import -window "$help" "$out/help-box.png"
echo "screenshot: $out/help-box.png"
expect_pixel help-box 3 3 "$face" "the help box's background"
xdotool windowfocus "$help" key Return # the box's default button
sleep 0.5
! xdotool search --name '^ Help$' >/dev/null 2>&1 || fail "Enter did not close the help box"

# The NVMe drive at Secondary Master: its drive line, identify fields and grade, then its
# health log in the table, where the temperature row tells degrees Celsius on hover.
click 38 96
shoot nvme-drive
[ "$(drive_line nvme-drive)" != "$(drive_line hdd-specifics)" ] || fail "Secondary Master left the drive line as it was"
expect_pixel nvme-drive "$bar_x" "${bar_y[3]}" "$face" "QEMU's controller is not CRITICAL"
# Its drive line's tooltip tells of its latest self-test: a tip, in the tooltip colour, shows
# under the mouse (a drive read in full has no other line for it).
xdotool mousemove --window "$window" 60 165
sleep 2
import -window root "$out/nvme-self-test-tooltip.png"
echo "screenshot: $out/nvme-self-test-tooltip.png"
tip_pixels=$(convert "$out/nvme-self-test-tooltip.png" -fill black +opaque 'rgb(255,255,225)' \
  -fill white -opaque 'rgb(255,255,225)' -format '%[fx:int(mean*w*h)]' info:)
[ "$tip_pixels" -gt 2000 ] || fail "no tooltip on the drive line ($tip_pixels pixels of its colour)"
click 235 18
shoot nvme-smart-values
xdotool mousemove --window "$window" 100 82 # the second row, COMPOSITE TEMPERATURE
sleep 2
import -window root "$out/nvme-temperature-tooltip.png"
echo "screenshot: $out/nvme-temperature-tooltip.png"
click 83 18
kill -0 "$program_pid" || fail "the program ended"
echo "all screenshots taken"

# The close box ends the program cleanly. The bound only keeps a hung program from hanging the
# test: a sanitized build's exit under a loaded machine can take seconds.
"$send_close" "$window"
await_program_end 10 || fail "the close box did not end the program cleanly"
! grep -E 'runtime error|Sanitizer' "$out/program.log" || fail "the sanitizers objected"
echo "the close box ended the program"
