#!/usr/bin/env bash
# The PDF that the quotation's print dialog wrote in PrintOutE2E, read by qpdf and poppler: the
# drawing page on the printable area of the drawing printer's A4, which the queue gives in whole
# millimetres (209 by 297 mm: 592 by 842 points), then the quotation list on the whole A4 (no
# list printer was stored when it was written) in the print language, Swedish; the bookmarks
# "Drawing" and "Offert"; the customer taken from the customer file on both pages. The list holds the probe's five articles and the final price worked out by hand:
# 2 x 365 + 3 x 129 + 2 x 49 + 395 + 2 x 149 = 1908, rounded up to the next 10 above 1000: 1910.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/../std/common/pdfcheck.sh"

pdf=$folder/printout/quotation-dialog.pdf
check_pages "$pdf" "592 x 842" "595 x 842"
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
