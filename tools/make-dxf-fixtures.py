#!/usr/bin/env python3
"""Writes the DXF fixtures of the codec's tests with ezdxf (tests/libs/dwg/data):

  entities-r12.dxf    every entity kind R12 holds, nested rotated and mirrored inserts, a MINSERT,
                      layers on, off and frozen, a dashed line type
  entities-2000.dxf   every entity kind of the codec, the same blocks and layers, a line type
                      with a text dash, and an ARCALIGNEDTEXT (ezdxf has no class for it: its
                      groups are put in as text)
  xref-host.dxf       a drawing that refers to xref-part.dxf as an external reference
  xref-part.dxf
  umlauts-2007.dxf    texts and names with umlauts, written as UTF-8, and a gradient fill

and, on its own, the architect's sample plan shipped as home/samples/dwg/flat-plan.dxf: a flat of
9 x 7 m in millimetres with its walls as polyline pairs, three doors (blocks with their swing and
a WIDTH attribute), two windows, a dimension chain, the rooms' names, a hatch in the bath and a
table block nesting its chairs.

Usage: make-dxf-fixtures.py [FOLDER]
       make-dxf-fixtures.py flat-plan [FILE]
"""
import math
import os
import sys

import ezdxf
from ezdxf.math import Vec3

SAT = [
    "400 0 1 0",
    "8 Dravik 12 ACIS 7.0 NT 24 Thu Jan 01 00:00:00 2026",
    "1 9.9999999999999995e-07 1e-10",
    "body $-1 -1 $-1 $1 $-1 $-1 #",
    "lump $-1 -1 $-1 $-1 $2 $0 #",
    "shell $-1 -1 $-1 $-1 $-1 $-1 $-1 $1 #",
    "End-of-ACIS-data",
]


def layers(doc):
    doc.layers.add("Walls", color=1)
    doc.layers.add("Hidden", color=3).off()
    doc.layers.add("Frozen", color=5).freeze()
    doc.layers.add("Blocks", color=4)
    if "DASHED" not in doc.linetypes:
        doc.linetypes.add("DASHED", pattern=[0.75, 0.5, -0.25], description="Dashed __ __ __")


def blocks(doc, r12):
    inner = doc.blocks.new("INNER", base_point=(1, 0))
    inner.add_line((0, 0), (2, 0), dxfattribs={"layer": "0"})
    inner.add_circle((1, 1), 0.5)
    inner.add_arc((1, 0), 1, 0, 90)
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("INNER", (3, 1), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    outer.add_blockref("INNER", (-3, 1), dxfattribs={"xscale": -1, "rotation": 15})
    outer.add_lwpolyline([(0, 0), (1, 0), (1, 1)]) if not r12 else outer.add_polyline2d(
        [(0, 0), (1, 0), (1, 1)])
    tagged = doc.blocks.new("TAGGED")
    tagged.add_line((0, 0), (4, 0))
    tagged.add_attdef("NAME", (0, 0.5), dxfattribs={"height": 0.25, "prompt": "Name?"})
    tagged.add_attdef("SIZE", (0, -0.5), dxfattribs={"height": 0.25})


def common_entities(msp, r12):
    msp.add_line((0, 0, 0), (10, 5, 1.5), dxfattribs={"layer": "Walls"})
    msp.add_line((0, 1), (10, 1), dxfattribs={"linetype": "DASHED", "color": 2})
    msp.add_line((0, 2), (10, 2), dxfattribs={"layer": "Hidden"})
    msp.add_line((0, 3), (10, 3), dxfattribs={"layer": "Frozen"})
    msp.add_point((1.25, -2.5, 0.125))
    msp.add_circle((5, 5), 2.5, dxfattribs={"thickness": 0.5})
    msp.add_arc((5, 5), 3.5, 10, 200)
    msp.add_arc((20, 5), 1.5, 30, 60, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_text("Text 1", dxfattribs={"insert": (0, -5), "height": 0.5, "rotation": 12})
    msp.add_text("Aligned", dxfattribs={"height": 0.4, "halign": 2, "valign": 1,
                                        "insert": (0, -6), "align_point": (3, -6)})
    msp.add_trace([(0, -8), (2, -8), (0, -9), (2, -9)])
    msp.add_solid([(3, -8), (5, -8), (3, -9), (5, -9)])
    msp.add_3dface([(0, 0, 0), (1, 0, 1), (1, 1, 1), (0, 1, 0)], dxfattribs={"invisible": 2})
    msp.add_polyline2d([(0, 10), (2, 10, 0, 0, 0.5), (4, 12), (6, 10)],
                       format="xyseb", dxfattribs={"closed": True})
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2), (3, 1, 1)])
    mesh = msp.add_polymesh((3, 3))
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, (m * n) % 2))
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    face.append_face([(1, 0, 0), (2, 0, 0), (2, 1, 1)])
    msp.add_blockref("OUTER", (20, 20), dxfattribs={"rotation": 45, "layer": "Blocks"})
    msp.add_blockref("INNER", (30, 20), dxfattribs={"xscale": -1.5, "yscale": 1.5,
                                                    "rotation": 20})
    grid = msp.add_blockref("INNER", (40, 20))
    grid.grid(size=(2, 3), spacing=(4, 5))
    ref = msp.add_blockref("TAGGED", (50, 20))
    ref.add_attrib("NAME", "Shelf", (50, 20.5), dxfattribs={"height": 0.25})
    ref.add_attrib("SIZE", "120", (50, 19.5), dxfattribs={"height": 0.25})
    dim = msp.add_linear_dim(base=(0, 25), p1=(0, 22), p2=(10, 22), angle=0)
    dim.render()
    dim = msp.add_aligned_dim(p1=(0, 30), p2=(8, 34), distance=2)
    dim.render()
    dim.dimension.dxf.dimtype = 1 | 32  # aligned, not rotated: the seven kinds each appear
    dim = msp.add_radius_dim(center=(60, 0), radius=3, angle=30)
    dim.render()
    dim = msp.add_diameter_dim(center=(70, 0), radius=3, angle=45)
    dim.render()
    if not r12:
        dim = msp.add_angular_dim_2l(base=(85, 5), line1=((80, 0), (90, 0)),
                                     line2=((80, 0), (90, 8)))
        dim.render()
        dim = msp.add_angular_dim_3p(base=(105, 5), center=(100, 0), p1=(110, 0), p2=(105, 8))
        dim.render()
        dim = msp.add_ordinate_x_dim(feature_location=(120, 3), offset=(2, 4),
                                     origin=(115, 0))
        dim.render()


