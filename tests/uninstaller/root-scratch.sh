# A scratch folder for root's install tests, the same wherever the clone sits. Sourced, not run.
# install.sh refuses every folder below one that someone other than root can change (/tmp, or
# a clone in a shared place), which would hide the reason a test means to see. So the folder is
# made fresh below /var/lib, whose whole way from / is checked to be root's and closed to others.
#   root_scratch NAME   makes the folder (mode 755, as /opt) and prints its path
root_scratch() {
  local base=/var/lib dir
  dir=$base
  while :; do
    if [ "$(stat -c %u -- "$dir")" != 0 ] || (( 8#$(stat -c %a -- "$dir") & 8#022 )); then
      echo "root-scratch.sh: $dir is not root's alone; no sound place for the test" >&2
      return 1
    fi
    [ "$dir" = / ] && break
    dir=$(dirname -- "$dir")
  done
  dir=$(mktemp -d -p "$base" "$1.XXXXXX")
  chmod 755 "$dir"
  echo "$dir"
}
