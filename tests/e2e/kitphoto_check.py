#!/usr/bin/env python3
"""A photo of an imported kitchen (KitchenDwgPhotoE2E), read by ImageMagick: not an empty
picture. The picture's commonest colour is its background; the cabinets are the pixels far from
it. At least a quarter of the picture, and half of its middle band (where the camera aims at the
run, which fills it), must be inked, in more than a few colours (shaded faces, not a flat fill).
A photo of the room ("room") is lit: its walls fill much of it in a grey near the cabinets', so
instead the middle band must hold the run's lines (at least one pixel in 500 that steps in
brightness from the pixel two to its right), and at most a tenth of the photo is black (walls of
the foreground colour painted black filled a third)."""

import collections
import subprocess
import sys


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    w, h = int(size[0]), int(size[1])
    return w, h, [tuple(raw[i:i + 3]) for i in range(0, 3 * w * h, 3)]


def main(path, room):
    w, h, px = pixels(path)
    if w < 100 or h < 100:
        print("FAILED: the photo is %dx%d" % (w, h))
        return 1
    background = collections.Counter(px).most_common(1)[0][0]

    def inked(p):
        return sum(abs(a - b) for a, b in zip(p, background)) > 60

    ink = [p for p in px if inked(p)]
    band = [px[y * w + x] for y in range(h // 3, 2 * h // 3) for x in range(w)]
    band_ink = sum(1 for p in band if inked(p))
    colours = len(set(ink))
    print("background %s, inked %d of %d, in the middle band %d of %d, %d colours"
          % (background, len(ink), len(px), band_ink, len(band), colours))
    failures = []
    if room:
        lum = [sum(p) for p in px]
        steps = sum(1 for y in range(h // 3, 2 * h // 3) for x in range(w - 2)
                    if abs(lum[y * w + x] - lum[y * w + x + 2]) > 60)
        print("steps in the middle band %d" % steps)
        if steps * 500 < (h // 3) * (w - 2):
            failures.append("the middle band shows no run: %d steps" % steps)
    else:
        if len(ink) < len(px) // 4:
            failures.append("the photo is empty: %d inked pixels" % len(ink))
        if band_ink < len(band) // 2:
            failures.append("the middle band is empty: %d inked pixels" % band_ink)
    if colours < 8:
        failures.append("the ink has %d colours only" % colours)
    black = sum(1 for p in px if max(p) < 40)
    print("black %d of %d" % (black, len(px)))
    if room and black > len(px) // 10:
        failures.append("%d of %d pixels are black: a face painted black" % (black, len(px)))
    for f in failures:
        print("FAILED: " + f)
    print("status %d" % (1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("photo", "room"):
        print("usage: kitphoto_check.py photo|room PICTURE")
        sys.exit(2)
    sys.exit(main(sys.argv[2], sys.argv[1] == "room"))
