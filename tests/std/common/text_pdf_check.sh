#!/usr/bin/env bash
# The PDF print-out of texts test_std wrote (FOLDER/print-out-text.pdf), read by qpdf and
# poppler: the rich Text's lines with their umlauts, the RText label's two lines and the
# QuenbyText label are there, each word at least 3 points high (a 0.13 m text at 1:50 is about
# 7.5 points), so that a reader sees them too.
set -euo pipefail
folder=${1:?folder}
pdf=$folder/print-out-text.pdf
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$pdf" ] || fail "no file $pdf"
qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
text=$(pdftotext -enc UTF-8 "$pdf" - | tr '\f' '\n')
for want in "Grüße aus Brüssel" "Maß" "Küche" "Nordwand" "Tür 3"; do
  grep -qF -- "$want" <<<"$text" || fail "$pdf: text '$want' missing; the page reads: $text"
done
pdftotext -enc UTF-8 -bbox "$pdf" - | python3 -c '
import re, sys
want = {"Grüße", "Brüssel", "Maß", "Küche", "Nordwand", "Tür"}
seen = {}
words = []
for m in re.finditer(r"<word xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">([^<]*)</word>", sys.stdin.read()):
    seen[m.group(5)] = float(m.group(4)) - float(m.group(2))
    words.append(m.group(5))
for w in sorted(want):
    if w not in seen: sys.exit("FAIL: no word box for " + w)
    if seen[w] < 3: sys.exit("FAIL: %s is %.2f points high" % (w, seen[w]))
    # Written once: no hidden trial copies, whole or cut, beside it.
    copies = [x for x in words if len(x) >= 3 and w.startswith(x)]
    if copies != [w]: sys.exit("FAIL: %s written as %s" % (w, copies))
'
echo "texts in the PDF checked"
