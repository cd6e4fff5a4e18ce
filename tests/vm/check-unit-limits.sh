#!/usr/bin/env bash
# Checks what the AHCI test VM reported of quillaro-check as root under the textfile unit's
# limits (guest/unit-limits.sh): with the unit's bounding set and NoNewPrivileges it reads every
# ATA and NVMe drive as it does without limits, line for line and with the same status; with an
# empty bounding set it reads none of them.
#
#   check-unit-limits.sh RESULTS_LOG
set -uo pipefail
source "$(dirname "$0")/results-lib.sh" "$1"

drive_lines() { grep -E '^[A-Za-z ]+: /dev/(sd[a-z]+|nvme[0-9]+), ' <<< "$1"; }

limits=$(section "unit limits")
check "the unit sets NoNewPrivileges and names the capabilities it keeps" "yes|yes" \
    "$(grep -q -- '--no-new-privs' <<< "$limits" && echo yes)|$(grep -q -- '--bounding-set=-all,+' <<< "$limits" && echo yes)"

root=$(section "check as root")
graded=$(drive_lines "$root" | grep -v 'health unknown')
check "as root: the ATA disk and both NVMe drives graded" "1 2" \
    "$(grep -c ': /dev/sd' <<< "$graded") $(grep -c ': /dev/nvme' <<< "$graded")"

limited=$(section "check under the unit's limits")
check "under the unit's limits ($limits): every drive read as without limits, same status" \
    "$(drive_lines "$root")|exit $(exit_code "$root")" \
    "$(drive_lines "$limited")|exit $(exit_code "$limited")"

none=$(section "check with no capability")
check "with an empty bounding set: no drive read as without limits" "" \
    "$(grep -Fxf <(drive_lines "$root") <<< "$none")"
check "with an empty bounding set: a failed run" "yes" "$([ "$(exit_code "$none")" -ge 2 ] && echo yes)"

summary
