#!/usr/bin/env bash
# The MSI in Wine, on an X display of its own:
#  - msiexec /i installs the programs in Program Files\Quillaro (no Un-Installer), the Run value
#    (wine reg query) and the disk service, running (sc query);
#  - the self-test schedule off as installed; turned on by an administrator, a weekly short test
#    due long ago (the machine was off) runs quillaro-check --self-test short at the service's
#    next start, and the schedule keeps its times;
#  - the service told by its own configuration to answer from recorded drives: the installed
#    quillaro-dump.exe, quillaro-check.exe and Quillaro.exe, given no drive set, show those
#    drives, an NVMe drive among them. Wine refuses SMART_GET_VERSION on its own devices, so
#    they were read through the service. A picture of the window;
#  - msiexec /x ends the service's process before it returns and removes the service with its
#    key (the schedule's times among it), the files and the Run value, and leaves a decoy value
#    beside it alone.
# Each run starts from a Windows of its own, made afresh in the run's private scratch folder
# and removed with it however the run ends: what an earlier run left (a service file, a state
# file in Program Files that makes the window start hidden) cannot reach this one.
#   wine-msi.sh BUILD_DIR REAL_DRIVES_DIR OUTPUT_DIR NVME_DATA_DIR
set -euo pipefail
build=$(realpath "$1") drives=$(realpath "$2") out=$3 nvme=$(realpath "$4")
here=$(dirname "$0")
source "$here/../support/x-display.sh"
source "$here/../support/drive-sets.sh"
source "$build/installation-names.sh"
# Its own prefix, also because the service it installs would answer other Wine tests' reads.
export WINEPREFIX=$work/wine
source "$here/wine-env.sh"
trap end_wine EXIT
prepare_wine_prefix
mkdir -p "$out"
rm -f "$out"/msi-*.png

