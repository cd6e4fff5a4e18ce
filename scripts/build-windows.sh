#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 (Release) and packs the program folder as a
# zip: Quillaro.exe, Un-Installer.exe, help.htm, License.txt, quillaro-dump.exe,
# quillaro-check.exe, quillaro-register.exe and quillaro-disk-service.exe. Unpack it anywhere on
# a Windows machine; nothing else is needed. Then the MSI, which installs the programs and the
# disk service.
#   bash scripts/build-windows.sh    ->  build/windows-release/Quillaro-VERSION-windows.zip
#                                        build/windows-release/Quillaro-VERSION.msi
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/windows.txt

build=build/windows-release
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
source "$build/installation-names.sh"

folder=$build/zip/Quillaro
rm -rf "$build/zip"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
bash tests/windows/system-dlls.sh "$folder"/*.exe
zip=$PWD/$build/$name_Product-$name_ProductVersion-windows.zip
rm -f "$zip"
(cd "$build/zip" && zip -qr "$zip" Quillaro)
echo "$zip"
msi=$PWD/$build/$name_Product-$name_ProductVersion.msi
bash installer/windows/make-msi.sh "$folder" "$build/installation-names.sh" "$msi"
echo "$msi"
