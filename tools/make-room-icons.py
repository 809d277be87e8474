#!/usr/bin/env python3
"""Draws the toolbox pictures of the rooms (32x32, 24-bit BMP) into kernel/prog/draw/icons/: the
poly room line (236), the rectangular room (237), room clearing (238) and the room marker (239),
which the program's resource script numbers so. Run it again after changing a shape."""
import os
import struct

SIZE = 32
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernel", "prog", "draw", "icons")

PAPER = (255, 255, 255)
INK = (40, 60, 110)
FILL = (155, 197, 230)
MARK = (255, 208, 0)
STOP = (200, 40, 40)


def poly_line(x, y):
    # An L-shaped outline drawn corner by corner, its last corner open.
    on_edge = ((y == 4 and 4 <= x <= 27) or (x == 27 and 4 <= y <= 14) or
               (y == 14 and 14 <= x <= 27) or (x == 14 and 14 <= y <= 27) or
               (y == 27 and 4 <= x <= 14))
    dot = (x - 4) ** 2 + (y - 20) ** 2 <= 4
    return INK if on_edge else (MARK if dot else None)


def rect_room(x, y):
    if 4 <= x <= 27 and 7 <= y <= 24:
        return INK if x in (4, 27) or y in (7, 24) else FILL
    return None


def room_clear(x, y):
    ring = 81 <= (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 144
    bar = abs((x - 15.5) - (y - 15.5)) <= 1.5 and (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 100
    return STOP if ring or bar else None


def marker(x, y):
    if 3 <= x <= 28 and 8 <= y <= 23:
        if x in (3, 28) or y in (8, 23):
            return INK
        if 27 - (y - 9) <= x <= 27 and y <= 16:
            return MARK
        if y in (13, 17) and 7 <= x <= 20:
            return INK
        return (220, 220, 220)
    return None


def write_bmp(path, shape):
    row = SIZE * 3
    pixels = bytearray()
    for y in range(SIZE - 1, -1, -1):
        for x in range(SIZE):
            r, g, b = shape(x, y) or PAPER
            pixels += bytes((b, g, r))
        pixels += b"\0" * ((4 - row % 4) % 4)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, shape in (("room-polyline", poly_line), ("room-rect", rect_room),
                        ("room-clear", room_clear), ("room-marker", marker)):
        write_bmp(os.path.join(OUT, name + ".bmp"), shape)
