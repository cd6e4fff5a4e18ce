#!/usr/bin/env bash
# Checks that imports run one way: window/ over desktop/, desktop/ over captions/, captions/ over
# monitor/, monitor/ over drive/, and drive/ over platform/; nothing lower includes anything
# higher. captions/ makes texts from the records below it (the report walks monitor/'s shown
# rows) and keeps no state: whatever shows a text sits above it. The two separate
# programs stay apart: the uninstaller reaches only the platform's registry calls. Qt is
# included only in qt/ folders: the logic above them runs without a display.
# Inside platform/ the same holds between its concern folders (platform_uses below), and a
# concern's interface and pure middle never reach down into a back end (linux/, windows/, qt/,
# sim/): only a back end of the same concern and kind may include one (and the Qt back ends,
# which run on Linux, the Linux handles of base/), or the code that puts a concern's back ends
# together (a program's main, the machine's choice of back end).
#   check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [platform]="platform"
  [drive]="drive platform"
  [monitor]="monitor drive platform"
  [captions]="captions monitor drive platform"
  [desktop]="desktop captions monitor drive platform"
  [window]="window desktop captions monitor drive platform"
  [tools]="tools desktop captions monitor drive platform"
  [bench]="window desktop captions monitor drive platform"
  [fuzz]="fuzz tools monitor drive platform"
  [installer]="installer platform"
  [uninstaller]="uninstaller platform"
)

declare -A platform_uses=(
  [base]=""
  [clock]="base"
  [files]="base"
  [msgbox]="base"
  [tray]="base"
  [volumes]="base"
  [windowing]="base"
  [registry]="base files"
  [disk]="base files"
)

# "CONCERN KIND" of a file under platform/: KIND is the back end's folder, or top for the
# concern's interface and middle.
platform_place() {
  local rest=${1#platform/} kind=top
  local concern=${rest%%/*} below=${rest#*/}
  case ${below%%/*} in
    linux|windows|qt|sim) [[ $below == */* ]] && kind=${below%%/*} ;;
  esac
  echo "$concern $kind"
}

# Why FILE may not include TARGET, both under platform/; nothing when it may. A program's main
# and the machine's choice of back end (Machine*.cpp) put a concern's back ends together, so
# they may include any of them.
platform_refusal() {
  local from to
  read -r -a from <<<"$(platform_place "$1")"
  read -r -a to <<<"$(platform_place "$2")"
  local name=${1##*/}
  if [ "${from[0]}" != "${to[0]}" ] && [[ " ${platform_uses[${from[0]}]-} " != *" ${to[0]} "* ]]; then
    echo "platform/${from[0]}/ must not include $2"
  elif [ "${to[1]}" != top ] && [ "${from[1]}" != "${to[1]}" ] &&
       ! [ "${from[1]} ${to[0]} ${to[1]}" = "qt base linux" ] &&
       ! { [ "${from[0]}" = "${to[0]}" ] && [[ $name == Machine*.cpp || $name == *Main.cpp ]]; }; then
    echo "${from[1]} code must not reach into the back end $2"
  fi
}

mapfile -t sources < <(find "${!allowed[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# A header that CMake writes from a template (X.h.in) belongs to the template's folder.
mapfile -t headers < <(printf '%s\n' "${sources[@]}" | grep '\.h$'
                       find "${!allowed[@]}" -type f -name '*.h.in' | sed 's/\.in$//')

# Every header under each name an include may give it: its path, and each shorter tail of it
# that starts after a slash.
declare -A headers_named=()
for header in "${headers[@]}"; do
  tail=$header
  while true; do
    headers_named[$tail]+="$header"$'\n'
    [[ $tail == */* ]] || break
    tail=${tail#*/}
  done
done

failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
while IFS= read -r line; do
  file=${line%%:*}
  [[ ${line#*:} =~ $include ]] || continue
  name=${BASH_REMATCH[1]}
  layer=${file%%/*}
  if [ -f "${file%/*}/$name" ]; then
    candidates=("${file%/*}/$name")
  elif [ -n "${headers_named[$name]:-}" ]; then
    mapfile -t candidates <<<"${headers_named[$name]%$'\n'}"
  else
    fail "$file: cannot find \"$name\""
    continue
  fi
  ok=0 refusal=""
  for candidate in "${candidates[@]}"; do
    [[ " ${allowed[$layer]} " == *" ${candidate%%/*} "* ]] || continue
    if [ "$layer" = platform ] && [ "${candidate%%/*}" = platform ]; then
      refusal=$(platform_refusal "$file" "$candidate")
      [ -n "$refusal" ] && continue
    fi
    ok=1
  done
  [ $ok -eq 1 ] || fail "$file: ${refusal:-$layer/ must not include ${candidates[0]}}"
done < <(grep -HE "$include" "${sources[@]}")

while IFS= read -r file; do
  [[ "/$file" == */qt/* ]] || fail "$file: Qt outside a qt/ folder"
done < <(grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "${sources[@]}")

if [ $failures -gt 0 ]; then
  echo "$failures import(s) against the layers"
  exit 1
fi
echo "imports run one way (${#sources[@]} files)"
