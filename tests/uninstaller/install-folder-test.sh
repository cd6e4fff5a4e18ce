#!/usr/bin/env bash
# Root's install for all users against another user who tries to steer it into a folder of
# theirs (a throwaway user id without an account, acting through setpriv), or a group that can
# change a folder of root's. Each row must end with the install refused for the reason the row
# is about, nothing installed, and nothing new on the disk at all:
#   shared     FOLDER under a folder anyone may write (sticky, as /tmp). The other user makes
#              FOLDER, mode 0777, in the window between the check and the install: the hook is
#              a `cmake` first on the PATH that does so before it runs the real install.
#   theirs     FOLDER already there, the other user's and open to everyone.
#   group-way  FOLDER below a folder of root's that its group can write (0775).
#   group      FOLDER already there, root's, and its group can write it (0775).
#   newline    FOLDER "q<newline>x" beside the other user's open folder "q<newline>x", where
#              cutting the name at the newline would check a folder that is not there.
#   tab, backslash, percent
#              names that the start and menu entries cannot hold as they stand.
#   install-folder-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
[ "$(id -u)" -eq 0 ] || { echo "needs root, to install for all users and to act as another user"; exit 77; }
source "$(dirname "$0")/root-scratch.sh"
work=$(root_scratch quillaro-install-folder-test)
trap 'rm -rf -- "$work"' EXIT
source "$build_dir/installation-names.sh"

fail() { echo "FAIL: $*"; exit 1; }

other=64200
while getent passwd "$other" >/dev/null || getent group "$other" >/dev/null; do other=$((other + 1)); done

# The hook: the other user's move, made once, just before the first install step.
mkdir "$work/hook"
cat > "$work/hook/cmake" <<EOF
#!/bin/sh
if [ "\$1" = --install ] && [ -n "\${STEER_INTO:-}" ] && [ ! -e "$work/hook/done" ]; then
  touch "$work/hook/done"
  setpriv --reuid=$other --regid=$other --clear-groups sh -c 'mkdir -- "\$1" && chmod 777 -- "\$1"' sh "\$STEER_INTO" || true
fi
exec $(command -v cmake) "\$@"
EOF
chmod 755 "$work/hook/cmake"

export QUILLARO_INSTALL_FROM=$build_dir
export QUILLARO_SYSTEM_AUTOSTART_DIR=$work/autostart
export QUILLARO_APPLICATIONS_DIR=$work/applications
mkdir -m 1777 "$work/shared"
mkdir -m 755 "$work/opt"
mkdir -m 777 "$work/opt/theirs" "$work/opt/q"$'\n'"x"
chown "$other:$other" "$work/opt/theirs" "$work/opt/q"$'\n'"x"
mkdir -m 775 "$work/opt/group"
chmod 775 "$work/opt/group" # whatever the umask

# Everything on the disk here but the hook, its log and the other user's move.
snapshot() { (cd "$work" && find . ! -path './hook*' ! -path ./log ! -path ./shared/quillaro | sort); }

while IFS='|' read -r row folder steer reason; do
  folder=${folder//<newline>/$'\n'} folder=${folder//<tab>/$'\t'}
  rm -f "$work/hook/done"
  before=$(snapshot)
  if STEER_INTO=$steer PATH="$work/hook:$PATH" \
       bash "$source_dir/scripts/install.sh" "$folder" >"$work/log" 2>&1; then
    fail "$row: installed into $(printf %q "$folder")"
  fi
  stray=$(find "$work/shared" "$work/opt" -mindepth 2)
  [ -z "$stray" ] || fail "$row: installed $stray"
  [ "$before" = "$(snapshot)" ] || fail "$row: the install made $(diff <(echo "$before") <(snapshot))"
  grep -qF -- "$reason" "$work/log" || fail "$row: refused for another reason than \"$reason\": $(cat "$work/log")"
  echo "$row: refused: $(grep -F -- "$reason" "$work/log")"
done <<EOF
shared|$work/shared/quillaro|$work/shared/quillaro|$work/shared can be changed by others (mode 1777)
theirs|$work/opt/theirs||$work/opt/theirs belongs to user $other,
group-way|$work/opt/group/quillaro||$work/opt/group can be changed by others (mode 775)
group|$work/opt/group||$work/opt/group can be changed by others (mode 775)
newline|$work/opt/q<newline>x||without quotes, backslashes, percent signs or control characters
tab|$work/opt/q<tab>x||without quotes, backslashes, percent signs or control characters
backslash|$work/opt/q\\x||without quotes, backslashes, percent signs or control characters
percent|$work/opt/q%x||without quotes, backslashes, percent signs or control characters
EOF
