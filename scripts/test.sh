#!/usr/bin/env bash
# Installs what the tests need, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then cross-builds the Windows programs and
# runs their tests in Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/test.txt scripts/deps/windows.txt

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLARO_SANITIZE=ON \
  -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 600

windows=build/windows-test
cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DQUILLARO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$windows"
ctest --test-dir "$windows" --output-on-failure --timeout 300
