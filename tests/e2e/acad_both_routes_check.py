#!/usr/bin/env python3
"""The bodies and plan inserts of the same plan written by both DWG routes (MainRoadE2E), read by
ezdxf: on the toolkit route each object's body is an insert of 3D faces labelled by an invisible
"classname" attribute (the class), on the default route an insert on "Ostravend Drawing" whose
"Ostravend Class Name" attribute ("Package::Class") labels polyface meshes on "Ostravend 3D ..."
layers. Both are written in millimetres from the objects' own 3D shapes, each through its own
writer (blocks and transforms of its own), each relative to the zero point its export found.

Of every class both files hold (the plan's and the superdraw line both scenarios draw), they hold
the same number of bodies, of the classes named below at least as many as the plan has; a class
in one file only (an object one scenario adds) is named. Paired in the order of their lowest, then
highest corners, each body's bounds in the toolkit's file, moved by the one offset between the two
files' zero points (taken from the first wall), equal the bounds in the other file within 1e-6 m
(0.001 mm) in every axis.

Each object's plan insert on the default route (all but the superdraw line, which the toolkit
route writes straight into model space) has one insert of an anonymous "*C" block on OSTRAVEND on
the toolkit route at the same point (moved by the same offset) within 0.001 mm, turned alike
(modulo 360 degrees); every other plan insert on OSTRAVEND of the toolkit route (its blocks' own
entities all on OSTRAVEND) is one of an object the other scenario lacks: none here but the
imported drawing, whose entities keep their layers.

Usage: acad_both_routes_check.py TOOLKIT.dxf DEFAULT.dxf
"""
import sys
from collections import defaultdict

import ezdxf
from ezdxf import disassemble

PLAN = {"Wall": 4, "Window": 1, "Door": 1, "Q5Shelf": 3}
TOLERANCE = 1e-3  # mm


def fail(why):
    sys.exit("FAIL: " + why)


def bounds(points):
    points = list(points)
    if not points:
        return None
    return ([min(p[i] for p in points) for i in range(3)],
            [max(p[i] for p in points) for i in range(3)])


def toolkit_bodies(path):
    doc = ezdxf.readfile(path)
    found = defaultdict(list)
    for ins in doc.modelspace().query("INSERT"):
        attrib = ins.get_attrib("classname")
        if not attrib:
            continue
        corners = [v for f in ins.virtual_entities() if f.dxftype() == "3DFACE"
                   for v in f.wcs_vertices()]
        box = bounds(corners)
        if box is None:
            fail("%s: the body of %s holds no 3D faces" % (path, attrib.dxf.text))
        found[attrib.dxf.text].append(box)
    return found


def mesh_points(entities):
    for e in disassemble.recursive_decompose(entities):
        if not e.dxf.layer.startswith("Ostravend 3D"):
            continue
        if e.dxftype() == "POLYLINE":
            for v in e.vertices:
                if v.is_poly_face_mesh_vertex:
                    yield tuple(v.dxf.location)
        elif e.dxftype() == "3DFACE":
            yield from (tuple(v) for v in e.wcs_vertices())
        elif e.dxftype() == "MESH":
            yield from (tuple(v) for v in e.vertices)


def default_bodies(path):
    doc = ezdxf.readfile(path)
    found = defaultdict(list)
    for ins in doc.modelspace().query("INSERT"):
        if ins.dxf.layer != "Ostravend Drawing":
            continue
        name = {a.dxf.tag: a.dxf.text for a in ins.attribs}.get("Ostravend Class Name", "")
        box = bounds(mesh_points([ins]))
        if box is not None:
            found[name.split("::")[-1]].append(box)
    return found


