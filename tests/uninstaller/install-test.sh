#!/usr/bin/env bash
# The install command fills a program folder, registers the autostart entry and the menu
# entry; the installed uninstaller, answered Yes, empties the folder of the six names and
# removes the autostart entry.
#   install-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
work=$(mktemp -d)
source "$(dirname "$0")/drive-uninstaller.sh"
start_display

export QUILLARO_INSTALL_FROM=$build_dir
export QUILLARO_SYSTEM_AUTOSTART_DIR=$work/autostart
export QUILLARO_APPLICATIONS_DIR=$work/applications
folder="$work/opt/Quillaro Folder"
fail() { echo "FAIL: $*"; exit 1; }

# As root through sudo, the folder goes to the user who asked (nobody stands in for them).
[ "$(id -u)" -ne 0 ] || export SUDO_USER=nobody
bash "$source_dir/scripts/install.sh" "$folder"
if [ "$(id -u)" -eq 0 ]; then
  [ "$(stat -c %U "$folder")" = nobody ] || fail "the folder is not the user's"
  [ "$(stat -c %U "$folder/quillaro-uninstall")" = root ] || fail "the installed programs are not root's"
  getcap "$folder/quillaro-ata-helper" | grep -q 'cap_dac_read_search,cap_sys_rawio=p' ||
    fail "the disk helper was not granted its capabilities: $(getcap "$folder/quillaro-ata-helper")"
fi

expected=(quillaro-uninstall quillaro-ata-helper help.htm License.txt)
[ ! -e "$build_dir/bin/quillaro" ] || expected+=(quillaro)
for name in "${expected[@]}"; do [ -f "$folder/$name" ] || fail "$name was not installed"; done
entry=$QUILLARO_SYSTEM_AUTOSTART_DIR/quillaro-run-quillaro%7E%40%23.desktop
menu=$QUILLARO_APPLICATIONS_DIR/quillaro.desktop
grep -qxF "Exec=\"$folder/quillaro\"" "$entry" || fail "autostart entry: $(cat "$entry")"
grep -qxF "Exec=\"$folder/quillaro\"" "$menu" || fail "menu entry: $(cat "$menu")"
desktop-file-validate "$entry" "$menu"

# What the program writes beside itself while it runs.
touch "$folder/quillaro" "$folder/smdata.bin" "$folder/SMART_Values.htm"

start_uninstaller "$folder/quillaro-uninstall"
answer_with y
finish_with_ok
expect_uninstaller_ends
for name in quillaro quillaro-ata-helper help.htm smdata.bin SMART_Values.htm License.txt; do
  [ ! -e "$folder/$name" ] || fail "$name is still installed"
done
[ "$(ls -A "$folder")" = quillaro-uninstall ] || fail "left in the folder: $(ls -A "$folder")"
[ ! -e "$entry" ] || fail "the autostart entry is still there"
