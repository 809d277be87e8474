#!/usr/bin/env python3
"""An imported drawing written back as DXF, read by ezdxf against the file it came from: the
block the export's model space inserts for the drawing (at any depth) holds the source's lines, points, circles,
arcs, ellipses, splines, traces, solids, rays, construction lines and its three kinds of
polyline (and the meshes among the polylines), as many of each kind as the source's model space
and each one matched, one to one, by its coordinates and values within 1e-9 (its own frame: the
block holds the drawing's coordinates). Prints what it compared; exits 1 with the failures.

Usage: dwg_kinds_export_check.py EXPORTED.dxf SOURCE.dxf
"""
import sys

import ezdxf
from ezdxf.math import Vec3

KINDS = ("LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "SPLINE", "TRACE", "SOLID", "RAY", "XLINE",
         "LWPOLYLINE", "POLYLINE")
TOL = 1e-9


def flat(values):
    out = []
    for v in values:
        if isinstance(v, (list, tuple, Vec3)) or hasattr(v, "__iter__") and not isinstance(v, str):
            out.extend(flat(list(v)))
        else:
            out.append(float(v))
    return out


def values(e):
    """The numbers an entity of the kind is made of, in a fixed order."""
    d = e.dxf
    k = e.dxftype()
    if k == "LINE":
        return flat([d.start, d.end])
    if k == "POINT":
        return flat([d.location])
    if k == "CIRCLE":
        return flat([d.center, d.radius, d.extrusion, d.thickness])
    if k == "ARC":
        return flat([d.center, d.radius, d.start_angle % 360, d.end_angle % 360, d.extrusion,
                     d.thickness])
    if k == "ELLIPSE":
        return flat([d.center, d.major_axis, d.ratio, d.start_param, d.end_param, d.extrusion])
    if k == "SPLINE":
        return flat([len(e.fit_points), list(e.fit_points), len(e.control_points),
                     list(e.control_points)])
    if k in ("TRACE", "SOLID"):
        return flat([d.vtx0, d.vtx1, d.vtx2, d.get("vtx3", d.vtx2)])
    if k in ("RAY", "XLINE"):
        return flat([d.start, Vec3(d.unit_vector).normalize()])
    if k == "LWPOLYLINE":
        return flat([int(e.closed), d.const_width, d.elevation, d.thickness, d.extrusion,
                     [list(p) for p in e.get_points("xyseb")]])
    if k == "POLYLINE":
        mode = {"AcDb2dPolyline": 0, "AcDb3dPolyline": 1, "AcDbPolygonMesh": 2,
                "AcDbPolyFaceMesh": 3}[e.get_mode()]
        points = [[v.dxf.location, v.dxf.bulge, v.dxf.start_width, v.dxf.end_width]
                  for v in e.vertices if not v.is_face_record]
        return flat([mode, int(e.is_closed), len(points), points])
    raise ValueError(k)


def same(a, b):
    return len(a) == len(b) and all(abs(x - y) <= TOL * max(1.0, abs(x)) for x, y in zip(a, b))


def main(exported, source):
    out, src = ezdxf.readfile(exported), ezdxf.readfile(source)
    failures = ["audit: %s" % e.message for e in out.audit().errors]
    # The drawing's block: of the blocks the model space inserts, nested ones too, the one
    # holding the most of these kinds.
    inserted, todo = {}, list(out.modelspace().query("INSERT"))
    while todo:
        b = out.blocks.get(todo.pop().dxf.name)
        if b is not None and b.name not in inserted:
            inserted[b.name] = b
            todo += list(b.query("INSERT"))
    if not inserted:
        return failures + ["the export's model space inserts no block"]
    block = max(inserted.values(), key=lambda b: len({e.dxftype() for e in b} & set(KINDS)))
    print("the drawing's block:", block.name)
    for kind in KINDS:
        want = [e for e in src.modelspace() if e.dxftype() == kind]
        got = [e for e in block if e.dxftype() == kind]
        if len(want) != len(got):
            failures.append("%s: %d exported, %d in the source" % (kind, len(got), len(want)))
            continue
        left = [values(e) for e in got]
        for e in want:
            v = values(e)
            match = next((i for i, g in enumerate(left) if same(v, g)), None)
            if match is None:
                failures.append("%s %s: not exported as it is (%s)" % (kind, v, left))
            else:
                left.pop(match)
        print("%s: %d compared" % (kind, len(want)))
    return failures


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    problems = main(*sys.argv[1:])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
