#!/usr/bin/env bash
# The PDF print-outs test_std wrote, read by qpdf and poppler. FOLDER holds
#   print-out.pdf         the drawing area on the drawing printer's A3, then the material list
#                         on the list printer's A4;
#   print-out-frames.pdf  two frames at 1:50, on A3 and A4 printers, then the list on A4.
# Each file is sound, each page has the paper of its printer, the outline and the creator are
# there, and so are the title block's and the list's texts and the fonts.
set -euo pipefail
folder=${1:?folder}
fail() { echo "FAIL: $*" >&2; exit 1; }

# pdf sizes... : the file's pages have these sizes ("842 x 1191" A3, "595 x 842" A4).
check_pages() {
  local pdf=$1; shift
  [ -s "$pdf" ] || fail "no file $pdf"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
  local pages; pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" = "$#" ] || fail "$pdf: $pages pages, expected $#"
  local i=1 size
  for want in "$@"; do
    size=$(pdfinfo -f "$i" -l "$i" "$pdf" | awk '/size:/ {printf "%d x %d", $4 + 0.5, $6 + 0.5; exit}')
    [ "$size" = "$want" ] || fail "$pdf: page $i is $size, expected $want"
    i=$((i + 1))
  done
  pdfinfo "$pdf" | grep -q '^Creator: *Ostravend' || fail "$pdf: creator"
  [ "$(pdffonts "$pdf" | tail -n +3 | wc -l)" -ge 1 ] || fail "$pdf: no fonts"
}

# pdf outline: the outline as "title[kid,kid]" entries joined by ";".
check_outline() {
  local got
  got=$(qpdf --json --json-key=outlines "$1" | python3 -c '
import json, sys
def show(o):
    kids = o.get("kids", [])
    return o["title"] + ("[" + ",".join(show(k) for k in kids) + "]" if kids else "")
print(";".join(show(o) for o in json.load(sys.stdin)["outlines"]))')
  [ "$got" = "$2" ] || fail "$1: outline $got, expected $2"
}

check_texts() {
  local pdf=$1 text; shift
  text=$(pdftotext -layout "$pdf" -)
  for want in "$@"; do grep -qF -- "$want" <<<"$text" || fail "$pdf: text '$want' missing"; done
}

a3="842 x 1191" a4="595 x 842"
pdf=$folder/print-out.pdf
check_pages "$pdf" "$a3" "$a4"
check_outline "$pdf" "Drawing;Material list"
check_texts "$pdf" "Scale" "1:50" "Ann (x) \\ include" "Material list" "Put together by: Bo" \
  "Page 1 / 1" "Unit price" "Total price" "Final price" "0.00"
pdf=$folder/print-out-frames.pdf
check_pages "$pdf" "$a3" "$a4" "$a4"
check_outline "$pdf" "Drawings[Drawing 1,Drawing 2];Material list"
check_texts "$pdf" "1:50" "Total price"
echo "print-out PDFs checked"
