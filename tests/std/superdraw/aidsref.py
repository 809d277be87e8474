#!/usr/bin/env python3
"""Reads the drawing aids of a saved drawing apart from the program, from the object records
(stddrawing.placed_of) and the values of their own properties:

- the choice of each border line (StdCommonSuperDraw:property(BorderSelection): 1 neither,
  2 cornice, 3 baseboard, 4 both; the class's 4 when the record holds none);
- every corner where one border line ends and another starts is mitred: the strip of a line of
  length x runs (0, 0) -> (x, 0) -> (x - tan(end angle) * 8 mm, 8 mm) -> (-tan(start angle) *
  8 mm, 8 mm) in the line's frame; the first's far inner corner and the second's near inner
  corner are one point (within 1 um);
- the lines (StdCommonSuperDraw:Line) both of whose ends lie on a dot of a reference point grid:
  the grid's origin moved by whole metres along its sides, inside its size (within 1 um).

    aidsref.py DRAWING CHOICES SNAPPED

fails unless the border lines' choices are CHOICES (a comma list, in any order), a corner is
seen among two or more of them and all are mitred, and SNAPPED lines end on grid dots at both
ends."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import stddrawing  # noqa: E402

DEPTH = 0.008
NEAR = 1e-6


def ids_of(symbols, name):
    return [i for i, n in symbols.items() if n == name]


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    symbols = stddrawing.symbols_of(data)
    ids = {key: ids_of(symbols, name) for key, name in (
        ("choice", "StdCommonSuperDraw:property(BorderSelection)"),
        ("startAngle", "StdCommonSuperDraw:property(SpdBorderEndAngL)"),
        ("endAngle", "StdCommonSuperDraw:property(SpdBorderEndAngR)"),
        ("width", "ZR:property(width)"),
        ("depth", "ZR:property(depth)"))}
    out = []
    for cls, x, y, rot, _, record in stddrawing.placed_of(data):
        def prop(key, fmt):
            return stddrawing.record_prop(record, ids[key], fmt)
        out.append({"class": cls.split(":")[-1], "x": x, "y": y, "rot": rot,
                    "width": prop("width", ">d"), "depth": prop("depth", ">d"),
                    "choice": prop("choice", ">i"), "startAngle": prop("startAngle", ">d"),
                    "endAngle": prop("endAngle", ">d")})
    return out


def world(o, lx, ly):
    c, s = math.cos(o["rot"]), math.sin(o["rot"])
    return o["x"] + c * lx - s * ly, o["y"] + s * lx + c * ly


def same(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1]) < NEAR


def on_grid(p, grid):
    c, s = math.cos(grid["rot"]), math.sin(grid["rot"])
    dx, dy = p[0] - grid["x"], p[1] - grid["y"]
    u, v = c * dx + s * dy, -s * dx + c * dy
    w, d = grid["width"] or 1.0, grid["depth"] or 1.0
    inside = min(0, w) - NEAR <= u <= max(0, w) + NEAR and min(0, d) - NEAR <= v <= max(0, d) + NEAR
    return inside and abs(u - round(u)) < NEAR and abs(v - round(v)) < NEAR


def check(objects, choices, snapped):
    problems = []
    borders = [o for o in objects if o["class"] == "BorderLine"]
    got = sorted(4 if o["choice"] is None else o["choice"] for o in borders)
    if got != sorted(choices):
        problems.append("border choices %s, %s expected" % (got, sorted(choices)))
    corners = 0
    for e in borders:
        for s in borders:
            if e is s or not same(world(e, e["width"] or 0, 0), world(s, 0, 0)):
                continue
            corners += 1
            if e["endAngle"] is None or s["startAngle"] is None:
                problems.append("a corner at %s without its mitre angles" % (world(s, 0, 0),))
                continue
            far = world(e, e["width"] - math.tan(e["endAngle"]) * DEPTH, DEPTH)
            near = world(s, -math.tan(s["startAngle"]) * DEPTH, DEPTH)
            if not same(far, near):
                problems.append("a corner not mitred: the inner corners %s and %s" % (far, near))
    if corners == 0 and len(borders) > 1:
        problems.append("no two border lines meet")
    grids = [o for o in objects if o["class"] == "ReferencePointGrid"]
    ends = 0
    for o in objects:
        if o["class"] == "Line" and o["width"]:
            a, b = world(o, 0, 0), world(o, o["width"], 0)
            if any(on_grid(a, g) and on_grid(b, g) for g in grids):
                ends += 1
    if ends != snapped:
        problems.append("%d lines end on grid dots, %d expected" % (ends, snapped))
    return problems, got, corners, ends


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    choices = [int(c) for c in argv[2].split(",") if c]
    problems, got, corners, ends = check(read(argv[1]), choices, int(argv[3]))
    for p in problems:
        print("%s: %s" % (argv[1], p), file=sys.stderr)
    print("%s: border choices %s, %d mitred corners, %d lines on grid dots" %
          (os.path.basename(argv[1]), got, corners, ends))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
