#!/usr/bin/env python3
"""Draws the positioning window's eight arrow icons (16x16, 32-bit with alpha) into
kernel/prog/draw/icons/: for each direction a disabled, a hot and a normal icon, which the
program's resource script numbers id, id + 1 and id + 2. Run it again after changing a shape."""
import math
import os
import struct

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernel", "prog", "draw", "icons")

# Ink of the three states: disabled, hot, normal.
STATES = {"disabled": (150, 150, 150), "hot": (20, 90, 200), "normal": (30, 40, 70)}

# The buttons' first picture numbers and the way each arrow points (x right, y down).
ARROWS = {
    "left": (202, (-1, 0)),
    "right": (205, (1, 0)),
    "up": (208, (0, -1)),
    "upleft": (211, (-1, -1)),
    "upright": (214, (1, -1)),
    "down": (217, (0, 1)),
    "downleft": (220, (-1, 1)),
    "downright": (223, (1, 1)),
}


def arrow(direction):
    """An arrow through the icon's centre: a head of 5.5 pixels each side and a shaft behind it."""
    length = math.hypot(*direction)
    ux, uy = direction[0] / length, direction[1] / length

    def shape(x, y):
        px, py = x - 7.5, y - 7.5
        along = px * ux + py * uy
        across = abs(-px * uy + py * ux)
        head = 0.5 <= along <= 6.5 and across <= (6.5 - along) * 0.9
        shaft = -6.5 <= along <= 0.5 and across <= 1.6
        return head or shaft

    return shape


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
    for name, (number, direction) in ARROWS.items():
        for offset, state in enumerate(("disabled", "hot", "normal")):
            file = f"move-{name}-{state}.ico"
            with open(os.path.join(OUT, file), "wb") as f:
                f.write(ico(arrow(direction), STATES[state]))
            lines.append(f"{number + offset} ICON \"kernel/prog/draw/icons/{file}\"")
    with open(os.path.join(OUT, "..", "move-icons.rc"), "w") as f:
        f.write("// The positioning window's arrow icons (tools/make-move-icons.py): disabled, hot\n")
        f.write("// and normal state of each button.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
