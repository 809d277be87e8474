#!/usr/bin/env python3
"""Draws the open dialog's placeholder for a drawing without a stored picture (24-bit BMP,
180x180) into home/res/draw/zrdib/bitmaps/no image.bmp: a framed picture sign of a hill and a sun,
struck through. Run it again after changing the shape."""
import os
import struct

SIZE = 180
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "home", "res", "draw", "zrdib", "bitmaps", "no image.bmp")

PAPER = (250, 250, 250)
FRAME = (150, 150, 150)
INK = (120, 130, 150)
STRIKE = (190, 60, 50)


def colour(x, y):
    # The frame of the sign, 3 pixels wide, 40 pixels in from the edges.
    inside = 40 <= x < SIZE - 40 and 50 <= y < SIZE - 50
    border = inside and not (43 <= x < SIZE - 43 and 53 <= y < SIZE - 53)
    # The stroke across, from the bottom left to the top right corner of the sign.
    if inside and abs((x - 40) - (SIZE - 50 - y) * (SIZE - 80) / (SIZE - 100)) < 3:
        return STRIKE
    if border:
        return FRAME
    if inside:
        # The sun at the top right, the hill rising from the bottom left.
        if (x - 112) ** 2 + (y - 75) ** 2 <= 81:
            return INK
        if y >= SIZE - 53 - (x - 43) * 0.45 and x < 110:
            return INK
        if y >= SIZE - 53 - (SIZE - 43 - x) * 0.6 and x >= 80:
            return INK
    return PAPER


def main():
    row = SIZE * 3
    pad = (4 - row % 4) % 4
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        for x in range(SIZE):
            r, g, b = colour(x, y)
            pixels += bytes((b, g, r))
        pixels += b"\0" * pad
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(head + header + pixels)


if __name__ == "__main__":
    main()
