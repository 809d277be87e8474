#!/usr/bin/env python3
"""The pictures of stairs through the rendered roof and floor (test_render3d's StairsRender tests),
read by ImageMagick, against the cut-outs worked out here from the objects' values alone.

<scene>.json gives the camera (as render_pinhole_check.py reads it), the plane's level (the
kernel's z, pointing down) and the objects: kind, plan position, rotation, width, depth, height and
z. Four pictures go with it: <scene>-plain (the plane without the objects), <scene>-cut (the plane
and the objects), <scene>-holes (the plane, the objects left out of the scene: their holes alone)
and <scene>-below (the objects without the plane).

The cut-outs: straight stairs cut a plane within their rise below z, over the rectangle of their
first flight. With b = z - c how far the level z lies below the plane c: a flight of the new stairs
cuts when 0 < b <= 3.5 (or height + 1.2 when higher than 2.3), over its part from
y0 = depth - depth b / height (the whole when y0 <= 0) to its depth; a landing cuts when
0 < b <= 2.3, over its rectangle. An object that cuts nothing stays covered. Outline points
(u, v) go to the plan as (x + u cos rot - v sin rot, y + u sin rot + v cos rot) on the plane's level
and are projected through the pinhole.

Pixels more than two pixels inside a cut-out, and more than two outside every one, are judged:
outside, the pictures with the objects and with their holes alone are the plain plane's; inside,
the holes alone show the background, the picture with the objects is what lies below (the picture
without the plane), and part of it is the objects' bodies. Without the objects the plane covers
the whole picture."""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_pinhole_check import cross, dot, sub, unit  # noqa: E402

EPS = 1e-10


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                          text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    px = [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]
    return width, height, [px[r * width:(r + 1) * width] for r in range(height)]


def cut_outline(o, c):
    w, d, h, z = o["width"], o["depth"], o["height"], o["z"]
    whole = [(0, 0), (w, 0), (w, d), (0, d)]
    if o["kind"] == "Stairs":
        within = (z > c or abs(z - c) < EPS) and (z - h < c or abs(z - h - c) < EPS)
        return whole if within else None
    below = z - c  # how far below the plane the object's level lies
    if o["kind"] == "NewStairs":
        limit = 3.5 if h < 2.3 or abs(h - 2.3) < EPS else h + 1.2
        if not (below > 0 and abs(below) >= EPS and (below < limit or abs(below - limit) < EPS)):
            return None
        y0 = d - d * below / h
        return [(0, y0), (w, y0), (w, d), (0, d)] if y0 > 0 else whole
    if o["kind"] == "Landing":
        return whole if below > 0 and abs(below) >= EPS and (below < 2.3 or abs(below - 2.3) < EPS) else None
    raise ValueError(o["kind"])


def projector(cam, width):
    r = cam["rot"]
    eye = [cam["x"], cam["y"], -cam["height"]]
    target = [cam["x"] + cam["distance"] * math.sin(r), cam["y"] - cam["distance"] * math.cos(r),
              -cam["targetHeight"]]
    f = unit(sub(target, eye))
    right = unit(cross(f, [0, 0, -1]))
    up = cross(right, f)
    scale = (width / 2) / math.tan(cam["halfAngle"])

    def project(p, height):
        d = sub(p, eye)
        zc = dot(d, f)
        return width / 2 + scale * dot(d, right) / zc, height / 2 - scale * dot(d, up) / zc
    return project


def signed_distance(poly, x, y):
    """Positive inside the convex polygon: the distance to its nearest edge."""
    area = sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly)))
    sign = 1 if area > 0 else -1
    best = math.inf
    for i, a in enumerate(poly):
        b = poly[(i + 1) % len(poly)]
        ex, ey = b[0] - a[0], b[1] - a[1]
        length = math.hypot(ex, ey)
        best = min(best, sign * (ex * (y - a[1]) - ey * (x - a[0])) / length)
    return best


def differs(p, q, tolerance):
    return max(abs(p[i] - q[i]) for i in range(3)) > tolerance


def check(folder, scene):
    spec = json.load(open(os.path.join(folder, scene + ".json")))
    width, height, plain = pixels(os.path.join(folder, scene + "-plain.tga"))
    _, _, cut = pixels(os.path.join(folder, scene + "-cut.tga"))
    _, _, below = pixels(os.path.join(folder, scene + "-below.tga"))
    _, _, alone = pixels(os.path.join(folder, scene + "-holes.tga"))
    project = projector(spec["camera"], width)
    c = spec["plane"]
    holes = []
    for i, o in enumerate(spec["objects"]):
        outline = cut_outline(o, c)
        if outline is None:
            continue
        cs, sn = math.cos(o["rot"]), math.sin(o["rot"])
        holes.append((f"{o['kind']} {i + 1}", [project([o["x"] + u * cs - v * sn, o["y"] + u * sn + v * cs, c], height)
                                  for u, v in outline]))
    failures = []
    if not holes:
        failures.append("no object cuts the plane")
    counts = {}
    for row in below:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    total = width * height
    covered = sum(differs(p, background, 12) for row in plain for p in row)
    if covered < 0.99 * total:
        failures.append(f"without the objects the plane covers {covered} of {total} pixels")
    outside = outside_same = outside_alone = 0
    inside = {kind: [0, 0, 0, 0] for kind, _ in holes}  # pixels, open, as below, bodies
    for y in range(height):
        for x in range(width):
            where = [(kind, signed_distance(poly, x + 0.5, y + 0.5)) for kind, poly in holes]
            if all(d < -2 for _, d in where):
                outside += 1
                outside_same += not differs(cut[y][x], plain[y][x], 3)
                outside_alone += not differs(alone[y][x], plain[y][x], 3)
                continue
            for kind, d in where:
                if d > 2:
                    n = inside[kind]
                    n[0] += 1
                    n[1] += not differs(alone[y][x], background, 3)
                    n[2] += not differs(cut[y][x], below[y][x], 3)
                    n[3] += differs(below[y][x], background, 12)
    for what, same in (("with the objects", outside_same), ("with their holes alone", outside_alone)):
        if same < 0.995 * outside:
            failures.append(f"{what}, {outside - same} of {outside} pixels outside the cut-outs changed")
    for kind, (n, open_, same, body) in inside.items():
        print(f"{scene} {kind}: {n} pixels inside, {open_} open, {same} as below, {body} of the body")
        if n < 300:
            failures.append(f"{kind}: the cut-out covers only {n} pixels")
            continue
        if open_ < 0.97 * n:
            failures.append(f"{kind}: the plane still shows in {n - open_} of {n} pixels of the hole")
        if same < 0.97 * n:
            failures.append(f"{kind}: {n - same} of {n} pixels are not what lies below")
        # Seen from above through a hole nearer than them, the bodies look smaller than it.
        if body < 0.15 * n:
            failures.append(f"{kind}: the body shows in only {body} of {n} pixels")
    print(f"{scene}: {outside_same} and {outside_alone} of {outside} pixels outside unchanged, "
          f"covered {covered}/{total}")
    return [f"{scene}: {f}" for f in failures]


def main(folder):
    failures = []
    for scene in ("roof", "floor"):
        failures += check(folder, scene)
    for line in failures:
        print("FAIL:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
