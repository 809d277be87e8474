#!/usr/bin/env python3
"""The furnished plan written on the default DWG route as DXF (MainRoadE2E), read by ezdxf: the
audit is clean; every object is one insert of an anonymous "*C" block on "Ostravend Drawing" with
its invisible "Ostravend Class Name" attribute ("Package::Class"), one for each of the plan's
walls, window, door, sections, line and text; the plan drawings lie on "Ostravend 2D" (in the
blocks they nest), the bodies are polyface meshes on layers "Ostravend 3D ..." with their vertices
within the block's range; $INSUNITS and $MEASUREMENT as asked; the attribute layer is switched
off. The inserts' points are in millimetres relative to the zero point: they spread over at least a
metre of plan and lie within 50 m of it. The plan had no zero point: the export placed one at the
lower left of what the plan's objects span (their whole graphs, some parts of which are not drawn),
so the drawn lines, arcs and polylines (blocks expanded) lie right of and above it, the lowest of
them (the superdraw line) on it within 2 mm, the leftmost (the walls) within a metre of it.

The plan's superdraw line of LINE millimetres is one reference whose block holds one line of
that length on "Ostravend 2D", and its text TEXT a TEXT on "Ostravend 2D" in its object's block.

With REFERENCE.dxf (not "-"), EXPORTED.dxf is the same plan as a DXF of Release 12 (AC1009),
which has no unit variables: the same objects of the same classes as in the reference, the rest
as above.

Usage: dwg_default_export_check.py EXPORTED.dxf INSUNITS REFERENCE.dxf|- LINE TEXT
"""
import sys
from collections import Counter

import ezdxf
from ezdxf import bbox, disassemble


PLAN = {"StdCommonWall::Wall": 4, "StdCommonWall::Window": 1, "StdCommonWall::Door": 1,
        "DravikQ5::Q5Shelf": 3, "StdCommonSuperDraw::Line": 1, "StdCommon::Text": 1}


def classes_of(doc):
    found = Counter()
    for ins in doc.modelspace().query("INSERT"):
        if ins.dxf.layer == "Ostravend Drawing":
            found[{a.dxf.tag: a.dxf.text for a in ins.attribs}.get("Ostravend Class Name")] += 1
    return found


