#!/usr/bin/env python3
"""A closed double wall exported to DXF, read by ezdxf after its audit: the plan's lines (in the
blocks the inserts place) have an outer box of WIDTH x DEPTH millimetres, and each of its four
corners is where two lines meet (an end of a horizontal and of a vertical line within half a
millimetre). Usage: wall_corners_check.py FILE WIDTH DEPTH"""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
width, depth = float(sys.argv[2]), float(sys.argv[3])
failures = ["audit: %s" % e.message for e in doc.audit().errors]
lines = []


def collect(entities):
    for e in entities:
        if e.dxftype() == "LINE":
            s, t = e.dxf.start, e.dxf.end
            lines.append(((s.x, s.y), (t.x, t.y)))
        elif e.dxftype() == "INSERT":
            # Placed as the block's copy is: moved, turned and scaled. (The walls' 3D bodies,
            # polyface meshes, are no plan lines, and a window's side arrow no wall line.)
            collect(e.virtual_entities())


collect(doc.modelspace())
if not lines:
    sys.exit("no lines")
xs = [p[0] for l in lines for p in l]
ys = [p[1] for l in lines for p in l]
box = (min(xs), min(ys), max(xs), max(ys))
# Millimetres or metres, as the export's unit says: the box tells which.
scale = 1.0 if box[2] - box[0] > 100 else 1000.0
got = ((box[2] - box[0]) * scale, (box[3] - box[1]) * scale)
print("box %.3f x %.3f mm of %d lines" % (got[0], got[1], len(lines)))
if abs(got[0] - width) > 1 or abs(got[1] - depth) > 1:
    failures.append("the box is %.3f x %.3f mm, not %g x %g" % (got[0], got[1], width, depth))
tol = 0.5 / scale
for corner in [(box[0], box[1]), (box[2], box[1]), (box[2], box[3]), (box[0], box[3])]:
    flat = upright = 0
    for a, b in lines:
        for p in (a, b):
            if abs(p[0] - corner[0]) < tol and abs(p[1] - corner[1]) < tol:
                if abs(a[1] - b[1]) < tol:
                    flat += 1
                elif abs(a[0] - b[0]) < tol:
                    upright += 1
    print("corner (%.4f, %.4f): %d flat, %d upright" % (corner[0], corner[1], flat, upright))
    if flat < 1 or upright < 1:
        failures.append("the corner at (%.4f, %.4f) is open" % corner)
if failures:
    sys.exit("\n".join(failures))
print("status 0")
