#!/usr/bin/env bash
# The real uninstaller on a private X display: Enter at the question removes nothing; y
# removes the autostart entry and the five files, shows the completion window (screenshot
# saved) and OK ends the program.
#   uninstall-e2e.sh UNINSTALLER REGISTER_PROGRAM SCREENSHOT
set -euo pipefail
uninstaller_binary=$1 register=$2 screenshot=$3
work=$(mktemp -d)
source "$(dirname "$0")/drive-uninstaller.sh"
start_display

export QUILLARO_SYSTEM_AUTOSTART_DIR=$work/autostart
folder="$work/Quillaro Folder"
mkdir "$folder"
cp "$uninstaller_binary" "$folder/quillaro-uninstall"
installed=(quillaro help.htm smdata.bin SMART_Values.htm License.txt)
for name in "${installed[@]}"; do echo "$name" >"$folder/$name"; echo "$name" >"$work/$name"; done
"$register" autostart "$folder"
entry=$QUILLARO_SYSTEM_AUTOSTART_DIR/quillaro-run-quillaro%7E%40%23.desktop
decoy=$QUILLARO_SYSTEM_AUTOSTART_DIR/quillaro-run-quillaro.desktop
printf '[Desktop Entry]\nType=Application\nName=Quillaro\nExec=/bin/true\n' >"$decoy"

fail() { echo "FAIL: $*"; exit 1; }

# Enter answers No: nothing goes, no window.
start_uninstaller "$folder/quillaro-uninstall"
answer_with Return
expect_uninstaller_ends
for name in "${installed[@]}"; do [ -e "$folder/$name" ] || fail "Enter removed $name"; done
[ -e "$entry" ] || fail "Enter removed the autostart entry"

# y answers Yes.
start_uninstaller "$folder/quillaro-uninstall"
answer_with y
finish_with_ok "$screenshot"
expect_uninstaller_ends
for name in "${installed[@]}"; do
  [ ! -e "$folder/$name" ] || fail "$name was not removed"
  [ -e "$work/$name" ] || fail "$name outside the folder was removed"
done
[ ! -e "$entry" ] || fail "the autostart entry is still there"
[ -e "$decoy" ] || fail "the decoy value Quillaro was removed"
[ -x "$folder/quillaro-uninstall" ] || fail "the uninstaller removed itself"
echo "screenshot of the completion window: $screenshot"
