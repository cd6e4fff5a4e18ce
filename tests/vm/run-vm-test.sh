#!/usr/bin/env bash
# End-to-end test of real-drive access: boots Debian's kernel under QEMU (software
# emulation) twice. First with a legacy IDE bus holding a disk (Primary Master), a CD-ROM
# (Primary Slave), nothing (Secondary Master) and a disk (Secondary Slave); then as a q35
# machine whose built-in AHCI controller has the same devices on ports 0 to 3 and a fifth disk
# on port 4, and two NVMe controllers whose driver the guest loads after the ATA checks. Inside,
# an unprivileged user runs quillaro-dump through quillaro-ata-helper and quillaro-nvme-helper,
# and smartctl and nvme-cli give the reference values; on the AHCI machine root also runs
# quillaro-check under the textfile unit's capability bounding set and NoNewPrivileges; at the
# end of each, self-tests are started through the helpers by a member of the group disk and by
# a plain user (check-self-tests.sh). How
# long the reads take is measured by bench/vm-read-timing.sh on the same machines.
#
#   run-vm-test.sh SOURCE_DIR WORK_DIR
#
# WORK_DIR keeps the guest build and the unpacked kernel, so later runs start at once.
set -euo pipefail

src=$(realpath "$1")
work=$(realpath -m "$2")
source "$src/tests/vm/vm-lib.sh"

check_layout() { # check_layout LAYOUT
    step "checking the $1 VM"
    local passed=1
    bash "$here/check-results.sh" "$work/results-$1.log" "$1" "$pm_model" "$pm_serial" \
        "$pm_firmware" "$ss_serial" || passed=0
    if [ "$1" == ide ]; then
        bash "$here/check-privileges.sh" "$work/results-ide.log" || passed=0
    else
        bash "$here/check-nvme.sh" "$work/results-ahci.log" "$pm_serial" || passed=0
        bash "$here/check-unit-limits.sh" "$work/results-ahci.log" || passed=0
    fi
    if [ "$passed" -eq 0 ]; then
        echo "vm: the end of the guest's console ($work/console-$1.log):"
        tail -n 20 "$work/console-$1.log"
        return 1
    fi
}

started=$(date +%s)
prepare_vm
boot_ide
boot_ahci
step "ready in $(($(date +%s) - started)) s"
failed=0
check_layout ide || failed=1
check_layout ahci || failed=1
step "checking the self-tests in both VMs"
bash "$here/check-self-tests.sh" "$work/results-ide.log" "$work/results-ahci.log" || failed=1
exit $failed
