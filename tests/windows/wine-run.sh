#!/usr/bin/env bash
# Runs a Windows program in Wine, in the project's prefix, and passes on its output and exit
# status. The output goes through files: Wine's own service processes inherit the program's
# standard handles and outlive it by seconds, and a caller reading a pipe would wait for them.
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
prepare_wine_prefix

output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
status=0
"$wine64" "$@" >"$output/out" 2>"$output/err" </dev/null || status=$?
cat "$output/out"
cat "$output/err" >&2
exit $status
