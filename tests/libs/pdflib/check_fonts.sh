#!/usr/bin/env bash
# Reads the fonts document of test_pdflib back with tools that share no code with our writer:
# qpdf's structure check; pdffonts: every font has a Unicode map, each embedded face carries the
# PostScript name that fontconfig reads from the same file, with a subset tag, and no other name;
# pdftotext: every page's sample comes out as the characters it was written as.
set -uo pipefail
pdf="$1"
fonts="${WINEPREFIX:?the Wine prefix}/drive_c/windows/Fonts"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ -s "$pdf" ] || fail "no document at $pdf"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

qpdf --check "$pdf" >"$out/qpdf.txt" 2>&1 || { cat "$out/qpdf.txt"; fail "qpdf --check"; }
grep -q "No syntax or stream encoding errors found" "$out/qpdf.txt" || fail "qpdf found problems"

pdffonts "$pdf" >"$out/fonts.txt" || fail "pdffonts"
# name type [encoding words] emb sub uni object generation: uni is the third field from the end.
awk 'NR > 2 && $(NF - 2) != "yes" { print; bad = 1 } END { exit bad }' "$out/fonts.txt" \
  || { cat "$out/fonts.txt"; fail "a font without a Unicode map"; }
[ "$(awk 'NR > 2' "$out/fonts.txt" | wc -l)" -eq 19 ] || { cat "$out/fonts.txt"; fail "19 fonts expected"; }
for file in arial times cour arialbd; do
  name="$(fc-scan --format '%{postscriptname}' "$fonts/$file.ttf")"
  [ -n "$name" ] || fail "no PostScript name in $fonts/$file.ttf"
  grep -Eq "^[A-Z]{6}\+$name +TrueType .* yes +yes +yes " "$out/fonts.txt" \
    || { cat "$out/fonts.txt"; fail "$file.ttf is not embedded as a subset named $name"; }
done
grep -q "MT" "$out/fonts.txt" && { cat "$out/fonts.txt"; fail "a font keeps the name it was asked for"; }

western="Preis 12 € – Grüße aus Köln: ÄÖÜ äöü ß"
central="Łódź, Žluťoučký kůň"
expected=(
  "Helvetica: $western" "Helvetica-Bold: $western" "Helvetica-Oblique: $western"
  "Helvetica-BoldOblique: $western" "Times-Roman: $western" "Times-Bold: $western"
  "Times-Italic: $western" "Times-BoldItalic: $western" "Courier: $western"
  "Courier-Bold: $western" "Courier-Oblique: $western" "Courier-BoldOblique: $western"
  "Symbol: αβγδπ" "ZapfDingbats: ✓✔■" "Helvetica: $central" "ArialMT: $western"
  "TimesNewRomanPSMT: $western" "CourierNewPSMT: $western" "Arial-BoldMT: $central"
)
[ "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')" = "${#expected[@]}" ] || fail "page count"
for i in "${!expected[@]}"; do
  page=$((i + 1))
  got="$(pdftotext -raw -f $page -l $page "$pdf" - | tr -d '\f' | tr -s ' \n' '  ' | sed 's/ *$//')"
  [ "$got" = "${expected[$i]}" ] || fail "page $page: \"$got\", expected \"${expected[$i]}\""
done
echo "pdflib fonts checked: ${#expected[@]} pages"
