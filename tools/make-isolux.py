#!/usr/bin/env python3
"""Writes the photometric file of the Edge and Bravo ceiling lamps,
home/std/res/light/t3d/isolux/edgeI620328LTL.CB1, as IES LM-63-2002 text (the renderer's
goniometric light reads it whatever its extension): a plausible asymmetric downlight of about
2,000 lm, its candelas on a grid of 5 degrees vertically (0 straight down to 90) by 15 degrees
round (0 to 360). The beam leans 20 degrees towards the horizontal angle 0, where the floor gets
the most light. See doc/photometry.md. Run it again after changing the distribution.

  make-isolux.py            writes the file
  make-isolux.py values     prints the grid as the file should hold it (for the tests' reader)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "home", "std", "res", "light", "t3d", "isolux",
                   "edgeI620328LTL.CB1")

LUMENS = 2000.0
VERTICAL = [5.0 * i for i in range(19)]     # 0 .. 90
HORIZONTAL = [15.0 * i for i in range(25)]  # 0 .. 360
# The beam's axis: 20 degrees from straight down, towards the horizontal angle 0.
PEAK_V, PEAK_H = 20.0, 0.0
SPREAD = 28.0  # degrees: the beam's width (one standard deviation)
BASE = 0.12    # the diffuse part, as a share of the beam's peak


def direction(v, h):
    v, h = math.radians(v), math.radians(h)
    return (math.sin(v) * math.cos(h), math.sin(v) * math.sin(h), math.cos(v))


def shape(v, h):
    """The distribution before scaling: a Gaussian beam round the leaning axis over a diffuse
    part falling off as the cosine, nothing at the horizon."""
    a, b = direction(v, h), direction(PEAK_V, PEAK_H)
    off = math.degrees(math.acos(max(-1.0, min(1.0, sum(x * y for x, y in zip(a, b))))))
    return math.cos(math.radians(v)) * (math.exp(-0.5 * (off / SPREAD) ** 2) + BASE)


def flux(values):
    """Lumens of a grid of candelas: each cell's solid angle times its mean candela."""
    total = 0.0
    for j in range(len(HORIZONTAL) - 1):
        dh = math.radians(HORIZONTAL[j + 1] - HORIZONTAL[j])
        for i in range(len(VERTICAL) - 1):
            v0, v1 = math.radians(VERTICAL[i]), math.radians(VERTICAL[i + 1])
            mean = (values[j][i] + values[j][i + 1] + values[j + 1][i] + values[j + 1][i + 1]) / 4
            total += mean * dh * (math.cos(v0) - math.cos(v1))
    return total


def grid():
    """Candelas by horizontal then vertical angle, to one decimal, about LUMENS in all."""
    raw = [[shape(v, h) for v in VERTICAL] for h in HORIZONTAL]
    scale = LUMENS / flux(raw)
    return [[round(c * scale, 1) for c in row] for row in raw]


def text():
    values = grid()
    lines = [
        "IESNA:LM-63-2002",
        "[TEST] written by tools/make-isolux.py",
        "[MANUFAC] Dravik sample data",
        "[LUMCAT] EDGE-I620328",
        "[LUMINAIRE] Edge ceiling luminaire, asymmetric downlight",
        "[LAMP] LED module, 2000 lm",
        "TILT=NONE",
        # lamps, lumens per lamp, multiplier, vertical and horizontal angles, type C, metres,
        # width, length, height of the luminous opening
        "1 %.0f 1.0 %d %d 1 2 1.35 0.24 0.05" % (LUMENS, len(VERTICAL), len(HORIZONTAL)),
        # ballast factor, future use, input watts
        "1.0 1.0 18",
        " ".join("%g" % v for v in VERTICAL),
        " ".join("%g" % h for h in HORIZONTAL),
    ]
    for row in values:
        lines.append(" ".join("%.1f" % c for c in row))
    return "\r\n".join(lines) + "\r\n"


def main(args):
    if args == ["values"]:
        print(" ".join("%g" % v for v in VERTICAL))
        print(" ".join("%g" % h for h in HORIZONTAL))
        for row in grid():
            print(" ".join("%.1f" % c for c in row))
        return 0
    if args:
        print(__doc__)
        return 2
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", newline="") as out:
        out.write(text())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
