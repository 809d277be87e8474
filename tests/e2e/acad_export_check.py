#!/usr/bin/env python3
"""The plan the DWG/DXF export dialog wrote as DXF (MainRoadE2E): a room of WIDTH by DEPTH
metres with its run and an architect's plan imported beside it, read by ezdxf. The file audits
clean; its layer "OSTRAVEND" has colour 7 and holds every entity of model space, each object of
the plan an insert of an anonymous block. The four walls (the objects drawn in lines only) span
WIDTH by DEPTH in millimetres, as the room was drawn by the mouse: up to 50 mm less (a dragged
wall's length goes in whole 10 cm steps, and the room closes at the walls' outer corners) or
their outer faces up to half a metre beyond; the imported drawing's insert keeps the source's
size (the extents of its lines, polylines and arcs within 0.5 %), its layers ("A-WALL"), its
room names and its hatch.
The objects' bodies are 3D-face inserts labelled by their classes; the four walls' bodies span
the walls' plan and stand a wall high. The plan starts at the origin: the zero point the export
placed at its top left corner.

A superdraw line of LINE millimetres lies in model space, straight on OSTRAVEND (within 5 %);
the plan's text TEXT is a TEXT in its object's block. A measure of MEASURE millimetres put its
dimension line and its length's text straight into model space on OSTRAVEND: besides the
superdraw line, model space holds lines spanning MEASURE (within 5 %, the ticks beyond the ends
at most 10 %) and a text whose number is that length in millimetres, centimetres or metres.
The bodies are labelled by their classes: four walls, a window, a door and three sections at
least.
KIND "r12" is a DXF of Release 12 (AC1009), which has no hatch: there is none, the rest as
above; "binary" a binary DXF 2000 (AC1015) holding all of it.

Usage: acad_export_check.py EXPORTED.dxf SOURCE.dxf WIDTH DEPTH LINE TEXT MEASURE [r12|binary]
"""
import re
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


def main(exported, source, width, depth, line, text, measure, kind=""):
    with open(exported, "rb") as f:
        is_binary = f.read(22) == b"AutoCAD Binary DXF\r\n\x1a\x00"
    if is_binary != (kind == "binary"):
        fail("%s is %sa binary DXF" % (exported, "" if is_binary else "not "))
    doc = ezdxf.readfile(exported)
    want_version = "AC1009" if kind == "r12" else "AC1015"
    if doc.dxfversion != want_version:
        fail("%s is of version %s, not %s" % (exported, doc.dxfversion, want_version))
    auditor = doc.audit()
    if auditor.has_errors:
        fail("%s: the audit finds %s" % (exported, [str(e.message) for e in auditor.errors]))
    if "OSTRAVEND" not in doc.layers:
        fail("no layer OSTRAVEND")
    colour = doc.layers.get("OSTRAVEND").dxf.color
    if colour != 7:
        fail("layer OSTRAVEND has colour %d" % colour)
    model = list(doc.modelspace())
    bodies = [e for e in model if e.dxftype() == "INSERT" and e.get_attrib("classname")]
    model = [e for e in model if e not in bodies]
    elsewhere = {e.dxf.layer for e in model if e.dxf.layer != "OSTRAVEND"}
    if elsewhere:
        fail("model space entities on %s" % sorted(elsewhere))
    inserts = [e for e in model if e.dxftype() == "INSERT"]

    def length(e):
        return (e.dxf.end - e.dxf.start).magnitude

    superdraw = [e for e in model if e.dxftype() == "LINE" and abs(length(e) - line) <= 0.05 * line]
    if len(superdraw) != 1:
        fail("%d lines of %.1f mm in model space, not the one superdraw line (lines: %s)" % (
            len(superdraw), line, [round(length(e), 1) for e in model if e.dxftype() == "LINE"]))
    drawn = length(superdraw[0])
    check_measure([e for e in model if e.dxftype() != "INSERT" and e is not superdraw[0]],
                  measure)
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

    # The coordinates count from the zero point the export placed at the plan's top left corner:
    # everything lies right of and above the origin, the nearest lines within a metre of it.
    flat = [e for e in disassemble.recursive_decompose(inserts) if e.dxftype() in CURVES]
    low = bbox.extents(flat).extmin
    if not (-1 <= low.x <= 1000 and -1 <= low.y <= 1000):
        fail("the plan starts at (%.1f, %.1f) mm, not at the zero point" % (low.x, low.y))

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
    if kind == "r12":
        want_hatches = []
    if hatches != want_hatches:
        fail("the imported plan's hatches are %s, the source's %s" % (hatches, want_hatches))

    # The walls are the objects drawn in lines only: four of them, around the room.
    walls = [i for i in plan if {e.dxftype() for e in i.virtual_entities()} == {"LINE"}]
    if len(walls) != 4:
        fail("%d inserts of lines only, not the four walls" % len(walls))
    room = curve_extents(walls)
    for axis, got, metres in (("x", room.x, width), ("y", room.y, depth)):
        if not metres * 1000 - 50.5 <= got <= metres * 1000 + 500:
            fail("the walls' %s extent is %.1f mm, the room's %.3f m" % (axis, got, metres))
    print("the superdraw line in model space: %.1f mm (drawn %.1f)" % (drawn, line))
    own = [t for i in plan for t in doc.blocks.get(i.dxf.name) if t.dxftype() == "TEXT"
           and t.dxf.text == text]
    if len(own) != 1:
        fail("%d TEXTs %r in the plan's blocks, not one" % (len(own), text))
    print("the plan's text %r in its block on %s" % (text, own[0].dxf.layer))
    print("exported plan read by ezdxf: %d inserts of the plan, the walls %.1f x %.1f mm; the "
          "imported plan %.1f x %.1f mm with %d texts" % (len(plan), room.x, room.y, size.x,
                                                         size.y, len(texts)))
    check_bodies(bodies, room)


