#!/usr/bin/env bash
# What Quillaro costs while it sits in the notification area, Release build, on the simulated
# driver: the CPU time of one periodic check (Google Benchmark), then the real program started
# hidden in icewm's notification area on Xvfb: resident memory after 60 s, and wakeups per second
# (context switches of all its threads, /proc/PID/task/*/status) over the next 60 s of idling.
#   bash bench/monitor-in-tray.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build_bench_targets quillaro check_bench
build=$bench_build
source "$build/installation-names.sh"

echo "== One periodic check (state file read, drive shown and saved with fsync, compared)"
"$build/bin/check_bench"

source tests/support/x-display.sh
start_display
icewm >/dev/null 2>&1 &
pids+=($!)
program=$(program_folder_copy "$build/bin/quillaro")
# A state file: the start restores it and ends hidden in the notification area.
printf ' 1 \r\n 30 \r\n 1 \r\n 0 \r\n 0 \r\n' >"$(dirname "$program")/$name_StateFile"
cat >"$work/drives.driveset" <<SET
[Primary Master]
present
blob = $PWD/tests/data/real-drives/ST9100821AS--3.CME/blob
SET
sleep 2
QUILLARO_DRIVE_SET=$work/drives.driveset "$program" >"$work/program.log" 2>&1 &
pid=$!
pids+=($pid)

switches() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ {sum += $2} END {print sum}'; }
sleep 60
! xdotool search --onlyvisible --name "^${name_ProductTitle//./\\.}\$" >/dev/null ||
  fail "the window is not hidden"
rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
threads=$(ls /proc/"$pid"/task | wc -l)
before=$(switches)
sleep 60
after=$(switches)

echo "== Hidden in the notification area, idle"
echo "resident memory after 60 s: $((rss / 1024)) MB ($rss kB), $threads threads"
awk -v n=$((after - before)) 'BEGIN {printf "wakeups over the next 60 s: %d (%.2f per second)\n", n, n / 60}'
