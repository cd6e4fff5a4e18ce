#!/usr/bin/env bash
# The Debian package, end to end on this machine: built and checked by lintian, installed with
# dpkg, run by an unprivileged user on recorded drives under Xvfb and icewm, and purged.
#   - Every installed file is root's and writable by no one else; each disk helper holds its two
#     capabilities, and nothing else of the package holds any.
#   - The program in /usr/bin keeps the user's state in ~/.local/state/quillaro/, and so does
#     quillaro-check; the check's systemd units (the self-test timers among them) are installed,
#     pass systemd-analyze verify, and none is enabled.
#   - lintian leaves only the warning and the informational tag the README explains; both desktop
#     entries have TryExec; every system service rates "OK" in systemd's exposure score; the
#     manual pages and docs are where the programs say.
#   - The system timer's check writes its textfile on a machine without a drive, and exits 4.
#   - Removing takes its textfile away; purging leaves no file of the package, nor the system
#     timers' state, last runs or enablement, and no file holding a capability.
#   package-test.sh SOURCE_DIR BUILD_DIR REAL_DRIVES_DIR SEND_CLOSE_REQUEST
set -euo pipefail
source_dir=$1 build_dir=$2 drives=$3 send_close=$4
[ "$(id -u)" -eq 0 ] || { echo "needs root, to install the package"; exit 77; }
source "$source_dir/tests/support/x-display.sh"
source "$source_dir/tests/support/drive-sets.sh"
# One installation of the package at a time on this machine, whichever tree it comes from.
exec 9>/run/lock/quillaro-package-test.lock
flock 9
! dpkg-query -W quillaro >/dev/null 2>&1 || fail "a quillaro package is installed already; the test would replace it"

# The script fails on lintian's errors and shows its warnings and informational tags: the only
# warning left is the changelog's, and each tag left is one the README explains.
bash "$source_dir/scripts/build-deb.sh" "$build_dir/deb-package" >"$build_dir/build-deb.log" ||
  { cat "$build_dir/build-deb.log"; fail "the package did not build"; }
package=$(tail -n 1 "$build_dir/build-deb.log")
echo "built $package"
explained='^(W: quillaro: initial-upload-closes-no-bugs |I: quillaro: hardening-no-fortify-functions \[usr/bin/quillaro-volumes\])'
unexplained=$(grep -E '^[EWI]: ' "$build_dir/build-deb.log" | grep -Ev "$explained" || true)
[ -z "$unexplained" ] || fail "lintian: $unexplained"

purge() { dpkg --purge quillaro >/dev/null 2>&1 || true; }
trap 'purge; cleanup' EXIT
dpkg -i "$package" >/dev/null
mapfile -t installed < <(dpkg -L quillaro | grep -E '^/(usr|etc)/')
own_folders=(/usr/libexec/quillaro /usr/share/doc/quillaro)

