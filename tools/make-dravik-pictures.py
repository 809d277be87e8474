#!/usr/bin/env python3
"""Draws the product's dialog pictures as 24-bit BMPs under home/dravik/res/main/:
popup/about.bmp (400x170): a wall-hung shelving section with a desk board and a cabinet beside
the wordmark "DRAVIK" over a rule; and the start-up dialog's four flags (flags/, 96x60): the
English and the German flag, each bright (selected) and faded to grey behind a light veil (not
selected). Run it again after changing a shape."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "home", "dravik", "res", "main")


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(header + info + data)


# ---- About picture ----

FONT = {
    "D": ["1110.", "1..1.", "1...1", "1...1", "1...1", "1..1.", "1110."],
    "R": ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "V": ["1...1", "1...1", "1...1", "1...1", ".1.1.", ".1.1.", "..1.."],
    "I": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "11111"],
    "K": ["1...1", "1..1.", "1.1..", "11...", "1.1..", "1..1.", "1...1"],
}


def wordmark(text, x0, y0, scale):
    pixels = set()
    for i, letter in enumerate(text):
        for row, line in enumerate(FONT[letter]):
            for col, cell in enumerate(line):
                if cell == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels.add((x0 + (i * 6 + col) * scale + dx, y0 + row * scale + dy))
    return pixels


AW, AH = 400, 170
TITLE = wordmark("DRAVIK", 198, 56, 5)
WALL = (244, 240, 232)
FLOOR = (200, 184, 160)
RAIL = (120, 124, 130)
BOARD = (214, 190, 150)
BOARD_EDGE = (160, 130, 90)
CABINET = (250, 250, 248)
CABINET_EDGE = (150, 150, 150)
INK = (38, 58, 92)
RULE = (200, 80, 40)
BOOKS = [(170, 60, 50), (60, 110, 160), (220, 170, 60), (80, 140, 90)]


def about_pixel(x, y):
    if (x, y) in TITLE:
        return INK
    if 198 <= x < 372 and 102 <= y < 105:
        return RULE
    # Two wall rails with uprights hung from them.
    if 18 <= x < 172 and (22 <= y < 25 or 60 <= y < 63):
        return RAIL
    if (x in (20, 21, 94, 95, 168, 169)) and 22 <= y < 150:
        return RAIL
    # Shelves and a desk board.
    for top in (48, 86):
        if 22 <= x < 168 and top <= y < top + 4:
            return BOARD_EDGE if y == top + 3 else BOARD
    if 22 <= x < 168 and 112 <= y < 117:
        return BOARD_EDGE if y == 116 else BOARD
    # Books on the upper shelf, of stepped heights.
    for k in range(9):
        bx = 26 + k * 7
        height = 14 + (k * 5) % 9
        if bx <= x < bx + 5 and 48 - height <= y < 48:
            return BOOKS[k % len(BOOKS)]
    # A cabinet of two drawers under the right bay.
    if 100 <= x < 164 and 117 <= y < 150:
        if x in (100, 163) or y in (117, 133, 149):
            return CABINET_EDGE
        if 128 <= x < 136 and y in (124, 140):
            return INK
        return CABINET
    if y >= 150:
        return FLOOR
    return WALL


# ---- Flags ----

FW, FH = 96, 60
RED = (200, 16, 46)
BLUE = (1, 33, 105)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GOLD = (255, 206, 0)


def english(x, y):
    """The Union flag: the crosses of three patron saints on blue."""
    u, v = (x + 0.5) / FW, (y + 0.5) / FH
    cu, cv = abs(u - 0.5), abs(v - 0.5)
    if cu < 1 / 30 * 2 or cv < 1 / 10:
        return RED if (cu < 1 / 30 * 1.2 or cv < 1 / 16) else WHITE
    # Distance to the diagonals in flag units.
    d1 = abs(v - u * FH / FW * (FW / FH))
    d2 = abs(v - (1 - u))
    d = min(d1, d2)
    if d < 0.09:
        return RED if d < 0.03 else WHITE
    return BLUE


def german(x, y):
    return [BLACK, RED, GOLD][min(2, y * 3 // FH)]


def faded(pixel):
    def fade(x, y):
        r, g, b = pixel(x, y)
        grey = (r * 30 + g * 59 + b * 11) // 100
        return tuple((grey + 2 * 225) // 3 for _ in range(3))
    return fade


def framed(pixel, colour):
    def frame(x, y):
        if x < 2 or y < 2 or x >= FW - 2 or y >= FH - 2:
            return colour
        return pixel(x, y)
    return frame


def main():
    write_bmp(os.path.join(RES, "popup", "about.bmp"), AW, AH, about_pixel)
    flags = os.path.join(RES, "flags")
    write_bmp(os.path.join(flags, "english-on.bmp"), FW, FH, framed(english, (255, 160, 0)))
    write_bmp(os.path.join(flags, "english-off.bmp"), FW, FH, framed(faded(english), (200, 200, 200)))
    write_bmp(os.path.join(flags, "german-on.bmp"), FW, FH, framed(german, (255, 160, 0)))
    write_bmp(os.path.join(flags, "german-off.bmp"), FW, FH, framed(faded(german), (200, 200, 200)))


if __name__ == "__main__":
    main()
