# The test VM: Debian's kernel under QEMU (software emulation) with the test's drives, on a
# legacy IDE bus or on q35's AHCI controller. Sourced, not run, by the VM test and by its
# benchmark, with `src` (the source tree) and `work` (the folder that keeps the guest build,
# the unpacked kernel and each boot's logs between runs) set. Gives:
#   prepare_vm               builds the guest programs (no sanitizers), fetches the kernel
#                            (into `kernel_dir`) and assembles the initramfs
#   boot_ide [SETTING...]    boots the IDE machine: a disk (Primary Master), a CD-ROM (Primary
#                            Slave), nothing (Secondary Master) and a disk (Secondary Slave);
#                            the guest's results land in results-ide.log of `work`
#   boot_ahci [SETTING...]   boots the AHCI machine: the same devices on ports 0 to 3, a
#                            fifth disk on port 4 and two NVMe controllers, whose driver the
#                            guest loads only after the ATA checks (results-ahci.log)
# The settings go on the kernel command line for the guest's /init (guest/init): TASK=checks
# (the default) or TASK=timing.
here=$src/tests/vm
mkdir -p "$work"

# What the VM's drives say about themselves (QEMU cuts model, serial and firmware at 40, 20
# and 8 characters). The Secondary Slave keeps QEMU's own model and firmware.
pm_model="Quillaro Test Disk PM"
pm_serial="QLR-0001-PM"
pm_firmware="QT1.0"
ss_serial="QLR-0004-SS"
fifth_serial="QLR-0005-P4"
# The drivers of both controllers, the disk, CD-ROM and generic SCSI drivers.
modules="ata_piix ahci sd_mod sr_mod sg"
# The NVMe driver, loaded only once the AHCI machine's ATA checks are done, and what it needs:
# the two generic CRC modules are missing from the others' depends=, so they are named.
nvme_modules="crct10dif_common crct10dif_generic crc-t10dif crc64 crc64_rocksoft_generic crc64-rocksoft t10-pi nvme-core nvme"
# The serial numbers of the AHCI machine's two NVMe controllers; the second reports critical
# warning 4 (reliability degraded) from the start.
nvme_serials="QLR-NVME-0001 QLR-NVME-0002"

step() { echo "vm: $*"; }

# What a benchmark brings along for a peer it times: files for the guest's /opt, and host
# programs copied to their own paths with their libraries. Set them before prepare_vm.
guest_files=()
guest_programs=()

build_guest_programs() {
    step "building the guest programs (no sanitizers)"
    cmake -S "$here/guest" -B "$work/guest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUILLARO_SOURCE_DIR="$src" >/dev/null
    cmake --build "$work/guest" \
        --target quillaro-dump quillaro-check quillaro-ata-helper quillaro-nvme-helper \
        quillaro-vm-probe quillaro-vm-time quillaro-vm-helper-caps quillaro-vm-self-test >/dev/null
}

# The kernel package that linux-image-amd64 currently points to.
kernel_package() {
    local package
    package=$(apt-cache depends linux-image-amd64 2>/dev/null |
        awk '/Depends: linux-image-/ { print $2; exit }')
    if [ -z "$package" ]; then
        apt-get update -qq >/dev/null
        package=$(apt-cache depends linux-image-amd64 |
            awk '/Depends: linux-image-/ { print $2; exit }')
    fi
    echo "$package"
}

