#!/usr/bin/env bash
# quillaro-dump's self-test logs beside the peer tools' reading of the same bytes, line by line:
#  - each hand-made ATA log as smartctl 7.3 read it (NAME.smartctl.txt beside NAME.bin), behind
#    a recorded drive's sectors;
#  - each hand-made NVMe log as nvme-cli prints it, fed the log by a stand-in for the
#    controller's admin command (nvme-log-shim.cpp, preloaded, answering on /dev/null). nvme-cli
#    prints all twenty results and fields the dump leaves out (the valid-information flags,
#    namespace, status code and vendor bytes): those lines are set aside before comparing.
#   self-test-log-peers.sh QUILLARO_DUMP SELF_TEST_DATA_DIR REAL_DRIVES_DIR NVME_DATA_DIR SHIM CXX
set -euo pipefail
dump=$1 shim_source=$5 cxx=$6
# Drive sets name their files from where they lie: the data folders as absolute paths.
logs=$(cd "$2" && pwd) drives=$(cd "$3" && pwd) nvme_data=$(cd "$4" && pwd)

if ! command -v nvme >/dev/null; then
  echo "SKIP: nvme-cli is not installed" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The self-test log the dump prints for the drive at Primary Master, its indent taken off.
dump_log() {
  "$dump" --drive-set "$1" |
    awk '/^  Self-test log$/ { on = 1; next } on && /^$/ { exit } on { sub(/^  /, ""); print }'
}

compared=0
for reading in "$logs"/ata-*.smartctl.txt; do
  name=$(basename "$reading" .smartctl.txt)
  # A log whose checksum is wrong is not read at all (DumpToolTest).
  [ "$name" != ata-bad-checksum ] || continue
  printf '[Primary Master]\npresent\nblob = %s\nself-test-log-file = %s\n' \
    "$drives/ST320410A--3.39/blob" "$logs/$name.bin" >"$work/drive.driveset"
  dump_log "$work/drive.driveset" >"$work/ours"
  # smartctl's table, or its word for an empty log without its advice, to the blank line.
  awk '/^Num  / || /^No self-tests/ { on = 1 } on && /^$/ { exit } on' "$reading" |
    sed 's/  \[To run self-tests, use: smartctl -t\]$//' >"$work/theirs"
  [ -s "$work/theirs" ] || fail "$name: no log in smartctl's reading"
  diff -u "$work/theirs" "$work/ours" >&2 || fail "$name: the dump differs from smartctl"
  compared=$((compared + 1))
done

"$cxx" -shared -fPIC -o "$work/nvme-log-shim.so" "$shim_source" -ldl
for name in nvme-failed-segment nvme-in-progress; do
  # QEMU's controller with Device Self-test support (OACS bit 4) and a 30-minute extended test.
  printf '[Primary Master]\nnvme\nnvme-identify-file = %s\nnvme-identify @ 256 = 1a 01\n' \
    "$nvme_data/qemu-7.2-plain/id-ctrl.bin" >"$work/drive.driveset"
  printf 'nvme-identify @ 316 = 1e 00\nhealth-log-file = %s\nnvme-self-test-log-file = %s\n' \
    "$nvme_data/qemu-7.2-plain/smart-log.bin" "$logs/$name.bin" >>"$work/drive.driveset"
  dump_log "$work/drive.driveset" >"$work/ours"
  NVME_SELF_TEST_LOG=$logs/$name.bin LD_PRELOAD=$work/nvme-log-shim.so \
    nvme self-test-log /dev/null >"$work/nvme.out" || fail "$name: nvme-cli failed"
  awk '
    /^Current operation/ { on = 1 }
    !on { next }
    /^Self Test Result\[/ { head = $0; inResult = 1; next }
    inResult && /Operation Result/ { used = $NF != "0xf"; if (used) print head }
    inResult && !used { next }
    /(Valid Diagnostic Information|Namespace Identifier|Status Code( Type)?|Vendor Specific) *:/ { next }
    { print }
  ' "$work/nvme.out" >"$work/theirs"
  grep -q 'Self Test Result' "$work/theirs" || fail "$name: no result in nvme-cli's output"
  diff -u "$work/theirs" "$work/ours" >&2 || fail "$name: the dump differs from nvme-cli"
  compared=$((compared + 1))
done
[ "$compared" -ge 8 ] || fail "only $compared logs compared"
echo "the dump reads $compared self-test logs as smartctl and nvme-cli do"
