#!/usr/bin/env bash
# Mounts a labelled ext4 and a labelled vfat image on loop devices and a tmpfs, then runs the
# volume checks and quillaro-volumes against them: as root, who reads labels from the disks
# themselves, and as nobody, who finds them in the udev database. Needs root and loop
# devices; exits 77 (skipped) with the reason when either is missing. Always unmounts and
# detaches what it set up. Given the program and a folder, it leaves there a picture of the
# window's volume list with these mounts, one line's tooltip showing.
#   real-mounts.sh CHECK-PROGRAM QUILLARO-VOLUMES [QUILLARO PICTURE-FOLDER]
set -euo pipefail
check=$1
tool=$2
program=${3:-}
pictures=${4:-}

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "mounting needs root"
[ -e /dev/loop-control ] || skip "this machine has no loop devices (/dev/loop-control)"
for needed in mkfs.ext4 mkfs.vfat losetup blkid blockdev df setpriv; do
    command -v "$needed" >/dev/null || skip "$needed is not installed"
done

# The scratch folder `work` and the processes `pids` come with the X display's helpers; this
# cleanup, run on exit in place of theirs, also undoes the mounts.
source "$(dirname "$0")/../../support/x-display.sh"
loops=()
made_udev_database=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for mount in "$work"/mnt-*; do
        if mountpoint -q "$mount"; then umount "$mount"; fi
    done
    for loop in "${loops[@]}"; do losetup -d "$loop"; done
    rm -rf "$work"
    if [ -n "$made_udev_database" ]; then rm -rf /run/udev; fi
}

# Sets $loop to a loop device holding the image $1.
attach() {
    loop=$(losetup --find --show "$1" 2>/dev/null) || skip "no free loop device could be attached"
    loops+=("$loop")
}

truncate -s 64M "$work/ext4.img"
mkfs.ext4 -q -L QuillaroExt4Test -U 3f0e5a4c-8b1d-4c2e-9f00-123456789abc "$work/ext4.img"
truncate -s 48M "$work/vfat.img"
mkfs.vfat -n QUILLAROFAT -i DEADBEEF "$work/vfat.img" >/dev/null
attach "$work/ext4.img"
ext4=$loop
attach "$work/vfat.img"
vfat=$loop

mkdir "$work/mnt-ext4" "$work/mnt-vfat" "$work/mnt-tmpfs"
mount "$ext4" "$work/mnt-ext4"
# Kernels without vfat (some VMs) mount it with the FUSE driver, as a "fuseblk" on the device.
if grep -qw vfat /proc/filesystems; then
    mount "$vfat" "$work/mnt-vfat"
elif command -v fusefat >/dev/null && [ -e /dev/fuse ]; then
    fusefat -o rw+,blkdev,allow_other,fsname="$vfat" "$vfat" "$work/mnt-vfat" >/dev/null 2>&1
else
    skip "the kernel has no vfat, and fusefat or /dev/fuse is missing"
fi
mount -t tmpfs -o size=8m quillaro-test "$work/mnt-tmpfs"
head -c 5000000 /dev/zero >"$work/mnt-ext4/used"
head -c 3000000 /dev/zero >"$work/mnt-vfat/used"
sync
chmod 755 "$work"

# Where no udev runs (containers, some VMs), write the entries udev would for the two devices.
if [ ! -d /run/udev ]; then
    made_udev_database=1
    mkdir -p /run/udev/data
    for device in "$ext4" "$vfat"; do
        blkid -o udev -p "$device" | sed 's/^/E:/' >"/run/udev/data/b$(stat -c '%Hr:%Lr' "$device")"
    done
elif command -v udevadm >/dev/null; then
    udevadm settle
fi

blkid_value() { blkid -o value -s "$1" "$2"; }
export QUILLARO_TEST_EXT4_MOUNT=$work/mnt-ext4 QUILLARO_TEST_EXT4_DEVICE=$ext4
export QUILLARO_TEST_EXT4_TYPE=ext4
export QUILLARO_TEST_EXT4_LABEL=$(blkid_value LABEL "$ext4")
export QUILLARO_TEST_EXT4_UUID=$(blkid_value UUID "$ext4")
export QUILLARO_TEST_VFAT_MOUNT=$work/mnt-vfat QUILLARO_TEST_VFAT_DEVICE=$vfat
export QUILLARO_TEST_VFAT_TYPE=vfat
export QUILLARO_TEST_VFAT_LABEL=$(blkid_value LABEL "$vfat")
export QUILLARO_TEST_VFAT_UUID=$(blkid_value UUID "$vfat")
export QUILLARO_TEST_TMPFS_MOUNT=$work/mnt-tmpfs

"$check"
echo "As nobody, who cannot read the devices:"
setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
    "$check" --gtest_filter='*LabelSerial*:*ListLine*:*IsAFixedVolume*'

# The terminal tool lists both, each with its device and mount point, and not the tmpfs.
listing=$("$tool")
echo "$listing"
grep -q "QuillaroExt4Te .*    $ext4 on $work/mnt-ext4\$" <<<"$listing"
grep -q "QUILLAROFAT .* -559038737  vfat .*    $vfat on $work/mnt-vfat\$" <<<"$listing"
if grep -q "mnt-tmpfs" <<<"$listing"; then
    echo "quillaro-volumes lists the tmpfs" >&2
    exit 1
fi

[ -n "$program" ] || exit 0
start_display
mkdir -p "$pictures"
# A first start in a folder of its own: the window stays on the screen.
program=$(program_folder_copy "$program")
"$program" >"$pictures/program.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --name '^Quillaro v1\.0$' | head -n 1)
[ -n "$window" ] || fail "the window did not appear"
sleep 1
# Over the second line of List1 (D:, the ext4 image when nothing else is mounted) until its
# tooltip shows; Qt shows tooltips in the active window only. The picture takes the window
# and the tooltip below it.
xdotool windowfocus "$window"
xdotool mousemove --window "$window" 120 320
sleep 0.3
xdotool mousemove --window "$window" 121 327
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x$((HEIGHT + 40))+$X+$Y" "$pictures/volumes.png"
echo "screenshot: $pictures/volumes.png"
