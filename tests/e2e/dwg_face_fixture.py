#!/usr/bin/env python3
"""Writes OUT: a DXF 2000 drawing in millimetres on the layer "Roof" of colour 1 (red): one 4 x 4 m
3D face, flat at height 0; or, with "box", a 4 x 4 m box 0.5 m high as a polyface mesh our DWG
export writes, in a block inserted by a block the model space inserts (inserts on layer 0).
Usage: dwg_face_fixture.py OUT [box]"""
import sys

import ezdxf


def box(block):
    mesh = block.add_polyface(dxfattribs={"layer": "Roof"})
    x, y, z = 4000, 4000, 500
    corners = [(0, 0, 0), (x, 0, 0), (x, y, 0), (0, y, 0),
               (0, 0, z), (x, 0, z), (x, y, z), (0, y, z)]
    # Outward, counter-clockwise seen from outside.
    for face in [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6),
                 (3, 0, 4, 7)]:
        mesh.append_face([corners[i] for i in face])
    mesh.optimize()


def main(out, kind):
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("Roof", color=1)
    if kind == "box":
        part = doc.blocks.new("Part")
        box(part)
        cabinet = doc.blocks.new("Cabinet")
        cabinet.add_blockref("Part", (0, 0, 0))
        doc.modelspace().add_blockref("Cabinet", (0, 0, 0))
    else:
        doc.modelspace().add_3dface([(0, 0, 0), (4000, 0, 0), (4000, 4000, 0), (0, 4000, 0)],
                                    dxfattribs={"layer": "Roof"})
    doc.saveas(out)
    print("status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "face"))
