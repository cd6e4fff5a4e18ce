#!/usr/bin/env bash
# Builds the Debian package quillaro_<version>-1_<arch>.deb with Debian's hardening flags and
# checks it with lintian:
#   bash scripts/build-deb.sh [BUILD_FOLDER]     (default build/deb)
# The package is left in BUILD_FOLDER; install it with apt install ./quillaro_*.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/deb.txt

build=${1:-build/deb}
# Every hardening Debian knows, bindnow (-z now) among them: all symbols resolved at start, so
# the relocation table can be read-only for the whole run.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
# Only what the package holds is built, and the packaging builds nothing more. The helper is
# linked to the shared libraries as Debian wants; holding file capabilities, it runs in the
# loader's secure mode, which ignores LD_PRELOAD and LD_LIBRARY_PATH.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF \
  -DQUILLARO_STATIC_TOOLS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" --target debian-contents
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/quillaro_*.deb)
# Errors fail the build; the warnings and informational tags that stay, and why, are in the
# README.
lintian --fail-on error --display-info "$package"
echo "$package"
