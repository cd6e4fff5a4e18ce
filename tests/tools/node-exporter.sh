#!/usr/bin/env bash
# quillaro-check's textfile as Debian's node_exporter reads it: every series of the file in the
# scrape with its disk label, no scrape error; then a damaged file beside it, which must raise
# node_textfile_scrape_error. node_exporter is Debian's package, unpacked (never installed, so no
# service starts) into CACHE on the first run and reused afterwards.
#   node-exporter.sh QUILLARO_CHECK DRIVE_SET CACHE
set -euo pipefail
check=$1
drive_set=$2
cache=$3

mkdir -p "$cache"
exporter=$cache/root/usr/bin/prometheus-node-exporter
if [ ! -x "$exporter" ]; then
  if ! compgen -G "$cache/prometheus-node-exporter_*.deb" >/dev/null; then
    (cd "$cache" && apt-get download prometheus-node-exporter >/dev/null)
  fi
  dpkg-deb -x "$cache"/prometheus-node-exporter_*.deb "$cache/root"
fi

work=$(mktemp -d)
exporter_pid=
cleanup() {
  if [ -n "$exporter_pid" ]; then kill "$exporter_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/textfile"
status=0
"$check" --drive-set "$drive_set" --state "$work/state" --textfile "$work/textfile" \
  >"$work/check.out" || status=$?
[ "$status" -le 2 ] || fail "quillaro-check exited with $status"
prom=$work/textfile/quillaro.prom

# node_exporter on a free port of 127.0.0.1: a port another process holds makes it exit at once.
start_exporter() {
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + RANDOM % 40000))
    "$exporter" --collector.disable-defaults --collector.textfile \
      --collector.textfile.directory="$work/textfile" \
      --web.listen-address="127.0.0.1:$port" 2>"$work/exporter.log" &
    exporter_pid=$!
    for _ in $(seq 50); do
      if curl -sf "http://127.0.0.1:$port/metrics" >/dev/null; then return 0; fi
      kill -0 "$exporter_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$exporter_pid" 2>/dev/null || true
    wait "$exporter_pid" 2>/dev/null || true
    exporter_pid=
  done
  fail "node_exporter did not start: $(cat "$work/exporter.log")"
}
start_exporter
scrape() { curl -sf "http://127.0.0.1:$port/metrics"; }

metrics=$(scrape)
grep -qx 'node_textfile_scrape_error 0' <<<"$metrics" ||
  fail "scrape error: $(grep node_textfile <<<"$metrics")"

# Every series of the file, and nothing lost: node_exporter silently drops a series whose HELP
# text differs from another's.
series=$(grep -v '^#' "$prom" | sort)
scraped=$(grep 'source="quillaro"' <<<"$metrics" | sort)
[ "$(wc -l <<<"$series")" -eq "$(wc -l <<<"$scraped")" ] ||
  fail "$(wc -l <<<"$series") series in the file, $(wc -l <<<"$scraped") scraped"

# The named metrics, for each drive by its disk label: three ATA drives and an NVMe one.
require() {
  local disk=$1 metric
  shift
  for metric in "$@"; do
    grep -q "^$metric{.*disk=\"$disk\"" <<<"$metrics" || fail "no $metric for $disk"
  done
}
for disk in primary-master primary-slave secondary-master secondary-slave; do
  require "$disk" smartmon_device_smart_healthy smartmon_device_info \
    smartmon_temperature_celsius_raw_value smartmon_power_on_hours_raw_value \
    quillaro_health_status quillaro_health_grade quillaro_value_dropped
done
for disk in primary-master primary-slave secondary-master; do
  require "$disk" smartmon_temperature_celsius_value smartmon_temperature_celsius_worst \
    smartmon_temperature_celsius_threshold smartmon_reallocated_sector_ct_raw_value
  grep "^smartmon_device_info{.*disk=\"$disk\"" <<<"$metrics" | grep -q 'type="sat"' ||
    fail "$disk is not of type sat"
done
require secondary-slave smartmon_critical_warning_raw_value smartmon_available_spare_raw_value \
  smartmon_percentage_used_raw_value smartmon_media_and_data_integrity_errors_raw_value
grep '^smartmon_device_info{.*disk="secondary-slave"' <<<"$metrics" |
  grep 'device_model="QEMU NVMe Ctrl"' | grep -q 'type="nvme"' || fail "the NVMe drive's device_info"
grep -q '^smartmon_temperature_celsius_raw_value{disk="primary-master",.*smart_id="194".*} 34$' \
  <<<"$metrics" || fail "Primary Master's temperature is not 34"
grep -q '^smartmon_temperature_celsius_raw_value{disk="secondary-slave",.*smart_id="194".*} 50$' \
  <<<"$metrics" || fail "the NVMe drive's temperature is not 50"

grep -qx 'quillaro_drives_found{source="quillaro"} 4' <<<"$metrics" || fail "not 4 drives found"

# A machine without a drive: status 4, and a file that says so, read without a scrape error.
printf 'platform = nt\n' >"$work/no-drive.driveset"
status=0
"$check" --drive-set "$work/no-drive.driveset" --state "$work/state" \
  --textfile "$work/textfile" >/dev/null 2>&1 || status=$?
[ "$status" -eq 4 ] || fail "quillaro-check without a drive exited with $status"
no_drive=$(scrape)
grep -qx 'node_textfile_scrape_error 0' <<<"$no_drive" || fail "scrape error without a drive"
grep -qx 'quillaro_drives_found{source="quillaro"} 0' <<<"$no_drive" ||
  fail "no quillaro_drives_found 0: $(grep quillaro <<<"$no_drive")"

# A damaged file beside it: the scrape must say so, or this test could not fail.
printf 'not a metric {{\n' >"$work/textfile/damaged.prom"
damaged=$(scrape)
grep -qx 'node_textfile_scrape_error 1' <<<"$damaged" ||
  fail "a damaged file does not raise the scrape error"
echo "node_exporter read $(wc -l <<<"$series") series of quillaro-check"
