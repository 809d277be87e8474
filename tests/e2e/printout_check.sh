#!/usr/bin/env bash
# The PDF that PrintOutE2E wrote through the PrintOut dialog's PDF button, read by qpdf and
# poppler: the two print-area frames at 1:50 each on its printer's paper (the frame placed last,
# on A4, comes first; the other on A3), then the material list on the list printer's A4, under
# one "Drawings" bookmark with a child per frame; the label of the drawing inside the first
# frame, and the list's rows for the drawing's picture and mirror.
set -euo pipefail
folder=${1:?folder}
. "$(dirname "$0")/../std/common/pdfcheck.sh"

pdf=$folder/printout/frames.pdf
check_pages "$pdf" "595 x 842" "842 x 1191" "595 x 842"
check_outline "$pdf" "Drawings[Drawing 1,Drawing 2];Material list"
check_texts "$pdf" "Material list" "Framed picture 800x50 mm" "Wall mirror with frame 50x50 mm"
for page in 1 2; do
  pdftotext -f "$page" -l "$page" "$pdf" - | grep -qF "1:50" || fail "$pdf: page $page has no 1:50"
done
pdftotext -f 1 -l 1 "$pdf" - | grep -qF "Old label" || fail "$pdf: the label is not on page 1"
echo "the PrintOut dialog's PDF checked"
