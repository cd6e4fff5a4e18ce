#!/usr/bin/env bash
# Compares what the test VM reported: quillaro-dump against smartctl for each disk, the
# CD-ROM and the empty position, the runs without a usable helper, and the read loop.
#
#   check-results.sh RESULTS_LOG PM_MODEL PM_SERIAL PM_FIRMWARE SS_SERIAL
set -uo pipefail

source "$(dirname "$0")/results-lib.sh" "$1"
pm_model=$2 pm_serial=$3 pm_firmware=$4 ss_serial=$5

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

# The disk node at a position, from the kernel's device paths (legacy IDE: port 1 and 2,
# device 0 and 1).
node_at() {
    section devices | awk -v want="$1" '{
        if (match($2, /\/ata[0-9]+\//)) port = substr($2, RSTART + 4, RLENGTH - 5)
        if (match($2, /\/target[0-9]+:[0-9]+:[0-9]+\//)) {
            split(substr($2, RSTART, RLENGTH - 1), t, ":"); device = t[3]
        }
        if ((port - 1) * 2 + device == want) print $1
    }'
}

check "the VM ran every step" "1" "$(grep -c '^##### end ' <<< "$results")"

dump=$(section dump)
check "quillaro-dump succeeds as an unprivileged user" "0" "$(exit_code "$dump")"
check "quillaro-dump reports no access problem" "" "$(grep '^quillaro-dump:' <<< "$dump")"

compare_disk() { # compare_disk POSITION_NAME POSITION
    local name=$1 node smart
    node=$(node_at "$2")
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
}
compare_disk "Primary Master" 0
compare_disk "Secondary Slave" 3
check "Primary Master: the model, serial and firmware chosen for it" \
    "$pm_model|$pm_serial|$pm_firmware" \
    "$(dump_field "$dump" "Primary Master" Model)|$(dump_field "$dump" "Primary Master" "Serial Number")|$(dump_field "$dump" "Primary Master" Firmware)"
check "Secondary Slave: the serial chosen for it" "$ss_serial" "$(dump_field "$dump" "Secondary Slave" "Serial Number")"
check "Primary Slave (CD-ROM, refuses SMART ENABLE): Not Installed" "Not Installed" "$(dump_kind "$dump" "Primary Slave")"
check "Secondary Master (empty): Not Installed" "Not Installed" "$(dump_kind "$dump" "Secondary Master")"

probe=$(section probe)
check "device map: disks at 0 and 3, a packet device at 1" "device map 0x2b" "$(grep '^device map' <<< "$probe")"
check "a thousand reads of the disks and the empty position leave no descriptor open and no helper behind" \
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

summary
