#!/usr/bin/env python3
"""A material list printed to PDF, read back by poppler's pdftotext page by page and checked
against what is worked out here from the drawing's objects (the text file the test wrote beside
the PDF) and the standard package's price table (its data base file): every page has its title,
"Page n / N" and the table head, every row is there once with its unit price and price, the
discount column is left out, and the totals block on the last page has the quotation's totals.

Usage: check_printed_list.py LIST.pdf DRAWING.txt STD_DB
"""
import re
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal

DESCRIPTIONS = {"Picture": "Framed picture", "Mirror": "Wall mirror with frame"}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def prices(db_path):
    """The price column of the table "pricelist" of the standard package's data base."""
    text = open(db_path, encoding="latin-1").read()
    table = re.search(r"\(\(TABLE pricelist\).*?\(TUPLES(.*?)\)\)\)", text, re.S)
    if not table:
        fail(db_path + ": no pricelist table")
    return {k: Decimal(v) for k, v in re.findall(r'\("(\w+)" ([0-9.]+)\)', table.group(1))}


def cents(x):
    return x.quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)


def expected(drawing_path, table):
    rows, discounts, totals = [], {}, None
    for line in open(drawing_path):
        words = line.split()
        if not words:
            continue
        if words[0] in DESCRIPTIONS:
            rows.append((words[0], int(words[1])))
        elif words[0] == "Discount":
            discounts[words[1]] = Decimal(words[2])
        elif words[0] == "Totals":
            totals = [Decimal(w) for w in words[1:5]]
    if totals is None:
        fail(drawing_path + ": no totals")
    lines, total = {}, Decimal(0)
    for kind, width in rows:
        unit = table[kind]
        price = unit - unit * discounts.get(kind, Decimal(0)) / 100
        total += price
        lines[(DESCRIPTIONS[kind], width)] = ("%.2f" % unit, "%.2f" % cents(price))
    discount, installation, delivery, vat = totals
    excl = total - total * discount / 100 + installation + delivery
    final = excl + excl * vat / 100
    block = [("Total price", cents(total)), ("Discount %", discount.quantize(Decimal("0.1"))),
             ("Installation", cents(installation)), ("Delivery", cents(delivery)),
             ("Price excl. VAT", cents(excl)), ("VAT %", vat.quantize(Decimal("0.1"))),
             ("Final price", cents(final))]
    return lines, block


def page_texts(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    return [subprocess.run(["pdftotext", "-layout", "-f", str(i), "-l", str(i), pdf, "-"],
                           capture_output=True, text=True, check=True).stdout
            for i in range(1, count + 1)]


def main():
    pdf, drawing, db = sys.argv[1:4]
    lines, block = expected(drawing, prices(db))
    pages = page_texts(pdf)
    if len(pages) < 2:
        fail("%s: %d page(s), the list should need more" % (pdf, len(pages)))
    # The note gives width x depth in the drawing's unit (metres or millimetres).
    row = re.compile(r"(%s) ([0-9.]+)x[0-9.]+ (mm|m)\s+([0-9.,]+)\s+([0-9.,]+)\s*$"
                     % "|".join(DESCRIPTIONS.values()))
    seen = {}
    for n, text in enumerate(pages, 1):
        for want in ("Material list", "Page %d / %d" % (n, len(pages)), "Description",
                     "Unit price", "Price"):
            if want not in text:
                fail("%s page %d: no '%s'" % (pdf, n, want))
        if "Disc. %" in text:
            fail("%s page %d: the discount column is switched off but shown" % (pdf, n))
        for line in text.splitlines():
            m = row.search(line)
            if m:
                scale = 1000 if m.group(3) == "m" else 1
                key = (m.group(1), int(round(float(m.group(2)) * scale)))
                if key in seen:
                    fail("%s: row %s on pages %d and %d" % (pdf, key, seen[key][0], n))
                seen[key] = (n, (m.group(4).replace(",", ""), m.group(5).replace(",", "")))
    for key, values in lines.items():
        if key not in seen:
            fail("%s: row %s missing" % (pdf, key))
        if seen[key][1] != values:
            fail("%s: row %s has %s, expected %s" % (pdf, key, seen[key][1], values))
    if len(seen) != len(lines):
        fail("%s: %d rows, expected %d" % (pdf, len(seen), len(lines)))
    last = pages[-1]
    for label, value in block:
        m = re.search(re.escape(label) + r"\s+([0-9.,]+)\s*$", last, re.M)
        if not m or m.group(1).replace(",", "") != str(value):
            fail("%s: '%s' shows %s, expected %s" % (pdf, label, m.group(1) if m else "nothing",
                                                     value))
    if any("Final price" in p for p in pages[:-1]):
        fail("%s: the totals are not on the last page alone" % pdf)
    print("%s: %d rows on %d pages and the totals checked" % (pdf, len(seen), len(pages)))


if __name__ == "__main__":
    main()
