#!/usr/bin/env bash
# The layer check refuses an include that runs the wrong way and passes the same tree without it.
# Each case is a small tree of its own: the base files below, plus one file with one include.
#   check-layers-test.sh SOURCE_DIR
set -euo pipefail
check=$1/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_tree() {
  rm -rf "$scratch/tree" && mkdir -p "$scratch/tree"
  local path
  for path in platform/base/Win32Types.h platform/base/linux/UniqueFd.h \
              platform/base/windows/UniqueHandle.h platform/files/RegularFile.h \
              platform/files/linux/StateFolder.h platform/files/windows/Handles.h \
              platform/volumes/VolumeBackend.h platform/registry/Registry.h drive/Drive.h \
              platform/disk/DiskBackend.h platform/disk/sim/SimulatedDriver.h window/Form1.h; do
    mkdir -p "$scratch/tree/${path%/*}" && : >"$scratch/tree/$path"
  done
}

failures=0
# FILE | INCLUDED NAME | what the refusal says, or "ok"
while IFS='|' read -r file name expected; do
  make_tree
  mkdir -p "$scratch/tree/${file%/*}"
  printf '#include "%s"\n' "$name" >"$scratch/tree/$file"
  if output=$(bash "$check" "$scratch/tree" 2>&1); then got=ok; else got=$output; fi
  if [[ $expected == ok && $got != ok ]] || [[ $expected != ok && $got != *"$expected"* ]]; then
    echo "FAIL: $file including $name: expected '$expected', got: $got"
    failures=$((failures + 1))
  fi
done <<'CASES'
platform/files/linux/FolderOnDisk.cpp|UniqueFd.h|ok
platform/files/windows/FolderOnDisk.cpp|UniqueHandle.h|ok
platform/files/linux/FolderOnDisk.cpp|StateFolder.h|ok
platform/registry/linux/RunKey.cpp|RegularFile.h|ok
platform/windowing/qt/SingleInstance.cpp|UniqueFd.h|ok
platform/disk/MachineDiskBackend.cpp|SimulatedDriver.h|ok
platform/disk/windows/service/DiskServiceMain.cpp|SimulatedDriver.h|ok
platform/disk/sim/InputFile.cpp|RegularFile.h|ok
platform/disk/DriveReadNotes.cpp|SimulatedDriver.h|top code must not reach into the back end platform/disk/sim/SimulatedDriver.h
platform/disk/linux/LinuxDiskBackend.cpp|SimulatedDriver.h|linux code must not reach into the back end platform/disk/sim/SimulatedDriver.h
platform/volumes/linux/Main.cpp|SimulatedDriver.h|platform/volumes/ must not include platform/disk/sim/SimulatedDriver.h
platform/files/SameContent.cpp|UniqueFd.h|top code must not reach into the back end platform/base/linux/UniqueFd.h
platform/files/SameContent.cpp|StateFolder.h|top code must not reach into the back end platform/files/linux/StateFolder.h
platform/files/windows/FolderOnDisk.cpp|StateFolder.h|windows code must not reach into the back end platform/files/linux/StateFolder.h
platform/files/windows/FolderOnDisk.cpp|UniqueFd.h|windows code must not reach into the back end platform/base/linux/UniqueFd.h
platform/files/BoundedLines.cpp|VolumeBackend.h|platform/files/ must not include platform/volumes/VolumeBackend.h
platform/base/AsciiCase.h|RegularFile.h|platform/base/ must not include platform/files/RegularFile.h
platform/volumes/linux/LinuxVolumes.cpp|Registry.h|platform/volumes/ must not include platform/registry/Registry.h
drive/Drive.cpp|Form1.h|drive/ must not include window/Form1.h
CASES

[ $failures -eq 0 ] || exit 1
echo "the layer check refuses every include that runs the wrong way"
