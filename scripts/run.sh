#!/usr/bin/env bash
# Installs what Quillaro needs, builds it and starts it, never as root when a user can be had:
#   as a user              builds and starts as that user; sudo only to install missing packages
#   through sudo           installs the packages as root, then builds and starts as SUDO_USER
#   as root, no SUDO_USER  (a fresh machine, a CI job) everything as root
# A window started as root would run Qt with every right and leave root's files in the build
# folder that the user cannot remove.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
packages=scripts/deps/build.txt

if [ "$(id -u)" -ne 0 ]; then
  # A missing package is named with the command that installs it, for when sudo cannot.
  if ! install_packages "$packages"; then
    command -v sudo >/dev/null || exit 1
    sudo bash -c 'source scripts/lib.sh && install_packages "$1"' _ "$packages"
  fi
elif [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  install_packages "$packages"
  exec runuser -u "$SUDO_USER" -- bash scripts/run.sh
else
  install_packages "$packages"
fi

build=build/release
for folder in . build "$build"; do
  [ ! -e "$folder" ] || [ -w "$folder" ] ||
    { echo "run.sh: $(realpath "$folder") is not yours to write; remove it as its owner" >&2; exit 1; }
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
# On a machine where no drive can be read (most virtual machines), the window would show four
# empty positions: the terminal says why, and how to see Quillaro on the recorded drives.
if [ -z "${QUILLARO_DRIVE_SET:-}" ]; then
  scratch=$(mktemp -d)
  status=0
  "$build/bin/quillaro-check" --state "$scratch/state" >"$scratch/out" 2>"$scratch/err" ||
    status=$?
  if { [ "$status" -eq 3 ] || [ "$status" -eq 4 ]; } && [ ! -s "$scratch/out" ]; then
    echo "run.sh: no drive could be read: $(sed -n '1s/^quillaro-check: //p' "$scratch/err")" >&2
    echo "run.sh: to start Quillaro on the recorded drives instead:" >&2
    echo "  QUILLARO_DRIVE_SET=$PWD/$build/drivesets/real-drives.driveset $PWD/$build/bin/quillaro" >&2
  fi
  rm -rf "$scratch"
fi
exec "$build/bin/quillaro"