for path in "${installed[@]}"; do
  read -r owner mode < <(stat -c '%U:%G %a' -- "$path")
  [ "$owner" = root:root ] || fail "$path is $owner's"
  (( (8#$mode & 8#022) == 0 )) || fail "$path can be changed by others (mode $mode)"
done
helper=/usr/libexec/quillaro/quillaro-ata-helper
nvme_helper=/usr/libexec/quillaro/quillaro-nvme-helper
[ "$(getcap "$helper")" = "$helper cap_dac_read_search,cap_sys_rawio=p" ] ||
  fail "the helper's capabilities: $(getcap "$helper")"
[ "$(getcap "$nvme_helper")" = "$nvme_helper cap_dac_read_search,cap_sys_admin=p" ] ||
  fail "the NVMe helper's capabilities: $(getcap "$nvme_helper")"
[ "$(getcap "${installed[@]}" | wc -l)" -eq 2 ] || fail "more than the helpers hold capabilities"
for file in "$helper" "$nvme_helper"; do
  [ ! -u "$file" ] && [ ! -g "$file" ] || fail "$file is setuid or setgid"
done
grep -qx /etc/xdg/autostart/quillaro.desktop /var/lib/dpkg/info/quillaro.conffiles ||
  fail "the autostart entry is no conffile"
# A desktop entry left after a remove (the autostart entry is a conffile) starts nothing.
for entry in /etc/xdg/autostart/quillaro.desktop /usr/share/applications/quillaro.desktop; do
  grep -qx 'TryExec=quillaro' "$entry" || fail "$entry has no TryExec"
done
# Every service shipped rates "OK" in systemd's exposure score (below 4). The user's service
# cannot: see its unit.
for service in /lib/systemd/system/quillaro*.service; do
  score=$(systemd-analyze security --offline=true "$service" 2>&1 |
    sed -n 's/^→ Overall exposure level for .*: \([0-9.]*\) .*/\1/p')
  awk -v s="${score:-99}" 'BEGIN { exit !(s < 4) }' ||
    fail "$service's exposure is ${score:-unknown}"
done
# The manual pages name each other and every priority of the journal; the docs that --help
# names are where it says.
zcat /usr/share/man/man1/quillaro.1.gz | grep -q '^\.BR quillaro-check (1)' ||
  fail "quillaro(1) does not refer to quillaro-check(1)"
zcat /usr/share/man/man1/quillaro-check.1.gz | grep -qx '\.B <3>' ||
  fail "quillaro-check(1) omits the <3> priority"
for program in quillaro-check quillaro-dump; do
  /usr/bin/$program --help | tr -s ' \n' ' ' | grep -q 'driveset.md in /usr/share/doc/quillaro/ ' ||
    fail "$program --help names no installed drive-set format"
done
[ -s /usr/share/doc/quillaro/driveset.md ] || fail "driveset.md is not shipped"

# An unprivileged user with a home of their own starts the installed program.
user=64200
while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do user=$((user + 1)); done
chmod 755 "$work"
start_display
start_window_manager
home=$work/user-home
mkdir -p -m 700 "$home" "$work/user-runtime"
chown "$user:$user" "$home" "$work/user-runtime"
write_drive_set "$work/drives.driveset" "$drives" 'Primary Master=ST9100821AS--3.CME'
chmod 644 "$work/drives.driveset"
setpriv --reuid="$user" --regid="$user" --clear-groups \
  env -i "PATH=$PATH" "HOME=$home" "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$work/user-runtime" \
  "QUILLARO_DRIVE_SET=$work/drives.driveset" /usr/bin/quillaro >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
window=$(await_window '^Quillaro v1\.0$') || { cat "$work/program.log"; fail "the installed program shows no window"; }
state=$home/.local/state/quillaro/smdata.bin
for _ in $(seq 100); do [ -s "$state" ] && break; sleep 0.1; done
[ -s "$state" ] || { cat "$work/program.log"; fail "no state file in ~/.local/state/quillaro/"; }
[ "$(stat -c %u "$state")" = "$user" ] || fail "the state file is not the user's"
[ ! -e /usr/bin/smdata.bin ] || fail "the state file went into /usr/bin"
"$send_close" "$window"
await_program_end 10 || fail "the program did not end when its window closed"

# quillaro-check from the package, as the same user: its line and status for the recorded drive
# (a warning: its Start_Stop_Count, an old-age attribute, fails now, as smartctl finds), its
# state in the user's state folder. Its units run it from /usr/bin, and none is enabled.
status=0
setpriv --reuid="$user" --regid="$user" --clear-groups env -i "PATH=$PATH" "HOME=$home" \
  /usr/bin/quillaro-check --drive-set "$work/drives.driveset" >"$work/check.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "quillaro-check exited with $status: $(cat "$work/check.out")"
grep -q '^Primary Master: primary-master, ST9100821AS, serial 5NJ0R13A, WARNING (Start_Stop_Count failing now (old-age)), grade CRITICAL, 34 °C, ' \
  "$work/check.out" || fail "quillaro-check's line: $(cat "$work/check.out")"
[ "$(stat -c %u "$home/.local/state/quillaro/check-state")" = "$user" ] ||
  fail "quillaro-check kept no state of the user's in ~/.local/state/quillaro/"
grep -qx 'ExecStart=/usr/bin/quillaro-check' /usr/lib/systemd/user/quillaro-check.service ||
  fail "the user unit does not run /usr/bin/quillaro-check"
grep -q '^ExecStart=/usr/bin/quillaro-check ' /lib/systemd/system/quillaro-check-textfile.service ||
  fail "the system unit does not run /usr/bin/quillaro-check"
system_units=(/lib/systemd/system/quillaro-check-textfile.{service,timer}
  /lib/systemd/system/quillaro-self-test@.service
  /lib/systemd/system/quillaro-self-test-{short,extended}.timer)
for unit in "${system_units[@]}" /usr/lib/systemd/user/quillaro-check.{service,timer}; do
  [ -f "$unit" ] || fail "$unit is missing"
done
# As installed, with the program where they run it: systemd finds nothing to say.
verified=$(systemd-analyze verify --man=no "${system_units[@]}" 2>&1) && [ -z "$verified" ] ||
  fail "systemd-analyze verify: $verified"
grep -qx 'ExecStart=/usr/bin/quillaro-check --self-test %i' \
  /lib/systemd/system/quillaro-self-test@.service || fail "the self-test unit does not run /usr/bin/quillaro-check"
# A drive left alone (no such test, or testing already: status 3) is no failure of the schedule.
grep -qx 'SuccessExitStatus=3 4' /lib/systemd/system/quillaro-self-test@.service ||
  fail "the self-test service fails on a drive it leaves alone"
enabled=$(find /etc/systemd -name 'quillaro*' 2>/dev/null)
[ -z "$enabled" ] || fail "the package enabled $enabled"

# The system timer enabled by the admin on a machine without a drive: its check writes the
# textfile all the same, saying so, and does not fail. (The textfile folder is made here when
# node_exporter's package has not made it.)
textfile_dir=/var/lib/prometheus/node-exporter
if [ ! -d "$textfile_dir" ]; then
  made=$textfile_dir
  [ -d /var/lib/prometheus ] || made=/var/lib/prometheus
  install -d -m 0755 "$textfile_dir"
  trap 'purge; rm -rf "$made"; cleanup' EXIT
fi
printf 'platform = nt\n' >"$work/no-drive.driveset"
install -d -m 0700 /var/lib/quillaro
status=0
/usr/bin/quillaro-check --drive-set "$work/no-drive.driveset" --state /var/lib/quillaro/check-state \
  --textfile "$textfile_dir" >"$work/check.out" 2>&1 || status=$?
[ "$status" -eq 4 ] || fail "the check without a drive exited with $status: $(cat "$work/check.out")"
grep -qx 'quillaro_drives_found{source="quillaro"} 0' "$textfile_dir/quillaro.prom" ||
  fail "the textfile does not say that no drive was found"
grep -qx 'SuccessExitStatus=1 4' /lib/systemd/system/quillaro-check-textfile.service ||
  fail "the textfile service does not take status 4 for success, or takes 2 for it"
timers=(quillaro-check-textfile.timer quillaro-self-test-short.timer quillaro-self-test-extended.timer)
systemctl enable "${timers[@]}" >/dev/null 2>&1
wants=()
for timer in "${timers[@]}"; do
  wants+=("/etc/systemd/system/timers.target.wants/$timer")
  [ -L "${wants[-1]}" ] || fail "systemctl enable made no link for $timer"
done
# The last run of a Persistent= timer, as systemd keeps it once the timer elapsed.
stamps=/var/lib/systemd/timers
[ -d "$stamps" ] || { install -d "$stamps"; trap 'purge; rm -rf "${made:-}"; rm -rf "$stamps"; cleanup' EXIT; }
touch "$stamps/stamp-quillaro-self-test-short.timer"
echo 'quillaro-check state 1' >/var/lib/quillaro/check-state

# A remove takes the metrics away (node_exporter would serve them as current) and keeps the
# admin's choice; the purge after it takes that choice and the check's state.
dpkg --remove quillaro >/dev/null
[ ! -e "$textfile_dir/quillaro.prom" ] || fail "quillaro.prom is left after the remove"
[ -d "$textfile_dir" ] || fail "the remove took the textfile folder"
dpkg --purge quillaro >/dev/null
for link in "${wants[@]}"; do
  [ ! -e "$link" ] && [ ! -L "$link" ] || fail "$link is left after the purge"
done
left=$(find /etc/systemd /var/lib/systemd -name '*quillaro*' 2>/dev/null)
[ -z "$left" ] || fail "systemd files left after the purge: $left"
[ ! -e /var/lib/quillaro ] || fail "/var/lib/quillaro is left after the purge"
for path in "${installed[@]}" "${own_folders[@]}"; do
  # Folders such as /usr/share/icons/hicolor belong to other packages too.
  [ -d "$path" ] && [[ " ${own_folders[*]} " != *" $path "* ]] && continue
  [ ! -e "$path" ] || fail "$path is left after the purge"
done
left=$(getcap -r /usr/libexec /usr/bin /etc/xdg 2>/dev/null | grep -i quillaro || true)
[ -z "$left" ] || fail "capabilities left after the purge: $left"
echo "package: lintian with only explained tags, installed root's with the helper's capabilities, state in the user's home, the check run from /usr/bin, hardened units, its textfile removed with it, purged without a trace"
