#!/usr/bin/env bash
# Checks what the AHCI test VM reported of its two NVMe controllers (guest/nvme.sh):
# quillaro-dump, run as an unprivileged user through the NVMe helper, field by field against
# nvme-cli's JSON; the drives' positions; the critical warning a temperature threshold sets;
# the sysfs and hwmon fallback without the helper or without CAP_SYS_ADMIN; and quillaro-check
# without the helper, which cannot grade the NVMe drives and says why on stderr.
#
#   check-nvme.sh RESULTS_LOG PM_SERIAL
set -uo pipefail
source "$(dirname "$0")/results-lib.sh" "$1"
pm_serial=$2

dump_block() {
    awk -v name="$2" 'index($0, name " : ") == 1 { on = 1 } on && $0 == "" { on = 0 } on' <<< "$1"
}
dump_field() { dump_block "$1" "$2" | awk -v label="$3" 'index($0, "  " label " ") == 1 { print substr($0, 22) }'; }
# Every health-log row of a dump block as "NAME=current threshold" (no threshold: empty).
dump_rows() {
    awk '/^ +[0-9]+ [A-Z]/ { name = ""; n = 0
        for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+$/) figures[++n] = $i; else name = name (name == "" ? "" : " ") $i
        print name "=" figures[1] " " (n > 1 ? figures[2] : "") }' <<< "$1"
}
# nvme-cli's JSON of every controller, read once: json CONTROLLER id-ctrl|smart-log KEY.
declare -A reading=()
for controller in $(section "nvme controllers" | awk '{ print $1 }'); do
    for command in id-ctrl smart-log; do
        while IFS='=' read -r key value; do
            reading[$controller $command $key]=$value
        done < <(section "nvme-cli $controller $command" |
                 jq -r 'to_entries[] | select(.value | type != "array" and type != "object") | "\(.key)=\(.value)"')
    done
done
json() { echo "${reading[$1 $2 ${3#.}]:-}"; }

positions=("Primary Master" "Primary Slave" "Secondary Master" "Secondary Slave")
# The controllers as the kernel named them, in PCI address order: the positions' order.
mapfile -t by_address < <(section "nvme controllers" | sort -k2 | awk '{ print $1 }')
check "two NVMe controllers" 2 "${#by_address[@]}"

dump=$(section "nvme dump")
check "the dump read every position" "exit 0" "$(grep '^exit ' <<< "$dump")"
for at in 0 1; do
    controller=${by_address[$at]:-none} position=${positions[$at]}
    block=$(dump_block "$dump" "$position")
    declare -A row=()
    while IFS='=' read -r name figures; do row[$name]=$figures; done < <(dump_rows "$block")
    check "$position is $controller, in PCI address order" "NVMe Drive" \
        "$(head -1 <<< "$block" | sed 's/^.* : //')"
    for field in "Model mn" "Firmware fr" "Serial Number sn"; do
        label=${field% *} key=${field##* }
        check "$position ($controller): $label as nvme-cli reads it" \
            "$(json "$controller" id-ctrl ".$key" | sed 's/ *$//')" "$(dump_field "$block" "$position" "$label")"
    done
    kelvin=$(json "$controller" smart-log .temperature)
    check "$position: Temperature" "$((kelvin - 273)) °C" "$(dump_field "$block" "$position" Temperature)"
    expect_row() { # ROW EXPECTED_CURRENT [EXPECTED_THRESHOLD]
        check "$position: $1" "$2 ${3:-}" "${row[$1]:-}"
    }
    log() { json "$controller" smart-log "$1"; }
    used=$(log .percent_used)
    expect_row "CRITICAL WARNING" "$(log .critical_warning)"
    expect_row "COMPOSITE TEMPERATURE" "$((kelvin - 273))"
    expect_row "AVAILABLE SPARE" "$(log .avail_spare)" "$(log .spare_thresh)"
    expect_row "LIFE LEFT" "$((used > 100 ? 0 : 100 - used))"
    expect_row "POWER ON HOURS" "$(log .power_on_hours)"
    expect_row "POWER CYCLES" "$(log .power_cycles)"
    expect_row "UNSAFE SHUTDOWNS" "$(log .unsafe_shutdowns)"
    expect_row "MEDIA/DATA INTEGRITY ERRORS" "$(log .media_errors)"
    expect_row "ERROR LOG ENTRIES" "$(log .num_err_log_entries)"
    expect_row "DATA UNITS READ" "$(log .data_units_read)"
    expect_row "DATA UNITS WRITTEN" "$(log .data_units_written)"
done
check "QEMU's smart_critical_warning=4 reaches one drive" "0 4" \
    "$(for c in "${by_address[@]}"; do json "$c" smart-log .critical_warning; done | sort | tr '\n' ' ' | sed 's/ $//')"
check "the ATA disk follows the NVMe drives" "$pm_serial" "$(dump_field "$dump" "Secondary Master" "Serial Number")"
check "the disks beyond the four positions are named on stderr" 2 \
    "$(grep -c 'is not one of the four positions' <<< "$dump")"

# nvme set-feature -f 4 -v 313 on nvme0: a threshold below its 323 K sets bit 1.
for at in 0 1; do
    [ "${by_address[$at]:-}" == nvme0 ] || continue
    before=$(json nvme0 smart-log .critical_warning)
    after=$(dump_block "$(section "nvme dump after set-feature")" "${positions[$at]}")
    check "set-feature: ${positions[$at]} shows critical-warning bit 1" "CRITICAL WARNING=$((before | 2)) " \
        "$(dump_rows "$after" | grep '^CRITICAL WARNING=')"
done

for run in "without CAP_SYS_ADMIN|no permission for NVMe admin commands: " \
           "without helper|cannot start the helper"; do
    name=${run%%|*} cause=${run#*|}
    fallback=$(section "nvme dump $name")
    check "$name: stderr names the cause" 1 "$(grep -c "^quillaro-dump: .*$cause" <<< "$fallback")"
    for at in 0 1; do
        position=${positions[$at]} controller=${by_address[$at]:-none}
        check "$name: $position shows sysfs's model, serial and hwmon's temperature" \
            "$position : NVMe Drive (health log needs the NVMe helper)|$(json "$controller" id-ctrl .mn | sed 's/ *$//')|$(json "$controller" id-ctrl .sn | sed 's/ *$//')|50 °C|not read" \
            "$(dump_block "$fallback" "$position" | head -1)|$(dump_field "$fallback" "$position" Model)|$(dump_field "$fallback" "$position" "Serial Number")|$(dump_field "$fallback" "$position" Temperature)|$(dump_field "$fallback" "$position" "Health log")"
    done
done

# Without their health logs the NVMe drives have no grade: their health is unknown, and their
# temperature is hwmon's. The test disk at Secondary Master is OK by its own verdict and its
# thresholds (the window grades it CRITICAL, which is no verdict): unknown is the worst.
unread=$(section "nvme check without helper")
check "check without helper: the NVMe drives' health unknown at hwmon's 50 °C; status 3" \
    "2|3" "$(grep -c '^Primary \(Master\|Slave\): /dev/nvme[01], .*, health unknown, 50 °C, ' <<< "$unread")|$(exit_code "$unread")"
check "check without helper: stderr names each NVMe drive and the missing helper" 2 \
    "$(grep -c '^quillaro-check: Primary \(Master\|Slave\): health log needs the NVMe helper; .*cannot start the helper .*/quillaro-nvme-helper ' <<< "$unread")"

summary