def new_entities(doc, msp):
    msp.add_ellipse((0, -20), major_axis=(4, 1), ratio=0.5, start_param=0.2, end_param=5.5)
    msp.add_spline([(0, -30), (2, -28), (4, -31), (6, -29)])
    msp.add_rational_spline([(10, -30), (12, -27), (14, -31), (16, -29)],
                            weights=[1, 0.5, 2, 1])
    msp.add_mtext("First line\\PSecond {\\H0.7x;line}", dxfattribs={
        "insert": (20, -20), "char_height": 0.5, "width": 8, "attachment_point": 1})
    msp.add_lwpolyline([(0, -40, 0, 0, 0.5), (5, -40, 0.1, 0.2, 0), (5, -35, 0, 0, 0)],
                       format="xyseb", close=True)
    msp.add_ray((0, -50), (1, 1))
    msp.add_xline((5, -50), (1, 0))
    ml = msp.add_mline([(0, -60), (10, -60), (10, -55)])
    ml.dxf.scale_factor = 2
    leader = msp.add_leader([(0, -70), (3, -67), (6, -67)])
    leader.dxf.dimstyle = "Standard"
    tol = msp.new_entity("TOLERANCE", dxfattribs={
        "insert": (10, -70), "content": "{\\Fgdt;j}%%v0.5%%v", "dimstyle": "Standard",
        "extrusion": (0, 0, 1), "x_axis_vector": (1, 0, 0)})
    tol.dxf.layer = "Walls"
    hatch = msp.add_hatch(color=3)
    hatch.paths.add_polyline_path([(0, -80), (10, -80, 0.5), (10, -75), (0, -75)],
                                  is_closed=True, flags=1)
    hatch = msp.add_hatch(color=5)
    hatch.set_pattern_fill("ANSI31", scale=0.5, angle=15)
    edges = hatch.paths.add_edge_path(flags=1)
    edges.add_line((20, -80), (30, -80))
    edges.add_arc((30, -77.5), 2.5, -90, 90)
    edges.add_line((30, -75), (22, -75))
    edges.add_ellipse((22, -77.5), major_axis=(0, 2.5), ratio=0.4, start_angle=0,
                      end_angle=180)
    edges.add_spline(control_points=[(19.5, -77.5), (19, -79), (20, -80)], knot_values=[
        0, 0, 0, 1, 1, 1], degree=2)
    for kind, at in (("3DSOLID", 0), ("REGION", 1), ("BODY", 2)):
        body = {"3DSOLID": msp.add_3dsolid, "REGION": msp.add_region,
                "BODY": msp.add_body}[kind]()
        body.sat = SAT


