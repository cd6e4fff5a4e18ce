#!/usr/bin/env bash
# Builds the benchmarks in Release, prints the cost of one ReadDrive, then times quillaro-dump
# decoding one blob as a whole process side by side with `skdump --load` on the same blob.
#   bash bench/dump-vs-skdump.sh [BLOB]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

blob=${1:-tests/data/real-drives/ST9100821AS--3.CME/blob}
build_bench_targets quillaro-dump drive_bench
build=$bench_build

"$build/bin/drive_bench"

skdump=$(command -v skdump || echo /usr/sbin/skdump)
hyperfine --shell=none --warmup 20 --min-runs 200 \
  --command-name quillaro-dump "$build/bin/quillaro-dump --blob $blob" \
  --command-name skdump "$skdump --load=$blob"
