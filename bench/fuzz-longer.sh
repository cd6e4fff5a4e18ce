#!/usr/bin/env bash
# Fuzzes each decoder of outside input for longer than the test run does, and prints per target
# the executions, executions per second, the corpus (seeds, then inputs kept by the end) and the
# inputs that crashed, broke a property, leaked, hung or ran out of memory. Crashes do not stop
# a target: the fuzzer goes on in a new process. Each finding is kept and its path printed.
#   bash bench/fuzz-longer.sh [SECONDS [TARGET...]]     60 s each; all targets by default
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/test.txt

seconds=${1:-60}
shift || true
build=build/fuzz
build_fuzz_targets "$build" >/dev/null
if [ $# -eq 0 ]; then
  mapfile -t names < <(cd "$build/bin" && ls fuzz-* | sed 's/^fuzz-//')
else
  names=("$@")
fi

echo "$seconds s of fuzzing per target"
printf '%-22s %12s %8s %16s %18s\n' target executions exec/s 'corpus (seeds)' oom/timeout/crash
failed=0
for name in "${names[@]}"; do
  seeds=tests/data/fuzz/$name
  out=$build/bench/$name
  rm -rf "$out"
  mkdir -p "$out/corpus"
  # In fork mode the fuzzer runs its inputs in child processes and goes on after a finding.
  "$build/bin/fuzz-$name" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -artifact_prefix="$out/" \
    "$out/corpus" "$seeds" >"$out/log" 2>&1 || true
  # The fuzzer's last status line:
  # "#43702: cov: 1989 ft: 1744 corp: 33 exec/s 4712 oom/timeout/crash: 0/0/0 time: 13s job: 3"
  status=$(grep -E '^#[0-9]+: cov:' "$out/log" | tail -n 1)
  field() { sed -nE "s|$1|\\1|p" <<<"$status"; }
  executions=$(field '^#([0-9]+):.*')
  elapsed=$(field '.* time: ([0-9]+)s.*')
  printf '%-22s %12s %8s %16s %18s\n' "$name" "${executions:-0}" \
    "$(( ${executions:-0} / (${elapsed:-0} > 0 ? ${elapsed:-1} : 1) ))" \
    "$(field '.* corp: ([0-9]+) .*') ($(ls "$seeds" | wc -l))" \
    "$(field '.* oom/timeout/crash: ([0-9/]+) .*')"
  for finding in "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-*; do
    [ -e "$finding" ] || continue
    echo "  $finding (again: $build/bin/fuzz-$name $finding)"
    failed=1
  done
done
exit "$failed"