def check_measure(entities, measure):
    """The measure's graph in model space: its lines span its length, its text says it."""
    lines = [e for e in entities if e.dxftype() in CURVES]
    if not lines:
        fail("no measure in model space (only %s)" % sorted({e.dxftype() for e in entities}))
    span = bbox.extents(lines).size
    along = max(span.x, span.y)
    if not 0.95 * measure <= along <= 1.1 * measure:
        fail("the measure's lines span %.1f mm, it was drawn %.1f mm long" % (along, measure))
    said = [e.dxf.text if e.dxftype() == "TEXT" else e.plain_text()
            for e in entities if e.dxftype() in ("TEXT", "MTEXT")]

    def tells(t):
        for number in re.findall(r"\d+(?:[.,]\d+)?", t):
            value = float(number.replace(",", "."))
            if any(abs(value * f - measure) <= 0.05 * measure for f in (1, 10, 1000)):
                return True
        return False

    if not any(tells(t) for t in said):
        fail("no text of the measure tells its %.1f mm: %s" % (measure, said))
    print("the measure in model space: %d lines over %.1f mm (drawn %.1f), its text %r" %
          (len(lines), along, measure, [t for t in said if tells(t)][0]))


PLAN = {"Wall": 4, "Window": 1, "Door": 1, "Q5Shelf": 3}


def check_bodies(bodies, room):
    """The 3D faces: each body one insert with an invisible classname, its faces on the 3D
    layers; the four walls' bodies span the walls' plan within 1 % and stand a wall high."""
    names = []
    walls = []
    for b in bodies:
        attrib = b.get_attrib("classname")
        if not attrib.dxf.text or not attrib.is_invisible:
            fail("a body's classname %r (invisible %s)" % (attrib.dxf.text, attrib.is_invisible))
        names.append(attrib.dxf.text)
        faces = [e for e in b.virtual_entities() if e.dxftype() == "3DFACE"]
        if not faces:
            fail("the body of %s holds no 3D faces" % attrib.dxf.text)
        for f in faces:
            if not (f.dxf.layer == "OSTRAVEND3D" or f.dxf.layer.endswith("VLK3D")):
                fail("a 3D face of %s on layer %s" % (attrib.dxf.text, f.dxf.layer))
            # A face of no area is a fault to a CAD program's audit.
            a, b, c, d = f.wcs_vertices()
            if (b - a).cross(c - a).magnitude + (c - a).cross(d - a).magnitude < 1e-6:
                fail("a 3D face of %s encloses no area: %s" % (attrib.dxf.text, [a, b, c, d]))
        if "wall" in attrib.dxf.text.lower():
            walls.extend(v for f in faces for v in f.wcs_vertices())
    if sum("wall" in n.lower() for n in names) != 4 or not walls:
        fail("the bodies are %s, not four walls among them" % sorted(names))
        return
    for name, least in PLAN.items():
        if names.count(name) < least:
            fail("%d bodies labelled %s, the plan has %d: %s" % (names.count(name), name, least,
                                                                  sorted(names)))
    span = [max(p[i] for p in walls) - min(p[i] for p in walls) for i in range(3)]
    for axis, got, want in (("x", span[0], room.x), ("y", span[1], room.y)):
        if abs(got - want) > 0.01 * want:
            fail("the walls' bodies' %s extent is %.1f mm, their plan's %.1f" % (axis, got, want))
    if not 2000 <= span[2] <= 4000:
        fail("the walls' bodies stand %.1f mm high" % span[2])
    print("3D faces: %d bodies (%s), the walls %.1f x %.1f x %.1f mm" %
          (len(bodies), ", ".join(sorted(set(names))), span[0], span[1], span[2]))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]),
         sys.argv[6], float(sys.argv[7]), sys.argv[8] if len(sys.argv) > 8 else "")
