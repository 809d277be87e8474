#!/usr/bin/env python3
"""Makes the program's texture pictures from procedural patterns, so that every one is ours:
the kit home's wood/beech and floors/floorbd2 (the named states WrappedBeech and OldLogs), the
surface dialog's defaultTexture.jpg, and the texture folder the texture browser starts in
(woods, laminates, fabrics, tiles, stone and floorboards, 512 x 512 each).

Python's standard library draws the pictures; ImageMagick's convert writes the JPEG files. The
same seed gives the same pictures. Prints each file with the mean colour of its picture (the
state table's colour of a picture state is that mean).

Usage: make-textures.py [--kit] [HOME]   (the repository's home/ by default)
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

SIZE = 512


class Noise:
    """Smooth value noise on a square lattice that wraps at the picture's edge."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, x, y):
        n = self.cells
        gx, gy = x * n / SIZE, y * n / SIZE
        x0, y0 = int(gx) % n, int(gy) % n
        x1, y1 = (x0 + 1) % n, (y0 + 1) % n
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.grid
        top = g[y0][x0] + (g[y0][x1] - g[y0][x0]) * fx
        bottom = g[y1][x0] + (g[y1][x1] - g[y1][x0]) * fx
        return top + (bottom - top) * fy


def octaves(seed, cells, count=4):
    layers = [Noise(seed + i, cells * 2 ** i) for i in range(count)]

    def at(x, y):
        total, weight, amp = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer.at(x, y) * amp
            weight += amp
            amp /= 2
        return total / weight

    return at


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def wood(seed, light, dark, rings=26.0, stretch=6.0):
    """Grain along x: rings of a log cut lengthwise, bent by noise."""
    bend = octaves(seed, 4)
    fine = octaves(seed + 50, 32, 2)

    def pixel(x, y):
        d = (y + bend(x / stretch, y) * 60.0) / SIZE * rings
        ring = 0.5 + 0.5 * math.sin(d * 2 * math.pi)
        t = ring ** 3 * 0.8 + fine(x / 4.0, y) * 0.35
        return mix(light, dark, t)

    return pixel


