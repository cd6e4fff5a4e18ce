#!/usr/bin/env bash
# Installs what the tests need, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then cross-builds the Windows programs and
# runs their tests in Wine.
#   bash scripts/test.sh           every test
#   bash scripts/test.sh --quick   the same build, then only the tests labelled unit: those
#                                  that need no display, root, VM or Wine
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

case "${1:-}" in
  "") quick=0 ;;
  --quick) quick=1 ;;
  *) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

if [ "$quick" -eq 1 ]; then
  install_packages scripts/deps/build.txt scripts/deps/test.txt
else
  install_packages scripts/deps/build.txt scripts/deps/test.txt scripts/deps/test-desktop.txt \
    scripts/deps/test-vm.txt scripts/deps/windows.txt scripts/deps/deb.txt
fi

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLARO_SANITIZE=ON \
  -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build"
bash scripts/check-labels.sh "$build"
if [ "$quick" -eq 1 ]; then
  # Short processes that share no file and no display: several run at a time.
  exec ctest --test-dir "$build" --output-on-failure --timeout 600 --label-regex '^unit$' \
    --parallel $((2 * $(nproc)))
fi
ctest --test-dir "$build" --output-on-failure --timeout 600

windows=build/windows-test
cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$windows"
bash scripts/check-labels.sh "$windows"
ctest --test-dir "$windows" --output-on-failure --timeout 300