# Lists the modules of $2 to load, dependencies first, as file names under $1, leaving out
# those of $3 and their dependencies (loaded before).
module_load_order() {
    local tree=$1 wanted=$2 before=${3:-}
    declare -A file_of=() loaded=()
    local ko name
    while IFS= read -r ko; do
        name=$(basename "$ko" .ko)
        file_of[${name//-/_}]=$ko
    done < <(cd "$tree" && find . -name '*.ko')
    load() {
        local module=${1//-/_} dep
        [ -n "${loaded[$module]:-}" ] && return
        loaded[$module]=1
        [ -n "${file_of[$module]:-}" ] || return 0 # built into the kernel
        for dep in $(tr '\0' '\n' < "$tree/${file_of[$module]}" | sed -n 's/^depends=//p' | tr ',' ' '); do
            load "$dep"
        done
        echo "${file_of[$module]#./}"
    }
    for module in $before; do load "$module" > /dev/null; done
    for module in $wanted; do load "$module"; done
}

# Unpacks only the kernel and the ATA, SCSI and CD-ROM modules (about 14 MB of 400 MB), and
# the uncompressed kernel, which QEMU boots directly (PVH) without decompressing it each time.
fetch_kernel() {
    local package=$1 dest=$2
    [ "$(cat "$dest/ready" 2>/dev/null)" == "$modules $nvme_modules" ] && return
    step "fetching $package"
    rm -rf "$work/kernel" && mkdir -p "$dest/unpacked"
    (cd "$dest" && apt-get download -q "$package" >/dev/null 2>&1)
    dpkg-deb --fsys-tarfile "$dest"/*.deb | tar -x -C "$dest/unpacked" --wildcards \
        './boot/vmlinuz-*' '*/kernel/drivers/ata/*' '*/kernel/drivers/scsi/*' \
        '*/kernel/drivers/cdrom/*' '*/kernel/lib/*' '*/kernel/block/*' '*/kernel/crypto/*' \
        '*/kernel/drivers/nvme/host/*'
    find "$dest/unpacked" -name '*.ko.xz' -exec xz -d {} +
    mkdir -p "$dest/modules"
    local copy='while IFS= read -r ko; do cp "$0/unpacked/$ko" "$0/modules/"; basename "$ko"; done'
    module_load_order "$dest/unpacked" "$modules" | sh -c "$copy" "$dest" > "$dest/modules/order"
    module_load_order "$dest/unpacked" "$nvme_modules" "$modules" | sh -c "$copy" "$dest" \
        > "$dest/modules/nvme-order"

    local vmlinuz offset
    vmlinuz=$(ls "$dest"/unpacked/boot/vmlinuz-*)
    offset=$(LC_ALL=C grep -obUaP -m1 '\xfd7zXZ\x00' "$vmlinuz" | head -1 | cut -d: -f1)
    { tail -c +$((offset + 1)) "$vmlinuz" | xz -dc > "$dest/vmlinux"; } 2>/dev/null || true
    if [ "$(head -c 4 "$dest/vmlinux" | od -An -tx1 | tr -d ' ')" != 7f454c46 ]; then
        cp "$vmlinuz" "$dest/vmlinux" # not an ELF: boot the compressed kernel instead
    fi
    rm -rf "$dest/unpacked" "$dest"/*.deb
    echo "$modules $nvme_modules" > "$dest/ready"
}

# Copies the shared libraries the programs need to the same paths inside the root.
copy_libraries() {
    local root=$1 program
    shift
    for program in "$@"; do
        { ldd "$program" 2>/dev/null || true; } | awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\//) print $i }' |
            while IFS= read -r library; do
                [ -e "$root$library" ] || cp --parents -L "$library" "$root"
            done
    done
}

build_initramfs() {
    local kernel=$1 root=$work/initramfs
    step "assembling the initramfs"
    rm -rf "$root" && mkdir -p "$root"/{bin,etc,proc,sys,dev,opt/quillaro,modules}
    for applet in $(busybox --list); do ln -s busybox "$root/bin/$applet"; done
    cp --remove-destination /bin/busybox "$root/bin/"
    cp "$work"/guest/bin/{quillaro-dump,quillaro-check,quillaro-ata-helper,quillaro-nvme-helper} \
        "$work"/guest/bin/{quillaro-vm-probe,quillaro-vm-time,quillaro-vm-self-test} "$root/opt/quillaro/"
    # The helper's privilege checks.
    cp "$work"/guest/bin/quillaro-vm-helper-caps "$work"/guest/quillaro/installation-names.sh \
        "$root/opt/quillaro/"
    # Without their symbols: a smaller initramfs unpacks faster on each emulated boot.
    strip "$root"/opt/quillaro/quillaro-*
    cp "$here"/guest/{privileges,nvme,unit-limits,self-tests}.sh "$root/"
    # The textfile unit, whose limits the check runs under (setpriv).
    cp "$src/tools/quillaro-check/systemd/system/quillaro-check-textfile.service" "$root/"
    cp --parents /usr/bin/strace /usr/sbin/nvme /usr/bin/setpriv "$root"
    cp --parents /usr/sbin/smartctl /usr/sbin/setcap /usr/share/smartmontools/drivedb.h "$root"
    copy_libraries "$root" "$root"/opt/quillaro/quillaro-* /usr/sbin/smartctl /usr/sbin/setcap \
        /usr/bin/strace /usr/sbin/nvme /usr/bin/setpriv
    local extra
    for extra in "${guest_files[@]}"; do cp "$extra" "$root/opt/"; done
    for extra in "${guest_programs[@]}"; do cp --remove-destination --parents -L "$extra" "$root"; done
    copy_libraries "$root" "${guest_programs[@]}"
    cp "$kernel"/modules/* "$root/modules/"
    cp "$here/guest/init" "$root/init"
    # A plain user, and one in the group disk, which may write the disk nodes (guest/self-tests.sh).
    printf '%s\n' 'root:x:0:0:root:/:/bin/sh' 'quillaro:x:1000:1000:Quillaro user:/tmp:/bin/sh' \
        'operator:x:1001:1001:Disk operator:/tmp:/bin/sh' > "$root/etc/passwd"
    printf '%s\n' 'root:x:0:' 'disk:x:6:operator' 'quillaro:x:1000:' 'operator:x:1001:' > "$root/etc/group"
    (cd "$root" && find . | cpio -o -H newc --quiet) > "$work/initramfs.cpio"
}

# boot_vm LAYOUT MACHINE WAIT_FOR SETTINGS QEMU_OPTION...: runs the guest's /init on one
# machine, waiting for the nodes in WAIT_FOR, with SETTINGS added to the kernel command line;
# the results land in results-LAYOUT.log.
boot_vm() {
    local layout=$1 machine=$2 wait_for=$3 settings=$4
    shift 4
    step "booting the $layout VM"
    rm -f "$work/console-$layout.log" "$work/results-$layout.log"
    local guest="LAYOUT=$layout WAIT_FOR=$wait_for $settings"
    timeout 300 qemu-system-x86_64 -machine "$machine,accel=tcg" -m 256 -nodefaults -no-reboot \
        -display none -monitor none \
        -serial "file:$work/console-$layout.log" -serial "file:$work/results-$layout.log" \
        -kernel "$kernel_dir/vmlinux" -initrd "$work/initramfs.cpio" \
        -append "console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init $guest" "$@"
}

# The machine's drives, gathered by disk and cdrom for boot_vm.
devices=()
properties() { local property; for property in "$@"; do printf ',%s' "$property"; done; }
disk() { # disk ID BUS [PROPERTY...]: a 16 MB disk image on a bus of the controller
    local id=$1 bus=$2
    shift 2
    truncate -s 16M "$work/$id.img"
    devices+=(-drive "if=none,id=$id,file=$work/$id.img,format=raw"
              -device "ide-hd,drive=$id,bus=$bus$(properties "$@")")
}
cdrom() { # cdrom ID BUS [PROPERTY...]: a CD-ROM drive without a disc
    local id=$1 bus=$2
    shift 2
    devices+=(-drive "if=none,id=$id,media=cdrom"
              -device "ide-cd,drive=$id,bus=$bus$(properties "$@")")
}

nvme_controller() { # nvme_controller ID [PROPERTY...]: an NVMe controller with a 16 MB namespace
    local id=$1
    shift
    truncate -s 16M "$work/$id.img"
    devices+=(-drive "if=none,id=$id,file=$work/$id.img,format=raw"
              -device "nvme,drive=$id$(properties "$@")")
}

# Legacy IDE (ata_piix): master and slave on two channels.
boot_ide() { # boot_ide [SETTING...]
    devices=()
    disk pm ide.0 unit=0 "model=$pm_model" "serial=$pm_serial" "ver=$pm_firmware"
    cdrom ps ide.0 unit=1
    disk ss ide.1 unit=1 "serial=$ss_serial"
    boot_vm ide pc sda,sdb,sr0 "$*" "${devices[@]}"
}

# AHCI (q35's ich9-ahci): one device per port, port 2 left empty.
boot_ahci() { # boot_ahci [SETTING...]
    devices=()
    disk pm ide.0 "model=$pm_model" "serial=$pm_serial" "ver=$pm_firmware"
    cdrom cd ide.1
    disk ss ide.3 "serial=$ss_serial"
    disk fifth ide.4 "serial=$fifth_serial"
    nvme_controller nvme1 "serial=${nvme_serials% *}"
    nvme_controller nvme2 "serial=${nvme_serials#* }" smart_critical_warning=4
    boot_vm ahci q35 sda,sdb,sdc,sr0 "$*" "${devices[@]}"
}

prepare_vm() {
    build_guest_programs
    local package
    package=$(kernel_package)
    [ -n "$package" ] || { echo "vm: no linux-image-amd64 in the package lists" >&2; return 1; }
    kernel_dir=$work/kernel/$package
    fetch_kernel "$package" "$kernel_dir"
    build_initramfs "$kernel_dir"
}
