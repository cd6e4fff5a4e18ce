# Self-tests through the helpers, sourced by /init after the other checks of its layout; every
# result goes to $out as a section, as /init's do. The disk nodes are first given to the group
# disk, which may write them, as Debian's udev does; "operator" is a member of disk, "quillaro"
# is not. quillaro-vm-self-test sends the requests through the program's disk back end.
# Legacy IDE, the Primary Master (position 0; the kernel names it sda or sdb, as its probes end):
#   st node                            its node
#   st log before / after refused      smartctl's self-test log before any start, and after the
#                                      plain user's refused starts
#   st refused short / abort           the plain user's quillaro-check --self-test
#   st refused raw                     the plain user's four starts and a log read, sent as such
#   st short / extended                quillaro-check --self-test by the member of disk, then
#   st dump / raw / log after ...      quillaro-dump's reading, the log's sector as the helper
#                                      reads it, and smartctl's self-test log
#   st capabilities                    smartctl's reading of the drive's self-test abilities
#   st conveyance / abort              the member asking for what QEMU's disk cannot do or
#                                      aborts, and smartctl asking for the abort (smartctl abort)
# AHCI, the NVMe drive at position 0 (the controller of the lowest PCI address):
#   nvme st refused / nvme st member   the plain user's and the member's requests, sent as such
#   nvme st check                      the member's quillaro-check --self-test short
#   nvme-cli st <request>              nvme-cli's for the same controller, as root
as_operator() { # operator (1001), in its own group and in disk (6)
    /usr/bin/setpriv --reuid=1001 --regid=1001 --groups=6 "$@" > "$out" 2>&1
    echo "exit $?" > "$out"
}
st() { echo "$q/quillaro-vm-self-test $*"; }
for node in /dev/sd? /dev/sg* /dev/nvme*n*; do
    [ -b "$node" ] || [ -c "$node" ] || continue
    chgrp disk "$node" && chmod 660 "$node"
done

if [ "$LAYOUT" = ide ]; then
    pm=/dev/$(disk_on_port ata1)
    section "st node"
    echo "$pm" > "$out"
    section "st log before"
    as_root smartctl -l selftest "$pm"
    for test in short abort; do
        section "st refused $test"
        as_user $q/quillaro-check --self-test $test 0
    done
    section "st refused raw"
    as_user "$(st 0 short extended conveyance abort log)"
    section "st log after refused"
    as_root smartctl -l selftest "$pm"
    for test in short extended; do
        section "st $test"
        as_operator $q/quillaro-check --self-test $test 0
        section "st dump after $test"
        as_user $q/quillaro-dump
        section "st raw after $test"
        as_user "$(st 0 log)"
        section "st log after $test"
        as_root smartctl -l selftest "$pm"
    done
    section "st capabilities"
    as_root smartctl -c "$pm"
    section "st conveyance"
    as_operator $q/quillaro-check --self-test conveyance 0
    section "st abort raw"
    as_operator $(st 0 abort)
    section "st abort"
    as_operator $q/quillaro-check --self-test abort 0
    section "smartctl abort"
    as_root smartctl -X "$pm"
fi

if [ "$LAYOUT" = ahci ]; then
    first=$(for c in /sys/class/nvme/nvme*; do echo "$(cat "$c/address") $(basename "$c")"; done |
        sort | head -1 | cut -d' ' -f2)
    section "nvme st controller"
    echo "$first $(ls -d /sys/class/nvme/$first/${first}n* | xargs -n1 basename | tr '\n' ' ')" > "$out"
    section "nvme st refused"
    as_user "$(st 0 nvme-short nvme-extended nvme-abort nvme-log)"
    section "nvme st member"
    as_operator $(st 0 nvme-short nvme-extended nvme-abort nvme-log)
    section "nvme st check"
    as_operator $q/quillaro-check --self-test short 0
    section "nvme-cli st oacs"
    nvme id-ctrl "/dev/$first" | sed -n 's/^oacs *: *//p' > "$out" 2>&1
    for code in 1 2 15; do
        section "nvme-cli st $code"
        as_root nvme device-self-test "/dev/$first" -n 0xffffffff -s $code
    done
    section "nvme-cli st log"
    as_root nvme self-test-log "/dev/$first"
fi
