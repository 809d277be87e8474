#!/usr/bin/python3
"""Makes Excel 97-2003 workbooks (.xls) with python3-xlwt.

  make-xls.py catalogue PRICE_DB OUT.xls
      The catalogue's price table (the PriceList table of a price.db in the table database text
      format) as an importable price list: a header row, then article number (A), description (B)
      and price (C) per row, article numbers written without blanks.
  make-xls.py noprices OUT.xls
      Article numbers whose prices are texts that read as no number.
  make-xls.py small OUT.xls
      A few cells in a workbook stream below 4096 bytes, kept in the compound file's mini stream
      (xlwt pads every stream to 4096 bytes; Excel keeps small ones there).
  make-xls.py records OUT.xls
      A sheet with every kind of cell record a workbook reader meets: shared strings (one longer
      than a record, so it runs on in a CONTINUE record, and some in UTF-16), LABEL records,
      RK and MULRK numbers, NUMBER records, formulas with their computed number, text and
      boolean, BOOLERR records, empty cells.

xlwt writes shared strings, RK/MULRK and NUMBER records itself; it writes no LABEL records and
leaves a formula's computed value empty, so those records are put into the worksheet afterwards.
"""
import re
import struct
import sys

import xlwt
from xlwt.CompoundDoc import XlsDoc


def read_price_table(path):
    """(article, comment, price) of each row of the PriceList table, in file order."""
    text = open(path, encoding="latin-1").read()
    start = text.index("(TABLE PriceList)")
    tuples = text[text.index("(TUPLES", start):]
    rows = []
    for m in re.finditer(r'\(\s*"((?:[^"\\]|\\.)*)"\s+"((?:[^"\\]|\\.)*)"\s+([-0-9.eE+]+)\s*\)',
                         tuples):
        rows.append((m.group(1), m.group(2), float(m.group(3))))
        if tuples[m.end():].lstrip().startswith(")"):
            break
    return rows


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def biff_string(text):
    """A string inside a record: count, option byte, characters (UTF-16 when needed)."""
    try:
        raw = text.encode("latin-1")
        return struct.pack("<HB", len(text), 0) + raw
    except UnicodeEncodeError:
        return struct.pack("<HB", len(text), 1) + text.encode("utf-16-le")


def label(row, col, text):
    return record(0x0204, struct.pack("<HHH", row, col, 15) + biff_string(text))


def formula(row, col, result):
    """A formula (=1) whose computed value is result: a number, a text or a boolean."""
    rpn = struct.pack("<HBH", 3, 0x1E, 1)  # token list: the integer 1
    if isinstance(result, bool):
        value = struct.pack("<BBBBHH", 1, 0, int(result), 0, 0, 0xFFFF)
    elif isinstance(result, str):
        value = struct.pack("<BBHHH", 0, 0, 0, 0, 0xFFFF)
    else:
        value = struct.pack("<d", result)
    data = record(0x0006, struct.pack("<HHH", row, col, 15) + value + struct.pack("<HL", 0, 0) + rpn)
    if isinstance(result, str):
        data += record(0x0207, biff_string(result))
    return data


def boolerr(row, col, value, error=False):
    return record(0x0205, struct.pack("<HHHBB", row, col, 15, value, 1 if error else 0))


def with_records(workbook, extra):
    """The workbook's stream with extra records put before the end of its only worksheet."""
    stream = workbook.get_biff_data()
    assert stream[-4:] == b"\x0a\x00\x00\x00", "the stream must end with its sheet's EOF"
    return stream[:-4] + extra + stream[-4:]


def save(stream, path):
    XlsDoc().save(path, stream)


def catalogue(price_db, out):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Prices")
    for col, title in enumerate(("Article", "Description", "Price")):
        sheet.write(0, col, title)
    for row, (article, comment, price) in enumerate(read_price_table(price_db), 1):
        sheet.write(row, 0, article.replace(" ", ""))
        sheet.write(row, 1, comment)
        sheet.write(row, 2, price)
    book.save(out)


