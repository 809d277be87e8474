#!/usr/bin/env bash
# What PrintOutE2E wrote through the PrintOut dialog, read by qpdf and poppler.
# The PDF button's file: the two print-area frames at 1:50 each on its printer's paper (the frame
# placed last, on A4, comes first; the other on A3), then the material list on the list printer's
# A4, under one "Drawings" bookmark with a child per frame; the label of the drawing inside the
# first frame, and the list's rows for the drawing's picture and mirror.
# The Print button's jobs on the tests' CUPS-PDF queue: the same three pages, each a file of its
# own in the queue's output folder, found by the name the test typed as drawn-by and put-together-by
# (printout/printed.txt); they are moved to printout/printed.
# The planner's PDF (printout/texts.pdf): its Text and its tied label, with their umlauts.
# The standard planner's run: its saved drawing, its two PDFs and its two printed jobs.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/../std/common/pdfcheck.sh"

pdf=$folder/printout/frames.pdf
check_pages "$pdf" "595.28 x 841.89" "841.89 x 1190.55" "595.28 x 841.89"
check_outline "$pdf" "Drawings[Drawing 1,Drawing 2];Material list"
check_texts "$pdf" "Material list" "Framed picture 800x50 mm" "Wall mirror with frame 50x50 mm"
for page in 1 2; do
  pdftotext -f "$page" -l "$page" "$pdf" - | grep -qF "1:50" || fail "$pdf: page $page has no 1:50"
done
pdftotext -f 1 -l 1 "$pdf" - | grep -qF "Old label" || fail "$pdf: the label is not on page 1"
echo "the PrintOut dialog's PDF checked"

# The planner's Text and label through File > Print (the product's dialog): one page, the whole
# A4 of the queue's paper (whose printable area is a millimetre narrower), holding both, umlauts
# and all.
pdf=$folder/printout/texts.pdf
check_pages "$pdf" "595.28 x 841.89"
check_outline "$pdf" "Drawing"
text=$(pdftotext -enc UTF-8 "$pdf" -)
for want in "Grüße" "Lärm"; do
  grep -qF -- "$want" <<<"$text" || fail "$pdf: text '$want' missing; the page reads: $text"
done
echo "the Text and the label printed from File > Print checked"

. "$(dirname "$0")/printed.sh"

# check_printed MARK: the printed files of the mark, one page each, of the sizes of want_sizes
# and holding the texts of want_texts (alternatives of a file separated by |).
check_printed() {
  collect_printed "$1" "${#want_sizes[@]}"
  local i f pages size text w wanted
  for i in "${!want_sizes[@]}"; do
    f=${files[$i]}
    pages=$(pdfinfo "$f" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 1 ] || fail "$f: $pages pages, expected 1"
    size=$(pdfinfo "$f" | awk '/size:/ {printf "%d x %d", $3 + 0.5, $5 + 0.5; exit}')
    [ "$size" = "${want_sizes[$i]}" ] || fail "$f: $size, expected ${want_sizes[$i]}"
    text=$(pdftotext -layout "$f" -)
    IFS='|' read -r -a wanted <<<"${want_texts[$i]}"
    for w in "${wanted[@]}"; do grep -qF -- "$w" <<<"$text" || fail "$f: text '$w' missing"; done
  done
}

manifest=$folder/printout/printed.txt
[ -s "$manifest" ] || fail "no print run was recorded in $manifest"
want_sizes=("595 x 842" "842 x 1191" "595 x 842")
want_texts=("1:50|Old label" "1:50" "Material list|Framed picture 800x50 mm|Wall mirror with frame 50x50 mm")
check_printed "$(tr -d '\r\n' <"$manifest")"
rm -f "$manifest"
echo "the PrintOut dialog's print on the queue checked"

# The standard planner's calculation sheet and quotation (CalculationSheetQuotationAnd...): the
# drawing it saved, read apart from the program, holds the prices, totals and quotation texts
# typed, and gives the final price; the PDF has the list with the columns chosen and the
# quotation page with the address as typed and that price; the second PDF lacks the two columns
# taken out; the queue printed the quotation and the list.
final=$(python3 "$(dirname "$0")/../std/common/stddrawing.py" check-calc \
  "$folder/printout/calc.zr" "$folder/printout/calc-expected.json") || fail "the saved calc.zr"
pdf=$folder/printout/calc.pdf
check_pages "$pdf" "595.28 x 841.89" "595.28 x 841.89"
check_outline "$pdf" "Material list;Quotation details"
check_texts "$pdf" "Town (North) \\ 3" "Main street 1" "Quotation storage wall" "4 to 6 weeks" \
  "30 days net" "Thank you for your enquiry." "$final" "Supplier" "Nordhaus (AB)" "P-1" \
  "Framed picture" "Wall mirror with frame"
pdf=$folder/printout/calc-columns.pdf
check_pages "$pdf" "595.28 x 841.89" "595.28 x 841.89"
check_texts "$pdf" "Framed picture" "Town (North) \\ 3" "$final"
text=$(pdftotext -layout "$pdf" -)
for gone in "Supplier" "Nordhaus (AB)" "P-1"; do
  ! grep -qF -- "$gone" <<<"$text" || fail "$pdf: '$gone' is still printed"
done
echo "the calculation sheet's and the quotation's PDFs and the saved drawing checked (final price $final)"
manifest=$folder/printout/calc-printed.txt
[ -s "$manifest" ] || fail "no print run was recorded in $manifest"
want_sizes=("595 x 842" "595 x 842")
want_texts=("Quotation storage wall|Town (North) \\ 3|$final" "Material list|Framed picture|Wall mirror with frame")
check_printed "$(tr -d '\r\n' <"$manifest")"
rm -f "$manifest"
echo "the quotation and the list printed on the queue checked"
