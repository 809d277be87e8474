#!/usr/bin/env python3
"""The top decorations' lamps in the render test_q5 made (lamprender_test.cpp), read by
ImageMagick: in the area of the picture round the lamps' lights (where the camera's pinhole puts
the points under them on the table) the picture with the lamps is brighter than the one without,
and the picture's far corners are not (the lamps light their surroundings, not the whole room).

lamps.json gives the picture's size (the kit's may be a pixel larger), the camera (nearly straight down from cameraHeight onto the
plan's origin, its half opening angle across the width), the table's top and the lights' places
in the plan."""

import json
import math
import os
import subprocess
import sys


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


def main(folder):
    spec = json.load(open(os.path.join(folder, "lamps.json")))
    w, h, lit = grey(os.path.join(folder, "with.tga"))
    dw, dh, dark = grey(os.path.join(folder, "without.tga"))
    if (dw, dh) != (w, h) or abs(w - spec["width"]) > 2 or abs(h - spec["height"]) > 2:
        print("FAILED: the pictures are %dx%d and %dx%d, not about %dx%d"
              % (w, h, dw, dh, spec["width"], spec["height"]))
        return 1
    f = w / 2 / math.tan(spec["cameraHalfAngle"])
    drop = spec["cameraHeight"] - spec["tableTop"]
    failures = []
    for i, (x, y) in enumerate(spec["lights"]):
        # Seen from above the plan's x runs right and its y down the picture.
        cx, cy = w / 2 + x / drop * f, h / 2 + y / drop * f
        box = (max(int(cx) - 12, 0), max(int(cy) - 12, 0), min(int(cx) + 12, w), min(int(cy) + 12, h))
        a, b = mean(lit, w, box), mean(dark, w, box)
        print("lamp %d at (%.0f, %.0f): %.1f with the lamps, %.1f without" % (i, cx, cy, a, b))
        if not a > b + 10:
            failures.append("lamp %d: its area is not brighter (%.1f against %.1f)" % (i, a, b))
    for box in ((0, 0, 24, 24), (w - 24, h - 24, w, h)):
        a, b = mean(lit, w, box), mean(dark, w, box)
        if a > b + 10:
            failures.append("a far corner %s is brighter too (%.1f against %.1f)" % (box, a, b))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else __doc__)
