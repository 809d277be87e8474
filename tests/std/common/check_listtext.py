#!/usr/bin/env python3
"""Reads every list text file the list test compares with (byte for byte) through Python's csv
module in its tab dialect, as a spreadsheet would: each row line has as many columns as the
header, no field holds a line break, and no text carries the print language's backslashes."""
import csv
import pathlib
import sys

folder = pathlib.Path(sys.argv[1])
files = sorted(folder.glob("*.txt"))
if not files:
    sys.exit(f"no list files in {folder}")
failures = []
for path in files:
    raw = path.read_bytes()
    if b"\n" in raw.replace(b"\r\n", b""):
        failures.append(f"{path.name}: a line end that is not CR LF")
    with open(path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f, dialect="excel-tab"))
    header = rows[0]
    # Rows run to the first metre-total line or blank line.
    for number, row in enumerate(rows[1:], 2):
        if not row or (len(row) == 1 and " mm" in row[0] and " = " in row[0]):
            break
        if len(row) != max(len(header), 1):
            failures.append(f"{path.name}:{number}: {len(row)} columns, header has {len(header)}")
        for field in row:
            if "\r" in field or "\n" in field:
                failures.append(f"{path.name}:{number}: line break in {field!r}")
            if "\\(" in field or "\\)" in field:
                failures.append(f"{path.name}:{number}: escaped text {field!r}")
    print(f"{path.name}: {len(rows)} lines read")
if failures:
    sys.exit("\n".join(failures))
