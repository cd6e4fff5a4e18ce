#!/usr/bin/env bash
# Checks what the test VM reported of the disk helper's privileges (guest/privileges.sh): no
# capability in effect while it waits, disk nodes opened read-only, without blocking and not
# through links, nothing but the kernel's own device node accepted, and the helper found in
# the system folder by a program installed for one user.
#
#   check-privileges.sh RESULTS_LOG
set -uo pipefail
source "$(dirname "$0")/results-lib.sh" "$1"

at_rest="CapInh=0000000000000000 CapPrm=0000000000020004 CapEff=0000000000000000 CapAmb=0000000000000000 NoNewPrivs=1"
check "the helper keeps both capabilities permitted, none in effect, between requests" \
    "after IDENTIFY DEVICE at the empty position 2 (no device): $at_rest
after IDENTIFY DEVICE at position 0 (done): $at_rest
after SMART READ DATA at position 0 (done): $at_rest
exit 0" "$(section "helper capabilities")"

opens=$(section "open flags")
check "the helper opened the disk nodes" "yes" "$(grep -q '/dev/sd' <<< "$opens" && echo yes)"
check "every open of a disk node is read-only, non-blocking and does not follow links" "" \
    "$(grep -v 'O_RDONLY|' <<< "$opens"; grep -E 'O_RDWR|O_WRONLY' <<< "$opens"
       grep -v 'O_NONBLOCK' <<< "$opens"; grep -v 'O_NOFOLLOW' <<< "$opens")"

dump=$(section dump)
check "a program installed for one user reads the drives through the helper in the system folder" \
    "$dump" "$(section "one-user installation")"

serial_of() { section "smartctl $1" | sed -n 's/^Serial Number: *//p'; }
first_serial=$(serial_of sda) second_serial=$(serial_of sdb)
drives=$(grep -c ' : IDE Drive$' <<< "$dump")
for swap in "a link to sdb" "a FIFO" "the node of sdb" "the generic node of sdb"; do
    run=$(section "dump with sda $swap")
    check "sda $swap: read no further, without waiting and without a word on stderr" \
        "0|$((drives - 1)) drives|" \
        "$(exit_code "$run")|$(grep -c ' : IDE Drive$' <<< "$run") drives|$(grep '^quillaro-dump:' <<< "$run")"
    check "sda $swap: the first disk is not read, the second only as itself" "0 1" \
        "$(grep -c -- "$first_serial" <<< "$run") $(grep -c -- "$second_serial" <<< "$run")"
done

summary
