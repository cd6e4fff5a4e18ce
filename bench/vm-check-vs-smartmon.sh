#!/usr/bin/env bash
# quillaro-check --textfile next to Debian's smartmon collector (smartmon.sh of
# prometheus-node-exporter-collectors, which runs smartctl) on the same emulated disks: boots
# the VM test's IDE machine (tests/vm/, two disks, a CD-ROM and an empty position) and, inside,
# as root, times RUNS runs of each as a whole process, then prints the medians and their ratio.
# The collector's package is fetched with apt-get download and unpacked into the bench's
# folder, never installed.
#   bash bench/vm-check-vs-smartmon.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
install_packages scripts/deps/build.txt scripts/deps/test-vm.txt

runs=${1:-21}
src=$PWD work=$PWD/build/bench-vm
source tests/vm/vm-lib.sh

peer=$work/smartmon
smartmon=$peer/root/usr/share/prometheus-node-exporter-collectors/smartmon.sh
if [ ! -f "$smartmon" ]; then
  mkdir -p "$peer"
  (cd "$peer" && apt-get download prometheus-node-exporter-collectors >/dev/null)
  dpkg-deb -x "$peer"/prometheus-node-exporter-collectors_*.deb "$peer/root"
fi
guest_files=("$smartmon")
guest_programs=(/bin/bash)
prepare_vm
boot_ide TASK=check-timing "TIMING_RUNS=$runs"
source tests/vm/results-lib.sh "$work/results-ide.log"

for step in "time check" "time smartmon"; do
  [ "$(exit_code "$(section "$step")")" == 0 ] && continue
  echo "vm-check-vs-smartmon: \"$step\" failed; the guest's results and console are in $work" >&2
  section "$step" >&2
  exit 1
done
median() { section "$1" | sed -n 's/^median \([0-9.]*\) ms.*/\1/p'; }
echo "QEMU $(qemu-system-x86_64 --version | sed -n '1s/.*version \([^ ]*\).*/\1/p'), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
echo "== quillaro-check --textfile, as root, $runs runs"
section "time check" | grep '^median'
section "check" | grep -v '^exit'
echo "== smartmon.sh, as root, $runs runs"
section "time smartmon" | grep '^median'
echo "$(section "smartmon" | grep -c '^smartmon_') series written"
awk -v check="$(median "time check")" -v smartmon="$(median "time smartmon")" \
  'BEGIN { printf "smartmon.sh / quillaro-check: %.1f\n", smartmon / check }'
