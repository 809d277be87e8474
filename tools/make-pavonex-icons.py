#!/usr/bin/env python3
"""Draws the toolbox pictures of the free-standing series' small things (24-bit BMP) into
home/dravik/res/main/icons/: the table lamp, the barrel, the tree, the CD holder, the CD, the paper holder, the
newspaper, the towel, the shoes, the hanging file and the wine rack, each the size of its entry's box (the tree narrower, the
holder, the CD, the newspaper and the towel lower). Run it again after
changing a shape."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "home", "dravik", "res", "main", "icons")

PAPER = (255, 255, 255)
INK = (40, 40, 40)
CHROME = (180, 184, 190)
SHADE = (230, 231, 186)
WOOD = (196, 150, 92)
HOOP = (70, 70, 70)
GREEN = (60, 140, 60)
TRUNK = (120, 80, 40)
CASE = (200, 215, 230)
DISC = (150, 160, 200)
BOTTLE = (40, 110, 60)


def lamp(x, y, w, h):
    # A cone shade over a stem on a round foot, seen from the front.
    if 6 <= y <= 20:
        half = 6 + (y - 6) * 10 // 14
        if abs(x - w // 2) <= half:
            return INK if abs(x - w // 2) == half or y in (6, 20) else SHADE
    if 21 <= y <= 40 and abs(x - w // 2) <= 1:
        return CHROME
    if 41 <= y <= 44 and abs(x - w // 2) <= 12:
        return INK if y == 44 or abs(x - w // 2) == 12 else CHROME
    return None


def barrel(x, y, w, h):
    # A drum widest in its middle, with two hoops and a tap.
    if 6 <= y <= 42:
        half = 16 - abs(y - 24) * 5 // 18
        d = abs(x - w // 2)
        if d <= half:
            if y in (12, 36) or d == half or y in (6, 42):
                return HOOP
            return WOOD
    if 28 <= y <= 30 and w // 2 + 15 <= x <= w // 2 + 20:
        return INK
    return None


def tree(x, y, w, h):
    # A cone of green on a short trunk in a pot.
    if 4 <= y <= 32:
        half = (y - 4) * 14 // 28
        if abs(x - w // 2) <= half:
            return GREEN
    if 33 <= y <= 38 and abs(x - w // 2) <= 1:
        return TRUNK
    if 39 <= y <= 44 and abs(x - w // 2) <= 7:
        return INK if y == 44 or abs(x - w // 2) == 7 else TRUNK
    return None


def cdholder(x, y, w, h):
    # Two rails in depth with the wires across, seen from above at a slant.
    if y in (8, 31) and 4 <= x <= w - 5:
        return INK
    if 8 <= y <= 31 and (x - 4) % 4 == 0 and 4 <= x <= w - 5:
        return CHROME
    return None


def cd(x, y, w, h):
    # The case with the disc behind its cover.
    if 3 <= x <= w - 4 and 3 <= y <= h - 4:
        if x in (3, w - 4) or y in (3, h - 4) or x == 8:
            return INK
        if (x - w // 2 - 2) ** 2 + (y - h // 2) ** 2 <= 11 ** 2:
            return (255, 255, 255) if (x - w // 2 - 2) ** 2 + (y - h // 2) ** 2 <= 9 else DISC
        return CASE
    return None


def paperholder(x, y, w, h):
    # The basket from above: its wire frames nested in the rim.
    for left, top, right, bottom in ((3, 10, w - 4, h - 11), (3, 16, w - 4, h - 17),
                                     (16, 3, w - 17, h - 4), (10, 3, w - 11, h - 4)):
        on_x = left <= x <= right and y in (top, bottom)
        on_y = top <= y <= bottom and x in (left, right)
        if on_x or on_y:
            return INK if (left, top) == (3, 10) else CHROME
    return None


def paper(x, y, w, h):
    # A folded newspaper: its masthead and columns of print.
    if 3 <= x <= w - 4 and 3 <= y <= h - 4:
        if x in (3, w - 4) or y in (3, h - 4):
            return INK
        if 6 <= y <= 9 and 6 <= x <= w - 7:
            return INK
        if y >= 13 and y % 3 == 0 and (x - 6) % 13 < 10 and x <= w - 7:
            return CHROME
        return PAPER
    return None


def towel(x, y, w, h):
    # A folded towel seen from the front: its layers and a stripe.
    if 6 <= x <= w - 7 and 8 <= y <= h - 6:
        if x in (6, w - 7) or y in (8, h - 6) or (y - 8) % 6 == 0:
            return INK
        if w // 2 - 6 <= x <= w // 2 - 3:
            return DISC
        return CASE
    return None


def shoes(x, y, w, h):
    # Two soles from above, toes up.
    for cx in (w // 2 - 9, w // 2 + 9):
        dx, dy = x - cx, y - h // 2
        if (dx / 7.0) ** 2 + (dy / 20.0) ** 2 <= 1:
            return INK if (dx / 7.0) ** 2 + (dy / 20.0) ** 2 > 0.7 else HOOP
    return None


def hangmap(x, y, w, h):
    # A hanging file from the front: its hook bar and the folded sheet under it.
    if y in (6, 7) and 3 <= x <= w - 4:
        return INK
    if 8 <= y <= h - 5:
        half = (w // 2 - 6) - (y - 8) * (w // 2 - 10) // (h - 13)
        d = abs(x - w // 2)
        if d <= half:
            return INK if d == half or y == h - 5 else DISC
    return None


def winebottle(x, y, w, h):
    # A standing bottle from the front: its neck, shoulders, body and label.
    cx = w // 2
    d = abs(x - cx)
    if 4 <= y <= 15:
        half = 3
    elif 16 <= y <= 21:
        half = 3 + (y - 16) * 2
    elif 22 <= y <= h - 4:
        half = 13
    else:
        return None
    if d > half:
        return None
    if d == half or y in (4, h - 4):
        return INK
    if 30 <= y <= 40 and d <= half - 2:
        return PAPER if not (y in (30, 40) or d == half - 2) else INK
    return BOTTLE


def winerack(x, y, w, h):
    # The rack from the front: its two side frames and four bottles lying across in its cradles.
    if x in (4, 5, w - 6, w - 5) and 4 <= y <= h - 5:
        return CHROME
    for i in range(4):
        cy = 9 + i * 10
        if 9 <= x <= 32 and abs(y - cy) <= 3:
            return INK if x in (9, 32) or abs(y - cy) == 3 else BOTTLE
        if 33 <= x <= 40 and abs(y - cy) <= 1:
            return INK if x == 40 or abs(y - cy) == 1 else BOTTLE
        if y == cy + 4 and 4 <= x <= w - 5:
            return INK
    return None


def write_bmp(path, shape, width, height):
    row = width * 3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = shape(x, y, width, height) or PAPER
            pixels += bytes((b, g, r))
        pixels += b"\0" * ((4 - row % 4) % 4)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, shape, width, height in (("lamp100", lamp, 48, 48), ("barrelIcon100", barrel, 48, 48),
                                       ("tree100", tree, 34, 48), ("cdholder", cdholder, 48, 40),
                                       ("cd", cd, 48, 35),
                                       ("paperholder", paperholder, 48, 52),
                                       ("paper", paper, 48, 35), ("towel", towel, 48, 30),
                                       ("shoes", shoes, 46, 48), ("map96", hangmap, 48, 38),
                                       ("Winebottle256", winebottle, 48, 56),
                                       ("winerack", winerack, 48, 48)):
        write_bmp(os.path.join(OUT, name + ".bmp"), shape, width, height)
