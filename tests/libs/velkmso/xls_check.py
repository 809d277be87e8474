#!/usr/bin/python3
"""The independent check of our velkmso.dll: python3-xlrd reads each workbook, and the texts it
gives must be those the library hands the program (tests' xlsdump.exe, run under Wine).

  xls_check.py WINE_RUN XLSDUMP DATA_DIR PRICE_DB OUT_DIR

Reads the test workbooks of DATA_DIR and workbooks made now by tools/make-xls.py: the records
sheet and the catalogue of PRICE_DB (the made records sheet must equal the stored one).
"""
import os
import subprocess
import sys

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_XLS = os.path.join(HERE, "..", "..", "..", "tools", "make-xls.py")
COLUMNS = "ABCD"


def number_text(value, decimal):
    if value == 0:
        value = 0.0
    return ("%.15g" % value).replace(".", decimal)


def cell_text(cell, decimal):
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return cell.value
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return number_text(cell.value, decimal)
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "TRUE" if cell.value else "FALSE"
    return ""


def expected(path, decimal):
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    columns = {}
    for c, letter in enumerate(COLUMNS):
        texts = [cell_text(sheet.cell(r, c), decimal) if c < sheet.row_len(r) else ""
                 for r in range(sheet.nrows)]
        while texts and texts[-1] == "":
            texts.pop()
        columns[letter] = [t.encode("cp1252", "replace") for t in texts]
    return columns


def dumped(wine_run, dump, path):
    out = subprocess.run([wine_run, dump, path, *COLUMNS], capture_output=True, check=True).stdout
    lines = [line.rstrip(b"\r") for line in out.split(b"\n") if line.strip()]
    head, *rest = lines
    decimal = head.split(b"\t")[1].decode("ascii")
    columns = {letter: [] for letter in COLUMNS}
    for line in rest:
        letter, index, text = line.split(b"\t", 2)
        columns[letter.decode()].append(text)
        assert int(index) == len(columns[letter.decode()]) - 1
    return decimal, columns


def main(wine_run, dump, data_dir, price_db, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    made_records = os.path.join(out_dir, "records.xls")
    made_catalogue = os.path.join(out_dir, "catalogue.xls")
    subprocess.run([sys.executable, MAKE_XLS, "records", made_records], check=True)
    subprocess.run([sys.executable, MAKE_XLS, "catalogue", price_db, made_catalogue], check=True)
    stored = open(os.path.join(data_dir, "records.xls"), "rb").read()
    failures = []
    if open(made_records, "rb").read() != stored:
        failures.append("tools/make-xls.py records no longer makes the stored records.xls")
    files = [os.path.join(data_dir, n) for n in sorted(os.listdir(data_dir)) if n.endswith(".xls")]
    for path in files + [made_catalogue]:
        decimal, got = dumped(wine_run, dump, path)
        want = expected(path, decimal)
        for letter in COLUMNS:
            if got[letter] != want[letter]:
                failures.append(f"{os.path.basename(path)} column {letter}: library "
                                f"{got[letter][:20]} xlrd {want[letter][:20]}")
        print(f"{path}: {sum(len(v) for v in want.values())} texts agree"
              if not failures else f"{path}: checked")
    for failure in failures:
        print("FAILED:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
