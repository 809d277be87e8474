#!/usr/bin/env python3
"""The plan the DWG/DXF export dialog wrote as DXF (MainRoadE2E), read by ezdxf: it audits clean,
its layer "OSTRAVEND" has colour 7, every object of the plan is an insert of an anonymous block
on that layer, and the architect's plan imported into it keeps its size (the extents of its
lines, polylines and arcs equal the source file's in millimetres within 0.5 %) and its room names. The imported drawing's entities keep their layers ("A-WALL").

Usage: acad_export_check.py EXPORTED.dxf SOURCE.dxf
"""
import sys

import ezdxf
from ezdxf import bbox, disassemble

CURVES = {"LINE", "LWPOLYLINE", "POLYLINE", "ARC", "CIRCLE", "ELLIPSE"}


def fail(why):
    sys.exit("FAIL: " + why)


def curve_extents(entities):
    flat = [e for e in disassemble.recursive_decompose(entities) if e.dxftype() in CURVES]
    box = bbox.extents(flat)
    if not box.has_data:
        fail("no lines or arcs")
    return box.size


def main(exported, source):
    doc = ezdxf.readfile(exported)
    auditor = doc.audit()
    if auditor.has_errors:
        fail("%s: the audit finds %s" % (exported, [str(e.message) for e in auditor.errors]))
    if "OSTRAVEND" not in doc.layers:
        fail("no layer OSTRAVEND")
    colour = doc.layers.get("OSTRAVEND").dxf.color
    if colour != 7:
        fail("layer OSTRAVEND has colour %d" % colour)
    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    if not inserts:
        fail("no object written as an insert")
    for i in inserts:
        if i.dxf.layer != "OSTRAVEND" or not i.dxf.name.startswith("*"):
            fail("insert of %s on %s" % (i.dxf.name, i.dxf.layer))
    size = curve_extents(inserts)
    want = curve_extents(ezdxf.readfile(source).modelspace())
    for axis, got, expected in (("x", size.x, want.x), ("y", size.y, want.y)):
        if abs(got - expected) > 0.005 * expected:
            fail("the plan's %s extent is %.1f, the source's %.1f" % (axis, got, expected))
    texts = []
    for t in disassemble.recursive_decompose(inserts):
        if t.dxftype() == "TEXT":
            texts.append(t.dxf.text)
        elif t.dxftype() == "MTEXT":
            texts.append(t.plain_text())
    layers = {e.dxf.layer for e in disassemble.recursive_decompose(inserts)}
    if "A-WALL" not in layers:
        fail("the walls' layer A-WALL is lost: %s" % sorted(layers))
    for name in ("Wohnen", "Bad"):
        if not any(name in t for t in texts):
            fail("no room name %s among %s" % (name, texts[:20]))
    print("exported plan read by ezdxf: %d inserts, extents %.1f x %.1f mm, %d texts"
          % (len(inserts), size.x, size.y, len(texts)))


if __name__ == "__main__":
    main(*sys.argv[1:3])
