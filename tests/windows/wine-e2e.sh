#!/usr/bin/env bash
# The Windows programs in Wine, on an X display of their own:
#  - quillaro-dump.exe on Wine's own devices: Wine opens \\.\PhysicalDrive0 but answers
#    SMART_GET_VERSION with an error, so every position must read "Not Installed";
#  - Quillaro.exe on recorded drives through the simulated driver: its window found with
#    xdotool, 471 x 434 pixels (7065 x 6510 twips at 15 twips per pixel), a picture of each tab
#    and of a second drive with the health bar's colours and the About tab's animation
#    checked; the arrow keys step round the drive buttons, the focus with them; the volume
#    list's line under the mouse tells where its volume lives; an NVMe drive's temperature row
#    tells its temperature, the row above it nothing; a help box; its close box ends it;
#  - Quillaro.exe on Wine's own devices, Primary Master "Not Installed": a picture of it;
#  - Quillaro.exe started again beside its state file, in icewm's notification area: hidden
#    with an icon, which brings the window back and opens the menu whose Exit ends it;
#  - Un-Installer.exe against a scratch program folder and Wine's registry, the Run value
#    registered with quillaro-register.exe: Enter at the question removes nothing; y removes
#    the Run value (wine reg query no longer finds it) and the five files, leaves the decoy
#    value "Quillaro", and shows the completion window (picture), which OK closes.
#   wine-e2e.sh BIN_DIR REAL_DRIVES_DIR OUTPUT_DIR NVME_DATA_DIR
set -euo pipefail
bin=$1 drives=$2 out=$3 nvme=$4
source "$(dirname "$0")/wine-env.sh"
prepare_wine_prefix
mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/../support/x-display.sh"
source "$(dirname "$0")/../support/drive-sets.sh"
fail() {
  echo "FAIL: $*"
  [ ! -s "$work/programs.log" ] || { echo "The programs said:"; cat "$work/programs.log"; }
  exit 1
}

# A Linux path as Wine's Windows programs see it, on drive Z:.
windows_path() { echo "Z:${1//\//\\}"; }
# A Windows program in Wine, its output in $work/NAME.out with Linux line ends (see
# wine-run.sh on why files).
run() {
  local name=$1 status=0
  shift
  "$wine64" "$@" >"$work/$name.out" 2>&1 </dev/null || status=$?
  sed -i 's/\r$//' "$work/$name.out"
  return $status
}
# Starts a Windows program in Wine in the background; its process id in $started.
start() {
  "$wine64" "$@" >>"$work/programs.log" 2>&1 </dev/null &
  started=$!
  pids+=("$started")
}
expect_ends() {
  local status=0
  timeout 10 tail --pid="$1" -f /dev/null || fail "$2 did not end"
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "$2 ended with status $status"
}
find_window() { timeout 30 xdotool search --sync --name "$1" | head -n 1 || true; }
# Starts Quillaro.exe and waits for its window: the process in $quillaro, the window in $window.
start_quillaro() {
  start "$@"
  quillaro=$started
  window=$(find_window '^Quillaro v1\.0$')
  [ -n "$window" ] || fail "the window of $1 did not appear"
  sleep 1
}
# A key pressed in a window once it has the focus; Wine needs a moment to take it.
press() {
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.3
  xdotool key "$2"
}
# Waits up to five seconds for a window to go.
expect_gone() {
  for _ in $(seq 50); do xdotool search --name "$1" >/dev/null || return 0; sleep 0.1; done
  fail "$2"
}
shoot() { import -window "$1" "$out/$2.png"; echo "screenshot: $out/$2.png"; }
pixel() {
  convert "$out/$1.png" -format \
    "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1.png at $2,$3 is $got, expected $4 ($5)"
}

# Wine's desktop belongs to the display its session started on: a session still running from
# before (the test programs run without a display) must end first.
start_display
# The screen's dots per inch, which Wine reads when its session starts: the design's 15 twips
# per pixel, whatever an earlier run left in the prefix.
"$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w

# Wine's devices.
unset QUILLARO_DRIVE_SET
run dump-wine "$bin/quillaro-dump.exe" || true
for position in "Primary Master" "Primary Slave" "Secondary Master" "Secondary Slave"; do
  grep -qx "$position : Not Installed" "$work/dump-wine.out" ||
    fail "Wine's $position does not read Not Installed: $(cat "$work/dump-wine.out")"
