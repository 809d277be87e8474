#!/usr/bin/env bash
# The PDF print-outs test_std wrote, read by qpdf and poppler. FOLDER holds
#   print-out.pdf         the drawing area on the drawing printer's A3, then the material list
#                         on the list printer's A4;
#   print-out-frames.pdf  two frames at 1:50, on A3 and A4 printers, then the list on A4;
#   print-out-quotation.pdf  the quotation details alone, on the list printer's A4;
#   print-out-long.pdf    a list of three pages, its rows and totals worked out again by
#                         check_printed_list.py from print-out-long.txt and the price table;
#   print-out-german.pdf  the list printed in German.
# Each file is sound, each page has the paper of its printer, the outline and the creator are
# there, and so are the title block's and the list's texts, both logos and the embedded fonts.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/pdfcheck.sh"

a3="841.89 x 1190.55" a4="595.28 x 841.89"
pdf=$folder/print-out.pdf
check_pages "$pdf" "$a3" "$a4"
check_outline "$pdf" "Drawing;Material list"
check_texts "$pdf" "Scale" "1:50" "Ann (x) \\ include" "Material list" "Put together by: Bo" \
  "Page 1 / 1" "Unit price" "Total price" "Final price" "0.00"
# The shop's logo (300 x 110) and the maker's (360 x 96) on the drawing and on the list.
check_pictures "$pdf" 1 300x110 360x96
check_pictures "$pdf" 2 300x110 360x96
pdf=$folder/print-out-frames.pdf
check_pages "$pdf" "$a3" "$a4" "$a4"
check_outline "$pdf" "Drawings[Drawing 1,Drawing 2];Material list"
check_texts "$pdf" "1:50" "Total price"
pdf=$folder/print-out-quotation.pdf
check_pages "$pdf" "$a4"
check_outline "$pdf" "Quotation details"
check_texts "$pdf" "Quotation storage wall" "Q-2026-0457" "Anna Lindqvist" \
  "Town (North) \\ 3" "4 to 6 weeks" "Total price" "196.35"
pdf=$folder/print-out-long.pdf
check_pages "$pdf" "$a4" "$a4" "$a4"
check_outline "$pdf" "Material list"
python3 "$(dirname "$0")/check_printed_list.py" "$pdf" "$folder/print-out-long.txt" \
  "$(dirname "$0")/../../../home/std/res/common/db"
pdf=$folder/print-out-german.pdf
check_pages "$pdf" "$a4"
# The bookmark in the program's language, the page in the print language.
check_outline "$pdf" "Material list"
check_texts "$pdf" "Materialliste" "Seite 1 / 1" "Zusammengestellt von: Bo" "Beschreibung" "Endpreis"
echo "print-out PDFs checked"
