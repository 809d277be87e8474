#!/usr/bin/env python3
"""The kitchen's render by test_kitchen (render_test.cpp), read by ImageMagick: the picture with
the spot on is brighter than the one without it in a pool in the middle part of the picture (the
worktop under the spot, which the camera looks straight down on), and not brighter at the
picture's far sides (beside the spot the worktop stays as dark as without it). The full
edition's photos of the sample kitchen with its first spot and once it is deleted
(KitchenRunE2E) are read alike."""

import os
import subprocess
import sys


def grey(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    out = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "gray:-"],
                         check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), out


def main(with_light, without_light):
    w, h, lit = grey(with_light)
    dw, dh, dark = grey(without_light)
    if (dw, dh) != (w, h) or w < 100 or h < 100:
        print("FAILED: the pictures are %dx%d and %dx%d" % (w, h, dw, dh))
        return 1

    def gain(x0, y0, x1, y1):
        n = (x1 - x0) * (y1 - y0)
        return sum(lit[y * w + x] - dark[y * w + x] for y in range(y0, y1) for x in range(x0, x1)) / n

    # The brightest gain over boxes of a tenth of the width.
    s = w // 10
    best, at = -255, (0, 0)
    for y in range(0, h - s, s // 2):
        for x in range(0, w - s, s // 2):
            g = gain(x, y, x + s, y + s)
            if g > best:
                best, at = g, (x, y)
    sides = [gain(0, 0, s, h), gain(w - s, 0, w, h)]
    print("pool gain %.1f at %s, side gains %.1f and %.1f" % (best, at, sides[0], sides[1]))
    failures = []
    if best < 20:
        failures.append("no pool of light: the best gain is %.1f" % best)
    if not w // 4 <= at[0] + s // 2 <= 3 * w // 4:
        failures.append("the pool at x %d is not under the spot in the middle" % (at[0] + s // 2))
    for g in sides:
        if g > best / 3:
            failures.append("beside the spot it is brighter too (%.1f against %.1f)" % (g, best))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    # A folder holding with.tga and without.tga, or the two pictures.
    if len(sys.argv) == 2:
        sys.exit(main(os.path.join(sys.argv[1], "with.tga"), os.path.join(sys.argv[1], "without.tga")))
    sys.exit(main(sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else __doc__)
