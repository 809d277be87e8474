#!/usr/bin/env python3
"""A hung wire shelf exported (test_q5's AHungWireShelfExportsAtThePlansSize) as DXF 2000, DXF
R12, DWG 2000 and DXF 2000 with its 3D faces, read by independent readers:
- ezdxf audits both DXF files clean, and the extent of what they draw, through the inserts, is
  the plan's (SHELF.extent: min x, min y, max x, max y in millimetres) within 0.5 % of its size;
- libredwg-web reads the DWG with the entity counts per type ezdxf finds in the DXF 2000 file;
- LibreCAD renders the DXF 2000 file to PDF: its ink has the plan's aspect within 2 %, and the
  file with the 3D faces (the body seen from above) the aspect of what it draws;
- the 2D + 3D file (the shelf and a narrower one hung lower) holds one insert labelled
  "classname" per shelf, whose 3D faces span that shelf's body.

Usage: wireshelf_export_check.py DIR LIBREDWG_READ.mjs
"""
import json
import os
import shutil
import subprocess
import sys
from collections import Counter

import ezdxf
from ezdxf import bbox, disassemble

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL", msg)


def entity_counts(doc):
    counts = Counter()
    for block in doc.blocks:
        for e in block:
            counts[e.dxftype()] += 1
    return counts


