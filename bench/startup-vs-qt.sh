#!/usr/bin/env bash
# Quillaro next to Qt's own floor, both Release builds on the same Xvfb display with icewm:
#   - exec to window mapped: from just before the program starts to the X server's MapNotify of
#     its window (bench/ExecToMap.cpp), RUNS starts of each, taken in turns;
#   - the main thread's own time on a processor by then (/proc/PID/schedstat), which the
#     machine's load moves far less than the wall-clock figure;
#   - resident memory (VmRSS, and the private part of it from smaps_rollup) a few seconds after
#     the window came;
#   - wakeups per second (voluntary context switches of all the program's threads: a thread
#     that slept woke up), the switches forced on them by other processes (which grow with the
#     machine's load, not with what the program does) and CPU per second,
#     SECONDS each: Quillaro on its first tab, with the About tab shown, and hidden behind its
#     icon after the About tab was shown.
# The floor is a bare QApplication with one QLabel window of the main window's size
# (bench/qt/BareQtWindow.cpp). Beside it, for where the rest goes, a plain Qt window of as many
# controls: a QTabWidget of 89 word-wrapped labels in the main window's fonts (the same program
# given a number of labels), started in the same turns; its start-up and memory are printed
# against the floor too. Quillaro starts for the first time in a program folder of its own each
# run (its window stays on the screen), on the recorded drives' drive set. Medians are printed,
# then the ratios against the floor and the targets.
#   bash bench/startup-vs-qt.sh [RUNS [SECONDS]]
# QUILLARO_PROGRAM=path measures that build of the program instead of this tree's (an earlier
# commit's Release build, say, for a figure before a change), against the same floor.
# QUILLARO_BASELINE=path starts that build as well, in the same turns, and prints its start-up
# and memory beside this tree's: at a load that moves the figures by a tenth from one run to the
# next, a change shows only against a baseline measured under the same load.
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
tabs_title='Qt window of 89 labels'
quillaro=$(program_folder_copy "${QUILLARO_PROGRAM:-$build/bin/quillaro}")
baseline=
if [ -n "${QUILLARO_BASELINE:-}" ]; then # in a program folder of its own, for its state file
  mkdir "$work/baseline-program"
  baseline=$work/baseline-program/quillaro
  cp "$QUILLARO_BASELINE" "$baseline"
fi
export QUILLARO_DRIVE_SET=$PWD/$build/drivesets/real-drives.driveset
# The main window's outer size at 96 dots per inch: 7065 x 6510 twips.
floor=("$build/bin/bare-qt-window" "$floor_title" 471 434)
tabs=("$build/bin/bare-qt-window" "$tabs_title" 471 434 89)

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
# The main thread's time on a processor so far (its wait for one, which follows the machine's
# load, left out): read as soon as the window is mapped, it is the program's own start-up work.
main_thread_cpu_ms() { awk '{printf "%.1f\n", $1 / 1e6}' "/proc/$pid/schedstat"; }
resident_kb() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
# What the process alone holds: its private pages, shared libraries' pages it has copied included.
private_kb() { awk '/^Private_(Clean|Dirty):/ {n += $2} END {print n}' "/proc/$pid/smaps_rollup"; }
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# take NAME TITLE COMMAND...: one start of a program, its figures added to $work/NAME except in
# the first run.
take() {
  local name=$1
  shift
  start "$@"
  local cpu
  cpu=$(main_thread_cpu_ms)
  sleep "$settle"
  [ "$run" -eq 0 ] || echo "$ms $(resident_kb) $(private_kb) $cpu" >>"$work/$name"
}

# One start of each to fill the file caches, not counted; then RUNS of each, in turns.
: >"$work/floor" && : >"$work/tabs" && : >"$work/quillaro" && : >"$work/baseline"
for run in $(seq 0 "$runs"); do
  take floor "$floor_title" "${floor[@]}"
  stop
  take tabs "$tabs_title" "${tabs[@]}"
  stop
  if [ -n "$baseline" ]; then
    rm -f "$(dirname "$baseline")/$name_StateFile"
    take baseline "$title" "$baseline"
    stop
  fi
  rm -f "$(dirname "$quillaro")/$name_StateFile"
  take quillaro "$title" "$quillaro"
  [ "$run" -eq "$runs" ] || stop
done
column() { awk -v n="$2" '{print $n}' "$work/$1" | median; }
floor_ms=$(column floor 1) quillaro_ms=$(column quillaro 1)
floor_rss=$(column floor 2) quillaro_rss=$(column quillaro 2)
floor_private=$(column floor 3) quillaro_private=$(column quillaro 3)
tabs_ms=$(column tabs 1) tabs_rss=$(column tabs 2) tabs_private=$(column tabs 3)
floor_cpu=$(column floor 4) quillaro_cpu=$(column quillaro 4) tabs_cpu=$(column tabs 4)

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
awk -v fm="$floor_ms" -v qm="$quillaro_ms" -v tm="$tabs_ms" -v fr="$floor_rss" \
    -v qr="$quillaro_rss" -v tr="$tabs_rss" -v fp="$floor_private" -v qp="$quillaro_private" \
    -v tp="$tabs_private" -v fc="$floor_cpu" -v qc="$quillaro_cpu" -v tc="$tabs_cpu" 'BEGIN {
  printf "%-34s %12s %12s %14s %12s   %s\n", "", "Quillaro", "bare Qt", "against it", "target",
    "Qt window of 89 labels"
  printf "%-34s %9.1f ms %9.1f ms %13.2fx %12s   %.1f ms, %.2fx\n",
    "exec to window mapped (median)", qm, fm, qm / fm, "<= 1.20x", tm, tm / fm
  printf "%-34s %9.1f ms %9.1f ms %13.2fx %12s   %.1f ms, %.2fx\n",
    "main thread on CPU by then", qc, fc, qc / fc, "", tc, tc / fc
  printf "%-34s %9.1f MB %9.1f MB %+11.1f MB %12s   %.1f MB, %+.1f MB\n",
    "resident memory (VmRSS, median)", qr / 1024, fr / 1024, (qr - fr) / 1024, "<= +3.0 MB",
    tr / 1024, (tr - fr) / 1024
  printf "%-34s %9.1f MB %9.1f MB %+11.1f MB %12s   %.1f MB, %+.1f MB\n",
    "private memory (median)", qp / 1024, fp / 1024, (qp - fp) / 1024, "", tp / 1024,
    (tp - fp) / 1024
}'
if [ -n "$baseline" ]; then
  awk -v bm="$(column baseline 1)" -v br="$(column baseline 2)" -v bp="$(column baseline 3)" \
      -v bc="$(column baseline 4)" -v fm="$floor_ms" -v fr="$floor_rss" -v fp="$floor_private" \
      -v fc="$floor_cpu" 'BEGIN {
    printf "baseline (%s): %.1f ms (%.2fx), main thread on CPU %.1f ms (%.2fx),\n",
      ENVIRON["QUILLARO_BASELINE"], bm, bm / fm, bc, bc / fc
    printf "  resident %.1f MB (%+.1f MB), private %.1f MB (%+.1f MB)\n", br / 1024,
      (br - fr) / 1024, bp / 1024, (bp - fp) / 1024
  }'
fi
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
