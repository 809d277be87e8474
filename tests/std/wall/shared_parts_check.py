#!/usr/bin/env python3
"""Two plates sharing their knob, as the default route's 3D export writes them (test_wall writes
artifacts/wall/shared-parts.dxf), read by ezdxf.

The plates stand at (1, 2) and, turned a quarter, at (4, 2) (metres, drawn in millimetres with y
turned over); each has a 10 cm knob 20 cm along its turn, 50 cm up, a copy of one shared body.
ezdxf: audit clean; exactly one anonymous block "*U..." holds the knob's polyface mesh (12
triangles); each plate's block inserts it once; placed through both inserts, the knobs are 10 cm
(100 units) a side and stand 2.8 m apart along x and 20 cm across, at one height.

Usage: shared_parts_check.py ARTIFACTS
"""
import os
import sys

import ezdxf
from ezdxf import bbox

failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL", msg)


path = os.path.join(sys.argv[1], "shared-parts.dxf")
doc = ezdxf.readfile(path)
auditor = doc.audit()
check(not auditor.has_errors, "audit: %s" % [str(e.message) for e in auditor.errors])

inserted = {}  # block name -> names of the blocks that insert it
for block in doc.blocks:
    for e in block:
        if e.dxftype() == "INSERT":
            inserted.setdefault(e.dxf.name, []).append(block.name)
shared = [name for name in inserted if name.upper().startswith("*U")]
check(len(shared) == 1, "anonymous blocks inserted: %s (of %s)" % (shared, sorted(inserted)))
if shared:
    knob = doc.blocks.get(shared[0])
    kinds = [e.dxftype() for e in knob]
    meshes = [e for e in knob if e.dxftype() == "POLYLINE" and e.is_poly_face_mesh]
    check(len(meshes) == len(kinds) and meshes, "the knob's block holds %s" % kinds)
    faces = sum(len(list(m.faces())) for m in meshes)
    check(faces == 12, "the knob has %d faces, not 12" % faces)
    owners = inserted[shared[0]]
    check(len(owners) == 2 and len(set(owners)) == 2 and
          not any(o.lower().startswith("*model") for o in owners),
          "the knob's block is inserted by %s" % owners)
    centres = []
    for plate in doc.modelspace().query("INSERT"):
        for v in plate.virtual_entities():
            if v.dxftype() == "INSERT" and v.dxf.name == shared[0]:
                box = bbox.extents([v])
                size = box.size
                check(all(abs(s - 100) < 1e-3 for s in (size.x, size.y, size.z)),
                      "a knob placed measures %s" % (size,))
                centres.append(box.center)
    check(len(centres) == 2, "%d knobs placed through the plates" % len(centres))
    if len(centres) == 2:
        a, b = sorted(centres, key=lambda c: c.x)
        d = b - a
        check(abs(d.x - 2800) < 1e-3 and abs(d.y + 200) < 1e-3 and abs(d.z) < 1e-3,
              "the knobs stand %s apart, not (2800, -200, 0)" % (d,))

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("shared parts: one anonymous block, inserted by both plates")
