#!/usr/bin/env python3
"""The furnished plan written on the default DWG route, read by two more independent readers.

assimp reads the DXF (written in metres, 2D and 3D) as 3D content with as many faces as the
DXF's polyface meshes have, each of them that hides at most one edge (the cut across a flat side)
a whole triangle. No face encloses no area (a CAD program's audit takes one for a fault). assimp places a block reference without its rotation (and
scales its insertion point), so its bounds are compared on the unturned references alone: a copy
of the DXF holding only those has assimp's minimum and maximum points equal to the bounds of
their mesh vertices as ezdxf places them (assimp turns z up into its y, and y into minus z). The
file of the same plan reads with the DXB reader written from the format's description, names
only layers the DXF has, and holds one line, circle, arc or polyline for each such entity of the
DXF's model space, blocks expanded (texts and meshes have no DXB form).

Usage: dwg_export_3d_check.py EXPORTED_IN_METRES.dxf EXPORTED.dxf EXPORTED.dxb
"""
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "libs", "dwg"))
from dxf_check import read_dxb  # noqa: E402

failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL", msg)


def placed(entities, depth=0):
    """Every entity of the list with block references expanded, in world coordinates."""
    for e in entities:
        if e.dxftype() == "INSERT" and depth < 16:
            yield from placed(e.virtual_entities(), depth + 1)
        else:
            yield e


def hidden_edges(v):
    """A face record's hidden edges: a negative index hides the edge to the next corner named;
    a corner's repeat adds no edge."""
    corners = [c for c in (v.dxf.get("vtx%d" % k, 0) for k in range(4)) if c]
    return sum(1 for k, c in enumerate(corners)
               if c < 0 and abs(c) != abs(corners[(k + 1) % len(corners)]))


def flat(v, points):
    """Whether a face record's first three corners enclose no area (assimp makes it a line)."""
    a, b, c = (points[abs(v.dxf.get("vtx%d" % k, 0)) - 1] for k in range(3))
    return (b - a).cross(c - a).magnitude < 1e-12


def mesh_bounds(doc, whole=None):
    """The placed polyface meshes' vertex count, face count and bounds; whole counts the faces
    by their hidden edges (0, 1, more), those of no area apart ("flat")."""
    lo, hi = [float("inf")] * 3, [float("-inf")] * 3
    count = faces = 0
    for e in placed(doc.modelspace()):
        if e.dxftype() != "POLYLINE" or not e.is_poly_face_mesh:
            continue
        points = []
        for v in e.vertices:
            if v.dxf.flags & 64:
                count += 1
                points.append(v.dxf.location)
                for i, c in enumerate(v.dxf.location):
                    lo[i], hi[i] = min(lo[i], c), max(hi[i], c)
            elif v.dxf.flags & 128:
                faces += 1
                if whole is not None:
                    whole["flat" if flat(v, points) else min(hidden_edges(v), 2)] += 1
    return count, faces, lo, hi


def assimp_bounds(path):
    out = subprocess.run(["assimp", "info", path], capture_output=True, text=True,
                         timeout=300).stdout
    print(out[-600:])
    points = {}
    m = re.search(r"Faces:\s*(\d+)", out)
    if m:
        points["Faces"] = int(m.group(1))
    # Its meshes as "N (name): [vertices / bones / faces | primitive type]".
    points["Triangles"] = sum(int(m.group(1)) for m in
                              re.finditer(r"\[\d+ / \d+ / (\d+) \| triangle\]", out))
    for name in ("Minimum", "Maximum"):
        m = re.search(name + r" point\s*\(([-\d.e+]+) ([-\d.e+]+) ([-\d.e+]+)\)", out)
        if m:
            points[name] = [float(g) for g in m.groups()]
    return points


def main(metres, dxf, dxb):
    doc = ezdxf.readfile(metres)
    check(doc.header.get("$INSUNITS") == 6, "INSUNITS %s, not metres" % doc.header.get("$INSUNITS"))
    whole = Counter()
    count, faces, _, _ = mesh_bounds(doc, whole)
    print("mesh vertices", count, "faces", faces, "by hidden edges (0, 1, more)",
          [whole[k] for k in range(3)], "of no area", whole["flat"])
    check(count > 0, "no polyface mesh vertex in the DXF")
    check(whole[1] > 0, "no face hides the cut across its flat side")
    check(whole["flat"] == 0, "%d faces of no area" % whole["flat"])
    got = assimp_bounds(metres)
    check(got.get("Faces") == faces, "assimp reads %s faces of %d" % (got.get("Faces"), faces))
    # assimp drops a face's hidden corners: a face that hides one edge keeps its three, so each
    # such face of some area is a triangle to it.
    check(got.get("Triangles") == whole[0] + whole[1],
          "assimp reads %s whole triangles of the %d faces of at most one hidden edge"
          % (got.get("Triangles"), whole[0] + whole[1]))

    msp = doc.modelspace()
    turned = [e for e in msp if e.dxftype() == "INSERT" and abs(e.dxf.rotation) > 1e-9]
    for e in turned:
        msp.delete_entity(e)
    count, faces, lo, hi = mesh_bounds(doc)
    print("unturned references", len(msp), "mesh vertices", count, "bounds", lo, hi)
    check(count > 0, "no unturned reference with a mesh")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "unturned.dxf")
        doc.saveas(path)
        got = assimp_bounds(path)
    check("Minimum" in got and "Maximum" in got, "assimp read no 3D content")
    if count and "Minimum" in got and "Maximum" in got:
        want_lo = [lo[0], lo[2], -hi[1]]
        want_hi = [hi[0], hi[2], -lo[1]]
        for i in range(3):
            check(abs(got["Minimum"][i] - want_lo[i]) <= 1e-4,
                  "assimp minimum %s, ezdxf %s" % (got["Minimum"], want_lo))
            check(abs(got["Maximum"][i] - want_hi[i]) <= 1e-4,
                  "assimp maximum %s, ezdxf %s" % (got["Maximum"], want_hi))

    plan = ezdxf.readfile(dxf)
    try:
        items = read_dxb(dxb)
    except (ValueError, IndexError) as ex:
        check(False, "the DXB does not read: %s" % ex)
        items = []
    kinds = Counter(t for t, _ in items)
    print("DXB items", dict(kinds))
    layers = {layer.dxf.name for layer in plan.layers}
    for t, v in items:
        if t == 129:
            check(v[0] in layers, "the DXB names layer %r the DXF lacks" % v[0])
    want = Counter()
    for e in placed(plan.modelspace()):
        if e.dxf.get("invisible", 0):
            continue
        kind = e.dxftype()
        if kind == "LINE":
            want[1] += 1
        elif kind == "CIRCLE":
            want[3] += 1
        elif kind == "ARC":
            want[8] += 1
        elif kind in ("LWPOLYLINE", "ELLIPSE", "SPLINE"):
            want[19] += 1
        elif kind == "POLYLINE" and not (e.is_poly_face_mesh or e.is_polygon_mesh):
            want[19] += 1
    print("DXF expanded", dict(want))
    check(sum(want.values()) > 0, "the DXF's model space draws nothing the DXB can hold")
    for t, name in ((1, "lines"), (3, "circles"), (8, "arcs"), (19, "polylines")):
        check(kinds[t] == want[t], "%d DXB %s for %d in the DXF" % (kinds[t], name, want[t]))
    print("status", 1 if failures else 0)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
