# Drive sets over the recorded real drives, for the tests that start the real programs. Sourced.
#   write_drive_set FILE DRIVES_DIR 'POSITION=DUMP'...
# writes a drive set with each position present and served by the dump's blob, e.g.
#   write_drive_set "$work/drives.driveset" "$drives" 'Primary Master=ST9100821AS--3.CME'
write_drive_set() {
  local file=$1 drives=$2 entry separator=
  shift 2
  : >"$file"
  for entry in "$@"; do
    printf '%s[%s]\npresent\nblob = %s/%s/blob\n' "$separator" "${entry%%=*}" "$drives" \
      "${entry#*=}" >>"$file"
    separator=$'\n'
  done
}
