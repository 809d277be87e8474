#!/usr/bin/env python3
"""A beech wardrobe hung in a section, its plan written as DXF (Q5SlidingDesignE2E), read by
ezdxf: the wardrobe is one insert on "Ostravend Drawing" named by its class, and its 2D drawing
(the elevation it shows in) holds its fronts as closed outlines: the door leaf as wide as the
wardrobe (0.439 m) and as high as its door compartment (1.6085 m), the leaf's inset panel
0.06 m inside it all round, and right below the leaf the two drawer fronts of the wardrobe's
width, one on the other. Its body is polyface meshes on the layers of the finishes its parts wear,
"Ostravend 3D <finish>", the beech's among them, each layer in a palette colour of its finish (not
the 7 of none): none of them on the plain "Ostravend 3D", the layer of parts without a material.

Usage: wardrobe_export_check.py EXPORTED.dxf (drawn in millimetres)
"""
import sys
from collections import Counter

import ezdxf
from ezdxf import disassemble

WIDTH, LEAF, INSET = 439.0, 1608.5, 60.0  # mm
SLACK = 1.0  # mm
CLASS = "DravikQ5::EWardrobeBeech"
PLAIN = "Ostravend 3D"
BEECH = "Ostravend 3D DravikMainDravikBirchVaneerHorizontal"  # the series' beech finish

failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL", msg)


def boxes(insert):
    """The closed four-cornered outlines on "Ostravend 2D" the insert draws, as (left, bottom,
    right, top) in model space."""
    out = []
    for e in disassemble.recursive_decompose([insert]):
        if e.dxftype() != "LWPOLYLINE" or e.dxf.layer != "Ostravend 2D":
            continue
        points = [(p[0], p[1]) for p in e.get_points("xy")]
        if len(points) > 1 and points[0] == points[-1]:
            points = points[:-1]
        if len(points) != 4:
            continue
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        # Each corner on the box's sides: an upright rectangle.
        if all(min(abs(x - min(xs)), abs(x - max(xs))) < 1e-6 and
               min(abs(y - min(ys)), abs(y - max(ys))) < 1e-6 for x, y in points):
            out.append((min(xs), min(ys), max(xs), max(ys)))
    return out


def sized(found, w, h):
    return [b for b in found if abs(b[2] - b[0] - w) <= SLACK and abs(b[3] - b[1] - h) <= SLACK]


def main(path):
    doc = ezdxf.readfile(path)
    inserts = [i for i in doc.modelspace().query("INSERT")
               if {a.dxf.tag: a.dxf.text for a in i.attribs}.get("Ostravend Class Name") == CLASS]
    check(len(inserts) == 1, "%d inserts of %s" % (len(inserts), CLASS))
    if not inserts:
        return 1
    insert = inserts[0]
    check(insert.dxf.layer == "Ostravend Drawing", "the wardrobe on layer %s" % insert.dxf.layer)
    found = boxes(insert)
    leaves = sized(found, WIDTH, LEAF)
    panels = sized(found, WIDTH - 2 * INSET, LEAF - 2 * INSET)
    print("wardrobe outlines", len(found), "leaves", leaves, "panels", panels)
    check(len(leaves) == 1, "%d door leaves of %.1f x %.1f mm" % (len(leaves), WIDTH, LEAF))
    check(len(panels) == 1, "%d panels of the leaf" % len(panels))
    if len(leaves) == 1 and len(panels) == 1:
        leaf, panel = leaves[0], panels[0]
        # The panel stands a little before the leaf: the oblique view moves it a little more.
        check(all(abs(panel[k] - leaf[k] - (INSET if k < 2 else -INSET)) <= 2 * SLACK
                  for k in range(4)), "the panel %s is not inset in the leaf %s" % (panel, leaf))
        # The drawer fronts: the wardrobe's width, the first right below the leaf, the second
        # right below the first.
        fronts = []
        top = leaf[1]
        for _ in range(2):
            below = [b for b in found if abs(b[2] - b[0] - WIDTH) <= SLACK and
                     abs(b[0] - leaf[0]) <= SLACK and abs(b[3] - top) <= SLACK and b[1] < top]
            check(len(below) == 1, "%d drawer fronts right below %.1f mm" % (len(below), top))
            if len(below) != 1:
                break
            fronts.append(below[0])
            top = below[0][1]
        print("drawer fronts", fronts)
    meshes = [e for e in disassemble.recursive_decompose([insert])
              if e.dxftype() == "POLYLINE" and e.is_poly_face_mesh]
    layers = Counter(m.dxf.layer for m in meshes)
    print("the wardrobe's meshes by layer", dict(layers))
    # A finish's layer names it after the plain one ("Ostravend 3D " alone names none).
    check(meshes and all(m.dxf.layer.startswith(PLAIN + " ") and m.dxf.layer[len(PLAIN):].strip()
                         for m in meshes),
          "the wardrobe's body not all on its finishes' layers: %s" % dict(layers))
    check(PLAIN not in layers, "%d meshes of the wardrobe on the plain %s" % (layers[PLAIN], PLAIN))
    check(layers[BEECH] > 0, "no mesh of the wardrobe on %s" % BEECH)
    for name in layers:
        if name != PLAIN and doc.layers.has_entry(name):
            colour = doc.layers.get(name).dxf.color
            check(0 < abs(colour) < 256 and abs(colour) != 7, "%s in colour %d" % (name, colour))
    print("status", 1 if failures else 0)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