# The processes of this prefix that run the service's program.
service_processes() {
  local pid
  for pid in $(pgrep -f "$name_WindowsDiskService" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}

windows_path() { echo "Z:${1//\//\\}"; }
run() { "$wine64" "$@" 2>/dev/null </dev/null | sed 's/\r$//'; }
service_state() { run sc query "$name_DiskServiceName" | awk '/STATE/ { print $4 }'; }
await_service() {
  for _ in $(seq 50); do [ "$(service_state)" = "$1" ] && return 0; sleep 0.2; done
  fail "the service is $(service_state), not $1"
}
run_key="HKLM\\$name_RunKeyPath"
service_key="HKLM\\SYSTEM\\CurrentControlSet\\Services\\$name_DiskServiceName"
parameters="$service_key\\Parameters"
schedule="$service_key\\SelfTestSchedule"
program_files="$WINEPREFIX/drive_c/Program Files/$name_Product"
installed=("$name_WindowsMainProgram" quillaro-dump.exe quillaro-check.exe quillaro-register.exe
           "$name_WindowsDiskService" "$name_HelpPage" "$name_License")

# Wine's session belongs to the display it started on, so the display comes first.
start_display
"$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
timeout 30 /usr/lib/wine/wineserver -w || true

start=$SECONDS
cmake --install "$build" --prefix "$work/folder" --component program >/dev/null
bash "$here/../../installer/windows/make-msi.sh" "$work/folder" "$build/installation-names.sh" \
  "$work/quillaro.msi"
msi=$(windows_path "$work/quillaro.msi")
"$wine64" msiexec /i "$msi" /qn >/dev/null 2>&1 || fail "msiexec /i ended with status $?"
for file in "${installed[@]}"; do
  [ -f "$program_files/$file" ] || fail "$file is not installed"
done
[ ! -e "$program_files/$name_WindowsUninstaller" ] || fail "the MSI installed the Un-Installer"
run reg query "$run_key" /v "$name_RunValueName" |
  grep -qF "\"C:\\Program Files\\$name_Product\\$name_WindowsMainProgram\"" ||
  fail "no Run value: $(run reg query "$run_key")"
await_service RUNNING
[ -n "$(service_processes)" ] || fail "no process of this prefix runs $name_WindowsDiskService"
echo "msiexec /i: the files, the Run value and the service, running ($((SECONDS - start)) s)"

# The schedule: nothing of it as installed. An administrator turns the weekly short test on; the
# time it fell due (1970) passed while the machine was off.
! run reg query "$parameters" | grep -q SelfTest || fail "the MSI set a self-test schedule"
! run reg query "$schedule" | grep -q SelfTest || fail "a schedule before any was set"
run reg add "$parameters" /v WeeklyShortSelfTest /t REG_DWORD /d 1 /f >/dev/null
run reg add "$schedule" /v NextShortSelfTest /t REG_QWORD /d 1 /f >/dev/null

# The service's own drive set, set as an administrator does and taken up at its next start. Its
# files are read by the service: their paths are Windows paths.
write_drive_set "$work/drives.driveset" "Z:$drives" 'Primary Master=ST9100821AS--3.CME' \
  'Primary Slave=Maxtor_96147H8--BAC51KJ0'
printf '\n[Secondary Master]\nnvme\nnvme-identify-file = %s\nhealth-log-file = %s\n' \
  "$(windows_path "$nvme/qemu-7.2-plain/id-ctrl.bin")" \
  "$(windows_path "$nvme/qemu-7.2-plain/smart-log.bin")" >>"$work/drives.driveset"
run reg add "$parameters" /v DriveSet /t REG_SZ /d "$(windows_path "$work/drives.driveset")" /f \
  >/dev/null
run sc stop "$name_DiskServiceName" >/dev/null
await_service STOPPED
run sc start "$name_DiskServiceName" >/dev/null
await_service RUNNING
# The due test ran at its start: quillaro-check started it on every drive that runs it (0) or
# left some drive alone (3), and the next time is a week or so ahead (regedit exports a
# REG_QWORD as its eight bytes, low first).
for _ in $(seq 100); do
  status=$(run reg query "$schedule" /v LastShortSelfTestStatus |
    awk '/REG_DWORD/ { print $3 }' || true)
  [ -n "$status" ] && break
  sleep 0.2
done
[[ "$status" =~ ^0x[03]$ ]] || fail "the due short test's check did not run as it should: '$status'"
run regedit /E "$(windows_path "$work/schedule.reg")" "${schedule/HKLM/HKEY_LOCAL_MACHINE}" >/dev/null
next=$(iconv -f utf-16 -t utf-8 "$work/schedule.reg" | tr -d '\r' |
  sed -n 's/^"NextShortSelfTest"=hex(b):\(.*\)$/\1/p' | awk -F, '{ for (i = NF; i > 0; i--) printf "%s", $i }')
[ -n "$next" ] && [ $((16#$next)) -gt $(($(date +%s) + 86400)) ] ||
  fail "the next short test is not due days ahead: '$next'"
! iconv -f utf-16 -t utf-8 "$work/schedule.reg" | grep -q Extended ||
  fail "the extended test, never turned on, has times"
echo "the schedule: off as installed; a due short test ran quillaro-check (status $status)"

unset QUILLARO_DRIVE_SET
run "$program_files/quillaro-dump.exe" >"$work/dump.out" || true
grep -qx "Primary Master : IDE Drive" "$work/dump.out" ||
  fail "quillaro-dump.exe did not read through the service: $(cat "$work/dump.out")"
grep -qx "Primary Slave : IDE Drive" "$work/dump.out" ||
  fail "no Primary Slave through the service: $(cat "$work/dump.out")"
grep -qx "Secondary Master : NVMe Drive" "$work/dump.out" &&
  grep -q "Temperature *50 " "$work/dump.out" ||
  fail "no NVMe drive and its health log through the service: $(cat "$work/dump.out")"
status=0
run "$program_files/quillaro-check.exe" --state "$(windows_path "$work/check-state")" \
  >"$work/check.out" || status=$?
# ST9100821AS's Start_Stop_Count fails now (an old-age attribute) and the Maxtor has pending
# sectors: a warning, as smartctl's own view of the two recorded drives has it.
[ "$status" -eq 1 ] && grep -q "^Primary Master: primary-master, ST9100821AS, " "$work/check.out" ||
  fail "quillaro-check.exe did not check through the service ($status): $(cat "$work/check.out")"

"$wine64" "$program_files/$name_WindowsMainProgram" >"$work/quillaro.log" 2>&1 </dev/null &
pids+=($!)
window=$(await_window "^$name_ProductTitle\$") || fail "the window did not appear"
sleep 1
import -window "$window" "$out/msi-service-drives.png"
echo "screenshot: $out/msi-service-drives.png"
# The health bar's bottom bar, as wine-e2e.sh finds it: ST9100821AS is CRITICAL.
bar=$(convert "$out/msi-service-drives.png" -format '%[fx:int(255*p{381,122}.r)],%[fx:int(255*p{381,122}.g)],%[fx:int(255*p{381,122}.b)]' info:)
[ "$bar" = 255,0,0 ] || fail "Quillaro.exe does not show the service's CRITICAL drive (bar $bar)"
kill "${pids[-1]}"
echo "through the service: quillaro-dump.exe, quillaro-check.exe and Quillaro.exe show the" \
  "recorded drives"

start=$SECONDS
run reg add "$run_key" /v "$name_Product" /t REG_SZ /d decoy /f >/dev/null
"$wine64" msiexec /x "$msi" /qn >/dev/null 2>&1 || fail "msiexec /x ended with status $?"
[ -z "$(service_processes)" ] || fail "msiexec /x returned while the service's process still ran"
! run sc query "$name_DiskServiceName" | grep -q STATE || fail "the service is still installed"
! run reg query "$service_key" >/dev/null || fail "the service's key is still there"
for file in "${installed[@]}"; do
  [ ! -e "$program_files/$file" ] || fail "$file is still there"
done
! run reg query "$run_key" /v "$name_RunValueName" | grep -qF "$name_RunValueName" ||
  fail "the Run value is still there"
run reg query "$run_key" /v "$name_Product" | grep -q decoy || fail "the decoy Run value went"
echo "msiexec /x: the service, the files and the Run value removed, the decoy kept ($((SECONDS - start)) s)"
