#!/usr/bin/env bash
# Installs what Quillaro needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
exec "$build/bin/quillaro"
