#!/usr/bin/env bash
# Builds Quillaro (Release) and installs it as one self-contained program folder:
#
#   bash scripts/install.sh [FOLDER]
#
# FOLDER defaults to /opt/quillaro when run as root and to ~/.local/opt/quillaro otherwise.
# It receives quillaro, quillaro-ata-helper, quillaro-uninstall, help.htm and License.txt, and
# stays writable for the user (Quillaro keeps smdata.bin and SMART_Values.htm beside itself):
# run with sudo from your own account and the folder becomes yours. As root the disk helper is
# granted its capabilities (setcap), without which every disk reads as Not Installed. As root the script also registers Quillaro
# to start at every login for all users (the autostart entry "Quillaro~@#" in
# /etc/xdg/autostart); it always adds Quillaro to the applications menu.
#
# To remove Quillaro, run FOLDER/quillaro-uninstall.
#
# Environment, for tests and packaging:
#   QUILLARO_INSTALL_FROM          install from this existing build folder instead of building
#   QUILLARO_SYSTEM_AUTOSTART_DIR  the system autostart folder (default /etc/xdg/autostart)
#   QUILLARO_APPLICATIONS_DIR      where the menu entry goes (default /usr/local/share/applications
#                                  as root, ~/.local/share/applications otherwise)
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
  default_folder=/opt/quillaro
  default_applications=/usr/local/share/applications
else
  default_folder=$HOME/.local/opt/quillaro
  default_applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
fi
folder=$(realpath -m -- "${1:-$default_folder}")
applications=$(realpath -m -- "${QUILLARO_APPLICATIONS_DIR:-$default_applications}")
build=${QUILLARO_INSTALL_FROM:+$(realpath -- "$QUILLARO_INSTALL_FROM")}

cd "$(dirname "$0")/.."
if [ -z "$build" ]; then
  source scripts/lib.sh
  install_packages scripts/deps/build.txt
  build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build"
fi

# The program folder.
cmake --install "$build" --prefix "$folder"
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
  # Only the folder itself: the user may then add and remove files in it, while the
  # installed programs stay root's.
  chown -- "$SUDO_USER:" "$folder"
fi

# The disk helper gets its two capabilities after the folder is filled and its owner set, so
# the helper itself stays root's and unwritable: reading the disks' S.M.A.R.T. data needs
# CAP_SYS_RAWIO, and opening a disk's node read-only CAP_DAC_READ_SEARCH.
helper=$folder/quillaro-ata-helper
if [ "$(id -u)" -eq 0 ] && setcap cap_sys_rawio,cap_dac_read_search+p "$helper"; then
  echo "Granted $helper the capabilities to read the disks' S.M.A.R.T. data."
else
  echo "Disks will read as Not Installed until root runs:"
  echo "  setcap cap_sys_rawio,cap_dac_read_search+p '$helper'"
fi

# Start at login, for all users.
if ! "$build/bin/quillaro-register" autostart "$folder/quillaro"; then
  echo "Quillaro was installed but will not start at login by itself."
fi

# The applications menu.
"$build/bin/quillaro-register" menu-entry "$folder/quillaro" "$applications"

echo "Quillaro is installed in $folder. To remove it: $folder/quillaro-uninstall"
