#!/usr/bin/env python3
"""Draws the pictures of the sliding wheels on the shelf accessory page of the main series (24-bit
BMP) into kernel/prog/draw/icons/: the plain line's wheel in its top track (2000, 47x48) and the
Pralve line's wheel on its bottom rail (2001, 65x62), which the program's resource script numbers
so. Run it again after changing a shape."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernel", "prog", "draw", "icons")

FACE = (236, 233, 216)   # the toolbox's button face
INK = (40, 44, 56)
METAL = (176, 182, 192)
HUB = (110, 116, 128)
NYLON = (226, 226, 218)
RAIL = (150, 156, 166)


def wheel(x, y, cx, cy, r, hub):
    d = math.hypot(x - cx, y - cy)
    if d <= hub:
        return HUB
    if d <= r - 2:
        return NYLON
    if d <= r:
        return INK
    return None


def plain(x, y):
    # A top track with the wheel hanging in it on its bracket.
    if 4 <= y <= 9 and 3 <= x <= 43:
        return INK if y in (4, 9) or x in (3, 43) else RAIL
    if 10 <= y <= 19 and 21 <= x <= 25:
        return METAL
    return wheel(x, y, 23, 30, 14, 4) or FACE


def pralve(x, y):
    # The wheel standing on a bottom rail, the door's edge above it.
    if 3 <= y <= 14 and 14 <= x <= 50:
        return INK if y in (3, 14) or x in (14, 50) else METAL
    if 15 <= y <= 22 and 29 <= x <= 35:
        return METAL
    if 52 <= y <= 58 and 2 <= x <= 62:
        return INK if y in (52, 58) or x in (2, 62) else RAIL
    return wheel(x, y, 32, 36, 15, 5) or FACE


def write_bmp(path, width, height, shape):
    row = width * 3
    pad = b"\0" * ((4 - row % 4) % 4)
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = shape(x, y)
            pixels += bytes((b, g, r))
        pixels += pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_bmp(os.path.join(OUT, "sliding-wheel-1.bmp"), 47, 48, plain)
    write_bmp(os.path.join(OUT, "sliding-wheel-2.bmp"), 65, 62, pralve)
