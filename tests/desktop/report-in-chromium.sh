#!/usr/bin/env bash
# Opens the report page the window writes for a real drive, with hostile identify strings, in
# headless Chromium: every attribute row must be in the page's DOM, no injected element may be,
# and no injected script may have run. Leaves the page and a screenshot in OUT-FOLDER.
#   report-in-chromium.sh SAMPLE-REPORT BLOB OUT-FOLDER
set -euo pipefail
sample=$1
blob=$2
out=$3

chromium=$(command -v chromium || true)
[ -n "$chromium" ] || { echo "SKIPPED: chromium is not installed"; exit 77; }

mkdir -p "$out"
rm -f "$out"/*
page=$out/SMART_Values.htm
"$sample" "$blob" "$out"
profile=$(mktemp -d /tmp/quillaro-chromium-XXXXXX)
trap 'rm -rf "$profile"' EXIT
browse() {
    # Root needs --no-sandbox; the profile folder keeps the user's own Chromium out of it.
    timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --no-first-run \
        --user-data-dir="$profile" --hide-scrollbars --window-size=800,1100 "$@" \
        "file://$(realpath "$page")" 2>/dev/null
}
browse --dump-dom >"$out/dom.html"
browse --screenshot="$out/report.png" >/dev/null
[ -s "$out/report.png" ] || { echo "no screenshot" >&2; exit 1; }

fail() { echo "FAILED: $*" >&2; exit 1; }
dom=$(cat "$out/dom.html")
grep -q "<title>SMART Values</title>" <<<"$dom" || fail "the title changed: a script ran"
grep -qi "<script\|<img\|<b>bold" <<<"$dom" && fail "an injected element is in the DOM"
grep -qF "Model: &lt;script&gt;" <<<"$dom" || fail "the model is not shown as text"
grep -qF "Serial Number: A&amp;B &lt;b&gt;bold&lt;/b&gt;" <<<"$dom" || fail "serial not shown as text"
rows=0
while IFS=$'\t' read -r name value; do
    grep -qF "<td width=\"50%\">$name</td><td width=\"50%\">$value</td>" <<<"$(tr -d '\n\r' <<<"$dom")" \
        || fail "row $name = $value is not in the DOM"
    rows=$((rows + 1))
done <"$out/rows.txt"
echo "$rows attribute rows in the DOM; screenshot: $out/report.png"
