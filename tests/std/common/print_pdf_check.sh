#!/usr/bin/env bash
# The PDF print-out test_std wrote, read by qpdf and poppler: the file is sound, the drawing page
# has the A3 paper of the drawing printer and the list page the A4 of the list printer, the
# outline holds "Drawing" and "Material list", the creator names the program, the texts of the
# title block and the list's labels and zero totals are there, and the fonts are listed.
set -euo pipefail
pdf=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$pdf" ] || fail "no file $pdf"
qpdf --check "$pdf" >/dev/null || fail "qpdf --check"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "pages: $pages"
size() { pdfinfo -f "$1" -l "$1" "$pdf" | awk '/size:/ {printf "%d x %d", $4 + 0.5, $6 + 0.5; exit}'; }
[ "$(size 1)" = "842 x 1191" ] || fail "page 1 is $(size 1), not A3"
[ "$(size 2)" = "595 x 842" ] || fail "page 2 is $(size 2), not A4"
pdfinfo "$pdf" | grep -q '^Creator: *Ostravend' || fail "creator"
qpdf --json --json-key=outlines "$pdf" | python3 -c '
import json, sys
titles = [o["title"] for o in json.load(sys.stdin)["outlines"]]
assert titles == ["Drawing", "Material list"], titles
' || fail "outline"
text=$(pdftotext -layout "$pdf" -)
for want in "Scale" "1:50" "Ann (x) \\ include" "Material list" "Put together by: Bo" "Page 1 / 1" "Total price" "Unit price" "Final price" "0.00"; do
  grep -qF -- "$want" <<<"$text" || fail "text '$want' missing"
done
[ "$(pdffonts "$pdf" | tail -n +3 | wc -l)" -ge 1 ] || fail "no fonts"
echo "print-out PDF checked"
