#!/usr/bin/env python3
"""The lamps' pictures of test_light's render test, read by ImageMagick. The camera looks
nearly straight down onto the middle of a table top; the table lamp stands there.
- the table lamp lights the table top: its picture is brighter there than the one without it;
- a lamp switched off changes nothing against no lamp at all (compare's count of differing
  pixels is 0);
- a red plain light at brightness 100 tints the floor red;
- the lit pool's centre (the brightness-weighted centre of the table top's pixels, the lamp's
  own body left out) lies within 5 cm of the lamp, by the pinhole: a point r from the view's
  centre on the table top lies r / (cameraHeight - topZ) * f pixels from the picture's centre,
  f = (width / 2) / tan(cameraHalfAngle)."""

import json
import math
import os
import subprocess
import sys


def pixels(path):
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]


def size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


def differing(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return float(r.stderr.split()[0])


def main(folder):
    spec = json.load(open(os.path.join(folder, "render.json")))
    tga = {s["name"]: os.path.join(folder, s["name"] + ".tga") for s in spec["shots"]}
    failures = []
    off = differing(tga["dark"], tga["off"])
    if off != 0:
        failures.append(f"a lamp switched off changed {off} pixels")
    w, h = size(tga["lamp"])
    f = w / 2 / math.tan(spec["cameraHalfAngle"])
    scale = f / (spec["cameraHeight"] - spec["topZ"])  # pixels per metre on the table top
    dark, lit = pixels(tga["dark"]), pixels(tga["lamp"])
    # The table top's pixels, inside its half sizes from the centre; the lamp's own body (its
    # shade, 0.2 m across) left out.
    hw, hd = spec["topWidth"] / 2 * scale, spec["topDepth"] / 2 * scale
    half = min(hw, hd) - 2
    body = 0.22 * scale
    sx = sy = sw = 0.0
    brighter = 0
    top = 0
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - w / 2, y + 0.5 - h / 2
            if abs(dx) > half or abs(dy) > half or math.hypot(dx, dy) < body:
                continue
            top += 1
            v = sum(lit[y * w + x])
            if v > sum(dark[y * w + x]) + 30:
                brighter += 1
            sx += v * dx
            sy += v * dy
            sw += v
    if brighter < 0.5 * top:
        failures.append(f"the table lamp lit {brighter} of {top} table-top pixels")
    if sw == 0:
        failures.append("the table top is black under the lamp")
    else:
        off_centre = math.hypot(sx / sw, sy / sw) / scale
        print(f"lamp: {brighter} of {top} table-top pixels brighter, pool centre "
              f"{off_centre * 100:.1f} cm from the lamp")
        if off_centre > 0.05:
            failures.append(f"the lit pool's centre is {off_centre * 100:.1f} cm from the lamp")
    # What the red light added: the pixels brighter than without it (the background is neither).
    red = [p for p, q in zip(pixels(tga["red"]), dark) if sum(p) > sum(q) + 30]
    if not red:
        failures.append("the red light lit nothing")
    else:
        mean = [sum(p[k] for p in red) / len(red) for k in range(3)]
        print(f"red: {len(red)} pixels, mean {[round(m) for m in mean]}")
        if not mean[0] > 3 * max(mean[1], mean[2], 1):
            failures.append(f"the red light does not tint the floor red: mean {mean}")
    for line in failures:
        print("FAIL:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
