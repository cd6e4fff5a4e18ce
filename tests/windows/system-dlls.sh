#!/usr/bin/env bash
# Checks that Windows programs load nothing but DLLs every Windows has: the C and C++ runtimes
# are linked in, so the program folder runs without installing anything else.
#   system-dlls.sh PROGRAM.exe...
set -euo pipefail
# gdiplus.dll has come with Windows since XP.
system='^(ADVAPI32|COMCTL32|GDI32|gdiplus|KERNEL32|msvcrt|SHELL32|USER32)\.dll$'
failures=0
for program in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print $3 }')
  echo "$(basename "$program"): $(echo $dlls)"
  while read -r dll; do
    [[ "$dll" =~ $system ]] || { echo "  $dll is not a system DLL"; failures=$((failures + 1)); }
  done <<<"$dlls"
done
[ "$failures" -eq 0 ]
