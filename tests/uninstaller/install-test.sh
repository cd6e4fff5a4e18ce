#!/usr/bin/env bash
# Both install modes into scratch folders, checked through the eyes of an ordinary user: a
# throwaway user id that has no account, acting through setpriv.
#   For all users (root installs): the user can change no installed file or folder, no start
#   entry and no menu entry, nor swap the program they start; the user's run of the installed
#   uninstaller removes nothing and its window grows to say so; root's run removes it all.
#   For one user (the user installs): a folder of the user's without the disk helper, only the
#   user's own start entry; the root step puts the helper, root's and with its capabilities,
#   into the system folder; the user's uninstaller removes the user's entry and files and says
#   a bare "Un-Install Complete!"; a copy of it in the user's home deletes nothing there.
#   install-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
[ "$(id -u)" -eq 0 ] || { echo "needs root, to install for all users and to act as another user"; exit 77; }
source "$(dirname "$0")/root-scratch.sh"
work=$(root_scratch quillaro-install-test)
source "$(dirname "$0")/drive-uninstaller.sh"
source "$build_dir/installation-names.sh"
start_display

fail() { echo "FAIL: $*"; exit 1; }

user=64100
while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do user=$((user + 1)); done
home=$work/home
mkdir -p -m 700 "$home" "$work/user-runtime"
chown "$user:$user" "$home" "$work/user-runtime"
user_command=(setpriv --reuid="$user" --regid="$user" --clear-groups
              env -i "PATH=$PATH" "HOME=$home" "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$work/user-runtime"
              "LSAN_OPTIONS=${LSAN_OPTIONS:-}" "QUILLARO_INSTALL_FROM=$build_dir"
              "QUILLARO_SYSTEM_AUTOSTART_DIR=$work/etc/xdg/autostart")
as_user() { "${user_command[@]}" "$@"; }

export QUILLARO_INSTALL_FROM=$build_dir
export QUILLARO_SYSTEM_AUTOSTART_DIR=$work/etc/xdg/autostart
export QUILLARO_APPLICATIONS_DIR=$work/applications
entry_name=quillaro-run-quillaro%7E%40%23.desktop
system_entry=$QUILLARO_SYSTEM_AUTOSTART_DIR/$entry_name
installed=("$name_MainProgram" "$name_Uninstaller" "$name_HelpPage" "$name_License" "$name_Marker")

# Fails when the user manages to do any of it.
expect_user_cannot() { # DESCRIPTION SHELL_COMMAND PATH
  if as_user sh -c "$2" sh "$3" 2>/dev/null; then fail "the user could $1 $3"; fi
}

exec_target() { sed -n 's/^Exec="\(.*\)"$/\1/p' "$1"; }

# --- For all users ---------------------------------------------------------------------------
folder="$work/opt/Quillaro Folder"
menu=$work/applications/quillaro.desktop
bash "$source_dir/scripts/install.sh" "$folder"

for name in "${installed[@]}" "$name_DiskHelper" "$name_NvmeHelper"; do [ -f "$folder/$name" ] || fail "$name was not installed"; done
getcap "$folder/$name_DiskHelper" | grep -q 'cap_dac_read_search,cap_sys_rawio=p' ||
  fail "the disk helper was not granted its capabilities: $(getcap "$folder/$name_DiskHelper")"
getcap "$folder/$name_NvmeHelper" | grep -q 'cap_dac_read_search,cap_sys_admin=p' ||
  fail "the NVMe helper was not granted its capabilities: $(getcap "$folder/$name_NvmeHelper")"
[ "$(exec_target "$system_entry")" = "$folder/$name_MainProgram" ] || fail "start entry: $(cat "$system_entry")"
[ "$(exec_target "$menu")" = "$folder/$name_MainProgram" ] || fail "menu entry: $(cat "$menu")"
desktop-file-validate "$system_entry" "$menu"
[ -z "$(find "$work/opt" "$system_entry" "$menu" ! -user root -o -perm /022)" ] ||
  fail "not root's alone: $(find "$work/opt" "$system_entry" "$menu" ! -user root -o -perm /022)"

while IFS= read -r -d '' file; do
  expect_user_cannot "write to" ': >> "$1"' "$file"
  expect_user_cannot "remove" 'rm -f -- "$1"' "$file"
  expect_user_cannot "replace" 'ln -sfT /bin/sh "$1"' "$file"
done < <(find "$folder" "$system_entry" "$menu" -type f -print0)
for dir in "$folder" "$work/opt" "$QUILLARO_SYSTEM_AUTOSTART_DIR" "$work/applications"; do
  expect_user_cannot "add a file to" 'touch "$1/intruder"' "$dir"
  expect_user_cannot "move away" 'mv -- "$1" "$1.moved"' "$dir"
done
expect_user_cannot "replace the started program" 'cp /bin/sh "$1"' "$(exec_target "$system_entry")"

