#!/usr/bin/env python3
"""An LWI reader written from doc/lwi.md alone, to check the files our code writes.

Usage: lwi_read.py FILE.lwi OUT.pam   writes the picture as a PAM file (which ImageMagick reads)
and prints "width height channels"; exits 1 with the reason when the file breaks a rule.
"""
import struct
import sys
import zlib


def read_lwi(data):
    if len(data) < 8 or data[:4] != b"LWI\x1a":
        raise ValueError("no LWI signature")
    version, header = struct.unpack_from("<HH", data, 4)
    if version != 1:
        raise ValueError("version %d" % version)
    if header < 32 or len(data) < header:
        raise ValueError("header cut short")
    width, height, channels, bits, filt, _reserved, packed, crc = struct.unpack_from(
        "<IIBBBBII", data, 8)
    if channels not in (1, 3, 4) or bits != 8 or filt not in (0, 1):
        raise ValueError("channels %d, bits %d, filter %d" % (channels, bits, filt))
    if header + packed > len(data):
        raise ValueError("packed data cut short")
    if width == 0 or height == 0 or width * height > 64 * 1024 * 1024:
        raise ValueError("size %d x %d" % (width, height))
    size = width * height * channels
    if size > 1032 * (packed + 64):
        raise ValueError("more pixels than the data can hold")
    unpacker = zlib.decompressobj()
    pixels = bytearray(unpacker.decompress(data[header:header + packed], size))
    if len(pixels) < size:
        raise ValueError("packed data gives %d of %d bytes" % (len(pixels), size))
    if filt == 1:
        row = width * channels
        for y in range(height):
            base = y * row
            for i in range(base + channels, base + row):
                pixels[i] = (pixels[i] + pixels[i - channels]) & 255
    if zlib.crc32(bytes(pixels)) & 0xFFFFFFFF != crc:
        raise ValueError("CRC does not match")
    return width, height, channels, bytes(pixels)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        width, height, channels, pixels = read_lwi(data)
    except ValueError as why:
        print("%s: %s" % (sys.argv[1], why))
        return 1
    tupltype = {1: "GRAYSCALE", 3: "RGB", 4: "RGB_ALPHA"}[channels]
    with open(sys.argv[2], "wb") as f:
        f.write(("P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n"
                 % (width, height, channels, tupltype)).encode())
        f.write(pixels)
    print(width, height, channels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