def main(folder, reader):
    x0, y0, x1, y1 = (float(v) for v in open(os.path.join(folder, "wireshelf.extent")).read().split())
    for name in ("wireshelf.dxf", "wireshelf-r12.dxf"):
        doc = ezdxf.readfile(os.path.join(folder, name))
        auditor = doc.audit()
        if auditor.has_errors:
            fail("%s: the audit finds %s" % (name, [str(e.message) for e in auditor.errors]))
        box = bbox.extents(doc.modelspace())
        if not box.has_data:
            fail("%s: nothing drawn" % name)
            continue
        for what, got, want, span in (("min x", box.extmin.x, x0, x1 - x0),
                                      ("min y", box.extmin.y, y0, y1 - y0),
                                      ("max x", box.extmax.x, x1, x1 - x0),
                                      ("max y", box.extmax.y, y1, y1 - y0)):
            if abs(got - want) > 0.005 * span:
                fail("%s: the drawing's %s is %.2f mm, the plan's %.2f" % (name, what, got, want))
        print("%s read by ezdxf: %.1f x %.1f mm, the plan's %.1f x %.1f" %
              (name, box.size.x, box.size.y, x1 - x0, y1 - y0))

    want = entity_counts(ezdxf.readfile(os.path.join(folder, "wireshelf.dxf")))
    cache = os.environ.get("ZR_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "dravik")
    modules = os.path.join(cache, "npm", "libredwg-web", "node_modules")
    read = os.path.join(folder, "wireshelf-libredwg.json")
    node = subprocess.run(["node", reader, modules, read, os.path.join(folder, "wireshelf.dwg")],
                          capture_output=True, text=True, timeout=300)
    if node.returncode != 0:
        fail("libredwg-web did not run: %s" % node.stderr[-800:])
    else:
        result = json.load(open(read))[0]
        if result["error"] >= 128:
            fail("wireshelf.dwg: libredwg-web finds a critical error (%d)" % result["error"])
        else:
            got = Counter(e["type"] for e in result["entities"])
            for b in result["blocks"]:
                if not b["name"].upper().startswith(("*MODEL_SPACE", "*PAPER_SPACE")):
                    got.update(b["types"])
            if got != want:
                fail("wireshelf.dwg: libredwg-web finds %s, ezdxf in the DXF %s" %
                     (dict(got), dict(want)))
            print("wireshelf.dwg read by libredwg-web: %s" % dict(got))

    plan = (x1 - x0) / (y1 - y0)
    render(folder, "wireshelf.dxf", plan)
    # With the 3D faces: the body seen from above beside the plan, the drawn extent's aspect.
    drawn = [e for e in disassemble.recursive_decompose(
        ezdxf.readfile(os.path.join(folder, "wireshelf-3d.dxf")).modelspace())
        if e.dxftype() != "ATTRIB"]
    box = bbox.extents(drawn)
    render(folder, "wireshelf-3d.dxf", box.size.x / box.size.y)
    check_faces(folder)
    if failures:
        sys.exit("FAIL: %d checks" % len(failures))


def render(folder, name, aspect):
    """LibreCAD renders the file to PDF; the ink of the page has the aspect within 2 %."""
    out = os.path.join(folder, "librecad")
    os.makedirs(out, exist_ok=True)
    shutil.copy(os.path.join(folder, name), out)
    run = subprocess.run(["xvfb-run", "-a", "librecad", "dxf2pdf", "-a", name], cwd=out,
                         capture_output=True, text=True, timeout=300)
    stem = os.path.join(out, name[:-4])
    if not os.path.exists(stem + ".pdf"):
        fail("%s: LibreCAD made no PDF (%s)" % (name, run.stderr[-300:]))
        return
    subprocess.run(["pdftoppm", "-r", "300", "-png", "-singlefile", stem + ".pdf", stem],
                   check=False)
    size = subprocess.run(["/usr/bin/convert", stem + ".png", "-fuzz", "8%", "-trim", "-format",
                           "%w %h", "info:"], capture_output=True, text=True).stdout.split()
    w, h = (int(v) for v in size) if len(size) == 2 else (0, 0)
    if h < 2 or abs(w / h - aspect) > 0.02 * aspect:
        fail("%s: LibreCAD's ink is %d x %d pixels, not of the aspect %.3f" % (name, w, h, aspect))
    else:
        print("%s rendered by LibreCAD: ink %d x %d, aspect %.3f, the drawing's %.3f" %
              (name, w, h, w / h, aspect))


def check_faces(folder):
    """The 2D + 3D file: one insert with an invisible "classname" attribute per object, each
    holding the 3D faces of one body, whose bounds are that body's (a line of
    wireshelf-3d.extent) within 1e-6 m."""
    bodies = []
    for line in open(os.path.join(folder, "wireshelf-3d.extent")).read().splitlines():
        values = line.split()
        bodies.append(([float(v) for v in values[:3]], [float(v) for v in values[3:6]], values[6]))
    doc = ezdxf.readfile(os.path.join(folder, "wireshelf-3d.dxf"))
    auditor = doc.audit()
    if auditor.has_errors:
        fail("wireshelf-3d.dxf: the audit finds %s" % [str(e.message) for e in auditor.errors])
    labelled = [i for i in doc.modelspace().query("INSERT") if i.get_attrib("classname")]
    if len(labelled) != len(bodies):
        fail("wireshelf-3d.dxf: %d inserts carry a classname, not %d" % (len(labelled), len(bodies)))
        return
    spans = []
    for insert in labelled:
        attrib = insert.get_attrib("classname")
        if not attrib.is_invisible:
            fail("wireshelf-3d.dxf: classname %r is visible" % attrib.dxf.text)
        faces = [e for e in insert.virtual_entities() if e.dxftype() == "3DFACE"]
        if not faces:
            fail("wireshelf-3d.dxf: the insert of %s holds no 3D faces" % attrib.dxf.text)
            return
        layers = {f.dxf.layer for f in faces}
        if not all(l == "OSTRAVEND3D" or l.endswith("VLK3D") for l in layers):
            fail("wireshelf-3d.dxf: 3D faces on %s" % sorted(layers))
        points = [v for f in faces for v in f.wcs_vertices()]
        spans.append(([min(p[a] for p in points) for a in range(3)],
                      [max(p[a] for p in points) for a in range(3)], attrib.dxf.text, len(faces)))

    def same(span, body):
        return span[2] == body[2] and all(
            abs(span[0][a] - body[0][a]) <= 1e-3 and abs(span[1][a] - body[1][a]) <= 1e-3
            for a in range(3))

    # Each body matched by exactly one insert, and each insert by exactly one body.
    for body in bodies:
        matches = [s for s in spans if same(s, body)]
        if len(matches) != 1:
            fail("wireshelf-3d.dxf: %d inserts span the body %s %s..%s; the inserts span %s" %
                 (len(matches), body[2], body[0], body[1], [(s[0], s[1]) for s in spans]))
    for span in spans:
        if sum(same(span, b) for b in bodies) != 1:
            fail("wireshelf-3d.dxf: the insert of %s %s..%s is no body's" % (span[2], span[0], span[1]))
    print("wireshelf-3d.dxf read by ezdxf: %d bodies (%s), %d 3D faces" %
          (len(spans), ", ".join(s[2] for s in spans), sum(s[3] for s in spans)))

if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
