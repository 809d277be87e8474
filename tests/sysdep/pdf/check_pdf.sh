#!/usr/bin/env bash
# Checks the back end's document with tools that share no code with our writer: qpdf's
# structure check, poppler's text, fonts, images, page count and a rendering of page 1.
set -uo pipefail
pdf="$1"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ -s "$pdf" ] || fail "no document at $pdf"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

qpdf --check "$pdf" >"$out/qpdf.txt" 2>&1 || { cat "$out/qpdf.txt"; fail "qpdf --check"; }
grep -q "No syntax or stream encoding errors found" "$out/qpdf.txt" || fail "qpdf found problems"

pdfinfo "$pdf" >"$out/info.txt" || fail "pdfinfo"
grep -Eq '^Pages: +2$' "$out/info.txt" || fail "page count: $(grep Pages "$out/info.txt")"
grep -Eq '^Title: +Artikelliste$' "$out/info.txt" || fail "title"
grep -Eq '^Page size: +595.28 x 841.89' "$out/info.txt" || fail "page size"

pdftotext -layout "$pdf" "$out/text.txt" || fail "pdftotext"
for want in "Grüße aus Köln" "Summe 1.234,50" "Zweite Seite" "www.example.com" "Türen"; do
  grep -q "$want" "$out/text.txt" || { cat "$out/text.txt"; fail "text '$want' missing"; }
done

pdffonts "$pdf" >"$out/fonts.txt" || fail "pdffonts"
# Each face under the PostScript name that fontconfig reads from the file the program embedded,
# with its Unicode map.
for file in arialbd times cour ariali; do
  font="$(fc-scan --format '%{postscriptname}' "${WINEPREFIX:?the Wine prefix}/drive_c/windows/Fonts/$file.ttf")"
  grep -E "^[A-Z]{6}\+$font +TrueType +WinAnsi +yes +yes +yes" "$out/fonts.txt" >/dev/null \
    || { cat "$out/fonts.txt"; fail "font $font ($file.ttf) not embedded as a subset"; }
done

pdfimages -list "$pdf" >"$out/images.txt" || fail "pdfimages"
grep -Eq '^ +1 +[0-9]+ image +4 +2 +rgb +3 +8' "$out/images.txt" \
  || { cat "$out/images.txt"; fail "the 4 x 2 picture is not listed"; }

# Page 1 at 72 dpi: the picture's left half red at 320..360 x 340..380 (points from the sheet's
# top-left corner: margin 20 + position 300, 20 times 2 pixels tall), the triangle green.
pdftoppm -r 72 -f 1 -l 1 -png "$pdf" "$out/page" || fail "pdftoppm"
png="$(ls "$out"/page*.png)"
pixel() { convert "$png" -format "%[fx:int(255*u.p{$1,$2}.r)],%[fx:int(255*u.p{$1,$2}.g)],%[fx:int(255*u.p{$1,$2}.b)]" info:; }
[ "$(pixel 330 350)" = "255,0,0" ] || fail "picture's red half: $(pixel 330 350)"
[ "$(pixel 390 350)" = "0,0,255" ] || fail "picture's blue half: $(pixel 390 350)"
[ "$(pixel 130 430)" = "0,160,0" ] || fail "triangle fill: $(pixel 130 430)"
[ "$(pixel 560 800)" = "255,255,255" ] || fail "empty corner: $(pixel 560 800)"
cp "$png" "$(dirname "$pdf")/pdf-backend-page1.png"
echo "PDF checks passed"
