#!/usr/bin/env bash
# Every series Debian's smartmon collector writes for a recorded drive appears in quillaro-check's
# textfile under the same name, labels and value. The collector reads each drive by running
# smartctl, which here replays the drive's recorded sectors: smartctl reads its own
# "-r ataioctl,2" transcript from standard input when the device is "-", and a wrapper bind-mounted
# over /usr/sbin/smartctl (the path the collector runs) in a private mount namespace feeds it.
# The collector is Debian's package, unpacked into CACHE (never installed).
#   smartmon-peer.sh QUILLARO_CHECK REAL_DRIVES_DIR CACHE
set -euo pipefail
check=$1
drives=$(cd "$2" && pwd)
cache=$3

if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null || [ ! -x /usr/sbin/smartctl ]; then
  echo "SKIP: needs root (a private mount namespace) and smartctl" >&2
  exit 77
fi
mkdir -p "$cache"
collector=$cache/root/usr/share/prometheus-node-exporter-collectors/smartmon.sh
if [ ! -f "$collector" ]; then
  if ! compgen -G "$cache/prometheus-node-exporter-collectors_*.deb" >/dev/null; then
    (cd "$cache" && apt-get download prometheus-node-exporter-collectors >/dev/null)
  fi
  dpkg-deb -x "$cache"/prometheus-node-exporter-collectors_*.deb "$cache/root"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# smartctl's transcript of the blob's sectors: IDENTIFY DEVICE, SMART STATUS CHECK (where the
# drive answered it), READ ATTRIBUTE VALUES and THRESHOLDS, each a REPORT-IOCTL pair and, for a
# data command, its 512 bytes as smartctl dumps them.
transcript() {
  local -a bytes
  read -r -a bytes <<<"$(od -An -v -tx1 "$1" | tr -s ' \n' ' ')"
  local at=0 tag length
  declare -A section
  while [ "$at" -lt "${#bytes[@]}" ]; do
    tag=$(printf "\\x${bytes[at]}\\x${bytes[at + 1]}\\x${bytes[at + 2]}\\x${bytes[at + 3]}")
    length=$((16#${bytes[at + 4]}${bytes[at + 5]}${bytes[at + 6]}${bytes[at + 7]}))
    section[$tag]="${bytes[*]:at + 8:length}"
    at=$((at + 8 + length))
  done
  command_with() { # NAME RESULT [SECTOR BYTES]
    printf '\nREPORT-IOCTL: Device=/dev/sda Command=%s\n' "$1"
    printf 'REPORT-IOCTL: Device=/dev/sda Command=%s returned %s\n' "$1" "$2"
    [ -n "${3:-}" ] || return 0
    local -a data
    read -r -a data <<<"$3"
    printf '\n===== [%s] DATA START (BASE-16) =====\n' "$1"
    for ((row = 0; row < 512; row += 16)); do
      printf '%03d-%03d: %s |................|\n' "$row" $((row + 15)) "${data[*]:row:16}"
    done
    printf '===== [%s] DATA END (512 Bytes) =====\n' "$1"
  }
  command_with "IDENTIFY DEVICE" 0 "${section[IDFY]}"
  if [ -n "${section[SMST]:-}" ]; then
    local -a status
    read -r -a status <<<"${section[SMST]}"
    command_with "SMART STATUS CHECK" $([ "${status[3]}" = 01 ] && echo 0 || echo 1)
  fi
  command_with "SMART READ ATTRIBUTE VALUES" 0 "${section[SMDT]}"
  command_with "SMART READ ATTRIBUTE THRESHOLDS" 0 "${section[SMTH]}"
}

cp /usr/sbin/smartctl "$work/smartctl.real"
cat >"$work/smartctl" <<WRAPPER
#!/bin/bash
# smartctl for the collector: one SATA disk, /dev/sda, always active, read from its transcript.
case "\$*" in
  -V) exec "$work/smartctl.real" -V ;;
  --scan-open) echo "/dev/sda -d sat # /dev/sda [SAT], ATA device" ;;
  "-n standby"*) exit 0 ;;
  *) args=("\$@"); exec "$work/smartctl.real" "\${args[@]:0:\$((\$# - 3))}" - <"$work/transcript" ;;
esac
WRAPPER
chmod +x "$work/smartctl"

# A series as "NAME{LABELS} VALUE" with Quillaro's source label left out and the disk named as
# the collector names it; the value as a number, in the collector's %e where it prints one.
normalised() {
  sed -e 's/,source="quillaro"}/}/' -e 's/disk="primary-master"/disk="\/dev\/sda"/' "$1" |
    grep -v '^#'
}

compared=0
for folder in "$drives"/*/; do
  name=$(basename "$folder")
  transcript "$folder/blob" >"$work/transcript"
  unshare -m bash -c 'mount --bind "$1" /usr/sbin/smartctl && exec bash "$2"' _ \
    "$work/smartctl" "$collector" >"$work/smartmon.prom"
  printf '[Primary Master]\npresent\nblob = %s\n' "$folder/blob" >"$work/drive.driveset"
  rm -rf "$work/textfile" "$work/state" && mkdir "$work/textfile"
  "$check" --drive-set "$work/drive.driveset" --state "$work/state" \
    --textfile "$work/textfile" >/dev/null || [ $? -le 2 ] || fail "$name: quillaro-check failed"
  normalised "$work/textfile/quillaro.prom" >"$work/quillaro.series"
  grep -q 'smartmon_device_info{disk="/dev/sda"' "$work/smartmon.prom" ||
    fail "$name: the collector read no drive: $(cat "$work/smartmon.prom")"
  # The collector's own run (its version, when it ran) is not the drive's.
  grep -v -e '^#' -e '^smartmon_smartctl_version' -e '^smartmon_smartctl_run' \
    "$work/smartmon.prom" >"$work/smartmon.series"
  awk -v drive="$name" '
    NR == FNR { split($0, part, "} "); ours[part[1]] = part[2]; next }
    {
      split($0, part, "} ")
      if (!(part[1] in ours)) { print drive ": not in quillaro.prom: " $0; bad = 1; next }
      mine = ours[part[1]]
      if (part[2] ~ /e/) mine = sprintf("%e", mine)
      if (mine + 0 != part[2] + 0) { print drive ": " part[1] "} " mine " where smartmon has " part[2]; bad = 1 }
      ++n
    }
    END { if (n == 0) { print drive ": no series compared"; bad = 1 }; exit bad }
  ' "$work/quillaro.series" "$work/smartmon.series" >&2 || fail "$name differs from smartmon"
  compared=$((compared + 1))
done
[ "$compared" -ge 13 ] || fail "only $compared recorded drives compared"
echo "smartmon's series of $compared recorded drives all in quillaro.prom"
