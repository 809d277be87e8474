#!/usr/bin/env python3
"""Makes the program's texture pictures from procedural patterns, so that every one is ours:
the kit home's wood/beech and floors/floorbd2 (the named states WrappedBeech and OldLogs), the
surface dialog's defaultTexture.jpg, and the texture folder the texture browser starts in
(woods, laminates, fabrics, tiles, stone, floorboards and the steel stairs' metal, 512 x 512
each).

Python's standard library draws the pictures; ImageMagick's convert writes the JPEG files, and
the kit's pictures are written here in the kit's own picture format (LWI, doc/lwi.md, as
libs/picture reads it). The same seed gives the same pictures. Prints each file with the mean
colour of its picture (the state table's colour of a picture state is that mean: the kit's two
are drawn to the colours of their states in home/std/res/common/db).

Usage: make-textures.py [--kit] [HOME]   (the repository's home/ by default)
"""
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import zlib

SIZE = 512


class Noise:
    """Smooth value noise on a square lattice that wraps at the picture's edge."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
        # A coordinate's two lattice lines and smoothed fraction, kept: a picture asks for the
        # same few hundred values of each axis a million times.
        self.xs, self.ys = {}, {}

    def axis(self, v, known):
        n = self.cells
        g = v * n / SIZE
        i = int(g) % n
        f = g - int(g)
        known[v] = found = (i, (i + 1) % n, f * f * (3 - 2 * f))
        return found

    def at(self, x, y):
        return self.lookup()(x, y)

    def lookup(self):
        """at() as a function of its own, its tables in local names: the pictures call it tens
        of millions of times, and the same sums in the same order give the same values."""
        xs, ys, grid, axis = self.xs, self.ys, self.grid, self.axis

        def at(x, y):
            try:
                x0, x1, fx = xs[x]
            except KeyError:
                x0, x1, fx = axis(x, xs)
            try:
                y0, y1, fy = ys[y]
            except KeyError:
                y0, y1, fy = axis(y, ys)
            g0, g1 = grid[y0], grid[y1]
            top = g0[x0] + (g0[x1] - g0[x0]) * fx
            bottom = g1[x0] + (g1[x1] - g1[x0]) * fx
            return top + (bottom - top) * fy

        return at


def octaves(seed, cells, count=4):
    layers = [Noise(seed + i, cells * 2 ** i) for i in range(count)]
    amps = [1.0 / 2**i for i in range(count)]
    weight = sum(amps)
    parts = list(zip([layer.lookup() for layer in layers], amps))
    if count == 2:
        (l0, a0), (l1, a1) = parts
        return lambda x, y: (0.0 + l0(x, y) * a0 + l1(x, y) * a1) / weight
    if count == 3:
        (l0, a0), (l1, a1), (l2, a2) = parts
        return lambda x, y: (0.0 + l0(x, y) * a0 + l1(x, y) * a1 + l2(x, y) * a2) / weight
    if count == 4:
        (l0, a0), (l1, a1), (l2, a2), (l3, a3) = parts
        return lambda x, y: (0.0 + l0(x, y) * a0 + l1(x, y) * a1 + l2(x, y) * a2
                             + l3(x, y) * a3) / weight

    def at(x, y):
        total = 0.0
        for layer, amp in parts:
            total += layer(x, y) * amp
        return total / weight

    return at


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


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


def byte(v):
    v = int(round(v))
    return 0 if v < 0 else 255 if v > 255 else v


def render(pixel):
    rows = []
    for y in range(SIZE):
        row = bytearray(SIZE * 3)
        i = 0
        # byte() written out: it was a tenth of the pictures' time.
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            b, g, r = int(round(b)), int(round(g)), int(round(r))
            row[i] = 0 if b < 0 else 255 if b > 255 else b
            row[i + 1] = 0 if g < 0 else 255 if g > 255 else g
            row[i + 2] = 0 if r < 0 else 255 if r > 255 else r
            i += 3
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


def write_lwi(path, rows):
    """An LWI file: the 32-byte header, then the rows packed by zlib, each byte less the same
    channel of the pixel to its left (row filter 1), checked by the CRC-32 of the pixels."""
    pixels = bytearray()
    for row in rows:  # blue, green, red as BMP keeps them; LWI keeps red, green, blue
        for i in range(0, len(row), 3):
            pixels += bytes((row[i + 2], row[i + 1], row[i]))
    filtered = bytearray(pixels)
    stride = SIZE * 3
    for y in range(SIZE):
        start = y * stride
        for i in range(start + stride - 1, start + 2, -1):
            filtered[i] = (pixels[i] - pixels[i - 3]) & 0xFF
    packed = zlib.compress(bytes(filtered), 6)
    header = struct.pack("<4sHHIIBBBBIII", b"LWI\x1a", 1, 32, SIZE, SIZE, 3, 8, 1, 0,
                         len(packed), zlib.crc32(bytes(pixels)) & 0xFFFFFFFF, 0)
    with open(path, "wb") as f:
        f.write(header + packed)


class Streaks:
    """Value noise that wraps at the picture's edge, with its own number of cells across (x) and
    down (y): few across and many down draws streaks along x, as wood's fibres run."""

    def __init__(self, seed, across, down):
        rng = random.Random(seed)
        self.across, self.down = across, down
        self.grid = [[rng.random() for _ in range(across)] for _ in range(down)]

    def at(self, x, y):
        gx, gy = x * self.across / SIZE, y * self.down / SIZE
        x0, y0 = int(math.floor(gx)), int(math.floor(gy))
        fx, fy = gx - x0, gy - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        x0, y0 = x0 % self.across, y0 % self.down
        x1, y1 = (x0 + 1) % self.across, (y0 + 1) % self.down
        g = self.grid
        top = g[y0][x0] + (g[y0][x1] - g[y0][x0]) * fx
        bottom = g[y1][x0] + (g[y1][x1] - g[y1][x0]) * fx
        return top + (bottom - top) * fy


