#!/usr/bin/env bash
# Times `quillaro-check --textfile` as a whole process over four recorded drives (the drive set
# four-drives.driveset), Release build: read, judge, compare, write the state and the textfile;
# with smartctl's drive database and, as the floor in the same run, without it. Then what the
# database costs inside the process (drive_database_bench).
#   bash bench/check-textfile.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
build_bench_targets quillaro-check drive_database_bench
build=$bench_build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/textfile"
check="$build/bin/quillaro-check --drive-set $build/drivesets/four-drives.driveset"
check+=" --state $work/state --textfile $work/textfile"
# Exit status 1 or 2 (drives to look at: three of the four have a warning) is a finding, not a
# failure.
hyperfine --shell=none --warmup 20 --min-runs 200 --ignore-failure \
  --command-name "quillaro-check --textfile (4 drives), drive database" "$check" \
  --command-name "quillaro-check --textfile (4 drives), no database" \
  "$check --drive-db $work/none"
"$build/bin/drive_database_bench"
