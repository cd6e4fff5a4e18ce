#!/usr/bin/env bash
# Fails when a test of the build folder carries none, or more than one, of the labels that say
# what it needs (see tests/CMakeLists.txt), so that picking tests by label (scripts/test.sh
# --quick runs those labelled unit) leaves none out and runs none it cannot. Run by the test
# command after the build, before the tests: listing them rewrites ctest's log.
#   check-labels.sh BUILD_DIR
set -euo pipefail
build=$1

names() { ctest --test-dir "$build" --show-only "$@" | sed -n 's/^ *Test *#[0-9]*: //p'; }
all=$(names | sort)
labelled=$(for label in unit display root vm wine fuzz; do names --label-regex "^$label\$"; done | sort)

unlabelled=$(comm -23 <(echo "$all") <(echo "$labelled" | uniq))
twice=$(uniq -d <<<"$labelled")
if [ -n "$unlabelled$twice" ]; then
  [ -z "$unlabelled" ] || printf 'No label (unit, display, root, vm, wine or fuzz):\n%s\n' "$unlabelled"
  [ -z "$twice" ] || printf 'More than one label:\n%s\n' "$twice"
  exit 1
fi
echo "Every test carries one label."
