#!/usr/bin/env python3
"""Writes OUT: a DXF 2000 drawing in millimetres of one 4 x 4 m 3D face, flat at height 0, on
the layer "Roof" of colour 1 (red). Usage: dwg_face_fixture.py OUT"""
import sys

import ezdxf


def main(out):
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("Roof", color=1)
    doc.modelspace().add_3dface([(0, 0, 0), (4000, 0, 0), (4000, 4000, 0), (0, 4000, 0)],
                                dxfattribs={"layer": "Roof"})
    doc.saveas(out)
    print("status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
