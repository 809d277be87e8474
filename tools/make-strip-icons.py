#!/usr/bin/env python3
"""Draws the icons of the main window's strip of buttons (16x16, 32-bit with alpha) into
kernel/prog/draw/icons/: for each button a disabled, a hot and a normal icon, which the program's
resource script numbers id, id + 1 and id + 2 (strip-icons.rc). The print and zoom icons are the
print preview's (tools/make-preview-icons.py). Run it again after changing a shape.

A shape answers, for a pixel, None (transparent), "ink" (outline) or a fill colour name."""
import math
import os
import struct

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernel", "prog", "draw", "icons")

INK = {"disabled": (150, 150, 150), "hot": (20, 90, 200), "normal": (30, 40, 70)}
FILL = {
    "paper": (255, 255, 255),
    "folder": (240, 200, 80),
    "disk": (70, 110, 190),
    "red": (200, 50, 40),
    "green": (40, 150, 70),
    "glass": (200, 225, 250),
    "wood": (190, 140, 80),
}


def box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def frame(x, y, x0, y0, x1, y1):
    return box(x, y, x0, y0, x1, y1) and (x in (x0, x1) or y in (y0, y1))


def page(x, y, x0=3, y0=1, x1=12, y1=14):
    """A sheet with a folded top-right corner."""
    if not box(x, y, x0, y0, x1, y1) or (x - (x1 - 3)) > y - y0 + 0:
        return None
    if x in (x0, x1) or y in (y0, y1) or x - (x1 - 3) == y - y0:
        return "ink"
    return "paper"


def new(x, y):
    star = (x - 12) ** 2 + (y - 3) ** 2 <= 4 and (x == 12 or y == 3)
    return "red" if star else page(x, y, 2, 2, 11, 14)


def open_(x, y):
    if frame(x, y, 1, 4, 13, 13) or (y == 4 and 1 <= x <= 5) or frame(x, y, 1, 3, 5, 4):
        return "ink"
    if box(x, y, 2, 5, 12, 12):
        return "folder"
    return None


def save(x, y):
    if frame(x, y, 1, 1, 14, 14):
        return "ink"
    if box(x, y, 4, 2, 11, 6):
        return "paper"
    if box(x, y, 5, 10, 10, 13):
        return "ink" if x in (5, 10) or y == 10 else None
    if box(x, y, 2, 2, 13, 13):
        return "disk"
    return None


def copy(x, y):
    front = page(x, y, 6, 5, 14, 15)
    return front if front else page(x, y, 1, 0, 9, 10)


def cut(x, y):
    ring = lambda cx, cy: 1.2 <= math.hypot(x - cx, y - cy) <= 2.3
    blade = (abs((x - 4) - (y - 1) * 0.6) < 0.8 and 1 <= y <= 9) or (
        abs((x - 11) + (y - 1) * 0.6) < 0.8 and 1 <= y <= 9)
    if ring(4, 12) or ring(11, 12):
        return "red"
    return "ink" if blade else None


def paste(x, y):
    if frame(x, y, 1, 2, 10, 14) or frame(x, y, 4, 1, 7, 3):
        return "ink"
    sheet = page(x, y, 6, 6, 14, 15)
    if sheet:
        return sheet
    return "wood" if box(x, y, 2, 3, 9, 13) else None


def paste_ref(x, y):
    link = 1.0 <= math.hypot(x - 12, y - 12) <= 2.2
    return "green" if link else paste(x, y)


def delete(x, y):
    return "red" if (abs(x - y) <= 1 or abs(x + y - 15) <= 1) and box(x, y, 2, 2, 13, 13) else None


def undo(x, y):
    d = math.hypot(x - 8, y - 9)
    arc = 4.0 <= d <= 5.3 and y <= 10 and x >= 4
    head = box(x, y, 1, 6, 5, 10) and abs(x - 3) <= (y - 6) * 0.7 and y <= 9
    return "ink" if arc or head else None


def redo(x, y):
    return undo(15 - x, y)


def select_rect(x, y):
    dashed = frame(x, y, 1, 1, 14, 14) and (x + y) % 3 != 0
    return "ink" if dashed else ("glass" if box(x, y, 4, 4, 11, 11) else None)


def plus_one(x, y):
    if (y == 11 and 8 <= x <= 14) or (x == 11 and 8 <= y <= 14):
        return "green"
    return "ink" if frame(x, y, 1, 1, 9, 9) else None


