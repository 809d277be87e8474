#!/usr/bin/env python3
"""Prints ezdxf's explode of the inserts of acad_block_test.cpp, the table that test compares with."""
import math, ezdxf
doc = ezdxf.new()
msp = doc.modelspace()
d = doc.blocks.new("D", base_point=(10, 20))
d.add_line((10, 20), (1010, 20))
d.add_line((10, 20), (10, 520))
d.add_lwpolyline([(0, 0), (300, 0), (300, 200)])
d.add_arc((10, 20), 900, 0, 90)
o = doc.blocks.new("O")
o.add_blockref("D", (100, 50), dxfattribs={"rotation": 45})
o.add_line((0, 0), (0, 250))
cases = [("D", (2000, 1000), (-1, 1, 1), 0), ("D", (2000, 1000), (1, -1, 1), 0),
         ("D", (2000, 1000), (-2, 3, 1), 0), ("D", (500, -300), (1, 1, 1), 30),
         ("D", (500, -300), (-1, -1, 1), 120), ("O", (700, 400), (-1, 1, 1), 30)]
def pts(e):
    t = e.dxftype()
    if t == "LINE": return [tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]]
    if t == "LWPOLYLINE": return [tuple(p)[:2] for p in e.vertices_in_wcs()]
    if t == "ARC":
        a, b = e.dxf.start_angle, e.dxf.end_angle
        sweep = (b - a) % 360
        m = math.radians(a + sweep / 2)
        c = e.dxf.center; r = e.dxf.radius
        mid = e.ocs().to_wcs((c.x + r * math.cos(m), c.y + r * math.sin(m), c.z))
        s, en = e.start_point, e.end_point
        ends = sorted([tuple(s)[:2], tuple(en)[:2]])
        return [tuple(e.ocs().to_wcs(c))[:2]] + ends + [tuple(mid)[:2]]
    return []
for name, ins, sc, rot in cases:
    ref = msp.add_blockref(name, ins, dxfattribs={"xscale": sc[0], "yscale": sc[1], "zscale": sc[2], "rotation": rot})
    out = []
    def walk(ents):
        for e in ents:
            if e.dxftype() == "INSERT": walk(e.virtual_entities())
            else: out.append((e.dxftype(), pts(e)))
    walk(ref.virtual_entities())
    print("//", name, ins, sc, rot)
    for t, p in out:
        print("    {\"%s\", {%s}}," % (t, ", ".join("{%.9f, %.9f}" % q for q in p)))
