#!/usr/bin/env python3
"""Writes symbolcodes.inc: the Unicode values of the codes 32-255 of the built-in encodings of
the standard faces Symbol and ZapfDingbats, read from Tcl's encoding files of the same names
(symbol.enc, dingbats.enc). Codes without a glyph give 0.

Usage: gen_symbols.py TCL_ENCODING_DIR > symbolcodes.inc
"""
import sys


def table(path):
    lines = open(path, encoding="ascii").read().split("\n")
    # A single-byte file: a header of four lines, then 16 rows of 16 four-digit hex values.
    rows = [line for line in lines[4:] if line.strip()][:16]
    values = []
    for row in rows:
        values += [int(row[i:i + 4], 16) for i in range(0, 64, 4)]
    out = []
    for code in range(32, 256):
        u = values[code]
        # Tcl keeps undefined control codes as themselves; they carry no glyph here.
        if u == code and (code == 0x7F or 0x80 <= code < 0xA0):
            u = 0
        out.append(u)
    return out


def main():
    folder = sys.argv[1]
    symbol = table(folder + "/symbol.enc")
    dingbats = table(folder + "/dingbats.enc")
    # ZapfDingbats 0x80-0x8D are the parenthesis and bracket ornaments, which Unicode has at
    # U+2768-U+2775 and Tcl's table leaves out.
    for code in range(0x80, 0x8E):
        dingbats[code - 32] = 0x2768 + code - 0x80
    print("// Written by gen_symbols.py from Tcl's encoding files: the Unicode values of the codes")
    print("// 32-255 of the built-in encodings of Symbol and ZapfDingbats (0: no glyph).")
    for name, values in (("kSymbolCodes", symbol), ("kDingbatsCodes", dingbats)):
        print("const uint16_t %s[224] = {" % name)
        for i in range(0, 224, 12):
            print("    " + ", ".join("0x%04X" % v for v in values[i:i + 12]) + ",")
        print("};")


main()