done
echo "Wine's devices: every position reads Not Installed, as Wine refuses SMART_GET_VERSION"
# The check on the same devices: nothing to check, and on stderr the reason the dump tool gives
# (the disk service's, when it was asked: status 3), else that there is no drive (status 4).
status=0
run check-wine "$bin/quillaro-check.exe" --state "$(windows_path "$work/check-wine-state")" ||
  status=$?
reason=$(sed -n 's/^quillaro-dump: //p' "$work/dump-wine.out" |
  { grep -v -e ' failed: ' -e 'is not one of the four positions' -e 'state folder' \
      -e '^no drive database' || true; } |
  head -1)
[ "$status" -eq "$([ -n "$reason" ] && echo 3 || echo 4)" ] ||
  fail "quillaro-check.exe on Wine's devices exited with $status"
grep -qx "quillaro-check: ${reason:-no drive at any of the four positions}" \
  "$work/check-wine.out" || fail "quillaro-check.exe's reason: $(cat "$work/check-wine.out")"
echo "quillaro-check.exe on Wine's devices: $(grep '^quillaro-check: ' "$work/check-wine.out")"

write_drive_set "$work/drives.driveset" "$drives" 'Primary Master=ST9100821AS--3.CME' \
  'Primary Slave=Maxtor_96147H8--BAC51KJ0'
printf '\n[Secondary Master]\nnvme\nnvme-identify-file = %s\nhealth-log-file = %s\n' \
  "$nvme/qemu-7.2-plain/id-ctrl.bin" "$nvme/qemu-7.2-plain/smart-log.bin" >>"$work/drives.driveset"
QUILLARO_DRIVE_SET=$work/drives.driveset run dump-set "$bin/quillaro-dump.exe" ||
  fail "quillaro-dump.exe on the drive set: $(cat "$work/dump-set.out")"
grep -qx "Primary Master : IDE Drive" "$work/dump-set.out" ||
  fail "the drive set's Primary Master is missing: $(cat "$work/dump-set.out")"

# The health check on the same drives: its line, its state file and its textfile, written whole
# through Windows' own file calls.
mkdir "$work/textfile"
status=0
run check "$bin/quillaro-check.exe" --drive-set "$(windows_path "$work/drives.driveset")" \
  --state "$(windows_path "$work/check-state")" --textfile "$(windows_path "$work/textfile")" ||
  status=$?
[ "$status" -le 2 ] || fail "quillaro-check.exe exited with $status: $(cat "$work/check.out")"
grep -q "^Primary Master: primary-master, ST9100821AS, serial 5NJ0R13A, " "$work/check.out" ||
  fail "quillaro-check.exe's line for Primary Master: $(cat "$work/check.out")"
grep -q '^quillaro_health_grade{disk="primary-master",source="quillaro"} ' \
  "$work/textfile/quillaro.prom" || fail "quillaro-check.exe wrote no textfile"
grep -q "^drive 0$" "$work/check-state" || fail "quillaro-check.exe kept no state"
echo "quillaro-check.exe: $(head -1 "$work/check.out")"

# The main window on recorded drives, in a program folder of its own, where it keeps its state
# file. Positions in pixels inside the window: Wine's frame (3 pixels, and a 19-pixel caption),
# then twips / 15 from the client area, SSTab1 at 8,8.
program=$(dirname "$(program_folder_copy "$bin/Quillaro.exe")")
drive_set=$(windows_path "$work/drives.driveset")
QUILLARO_DRIVE_SET=$drive_set start_quillaro "$program/Quillaro.exe"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "${WIDTH}x${HEIGHT}" = 471x434 ] || fail "window is ${WIDTH}x${HEIGHT}, not 7065 x 6510 twips"
click() { xdotool mousemove --window "$window" $(($1 + 3)) $(($2 + 22)) click 1; sleep 0.5; }
bar_x=$((378 + 3))
bar_y=(83 96 109 122) # the middle of Shape1(0) to Shape1(3)

shoot "$window" hdd-specifics
expect_pixel hdd-specifics "$bar_x" "${bar_y[3]}" 255,0,0 "ST9100821AS is CRITICAL: bottom bar red"
expect_pixel hdd-specifics "$bar_x" "${bar_y[0]}" "$(pixel hdd-specifics "$bar_x" "${bar_y[1]}")" \
  "unlit bars alike"
