#!/usr/bin/env bash
# What StdObjectsE2E printed from File > Print: a furnished two-storey building on one A4 page.
# Levels never print: the page holds none of the storeys' names (listed beside the PDF by the
# test) and none of the level's outline grey or its label's yellow marker, while the box standing
# on the ground storey prints in its colour.
set -euo pipefail
folder=${1:?folder}/stdobjects
. "$(dirname "$0")/../std/common/pdfcheck.sh"

pdf=$folder/levels.pdf
[ -s "$pdf" ] || fail "no file $pdf"
qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "$pdf: $pages pages, expected 1"
names=$folder/levels-pdf-names.txt
[ -s "$names" ] || fail "no list of the storeys' names $names"
text=$(pdftotext -enc UTF-8 "$pdf" -)
while read -r name; do
  [ -n "$name" ] || continue
  if grep -qF -- "$name" <<<"$text"; then fail "$pdf: the storey's name '$name' is printed"; fi
done <"$names"
# Rendered without smoothing, each drawn colour stays itself: counted per colour in the pixels.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pdftoppm -r 100 -aa no -aaVector no -f 1 -l 1 -png "$pdf" "$tmp/page" || fail "pdftoppm $pdf"
counts=$(convert "$tmp"/page*.png -alpha off -depth 8 txt:- |
  awk 'NR > 1 { c = $3; sub(/^#/, "", c); n[substr(c, 1, 6)]++ }
       END { printf "%d %d %d\n", n["DEC496"], n["919191"], n["FFD000"] }')
cp "$tmp"/page*.png "$folder/levels-pdf-page.png"
read -r box outline marker <<<"$counts"
[ "$box" -gt 0 ] || fail "$pdf: the box on the ground storey is not printed"
[ "$outline" = 0 ] || fail "$pdf: $outline pixels of the level's outline grey"
[ "$marker" = 0 ] || fail "$pdf: $marker pixels of the level label's marker"
echo "the levels' PDF checked: the box printed, no storey outline, label or name"
