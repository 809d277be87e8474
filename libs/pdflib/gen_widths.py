#!/usr/bin/env python3
"""Writes stdwidths.inc: the advance widths (1/1000 em) of the standard faces for the codes
32-255 of Windows code page 1252, taken from the metric-compatible Liberation faces.

Usage: gen_widths.py FONTDIR > stdwidths.inc
"""
import struct
import sys

FACES = [
    ("Helvetica", "LiberationSans-Regular.ttf"),
    ("Helvetica-Bold", "LiberationSans-Bold.ttf"),
    ("Helvetica-Oblique", "LiberationSans-Italic.ttf"),
    ("Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"),
    ("Times-Roman", "LiberationSerif-Regular.ttf"),
    ("Times-Bold", "LiberationSerif-Bold.ttf"),
    ("Times-Italic", "LiberationSerif-Italic.ttf"),
    ("Times-BoldItalic", "LiberationSerif-BoldItalic.ttf"),
]


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag.decode("latin-1")] = data[off:off + length]
    return out


def cmap4(t):
    n = struct.unpack(">H", t[2:4])[0]
    for i in range(n):
        pid, eid, off = struct.unpack(">HHI", t[4 + 8 * i:12 + 8 * i])
        if pid == 3 and eid == 1:
            sub = t[off:]
            segs = struct.unpack(">H", sub[6:8])[0] // 2
            ends = struct.unpack(">%dH" % segs, sub[14:14 + 2 * segs])
            base = 16 + 2 * segs
            starts = struct.unpack(">%dH" % segs, sub[base:base + 2 * segs])
            deltas = struct.unpack(">%dh" % segs, sub[base + 2 * segs:base + 4 * segs])
            roff_at = base + 4 * segs
            roffs = struct.unpack(">%dH" % segs, sub[roff_at:roff_at + 2 * segs])

            def glyph(c):
                for s in range(segs):
                    if starts[s] <= c <= ends[s]:
                        if roffs[s] == 0:
                            return (c + deltas[s]) & 0xFFFF
                        at = roff_at + 2 * s + roffs[s] + 2 * (c - starts[s])
                        g = struct.unpack(">H", sub[at:at + 2])[0]
                        return (g + deltas[s]) & 0xFFFF if g else 0
                return 0
            return glyph
    raise SystemExit("no (3,1) cmap")


def widths(path):
    data = open(path, "rb").read()
    t = tables(data)
    upem = struct.unpack(">H", t["head"][18:20])[0]
    nmetrics = struct.unpack(">H", t["hhea"][34:36])[0]
    glyph = cmap4(t["cmap"])
    out = []
    for code in range(32, 256):
        try:
            u = ord(bytes([code]).decode("cp1252"))
        except UnicodeDecodeError:
            u = 0x2022
        g = glyph(u)
        g = min(g, nmetrics - 1)
        adv = struct.unpack(">H", t["hmtx"][4 * g:4 * g + 2])[0]
        out.append(int(adv * 1000 / upem + 0.5))
    return out


def main():
    folder = sys.argv[1]
    print("// Written by gen_widths.py from the metric-compatible Liberation faces: widths in")
    print("// 1/1000 em of the codes 32-255 of code page 1252.")
    # Sixteen codes a row, as the table reads (to the end of the file).
    print("// clang-format off")
    for name, file in FACES:
        w = widths(folder + "/" + file)
        print('{"%s", {' % name)
        for i in range(0, len(w), 16):
            print("    " + ", ".join(str(v) for v in w[i:i + 16]) + ",")
        print("}},")


main()
