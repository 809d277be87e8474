#!/usr/bin/env python3
"""The pictures of boxes rendered through placed cameras (test_render3d's RealKit tests) against a
pinhole camera computed here from the camera's and the boxes' properties alone.

Each <name>.tga has a <name>.json beside it: the camera (plan position x, y, rotation rot with the
view along (sin rot, -cos rot), target distance, eye and target heights above the floor, half
opening angle, and the volume clipping with its near and far distances in the plan) and the boxes
(corner x, y, elevation z with the kernel's z pointing down, width along x, depth along y, height).

The pinhole: the eye at (x, y, -height), the target at the target distance along the view at
-targetHeight, up (0, 0, -1); the opening angle spans the picture's width. With volume clipping
the planes lie across the line of sight at the plan distances divided by the cosine of the pitch.
Each box is clipped by them as a solid, its remaining corners projected, and the bounding box of
every projected corner must match the bounding box of the pixels that are not background
within one pixel on each side; the background is the colour of the picture's top left pixel. A box
clipped away entirely leaves nothing."""

import json
import math
import os
import sys


def read_tga(path):
    data = open(path, "rb").read()
    id_len, cmap_type, kind = data[0], data[1], data[2]
    if cmap_type != 0 or kind not in (2, 10):
        raise ValueError(f"{path}: TGA kind {kind} (colour map {cmap_type}) not read here")
    width = data[12] | (data[13] << 8)
    height = data[14] | (data[15] << 8)
    bpp, descriptor = data[16], data[17]
    size = bpp // 8
    pos = 18 + id_len
    count = width * height
    pixels = []
    if kind == 2:
        for i in range(count):
            p = data[pos + i * size: pos + (i + 1) * size]
            pixels.append((p[2], p[1], p[0]))
    else:
        while len(pixels) < count:
            header = data[pos]
            pos += 1
            n = (header & 0x7F) + 1
            if header & 0x80:
                p = data[pos: pos + size]
                pos += size
                pixels.extend([(p[2], p[1], p[0])] * n)
            else:
                for _ in range(n):
                    p = data[pos: pos + size]
                    pos += size
                    pixels.append((p[2], p[1], p[0]))
    rows = [pixels[r * width:(r + 1) * width] for r in range(height)]
    if not descriptor & 0x20:  # bottom-up
        rows.reverse()
    return width, height, rows


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(a):
    n = math.sqrt(dot(a, a))
    return [c / n for c in a]


def box_faces(b):
    x0, y0, z0 = b["x"], b["y"], b["z"]
    x1, y1, z1 = x0 + b["width"], y0 + b["depth"], z0 - b["height"]
    c = [[x, y, z] for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]
    quads = [(0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)]
    return [[c[i] for i in q] for q in quads]


def clip(polygon, keep):
    """Sutherland-Hodgman against the half space keep(p) >= 0."""
    out = []
    for i, p in enumerate(polygon):
        q = polygon[(i + 1) % len(polygon)]
        dp, dq = keep(p), keep(q)
        if dp >= 0:
            out.append(p)
        if (dp >= 0) != (dq >= 0):
            t = dp / (dp - dq)
            out.append([p[k] + t * (q[k] - p[k]) for k in range(3)])
    return out


def expected_box(cam, boxes, width, height):
    r = cam["rot"]
    eye = [cam["x"], cam["y"], -cam["height"]]
    target = [cam["x"] + cam["distance"] * math.sin(r), cam["y"] - cam["distance"] * math.cos(r),
              -cam["targetHeight"]]
    f = unit(sub(target, eye))
    right = unit(cross(f, [0, 0, -1]))
    up = cross(right, f)
    scale = (width / 2) / math.tan(cam["halfAngle"])
    planes = []
    if cam["clipping"]:
        pitch = math.atan((cam["targetHeight"] - cam["height"]) / cam["distance"])
        near = cam["near"] / math.cos(pitch)
        far = cam["far"] / math.cos(pitch)
        planes = [lambda p, n=near: dot(sub(p, eye), f) - n,
                  lambda p, d=far: d - dot(sub(p, eye), f)]
    xs, ys = [], []
    for b in boxes:
        for face in box_faces(b):
            for plane in planes:
                face = clip(face, plane) if face else face
            for p in face:
                d = sub(p, eye)
                zc = dot(d, f)
                xs.append(width / 2 + scale * dot(d, right) / zc)
                ys.append(height / 2 - scale * dot(d, up) / zc)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def silhouette(rows):
    found = None
    background = rows[0][0]
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if max(abs(p[i] - background[i]) for i in range(3)) > 40:
                if found is None:
                    found = [x, y, x, y]
                else:
                    found = [min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y)]
    # Pixel edges: the last column's right edge.
    return None if found is None else (found[0], found[1], found[2] + 1, found[3] + 1)


def main():
    folder = sys.argv[1]
    names = sorted(n[:-5] for n in os.listdir(folder) if n.endswith(".json"))
    if not names:
        print(f"no pictures in {folder}")
        return 1
    failed = 0
    for name in names:
        spec = json.load(open(os.path.join(folder, name + ".json")))
        width, height, rows = read_tga(os.path.join(folder, name + ".tga"))
        want = expected_box(spec["camera"], spec["boxes"], width, height)
        got = silhouette(rows)
        if want is not None:
            want = (max(want[0], 0), max(want[1], 0), min(want[2], width), min(want[3], height))
        ok = (want is None and got is None) or (
            want is not None and got is not None and all(abs(a - b) <= 1 for a, b in zip(want, got)))
        shown = lambda v: "nothing" if v is None else "(%.2f, %.2f)-(%.2f, %.2f)" % v
        print(f"{name}: {width}x{height} pinhole {shown(want)} picture {shown(got)}"
              f" {'ok' if ok else 'DIFFERS'}")
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
