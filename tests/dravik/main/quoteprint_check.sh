#!/usr/bin/env bash
# The quotation PDFs test_dravik wrote, read by qpdf and poppler. quotation-de.pdf: one
# sound A4 page (no list printer is stored), the outline "Angebot", and the German texts of the
# head, the rows and the totals with the final price worked out by hand: two shelves of 129
# (258, to the cent: only the final price is rounded), a rail without a price ("---"), a frame of
# 450; the list total 708 rounded up to the next 50 gives 750, written "750,-" in German. The
# drawing pages: the title block in German, and a label of the drawing made from the resources
# in German too.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/../../std/common/pdfcheck.sh"

pdf=$folder/quotation-de.pdf
check_pages "$pdf" "595.28 x 841.89"
check_outline "$pdf" "Angebot"
check_texts "$pdf" "Angebot" "Seite 1 von 1" "Lena Berg (Nord)" "Storgatan 1" "Dravik Example AB" \
  "402.060.21" "404.060.40" "421.060.31" "Einzelpreis" "129,-" "258,-" "---" "450,-" \
  "Endpreis" "750,-" "Alle Preise enthalten die Mehrwertsteuer." "Lieferzeit" "4 Wochen" \
  "Zahlungsbedingungen" "30 Tage netto" "Unterschrift des Kunden"
# 25 rooms over three pages, each numbered against the counted three.
pdf=$folder/quotation-long.pdf
check_pages "$pdf" "595.28 x 841.89" "595.28 x 841.89" "595.28 x 841.89"
check_texts "$pdf" "Seite 1 von 3" "Seite 2 von 3" "Seite 3 von 3" "Summe Raum" "Endpreis"
pdf=$folder/quotation-de.pdf
# Not the program's English.
if pdftotext -layout "$pdf" - | grep -q "Final price"; then fail "$pdf: English final price"; fi
# The drawing page's title block in German: scale, time, approval and number lines, the company
# and the customer.
pdf=$folder/drawing-de.pdf
check_pages "$pdf" "595.28 x 841.89"
check_texts "$pdf" "1:50" "Uhrzeit" "Freigegeben" "Zeichnungs-Nr." "Dravik Example AB" "Lagergatan 7" \
  "Lena Berg (Nord)" "Storgatan 1" "111 22 Exempelby"
# The drawing's own label in the print language too, not in the program's English.
pdf=$folder/drawing-labels-de.pdf
check_pages "$pdf" "595.28 x 841.89"
check_texts "$pdf" "Zusatzartikel" "1:50"
if pdftotext "$pdf" - | grep -q "Extra articles"; then fail "$pdf: the label in English"; fi
echo "quotation PDF: ok"