def flecks(seed, count, length, height):
    """Short lens-shaped marks along x (beech's rays), as a set of (x, y) -> strength."""
    rng = random.Random(seed)
    marks = {}
    for _ in range(count):
        cx, cy = rng.randrange(SIZE), rng.randrange(SIZE)
        half = rng.uniform(length * 0.5, length) / 2
        tall = rng.uniform(height * 0.5, height)
        for dx in range(-int(half), int(half) + 1):
            t = 1 - (dx / half) ** 2
            for dy in range(-int(tall) - 1, int(tall) + 2):
                w = t - (dy / max(tall * t, 0.3)) ** 2
                if w > 0:
                    at = ((cx + dx) % SIZE, (cy + dy) % SIZE)
                    marks[at] = max(marks.get(at, 0.0), min(1.0, w * 1.5))
    return marks


def beech(seed, light, dark, fleck):
    """Beech cut along its length: close, straight growth rings with soft edges, fine fibres, and
    the small dark flecks of its rays. Wraps at the edges both ways."""
    bend = Streaks(seed, 2, 6)
    wave = Streaks(seed + 1, 3, 3)
    fibre = Streaks(seed + 2, 8, 256)
    pores = Streaks(seed + 3, 64, 256)
    marks = flecks(seed + 4, 260, 14, 1.6)
    rings = 9

    def pixel(x, y):
        d = (y + bend.at(x, y) * 70.0 + wave.at(x, y) * 25.0) / SIZE * rings
        phase = d - math.floor(d)
        # Early wood light and wide, late wood a narrow darker band.
        late = max(0.0, 1 - abs(phase - 0.82) / 0.14) ** 1.5
        t = late * 0.55 + (fibre.at(x, y) - 0.5) * 0.5 + (pores.at(x, y) - 0.5) * 0.25 + 0.22
        c = mix(light, dark, t)
        m = marks.get((x, y))
        return mix(c, fleck, m * 0.7) if m else c

    return pixel