ARC_TEXT = """  0
ARCALIGNEDTEXT
  5
{handle}
330
{owner}
100
AcDbEntity
  8
Walls
100
AcDbArcAlignedText
  1
Arc text
  2
Arial
  3

  7
Standard
 10
60.0
 20
-20.0
 30
0.0
 40
5.0
 41
1.0
 42
0.75
 43
0.0
 44
0.0
 45
0.0
 46
0.0
 50
30.0
 51
150.0
 70
     0
 71
     1
 72
     1
 73
     1
 74
     0
 75
     0
 76
     0
 77
     0
 78
    34
 79
     1
 90
   256
"""

ARC_CLASS = """  0
CLASS
  1
ARCALIGNEDTEXT
  2
AcDbArcAlignedText
  3
ATEXT
 90
     0
280
     0
281
     1
"""


def add_arc_aligned_text(path, doc):
    """ezdxf keeps no ARCALIGNEDTEXT of its own: its groups go in beside the others."""
    handle = "%X" % (int(doc.entitydb.handles.next(), 16) + 100)
    owner = doc.modelspace().block_record.dxf.handle
    with open(path, newline="", encoding="cp1252") as f:
        text = f.read()
    nl = "\r\n" if "\r\n" in text else "\n"
    arc = ARC_TEXT.format(handle=handle, owner=owner).replace("\n", nl)
    cls = ARC_CLASS.replace("\n", nl)
    entities = text.index("ENTITIES")
    end = text.index("ENDSEC", entities)
    end = text.rindex("  0" + nl, 0, end)
    text = text[:end] + arc + text[end:]
    classes = text.index("CLASSES")
    end = text.index("ENDSEC", classes)
    end = text.rindex("  0" + nl, 0, end)
    text = text[:end] + cls + text[end:]
    # The handle seed must stay above the new handle.
    seed = text.index("$HANDSEED")
    value = text.index(nl, text.index(nl, seed) + len(nl)) + len(nl)
    value_end = text.index(nl, value)
    text = text[:value] + "%X" % (int(handle, 16) + 1) + text[value_end:]
    with open(path, "w", newline="", encoding="cp1252") as f:
        f.write(text)


def main(folder):
    os.makedirs(folder, exist_ok=True)

    doc = ezdxf.new("R12", setup=True)
    layers(doc)
    blocks(doc, True)
    common_entities(doc.modelspace(), True)
    doc.saveas(os.path.join(folder, "entities-r12.dxf"))

    doc = ezdxf.new("R2000", setup=True)
    doc.units = ezdxf.units.MM  # drawing units in mm: line type patterns at their size
    layers(doc)
    doc.linetypes.add("GAS_LINE", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                      description="Gas line ----GAS----GAS----", length=0.95)
    blocks(doc, False)
    msp = doc.modelspace()
    common_entities(msp, False)
    new_entities(doc, msp)
    msp.add_line((0, 100), (5, 100), dxfattribs={"linetype": "GAS_LINE"})
    path = os.path.join(folder, "entities-2000.dxf")
    doc.saveas(path)
    add_arc_aligned_text(path, doc)

    part = ezdxf.new("R2000")
    part.units = ezdxf.units.MM
    part.layers.add("Part", color=6)
    pm = part.modelspace()
    pm.add_line((0, 0), (4, 0), dxfattribs={"layer": "Part"})
    pm.add_circle((2, 2), 1, dxfattribs={"layer": "Part"})
    part.saveas(os.path.join(folder, "xref-part.dxf"))
    host = ezdxf.new("R2000")
    host.units = ezdxf.units.MM
    host.add_xref_def("xref-part.dxf", "PART")
    hm = host.modelspace()
    hm.add_line((0, 0), (10, 10))
    hm.add_blockref("PART", (20, 0))
    host.saveas(os.path.join(folder, "xref-host.dxf"))

    doc = ezdxf.new("R2007", setup=True)
    doc.units = ezdxf.units.MM
    doc.layers.add("Küche", color=2)
    msp = doc.modelspace()
    msp.add_text("Größe: Äpfel, Öfen, Übermaß", dxfattribs={"layer": "Küche", "height": 1})
    msp.add_mtext("Maßstab 1:50\\PTür Ø 80", dxfattribs={"layer": "Küche", "char_height": 0.5})
    doc.blocks.new("Türblatt").add_line((0, 0), (0.9, 0))
    msp.add_blockref("Türblatt", (5, 5))
    # Gradient fills came with 2004: the 2007 file has one.
    hatch = msp.add_hatch()
    hatch.set_gradient((255, 0, 0), (0, 0, 255), rotation=30)
    hatch.paths.add_polyline_path([(40, -80), (50, -80), (45, -72)], is_closed=True)
    doc.saveas(os.path.join(folder, "umlauts-2007.dxf"))


