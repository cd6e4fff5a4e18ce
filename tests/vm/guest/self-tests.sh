# Self-tests through the helpers, sourced by /init after the other checks of its layout; every
# result goes to $out as a section, as /init's do. The disk nodes are first given to the group
# disk, which may write them, as Debian's udev does; "operator" is a member of disk, "quillaro"
# is not. quillaro-vm-self-test sends the requests through the program's disk back end.
# Legacy IDE, the Primary Master (position 0, /dev/sda):
#   st log before / after refused      smartctl's self-test log before any start, and after the
#                                      plain user's refused starts
#   st refused                         the plain user's four starts, then a read of the log
#   st short / st extended             a start by the member of disk, then the log it reads
#   st log after short / extended      smartctl's self-test log after each
#   st refused by the drive            conveyance and abort, which QEMU's disk aborts
#   smartctl conveyance / abort        smartctl asking the same of the drive
# AHCI, the NVMe drive at position 0 (the controller of the lowest PCI address):
#   nvme st refused / nvme st member   the plain user's and the member's requests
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
    section "st log before"
    as_root smartctl -l selftest /dev/sda
    section "st refused"
    as_user "$(st 0 short extended conveyance abort log)"
    section "st log after refused"
    as_root smartctl -l selftest /dev/sda
    for test in short extended; do
        section "st $test"
        as_operator $(st 0 $test log)
        section "st log after $test"
        as_root smartctl -l selftest /dev/sda
    done
    section "st refused by the drive"
    as_operator $(st 0 conveyance abort)
    section "smartctl conveyance"
    as_root smartctl -t conveyance /dev/sda
    section "smartctl abort"
    as_root smartctl -X /dev/sda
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
    section "nvme-cli st oacs"
    nvme id-ctrl "/dev/$first" | sed -n 's/^oacs *: *//p' > "$out" 2>&1
    for code in 1 2 15; do
        section "nvme-cli st $code"
        as_root nvme device-self-test "/dev/$first" -n 0xffffffff -s $code
    done
    section "nvme-cli st log"
    as_root nvme self-test-log "/dev/$first"
fi