def old_boards(seed, light, dark, count=5):
    """Old floorboards along x: boards of their own grain and tint, staggered butt joints, dark
    gaps, worn lighter down their middles, nail heads by every joint and now and then a knot."""
    rng = random.Random(seed)
    width = SIZE // count
    grains = [wood_grain(seed + 10 + i, light, dark) for i in range(count * 2)]
    boards = []
    for i in range(count):
        joint = rng.randrange(SIZE)
        second = (joint + rng.randrange(SIZE // 3, 2 * SIZE // 3)) % SIZE
        boards.append((sorted((joint, second)),
                       (0.8 + rng.random() * 0.28, 0.8 + rng.random() * 0.28)))
    nails = set()
    knots = []
    for i, (joints, _) in enumerate(boards):
        for j in joints:
            for side in (-9, 9):
                for off in (width // 4, 3 * width // 4):
                    nails.add(((j + side) % SIZE, i * width + off))
        kx, ky = rng.randrange(SIZE), i * width + rng.randrange(8, width - 8)
        knots.append((kx, ky, rng.uniform(4, 8)))
    nail_pixels = {((nx + dx) % SIZE, (ny + dy) % SIZE)
                   for nx, ny in nails for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                   if dx * dx + dy * dy <= 1}
    dirt = Streaks(seed + 5, 16, 64)

    def pixel(x, y):
        i = min(y // width, count - 1)
        across = y - i * width
        if across < 2 or across >= width - 1:
            return tuple(c * 0.3 for c in dark)
        joints, tints = boards[i]
        piece = 0 if joints[0] <= x < joints[1] else 1
        if any(abs(x - j) < 1.5 for j in joints):
            return tuple(c * 0.35 for c in dark)
        if (x, y) in nail_pixels:
            return (58, 52, 48)
        c = grains[i * 2 + piece](x, y + piece * 97)
        for kx, ky, r in knots:
            dx = (x - kx + SIZE // 2) % SIZE - SIZE // 2
            dist = math.hypot(dx / 1.6, y - ky)
            if dist < r * 3:
                ring = 0.5 + 0.5 * math.cos(dist / r * math.pi * 2)
                c = mix(c, dark, (1 - dist / (r * 3)) * (0.4 + 0.5 * ring))
        wear = 1 + 0.08 * math.sin(across / width * math.pi) + (dirt.at(x, y) - 0.5) * 0.12
        return tuple(v * tints[piece] * wear for v in c)

    return pixel


def wood_grain(seed, light, dark):
    """Plain sawn grain along x that wraps at the edges: thin dark rings bent by noise, fine
    fibres between them."""
    bend = Streaks(seed, 2, 8)
    wave = Streaks(seed + 2, 4, 4)
    fibre = Streaks(seed + 1, 6, 192)
    rings = 16

    def pixel(x, y):
        d = (y + bend.at(x, y) * 46.0 + wave.at(x, y) * 18.0) / SIZE * rings
        ring = 0.5 + 0.5 * math.sin(d * 2 * math.pi)
        t = ring ** 4 * 0.65 + (fibre.at(x, y) - 0.5) * 0.5 + 0.12
        return mix(light, dark, t)

    return pixel


def to_mean(rows, target):
    """Scales each colour so that the picture's mean is the target (a state's plan colour)."""
    got = mean(rows)
    scale = [target[c] / got[c] if got[c] else 1 for c in range(3)]
    out = []
    for row in rows:
        r = bytearray(row)
        for i in range(0, len(r), 3):
            for c in range(3):  # rows hold blue, green, red
                r[i + 2 - c] = max(0, min(255, int(round(r[i + 2 - c] * scale[c]))))
        out.append(bytes(r))
    return out


def state_colour(home, state):
    """The plan colour of a named state in the state table."""
    with open(os.path.join(home, "std", "res", "common", "db"), encoding="utf-8") as f:
        m = re.search(r'\("%s"\s+(\d+)\s+(\d+)\s+(\d+)' % re.escape(state), f.read())
    if not m:
        sys.exit("no state %s in the state table" % state)
    return tuple(int(v) for v in m.groups())


def save_kit(path, pixel, target):
    rows = to_mean(render(pixel), target)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_lwi(path, rows)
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
    # The kit home's pictures (ZR_LWHOME is the installation's lw folder), named by the states
    # WrappedBeech and OldLogs.
    if "--kit" in sys.argv:
        lw = os.path.join(home, "lw", "textures")
        save_kit(os.path.join(lw, "wood", "beech.lwi"),
                 beech(11, (238, 196, 156), (196, 136, 92), (150, 88, 56)),
                 state_colour(home, "WrappedBeech"))
        save_kit(os.path.join(lw, "floors", "floorbd2.lwi"),
                 old_boards(12, (226, 190, 136), (150, 108, 62)), state_colour(home, "OldLogs"))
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
        # The grey metal of steel steps and ramps.
        ("metalstucco.jpg", speckle(37, (128, 128, 128), 22, 96)),
    ]
    for name, pixel in pictures:
        save(os.path.join(folder, name), pixel)


if __name__ == "__main__":
    main()
