#!/usr/bin/env python3
"""Draws the print preview's tool bar icons (16x16, 32-bit with alpha) into
kernel/prog/draw/icons/: for each button a disabled, a hot and a normal icon, which the program's
resource script numbers id, id + 1 and id + 2. Run it again after changing a shape."""
import math
import os
import struct

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernel", "prog", "draw", "icons")

# Ink of the three states: disabled, hot, normal.
STATES = {"disabled": (150, 150, 150), "hot": (20, 90, 200), "normal": (30, 40, 70)}


def triangle(px, py, tip_x, base_x):
    """A triangle with its tip at (tip_x, 7.5) and its base at base_x, 5 pixels each side."""
    if not min(tip_x, base_x) <= px <= max(tip_x, base_x):
        return False
    t = abs(px - tip_x) / abs(base_x - tip_x)
    return abs(py - 7.5) <= 5.5 * t


def first(x, y):
    return (3 <= x <= 4 and 2 <= y <= 13) or triangle(x, y, 5, 12)


def prev(x, y):
    return triangle(x, y, 4, 11)


def next_(x, y):
    return triangle(x, y, 11, 4)


def last(x, y):
    return (11 <= x <= 12 and 2 <= y <= 13) or triangle(x, y, 10, 3)


def printer(x, y):
    paper_in = 4 <= x <= 11 and 1 <= y <= 4 and (x in (4, 11) or y == 1)
    body = 1 <= x <= 14 and 5 <= y <= 10 and (x in (1, 14) or y in (5, 10) or (y == 7 and x == 12))
    paper_out = 4 <= x <= 11 and 9 <= y <= 14 and (x in (4, 11) or y == 14 or (y == 12 and 6 <= x <= 9))
    return paper_in or body or paper_out


def lens(x, y):
    d = math.hypot(x - 6, y - 6)
    ring = 4.0 <= d <= 5.4
    handle = 10 <= x <= 14 and 10 <= y <= 14 and abs(x - y) <= 1
    return ring or handle


def zoom_in(x, y):
    return lens(x, y) or (y == 6 and 4 <= x <= 8) or (x == 6 and 4 <= y <= 8)


def zoom_out(x, y):
    return lens(x, y) or (y == 6 and 4 <= x <= 8)


def page(x, y):
    return 3 <= x <= 12 and 1 <= y <= 14 and (x in (3, 12) or y in (1, 14))


def actual_size(x, y):
    """A page reading 1:1."""
    ones = (x in (5, 10) and 5 <= y <= 10) or (x in (4, 9) and y == 6)
    colon = x == 7 or x == 8
    return page(x, y) or ones or (colon and y in (6, 9))


def screen(x, y):
    return 0 <= x <= 15 and 0 <= y <= 15 and (x in (0, 15) or y in (0, 15))


def page_fit(x, y):
    """The whole page inside the screen."""
    return screen(x, y) or (5 <= x <= 10 and 3 <= y <= 12 and (x in (5, 10) or y in (3, 12)))


def width_fit(x, y):
    """The page's width across the screen: an arrow from edge to edge."""
    shaft = y == 8 and 2 <= x <= 13
    heads = (abs(y - 8) <= x - 2 <= 2) or (abs(y - 8) <= 13 - x <= 2)
    edges = x in (0, 15) and 3 <= y <= 13
    return edges or shaft or heads


SHAPES = {
    "first": (102, first),
    "last": (105, last),
    "next": (108, next_),
    "prev": (111, prev),
    "print": (150, printer),
    "actualsize": (153, actual_size),
    "pagefit": (156, page_fit),
    "widthfit": (159, width_fit),
    "zoomin": (183, zoom_in),
    "zoomout": (186, zoom_out),
}


def ico(shape, ink):
    """One 16x16 32-bit icon: BITMAPINFOHEADER, BGRA rows bottom up, then the AND mask."""
    pixels = bytearray()
    mask = bytearray()
    for row in range(SIZE - 1, -1, -1):
        bits = 0
        for x in range(SIZE):
            on = shape(x, row)
            pixels += bytes((ink[2], ink[1], ink[0], 255)) if on else bytes(4)
            bits = (bits << 1) | (0 if on else 1)
        mask += struct.pack(">H", bits) + bytes(2)  # rows padded to 32 bits
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = []
    for name, (number, shape) in SHAPES.items():
        for offset, state in enumerate(("disabled", "hot", "normal")):
            file = f"{name}-{state}.ico"
            with open(os.path.join(OUT, file), "wb") as f:
                f.write(ico(shape, STATES[state]))
            lines.append(f"{number + offset} ICON \"kernel/prog/draw/icons/{file}\"")
    with open(os.path.join(OUT, "..", "preview-icons.rc"), "w") as f:
        f.write("// The print preview's tool bar icons (tools/make-preview-icons.py): disabled, hot\n")
        f.write("// and normal state of each button.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
