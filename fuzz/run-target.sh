#!/usr/bin/env bash
# Runs one fuzz target as a test: every input of its seed corpus, then SECONDS of fuzzing. A
# crash, a broken property, a leak, or an input that takes too long or too much memory fails
# the test; that input stays in FINDINGS, and its path is printed.
#   run-target.sh TARGET CORPUS FINDINGS SECONDS
set -euo pipefail
target=$1 corpus=$2 findings=$3 seconds=$4
name=$(basename "$target")

rm -rf "$findings"
mkdir -p "$findings/new"
# New inputs go to the first folder, a scratch one; the seeds in the repository stay as they are.
if "$target" -rss_limit_mb=1024 -timeout=10 -max_total_time="$seconds" \
    -artifact_prefix="$findings/" "$findings/new" "$corpus" >"$findings/log" 2>&1; then
  echo "$name: $(ls "$corpus" | wc -l) seeds, $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$findings/log")"
  exit 0
fi

tail -n 40 "$findings/log"
for input in "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-*; do
  [ -e "$input" ] || continue
  echo "$name failed on $input"
  echo "  again: $target $input"
done
exit 1
