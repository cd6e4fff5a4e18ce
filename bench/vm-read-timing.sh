#!/usr/bin/env bash
# Real reads under a real kernel: boots the VM test's AHCI machine (tests/vm/, Debian's kernel
# under QEMU's software emulation) and, inside, as an unprivileged user, makes READS reads of
# the two disks and the empty position in one process (the time they take, and whether they
# left a descriptor open or a helper behind), then times RUNS reads of Primary Master through
# quillaro-ata-helper next to RUNS runs of `smartctl -i -A` on the same disk as root, and RUNS
# reads of the NVMe drive at Primary Master through quillaro-nvme-helper next to RUNS runs of
# `nvme id-ctrl` and `nvme smart-log` on the same controller; prints each pair's ratio.
#   bash bench/vm-read-timing.sh [RUNS [READS]]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/test-vm.txt

runs=${1:-21} reads=${2:-1000}
src=$PWD work=$PWD/build/bench-vm
source tests/vm/vm-lib.sh
prepare_vm
boot_ahci TASK=timing "TIMING_RUNS=$runs" "PROBE_READS=$reads"
source tests/vm/results-lib.sh "$work/results-ahci.log"

# Every step must have run to the end: a figure of a failed run means nothing.
ran() { # ran SECTION
    [ "$(exit_code "$(section "$1")")" == 0 ] && return
    echo "vm-read-timing: \"$1\" failed; the guest's results and console are in $work" >&2
    section "$1" >&2
    exit 1
}
uptime_at() { sed -n "s/^##### $1 (\([0-9.]*\) s)\$/\1/p" <<<"$results"; }

ran "read loop"
ran "time read"
ran "time smartctl"
ran "time nvme read"
ran "time nvme-cli"
echo "QEMU $(qemu-system-x86_64 --version | sed -n '1s/.*version \([^ ]*\).*/\1/p'), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
echo "== $reads reads of Primary Master, Secondary Master (empty) and Secondary Slave in turn"
awk -v reads="$reads" -v from="$(uptime_at "read loop")" -v to="$(uptime_at "time read")" \
    'BEGIN { printf "%.1f s, %.1f ms a read\n", to - from, 1000 * (to - from) / reads }'
section "read loop" | grep '^reads'
echo "== One read of Primary Master through quillaro-ata-helper, unprivileged, $runs runs"
section "time read" | grep '^median'
echo "== smartctl -i -A on the same disk, as root, $runs runs"
section "time smartctl" | grep '^median'
median() { section "$1" | sed -n 's/^median \([0-9.]*\) ms.*/\1/p'; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.1f\n", b / a }'; }
echo "smartctl takes $(ratio "time read" "time smartctl") times the read's median"
echo "== One read of the NVMe drive at Primary Master through quillaro-nvme-helper, unprivileged, $runs runs"
section "time nvme read" | grep '^median'
echo "== nvme id-ctrl and nvme smart-log on the same controller, as root (one sh), $runs runs"
section "time nvme-cli" | grep '^median'
echo "nvme-cli takes $(ratio "time nvme read" "time nvme-cli") times the read's median"