click 235 18
shoot "$window" smart-values
click 387 18
sleep 3 # the credits scroll up into view
shoot "$window" about
# ShockwaveFlash1 at 480,720 twips on the tab, its stage scaled to fit: the platter's dark hub.
expect_pixel about 129 151 58,66,74 "the animation is painted: the platter's hub"
click 83 18
click 38 80 # Option1(1), Primary Slave: the Maxtor drive
shoot "$window" primary-slave
expect_pixel primary-slave "$bar_x" "${bar_y[1]}" 255,255,0 "Maxtor 96147H8 is FAIR: second bar yellow"
[ "$(pixel primary-slave "$bar_x" "${bar_y[3]}")" != 255,0,0 ] || fail "the red bar survived"

# The arrow keys on the drive buttons, the focus on Primary Slave since its click: each step
# marks the next button round the group and reads its drive, and the focus follows. Up reaches
# Primary Master (CRITICAL), Up again comes round to Secondary Slave (no drive, no lit bar), Down
# comes back to Primary Master and Down again to Primary Slave (FAIR).
lit=(255,0,0 unlit 255,0,0 255,255,0)
bar=(3 3 3 1)
for step in 0 1 2 3; do
  [ "$step" -lt 2 ] && key=Up || key=Down
  xdotool key "$key"
  sleep 0.5
  shoot "$window" "arrow-key-$step"
  if [ "${lit[step]}" = unlit ]; then
    expect_pixel "arrow-key-$step" "$bar_x" "${bar_y[3]}" \
      "$(pixel "arrow-key-$step" "$bar_x" "${bar_y[0]}")" "$key to Secondary Slave: no bar lit"
  else
    expect_pixel "arrow-key-$step" "$bar_x" "${bar_y[${bar[step]}]}" "${lit[step]}" \
      "$key, step $((step + 1)) round the drive buttons"
  fi
done
echo "the arrow keys step round the drive buttons and read each drive"

