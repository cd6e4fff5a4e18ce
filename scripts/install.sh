#!/usr/bin/env bash
# Builds Quillaro (Release) and installs it, for you alone or for all users:
#
#   bash scripts/install.sh [FOLDER]             for you alone: run it as yourself
#   sudo bash scripts/install.sh [FOLDER]        for all users: run it as root
#   sudo bash scripts/install.sh --disk-helper   real disks for the one-user installations
#
# For you alone, FOLDER (default ~/.local/opt/quillaro) and everything in it are yours;
# Quillaro starts at your login (~/.config/autostart) and is in your applications menu. It
# reads the disks through its two helpers (ATA and NVMe), each needing two capabilities that
# only root can grant and that a file you own must never carry: the --disk-helper step installs
# the helpers, root's, in the system folder that every one-user installation looks in
# (/usr/local/libexec/quillaro).
#
# For all users, FOLDER (default /opt/quillaro), the disk helpers beside the programs and every
# other installed file are root's and no one else can change them; Quillaro starts at every
# user's login (/etc/xdg/autostart) and is in every user's menu.
#
# Each folder on the way to FOLDER must be root's (or, for you alone, yours) and writable by no
# one else, or someone else could swap the programs that will run; the script refuses others,
# shared folders such as /tmp among them. FOLDER itself is made by the install, or, when it
# exists, checked once the install is inside it. Names that the start and menu entries cannot
# hold as they stand (control characters, backslashes, '%', quotes) are refused before anything
# is installed. For you alone, the folders made follow your umask (never writable by others).
# To remove Quillaro, run FOLDER/quillaro-uninstall (as root for all users).
#
# Environment, for tests and packaging:
#   QUILLARO_INSTALL_FROM          install from this existing build folder instead of building
#   QUILLARO_SYSTEM_AUTOSTART_DIR  the system autostart folder (default /etc/xdg/autostart)
#   QUILLARO_APPLICATIONS_DIR      where the menu entry goes (default /usr/local/share/applications
#                                  for all users, ~/.local/share/applications for you alone)
#   DESTDIR                        a staging root that --disk-helper installs below
set -euo pipefail

fail() { echo "install.sh: $*" >&2; exit 1; }
usage() { fail "usage: install.sh [FOLDER] | install.sh --disk-helper"; }

helper_step=
case "${1:-}" in
  --disk-helper) helper_step=1; [ $# -eq 1 ] || usage ;;
  -*) usage ;;
  *) [ $# -le 1 ] || usage ;;
esac

if [ "$(id -u)" -eq 0 ]; then
  umask 022 # every user reads and runs what root installs
  trusted_owners=(0)
  default_folder=/opt/quillaro
else
  [ -z "$helper_step" ] || fail "--disk-helper needs root: sudo bash scripts/install.sh --disk-helper"
  umask g-w,o-w # your umask, but no one else may change what runs for you
  trusted_owners=(0 "$(id -u)")
  default_folder=$HOME/.local/opt/quillaro
fi

# Fails unless the folder $1 (already opened, as "." when inside it) belongs to a trusted owner
# and no one else can change it. $2 names it in the message.
check_folder() {
  local owner mode
  [ -d "$1" ] && [ ! -L "$1" ] || fail "$2 is not a folder"
  owner=$(stat -c %u -- "$1") mode=$(stat -c %a -- "$1")
  [[ " ${trusted_owners[*]} " == *" $owner "* ]] ||
    fail "$2 belongs to user $(id -nu "$owner" 2>/dev/null || echo "$owner"), who could swap what is installed below it"
  ! (( 8#$mode & 8#022 )) ||
    fail "$2 can be changed by others (mode $mode), who could swap what is installed below it"
}

# Fails unless every existing folder from / down to $1 passes check_folder. $1 is resolved
# (realpath) and holds no control characters, so that splitting it at '/' is exact.
check_path() {
  local prefix=
  local -a parts
  IFS=/ read -r -a parts <<< "${1#/}"
  for part in "" "${parts[@]}"; do
    prefix=${prefix%/}/$part
    [ -e "$prefix" ] || [ -L "$prefix" ] || break
    check_folder "$prefix" "$prefix"
  done
}

cd "$(dirname "$0")/.."
if [ -n "${QUILLARO_INSTALL_FROM:-}" ]; then
  build=$(realpath -- "$QUILLARO_INSTALL_FROM")
elif [ -n "$helper_step" ]; then
  # Built by you before, not by root now: a root build would leave root's files in your tree.
  build=$PWD/build/release
  [ -f "$build/installation-names.sh" ] || fail "build Quillaro first: bash scripts/install.sh"
else
  source scripts/lib.sh
  install_packages scripts/deps/build.txt
  build=$PWD/build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build"
fi
source "$build/installation-names.sh"
system_helper=$name_SystemHelperFolder/$name_DiskHelper

# Reading an ATA disk's S.M.A.R.T. data needs CAP_SYS_RAWIO, an NVMe drive's identify data and
# health log CAP_SYS_ADMIN, and opening a disk's node read-only CAP_DAC_READ_SEARCH: each
# helper gets its two, the ATA helper never CAP_SYS_ADMIN. Only root-owned helpers in a folder
# only root can change get them.
grant_capabilities() { # FOLDER
  local helper capabilities
  for helper in "$name_DiskHelper" "$name_NvmeHelper"; do
    capabilities=cap_sys_rawio,cap_dac_read_search+p
    [ "$helper" = "$name_NvmeHelper" ] && capabilities=cap_sys_admin,cap_dac_read_search+p
    setcap "$capabilities" "$1/$helper" || fail "could not grant $1/$helper its capabilities"
    echo "Granted $1/$helper the capabilities to read the disks' health data."
  done
}

if [ -n "$helper_step" ]; then
  check_path "${DESTDIR:-}$name_SystemHelperFolder"
  cmake --install "$build" --component system-disk-helper
  grant_capabilities "${DESTDIR:-}$name_SystemHelperFolder"
  exit 0
fi

folder=$(realpath -m -- "${1:-$default_folder}")
"$build/bin/quillaro-register" check "$folder" || fail "choose another FOLDER"
# The folders on the way are checked, those missing made (yours, or root's) and checked again;
# then no one else can make, swap or move anything on that way. FOLDER itself is made here or,
# when it was there, checked from inside: everything below is installed into that very folder.
check_path "$folder"
mkdir -p -- "$(dirname -- "$folder")"
check_path "$(dirname -- "$folder")"
mkdir -- "$folder" 2>/dev/null || true
cd -P -- "$folder"
check_folder . "$folder"
cmake --install "$build" --prefix . --component program
if [ "$(id -u)" -eq 0 ]; then
  cmake --install "$build" --prefix . --component disk-helper
  grant_capabilities "$folder"
  whose="all users"
else
  # A helper of yours beside the program (left by an older layout) would be found first and
  # hold no capabilities.
  rm -f -- "$folder/$name_DiskHelper" "$folder/$name_NvmeHelper"
  if getcap "$system_helper" 2>/dev/null | grep -q cap_sys_rawio; then
    echo "Quillaro reads the disks through $system_helper."
  else
    echo "Disks will read as Not Installed until root runs once:"
    echo "  sudo bash scripts/install.sh --disk-helper"
  fi
  whose=you
fi

# Start at login: for all users as root, else for you.
if ! "$build/bin/quillaro-register" autostart "$folder"; then
  echo "Quillaro was installed but will not start at login by itself."
fi
"$build/bin/quillaro-register" menu-entry "$folder"

echo "Quillaro is installed for $whose in $folder. To remove it: $folder/$name_Uninstaller"
