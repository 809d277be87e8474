"""A copy of a DXF plan with a grid of small circles (furniture marks on a green layer of its
own) inside its extent, so that its block holds enough entities for the pick's grid.

Usage: dwg_dense_plan.py source.dxf out.dxf [count]
Prints "entities N" (the copy's model space) and "status 0", or "status 1" when it failed.
"""
import sys


def main():
    import ezdxf
    from ezdxf import bbox

    source, out = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    doc = ezdxf.readfile(source)
    msp = doc.modelspace()
    box = bbox.extents(e for e in msp if e.dxftype() in ("LINE", "LWPOLYLINE", "ARC", "CIRCLE"))
    if not box.has_data:
        print("status 1")
        return 1
    doc.layers.add("A-FURN-MARKS", color=3)
    cols = max(1, int(count ** 0.5))
    rows = (count + cols - 1) // cols
    (x0, y0, _), (x1, y1, _) = box.extmin, box.extmax
    radius = 0.004 * max(x1 - x0, y1 - y0)
    for i in range(count):
        c, r = i % cols, i // cols
        x = x0 + (x1 - x0) * (0.1 + 0.8 * (c + 0.5) / cols)
        y = y0 + (y1 - y0) * (0.1 + 0.8 * (r + 0.5) / rows)
        msp.add_circle((x, y), radius, dxfattribs={"layer": "A-FURN-MARKS"})
    doc.saveas(out)
    print("entities", len(list(ezdxf.readfile(out).modelspace())))
    print("status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
