#!/usr/bin/env bash
# The PDF that the quotation's print dialog wrote in PrintOutE2E, read by qpdf and poppler: the
# drawing page on the whole A4 of the drawing printer (its printable area, which the queue gives
# in whole millimetres, 209 by 297 mm, placed at its offset), then the quotation list on A4 (no
# list printer was stored when it was written) in the print language the quotation information
# chose, Swedish; the bookmarks
# "Drawing" and "Offert"; the customer taken from the customer file on both pages. The list holds the probe's five articles and the final price worked out by hand:
# 2 x 365 + 3 x 129 + 2 x 49 + 395 + 2 x 149 = 1908, rounded up to the next 10 above 1000: 1910.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/../std/common/pdfcheck.sh"

pdf=$folder/printout/quotation-dialog.pdf
check_pages "$pdf" "595.28 x 841.89" "595.28 x 841.89"
check_outline "$pdf" "Drawing;Offert"
check_texts "$pdf" "Offert" "Sida 1 av 1" "401.200.15" "402.060.21" "409.000.05" "421.060.31" \
  "423.030.31" "Slutpris" "Alla priser inklusive moms."
list=$(pdftotext -f 2 -l 2 -layout "$pdf" -)
grep -Eq "Slutpris.*1[ .]?910" <<<"$list" || fail "$pdf: no final price 1910 on the list: $list"
pdftotext -f 1 -l 1 "$pdf" - | grep -q "1:" || fail "$pdf: the drawing page shows no scale"
# The customer chosen from the customer file heads the list and stands in the drawing's title
# block, beside the title block's labels in Swedish.
grep -q "Nordhem Bygg AB" <<<"$list" || fail "$pdf: no customer on the list: $list"
grep -q "Hamngatan 4" <<<"$list" || fail "$pdf: no customer address on the list"
drawing=$(pdftotext -f 1 -l 1 "$pdf" -)
for text in "Nordhem Bygg AB" "Skala" "Tid" "Ritningsnr"; do
  grep -q "$text" <<<"$drawing" || fail "$pdf: the drawing page lacks $text: $drawing"
done
echo "the quotation print dialog's PDF checked"

# Print with three copies of the drawing on the tests' queue: the drawing job's file holds three
# drawing pages with the customer, the list job's file the customer, the articles and the final
# price. The files are found by the mark the test put in the customer's name
# (printout/quotation-printed.txt).
. "$(dirname "$0")/printed.sh"
manifest=$folder/printout/quotation-printed.txt
[ -s "$manifest" ] || fail "no print run was recorded in $manifest"
mark=$(tr -d '\r\n' <"$manifest")
collect_printed "$mark" 2
drawing=${files[0]} list=${files[1]}
pages=$(pdfinfo "$drawing" | awk '/^Pages:/ {print $2}')
[ "$pages" = 3 ] || fail "$drawing: $pages pages, expected the drawing's three copies"
for page in 1 2 3; do
  text=$(pdftotext -f "$page" -l "$page" "$drawing" -)
  for want in "Nordhem Bygg AB $mark" "Skala"; do
    grep -qF -- "$want" <<<"$text" || fail "$drawing: page $page lacks '$want': $text"
  done
done
pages=$(pdfinfo "$list" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "$list: $pages pages, expected the list's one"
text=$(pdftotext -layout "$list" -)
for want in "Nordhem Bygg AB $mark" "Hamngatan 4" "401.200.15" "402.060.21" "409.000.05" \
  "421.060.31" "423.030.31" "Sida 1 av 1"; do
  grep -qF -- "$want" <<<"$text" || fail "$list: text '$want' missing: $text"
done
grep -Eq "Slutpris.*1[ .]?910" <<<"$text" || fail "$list: no final price 1910: $text"
rm -f "$manifest"
echo "the quotation printed on the queue checked: three drawing pages and the list"
