#!/usr/bin/env bash
# Reads back what test_print printed on the tests' CUPS-PDF queue: for each line
# "<job name> <pages> <text>|<text>..." of the expected-*.txt files in FOLDER, the PDF that
# the queue wrote for that job must have that many pages and show those texts in that order, and
# a drawing with a "place-<job name>.txt" beside it must lie on paper where its scale puts it.
# The PDFs (and the renderings of drawings) are kept in FOLDER as artifacts and the expectations
# removed.
set -uo pipefail
folder=${1:?folder}
# The folder the tests' queue writes its PDFs into (./test starts the queue and sets it).
pdfdir=${ZR_PRINTED:-}
[ -n "$pdfdir" ] && [ -d "$pdfdir" ] \
  || { echo "FAIL: no print queue (ZR_PRINTED): run through ./test"; exit 1; }
shopt -s nullglob
# Expectations written before this run's queue started are an earlier run's whose check did not
# run: their jobs went to that run's queue.
for old in "$folder"/expected-*.txt "$folder"/place-*.txt; do
  [ "$old" -nt "$pdfdir/.started" ] || { echo "an earlier run's ${old##*/} dropped"; rm -f "$old"; }
done
manifests=("$folder"/expected-*.txt)
[ ${#manifests[@]} -gt 0 ] || { echo "no print run was recorded in $folder"; exit 1; }
# The queue writes each file when its job has gone through the filters: wait until the queue
# holds no job (ghostscript takes its time on a loaded machine).
if [ -n "${CUPS_SERVER:-}" ]; then
  for _ in $(seq 600); do
    [ -z "$(lpstat -h "$CUPS_SERVER" -o 2>/dev/null)" ] && break
    sleep 0.5
  done
fi
# A drawing printed at a scale, with a "place-<job name>.txt" beside its manifest ("scale N",
# "box L T R B": the drawing's extents in metres, y down; "fill L T R B RRGGBB": a filled
# rectangle): on page 1 rendered at 72 dots per inch (a pixel a point), the ink's box and the
# fill's box lie where 1:N centred on the printable area puts them. The printable area is the
# queue's own: the ImageableArea of the default page size in the PPD the queue was made with.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
check_place() {  # pdf placefile name
  local pdf="$1" place="$2" name="$3" png scale size area
  scale=$(awk '$1 == "scale" {print $2}' "$place")
  size=$(sed -n 's/^\*DefaultPageSize: *//p' "$ppd" | tr -d '\r')
  area=$(sed -n "s/^\*ImageableArea $size[/:][^\"]*\"\([^\"]*\)\".*/\1/p" "$ppd")
  [ -n "$scale" ] && [ -n "$area" ] || { echo "FAIL: $name: no scale or printable area"; return 1; }
  local tmp; tmp=$(mktemp -d)
  pdftoppm -r 72 -f 1 -l 1 -png "$pdf" "$tmp/page" || { rm -rf "$tmp"; echo "FAIL: $name: pdftoppm"; return 1; }
  png=$(ls "$tmp"/page*.png | head -1)
  cp "$png" "$folder/$name-page1.png"
  local height; height=$(identify -format '%h' "$png")
  # The box of the pixels of a colour (within a few levels), or of anything dark, as L T R B.
  local ink fill colour
  ink=$(convert "$png" -colorspace gray -threshold 50% -negate -format '%@' info: |
        awk -F'[x+]' '{print $3, $4, $3 + $1, $4 + $2}')
  colour=$(awk '$1 == "fill" {print $6}' "$place")
  fill=$(convert "$png" -fuzz 8% -fill white +opaque "#$colour" -fill black -opaque "#$colour" \
           -negate -format '%@' info: | awk -F'[x+]' '{print $3, $4, $3 + $1, $4 + $2}')
  rm -rf "$tmp"
  awk -v scale="$scale" -v area="$area" -v height="$height" -v ink="$ink" -v fill="$fill" \
      -v name="$name" '
    BEGIN {
      split(area, a, " ")
      split(ink, g, " "); for (i = 1; i <= 4; i++) got["box", i] = g[i]
      split(fill, g, " "); for (i = 1; i <= 4; i++) got["fill", i] = g[i]
    }
    $1 == "box" || $1 == "fill" { for (i = 2; i <= 5; i++) want[$1, i - 1] = $i }
    END {
      k = 72 / 0.0254 / scale                                  # points per metre
      cx = (a[1] + a[3]) / 2; cy = height - (a[2] + a[4]) / 2  # the printable centre, from the top
      bx = (want["box", 1] + want["box", 3]) / 2; by = (want["box", 2] + want["box", 4]) / 2
      split("box fill", whats, " ")
      for (w = 1; w <= 2; w++) {
        what = whats[w]; bad = 0; text = ""; seen = ""
        for (i = 1; i <= 4; i++) {
          e = (i % 2 ? cx + (want[what, i] - bx) * k : cy + (want[what, i] - by) * k)
          if (got[what, i] == "" || got[what, i] - e > 2.5 || e - got[what, i] > 2.5) bad = 1
          text = text sprintf(" %.1f", e); seen = seen " " got[what, i]
        }
        if (bad) { printf "FAIL: %s: %s at%s, expected%s\n", name, what, seen, text; exit 1 }
      }
      printf "%s: walls and fill where 1:%s puts them\n", name, scale
    }' "$place"
}

fail=0
checked=0
for manifest in "${manifests[@]}"; do
  while read -r name pages texts; do
    texts=${texts%$'\r'}
    [ -n "$name" ] || continue
    pdf=""
    # The queue writes the file when the job has gone through its filters.
    for _ in $(seq 120); do
      files=("$pdfdir/$name"*.pdf)
      if [ ${#files[@]} -gt 0 ] && pdfinfo "${files[0]}" >/dev/null 2>&1; then pdf=${files[0]}; break; fi
      sleep 0.5
    done
    if [ -z "$pdf" ]; then echo "FAIL: no PDF for the job $name in $pdfdir"; fail=1; continue; fi
    sleep 0.5
    # The spooler saw the job name cut: nothing of the longer title follows it.
    after=${pdf##*/}
    after=${after#"$name"}
    case "$after" in [_-]*) ;; *) echo "FAIL: $name: the job name reached the queue uncut: ${pdf##*/}"; fail=1 ;; esac
    got=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    if [ "$got" != "$pages" ]; then echo "FAIL: $name: $got pages, expected $pages"; fail=1; fi
    text=$(pdftotext -layout "$pdf" - 2>/dev/null | tr -s ' \n' '  ')
    rest=$text
    IFS='|' read -r -a wanted <<<"$texts"
    for w in "${wanted[@]}"; do
      case "$rest" in
        *"$w"*) rest=${rest#*"$w"} ;;
        *) echo "FAIL: $name: \"$w\" not found (in order) in: $text"; fail=1; break ;;
      esac
    done
    if [ -f "$folder/place-$name.txt" ]; then
      check_place "$pdf" "$folder/place-$name.txt" "$name" || fail=1
      rm -f "$folder/place-$name.txt"
    fi
    mv "$pdf" "$folder/" && checked=$((checked + 1))
  done <"$manifest"
  rm -f "$manifest"
done
echo "$checked printed jobs checked"
[ $fail -eq 0 ] && [ $checked -gt 0 ]
