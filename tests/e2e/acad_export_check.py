#!/usr/bin/env python3
"""The plan the DWG/DXF export dialog wrote as DXF (MainRoadE2E): a room of WIDTH by DEPTH
metres with its run and an architect's plan imported beside it, read by ezdxf. The file audits
clean; its layer "OSTRAVEND" has colour 7 and holds every entity of model space, each object of
the plan an insert of an anonymous block. The four walls (the objects drawn in lines only) span
WIDTH by DEPTH in millimetres (their outer faces up to half a metre beyond, as the room was
drawn by the mouse); the imported drawing's insert keeps the source's size (the extents of its
lines, polylines and arcs within 0.5 %), its layers ("A-WALL"), its room names and its hatch.

Usage: acad_export_check.py EXPORTED.dxf SOURCE.dxf WIDTH DEPTH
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


def main(exported, source, width, depth):
    doc = ezdxf.readfile(exported)
    auditor = doc.audit()
    if auditor.has_errors:
        fail("%s: the audit finds %s" % (exported, [str(e.message) for e in auditor.errors]))
    if "OSTRAVEND" not in doc.layers:
        fail("no layer OSTRAVEND")
    colour = doc.layers.get("OSTRAVEND").dxf.color
    if colour != 7:
        fail("layer OSTRAVEND has colour %d" % colour)
    model = list(doc.modelspace())
    elsewhere = {e.dxf.layer for e in model if e.dxf.layer != "OSTRAVEND"}
    if elsewhere:
        fail("model space entities on %s" % sorted(elsewhere))
    inserts = [e for e in model if e.dxftype() == "INSERT"]
    for i in inserts:
        if not i.dxf.name.startswith("*"):
            fail("insert of the named block %s" % i.dxf.name)

    def layers(insert):
        return {e.dxf.layer for e in disassemble.recursive_decompose([insert])}

    imported = [i for i in inserts if "A-WALL" in layers(i)]
    plan = [i for i in inserts if i not in imported]
    if len(imported) != 1:
        fail("%d inserts hold the imported walls' layer A-WALL" % len(imported))
    if len(plan) < 5:
        fail("only %d inserts of the plan's objects (four walls and a run at least)" % len(plan))

    size = curve_extents(imported)
    want = curve_extents(ezdxf.readfile(source).modelspace())
    for axis, got, expected in (("x", size.x, want.x), ("y", size.y, want.y)):
        if abs(got - expected) > 0.005 * expected:
            fail("the imported plan's %s extent is %.1f, the source's %.1f" % (axis, got, expected))
    texts = []
    for t in disassemble.recursive_decompose(imported):
        if t.dxftype() == "TEXT":
            texts.append(t.dxf.text)
        elif t.dxftype() == "MTEXT":
            texts.append(t.plain_text())
    for name in ("Wohnen", "Bad"):
        if not any(name in t for t in texts):
            fail("no room name %s among %s" % (name, texts[:20]))
    # The hatch goes back as it came in: its layer, pattern and boundary.
    hatches = [(h.dxf.layer, h.dxf.pattern_name, len(h.paths))
               for h in doc.blocks.get(imported[0].dxf.name).query("HATCH")]
    want_hatches = [(h.dxf.layer, h.dxf.pattern_name, len(h.paths))
                    for h in ezdxf.readfile(source).modelspace().query("HATCH")]
    if hatches != want_hatches:
        fail("the imported plan's hatches are %s, the source's %s" % (hatches, want_hatches))

    # The walls are the objects drawn in lines only: four of them, around the room.
    walls = [i for i in plan if {e.dxftype() for e in i.virtual_entities()} == {"LINE"}]
    if len(walls) != 4:
        fail("%d inserts of lines only, not the four walls" % len(walls))
    room = curve_extents(walls)
    for axis, got, metres in (("x", room.x, width), ("y", room.y, depth)):
        if not metres * 1000 - 5 <= got <= metres * 1000 + 500:
            fail("the walls' %s extent is %.1f mm, the room's %.3f m" % (axis, got, metres))
    print("exported plan read by ezdxf: %d inserts of the plan, the walls %.1f x %.1f mm; the "
          "imported plan %.1f x %.1f mm with %d texts" % (len(plan), room.x, room.y, size.x,
                                                         size.y, len(texts)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]))
