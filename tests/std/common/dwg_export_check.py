#!/usr/bin/env python3
"""The default route's export fixture (test_std writes artifacts/dwgexport/fixture.dxf and
fixture.dwg, DXF and DWG 2000) read by independent readers.

The fixture: a collection at (2, 3) turned by pi/6 at half size holding a dot-typed vector
(1, 2)-(4, -1), a thick rectangle, a dashed arc, a dash-dot ring sector, a thin circle, a very
thick ellipse taller than wide, a dash-dot-dot elliptic arc, a bold italic Verdana text of height
3, an Arial rotated text, a point, a dotted pxline (first entry drawing, one repeated point), a
solid cpline of three entries, a path of two strokes, and a vector of line type none. Its block
is referenced twice, each reference carrying the class attribute.

ezdxf: audit clean; per layer and kind the counts the node rules give; line types and their
dashes; lineweights; style names; the vector's ends where the placement puts them; the header's
units. libredwg-web: the block's entities per kind as ezdxf found them.

boxes.dxf, two boxes side by side as polyface meshes of triangles: ezdxf finds every cut across a
box's side (its ends differ along two axes) flagged invisible on both its triangles, and every
edge of a box shown (a corner's repeat adds no edge); assimp, which drops a face's hidden corners,
reads every face as a whole triangle. libredwg-web reads boxes.dwg with every vertex and face
record.

Usage: dwg_export_check.py ARTIFACTS LIBREDWG_READ_MJS
"""
import json
import math
import os
import re
import subprocess
import sys
from collections import Counter

import ezdxf

failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL", msg)


def place(x, y):
    r, s = math.pi / 6, 0.5
    px = 2 + s * (x * math.cos(r) - y * math.sin(r))
    py = 3 + s * (x * math.sin(r) + y * math.cos(r))
    return px, -py


# Entities per kind the node rules give: a vector one line, a ring sector two lines and two arcs,
# a pxline a line per drawn step (none from the origin, none for the repeat: 2), a cpline of three
# entries two lines, a rectangle and each path stroke one polyline; a formatted text one text a
# run (two lines: 2).
EXPECTED_2D = Counter({"LINE": 1 + 2 + 2 + 2, "ARC": 1 + 2, "LWPOLYLINE": 1 + 2, "CIRCLE": 1,
                       "ELLIPSE": 2, "TEXT": 2 + 2, "POINT": 1})
LINETYPES = {"OSTRAVEND DOT": [0, -6.35], "OSTRAVEND DASHED": [12.7, -6.35],
             "OSTRAVEND DASHDOT": [12.7, -6.35, 0, -6.35],
             "OSTRAVEND DASHDOTDOT": [12.7, -6.35, 0, -6.35, 0, -6.35]}


def check_boxes(path):
    check(os.path.exists(path), "%s was not written (run test_std first)" % path)
    if not os.path.exists(path):
        return
    doc = ezdxf.readfile(path)
    hidden = shown = faces = 0
    for block in doc.blocks:
        for e in block:
            if e.dxftype() != "POLYLINE" or not e.is_poly_face_mesh:
                continue
            verts = list(e.vertices)
            points = [v.dxf.location for v in verts if v.is_poly_face_mesh_vertex]
            for face in (v for v in verts if v.is_face_record):
                faces += 1
                corners = [face.get_dxf_attrib("vtx%d" % k, 0) for k in range(4)]
                corners = [c for c in corners if c]
                for k, c in enumerate(corners):
                    if abs(c) == abs(corners[(k + 1) % len(corners)]):
                        continue
                    a, b = points[abs(c) - 1], points[abs(corners[(k + 1) % len(corners)]) - 1]
                    axes = sum(1 for i in range(3) if abs(a[i] - b[i]) > 1e-9)
                    check((c < 0) == (axes == 2), "edge %s-%s flagged %s" % (a, b, c < 0))
                    if c < 0:
                        hidden += 1
                    else:
                        shown += 1
    check((hidden, shown) == (24, 48), "boxes: %d edges hidden, %d shown" % (hidden, shown))
    out = subprocess.run(["assimp", "info", path], capture_output=True, text=True,
                         timeout=300).stdout
    got = re.search(r"Faces:\s*(\d+)", out)
    kinds = re.search(r"Primitive Types:\s*(\S+)", out)
    check(got is not None and int(got.group(1)) == faces == 24,
          "assimp reads %s faces of %d in the boxes" % (got and got.group(1), faces))
    check(kinds is not None and kinds.group(1) == "triangles",
          "assimp reads the boxes as %s, not only triangles" % (kinds and kinds.group(1)))


def check_beech(reader, index):
    """The material layer of RGB 200, 160, 90 carries an index colour near it, in the standard
    palette as ezdxf gives it (a DWG or DXF of 2000 holds no true colour)."""
    check(index is not None, "%s: no layer Ostravend 3D Beech" % reader)
    if index is None:
        return
    check(1 <= abs(index) <= 255 and abs(index) != 7, "%s: beech's colour index %s" % (reader, index))
    r, g, b = ezdxf.colors.aci2rgb(abs(index))
    check(max(abs(r - 200), abs(g - 160), abs(b - 90)) <= 40,
          "%s: beech's index %d is %s, far from 200, 160, 90" % (reader, index, (r, g, b)))