def check_inserts(toolkit, default, shift):
    ours_doc, theirs_doc = ezdxf.readfile(toolkit), ezdxf.readfile(default)
    ours = [i for i in ours_doc.modelspace().query("INSERT")
            if not i.get_attrib("classname") and i.dxf.layer == "OSTRAVEND"]
    theirs = []
    for ins in theirs_doc.modelspace().query("INSERT"):
        if ins.dxf.layer != "Ostravend Drawing":
            continue
        name = {a.dxf.tag: a.dxf.text for a in ins.attribs}.get("Ostravend Class Name", "")
        if not name.startswith("StdCommonSuperDraw::"):
            theirs.append((name, ins))
    left = list(ours)
    for name, ins in theirs:
        want = [ins.dxf.insert[a] for a in range(3)]

        def near(i):
            turn = (i.dxf.rotation - ins.dxf.rotation) % 360
            return (all(abs(i.dxf.insert[a] + shift[a] - want[a]) <= TOLERANCE for a in range(3))
                    and min(turn, 360 - turn) <= 1e-6)

        found = [i for i in left if near(i)]
        if len(found) != 1:
            fail("%d inserts on OSTRAVEND of the toolkit route where the default route places %s "
                 "at (%.3f, %.3f, %.3f) mm turned %.1f" % (len(found), name, want[0], want[1],
                                                           want[2], ins.dxf.rotation))
        if not found[0].dxf.name.startswith("*"):
            fail("%s is an insert of the named block %s" % (name, found[0].dxf.name))
        left.remove(found[0])
    plan = [i for i in left
            if all(e.dxf.layer == "OSTRAVEND" for e in ours_doc.blocks.get(i.dxf.name))]
    if plan:
        fail("%d plan inserts of the toolkit route at no object's place on the default route: %s"
             % (len(plan), [tuple(round(c, 3) for c in i.dxf.insert) for i in plan]))
    print("%d objects' inserts at the default route's places; %d more (the imported drawing)"
          % (len(theirs), len(left)))


def main(toolkit, default):
    ours, theirs = toolkit_bodies(toolkit), default_bodies(default)
    names = sorted(set(ours) & set(theirs))
    for name in sorted(set(ours) ^ set(theirs)):
        print("%s: %d bodies on the toolkit route, %d on the default route (added by one scenario)"
              % (name, len(ours[name]), len(theirs[name])))
    for name in names:
        least = PLAN.get(name, 1)
        if len(ours[name]) < least or len(ours[name]) != len(theirs[name]):
            fail("%d bodies of %s on the toolkit route, %d on the default route (the plan has %d)"
                 % (len(ours[name]), name, len(theirs[name]), least))
    for name in PLAN:
        if name not in names:
            fail("no body of %s on either route" % name)
    for found in (ours, theirs):
        for boxes in found.values():
            boxes.sort(key=lambda b: tuple(round(c, 1) for c in b[0] + b[1]))
    lo_ours, lo_theirs = ours["Wall"][0][0], theirs["Wall"][0][0]
    shift = [t - o for o, t in zip(lo_ours, lo_theirs)]
    worst = 0.0
    for name in names:
        for n, ((lo, hi), (want_lo, want_hi)) in enumerate(zip(ours[name], theirs[name])):
            for got, want, end in ((lo, want_lo, "lowest"), (hi, want_hi, "highest")):
                for axis in range(3):
                    off = abs(got[axis] + shift[axis] - want[axis])
                    worst = max(worst, off)
                    if off > TOLERANCE:
                        fail("%s %d: its %s %s is %.6f mm on the toolkit route (moved by the zero "
                             "points' offset), %.6f mm on the default route"
                             % (name, n + 1, end, "xyz"[axis], got[axis] + shift[axis],
                                want[axis]))
            print("%s %d: %.1f x %.1f x %.1f mm, alike" %
                  (name, n + 1, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]))
    print("the zero points %.3f, %.3f, %.3f mm apart; the largest difference %.2e mm"
          % (shift[0], shift[1], shift[2], worst))
    check_inserts(toolkit, default, shift)
    print("status 0")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail(__doc__.strip().splitlines()[-1])
    main(sys.argv[1], sys.argv[2])
