#!/usr/bin/env bash
# The notification area of desktops whose panels show StatusNotifierItems (KDE Plasma, GNOME with
# the AppIndicator extension, Wayland panels), on recorded drives through the simulated driver:
# a private session bus with Debian's headless status-notifier-watcher and a host registered by
# hand, and icewm with its XEmbed tray switched off, so that the bus is the only way to an icon.
#   - No watcher: a first start, which writes the state file for the restore starts below.
#   - The watcher started before the program: the restore start registers its item, with the
#     program's tip, and retires; activating the item through the bus brings the window back.
#     Closing the window takes the item off the watcher's list.
#   - The watcher started 2 s after the program (a panel that loses the race with the autostart
#     at login): the window stays on the screen and in the taskbar until then, the item ends up
#     registered, minimising now hides the window, and activating the item brings it back.
#   - The watcher ends while the window hides in its item: the window comes back, in the
#     taskbar; the watcher back, the window stays until minimised into the new item.
#   sni-e2e.sh PROGRAM REAL_DRIVES_DIR OUTPUT_DIR SEND_CLOSE_REQUEST
set -euo pipefail
source "$(dirname "$0")/../support/window-test.sh" "$@"
write_drive_set "$work/drives.driveset" "$drives" 'Primary Master=ST9100821AS--3.CME'

# A window manager with a taskbar but no XEmbed notification area.
mkdir -p "$work/home/.icewm"
echo 'TaskBarEnableSystemTray=0' >"$work/home/.icewm/preferences"
start_window_manager
sleep 0.5
! xdotool search --classname '^SystemTray$' >/dev/null 2>&1 || fail "icewm shows its XEmbed tray"

# The session bus of this test alone.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
pids+=("${bus##*$'\n'}")

watcher_call() { # METHOD ARGUMENTS...
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher -m "$@"
}
watcher_property() { watcher_call org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1"; }
watcher_pid=
start_watcher() {
  status-notifier-watcher >>"$out/watcher.log" 2>&1 &
  watcher_pid=$!
  pids+=("$watcher_pid")
  wait_until "the watcher did not come on the bus" eval 'watcher_property IsStatusNotifierHostRegistered >/dev/null 2>&1'
  watcher_call org.kde.StatusNotifierWatcher.RegisterStatusNotifierHost org.kde.StatusNotifierHost-test >/dev/null
  [ "$(watcher_property IsStatusNotifierHostRegistered)" = '(<true>,)' ] || fail "no host registered"
}
stop_watcher() {
  kill "$watcher_pid"
  wait "$watcher_pid" 2>/dev/null || true
}
# The bus names of the registered items, one a line.
registered_items() { watcher_property RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'"; }
item_registered() { [ -n "$(registered_items)" ]; }
no_item_registered() { [ -z "$(registered_items)" ]; }
item_call() { gdbus call --session -d "$(registered_items | head -n 1)" -o /StatusNotifierItem -m "$@"; }

start_program() {
  (cd / && exec env QUILLARO_DRIVE_SET="$work/drives.driveset" "$program") >>"$out/program.log" 2>&1 &
  pids+=($!)
  program_pid=$!
}
window() { xdotool search --onlyvisible --name '^Quillaro v1\.0$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(window)" ]; }
hidden() { ! shown; }
wait_until() {
  local what=$1
  shift
  for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
close_window() {
  "$send_close" "$(window)"
  await_program_end 10 || fail "the program did not end when its window closed"
}
shoot() { import -window root "$out/$1.png"; echo "screenshot: $out/$1.png"; }
# Minimises the window into the item, out of the taskbar, and activates the item to bring it back.
hide_in_item_and_back() { # ITEM (its name in the messages)
  xdotool windowminimize "$(window)"
  wait_until "minimising does not hide the window in the $1" hidden
  wait_until "the window hidden in the $1 is in the taskbar" eval '[ "$(task_buttons)" -eq 0 ]'
  item_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
  wait_until "activating the $1 shows no window" shown
}

# A first start, for the state file.
start_program
wait_until "the first start shows no window" shown
wait_until "no state file after the first start" test -s "$state_file"
close_window

# The watcher first: the restore start registers its item and retires.
start_watcher
start_program
wait_until "the restore start registers no item" item_registered
[ "$(item_call org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip)" = \
  "(<('', @a(iiay) [], 'KEMRO Quillaro v1.0', '')>,)" ] || fail "the item's tip: $(item_call \
  org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip)"
sleep 1
hidden || fail "the restore start stays on the screen though a panel shows its item"
item_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
wait_until "activating the item shows no window" shown
sleep 0.5
[ "$(task_buttons)" -eq 0 ] || fail "the window restored from the item is in the taskbar"
shoot restored-by-item
close_window
wait_until "the item stayed registered after the program ended" no_item_registered
echo "watcher before: item registered, window retired, brought back by Activate"

# The watcher 2 s after the program: the window stays reachable until the item is registered.
stop_watcher
start_program
wait_until "without a notification area the restore start shows no window" shown
sleep 0.5
[ "$(task_buttons)" -eq 1 ] || fail "without a notification area the window is not in the taskbar"
sleep 1.5
start_watcher
wait_until "the item was not registered with the watcher that started later" item_registered
shown || fail "the window left the screen when the watcher started"
hide_in_item_and_back "late item"

# The panel ends while the window hides in its item: the window comes back on the screen and
# into the taskbar. When the panel returns the window stays; minimising hides it in the new item.
xdotool windowminimize "$(window)"
wait_until "minimising does not hide the window in the item" hidden
stop_watcher
wait_until "the window stays hidden when the panel goes" shown
sleep 0.5
[ "$(task_buttons)" -eq 1 ] || fail "the window back from the gone panel is not in the taskbar"
start_watcher
wait_until "the item was not registered with the panel that came back" item_registered
sleep 0.5
shown || fail "the window left the screen when the panel came back"
hide_in_item_and_back "new item"
close_window
! grep -E 'runtime error|Sanitizer' "$out/program.log" || fail "the sanitizers objected"
echo "watcher after: item registered late, the window hid in it and came back; back on the screen when the watcher went"
