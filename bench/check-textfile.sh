#!/usr/bin/env bash
# Times `quillaro-check --textfile` as a whole process over four recorded drives (the drive set
# four-drives.driveset), Release build: read, grade, compare, write the state and the textfile.
#   bash bench/check-textfile.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build_bench_targets quillaro-check
build=$bench_build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/textfile"
check="$build/bin/quillaro-check --drive-set $build/drivesets/four-drives.driveset"
check+=" --state $work/state --textfile $work/textfile"
# Exit status 1 or 2 (drives to look at: three of the four are CRITICAL) is a finding, not a
# failure.
hyperfine --shell=none --warmup 20 --min-runs 200 --ignore-failure \
  --command-name "quillaro-check --textfile (4 drives)" "$check"
