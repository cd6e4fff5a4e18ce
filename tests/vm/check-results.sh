#!/usr/bin/env bash
# Compares what one test VM reported: quillaro-dump against smartctl for each disk, the
# CD-ROM and the empty position; on the legacy IDE layout also the runs without a usable helper
# and repeated reads, on AHCI the disk beyond the four positions and a saved blob.
#
#   check-results.sh RESULTS_LOG ide|ahci PM_MODEL PM_SERIAL PM_FIRMWARE SS_SERIAL
set -uo pipefail

source "$(dirname "$0")/results-lib.sh" "$1"
layout=$2 pm_model=$3 pm_serial=$4 pm_firmware=$5 ss_serial=$6

# The lines of one position in a dump, from "<Position> : <Kind>" to the blank line after it.
dump_block() {
    awk -v name="$2" 'index($0, name " : ") == 1 { on = 1 } on && $0 == "" { on = 0 } on' <<< "$1"
}
dump_kind() { dump_block "$1" "$2" | head -1 | sed 's/^.* : //'; }
dump_field() { dump_block "$1" "$2" | awk -v label="$3" 'index($0, "  " label " ") == 1 { print substr($0, 22) }'; }
# "id current worst threshold" of each attribute, in the drive's order.
dump_attributes() {
    dump_block "$1" "$2" | awk 'h && /^  [ 0-9][ 0-9][0-9] / { print substr($0, 3, 3) + 0, $(NF - 2) + 0, $NF + 0, $(NF - 1) + 0 }
                              /^ +ID Attribute Name/ { h = 1 }'
}
smartctl_field() { awk -v label="$2:" 'index($0, label) == 1 { sub(/^[^:]*: */, ""); print }' <<< "$1"; }
smartctl_attributes() {
    awk 'h && /^ *[0-9]+ / { print $1 + 0, $4 + 0, $5 + 0, $6 + 0 } /^ID#/ { h = 1 }' <<< "$1"
}

# The disk node the kernel made for device $2 on ATA port $1 (ata1, ata2, ...), from the
# device paths the guest listed.
node_on() {
    section devices | awk -v port="$1" -v device="$2" '
        index($2, "/" port "/") && match($2, /\/target[0-9]+:[0-9]+:[0-9]+\//) {
            split(substr($2, RSTART, RLENGTH - 1), t, ":")
            if (t[3] == device) print $1
        }'
}

# Where Primary Master and Secondary Slave sit on each bus: master and slave of two IDE
# channels, or the first and fourth AHCI port.
if [ "$layout" == ide ]; then
    pm_port=(ata1 0) ss_port=(ata2 1)
else
    pm_port=(ata1 0) ss_port=(ata4 0)
fi

check "the VM ran every step" "1" "$(grep -c '^##### end ' <<< "$results")"

dump=$(section dump)
check "quillaro-dump succeeds as an unprivileged user" "0" "$(exit_code "$dump")"
if [ "$layout" == ide ]; then
    check "quillaro-dump reports no problem" "" "$(grep '^quillaro-dump:' <<< "$dump")"
else
    check "quillaro-dump names the fifth disk, and nothing else, on stderr" \
        "quillaro-dump: $(node_on ata5 0) (ata5) is not one of the four positions" \
        "$(grep '^quillaro-dump:' <<< "$dump")"
fi

run=$(section check)
pm_node=/dev/$(node_on "${pm_port[@]}") ss_node=/dev/$(node_on "${ss_port[@]}")
check "quillaro-check as an unprivileged user: a line for each disk, by its node" \
    "Primary Master: $pm_node|Secondary Slave: $ss_node" \
    "$(grep -o '^[A-Za-z ]*: /dev/sd[a-z]*' <<< "$run" | paste -sd'|')"