def boards(seed, light, dark, count=6, rings=14.0):
    """Floorboards: strips along x with their own grain and seams between them."""
    grains = [wood(seed + i * 7, light, dark, rings, 5.0) for i in range(count)]
    shade = random.Random(seed)
    tints = [0.85 + shade.random() * 0.25 for _ in range(count)]
    width = SIZE // count
    offsets = [shade.randrange(SIZE) for _ in range(count)]

    def pixel(x, y):
        i = min(y // width, count - 1)
        if y % width in (0, width - 1):
            return tuple(c * 0.45 for c in dark)
        c = grains[i]((x + offsets[i]) % SIZE, y)
        return tuple(v * tints[i] for v in c)

    return pixel


def speckle(seed, base, spread, cells=64):
    n = octaves(seed, cells, 3)
    rng = random.Random(seed)
    dots = {(rng.randrange(SIZE), rng.randrange(SIZE)) for _ in range(SIZE * 6)}

    def pixel(x, y):
        t = n(x, y) - 0.5
        c = tuple(v + spread * t for v in base)
        return tuple(v * 0.8 for v in c) if (x, y) in dots else c

    return pixel


def weave(seed, warp, weft, period=8):
    n = octaves(seed, 32, 2)

    def pixel(x, y):
        over = ((x // period) + (y // period)) % 2 == 0
        thread = (y if over else x) % period
        shade = 0.82 + 0.18 * math.sin(thread / period * math.pi)
        c = warp if over else weft
        return tuple(v * shade * (0.92 + 0.16 * n(x, y)) for v in c)

    return pixel


def tiles(seed, tile, grout, count=4):
    n = octaves(seed, 16, 3)
    size = SIZE // count

    def pixel(x, y):
        if x % size < 4 or y % size < 4:
            return grout
        return tuple(v * (0.9 + 0.2 * n(x, y)) for v in tile)

    return pixel


def marble(seed, base, vein):
    n = octaves(seed, 4, 5)

    def pixel(x, y):
        v = abs(math.sin((x + y) / SIZE * 6 * math.pi + n(x, y) * 12.0))
        return mix(vein, base, v ** 0.3)

    return pixel


def check(seed, a, b, count=8):
    """The default texture: a soft chequer that shows any mapping at a glance."""
    n = octaves(seed, 16, 2)
    size = SIZE // count

    def pixel(x, y):
        c = a if ((x // size) + (y // size)) % 2 == 0 else b
        return tuple(v * (0.94 + 0.12 * n(x, y)) for v in c)

    return pixel


def render(pixel):
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = (max(0, min(255, int(round(v)))) for v in pixel(x, y))
            row += bytes((b, g, r))
        rows.append(bytes(row))
    return rows


def write_bmp(path, rows):
    """24 bits, bottom row first as BMP files keep them."""
    stride = (SIZE * 3 + 3) & ~3
    data = b"".join(row + b"\0" * (stride - len(row)) for row in reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mean(rows):
    sums = [0, 0, 0]
    for row in rows:
        for i in range(0, len(row), 3):
            sums[2] += row[i]
            sums[1] += row[i + 1]
            sums[0] += row[i + 2]
    n = SIZE * SIZE
    return tuple(s / n for s in sums)


def save(path, pixel):
    rows = render(pixel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".bmp"):
        write_bmp(path, rows)
    else:
        with tempfile.TemporaryDirectory() as work:
            bmp = os.path.join(work, "picture.bmp")
            write_bmp(bmp, rows)
            subprocess.run(["convert", bmp, "-quality", "88", "-strip", path], check=True)
    r, g, b = mean(rows)
    print(f"{os.path.relpath(path)}: mean {r:.2f} {g:.2f} {b:.2f}")


BEECH = ((236, 190, 146), (200, 140, 92))
OAK = ((205, 160, 106), (140, 96, 52))
WALNUT = ((132, 90, 60), (70, 44, 28))
CHERRY = ((196, 118, 82), (140, 70, 44))
MAPLE = ((242, 222, 188), (214, 186, 144))
PINE = ((238, 208, 156), (196, 150, 92))


def main():
    args = [a for a in sys.argv[1:] if a != "--kit"]
    home = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "home")
    folder = os.path.join(home, "std", "res", "common", "textures")
    # The kit home's pictures are kept in the kit's own picture format, which only the picture
    # library writes: with --kit they are made as BMP files beside where they go, for it to
    # convert.
    if "--kit" in sys.argv:
        lw = os.path.join(home, "lw", "textures")
        save(os.path.join(lw, "wood", "beech.bmp"), wood(11, *BEECH))
        save(os.path.join(lw, "floors", "floorbd2.bmp"), boards(12, *PINE))
    save(os.path.join(folder, "defaultTexture.jpg"), check(13, (236, 236, 230), (180, 186, 196)))
    pictures = [
        ("wood-beech.jpg", wood(21, *BEECH)),
        ("wood-oak.jpg", wood(22, *OAK, rings=18.0)),
        ("wood-walnut.jpg", wood(23, *WALNUT, rings=20.0)),
        ("wood-cherry.jpg", wood(24, *CHERRY)),
        ("wood-maple.jpg", wood(25, *MAPLE, rings=34.0)),
        ("laminate-white.jpg", speckle(26, (238, 236, 230), 14)),
        ("laminate-grey.jpg", speckle(27, (150, 152, 156), 18)),
        ("laminate-anthracite.jpg", speckle(28, (62, 64, 68), 12)),
        ("fabric-linen.jpg", weave(29, (214, 204, 182), (196, 186, 164))),
        ("fabric-blue.jpg", weave(30, (58, 78, 128), (44, 60, 104), 6)),
        ("tiles-white.jpg", tiles(31, (240, 240, 236), (150, 150, 146))),
        ("tiles-terracotta.jpg", tiles(32, (190, 96, 62), (120, 110, 100), 3)),
        ("stone-marble.jpg", marble(33, (236, 234, 228), (120, 120, 128))),
        ("stone-slate.jpg", speckle(34, (78, 84, 90), 40, 24)),
        ("floor-oak.jpg", boards(35, *OAK)),
        ("floor-pine.jpg", boards(36, *PINE)),
    ]
    for name, pixel in pictures:
        save(os.path.join(folder, name), pixel)


if __name__ == "__main__":
    main()
