#!/usr/bin/env bash
# Reads the PDFs that the print templates and the graph drawing wrote back with tools that share
# no code with our writer (qpdf, poppler) and compares page 1 with the memory-bitmap rendering of
# the same page: the ink's bounding box within a few pixels, and the blurred pictures alike.
set -uo pipefail
art="$1"
fail() { echo "FAILED: $*" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

structure() {  # pdf
  [ -s "$1" ] || fail "no document at $1"
  qpdf --check "$1" >"$out/qpdf.txt" 2>&1 || { cat "$out/qpdf.txt"; fail "qpdf --check $1"; }
  grep -q "No syntax or stream encoding errors found" "$out/qpdf.txt" || fail "qpdf: $1"
}

pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

# The ink's box as "left top right bottom" of a picture on white.
inkbox() {
  convert "$1" -colorspace gray -threshold 90% -negate -format '%@' info: |
    awk -F'[x+]' '{print $3, $4, $3 + $1, $4 + $2}'
}

# page 1 of the pdf against the png: both at 96 dots per inch, 794 x 1123.
compare_page() {  # pdf png name boxTolerance rmseLimit
  local pdf="$1" png="$2" name="$3" tol="$4" limit="$5"
  [ -s "$png" ] || fail "no bitmap rendering at $png"
  pdftoppm -r 96 -scale-to-x 794 -scale-to-y 1123 -f 1 -l 1 -png "$pdf" "$out/$name" || fail "pdftoppm $pdf"
  local page; page="$(ls "$out/$name"*.png | head -1)"
  cp "$page" "$art/$name-pdf-page1.png"
  read -r a1 b1 c1 d1 <<<"$(inkbox "$page")"
  read -r a2 b2 c2 d2 <<<"$(inkbox "$png")"
  for pair in "$a1 $a2" "$b1 $b2" "$c1 $c2" "$d1 $d2"; do
    set -- $pair
    local diff=$(( $1 > $2 ? $1 - $2 : $2 - $1 ))
    [ "$diff" -le "$tol" ] || fail "$name: ink box $a1,$b1-$c1,$d1 in PDF, $a2,$b2-$c2,$d2 on the bitmap"
  done
  local rmse
  convert "$page" -colorspace gray -blur 0x3 "$out/a.png" || fail "convert $page"
  convert "$png" -colorspace gray -blur 0x3 "$out/b.png" || fail "convert $png"
  rmse="$(compare -metric RMSE "$out/a.png" "$out/b.png" null: 2>&1 | sed -n 's/.*(\(.*\))/\1/p')"
  awk -v r="$rmse" -v l="$limit" 'BEGIN { exit !(r != "" && r + 0 <= l) }' \
    || fail "$name: blurred pictures differ by $rmse (limit $limit)"
  echo "$name: ink box $a1,$b1-$c1,$d1 / $a2,$b2-$c2,$d2, blurred difference $rmse"
}

text() { pdftotext -layout "$1" "$out/text.txt" || fail "pdftotext $1"; cat "$out/text.txt"; }

need() {  # file words...
  local file="$1"; shift
  for want in "$@"; do grep -q -- "$want" "$file" || fail "text '$want' missing from $file"; done
}

# ---- The quotation ----
for lang in en de; do
  pdf="$art/pss-quotation-$lang.pdf"
  structure "$pdf"
  [ "$(pages "$pdf")" -ge 1 ] || fail "quotation pages"
  text "$pdf" >"$out/q-$lang.txt"
  compare_page "$pdf" "$art/pss-quotation-$lang.png" "pss-quotation-$lang" 12 0.03
done
need "$out/q-en.txt" "Quotation storage wall" "Quotation no\. *Q-2026-0457" "Anna Lindqvist" \
  "Delivery address" "Harbour Road 12" "Town (North)" "www.dravik.example"
need "$out/q-de.txt" "Angebot Schrankwand" "Jürgen Müller" "Domstraße 3" "Köln" "Angebotsnummer" \
  "Hafenstraße 12" "Auftragsbestätigung" "Mit freundlichen Grüßen"

# ---- The article list: 500 rows over several pages ----
for lang in en de; do
  pdf="$art/pss-list-$lang.pdf"
  structure "$pdf"
  n="$(pages "$pdf")"
  text "$pdf" >"$out/l-$lang.txt"
  # Every row once and in order.
  grep -o 'A-[0-9]\{4\}' "$out/l-$lang.txt" >"$out/rows.txt"
  seq -f 'A-%04g' 1 500 | cmp -s - "$out/rows.txt" || fail "$lang: rows missing or out of order"
  # The page labels count the pages that pdfinfo reports.
  label=$([ "$lang" = de ] && echo Seite || echo Page)
  [ "$(grep -o "$label [0-9]*" "$out/l-$lang.txt" | sort -u | wc -l)" = "$n" ] || fail "$lang: page labels"
  grep -q "$label $n\b" "$out/l-$lang.txt" || fail "$lang: last page label"
  # The total is the sum of the amounts the pages show.
  awk -v lang="$lang" '
    function value(s) { if (lang == "de") { gsub(/\./, "", s); sub(/,/, ".", s) } else gsub(/,/, "", s); return s + 0 }
    /A-[0-9][0-9][0-9][0-9]/ { sum += value($NF); rows++ }
    /(Total|Summe) / { total = value($NF) }
    END { if (rows != 500 || total == 0 || (sum - total) > 0.005 || (total - sum) > 0.005) { print "sum " sum " total " total " rows " rows; exit 1 } }
  ' "$out/l-$lang.txt" || fail "$lang: the total is not the sum of the amounts"
  compare_page "$pdf" "$art/pss-list-$lang.png" "pss-list-$lang" 12 0.03
  echo "pss-list-$lang: $n pages, 500 rows in order, total checked"
done
need "$out/l-en.txt" "Article list" "Description" "Unit price EUR" "Wardrobe oak 100 cm, two doors"
need "$out/l-de.txt" "Artikelliste" "Bezeichnung" "Schiebetür Spiegel" "Regal weiß, fünf Böden" \
  "Jürgen Müller, Köln" "Montage vor Ort, Übergabe"

# ---- A metafile played into a page ----
structure "$art/pss-metafile.pdf"
pdfimages -list "$art/pss-metafile.pdf" >"$out/images.txt" || fail "pdfimages"
grep -Eq '^ +1 +[0-9]+ image +236 +118 ' "$out/images.txt" || { cat "$out/images.txt"; fail "metafile picture"; }
pdftoppm -r 72 -f 1 -l 1 -png "$art/pss-metafile.pdf" "$out/mf" || fail "pdftoppm metafile"
mf="$(ls "$out"/mf*.png | head -1)"
pixel() { convert "$mf" -format "%[fx:int(255*u.p{$1,$2}.r)],%[fx:int(255*u.p{$1,$2}.g)],%[fx:int(255*u.p{$1,$2}.b)]" info:; }
# Within a few levels of a colour (the picture is scaled down from 300 dots per inch).
near() {  # x y r g b what
  local got; got="$(pixel "$1" "$2")"
  awk -F, -v r="$3" -v g="$4" -v b="$5" '{ d = ($1-r)^2 + ($2-g)^2 + ($3-b)^2; exit !(d <= 300) }' <<<"$got" \
    || fail "$6 at $1,$2: $got"
}
# At (100, 100) points, 20 by 10 mm (56.7 by 28.3 points): red on the left, blue on the right.
near 110 114 255 0 0 "metafile's red half"
near 150 114 0 0 255 "metafile's blue half"
near 90 114 255 255 255 "left of the metafile"
near 110 132 255 255 255 "below the metafile"

# ---- A graph of every drawable kind ----
structure "$art/graph-pdf.pdf"
# In the content's order: the rotated text comes out whole.
pdftotext -raw "$art/graph-pdf.pdf" "$out/g.txt" || fail "pdftotext graph"
need "$out/g.txt" "Grüße Text" "Rotated" "Fitted"
compare_page "$art/graph-pdf.pdf" "$art/graph-pdf.png" "graph-pdf" 12 0.03
# ---- Each kind alone: its ink where the screen puts it ----
kinds=0
for pdf in "$art"/graph-kind-*.pdf; do
  name="$(basename "$pdf" .pdf)"
  structure "$pdf"
  pdftoppm -r 96 -scale-to-x 794 -scale-to-y 1123 -f 1 -l 1 -png "$pdf" "$out/$name" || fail "pdftoppm $pdf"
  page="$(ls "$out/$name"*.png | head -1)"
  read -r a1 b1 c1 d1 <<<"$(inkbox "$page")"
  read -r a2 b2 c2 d2 <<<"$(inkbox "$art/$name.png")"
  [ "$c2" -gt "$a2" ] || fail "$name: nothing drawn on the screen"
  for pair in "$a1 $a2" "$b1 $b2" "$c1 $c2" "$d1 $d2"; do
    set -- $pair
    diff=$(( $1 > $2 ? $1 - $2 : $2 - $1 ))
    [ "$diff" -le 4 ] || fail "$name: ink box $a1,$b1-$c1,$d1 in PDF, $a2,$b2-$c2,$d2 on the screen"
  done
  kinds=$((kinds + 1))
done
[ "$kinds" -eq 14 ] || fail "$kinds kinds drawn alone, 14 expected"
echo "PSS and graph PDF checks passed ($kinds kinds alone)"
