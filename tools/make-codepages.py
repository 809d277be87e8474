#!/usr/bin/env python3
"""Writes libs/dwg/codepages.inc: the upper halves of the single-byte code pages that drawings
name, as Unicode code points, from Python's own mapping tables."""
import sys

PAGES = [437, 850, 852, 855, 857, 860, 861, 863, 864, 865, 866, 869, 874,
         1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]


def main(out):
    lines = ["// The upper halves (0x80 to 0xFF) of the single-byte code pages, as Unicode code points;",
             "// 0 marks a byte the code page leaves undefined. Made by tools/make-codepages.py.",
             "// clang-format off"]
    for p in PAGES:
        vals = []
        for b in range(128, 256):
            try:
                vals.append(ord(bytes([b]).decode("cp%d" % p)))
            except UnicodeDecodeError:
                vals.append(0)
        lines.append("const uint16_t kCp%d[128] = {" % p)
        for i in range(0, 128, 12):
            lines.append("    " + ", ".join("0x%04X" % v for v in vals[i:i + 12]) + ",")
        lines.append("};")
    lines.append("const CodePageTable kCodePages[] = {")
    lines += ["    {%d, kCp%d}," % (p, p) for p in PAGES]
    lines.append("};")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "libs/dwg/codepages.inc")