def records(out):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Prices")
    for col, title in enumerate(("Article", "Description", "Price", "Pack")):
        sheet.write(0, col, title)
    sheet.write(1, 0, "401.200.15")
    sheet.write(1, 1, "Gable 35x200 cm, white")
    sheet.write(1, 2, 365)        # MULRK with the next: integers
    sheet.write(1, 3, 1)
    sheet.write(2, 0, "402.060.21")
    sheet.write(2, 2, 129.5)      # MULRK: hundredths
    sheet.write(2, 3, 2.25)
    sheet.write(3, 0, "403.090.33")
    sheet.write(3, 1, "Gro\u00dfe T\u00fcr \u2013 \u20ac")  # UTF-16 in the shared strings
    sheet.write(3, 2, 1234.567)   # NUMBER
    sheet.write(6, 0, "Dummy")
    sheet.write(7, 2, 10)         # no article
    sheet.write(8, 1, "x" * 9000)  # runs on into a CONTINUE record
    sheet.write(9, 0, "406.090.61")
    sheet.write(9, 1, "Shoe rack \u2013 90 cm")
    sheet.write(9, 2, -12.75)
    sheet.write(10, 0, 40812345)  # an article number typed as a number
    sheet.write(10, 2, 1e-7)
    sheet.write(12, 0, "408 030 80")
    sheet.write(12, 2, 149)
    extra = (label(4, 0, "404.060.40") + formula(4, 2, 49.9) +
             label(5, 0, "405.090.52") + formula(5, 2, "89.5") +
             formula(6, 2, True) + boolerr(6, 3, 0) + boolerr(7, 3, 7, error=True) +
             label(11, 0, "407.100.75") + label(11, 1, "Schiebet\u00fcr \u2013 Eiche") +
             formula(11, 2, 2495.0))
    save(with_records(book, extra), out)


def noprices(out):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Prices")
    for col, title in enumerate(("Article", "Description", "Price")):
        sheet.write(0, col, title)
    for row, (article, price) in enumerate((("401.200.15", "n/a"), ("402.060.21", "on request"),
                                            ("403.090.33", "")), 1):
        sheet.write(row, 0, article)
        sheet.write(row, 2, price)
    book.save(out)


def compound_with_mini_stream(stream):
    """A version 3 compound file (512-byte sectors) whose one stream "Workbook" lies in the mini
    stream: header, FAT, directory, mini FAT, then the mini stream's sectors."""
    end, free, fat_sector, no_stream = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
    minis = (len(stream) + 63) // 64
    container = stream + b"\0" * (minis * 64 - len(stream))
    sectors = (len(container) + 511) // 512
    container += b"\0" * (sectors * 512 - len(container))
    fat = [fat_sector, end, end] + [4 + i for i in range(sectors - 1)] + [end]
    fat += [free] * (128 - len(fat))
    mini_fat = [i + 1 for i in range(minis - 1)] + [end]
    mini_fat += [free] * (128 - len(mini_fat))

    def entry(name, kind, child, start, size):
        raw = name.encode("utf-16-le") + b"\0\0" if name else b""
        return (raw.ljust(64, b"\0") + struct.pack("<HBB3I", len(raw), kind, 1, no_stream,
                                                    no_stream, child)
                + b"\0" * 36 + struct.pack("<IQ", start, size))

    directory = (entry("Root Entry", 5, 1, 3, len(container) if minis else 0) +
                 entry("Workbook", 2, no_stream, 0, len(stream)) +
                 entry("", 0, no_stream, end, 0) * 2)
    header = (bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) + b"\0" * 16 +
              struct.pack("<HHHHH6xIIIIIIIII", 0x3E, 3, 0xFFFE, 9, 6, 0, 1, 1, 0, 4096, 2, 1,
                          end, 0) +
              struct.pack("<109I", 0, *([free] * 108)))
    return (header + struct.pack("<128I", *fat) + directory + struct.pack("<128I", *mini_fat) +
            container)


def small(out):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Prices")
    for col, title in enumerate(("Article", "Description", "Price")):
        sheet.write(0, col, title)
    sheet.write(1, 0, "401.200.15")
    sheet.write(1, 2, 365)
    sheet.write(2, 0, "402.060.21")
    sheet.write(2, 2, 129.5)
    stream = book.get_biff_data()
    assert len(stream) < 4096
    with open(out, "wb") as f:
        f.write(compound_with_mini_stream(stream))


def main(argv):
    if len(argv) == 4 and argv[1] == "catalogue":
        catalogue(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "noprices":
        noprices(argv[2])
    elif len(argv) == 3 and argv[1] == "small":
        small(argv[2])
    elif len(argv) == 3 and argv[1] == "records":
        records(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
