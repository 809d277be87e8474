#!/usr/bin/python3
"""The stored product sections of drawing files, written from their layout (not by the program).

  make-sections.py FOLDER
      Writes version-652.bin (the first section) and data-<v>.bin (the second section as data
      version v laid it out) for v at both sides of every threshold, plus data-652-new.bin (a new
      drawing's section) and data-652-filled.bin. Values: big-endian ints, reals as IEEE doubles,
      strings as the byte 3, their characters and a zero byte, booleans as one byte. A free text
      takes a real's 8 bytes: its first 8 characters, padded with zero bytes, are the real's bytes
      in memory order (least significant first), so the file holds them last character first.
"""
import os
import struct
import sys

VERSIONS = [6, 7, 100, 101, 200, 201, 339, 340, 342, 343, 652]


def i(v):
    return struct.pack(">i", v)


def r(v):
    return struct.pack(">d", v)


def s(text):
    return b"\x03" + text.encode("latin-1") + b"\x00"


def text_bits(text):
    return text.encode("latin-1")[:8].ljust(8, b"\x00")[::-1]


def table(rows):
    if rows is None:
        return i(-1)
    return i(len(rows)) + b"".join(s(t) + (text_bits(v) if isinstance(v, str) else r(v))
                                   for t, v in rows)


def data(v, tables, customer, conditions, pricelist, frame, drw, lst, sort, logo, text, listtext):
    out = i(v)
    for n, rows in enumerate(tables):
        if n < 3 or v >= 340:
            out += table(rows)
    if v >= 7:
        out += b"".join(s(t) for t in customer)
    if v > 100:
        out += b"".join(s(t) for t in conditions)
    if v >= 343:
        out += s(pricelist)
    out += bytes([frame]) + i(drw) + i(lst)
    if v < 7:
        out += i(sort)
    out += s(logo)
    if v > 100:
        out += i(text)
    if v > 200:
        out += i(listtext)
    return out


def main(folder):
    os.makedirs(folder, exist_ok=True)

    def put(name, content):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)

    put("version-652.bin", i(652))
    # A new drawing: no discount tables, empty records, the package's print defaults.
    put("data-652-new.bin", data(652, [None] * 4, [""] * 8, [""] * 6, "", 0, 1, 1, 0, "", 12, 14))
    # Two unit prices, a total discount and two free texts; no amounts (the dialogs add none).
    put("data-652-filled.bin",
        data(652, [[("Dravik_0210_402.060.21", 149.0), ("Dravik_0950_410.000.01", 89.5)], None,
                   [("TotalDiscount", 10.0)],
                   [("Dravik_0210_402.060.21", "Skruv"), ("Dravik_0950_410.000.01", "Montage8")]],
             ["Lena Berg"] + [""] * 6 + ["Drottninggatan 4"], [""] * 5 + ["30 days"], "DE27",
             1, 2, 3, 0, "logo.bmp", 16, 10))
    # Each layout with every field set, so that a reader that misses a threshold reads the
    # wrong values or leaves bytes unread.
    for v in VERSIONS:
        put("data-%d.bin" % v,
            data(v, [[("Q5", 0.1)], [("Tiskel", 2.0)], [("TotalDiscount", 5.0)], [("Grelde", "Note")]],
                 ["C%d" % n for n in range(8)], ["K%d" % n for n in range(6)], "SE27", 1, 2, 3,
                 2, "L%d" % v, 11, 13))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
