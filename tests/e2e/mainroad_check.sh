#!/usr/bin/env bash
# The quotation of the main road on Dravik Design (MainRoadE2E), read back by qpdf and poppler:
# the PDF as q5road_pdf_check.sh reads it (every row of the calculation, priced, summed and
# rounded), in the user's English (the group heading, "Final price"), with no row at 0; and the
# copy printed on the tests' queue, found by the customer's name the test gave it
# (mainroad/road-printed.txt), with the same rows and final price.
set -euo pipefail
folder=${1:?folder}
here=$(dirname "$0")
bash "$here/q5road_pdf_check.sh" "$folder" mainroad/road
. "$here/../std/common/pdfcheck.sh"

pdf=$folder/mainroad/road-quotation.pdf rows=$folder/mainroad/road-quotation-rows.txt
text=$(pdftotext -layout "$pdf" -)
for want in "Quotation" "Q5 wire shelving" "Final price" "Page 1 of 1"; do
  grep -qF -- "$want" <<<"$text" || fail "$pdf: not in English, no '$want': $text"
done
while IFS=$'\t' read -r article quantity unit key; do
  awk -v u="$unit" 'BEGIN { exit !(u > 0) }' || fail "$article ($key) is priced $unit"
done <"$rows"
final=$(grep -E "Final price" <<<"$text" | grep -oE "[0-9][0-9 .,]*[0-9]" | tail -1)

. "$here/printed.sh"
manifest=$folder/mainroad/road-printed.txt
[ -s "$manifest" ] || fail "no print run was recorded in $manifest"
mark=$(tr -d '\r\n' <"$manifest")
collect_printed "$mark" 1
printed=$(pdftotext -layout "${files[0]}" -)
while IFS=$'\t' read -r article quantity unit key; do
  grep -Eq "^ *$quantity +$article .* $unit +[0-9]" <<<"$printed" \
    || fail "${files[0]}: no row $quantity x $article at $unit: $printed"
done <"$rows"
grep -F "Final price" <<<"$printed" | grep -qF -- "$final" \
  || fail "${files[0]}: the final price is not $final: $printed"
rm -f "$manifest"
echo "the main road's quotation checked: the PDF and the printed copy, in English, final price $final"
