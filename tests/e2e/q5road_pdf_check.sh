#!/usr/bin/env bash
# The quotation of a scenario that plans with the main or the compact series, whose files' path in
# the artifacts folder the second argument starts (mainroad/road, q5shelves/shelves, pages/tiskel),
# read back by qpdf and
# poppler: the file passes qpdf --check; pdftotext shows a line for each article of the calculation that the
# test wrote beside the PDF (article number, quantity, unit price), with the row's price equal to
# quantity x unit price to the cent, and no other row; the final price equals the sum of the rows
# read from the PDF, rounded by the shipped rules of the quotation's price (PriceRoundingTable of
# the shipped main.db, read here).
set -euo pipefail
folder=${1:?folder}
rules=$(dirname "$0")/../../home/dravik/res/main/main.db
. "$(dirname "$0")/../std/common/pdfcheck.sh"

name=${2:?second argument: where the files lie in the folder}
pdf=$folder/$name-quotation.pdf
rows=$folder/$name-quotation-rows.txt
[ -s "$pdf" ] || fail "no file $pdf"
[ -s "$rows" ] || fail "no rows $rows"
qpdf --check "$pdf" >/dev/null || fail "qpdf --check $pdf"
pdftotext -layout "$pdf" - | python3 -c '
import math, re, sys

def fail(why):
    sys.exit("FAIL: %s: %s" % (sys.argv[1], why))

def amount(text):
    # "1 234.50", "1234,50", "1.234,50": the last separator before two digits is the decimal one
    text = text.replace("\u00a0", " ").replace(" ", "")
    m = re.fullmatch(r"(-?[0-9.,]*?)(?:[.,]([0-9]{2}))?", text)
    if not m:
        return None
    whole = re.sub(r"[.,]", "", m.group(1))
    return float(whole or "0") + (int(m.group(2)) / 100 if m.group(2) else 0)

# The rounding rules: (key, below, rule, step) rows, the first whose break value lies above.
db = open(sys.argv[3], encoding="latin-1").read()
table = db[db.index("(TABLE PriceRoundingTable)"):]
table = table[:table.index("(TABLE", 10)] if "(TABLE" in table[10:] else table
rules = sorted(re.findall(r"\(\s*\"([^\"]*)\"\s+([-0-9.eE+]+)\s+\"([^\"]*)\"\s+([-0-9.eE+]+)\s*\)", table))
if not rules:
    fail("no rounding rules in " + sys.argv[3])

def rounded(x):
    for _, below, rule, step in rules:
        below, step = float(below), float(step)
        if x < below and abs(x - below) >= 1e-10:
            if abs(step) < 1e-10 or rule == "noRound":
                return x
            if rule == "up":
                return step * math.ceil(x / step)
            if rule == "down":
                return step * math.floor(x / step)
            rest = math.fmod(x, step)
            up = rest > step / 2 and abs(rest - step / 2) >= 1e-10
            return step * (math.ceil(x / step) if up else math.floor(x / step))
    return x

text = sys.stdin.read()
money = r"-?\d+(?:[ .\u00a0]\d{3})*(?:[.,]\d{2})?"
number = r"\d{3}[. ]\d{3}[. ]\d{2}"
# A row: quantity, article number, text, unit price, row price.
row = re.compile(r"^\s*(\d+)\s+(" + number + r")\s+(.*?)\s+(" + money + r")\s+(" + money + r")\s*$")
printed = {}
lines = text.splitlines()
# A long text wraps: its prices stand alone on the next line.
start = re.compile(r"^\s*\d+\s+" + number + r"\s+\S")
prices = re.compile(r"^\s+(" + money + r")\s+(" + money + r")\s*$")
for i in range(len(lines) - 1):
    if start.match(lines[i]) and not row.match(lines[i]) and prices.match(lines[i + 1]):
        lines[i], lines[i + 1] = lines[i] + "  " + lines[i + 1].strip(), ""
for line in lines:
    m = row.match(line)
    if m:
        printed[m.group(2)] = (int(m.group(1)), amount(m.group(4)), amount(m.group(5)), m.group(3))
if not printed:
    fail("no article rows in:\n" + text)
wanted = {}
for line in open(sys.argv[2], encoding="latin-1"):
    article, quantity, unit, key = line.rstrip("\n").split("\t")
    wanted[article] = (int(quantity), float(unit), key)
for article, (quantity, unit, key) in wanted.items():
    if article not in printed:
        fail("no row of %s (%s) in:\n%s" % (article, key, text))
    got = printed[article]
    if got[0] != quantity or abs(got[1] - unit) > 0.005:
        fail("%s (%s): %d x %.2f printed, %d x %.2f listed" % (article, key, got[0], got[1], quantity, unit))
    if abs(got[2] - quantity * unit) > 0.005:
        fail("%s: row price %.2f for %d x %.2f" % (article, got[2], quantity, unit))
if set(printed) != set(wanted):
    fail("printed rows %s, listed %s" % (sorted(printed), sorted(wanted)))
final = re.search(r"(?:Final price|Endpreis|Slutpris)\s+(" + money + r")", text)
if not final:
    fail("no final price in:\n" + text)
total = sum(p[2] for p in printed.values())
if abs(amount(final.group(1)) - rounded(total)) > 0.005:
    fail("final price %s, the rows sum to %.2f" % (final.group(1), total))
print("%d rows, %.2f in all, final price %s" % (len(printed), total, final.group(1)))
' "$pdf" "$rows" "$rules"
echo "the quotation PDF $pdf checked"
