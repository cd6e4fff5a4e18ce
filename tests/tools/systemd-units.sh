#!/usr/bin/env bash
# quillaro-check's systemd units, as systemd reads them: any complaint fails (an unknown key is
# only a warning to systemd). ExecStart points at the built program, as verify wants it to exist;
# the manual page their Documentation= names is installed by the package only. The system units,
# root's, must each rate "OK" (below 4) in systemd's exposure score.
#   systemd-units.sh UNITS_DIR QUILLARO_CHECK
set -euo pipefail
units=$1
check=$2
if ! command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze is not installed: nothing checked"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
status=0
for kind in user system; do
  mkdir "$work/$kind"
  cp "$units/$kind"/* "$work/$kind/"
  sed -i "s|^ExecStart=/usr/local/bin/quillaro-check|ExecStart=$check|" "$work/$kind"/*.service
  flag=
  [ "$kind" = user ] && flag=--user
  if ! XDG_RUNTIME_DIR=$work/runtime systemd-analyze $flag verify --man=no "$work/$kind"/* \
    >"$work/$kind.log" 2>&1 || [ -s "$work/$kind.log" ]; then
    echo "FAIL: the $kind units:"; cat "$work/$kind.log"; status=1
  fi
done
for unit in "$work"/system/*.service; do
  score=$(systemd-analyze security --offline=true "$unit" 2>&1 |
    sed -n 's/^→ Overall exposure level for .*: \([0-9.]*\) .*/\1/p')
  if [ -z "$score" ] || ! awk -v s="$score" 'BEGIN { exit !(s < 4) }'; then
    echo "FAIL: $(basename "$unit")'s exposure is ${score:-unknown}, not below 4"; status=1
  fi
  echo "$(basename "$unit")'s exposure: $score"
done
exit $status
