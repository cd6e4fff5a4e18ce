#!/usr/bin/env bash
# Quillaro next to Qt's own floor, both Release builds on the same Xvfb display with icewm:
#   - exec to window mapped: from just before the program starts to the X server's MapNotify of
#     its window (bench/ExecToMap.cpp), RUNS starts of each, taken in turns;
#   - resident memory (VmRSS, and the private part of it from smaps_rollup) a few seconds after
#     the window came;
#   - wakeups per second (voluntary context switches of all the program's threads: a thread
#     that slept woke up), the switches forced on them by other processes (which grow with the
#     machine's load, not with what the program does) and CPU per second,
#     SECONDS each: Quillaro on its first tab, with the About tab shown, and hidden behind its
#     icon after the About tab was shown.
# The floor is a bare QApplication with one QLabel window of the main window's size
# (bench/qt/BareQtWindow.cpp). Quillaro starts for the first time in a program folder of its own
# each run (its window stays on the screen), on the recorded drives' drive set. Medians are
# printed, then the ratios against the floor and the targets.
#   bash bench/startup-vs-qt.sh [RUNS [SECONDS]]
# QUILLARO_PROGRAM=path measures that build of the program instead of this tree's (an earlier
# commit's Release build, say, for a figure before a change), against the same floor.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

runs=${1:-11}
seconds=${2:-30}
settle=3
build_bench_targets quillaro bare-qt-window exec-to-map >/dev/null
build=$bench_build
source "$build/installation-names.sh"

source tests/support/x-display.sh
start_display
start_window_manager

title=$name_ProductTitle
floor_title='Bare Qt window'
quillaro=$(program_folder_copy "${QUILLARO_PROGRAM:-$build/bin/quillaro}")
export QUILLARO_DRIVE_SET=$PWD/$build/drivesets/real-drives.driveset
# The main window's outer size at 96 dots per inch: 7065 x 6510 twips.
floor=("$build/bin/bare-qt-window" "$floor_title" 471 434)

# start TITLE COMMAND...: starts a program and waits for its window; sets `pid` and `ms`.
start() {
  local line
  line=$(timeout 60 "$build/bin/exec-to-map" "$@" 2>>"$work/programs.log") ||
    { cat "$work/programs.log"; fail "no window titled '$1' was mapped"; }
  read -r pid ms <<<"$line"
  pids+=("$pid")
}
stop() {
  kill "$pid"
  unset 'pids[-1]'
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "process $pid did not end"
}
resident_kb() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
# What the process alone holds: its private pages, shared libraries' pages it has copied included.
private_kb() { awk '/^Private_(Clean|Dirty):/ {n += $2} END {print n}' "/proc/$pid/smaps_rollup"; }
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One start of each to fill the file caches, not counted; then RUNS of each, in turns.
: >"$work/floor" && : >"$work/quillaro"
for run in $(seq 0 "$runs"); do
  start "$floor_title" "${floor[@]}"
  sleep "$settle"
  [ "$run" -eq 0 ] || echo "$ms $(resident_kb) $(private_kb)" >>"$work/floor"
  stop

  rm -f "$(dirname "$quillaro")/$name_StateFile"
  start "$title" "$quillaro"
  sleep "$settle"
  [ "$run" -eq 0 ] || echo "$ms $(resident_kb) $(private_kb)" >>"$work/quillaro"
  [ "$run" -eq "$runs" ] || stop
done
column() { awk -v n="$2" '{print $n}' "$work/$1" | median; }
floor_ms=$(column floor 1) quillaro_ms=$(column quillaro 1)
floor_rss=$(column floor 2) quillaro_rss=$(column quillaro 2)
floor_private=$(column floor 3) quillaro_private=$(column quillaro 3)

# The last start of Quillaro stays for the wakeups.
program=$pid
window=$(await_window "^${title//./\\.}\$") || fail "the window is gone"
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
# Context switches of each thread ("TID VOLUNTARY FORCED" lines); a period counts what each
# thread alive at its end did since the period's start (or since the thread's own start).
switches() {
  for task in /proc/"$program"/task/*; do
    awk -v tid="${task##*/}" '/^voluntary_ctxt_switches/ {v = $2}
      /^nonvoluntary_ctxt_switches/ {f = $2} END {print tid, v, f}' "$task/status" 2>/dev/null ||
      true
  done
}
# measure NAME: wakeups, forced switches and CPU per second over the next SECONDS, into
# $work/NAME.
measure() {
  local cpu0 cpu1
  cpu0=$(cpu_ticks)
  switches >"$work/before"
  sleep "$seconds"
  cpu1=$(cpu_ticks)
  switches >"$work/after"
  awk -v s="$seconds" -v cpu=$((cpu1 - cpu0)) -v hz="$ticks_per_second" \
    'NR == FNR {voluntary[$1] = $2; forced[$1] = $3; next}
     {v += $2 - voluntary[$1]; f += $3 - forced[$1]}
     END {printf "%.1f %.1f %.1f\n", v / s, f / s, 1000 * cpu / hz / s}' \
    "$work/before" "$work/after" >"$work/$1"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 1; }

measure first-tab
click 387 18 # the About tab
measure about-tab
about_rss=$(awk '/^VmRSS/ {print $2}' "/proc/$program/status")
xdotool windowminimize "$window"
sleep 1
! xdotool search --onlyvisible --name "^${title//./\\.}\$" >/dev/null || fail "minimising did not hide"
measure hidden

echo "Quillaro next to a bare Qt window: $runs starts each, $seconds s a state; $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
awk -v fm="$floor_ms" -v qm="$quillaro_ms" -v fr="$floor_rss" -v qr="$quillaro_rss" \
    -v fp="$floor_private" -v qp="$quillaro_private" 'BEGIN {
  printf "%-34s %12s %12s %14s %12s\n", "", "Quillaro", "bare Qt", "against it", "target"
  printf "%-34s %9.1f ms %9.1f ms %13.2fx %12s\n", "exec to window mapped (median)", qm, fm, qm / fm, "<= 1.20x"
  printf "%-34s %9.1f MB %9.1f MB %+11.1f MB %12s\n", "resident memory (VmRSS, median)", qr / 1024, fr / 1024, (qr - fr) / 1024, "<= +3.0 MB"
  printf "%-34s %9.1f MB %9.1f MB %+11.1f MB\n", "private memory (median)", qp / 1024, fp / 1024, (qp - fp) / 1024
}'
for state in first-tab about-tab hidden; do
  read -r wakeups forced cpu <"$work/$state"
  case $state in
  first-tab) name='"HDD Specifics" tab shown' target= ;;
  about-tab) name='About tab shown' target='<= 60 /s' ;;
  hidden) name='hidden, About tab last shown' target= ;;
  esac
  printf "%-34s %7.1f wakeups/s %5.1f forced/s %5.1f ms CPU/s %12s\n" "$name" "$wakeups" \
    "$forced" "$cpu" "$target"
done
echo "resident memory with the About tab seen: $((about_rss / 1024)) MB"
