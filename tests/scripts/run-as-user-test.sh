#!/usr/bin/env bash
# Who scripts/run.sh builds and starts the program as, on a stand-in source tree whose
# "program" reports its user instead of opening the window (the real build would take minutes
# and tells nothing more about the user switch). A throwaway account plays the desktop's user.
#   run-as-user-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
[ "$(id -u)" -eq 0 ] || { echo "needs root, to act through sudo and as another user"; exit 77; }
work=$(mktemp -d)
user=quillaro-run-test-$$
cleanup() { userdel "$user" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

useradd --no-create-home --home-dir "$work/home" --shell /bin/sh "$user"
mkdir -p "$work/home"
chown "$user:" "$work/home"
uid=$(id -u "$user")

# The tree: the real run and package scripts, a program that writes who runs it.
tree=$work/tree
mkdir -p "$tree/scripts/deps" "$work/bin"
cp "$source_dir/scripts/run.sh" "$source_dir/scripts/lib.sh" "$tree/scripts/"
cp "$source_dir/scripts/deps/build.txt" "$tree/scripts/deps/"
cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(StandIn CXX)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_executable(quillaro quillaro.cpp)
add_executable(quillaro-check check.cpp)
CMAKE
# quillaro-check as it answers on a machine without a drive.
cat >"$tree/check.cpp" <<'CPP'
#include <cstdio>
int main() { std::fputs("quillaro-check: no drive at any of the four positions\n", stderr); return 4; }
CPP
cat >"$tree/quillaro.cpp" <<'CPP'
#include <cstdio>
#include <unistd.h>
int main() { std::printf("started as uid %u\n", static_cast<unsigned>(getuid())); }
CPP
# A sudo that must not be needed: every package is installed.
printf '#!/bin/sh\necho "sudo was called: $*"\nexit 1\n' >"$work/bin/sudo"
chmod 755 "$work/bin/sudo" "$work"

fresh_tree() { rm -rf "$tree/build"; chown -R "$user:" "$tree"; }
started_as() { sed -n 's/^started as uid //p' "$work/out"; }
build_owner() { stat -c %u "$tree/build/release"; }

# How it is run | the program's uid | the build folder's owner
fresh_tree
env PATH="$work/bin:$PATH" SUDO_USER="$user" bash "$tree/scripts/run.sh" >"$work/out" 2>&1 ||
  { cat "$work/out"; fail "through sudo: run.sh failed"; }
[ "$(started_as)" = "$uid" ] || { cat "$work/out"; fail "through sudo: started as uid $(started_as)"; }
[ "$(build_owner)" = "$uid" ] || fail "through sudo: the build folder is uid $(build_owner)'s"

fresh_tree
runuser -u "$user" -- env PATH="$work/bin:$PATH" bash "$tree/scripts/run.sh" >"$work/out" 2>&1 ||
  { cat "$work/out"; fail "as the user: run.sh failed"; }
[ "$(started_as)" = "$uid" ] || { cat "$work/out"; fail "as the user: started as uid $(started_as)"; }
! grep -q 'sudo was called' "$work/out" || fail "as the user: sudo was called with every package there"
# Where no drive can be read, the terminal says why and names the command for recorded drives.
grep -qx 'run.sh: no drive could be read: no drive at any of the four positions' "$work/out" ||
  { cat "$work/out"; fail "no word on the drives that could not be read"; }
grep -qx "  QUILLARO_DRIVE_SET=$tree/build/release/drivesets/real-drives.driveset $tree/build/release/bin/quillaro" \
  "$work/out" || { cat "$work/out"; fail "no command for the recorded drives"; }

# A package missing, and sudo failing (no sudo, or no right to it): the hint stays on the terminal.
cp "$tree/scripts/deps/build.txt" "$work/build.txt"
echo quillaro-run-test-missing-package >>"$tree/scripts/deps/build.txt"
fresh_tree
if runuser -u "$user" -- env PATH="$work/bin:$PATH" bash "$tree/scripts/run.sh" >"$work/out" 2>&1; then
  fail "as the user: run.sh went on with a package missing"
fi
grep -q '^Missing packages; as root: apt-get install quillaro-run-test-missing-package$' "$work/out" ||
  { cat "$work/out"; fail "as the user without sudo: the hint is lost"; }
cp "$work/build.txt" "$tree/scripts/deps/build.txt"

# Root with no one behind it (a fresh machine, a CI job) builds and starts as root, as before.
rm -rf "$tree/build"
chown -R root: "$tree"
env -u SUDO_USER bash "$tree/scripts/run.sh" >"$work/out" 2>&1 || { cat "$work/out"; fail "as root: run.sh failed"; }
[ "$(started_as)" = 0 ] || fail "as root: started as uid $(started_as)"

# That root build stays root's: through sudo the user's build refuses it in plain words rather
# than failing halfway or falling back to root.
chown -R "$user:" "$tree"
chown root: "$tree/build/release"
if env PATH="$work/bin:$PATH" SUDO_USER="$user" bash "$tree/scripts/run.sh" >"$work/out" 2>&1; then
  fail "through sudo: run.sh built in root's build folder"
fi
grep -q "build/release is not yours to write" "$work/out" || { cat "$work/out"; fail "no clear word on root's build folder"; }
echo "run.sh starts the program as the user behind sudo, as the user, and as root only alone"
