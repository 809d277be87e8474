#!/usr/bin/env python3
"""The shadow of a 1 m pole under the sun (test_render3d's SunShadow test) against PyEphem's sun:
for each case the pole's shadow must point away from the sun's azimuth within 1 degree and reach
1 / tan(elevation) from the pole within 3 % (and a pixel).

shadows.json gives the camera (as render_pinhole_check.py reads it: its eye, target, up
(0, 0, -1), the half opening angle across the picture's width), the floor's and the pole's tops,
the pole's width and each case's elevation and azimuth (radians; azimuth from north, plan +y,
towards east, plan +x). Shadow pixels are the dark pixels of the picture, the floor being lit;
each is taken back through the pinhole onto the floor. The shadow's direction is that of the mean
point of its outer half from the pole; its length the farthest shadow point along that direction,
less the reach of the pole's top square (half its width times |cos| + |sin| of the direction)."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_pinhole_check import cross, dot, read_tga, sub, unit  # noqa: E402


def main(folder):
    spec = json.load(open(os.path.join(folder, "shadows.json")))
    cam = spec["camera"]
    r = cam["rot"]
    eye = [cam["x"], cam["y"], -cam["height"]]
    target = [cam["x"] + cam["distance"] * math.sin(r), cam["y"] - cam["distance"] * math.cos(r),
              -cam["targetHeight"]]
    f = unit(sub(target, eye))
    right = unit(cross(f, [0, 0, -1]))
    up = cross(right, f)
    floor = -spec["floorTop"]
    half = spec["poleWidth"] / 2
    failures = []
    for case in spec["cases"]:
        width, height, rows = read_tga(os.path.join(folder, case["name"] + ".tga"))
        scale = (width / 2) / math.tan(cam["halfAngle"])
        # Dark: below half the lit floor's brightness (the picture's median, the floor being most
        # of it), so that the shadow's soft rim counts as the shadow map draws it.
        values = sorted(max(p) for row in rows for p in row)
        dark = values[len(values) // 2] / 2
        points = []
        for y, row in enumerate(rows):
            for x, p in enumerate(row):
                if max(p) >= dark:
                    continue
                u, v = (x + 0.5 - width / 2) / scale, -(y + 0.5 - height / 2) / scale
                d = [f[k] + u * right[k] + v * up[k] for k in range(3)]
                t = (floor - eye[2]) / d[2]
                points.append((eye[0] + t * d[0], eye[1] + t * d[1]))
        pixel = cam["height"] / scale  # a pixel's size on the floor below
        name = case["name"]
        if len(points) < 10:
            failures.append(f"{name}: no shadow ({len(points)} dark pixels)")
            continue
        # The direction of the shadow's outer half, clear of the pole's foot.
        far = max(math.hypot(*p) for p in points)
        outer = [p for p in points if math.hypot(*p) > far / 2]
        mx = sum(p[0] for p in outer) / len(outer)
        my = sum(p[1] for p in outer) / len(outer)
        got = math.atan2(my, mx)
        a = case["azimuth"]
        want = math.atan2(-math.cos(a), -math.sin(a))
        turn = math.degrees(math.atan2(math.sin(got - want), math.cos(got - want)))
        c, s = math.cos(got), math.sin(got)
        reach = max(p[0] * c + p[1] * s for p in points) - half * (abs(c) + abs(s))
        length = (spec["poleTop"] - spec["floorTop"]) / math.tan(case["elevation"])
        print(f"{name}: direction off by {turn:.2f} degrees, length {reach:.3f} m "
              f"(PyEphem {length:.3f} m), {len(points)} shadow pixels")
        if abs(turn) > 1:
            failures.append(f"{name}: the shadow points {turn:.2f} degrees off")
        if abs(reach - length) > 0.03 * length + pixel:
            failures.append(f"{name}: the shadow is {reach:.3f} m long, not {length:.3f} m")
    for line in failures:
        print("FAIL:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
