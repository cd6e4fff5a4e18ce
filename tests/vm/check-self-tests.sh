#!/usr/bin/env bash
# Checks what the test VMs reported of self-tests through the helpers (guest/self-tests.sh).
# Legacy IDE: a plain user's starts are refused, by quillaro-check and sent as such, and leave
# smartctl's self-test log as it was; the member of disk starts a short and an extended test
# with quillaro-check, and after each quillaro-dump prints smartctl's self-test log row by row,
# and the sector the helper reads, decoded here by the ATA layout (revision word, 21 entries of
# 24 bytes from byte 2, newest index at 508, checksum at 511), holds smartctl's entries; what
# the drive cannot do (conveyance) or aborts (abort) fails for the member as for smartctl.
# AHCI: the NVMe controller's starts are refused to the plain user; for the member they reach
# the controller, which answers each with the status nvme-cli gets for it, as it does for the
# log; QEMU's controller claims no Device Self-test, and quillaro-check starts none there.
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

pm=$(section "st node")
for test in short abort; do
    run=$(section "st refused $test")
    check "a plain user's --self-test $test is refused for want of the right to change the disk" \
        "3|1" "$(exit_code "$run")|$(grep -c 'needs root' <<< "$run")"
done
refused=$(section "st refused raw")
for start in short extended conveyance abort; do
    check "a plain user's $start, sent as such, is refused as needing the right to change the disk" \
        "$start: error 5|$start: note: $refusal $pm" \
        "$(grep "^$start: " <<< "$refused" | paste -sd'|')"
done
check "a plain user still reads the log" 1 "$(grep -c '^log: done ' <<< "$refused")"
check "a plain user's refused starts leave the drive's log as it was" \
    "$(section "st log before")" "$(section "st log after refused")"

# The rows of the Primary Master's self-test log in a dump, without their indent.
dump_rows() {
    awk 'index($0, "Primary Master : ") == 1 { on = 1 } on && $0 == "" { on = 0 }
         on && /^  # *[0-9]+ / { print substr($0, 3) }' <<< "$1"
}
for test in short extended; do
    run=$(section "st $test")
    after=$(section "st log after $test")
    check "the member of disk starts the $test test" \
        "0|1" "$(exit_code "$run")|$(grep -c "^Primary Master: $pm, $test self-test started" <<< "$run")"
    check "after the $test test, smartctl lists an entry" yes \
        "$(grep -q '^# 1 ' <<< "$after" && echo yes)"
    check "after the $test test, quillaro-dump's log is smartctl's, row by row" \
        "$(grep -E '^# *[0-9]+ ' <<< "$after")" "$(dump_rows "$(section "st dump after $test")")"
    smartctl=$(smartctl_entries "$after")
    check "after the $test test, the sector the helper reads holds smartctl's entries, newest first" \
        "$smartctl
index $(wc -l <<< "$smartctl") checksum OK" "$(helper_entries "$(section "st raw after $test")")"
done

capabilities=$(section "st capabilities")
check "smartctl: QEMU's disk runs no conveyance test" 1 \
    "$(grep -c 'No Conveyance Self-test supported' <<< "$capabilities")"
conveyance=$(section "st conveyance")
check "so the member's conveyance test is not started, and says why" "3|1" \
    "$(exit_code "$conveyance")|$(grep -c 'does not run conveyance self-tests' <<< "$conveyance")"
check "smartctl's abort fails: QEMU's disk aborts the subcommand" 1 \
    "$(grep -c 'failed: scsi error aborted command' <<< "$(section "smartctl abort")")"
raw=$(section "st abort raw")
check "the member's abort reaches the drive, which aborts it (ABRT) as it aborts smartctl's" \
    "abort: error 1|1" \
    "$(grep '^abort: error' <<< "$raw")|$(grep -c '^abort: failed: .*sense key ABORTED COMMAND, .* error 0x04 ' <<< "$raw")"
abort=$(section "st abort")
check "quillaro-check --self-test abort says the drive refused" "3|1" \
    "$(exit_code "$abort")|$(grep -c 'could not be aborted' <<< "$abort")"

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
run=$(section "nvme st check")
check "so the member's quillaro-check --self-test short leaves it alone, and says why" "3|1" \
    "$(exit_code "$run")|$(grep -c "^quillaro-check: Primary Master: /dev/$(section "nvme st controller" | awk '{ print $1 }'), does not run short self-tests" <<< "$run")"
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