# The user's uninstaller can remove nothing, and its window grows to name what stays.
start_uninstaller "${user_command[@]}" "$folder/$name_Uninstaller"
answer_with y
finish_with_ok "$build_dir/tests/uninstaller/uninstall-without-root.png"
expect_uninstaller_ends
user_height=$completion_height
for name in "${installed[@]}" "$name_DiskHelper"; do [ -e "$folder/$name" ] || fail "a user removed $name"; done
[ -e "$system_entry" ] || fail "a user removed the start entry for all users"

start_uninstaller "$folder/$name_Uninstaller"
answer_with y
finish_with_ok
expect_uninstaller_ends
[ "$user_height" -gt "$completion_height" ] ||
  fail "the window without root ($user_height px) is no taller than the clean one ($completion_height px)"
[ "$(ls -A "$folder")" = "$name_Uninstaller" ] || fail "left in the folder: $(ls -A "$folder")"
[ ! -e "$system_entry" ] || fail "the start entry for all users is still there"
[ ! -e "$menu" ] || fail "the menu entry for all users is still there"

# --- For one user --------------------------------------------------------------------------
user_folder=$home/.local/opt/quillaro
user_entry=$home/.config/autostart/$entry_name
user_menu=$home/.local/share/applications/quillaro.desktop
# A user installs from their own build; this build is root's, so the one file that installing
# writes into it is handed to the user for the while.
manifest=$build_dir/install_manifest_program.txt
touch "$manifest" && chown "$user" "$manifest"
as_user sh -c 'umask 077 && exec bash "$1"' sh "$source_dir/scripts/install.sh" | tee "$work/user-install.log"
chown root "$manifest"
grep -q -- '--disk-helper' "$work/user-install.log" || fail "no word of the root step for disk access"

for name in "${installed[@]}"; do [ -f "$user_folder/$name" ] || fail "$name was not installed for the user"; done
[ ! -e "$user_folder/$name_DiskHelper" ] || fail "a disk helper was put in the user's folder"
[ -z "$(find "$home" ! -user "$user")" ] || fail "not the user's: $(find "$home" ! -user "$user")"
[ "$(stat -c %a "$user_folder")" = 700 ] || fail "under umask 077 the folder is $(stat -c %a "$user_folder")"
[ "$(exec_target "$user_entry")" = "$user_folder/$name_MainProgram" ] || fail "user's start entry: $(cat "$user_entry")"
[ ! -e "$system_entry" ] || fail "a one-user installation registered a start entry for all users"
[ -z "$(ls -A "$QUILLARO_SYSTEM_AUTOSTART_DIR")" ] || fail "for all users: $(ls -A "$QUILLARO_SYSTEM_AUTOSTART_DIR")"
desktop-file-validate "$user_entry" "$user_menu"

# The one root step, staged below DESTDIR: the helper, root's, in the system folder.
DESTDIR=$work/root bash "$source_dir/scripts/install.sh" --disk-helper
system_helper=$work/root$name_SystemHelperFolder/$name_DiskHelper
getcap "$system_helper" | grep -q 'cap_dac_read_search,cap_sys_rawio=p' ||
  fail "the system helper lacks its capabilities: $(getcap "$system_helper")"
system_nvme_helper=$(dirname "$system_helper")/$name_NvmeHelper
getcap "$system_nvme_helper" | grep -q 'cap_dac_read_search,cap_sys_admin=p' ||
  fail "the system NVMe helper lacks its capabilities: $(getcap "$system_nvme_helper")"
expect_user_cannot "replace" 'cp /bin/sh "$1"' "$system_helper"
expect_user_cannot "add a file to" 'touch "$1/intruder"' "$(dirname "$system_helper")"

start_uninstaller "${user_command[@]}" "$user_folder/$name_Uninstaller"
answer_with y
finish_with_ok
expect_uninstaller_ends
[ "$completion_height" -lt "$user_height" ] || fail "the clean removal did not show one bare line"
[ "$(ls -A "$user_folder")" = "$name_Uninstaller" ] || fail "left in the user's folder: $(ls -A "$user_folder")"
[ ! -e "$user_entry" ] || fail "the user's start entry is still there"
[ ! -e "$user_menu" ] || fail "the user's menu entry is still there"

# A copy in the user's home holds no installation there: it deletes nothing.
as_user cp "$user_folder/$name_Uninstaller" "$home/"
as_user sh -c 'echo notes > "$1/$2"; echo mine > "$1/$3"' sh "$home" "$name_License" "$name_StateFile"
start_uninstaller "${user_command[@]}" "$home/$name_Uninstaller"
answer_with y
finish_with_ok
expect_uninstaller_ends
[ "$(cat "$home/$name_License")" = notes ] && [ "$(cat "$home/$name_StateFile")" = mine ] ||
  fail "a copy in the home folder deleted the user's files"
echo "all-users and one-user installations hold; screenshot of the window without root:" \
  "$build_dir/tests/uninstaller/uninstall-without-root.png"
