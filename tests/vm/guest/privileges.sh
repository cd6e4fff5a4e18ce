# The disk helper's privileges on a real kernel, sourced by /init once the helper is installed
# in $q with its capabilities; every result goes to $out as a section, as /init's do.
#   helper capabilities      what the kernel says of the helper while it waits for requests
#   open flags               how the helper opens the disk nodes (strace, as root)
#   one-user installation    the program in a user's folder, the helper in the system folder
#   dump with sda ...        the first disk's node swapped for a link to the second disk, a
#                            FIFO, the second disk's block node and its generic SCSI node
. $q/installation-names.sh

section "helper capabilities"
as_user $q/quillaro-vm-helper-caps

section "open flags"
/usr/bin/strace -f -qq -e trace=open,openat -e signal=none -o /tmp/trace \
    su quillaro -s /bin/sh -c "$q/quillaro-dump" > /dev/null 2> /tmp/strace.log ||
    cat /tmp/strace.log > "$out"
grep -E '"/dev/(sd|sr|sg)' /tmp/trace | sed 's/^[0-9]* *//' > "$out"

one_user=/tmp/one-user/.local/opt/quillaro
mkdir -p "$one_user" "$name_SystemHelperFolder"
cp $q/quillaro-dump "$one_user/"
chown -R quillaro:quillaro /tmp/one-user
cp $q/$name_DiskHelper "$name_SystemHelperFolder/"
setcap cap_sys_rawio,cap_dac_read_search+p "$name_SystemHelperFolder/$name_DiskHelper"
section "one-user installation"
as_user "$one_user/quillaro-dump"

# Each swap lasts for one dump; a helper that waited on the FIFO would be given up after its
# bound and say so on stderr.
swap_first_disk() { # SECTION_NAME COMMAND_THAT_MAKES_/dev/sda
    mv /dev/sda /dev/sda.real
    sh -c "$2"
    section "$1"
    as_user timeout 120 $q/quillaro-dump
    rm -f /dev/sda
    mv /dev/sda.real /dev/sda
}
sdb_generic=$(cat /sys/block/sdb/device/scsi_generic/*/dev)
swap_first_disk "dump with sda a link to sdb" "ln -s sdb /dev/sda"
swap_first_disk "dump with sda a FIFO" "mkfifo -m 666 /dev/sda"
swap_first_disk "dump with sda the node of sdb" "mknod /dev/sda b $(tr : ' ' < /sys/block/sdb/dev)"
swap_first_disk "dump with sda the generic node of sdb" "mknod /dev/sda c ${sdb_generic%:*} ${sdb_generic#*:}"
