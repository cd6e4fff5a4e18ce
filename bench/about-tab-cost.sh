#!/usr/bin/env bash
# What the About tab's moving parts cost: the Release program on an X display of its own with
# a notification area, on a recorded drive, measured from /proc over a period each (60 s by
# default):
#   - on the "HDD Specifics" tab, the credits and the animation out of sight;
#   - with the About tab shown, the credits scrolling and the animation playing;
#   - minimised, and so hidden behind its icon, after the About tab was the one shown.
# For each: wakeups per second (context switches of the program's threads) and CPU time per
# second of wall time.
#   bash bench/about-tab-cost.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/bench.txt

seconds=${1:-60}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quillaro >/dev/null
source "$build/installation-names.sh"
# The main window's title, as a pattern for xdotool.
title="^${name_ProductTitle//./\\.}\$"

source tests/support/x-display.sh
start_display
# A desktop with a notification area, where a minimised window hides behind its icon.
start_window_manager

drives=$(realpath tests/data/real-drives)
cat >"$work/drives.driveset" <<SET
[Primary Master]
present
blob = $drives/ST9100821AS--3.CME/blob
SET
# A first start in a program folder of its own: the window stays on the screen.
quillaro=$(program_folder_copy "$build/bin/quillaro")
QUILLARO_DRIVE_SET=$work/drives.driveset "$quillaro" >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")
window=$(await_window "$title") || fail "the window did not appear"
sleep 2

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
# Context switches of each thread ("TID COUNT" lines); threads come and go, so a period counts
# what each thread alive at its end did since its start (or since the period's start).
switches() {
  for task in /proc/"$program"/task/*; do
    awk -v tid="${task##*/}" '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print tid, n}' \
      "$task/status" 2>/dev/null || true
  done
}
measure() {
  local cpu0 cpu1 sw
  cpu0=$(cpu_ticks)
  switches >"$work/before"
  sleep "$seconds"
  cpu1=$(cpu_ticks)
  switches >"$work/after"
  sw=$(awk 'NR == FNR {before[$1] = $2; next} {n += $2 - before[$1]} END {print n}' \
    "$work/before" "$work/after")
  awk -v what="$1" -v s="$seconds" -v cpu=$((cpu1 - cpu0)) -v sw="$sw" \
      -v hz="$ticks_per_second" \
      'BEGIN {printf "%-40s %8.2f wakeups/s %8.3f ms CPU/s (%.2f %% of a core)\n",
              what, sw / s, 1000 * cpu / hz / s, 100 * cpu / hz / s}'
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 1; }

echo "Quillaro $(uname -m), $seconds s each, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
measure "HDD Specifics tab shown"
click 387 18 # the About tab
measure "About tab shown"
xdotool windowminimize "$window"
sleep 1
xdotool search --onlyvisible --name "$title" >/dev/null && fail "minimising did not hide"
measure "hidden (About tab last shown)"
echo "resident: $(awk '/^VmRSS/ {print $2, $3}' "/proc/$program/status")"
