#!/usr/bin/env bash
# The shipped alerting rules under Prometheus' own tester (promtool test rules), fed with the
# verdict series quillaro-check writes for each recorded drive and the recorded NVMe drives: the
# failing rule fires for the failing drives and for none of the healthy ones, the warning rule
# for the drives smartctl finds a fault in; a stale file and a host with no drive fire theirs;
# the self-test rule fires for a drive whose newest test failed and for no other outcome.
#   alert-rules.sh QUILLARO_CHECK RULES REAL_DRIVES_DIR NVME_SET SELF_TESTS_SET
set -euo pipefail
check=$1
rules=$(realpath "$2")
drives=$(realpath "$3")
nvme_set=$4
self_tests_set=$5

if ! command -v promtool >/dev/null; then
  echo "SKIP: promtool (Debian's prometheus package) is not installed" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# DISK=STATUS of each drive of DRIVE_SET, its disk label prefixed.
statuses() { # DRIVE_SET PREFIX
  rm -rf "$work/textfile" "$work/state" && mkdir "$work/textfile"
  "$check" --drive-set "$1" --state "$work/state" --textfile "$work/textfile" >/dev/null ||
    [ $? -le 2 ] || fail "quillaro-check failed on $1"
  sed -n 's/^quillaro_health_status{disk="\([^"]*\)",source="quillaro"} \([0-9]\)$/\1 \2/p' \
    "$work/textfile/quillaro.prom" | sed "s/^/$2/"
}
: >"$work/statuses"
for folder in "$drives"/*/; do
  printf '[Primary Master]\npresent\nblob = %s\n' "$folder/blob" >"$work/drive.driveset"
  statuses "$work/drive.driveset" "$(basename "$folder")-" >>"$work/statuses"
done
statuses "$nvme_set" "nvme-" >>"$work/statuses"
# The drives with hand-made self-test logs: the newest test of Primary Master and of Secondary
# Master failed; Primary Slave's passed, Secondary Slave's NVMe drive is testing after a pass.
statuses "$self_tests_set" "self-tests-" >/dev/null
grep '^quillaro_self_test_last_status{' "$work/textfile/quillaro.prom" |
  sed 's/{disk="/{disk="self-tests-/; s/,source=/,instance="host",source=/' >"$work/self-tests"
[ "$(wc -l <"$work/self-tests")" -eq 4 ] || fail "not 4 drives' last self-test: $(cat "$work/self-tests")"
[ "$(wc -l <"$work/statuses")" -eq 17 ] || fail "not 17 drives: $(cat "$work/statuses")"

# Which drives each rule must fire for, by hand: smartctl's reading of the recorded drives (none
# failing; these eight with a fault) and the NVMe set's logs (Primary Slave's byte 0 sets the
# spare bit, Secondary Master is QEMU with its critical-warning property set).
failing="nvme-primary-slave nvme-secondary-master"
warning="FUJITSU_MHY2120BH--0085000B-primary-master FUJITSU_MHY2250BH--0085000B-primary-master
  Maxtor_96147H8--BAC51KJ0-primary-master SAMSUNG_HD501LJ--CR100-12-primary-master
  ST320410A--3.39-primary-master ST9100821AS--3.CME-primary-master
  WDC_WD2500JB--00REA0-20.00K20-primary-master WDC_WD5000AAKS--00TMA0-12.01C01-primary-master
  nvme-secondary-slave"

expected_alerts() { # ALERT SEVERITY SUMMARY-WORDS DISKS...
  local alert=$1 severity=$2 words=$3
  shift 3
  printf '      - eval_time: 20m\n        alertname: %s\n        exp_alerts:\n' "$alert"
  for disk in "$@"; do
    printf '          - exp_labels: {severity: %s, disk: "%s", instance: host, source: quillaro}\n' \
      "$severity" "$disk"
    printf '            exp_annotations:\n              summary: "Drive %s on host %s"\n' \
      "$disk" "$words"
    printf '              description: "%s"\n' "$(sed -n "/alert: $alert\$/,/description/s/^ *description: \"\(.*\)\"\$/\1/p" "$rules")"
  done
}

{
  printf 'rule_files: [%s]\nevaluation_interval: 1m\ntests:\n  - interval: 1m\n    input_series:\n' \
    "$rules"
  while read -r disk status; do
    printf "      - series: 'quillaro_health_status{disk=\"%s\",instance=\"host\",source=\"quillaro\"}'\n        values: '%sx30'\n" \
      "$disk" "$status"
  done <"$work/statuses"
  # A host whose check wrote its file just now, one whose check stopped an hour ago.
  printf "      - series: 'node_textfile_mtime_seconds{file=\"/var/lib/prometheus/node-exporter/quillaro.prom\",instance=\"fresh\"}'\n        values: '0+60x30'\n"
  printf "      - series: 'node_textfile_mtime_seconds{file=\"/var/lib/prometheus/node-exporter/quillaro.prom\",instance=\"stale\"}'\n        values: '-3600x30'\n"
  printf "      - series: 'quillaro_drives_found{instance=\"empty\",source=\"quillaro\"}'\n        values: '0x60'\n"
  printf "      - series: 'quillaro_drives_found{instance=\"host\",source=\"quillaro\"}'\n        values: '4x60'\n"
  # A drive for each outcome of its newest self-test, 0 to 5 (passed, aborted, interrupted,
  # failed, in progress, unknown), as the series' HELP line numbers them.
  for status in 0 1 2 3 4 5; do
    printf "      - series: 'quillaro_self_test_last_status{disk=\"self-test-%s\",instance=\"host\",source=\"quillaro\",test=\"extended\"}'\n        values: '%sx30'\n" \
      "$status" "$status"
  done
  while read -r series value; do
    printf "      - series: '%s'\n        values: '%sx30'\n" "$series" "$value"
  done <"$work/self-tests"
  printf '    alert_rule_test:\n'
  # shellcheck disable=SC2086
  expected_alerts QuillaroDriveFailing critical "is failing" $failing
  # shellcheck disable=SC2086
  expected_alerts QuillaroDriveWarning warning "needs a look" $warning
  printf '      - eval_time: 20m\n        alertname: QuillaroSelfTestFailed\n        exp_alerts:\n'
  for disk in self-test-3 self-tests-primary-master self-tests-secondary-master; do
    printf '          - exp_labels: {severity: critical, disk: %s, instance: host, source: quillaro, test: extended}\n' "$disk"
    printf '            exp_annotations:\n              summary: "Drive %s on host failed its extended self-test"\n' "$disk"
    printf '              description: "%s"\n' "$(sed -n "/alert: QuillaroSelfTestFailed\$/,/description/s/^ *description: \"\(.*\)\"\$/\1/p" "$rules")"
  done
  printf '      - eval_time: 20m\n        alertname: QuillaroCheckStopped\n        exp_alerts:\n'
  printf '          - exp_labels: {severity: warning, instance: stale, file: /var/lib/prometheus/node-exporter/quillaro.prom}\n'
  printf '            exp_annotations:\n              summary: "quillaro-check on stale stopped writing its metrics"\n'
  printf '              description: "quillaro.prom was last written 1h 20m 0s ago; see the quillaro-check-textfile timer%ss journal."\n' "'"
  printf '      - eval_time: 40m\n        alertname: QuillaroNoDriveFound\n        exp_alerts:\n'
  printf '          - exp_labels: {severity: warning, instance: empty, source: quillaro}\n'
  printf '            exp_annotations:\n              summary: "quillaro-check on empty finds no drive to check"\n'
  printf '              description: "No drive could be read: no permission, no disk service, or no drive at all."\n'
} >"$work/tests.yml"

promtool check rules "$rules" >/dev/null || fail "promtool refuses the rules"
promtool test rules "$work/tests.yml" || fail "the rules fire otherwise: $(cat "$work/tests.yml")"
