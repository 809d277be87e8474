"""The extent in metres of the lines a drawing shows, inserts expanded, as ezdxf reads it.

Usage: dwg_line_extent.py drawing.dxf
Prints "extent W H" (metres, from $INSUNITS) and "status 0", or "status 1" when the drawing
holds no line.
"""
import sys

import ezdxf

UNITS = {0: 1.0, 1: 0.0254, 2: 0.3048, 4: 0.001, 5: 0.01, 6: 1.0, 14: 0.1}


def lines(entities, out):
    for e in entities:
        if e.dxftype() == "LINE":
            out.append(e)
        elif e.dxftype() == "INSERT":
            lines(e.virtual_entities(), out)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    found = []
    lines(doc.modelspace(), found)
    if not found:
        print("status 1")
        return 1
    m = UNITS.get(doc.header.get("$INSUNITS", 0), 1.0)
    xs = [p for e in found for p in (e.dxf.start.x, e.dxf.end.x)]
    ys = [p for e in found for p in (e.dxf.start.y, e.dxf.end.y)]
    print("extent %.6f %.6f" % ((max(xs) - min(xs)) * m, (max(ys) - min(ys)) * m))
    print("status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