def group(x, y):
    if frame(x, y, 0, 0, 15, 15) and (x + y) % 2 == 0:
        return "ink"
    if box(x, y, 2, 2, 7, 7) or box(x, y, 8, 8, 13, 13):
        return "wood" if not (frame(x, y, 2, 2, 7, 7) or frame(x, y, 8, 8, 13, 13)) else "ink"
    return None


def ungroup(x, y):
    if box(x, y, 1, 1, 6, 6) or box(x, y, 9, 9, 14, 14):
        return "ink" if frame(x, y, 1, 1, 6, 6) or frame(x, y, 9, 9, 14, 14) else "wood"
    return "red" if abs(x + y - 15) == 0 and box(x, y, 4, 4, 11, 11) else None


def lens(x, y):
    d = math.hypot(x - 6, y - 6)
    if 4.0 <= d <= 5.4 or (10 <= x <= 14 and 10 <= y <= 14 and abs(x - y) <= 1):
        return "ink"
    return "glass" if d < 4.0 else None


def zoom_rect(x, y):
    return "ink" if frame(x, y, 3, 3, 9, 9) and (x + y) % 2 == 0 else lens(x, y)


def zoom_extents(x, y):
    corner = (x in (0, 15) and (y <= 3 or y >= 12)) or (y in (0, 15) and (x <= 3 or x >= 12))
    return "ink" if corner else lens(x, y)


def camera(x, y):
    if frame(x, y, 1, 4, 14, 13) or frame(x, y, 5, 2, 9, 4):
        return "ink"
    d = math.hypot(x - 7.5, y - 8.5)
    if d <= 3.2:
        return "ink" if d >= 2.2 else "glass"
    return "paper" if box(x, y, 2, 5, 13, 12) else None


def fast_camera(x, y):
    bolt = box(x, y, 11, 0, 15, 6) and abs((x - 11) - (6 - y) * 0.6) < 1.0
    return "folder" if bolt else camera(x, y)


def measure(x, y):
    if box(x, y, 0, 6, 15, 10):
        if frame(x, y, 0, 6, 15, 10) or (y <= 8 and x % 3 == 0):
            return "ink"
        return "folder"
    return None


SHAPES = {
    "copy": (117, copy),
    "cut": (120, cut),
    "delete": (123, delete),
    "group": (126, group),
    "measure": (129, measure),
    "new": (132, new),
    "open": (135, open_),
    "paste": (138, paste),
    "pasteref": (141, paste_ref),
    "photo": (144, camera),
    "fastphoto": (147, fast_camera),
    "redo": (162, redo),
    "save": (168, save),
    "selectrect": (171, select_rect),
    "selectplus": (174, plus_one),
    "undo": (177, undo),
    "ungroup": (180, ungroup),
    "zoomrect": (189, zoom_rect),
    "zoomextents": (192, zoom_extents),
}


def grey(rgb):
    v = (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) // 100
    v = 160 + (v - 160) // 3
    return (v, v, v)


def ico(shape, state):
    """One 16x16 32-bit icon: BITMAPINFOHEADER, BGRA rows bottom up, then the AND mask."""
    pixels = bytearray()
    mask = bytearray()
    for row in range(SIZE - 1, -1, -1):
        bits = 0
        for x in range(SIZE):
            kind = shape(x, row)
            if kind is None:
                pixels += bytes(4)
            else:
                rgb = INK[state] if kind == "ink" else FILL[kind]
                if state == "disabled":
                    rgb = grey(rgb)
                elif state == "hot" and kind != "ink":
                    rgb = tuple(min(255, c + 25) for c in rgb)
                pixels += bytes((rgb[2], rgb[1], rgb[0], 255))
            bits = (bits << 1) | (0 if kind else 1)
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
            file = f"strip-{name}-{state}.ico"
            with open(os.path.join(OUT, file), "wb") as f:
                f.write(ico(shape, state))
            lines.append(f"{number + offset} ICON \"kernel/prog/draw/icons/{file}\"")
    with open(os.path.join(OUT, "..", "strip-icons.rc"), "w") as f:
        f.write("// The main window's strip of buttons (tools/make-strip-icons.py): disabled, hot\n")
        f.write("// and normal state of each button.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
