#!/usr/bin/env python3
"""The plan of a wall drawn in three pieces in line, a fourth wall standing on its side and three
doors (WallStrokesE2E), exported as DXF and read by ezdxf: each object one insert with its class
name; the plan lines of each wall and door (blocks expanded, layer "Ostravend 2D") in millimetres.
Each door's plan lies wholly along one of the pieces (its x range within the piece's, its y range
meeting the piece's), no door's plan runs over a joint of the pieces, and each joint has a door
beside it: doors are where the program hung them, none on nothing.

Usage: door_joint_export_check.py EXPORTED.dxf
"""
import sys

import ezdxf
from ezdxf import bbox, disassemble

KINDS = ("LINE", "ARC", "LWPOLYLINE", "POLYLINE", "CIRCLE", "ELLIPSE")


def plan_box(insert):
    drawn = [e for e in disassemble.recursive_decompose([insert])
             if e.dxf.layer == "Ostravend 2D" and e.dxftype() in KINDS]
    box = bbox.extents(drawn, fast=False)
    return (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y) if box.has_data else None


def main(path):
    doc = ezdxf.readfile(path)
    walls, doors = [], []
    for ins in doc.modelspace().query("INSERT"):
        if ins.dxf.layer != "Ostravend Drawing":
            continue
        name = {a.dxf.tag: a.dxf.text for a in ins.attribs}.get("Ostravend Class Name")
        box = plan_box(ins)
        if name == "StdCommonWall::Wall" and box:
            walls.append(box)
        elif name == "StdCommonWall::Door" and box:
            doors.append(box)
    print("walls", walls)
    print("doors", doors)
    if len(walls) != 4 or len(doors) != 3:
        sys.exit("FAIL: %d walls and %d doors drawn, want 4 and 3" % (len(walls), len(doors)))
    # The pieces lie across (wider than deep), the fourth wall stands upright.
    pieces = sorted(w for w in walls if w[2] - w[0] > w[3] - w[1])
    if len(pieces) != 3:
        sys.exit("FAIL: %d wall pieces across, want 3" % len(pieces))
    joints = []
    for p, q in zip(pieces, pieces[1:]):
        if abs(p[2] - q[0]) > 1:
            sys.exit("FAIL: a piece ends at %.1f and the next starts at %.1f mm" % (p[2], q[0]))
        joints.append((p[2] + q[0]) / 2)
    failures = []
    for d in doors:
        mid_y = (d[1] + d[3]) / 2
        on = [p for p in pieces if p[0] - 1 <= d[0] and d[2] <= p[2] + 1]
        if not on:
            failures.append("door from x %.1f to %.1f mm lies along no one piece" % (d[0], d[2]))
        for joint in joints:
            if d[0] + 1 < joint < d[2] - 1:
                failures.append("door from x %.1f to %.1f mm runs over the joint at %.1f" %
                                (d[0], d[2], joint))
        if not any(d[1] <= p[3] and p[1] <= d[3] for p in pieces):
            failures.append("door at y %.1f..%.1f mm lies off the wall" % (d[1], d[3]))
        print("door x %.1f..%.1f, middle y %.1f" % (d[0], d[2], mid_y))
    # The door hung by each joint touches it with one of its ends.
    for joint in joints:
        if not any(abs(d[0] - joint) < 5 or abs(d[2] - joint) < 5 for d in doors):
            failures.append("no door beside the joint at %.1f mm" % joint)
    for f in failures:
        print("FAIL", f)
    print("status", 1 if failures else 0)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
