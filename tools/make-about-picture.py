#!/usr/bin/env python3
"""Draws the standard package's About picture (24-bit BMP, 505x198) into
home/std/res/common/popup/about.bmp: a shelving unit of three bays with books and boxes on a
warm floor, beside the wordmark "DRAVIK DESIGN" in a 5x7 block letter scaled up, and a thin rule.
Run it again after changing the shape."""
import os
import struct

W, H = 505, 198
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "home", "std", "res", "common", "popup", "about.bmp")

SKY_TOP = (236, 242, 248)
SKY_BOTTOM = (214, 226, 240)
FLOOR = (196, 170, 132)
WOOD = (150, 104, 62)
WOOD_DARK = (110, 74, 42)
INK = (38, 58, 92)
RULE = (190, 60, 50)
ITEMS = [(190, 60, 50), (60, 120, 170), (230, 180, 60), (90, 150, 90), (120, 90, 150)]

# 5x7 letters of the wordmark, rows top to bottom.
FONT = {
    "D": ["1110.", "1..1.", "1...1", "1...1", "1...1", "1..1.", "1110."],
    "R": ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "V": ["1...1", "1...1", "1...1", "1...1", ".1.1.", ".1.1.", "..1.."],
    "I": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "11111"],
    "K": ["1...1", "1..1.", "1.1..", "11...", "1.1..", "1..1.", "1...1"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "S": [".1111", "1....", "1....", ".111.", "....1", "....1", "1111."],
    "G": [".1111", "1....", "1....", "1.111", "1...1", "1...1", ".111."],
    "N": ["1...1", "11..1", "1.1.1", "1.1.1", "1..11", "1...1", "1...1"],
    " ": ["....."] * 7,
}


def wordmark(text, x0, y0, scale):
    """The set of pixels of the text, letters 6 cells apart."""
    pixels = set()
    for i, letter in enumerate(text):
        for row, line in enumerate(FONT[letter]):
            for col, cell in enumerate(line):
                if cell == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels.add((x0 + (i * 6 + col) * scale + dx, y0 + row * scale + dy))
    return pixels


TITLE = wordmark("DRAVIK", 215, 48, 7)
SUBTITLE = wordmark("DESIGN", 217, 118, 4)

# The shelving unit: outer frame, two uprights, three shelves; items stand on the shelves.
LEFT, RIGHT, TOP, BOTTOM = 30, 190, 28, 168
SHELVES = [28, 68, 108, 148, 164]
UPRIGHTS = [30, 82, 136, 184]


def item_colour(x, y):
    for s in range(len(SHELVES) - 2):
        base = SHELVES[s + 1]
        for b in range(len(UPRIGHTS) - 1):
            left = UPRIGHTS[b] + 8
            # Books of varying height, then a box, per bay.
            for k in range(5):
                bx = left + k * 8
                height = 18 + ((s * 7 + b * 5 + k * 3) % 14)
                if bx <= x < bx + 6 and base - height <= y < base and bx + 6 < UPRIGHTS[b + 1]:
                    return ITEMS[(s + b + k) % len(ITEMS)]
    return None


def colour(x, y):
    if (x, y) in TITLE or (x, y) in SUBTITLE:
        return INK
    if 215 <= x < 470 and 108 <= y < 111:
        return RULE
    in_unit = LEFT <= x < RIGHT and TOP <= y < BOTTOM
    if in_unit:
        if any(u <= x < u + 6 for u in UPRIGHTS):
            return WOOD_DARK
        if any(s <= y < s + 4 for s in SHELVES):
            return WOOD
        c = item_colour(x, y)
        if c:
            return c
    if y >= BOTTOM:
        return FLOOR
    t = y / BOTTOM
    return tuple(int(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))


def main():
    row = W * 3
    pad = (4 - row % 4) % 4
    pixels = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows
        for x in range(W):
            r, g, b = colour(x, y)
            pixels += bytes((b, g, r))
        pixels += b"\0" * pad
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(head + header + pixels)
    print(OUT)


if __name__ == "__main__":
    main()
