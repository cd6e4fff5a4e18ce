#!/usr/bin/env bash
# Checks what the test VMs reported of self-tests through the helpers (guest/self-tests.sh).
# Legacy IDE: a plain user's starts are refused and leave smartctl's self-test log as it was;
# the member of disk starts a short and an extended test, and the log the helper reads, decoded
# here by the ATA layout (revision word, 21 entries of 24 bytes from byte 2, newest index at 508,
# checksum at 511), holds entry by entry what smartctl -l selftest shows after each; what the
# drive aborts (conveyance, abort) fails for the member as it fails for smartctl. AHCI: the
# NVMe controller's starts are refused to the plain user; for the member they reach the
# controller, which answers each with the status nvme-cli gets for it, as it does for the log.
#
#   check-self-tests.sh IDE_RESULTS_LOG AHCI_RESULTS_LOG
set -uo pipefail
here=$(dirname "$0")
source "$here/results-lib.sh" "$1"
ahci=$(tr -d '\r' < "$2")

refusal="no right to change the drive at position 0: starting or aborting a self-test needs root or membership of the group disk, which may write"

# smartctl's self-test log as "NUM|TYPE|STATUS|REMAINING|HOURS|LBA", in its order (newest
# first), the descriptions as the ATA self-test log codes them.
smartctl_entries() {
    awk -F '  +' '/^# *[0-9]+ / {
        split("Short offline=1,Extended offline=2,Conveyance offline=3,Short captive=129,Extended captive=130", t, ",")
        for (i in t) { split(t[i], kv, "="); type[kv[1]] = kv[2] }
        split("Completed without error=0,Aborted by host=1,Interrupted (host reset)=2", s, ",")
        for (i in s) { split(s[i], kv, "="); status[kv[1]] = kv[2] }
        num = $1; sub(/^# */, "", num); remaining = $4; sub(/%$/, "", remaining)
        print num "|" (($2 in type) ? type[$2] : "?" $2) "|" (($3 in status) ? status[$3] : "?" $3) "|" remaining + 0 "|" $5 "|" $6
    }' <<< "$1"
}

# The helper's sector ("log: done" and 512 bytes in hex) in the same form, walked from the
# newest entry back; then "index N checksum OK|BAD".
helper_entries() {
    sed -n 's/^log: done //p' <<< "$1" | awk '
    function byte(hex) { return (index("0123456789abcdef", substr(hex, 1, 1)) - 1) * 16 + index("0123456789abcdef", substr(hex, 2, 1)) - 1 }
    {
        for (i = 1; i <= NF; i++) { b[i - 1] = byte($i); sum += b[i - 1] }
        if (NF != 512) { print "not one sector: " NF " bytes"; exit }
        newest = b[508]
        for (k = 0; newest && k < 21; k++) {
            n = (newest - 1 - k + 21) % 21; o = 2 + 24 * n
            used = 0; for (j = 0; j < 24; j++) used += b[o + j]
            if (!used) break
            hi = int(b[o + 1] / 16)
            lba = b[o + 5] + 256 * (b[o + 6] + 256 * (b[o + 7] + 256 * b[o + 8]))
            print k + 1 "|" b[o] "|" hi "|" (b[o + 1] % 16) * 10 "|" b[o + 2] + 256 * b[o + 3] "|" (hi >= 3 && hi <= 8 ? lba : "-")
        }
        print "index " newest " checksum " (sum % 256 == 0 ? "OK" : "BAD")
    }'
}

refused=$(section "st refused")
for start in short extended conveyance abort; do
    check "a plain user's $start is refused as needing the right to change the disk" \
        "$start: error 5|$start: note: $refusal /dev/sda" \
        "$(grep "^$start: " <<< "$refused" | paste -sd'|')"
done
check "a plain user still reads the log" 1 "$(grep -c '^log: done ' <<< "$refused")"
check "a plain user's refused starts leave the drive's log as it was" \
    "$(section "st log before")" "$(section "st log after refused")"

for test in short extended; do
    run=$(section "st $test")
    smartctl=$(smartctl_entries "$(section "st log after $test")")
    check "the member of disk starts the $test test" "$test: done" "$(grep "^$test: " <<< "$run")"
    check "after the $test test, smartctl lists an entry" yes "$([ -n "$smartctl" ] && echo yes)"
    check "after the $test test, the helper's log holds smartctl's entries, newest first" \
        "$smartctl
index $(wc -l <<< "$smartctl") checksum OK" "$(helper_entries "$run")"
done

for command in "conveyance|smartctl conveyance" "abort|smartctl abort"; do
    ours=${command%%|*} theirs=${command#*|}
    check "the drive refuses the member's $ours as it refuses smartctl's" \
        "$ours: error 1|smartctl failed" \
        "$(grep "^$ours: " <<< "$(section "st refused by the drive")")|$(grep -q 'failed: scsi error aborted command' <<< "$(section "$theirs")" && echo smartctl failed)"
done

# QEMU's NVMe controller, as nvme-cli sees it: its completion status (0x4001 and the like:
# do-not-retry, status code type, status code) as the helper's failure reports it.
results=$ahci
nvme_status() {
    local value
    value=$(sed -n 's/^NVMe status: .*(\(0x[0-9a-fA-F]*\))$/\1/p' <<< "$1")
    [ -n "$value" ] && printf 'status code type %d, status code 0x%02X' $((value >> 8 & 7)) $((value & 0xFF))
}
namespace=$(section "nvme st controller" | awk '{ print $2 }')
oacs=$(section "nvme-cli st oacs")
check "QEMU's NVMe controller claims no Device Self-test (OACS bit 4 clear)" 0 $((oacs >> 4 & 1))
refused=$(section "nvme st refused")
member=$(section "nvme st member")
for request in "nvme-short|1" "nvme-extended|2" "nvme-abort|15"; do
    name=${request%|*} code=${request#*|}
    check "a plain user's $name is refused as needing the right to change the disk" \
        "$name: error 5|$name: note: $refusal /dev/$namespace" \
        "$(grep "^$name: " <<< "$refused" | paste -sd'|')"
    expected=$(nvme_status "$(section "nvme-cli st $code")")
    check "the member's $name reaches the controller, which refuses it as it refuses nvme-cli's" \
        "$name: error 1|$name: failed: $expected" "$(grep "^$name: " <<< "$member" | paste -sd'|')"
done
expected=$(nvme_status "$(section "nvme-cli st log")")
for who in refused member; do
    check "the self-test log read ($who) fails as nvme-cli's does" \
        "nvme-log: error 1|nvme-log: failed: $expected" \
        "$(grep '^nvme-log: ' <<< "$(section "nvme st $who")" | paste -sd'|')"
done

summary
