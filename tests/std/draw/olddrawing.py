#!/usr/bin/env python3
"""A drawing of version 200 with the drawing shapes' old attribute codes, written apart from the
program's own code.

    olddrawing.py write PATH     writes the drawing
    olddrawing.py check PATH     fails unless PATH holds exactly what write writes

Drawings of that version name the shapes' package "Draw" and keep each shape's line type, line
colour and fill colour as three properties holding old numeric codes, not symbols, which no
translation table lists. Their snaps store a state code (600 + state) before the zgroup and no
current-of-pair byte; their connections have no notify byte; the header has no magic words.

Every value uses the drawing file's stream encoding: integers 4 bytes and doubles 8 bytes, most
significant byte first; a bool or byte 1 byte; a string byte 3, its characters, byte 0.
"""
import struct
import sys

VERSION = 200
DIRECTORY_MARK = 0x518A36A9

# The symbols the file uses, with the identities the writing program gave them.
SYMBOLS = [
    (2001, "ZR:zgroup(none)"),
    (2002, "ZR:property(width)"),
    (2003, "ZR:property(height)"),
    (2004, "ZR:property(LineType)"),
    (2005, "ZR:property(LineColor)"),
    (2006, "ZR:property(FillColor)"),
]
SYMBOL = {name: ident for ident, name in SYMBOLS}

# The old codes: line types 90150 to 90154, colours 90020 to 90029.
# (identity, class, position, rotation, snap count, properties: (symbol, kind, value))
OBJECTS = [
    (0x20000, "Line", (1.0, 1.0), 0.5, 2,
     [("ZR:property(width)", "real", 1.2), ("ZR:property(LineType)", "enum", 90152),
      ("ZR:property(LineColor)", "enum", 90024)]),
    (0x20040, "Rect", (3.0, 1.0), 0.0, 8,
     [("ZR:property(width)", "real", 0.8), ("ZR:property(height)", "real", 0.4),
      ("ZR:property(LineType)", "enum", 90151), ("ZR:property(LineColor)", "enum", 90026),
      ("ZR:property(FillColor)", "enum", 90027)]),
    # No old attribute at all: the defaults of that time.
    (0x20080, "Circle", (5.0, 1.0), 0.0, 2,
     [("ZR:property(width)", "real", 0.6)]),
    (0x200C0, "Measure", (1.0, 3.0), 0.0, 2,
     [("ZR:property(width)", "real", 1.5), ("ZR:property(LineType)", "enum", 90153),
      ("ZR:property(LineColor)", "enum", 90028)]),
    # A line type no version had: the shape is refused.
    (0x20100, "Line", (3.0, 3.0), 0.0, 2,
     [("ZR:property(width)", "real", 0.7), ("ZR:property(LineType)", "enum", 90155)]),
]


class Writer:
    def __init__(self):
        self.data = bytearray()

    def int(self, v):
        self.data += struct.pack(">i", v if v < 0x80000000 else v - 0x100000000)

    def real(self, v):
        self.data += struct.pack(">d", v)

    def byte(self, v):
        self.data.append(v & 0xFF)

    def bool(self, v):
        self.byte(1 if v else 0)

    def str(self, text):
        self.data += b"\x03" + text.encode("latin-1") + b"\x00"

    def point(self, x, y):
        self.real(x)
        self.real(y)

    def at(self):
        return len(self.data)


def write_object(w, ident, class_name, position, rotation, snaps, props):
    w.byte(1)
    w.byte(35)
    w.int(0x767931EA)
    w.int(ident)
    w.byte(38)
    w.str("Draw")
    w.byte(20)
    w.str(class_name)
    w.byte(21)
    w.int(4)
    w.byte(39)
    w.int(0xFFFF)
    w.byte(22)
    w.point(*position)
    w.byte(23)
    w.real(rotation)
    w.byte(24)
    w.bool(0)
    # Snaps: the state code of a free snap, then the zgroup.
    w.byte(1)
    w.byte(25)
    w.int(snaps)
    for _ in range(snaps):
        w.int(601)
        w.int(SYMBOL["ZR:zgroup(none)"])
    w.byte(2)
    for tag in (27, 28):  # no attaches, no connections
        w.byte(1)
        w.byte(tag)
        w.int(0)
        w.byte(2)
    w.byte(1)
    w.byte(29)
    w.int(len(props))
    for name, kind, value in props:
        w.int(SYMBOL[name])
        if kind == "real":
            w.real(value)
        else:
            w.int(value)
    w.byte(2)
    w.byte(36)
    w.int(0xD9DAAF10)


def drawing():
    w = Writer()
    w.data += bytes(128)
    words = [0] * 32
    words[0] = VERSION
    # Package sections A and B: no package data, empty directories.
    words[1] = w.at()
    w.int(0)
    words[2] = w.at()
    w.int(0)
    # The objects: work area (origin, scale 1:50), empty reference tables, the records.
    words[3] = w.at()
    w.byte(1), w.byte(31), w.byte(1), w.byte(33), w.point(-1.0, -1.0), w.byte(2)
    w.byte(1), w.byte(34), w.real(50.0), w.byte(2), w.byte(2)
    w.byte(37), w.int(0x343FD5B8), w.int(0), w.byte(37), w.int(0x35710308)
    w.byte(18), w.int(0xC5F909DF)
    for obj in OBJECTS:
        write_object(w, *obj)
    w.byte(19), w.int(0x7E8C49B3), w.int(len(OBJECTS))
    words[8] = len(OBJECTS)
    # The enum translation table.
    words[4] = w.at()
    w.byte(1), w.byte(30), w.int(0x76741E70), w.int(len(SYMBOLS))
    for ident, name in SYMBOLS:
        w.int(ident)
        w.str(name)
    w.byte(2)
    w.data[0:128] = b"".join(struct.pack(">I", v) for v in words)
    return bytes(w.data)


def main(argv):
    if len(argv) == 2 and argv[0] == "write":
        with open(argv[1], "wb") as f:
            f.write(drawing())
        return 0
    if len(argv) == 2 and argv[0] == "check":
        with open(argv[1], "rb") as f:
            if f.read() != drawing():
                print("%s differs from the version-200 drawing the writer makes" % argv[1])
                return 1
        print("%s: the version-200 drawing" % argv[1])
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
