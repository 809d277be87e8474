#!/usr/bin/env python3
"""The full edition's photo of a section with a top decoration, rendered once without and once
with a lamp on the decoration, read by ImageMagick: the lamp's light is the largest group of
pixels the lit picture shows markedly brighter (ImageMagick's connected components of the
brightening); it must be found, cover more than a stray pixel or two, and be brighter on the
whole; the pictures' far corners, away from the lamp, must not brighten.

Usage: q5lamps_render_check.py WITH.bmp WITHOUT.bmp"""

import os
import re
import subprocess
import sys

# A pixel brighter by this much (of 255, in grey) counts as lit by the lamp.
STEP = 12
# The light covers at least this many pixels: more than the lamp's own housing.
LEAST = 400


def grey(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    out = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "gray:-"],
                         check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), out


def mean(pixels, width, box):
    x0, y0, x1, y1 = box
    values = [pixels[y * width + x] for y in range(y0, y1) for x in range(x0, x1)]
    return sum(values) / max(len(values), 1)


def main(lit_path, dark_path):
    w, h, lit = grey(lit_path)
    dw, dh, dark = grey(dark_path)
    if min(w, h, dw, dh) < 50 or abs(w * dh - h * dw) > (w + h) * 2:
        print("FAILED: the pictures are %dx%d and %dx%d" % (w, h, dw, dh))
        return 1
    # The render window's picture may come a few pixels larger or smaller: both brought to the
    # smaller size.
    if (w, h) != (dw, dh):
        size = "%dx%d!" % (min(w, dw), min(h, dh))
        folder = os.path.dirname(os.path.abspath(lit_path))
        for path, name in ((lit_path, "lit"), (dark_path, "dark")):
            scaled = os.path.join(folder, "check-%s.png" % name)
            subprocess.run(["convert", path, "-resize", size, scaled], check=True)
            if name == "lit":
                lit_path = scaled
            else:
                dark_path = scaled
        w, h, lit = grey(lit_path)
        dw, dh, dark = grey(dark_path)
    # The brightening as ImageMagick computes it: the lit picture less the dark one, each in grey,
    # its pixels brighter by STEP in groups.
    components = subprocess.run(
        ["convert", "(", lit_path, "-colorspace", "gray", ")",
         "(", dark_path, "-colorspace", "gray", ")",
         "-compose", "minus_src", "-composite", "-threshold", "%.2f%%" % (STEP * 100 / 255.0),
         "-define", "connected-components:verbose=true", "-connected-components", "8", "null:"],
        check=True, capture_output=True, text=True).stdout
    groups = []
    for line in components.splitlines():
        m = re.match(r"\s*\d+:\s*(\d+)x(\d+)\+(\d+)\+(\d+)\s+\S+\s+(\d+)\s+\S*\((\d+)", line)
        if m and int(m.group(6)) > 127:  # white: brightened
            gw, gh, gx, gy, area = (int(m.group(i)) for i in range(1, 6))
            groups.append((area, (gx, gy, gx + gw, gy + gh)))
    groups.sort(reverse=True)
    failures = []
    if not groups:
        failures.append("no part of the picture is brighter with the lamp")
    else:
        area, box = groups[0]
        a, b = mean(lit, w, box), mean(dark, w, box)
        print("the lamp's light: %d pixels in %s, %.1f with the lamp, %.1f without"
              % (area, box, a, b))
        if area < LEAST:
            failures.append("the brighter area is %d pixels only" % area)
        if not a > b + 5:
            failures.append("the lamp's area is not brighter (%.1f against %.1f)" % (a, b))
    for box in ((0, 0, 16, 16), (w - 16, 0, w, 16)):
        a, b = mean(lit, w, box), mean(dark, w, box)
        print("corner %s: %.1f with the lamp, %.1f without" % (box, a, b))
        if a > b + STEP:
            failures.append("a far corner %s is brighter too (%.1f against %.1f)" % (box, a, b))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else __doc__)
