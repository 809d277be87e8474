#!/usr/bin/env python3
"""Draws the gamma chart's reference picture (24-bit BMP, 300x100) into
home/std/res/common/textures/rgb.bmp: three columns, red, green and blue, each a checkerboard of
the full channel and black (50 % of the light, whatever the screen's gamma) above and below a
middle band that the chart's solid patch covers. A patch looks as bright as its checkerboard when
the gamma of its channel is right. Run it again after changing the layout."""
import os
import struct

W, H = 300, 100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "home", "std", "res", "common", "textures", "rgb.bmp")
COLUMN = W // 3
BAND = (H // 3, 2 * H // 3)  # rows the solid patch lies on
FRAME = (96, 96, 96)


def pixel(x, y):
    """The colour (r, g, b) of the pixel, y counted from the top."""
    if x in (0, W - 1) or y in (0, H - 1) or x % COLUMN == 0:
        return FRAME
    channel = min(x // COLUMN, 2)
    if BAND[0] <= y < BAND[1]:
        return (0, 0, 0)
    on = (x + y) % 2 == 0
    rgb = [0, 0, 0]
    rgb[channel] = 255 if on else 0
    return tuple(rgb)


def main():
    row_size = (W * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(OUT, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