def main(path, insunits, reference, line, text):
    reference = None if reference == "-" else reference
    line = float(line)
    failures = []

    def check(cond, msg):
        if not cond:
            failures.append(msg)
            print("FAIL", msg)

    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(not auditor.has_errors, "ezdxf audit: %s" % [str(e.message) for e in auditor.errors][:5])
    if reference:
        check(doc.dxfversion == "AC1009", "version %s, not AC1009" % doc.dxfversion)
        want = classes_of(ezdxf.readfile(reference))
        check(classes_of(doc) == want, "classes %s, the reference's %s" %
              (dict(classes_of(doc)), dict(want)))
    else:
        check(doc.header.get("$INSUNITS") == int(insunits),
              "INSUNITS %s" % doc.header.get("$INSUNITS"))
        check(doc.header.get("$MEASUREMENT") == 1,
              "MEASUREMENT %s" % doc.header.get("$MEASUREMENT"))
    attr = doc.layers.get("Ostravend Attributes")
    check(attr is not None and attr.is_off(), "the attribute layer is not there switched off")
    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    ours = [e for e in inserts if e.dxf.layer == "Ostravend Drawing"]
    check(len(ours) >= 3, "%d inserts on Ostravend Drawing" % len(ours))
    classes = Counter()
    for ins in ours:
        check(ins.dxf.name.startswith("*C"), "block %s" % ins.dxf.name)
        tags = {a.dxf.tag: a.dxf.text for a in ins.attribs}
        name = tags.get("Ostravend Class Name", "")
        check("::" in name, "insert of %s without its class name: %s" % (ins.dxf.name, tags))
        for a in ins.attribs:
            check(a.dxf.layer == "Ostravend Attributes" and a.is_invisible,
                  "attribute on %s, visible %s" % (a.dxf.layer, not a.is_invisible))
        classes[name] += 1
    print("classes", dict(classes))
    check(any(c.startswith("DravikQ5::") for c in classes), "no Q5 object among %s" % dict(classes))
    # One reference for each object of the plan's own kinds: the scenario's four walls, window,
    # door and three sections, the superdraw line and the text.
    for kind, n in PLAN.items():
        check(classes[kind] == n, "%d references of %s, the plan has %d" % (classes[kind], kind, n))
    xs = [i.dxf.insert.x for i in ours]
    ys = [i.dxf.insert.y for i in ours]
    if xs:
        spread = max(max(xs) - min(xs), max(ys) - min(ys))
        check(spread >= 1000, "the inserts spread over %.1f mm only" % spread)
        check(max(abs(v) for v in xs + ys) <= 50000, "an insert lies %.0f mm away" %
              max(abs(v) for v in xs + ys))
        for i in ours:
            check(abs(i.dxf.xscale - 1000) < 1e-6, "insert scale %s" % i.dxf.xscale)
    on2d = Counter()
    meshes = Counter()
    for block in doc.blocks:
        for e in block:
            if e.dxf.layer == "Ostravend 2D":
                on2d[e.dxftype()] += 1
            if e.dxftype() == "POLYLINE" and e.is_poly_face_mesh:
                meshes[e.dxf.layer] += 1
                check(e.dxf.layer.startswith("Ostravend 3D"), "a mesh on %s" % e.dxf.layer)
                n = len([v for v in e.vertices if v.is_poly_face_mesh_vertex])
                check(0 < n <= 32767, "a mesh of %d vertices" % n)
                # Bodies of furniture, in metres of the block: none beyond 20 m.
                for v in e.vertices:
                    if v.is_poly_face_mesh_vertex:
                        p = v.dxf.location
                        if max(abs(p.x), abs(p.y), abs(p.z)) > 20:
                            check(False, "mesh vertex %s far out" % (tuple(p),))
                            break
    # The superdraw line and the text, each in its object's reference (the blocks it nests
    # expanded, in the drawing's millimetres).
    lines = []
    texts = []
    for ins in ours:
        drawn = [e for e in disassemble.recursive_decompose([ins])
                 if e.dxf.layer == "Ostravend 2D" and e.dxftype() != "INSERT"]
        if len(drawn) == 1 and drawn[0].dxftype() == "LINE":
            lines.append((drawn[0].dxf.end - drawn[0].dxf.start).magnitude)
        texts += [e for e in drawn if e.dxftype() == "TEXT" and e.dxf.text == text]
    check(any(abs(l - line) <= 0.05 * line for l in lines),
          "no reference of one line %.1f mm long among %s" % (line, lines))
    # The zero point at a corner of the drawing: the linework's extent starts there.
    lo = [float("inf")] * 2
    hi = [float("-inf")] * 2
    for ins in ours:
        for e in disassemble.recursive_decompose([ins]):
            if e.dxf.layer != "Ostravend 2D" or e.dxftype() not in ("LINE", "ARC", "LWPOLYLINE",
                                                                    "CIRCLE", "ELLIPSE"):
                continue
            box = bbox.extents([e], fast=False)
            if not box.has_data:
                continue
            for i in range(2):
                lo[i] = min(lo[i], box.extmin[i])
                hi[i] = max(hi[i], box.extmax[i])
    print("2d extent", lo, hi)
    check(-2 <= lo[0] <= 1000, "the drawing's left edge at x = %.3f mm from the zero point" % lo[0])
    check(abs(lo[1]) <= 2,
          "the drawing's lowest line at y = %.3f mm, not on the zero point" % lo[1])
    check(len(texts) == 1, "%d TEXTs %r on Ostravend 2D in the references' blocks" %
          (len(texts), text))
    print("superdraw line", lines, "text", len(texts))
    print("2d", dict(on2d))
    print("meshes", dict(meshes))
    check(sum(on2d.values()) >= 10, "only %s on Ostravend 2D" % dict(on2d))
    check(sum(meshes.values()) >= 3, "only %s meshes" % dict(meshes))
    print("status", 1 if failures else 0)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
