#!/usr/bin/env bash
# Checks that imports run one way: window/ over monitor/ and desktop/, these over drive/, and
# drive/ over platform/; nothing lower includes anything higher. desktop/ may read monitor/'s
# records (the report walks the shown rows), never the other way round. The two separate
# programs stay apart: the uninstaller reaches only the platform's registry calls. Qt is
# included only in qt/ folders: the logic above them runs without a display.
#   check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [platform]="platform"
  [drive]="drive platform"
  [monitor]="monitor drive platform"
  [desktop]="desktop monitor drive platform"
  [window]="window monitor desktop drive platform"
  [tools]="tools desktop drive platform"
  [bench]="window monitor desktop drive platform"
  [installer]="installer platform"
  [uninstaller]="uninstaller platform"
)

mapfile -t sources < <(find "${!allowed[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# A header that CMake writes from a template (X.h.in) belongs to the template's folder.
mapfile -t headers < <(printf '%s\n' "${sources[@]}" | grep '\.h$'
                       find "${!allowed[@]}" -type f -name '*.h.in' | sed 's/\.in$//')

failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

for file in "${sources[@]}"; do
  layer=${file%%/*}
  while IFS= read -r name; do
    if [ -f "$(dirname "$file")/$name" ]; then
      candidates=("$(dirname "$file")/$name")
    else
      mapfile -t candidates < <(printf '%s\n' "${headers[@]}" |
        awk -v name="$name" '$0 == name || substr($0, length($0) - length(name)) == "/" name')
    fi
    [ ${#candidates[@]} -gt 0 ] || { fail "$file: cannot find \"$name\""; continue; }
    ok=0
    for candidate in "${candidates[@]}"; do
      [[ " ${allowed[$layer]} " == *" ${candidate%%/*} "* ]] && ok=1
    done
    [ $ok -eq 1 ] || fail "$file: $layer/ must not include ${candidates[0]}"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")

  if [[ "/$file" != */qt/* ]] && grep -q '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    fail "$file: Qt outside a qt/ folder"
  fi
done

if [ $failures -gt 0 ]; then
  echo "$failures import(s) against the layers"
  exit 1
fi
echo "imports run one way (${#sources[@]} files)"