def flat_plan(path):
    doc = ezdxf.new("R2000", setup=True)
    doc.units = ezdxf.units.MM
    for name, colour in (("A-WALL", 7), ("A-DOOR", 1), ("A-WIND", 4), ("A-DIMS", 3),
                         ("A-TEXT", 7), ("A-HATCH", 8), ("A-FURN", 5)):
        doc.layers.add(name, color=colour)
    msp = doc.modelspace()
    wall = {"layer": "A-WALL"}
    # The outer walls (24 cm) as the outline and the inside of the flat.
    msp.add_lwpolyline([(0, 0), (9000, 0), (9000, 7000), (0, 7000)], close=True, dxfattribs=wall)
    msp.add_lwpolyline([(240, 240), (8760, 240), (8760, 6760), (240, 6760)], close=True,
                       dxfattribs=wall)
    # The inner walls (11.5 cm): living room | bedroom, and the bath in the bedroom's corner.
    msp.add_lwpolyline([(5240, 240), (5240, 6760)], dxfattribs=wall)
    msp.add_lwpolyline([(5355, 240), (5355, 6760)], dxfattribs=wall)
    msp.add_lwpolyline([(5355, 4400), (8760, 4400)], dxfattribs=wall)
    msp.add_lwpolyline([(5355, 4515), (8760, 4515)], dxfattribs=wall)

    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (0, 900), dxfattribs={"layer": "0"})
    door.add_arc((0, 0), 900, 0, 90, dxfattribs={"layer": "0"})
    door.add_attdef("WIDTH", (100, 100), dxfattribs={"height": 100, "layer": "0"})
    for at, rotation, width in (((1000, 0), 0, "885"), ((5240, 2000), 90, "885"),
                                ((6500, 4400), 0, "760")):
        ref = msp.add_blockref("DOOR", at, dxfattribs={"layer": "A-DOOR", "rotation": rotation})
        ref.add_auto_attribs({"WIDTH": width})
    window = doc.blocks.new("WINDOW")
    for y in (0, 120, 240):
        window.add_line((0, y), (1200, y), dxfattribs={"layer": "0"})
    for at in ((2000, 6760), (6800, 6760)):
        msp.add_blockref("WINDOW", at, dxfattribs={"layer": "A-WIND"})
    # The dimension chain under the flat.
    for a, b in (((0, 0), (5240, 0)), ((5240, 0), (9000, 0))):
        dim = msp.add_linear_dim(base=(0, -800), p1=a, p2=b, dxfattribs={"layer": "A-DIMS"},
                                 override={"dimlfac": 1, "dimtxt": 200, "dimasz": 150,
                                           "dimexe": 100, "dimexo": 100, "dimgap": 50})
        dim.render()
    msp.add_mtext("Wohnen 24,5 m\u00b2", dxfattribs={"layer": "A-TEXT", "char_height": 250,
                                                      "insert": (1200, 4200)})
    msp.add_mtext("Bad 6,1 m\u00b2", dxfattribs={"layer": "A-TEXT", "char_height": 200,
                                                 "insert": (6000, 6200)})
    hatch = msp.add_hatch(color=8, dxfattribs={"layer": "A-HATCH"})
    hatch.set_pattern_fill("ANSI31", scale=20)
    hatch.paths.add_polyline_path([(5355, 4515), (8760, 4515), (8760, 6760), (5355, 6760)],
                                  is_closed=True)
    chair = doc.blocks.new("CHAIR")
    chair.add_lwpolyline([(0, 0), (450, 0), (450, 450), (0, 450)], close=True)
    table = doc.blocks.new("TABLE")
    table.add_lwpolyline([(0, 0), (1600, 0), (1600, 900), (0, 900)], close=True)
    for at, rotation in (((300, -500), 0), ((850, -500), 0), ((1300, 1400), 180),
                         ((750, 1400), 180)):
        table.add_blockref("CHAIR", at, dxfattribs={"rotation": rotation})
    msp.add_blockref("TABLE", (1500, 1500), dxfattribs={"layer": "A-FURN"})
    doc.set_modelspace_vport(height=9000, center=(4500, 3000))
    doc.saveas(path)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "flat-plan":
        sys.exit(flat_plan(sys.argv[2] if len(sys.argv) > 2 else os.path.join(
            os.path.dirname(os.path.abspath(__file__)), "..", "home", "samples", "dwg",
            "flat-plan.dxf")))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "libs", "dwg", "data"))