compare_disk() { # compare_disk POSITION_NAME PORT DEVICE
    local name=$1 node smart
    node=$(node_on "$2" "$3")
    check "$name: the kernel has a disk there" "1" "$(wc -w <<< "$node")"
    smart=$(section "smartctl $node")
    check "$name: IDE Drive" "IDE Drive" "$(dump_kind "$dump" "$name")"
    check "$name: model equals smartctl's" "$(smartctl_field "$smart" "Device Model")" "$(dump_field "$dump" "$name" Model)"
    check "$name: serial equals smartctl's" "$(smartctl_field "$smart" "Serial Number")" "$(dump_field "$dump" "$name" "Serial Number")"
    check "$name: firmware equals smartctl's" "$(smartctl_field "$smart" "Firmware Version")" "$(dump_field "$dump" "$name" Firmware)"
    local expected
    expected=$(smartctl_attributes "$smart")
    check "$name: smartctl lists attributes" "yes" "$([ -n "$expected" ] && echo yes)"
    check "$name: every attribute's id, current, worst and threshold equal smartctl's" \
        "$expected" "$(dump_attributes "$dump" "$name")"
    check "$name: smartctl -H has the drive's verdict" "yes" \
        "$([ -n "$(smartctl_field "$smart" "SMART overall-health self-assessment test result")" ] && echo yes)"
    check "$name: the drive's own verdict (SMART RETURN STATUS) equals smartctl -H's" \
        "$(smartctl_field "$smart" "SMART overall-health self-assessment test result")" \
        "$(dump_field "$dump" "$name" "SMART Status")"
    check "$name: CHECK POWER MODE says active" "active (FFh)" "$(dump_field "$dump" "$name" "Power Mode")"
    local line
    line=$(grep "^$name: /dev/$node, " <<< "$run")
    check "$name: quillaro-check read it, judged with the drive's own verdict, not FAILING" "yes" \
        "$([ -n "$line" ] && ! grep -q 'thresholds only\|standby, not read\|reports FAILING' <<< "$line" && echo yes)"
}
compare_disk "Primary Master" "${pm_port[@]}"
compare_disk "Secondary Slave" "${ss_port[@]}"
check "Primary Master: the model, serial and firmware chosen for it" \
    "$pm_model|$pm_serial|$pm_firmware" \
    "$(dump_field "$dump" "Primary Master" Model)|$(dump_field "$dump" "Primary Master" "Serial Number")|$(dump_field "$dump" "Primary Master" Firmware)"
check "Secondary Slave: the serial chosen for it" "$ss_serial" "$(dump_field "$dump" "Secondary Slave" "Serial Number")"
check "Primary Slave (CD-ROM, refuses SMART ENABLE): Not Installed" "Not Installed" "$(dump_kind "$dump" "Primary Slave")"
check "Secondary Master (empty): Not Installed" "Not Installed" "$(dump_kind "$dump" "Secondary Master")"

if [ "$layout" == ide ]; then
    probe=$(section probe)
    check "device map: disks at 0 and 3, a packet device at 1" "device map 0x2b" "$(grep '^device map' <<< "$probe")"
    check "reads of the disks and the empty position leave no descriptor open and no helper behind" \
        "0" "$(exit_code "$probe")"
    echo "      $(grep '^reads' <<< "$probe")"
    probe=$(section "probe cd-rom")
    check "reads of the CD-ROM leave no descriptor open and no helper behind" "0" "$(exit_code "$probe")"
    echo "      $(grep '^reads' <<< "$probe")"

    for variant in "without helper" "with helper lacking capabilities"; do
        run=$(section "dump $variant")
        check "dump $variant: every position Not Installed" "4" "$(grep -c ' : Not Installed$' <<< "$run")"
        check "dump $variant: one line on stderr says there is no permission" "1" \
            "$(grep -c '^quillaro-dump: no permission' <<< "$run")"
    done
    run=$(section "check without helper")
    check "quillaro-check without helper: status 3, and the dump's reason on stderr" \
        "3|quillaro-check: $(sed -n 's/^quillaro-dump: //p' <<< "$(section "dump without helper")")" \
        "$(exit_code "$run")|$(grep '^quillaro-check:' <<< "$run")"
else
    check "--save-blob saves the Primary Master" \
        "Saved the drive at Primary Master to /tmp/pm.blob|exit 0" "$(section save-blob | paste -sd'|')"
fi

summary
