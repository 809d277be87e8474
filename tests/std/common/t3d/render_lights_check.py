#!/usr/bin/env python3
"""The pictures of a white floor under one spotlight (test_render3d's RealKit tests), read by
ImageMagick: a spotlight that is off changes nothing against no spotlight at all (compare's
count of differing pixels is 0); a red one at brightness 500 tints the floor red; the lit spot's
radius follows tan(half angle) x the lamp's height above the floor, within 6 %.

lights.json gives the picture's width, the camera (nearly straight down from cameraHeight, its
half opening angle across the width), the floor's top and the lamp's height; each shot its half
angle.
The pinhole: a floor point r from the lamp's foot lies r / (cameraHeight - floorTop) * f pixels
from the picture's centre, f = (width / 2) / tan(cameraHalfAngle)."""

import json
import math
import os
import subprocess
import sys


def pixels(path):
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]


def differing(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return float(r.stderr.split()[0])


def main(folder):
    spec = json.load(open(os.path.join(folder, "lights.json")))
    tga = {s["name"]: os.path.join(folder, s["name"] + ".tga") for s in spec["shots"]}
    failures = []
    off = differing(tga["dark"], tga["off"])
    if off != 0:
        failures.append(f"a spotlight that is off changed {off} pixels")
    f = spec["width"] / 2 / math.tan(spec["cameraHalfAngle"])
    drop = spec["cameraHeight"] - spec["floorTop"]
    for s in spec["shots"]:
        if not s["on"]:
            continue
        px = pixels(tga[s["name"]])
        lit = [p for p in px if p[0] > 60 and p[0] > p[1] + 40 and p[0] > p[2] + 40]
        if not lit:
            failures.append(f"{s['name']}: no red pixel")
            continue
        mean = [sum(p[k] for p in lit) / len(lit) for k in range(3)]
        if not (mean[0] > 3 * max(mean[1], mean[2], 1)):
            failures.append(f"{s['name']}: the lit floor is not red: mean {mean}")
        radius = math.sqrt(len(lit) / math.pi)
        expected = (spec["lampHeight"] - spec["floorTop"]) * math.tan(s["halfAngle"]) / drop * f
        if abs(radius - expected) > 0.06 * expected:
            failures.append(f"{s['name']}: spot radius {radius:.1f} px, expected {expected:.1f} px")
        print(f"{s['name']}: {len(lit)} red pixels, radius {radius:.1f} px "
              f"(expected {expected:.1f}), mean {[round(m) for m in mean]}")
    for line in failures:
        print("FAIL:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
