#!/usr/bin/env python3
"""The drawing the wall-line snapping scenario saved (tests/e2e/mainroad_test.cpp,
DravikDesignSnapsASectionOntoAnImportedWallLine), read apart from the program by the drawing
reader (tests/std/common/stddrawing.py), against the plan it imported, read by ezdxf:

    dwg_layersnap_check.py SAVED.zr PLAN.dxf

The drawing holds three Q5 sections, or four once opened again. The one let go before the wall
layer snapped (the one furthest right) stands unturned with its back off the walls' inner face by
about the 11 cm it was let go off. Those let go below the inner face stand unturned with their
backs on that face; the one let go above the outer face stands turned round with its back on that
face: each inner back lies the upper outer wall's thickness from the outer one (the plan's two
wall outlines' upper sides, in metres).
A section's back is the middle of its back edge: half its width along, half its depth behind its
origin.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

UNITS = {1: 0.0254, 2: 0.3048, 4: 0.001, 5: 0.01, 6: 1.0, 14: 0.1}


def wall_thickness(path):
    """The upper wall's thickness: the wall layer's outlines' upper sides apart, in metres."""
    import ezdxf

    doc = ezdxf.readfile(path)
    unit = UNITS.get(doc.header.get("$INSUNITS", 0), 1.0)
    tops = []
    for e in doc.modelspace():
        if e.dxf.layer != "A-WALL" or e.dxftype() != "LWPOLYLINE":
            continue
        points = [(p[0], p[1]) for p in e.get_points()]
        xs = [p[0] for p in points]
        if max(xs) - min(xs) > 5000 and len(points) >= 4:
            tops.append(max(p[1] for p in points))
    if len(tops) < 2:
        raise ValueError("no two wall outlines in %s" % path)
    tops.sort()
    return (tops[-1] - tops[-2]) * unit


def turned(rot):
    """How far the turn lies from the nearest of 0 and pi, and which."""
    r = math.fmod(rot, 2 * math.pi)
    if r < 0:
        r += 2 * math.pi
    to0 = min(r, 2 * math.pi - r)
    toPi = abs(r - math.pi)
    return (to0, 0) if to0 <= toPi else (toPi, 1)


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    symbols = stddrawing.symbols_of(data)

    def ids(name):
        return [i for i, n in symbols.items() if n == name]

    width, depth = ids("ZR:property(width)"), ids("ZR:property(depth)")
    sections = [p for p in placed if p[0] == "DravikQ5:Q5Shelf"]
    if len(sections) not in (3, 4):
        print("%d sections, not 3 or 4; objects %s" % (len(sections),
                                                       sorted(p[0] for p in placed)))
        return 1
    backs = []
    for cls, x, y, rot, texts, record in sections:
        w = stddrawing.record_prop(record, width, ">d")
        d = stddrawing.record_prop(record, depth, ">d")
        if not w or not d:
            print("a section without its width or depth (%s, %s)" % (w, d))
            return 1
        bx, by = w / 2, -d / 2
        backs.append({"x": x + bx * math.cos(rot) - by * math.sin(rot),
                      "y": y + bx * math.sin(rot) + by * math.cos(rot),
                      "turn": turned(rot), "rot": rot, "w": w, "d": d})
    for b in backs:
        print("section back at (%.5f, %.5f), turned %.6f, %.3f x %.3f m" %
              (b["x"], b["y"], b["rot"], b["w"], b["d"]))
    problems = []
    free = max(backs, key=lambda b: b["x"])
    snapped = [b for b in backs if b is not free]
    inner = [b for b in snapped if b["turn"][1] == 0]
    outer = [b for b in snapped if b["turn"][1] == 1]
    for b in backs:
        if b["turn"][0] > 1e-6:
            problems.append("a section turned %.6f, not along the wall" % b["rot"])
    if free["turn"][1] != 0:
        problems.append("the section let go before the switch is turned round")
    if len(inner) != len(sections) - 2 or len(outer) != 1:
        problems.append("not %d sections inside and one outside the wall: %d unturned, %d "
                        "turned round" % (len(sections) - 2, len(inner), len(outer)))
    else:
        thickness = wall_thickness(argv[2])
        for b in inner:
            apart = b["y"] - outer[0]["y"]
            print("backs %.6f m apart across the wall, which is %.6f m thick" % (apart, thickness))
            if abs(apart - thickness) > 0.001:
                problems.append("the snapped backs lie %.6f m apart, the wall is %.6f m thick" %
                                (apart, thickness))
        gap = free["y"] - inner[0]["y"]
        print("the section let go before the switch stands %.6f m off the face" % gap)
        if not 0.05 < gap < 0.2:
            problems.append("the section let go before the switch stands %.6f m off the face, "
                            "not about the 0.11 m it was let go off" % gap)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
