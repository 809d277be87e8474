#!/usr/bin/env python3
"""Reads the table test_dbedit exported with Python's csv module, as another program would, and
checks its rows: tab-separated, no header, one row per tuple, every schema column."""
import csv
import sys

EXPECTED = [
    ["Gable", "7", "245", "1.5", "1", "2", "12.5"],
    ['Shelf "B", deep', "3", "129", "0.25", "0", "4", "0"],
    ["Rail", "0", "49", "2", "1", "1", "3"],
]

with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
rows = [[cell.rstrip("\r") for cell in row] for row in rows]
if rows != EXPECTED:
    print("exported rows differ:\n%r\nexpected:\n%r" % (rows, EXPECTED))
    sys.exit(1)
print("%d rows read back" % len(rows))
