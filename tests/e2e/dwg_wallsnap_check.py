#!/usr/bin/env python3
"""The wall snapping onto an imported plan's arc end and circle centre (tests/e2e/mainroad_test.cpp,
DravikDesignSnapsAWallOntoAnImportedArcAndCircle):

    dwg_wallsnap_check.py make SOURCE.dxf PLAN.dxf    the plan: SOURCE with an arc and a circle
                                                      added on its wall layer, written by ezdxf
    dwg_wallsnap_check.py check SAVED.zr PLAN.dxf     the saved drawing, read by the drawing
                                                      reader (tests/std/common/stddrawing.py)

The drawing holds two walls, one drawn from near the arc's end, one from near the circle's centre,
each pulled a metre away. Their starting ends (the middles of their end faces) must lie as far
apart, in each direction, as the plan's arc end and circle centre do once carried into the drawing
(the plan's unit in metres, its y turned down), to within a micrometre: the targets sit on tenths
of millimetres and the pointer started a few pixels off each in different directions, so a start
left at the pointer or put on a raster misses by millimetres or more.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

UNITS = {1: 0.0254, 2: 0.3048, 4: 0.001, 5: 0.01, 6: 1.0, 14: 0.1}
# In the plan's millimetres, inside its left room and clear of its walls.
ARC = ((2000.0, 4000.0), 813.7, 0.0, 90.0)
CIRCLE = ((4237.3, 3561.9), 400.0)
TOL = 1e-6


def targets(path):
    """The arc's end at its end angle and the circle's centre, in the plan's units, and the unit."""
    import ezdxf

    doc = ezdxf.readfile(path)
    unit = UNITS.get(doc.header.get("$INSUNITS", 0), 1.0)
    arcs = [e for e in doc.modelspace() if e.dxftype() == "ARC" and e.dxf.layer == "A-WALL"]
    circles = [e for e in doc.modelspace() if e.dxftype() == "CIRCLE" and e.dxf.layer == "A-WALL"]
    if len(arcs) != 1 or len(circles) != 1:
        raise ValueError("%d arcs and %d circles on A-WALL in %s" % (len(arcs), len(circles), path))
    a = arcs[0]
    end = math.radians(a.dxf.end_angle)
    arc_end = (a.dxf.center.x + a.dxf.radius * math.cos(end),
               a.dxf.center.y + a.dxf.radius * math.sin(end))
    return arc_end, (circles[0].dxf.center.x, circles[0].dxf.center.y), unit


def make(source, plan):
    import ezdxf

    doc = ezdxf.readfile(source)
    msp = doc.modelspace()
    (cx, cy), r, a0, a1 = ARC
    msp.add_arc((cx, cy), r, a0, a1, dxfattribs={"layer": "A-WALL"})
    (cx, cy), r = CIRCLE
    msp.add_circle((cx, cy), r, dxfattribs={"layer": "A-WALL"})
    doc.saveas(plan)
    return 0


def check(saved, plan):
    with open(saved, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    symbols = stddrawing.symbols_of(data)
    ids = [i for i, n in symbols.items() if n == "ZR:property(width)"]
    dids = [i for i, n in symbols.items() if n == "ZR:property(depth)"]
    walls = [p for p in placed if p[0] == "StdCommonWall:Wall"]
    if len(walls) != 2:
        print("%d walls, not 2; objects %s" % (len(walls), sorted(p[0] for p in placed)))
        return 1
    ends = []
    for _, x, y, rot, _, record in walls:
        w = stddrawing.record_prop(record, ids, ">d")
        d = stddrawing.record_prop(record, dids, ">d")
        if not w or not d:
            print("a wall without its width or depth (%s, %s)" % (w, d))
            return 1

        def at(lx, ly, x=x, y=y, rot=rot):
            return (x + lx * math.cos(rot) - ly * math.sin(rot),
                    y + lx * math.sin(rot) + ly * math.cos(rot))

        ends.append((at(0, d / 2), at(w, d / 2)))
        print("a wall from (%.7f, %.7f) to (%.7f, %.7f), %.3f x %.3f m" %
              (ends[-1][0] + ends[-1][1] + (w, d)))
    arc_end, centre, unit = targets(plan)
    want = ((centre[0] - arc_end[0]) * unit, -(centre[1] - arc_end[1]) * unit)
    # Which end each wall started from is the wall tool's choice: the nearest of the four pairs.
    off, got = min((math.hypot(q[0] - p[0] - want[0], q[1] - p[1] - want[1]),
                    (q[0] - p[0], q[1] - p[1])) for p in ends[0] for q in ends[1])
    print("ends apart (%.7f, %.7f); arc end to circle centre (%.7f, %.7f)" % (got + want))
    if off > TOL:
        print("the walls' starts lie %.7f m off the arc end and circle centre's spacing" % off)
        return 1
    return 0


def main(argv):
    if len(argv) != 4 or argv[1] not in ("make", "check"):
        print(__doc__)
        return 2
    return make(argv[2], argv[3]) if argv[1] == "make" else check(argv[2], argv[3])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