# A tip beside the pointer: the program's only unnamed window on the screen but its 1x1 ones.
tool_tip() {
  xwininfo -root -tree |
    awk '/\("quillaro.exe"/ && /has no name/ && $0 !~ / 1x1\+/ { print $1 }' |
    while read -r id; do
      xwininfo -id "$id" | grep -q 'Map State: IsViewable' && { echo "$id"; break; }
    done
}
# The mouse comes to rest at x, y of the client area, as a user's does.
rest_mouse() {
  xdotool mousemove --window "$window" $(($1 - 4 + 3)) $(($2 + 22))
  sleep 0.2
  xdotool mousemove --window "$window" $(($1 + 3)) $(($2 + 22))
}
# expect_line_tip NAME X Y MIN_WIDTH MAX_WIDTH X2 Y2: the mouse resting on a line at X, Y of the
# client area shows a tip between MIN_WIDTH and MAX_WIDTH pixels wide (NAME-tip.png); resting at
# X2, Y2 it shows none (NAME-no-tip.png), and where the tip stood the screen shows something else.
expect_line_tip() {
  local name=$1 min=$4 max=$5 tip= X Y W H
  rest_mouse "$2" "$3"
  for _ in $(seq 30); do tip=$(tool_tip); [ -n "$tip" ] && break; sleep 0.1; done
  [ -n "$tip" ] || fail "no tip over the $name line"
  import -window root "$out/$name-tip.png"
  echo "screenshot: $out/$name-tip.png"
  eval "$(xwininfo -id "$tip" | awk -F: '/Absolute upper-left X/ {gsub(/ /,"",$2); print "X=" $2}
                                        /Absolute upper-left Y/ {gsub(/ /,"",$2); print "Y=" $2}
                                        /Width/ {gsub(/ /,"",$2); print "W=" $2}
                                        /Height/ {gsub(/ /,"",$2); print "H=" $2}')"
  [ "$W" -gt "$min" ] && [ "$W" -lt "$max" ] ||
    fail "the $name tip is $W pixels wide, not between $min and $max"
  rest_mouse "$6" "$7"
  sleep 1.5
  [ -z "$(tool_tip)" ] || fail "a tip at $6, $7 beside the $name line"
  import -window root "$out/$name-no-tip.png"
  local shot
  for shot in "$name-tip" "$name-no-tip"; do
    convert "$out/$shot.png" -crop "${W}x$H+$X+$Y" +repage "$work/$shot.png"
  done
  local changed
  changed=$(compare -metric AE "$work/$name-tip.png" "$work/$name-no-tip.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt $((W * H / 20)) ] ||
    fail "the $name tip shows nothing of its own ($changed pixels)"
}

# The volume list: the line under the mouse shows where its volume lives, "\Device\
# HarddiskVolume1 on C:\" in Wine; below the last line there is none. List1 at 150, 650 twips
# in Frame9, at 240, 3865 on the tab: its first line from pixel 34, 311 of the client area.
expect_line_tip volume 124 317 100 1000 124 350
echo "the volume list tells where the volume under the mouse lives"

# The attribute table of the NVMe drive at Secondary Master: its temperature row, the second
# line, tells the temperature ("50 °C"); the critical-warning row above it tells nothing. Text1
# at 240, 785 twips on the tab: its lines 12 pixels high from pixel 62 of the client area.
click 38 96 # Option1(2)
click 235 18
shoot "$window" nvme-values
expect_line_tip temperature 100 81 20 100 100 68
# The wheel scrolls another row under the resting mouse: the tip goes with its row.
rest_mouse 100 81
for _ in $(seq 30); do [ -n "$(tool_tip)" ] && break; sleep 0.1; done
[ -n "$(tool_tip)" ] || fail "no tip over the temperature line again"
xdotool click 5
sleep 1
[ -z "$(tool_tip)" ] || fail "the temperature tip stayed when the table scrolled under it"
echo "the NVMe drive's temperature row tells its temperature"

# The options below the table, in the state file beside the program: a click on Check1 saves
# the report flag at once (line 4), a second one clears it again; on the slider, which a click
# at its left end gives the focus, Home moves it to 0 and each arrow key a minute on, and
# Timer1 saves the minutes 5 s after the last move (line 2). Check1 at 240, 240 twips in Frame5;
# the slider at 1560, 720 in Frame4.
state_line() { sed -n "${1}p" "$program/smdata.bin" | tr -d '\r'; }
click 54 380
[ "$(state_line 4)" = " 1 " ] || fail "a click on Check1 saved '$(state_line 4)', not ' 1 '"
click 54 380
[ "$(state_line 4)" = " 0 " ] || fail "a second click on Check1 saved '$(state_line 4)', not ' 0 '"
click 142 260
press "$window" Home
for _ in $(seq 7); do press "$window" Right; done
sleep 6
[ "$(state_line 2)" = " 7 " ] || fail "the slider saved '$(state_line 2)' minutes, not ' 7 '"
echo "the check box and the slider's keys reach the form and its state file"
click 83 18

click 434 57 # Image1(2), the help picture of the status frame
help=$(find_window '^ Help$')
[ -n "$help" ] || fail "no help box"
sleep 0.5
shoot "$help" help-box
press "$help" Return
expect_gone '^ Help$' "the help box did not close"

# The close box, at the right end of the caption that Wine draws, ends the program.
close_box() { xdotool mousemove --window "$1" $(($2 - 12)) 11 click 1; }
close_box "$window" 471
expect_ends "$quillaro" "Quillaro.exe after its close box"
echo "the close box ended Quillaro.exe"

# The main window on Wine's devices.
mkdir "$work/devices"
cp "$bin/Quillaro.exe" "$work/devices/"
start_quillaro "$work/devices/Quillaro.exe"
shoot "$window" wine-devices
close_box "$window" 471
expect_ends "$quillaro" "Quillaro.exe on Wine's devices"

# A start that finds the state file ends in the notification area, here icewm's, where Wine docks
# the icon that Shell_NotifyIconA adds: no window on the screen. A left click on the icon brings
# the window back; a right click opens the menu, whose Exit ends the program and removes the icon.
[ -f "$program/smdata.bin" ] || fail "Quillaro.exe wrote no state file beside itself"
icewm >/dev/null 2>&1 &
icewm_pid=$!
pids+=($icewm_pid)
tray_icon() { xwininfo -root -tree | awk '/"YXTrayEmbedder"/ { print $1; exit }'; }
# The program's menu is its only window on the screen without a name, beside the main window.
program_menu() {
  xwininfo -root -tree | awk '/\("quillaro.exe"/ && /has no name/ && $0 !~ / 1x1\+/ { print $1; exit }'
}
QUILLARO_DRIVE_SET=$drive_set start "$program/Quillaro.exe"
quillaro=$started
for _ in $(seq 100); do [ -n "$(tray_icon)" ] && break; sleep 0.2; done
icon=$(tray_icon)
[ -n "$icon" ] || fail "no icon in the notification area"
sleep 1
! xdotool search --onlyvisible --name '^Quillaro v1\.0$' >/dev/null || fail "the window shows"
xdotool mousemove --window "$icon" 12 12 click 1
timeout 10 xdotool search --sync --onlyvisible --name '^Quillaro v1\.0$' >/dev/null ||
  fail "a click on the icon did not bring the window back"
xdotool mousemove --window "$icon" 12 12 click 3
sleep 1
# The menu is the program's only other window on the screen: Restore above, Exit below.
menu=$(program_menu)
[ -n "$menu" ] || fail "no menu at the icon"
import -window root "$out/tray-menu.png"
echo "screenshot: $out/tray-menu.png"
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove --window "$menu" 30 $((HEIGHT * 3 / 4)) click 1
expect_ends "$quillaro" "Quillaro.exe after Exit in the icon's menu"
for _ in $(seq 25); do [ -z "$(tray_icon)" ] && break; sleep 0.2; done
[ -z "$(tray_icon)" ] || fail "the icon stayed in the notification area"
kill "$icewm_pid"
echo "the notification area: icon added, window restored, Exit ended the program, icon removed"

# The uninstaller in a scratch program folder, with the Run value registered.
run_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
folder="$work/Quillaro Folder"
mkdir "$folder"
cp "$bin/Un-Installer.exe" "$folder/"
installed=(Quillaro.exe help.htm smdata.bin SMART_Values.htm License.txt)
for name in "${installed[@]}"; do echo "$name" >"$folder/$name"; echo "$name" >"$work/$name"; done
run register "$bin/quillaro-register.exe" autostart "$(windows_path "$folder")" ||
  fail "quillaro-register.exe: $(cat "$work/register.out")"
run decoy reg add "$run_key" /v Quillaro /d 'C:\decoy.exe' /f
run query reg query "$run_key" /v 'Quillaro~@#' ||
  fail "the Run value was not registered: $(cat "$work/query.out")"
grep -q 'Quillaro Folder\\Quillaro.exe' "$work/query.out" || fail "Run value: $(cat "$work/query.out")"

uninstall() {
  start "$(windows_path "$folder/Un-Installer.exe")"
  uninstaller=$started
  question=$(find_window 'Confirm to proceed')
  [ -n "$question" ] || fail "no question box"
  sleep 0.5
}

# Enter answers No: nothing goes, no window.
uninstall
shoot "$question" uninstall-question
press "$question" Return
expect_ends "$uninstaller" "Un-Installer.exe after No"
for name in "${installed[@]}"; do [ -e "$folder/$name" ] || fail "Enter removed $name"; done
run query reg query "$run_key" /v 'Quillaro~@#' || fail "Enter removed the Run value"

# y answers Yes.
uninstall
press "$question" y
done_window=$(find_window '^Quillaro v1\.0 Un-Installer$')
[ -n "$done_window" ] || fail "no completion window"
sleep 0.5
shoot "$done_window" uninstall-complete
eval "$(xdotool getwindowgeometry --shell "$done_window")"
# The client area is 4620 x 1140 twips, 308 x 76 pixels, inside Wine's frame and caption.
[ "${WIDTH}x${HEIGHT}" = 314x101 ] || fail "completion window is ${WIDTH}x${HEIGHT}, not 4620 x 1140 twips"
# OK: left 1800, top 600, 1095 x 375 twips; its middle inside the frame and caption.
xdotool mousemove --window "$done_window" $((156 + 3)) $((52 + 22)) click 1
expect_ends "$uninstaller" "Un-Installer.exe after OK"
for name in "${installed[@]}"; do
  [ ! -e "$folder/$name" ] || fail "$name was not removed"
  [ -e "$work/$name" ] || fail "$name outside the folder was removed"
done
[ -e "$folder/Un-Installer.exe" ] || fail "the uninstaller removed itself"
! run query reg query "$run_key" /v 'Quillaro~@#' ||
  fail "the Run value is still there: $(cat "$work/query.out")"
run query reg query "$run_key" /v Quillaro || fail "the decoy value Quillaro was removed"
echo "wine reg query: the Run value Quillaro~@# is gone, the decoy Quillaro stays"
