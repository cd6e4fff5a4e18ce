#!/usr/bin/env bash
# Builds the benchmarks in Release, prints the cost of one ReadDrive, then times quillaro-dump
# decoding one blob as a whole process side by side with `skdump --load` on the same blob.
#   bash bench/dump-vs-skdump.sh [BLOB]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/bench.txt

blob=${1:-tests/data/real-drives/ST9100821AS--3.CME/blob}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF \
      -DQUILLARO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target quillaro-dump drive_bench

"$build/bin/drive_bench"

skdump=$(command -v skdump || echo /usr/sbin/skdump)
hyperfine --shell=none --warmup 20 --min-runs 200 \
  --command-name quillaro-dump "$build/bin/quillaro-dump --blob $blob" \
  --command-name skdump "$skdump --load=$blob"
