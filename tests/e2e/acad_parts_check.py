#!/usr/bin/env python3
"""The lines ezdxf explodes an insert of a plan into (ACad3BodyE2E's parts scenario).

leaf PLAN.dxf X Y: for the insert placed at (X, Y) in PLAN.dxf, one line "LINE x0 y0 x1 y1" (drawing
units) for each LINE of its virtual_entities(), nested inserts exploded again. Exit 1 when no
insert stands there.
"""
import sys


def lines(entity):
    for e in entity.virtual_entities():
        if e.dxftype() == "LINE":
            yield e.dxf.start, e.dxf.end
        elif e.dxftype() == "INSERT":
            yield from lines(e)


def leaf(path, x, y):
    import ezdxf
    doc = ezdxf.readfile(path)
    for e in doc.modelspace().query("INSERT"):
        p = e.dxf.insert
        if abs(p.x - x) < 1e-6 and abs(p.y - y) < 1e-6:
            for a, b in lines(e):
                print(f"LINE {a.x:.9f} {a.y:.9f} {b.x:.9f} {b.y:.9f}")
            return 0
    print(f"FAIL: no insert at {x} {y}")
    return 1


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "leaf":
        sys.exit(leaf(sys.argv[2], float(sys.argv[3]), float(sys.argv[4])))
    print(__doc__)
    sys.exit(2)
