#!/usr/bin/env python3
"""The roll gates of a saved drawing against the double-line walls they were set into: each gate's
body (its rectangle of width by depth from its base line) lies between the two faces of one wall
and along it, within a millimetre, whichever way the wall was drawn and on whichever side its
thickness went.

    spdgate_wall_check.py <drawing.zr> <gates> <tolerance in m>

One line a gate: its wall's direction, the faces' offsets across the wall and the body's, in mm;
then what is wrong, exiting 1, or "ok" when every gate stands in its wall and there are as many
gates as asked for."""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std", "common"))
import stddrawing  # noqa: E402


class Drawing:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.placed = stddrawing.placed_of(data)
        self.ids = {}
        for i, n in stddrawing.symbols_of(data).items():
            self.ids.setdefault(n, []).append(i)

    def of(self, cls):
        return [p for p in self.placed if p[0] == "StdCommonSuperDraw:" + cls]

    def real(self, p, name, default):
        value = stddrawing.record_prop(p[5], self.ids.get(name, []), ">d")
        return default if value is None else value


def local(p, x, y):
    c, s = math.cos(p[3]), math.sin(p[3])
    return (p[1] + x * c - y * s, p[2] + x * s + y * c)


def in_wall(wall, length, thick, point):
    """The point in the wall's own frame: along its base line, across it."""
    dx, dy = point[0] - wall[1], point[1] - wall[2]
    c, s = math.cos(wall[3]), math.sin(wall[3])
    return (dx * c + dy * s, -dx * s + dy * c)


def main(path, wanted, tol):
    d = Drawing(path)
    walls = d.of("Line2") + d.of("PolyLine2")
    gates = d.of("RollGate")
    problems = []
    if len(gates) != wanted:
        problems.append("%d roll gates, not %d" % (len(gates), wanted))
    for i, g in enumerate(gates):
        w = d.real(g, "ZR:property(width)", 2.0)
        depth = d.real(g, "ZR:property(depth)", 0.1)
        corners = [local(g, x, y) for x, y in ((0, 0), (w, 0), (w, depth), (0, depth))]
        best = None
        for wall in walls:
            length = d.real(wall, "ZR:property(width)", 1.0)
            thick = d.real(wall, "StdCommonSuperDraw:property(thick)", 0.2)
            pts = [in_wall(wall, length, thick, c) for c in corners]
            lo, hi = min(0.0, thick), max(0.0, thick)
            # How far the body stands out of the wall's band and off its length.
            out = max(max(lo - y, y - hi, 0.0) for _, y in pts)
            off = max(max(-x, x - length, 0.0) for x, _ in pts)
            key = out + off
            if best is None or key < best[0]:
                best = (key, wall, length, thick, pts, out, off)
        if best is None:
            problems.append("gate %d: no wall" % (i + 1))
            continue
        _, wall, length, thick, pts, out, off = best
        ys = [y for _, y in pts]
        print("gate %d: wall at %.0f deg, faces %.1f and %.1f mm, body %.1f to %.1f mm across" %
              (i + 1, math.degrees(wall[3]) % 360, 0.0, thick * 1000, min(ys) * 1000,
               max(ys) * 1000))
        if out > tol:
            problems.append("gate %d stands %.1f mm out of its wall's faces" % (i + 1, out * 1000))
        if off > tol:
            problems.append("gate %d runs %.1f mm past its wall's end" % (i + 1, off * 1000))
        if max(ys) - min(ys) < abs(thick) - tol:
            problems.append("gate %d fills %.1f of the wall's %.1f mm" %
                            (i + 1, (max(ys) - min(ys)) * 1000, abs(thick) * 1000))
    for p in problems:
        print(p)
    if not problems:
        print("ok")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__)
        print("given: %r" % sys.argv)
        sys.exit(2)
    sys.exit(main(sys.argv[1], int(sys.argv[2]), float(sys.argv[3])))
