#!/usr/bin/env bash
# Installs what the tests need, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then fuzzes the decoders of outside input
# for a few seconds each, and cross-builds the Windows programs and runs their tests in Wine.
#   bash scripts/test.sh           every test
#   bash scripts/test.sh --quick   the same build, then only the tests labelled unit: those
#                                  that need no display, root, VM, Wine or fuzzing
#   bash scripts/test.sh --fuzz    only the fuzzing (the tests labelled fuzz, in build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

case "${1:-}" in
  "") mode=all ;;
  --quick) mode=quick ;;
  --fuzz) mode=fuzz ;;
  *) echo "usage: bash scripts/test.sh [--quick | --fuzz]" >&2; exit 2 ;;
esac

# Each fuzz target (fuzz/) in a clang build of its own: its seeds, then a few seconds of fuzzing.
run_fuzz_tests() {
  build_fuzz_targets build/fuzz
  bash scripts/check-labels.sh build/fuzz
  ctest --test-dir build/fuzz --output-on-failure --timeout 120 --parallel "$(nproc)"
}

if [ "$mode" != all ]; then
  install_packages scripts/deps/build.txt scripts/deps/test.txt
else
  install_packages scripts/deps/build.txt scripts/deps/test.txt scripts/deps/test-desktop.txt \
    scripts/deps/test-vm.txt scripts/deps/windows.txt scripts/deps/deb.txt
fi
if [ "$mode" = fuzz ]; then
  run_fuzz_tests
  exit 0
fi

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLARO_SANITIZE=ON \
  -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build"
bash scripts/check-labels.sh "$build"
if [ "$mode" = quick ]; then
  # Short processes that share no file and no display: several run at a time.
  exec ctest --test-dir "$build" --output-on-failure --timeout 600 --label-regex '^unit$' \
    --parallel $((2 * $(nproc)))
fi
ctest --test-dir "$build" --output-on-failure --timeout 600
run_fuzz_tests

windows=build/windows-test
cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$windows"
bash scripts/check-labels.sh "$windows"
ctest --test-dir "$windows" --output-on-failure --timeout 300