def main(artifacts, mjs):
    check_boxes(os.path.join(artifacts, "dwgexport", "boxes.dxf"))
    dxf = os.path.join(artifacts, "dwgexport", "fixture.dxf")
    dwg = os.path.join(artifacts, "dwgexport", "fixture.dwg")
    for p in (dxf, dwg):
        check(os.path.exists(p), "%s was not written (run test_std first)" % p)
    if failures:
        return 1
    doc = ezdxf.readfile(dxf)
    auditor = doc.audit()
    check(not auditor.has_errors, "ezdxf audit: %s" % [str(e.message) for e in auditor.errors][:5])
    check(doc.header.get("$INSUNITS") == 4, "INSUNITS %s" % doc.header.get("$INSUNITS"))
    check(doc.header.get("$MEASUREMENT") == 1, "MEASUREMENT %s" % doc.header.get("$MEASUREMENT"))
    attr = doc.layers.get("Ostravend Attributes")
    check(attr is not None and attr.is_off(), "the attribute layer is not there switched off")
    for name in ("Ostravend Drawing", "Ostravend 2D", "Ostravend 3D"):
        check(doc.layers.has_entry(name), "layer %s missing" % name)
    check_beech("ezdxf", doc.layers.get("Ostravend 3D Beech").dxf.color
                if doc.layers.has_entry("Ostravend 3D Beech") else None)
    for name, dashes in LINETYPES.items():
        lt = doc.linetypes.get(name)
        check(lt is not None, "line type %s missing" % name)
        if lt is not None:
            got = [round(t.value, 6) for t in lt.pattern_tags.tags if t.code == 49]
            check(got == dashes, "%s dashes %s" % (name, got))
    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    check(len(inserts) == 2, "%d inserts" % len(inserts))
    for ins in inserts:
        check(ins.dxf.layer == "Ostravend Drawing", "insert on %s" % ins.dxf.layer)
        check(ins.dxf.name.startswith("*C"), "block %s" % ins.dxf.name)
        attribs = {a.dxf.tag: a.dxf.text for a in ins.attribs}
        check(attribs.get("Ostravend Class Name") == "DravikQ5::Q5Shelf", "attributes %s" % attribs)
    if not inserts:
        return 1
    block = doc.blocks.get(inserts[0].dxf.name)
    on2d = Counter(e.dxftype() for e in block if e.dxf.layer == "Ostravend 2D")
    check(on2d == EXPECTED_2D, "2D entities %s, expected %s" % (dict(on2d), dict(EXPECTED_2D)))
    attdefs = [e for e in block if e.dxftype() == "ATTDEF"]
    check(len(attdefs) == 1 and attdefs[0].dxf.layer == "Ostravend Attributes", "attdefs")
    lines = [e for e in block if e.dxftype() == "LINE" and e.dxf.linetype.upper() == "OSTRAVEND DOT"]
    want = (place(1, 2), place(4, -1))
    check(any(math.dist((l.dxf.start.x, l.dxf.start.y), want[0]) < 1e-9 and math.dist((l.dxf.end.x, l.dxf.end.y), want[1]) < 1e-9
              for l in lines), "the vector is not at %s" % (want,))
    for e in block:
        t = e.dxftype()
        if t == "LWPOLYLINE" and e.closed:
            check(e.dxf.lineweight == 40, "thick polyline lineweight %s" % e.dxf.lineweight)
        if t == "CIRCLE":
            check(e.dxf.lineweight == 9, "thin circle lineweight %s" % e.dxf.lineweight)
        if t == "ELLIPSE":
            check(e.dxf.ratio <= 1 + 1e-12, "ellipse ratio %s" % e.dxf.ratio)
    styles = {e.dxf.style for e in block if e.dxftype() == "TEXT"}
    # The formatted text's runs are in face 0, Times New Roman.
    check(styles == {"Ostravend Verdana bold italic", "Ostravend Arial", "Ostravend Times New Roman"},
          "styles %s" % styles)

    cache = os.environ.get("ZR_CACHE") or os.path.expanduser("~/.cache/dravik")
    modules = os.path.join(cache, "npm", "libredwg-web", "node_modules")
    check(os.path.isdir(os.path.join(modules, "@mlightcad", "libredwg-web")),
          "libredwg-web is not installed in %s" % modules)

    def libredwg(path, name, what):
        """libredwg-web's reading of the file (its JSON kept as <name>.json), None when it failed."""
        out = os.path.join(artifacts, "dwgexport", name + ".json")
        run = subprocess.run(["node", mjs, modules, out, path], capture_output=True, text=True,
                             timeout=300)
        check(run.returncode == 0, "libredwg-web did not run%s: %s" % (what, run.stderr[-600:]))
        if run.returncode != 0:
            return None
        d = json.load(open(out))[0]
        check(d.get("error", 255) < 128, "libredwg-web error %s%s" % (d.get("error"), what))
        return d

    d = libredwg(dwg, "libredwg", "")
    if d is not None:
        blocks = [b for b in d.get("blocks", []) if b["name"].upper().startswith("*C")]
        check(len(blocks) == 1, "libredwg-web blocks %s" % [b["name"] for b in d.get("blocks", [])])
        if blocks:
            got = Counter(t for t in blocks[0]["types"] if t != "ATTDEF")
            check(got == EXPECTED_2D, "libredwg-web block entities %s" % dict(got))
            inserts = Counter(e["layer"] for e in d["entities"] if e["type"] == "INSERT")
            check(inserts == Counter({"Ostravend Drawing": 2}), "libredwg-web inserts %s" % inserts)
        beech = [l["color"] for l in d.get("layers", []) if l["name"] == "Ostravend 3D Beech"]
        check_beech("libredwg-web", beech[0] if beech else None)
    # The boxes' one mesh: 72 vertex records and 24 face records.
    boxes = os.path.join(artifacts, "dwgexport", "boxes.dwg")
    check(os.path.exists(boxes), "%s was not written (run test_std first)" % boxes)
    d = libredwg(boxes, "libredwg-boxes", " on the boxes")
    if d is not None:
        meshes = d.get("meshes", {})
        check((meshes.get("pface"), meshes.get("pfaceRecords")) == (1, 96),
              "libredwg-web reads the boxes as %s" % meshes)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
