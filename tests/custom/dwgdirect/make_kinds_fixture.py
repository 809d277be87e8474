#!/usr/bin/env python3
"""Writes data/kinds-2004.dxf beside this file: a DXF 2004 drawing with a line, a gradient
hatch (a square with a square hole, blue to yellow) and an ACAD_PROXY_ENTITY whose graphics (the
binary stream of the 92/310 groups) draw a circle, an arc in red, an open polyline, a closed
polygon and one command of a kind nobody draws (a marker), and a multiline text that comes with
substitute graphics of its own (a closed polygon around a circle, well away from its text), and
three texts that are widened or narrowed and leant (left, centred on its point, fitted), and a
pattern hatch bounded by an edge loop of a line, a circular arc, an elliptic arc and a spline
around a polyline loop with a bulge (a hole).

The stream is written as the public DXF reference and the proxy graphics description give it:
a header (total size, command count), then each command as size, type and its data, little
endian. Usage: make_kinds_fixture.py [OUT]
"""
import math
import os
import struct
import sys

import ezdxf


def command(kind, data):
    return struct.pack("<ii", 8 + len(data), kind) + data


def graphics():
    cmds = [
        command(2, struct.pack("<3dd3d", 20, 5, 0, 2.5, 0, 0, 1)),  # circle
        command(14, struct.pack("<i", 1)),  # what follows in red
        # arc: centre, radius, normal, start direction, sweep, arc type
        command(4, struct.pack("<3dd3d3ddi", 30, 5, 0, 3, 0, 0, 1, 0, 1, 0, math.pi / 2, 0)),
        command(6, struct.pack("<i", 3) + struct.pack("<9d", 0, 0, 0, 10, 0, 0, 10, 4, 0)),
        command(7, struct.pack("<i", 3) + struct.pack("<9d", 0, 10, 0, 4, 10, 0, 2, 13, 0)),
        command(19, struct.pack("<i", 7)),  # a marker: nothing to draw
    ]
    body = b"".join(cmds)
    return struct.pack("<ii", 8 + len(body), len(cmds)) + body


def substitute():
    cmds = [
        command(7, struct.pack("<i", 4) + struct.pack("<12d", 60, -10, 0, 80, -10, 0, 80, -4, 0,
                                                      60, -4, 0)),
        command(2, struct.pack("<3dd3d", 70, -7, 0, 1, 0, 0, 1)),
    ]
    body = b"".join(cmds)
    return struct.pack("<ii", 8 + len(body), len(cmds)) + body


def main(out):
    doc = ezdxf.new("R2004")
    doc.layers.add("Proxies", color=3)
    msp = doc.modelspace()
    msp.add_line((0, -5), (10, -5))
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(40, 0), (50, 0), (50, 10), (40, 10)], flags=1)
    hatch.paths.add_polyline_path([(43, 3), (47, 3), (47, 7), (43, 7)], flags=0)
    hatch.set_gradient((0, 0, 255), (255, 255, 0), rotation=30, name="LINEAR")
    doc.layers.add("Substitutes", color=4)
    shown = msp.add_mtext("Abstellraum\\P2,1 m²", dxfattribs={"layer": "Substitutes",
                                                           "char_height": 2.5})
    shown.set_location((60, 0))
    shown.proxy_graphic = substitute()
    edged = msp.add_hatch(color=5)
    edged.set_pattern_fill("ANSI31", scale=0.5)
    edged.dxf.hatch_style = 0  # nested: the hole is left out, as the even-odd rule has it
    edges = edged.paths.add_edge_path(flags=1)
    edges.add_line((100, 0), (110, 0))
    edges.add_arc((110, 5), 5, -90, 90)
    edges.add_line((110, 10), (105, 10))
    edges.add_ellipse((102.5, 10), (2.5, 0), 0.5, 0, 180)
    edges.add_spline(control_points=[(100, 10), (98, 7), (102, 3), (100, 0)],
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    edged.paths.add_polyline_path([(104, 3, 0.5), (108, 3, 0), (108, 6, 0), (104, 6, 0)],
                                  is_closed=True, flags=0)
    from ezdxf.enums import TextEntityAlignment
    msp.add_text("Schräg", dxfattribs={"height": 2.5, "width": 0.7, "oblique": 15,
                                       "rotation": 30}).set_placement((0, 20))
    msp.add_text("Breit", dxfattribs={"height": 2, "width": 1.5, "oblique": -10}).set_placement(
        (20, 20), align=TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text("Passend", dxfattribs={"height": 2, "width": 1.2, "oblique": 20}).set_placement(
        (30, 20), (45, 24), align=TextEntityAlignment.FIT)
    slot = msp.add_point((0, 0), dxfattribs={"layer": "Proxies"})
    handle, owner = slot.dxf.handle, msp.layout_key
    doc.saveas(out)
    text = open(out, encoding="cp1252").read()
    head = "  0\nPOINT\n  5\n%s\n" % handle
    start = text.index(head)
    end = text.index("\n  0\n", start + len(head)) + 1
    data = graphics()
    hexed = data.hex().upper()
    groups = ["  0", "ACAD_PROXY_ENTITY", "  5", handle, "330", owner, "100", "AcDbEntity",
              "  8", "Proxies", "100", "AcDbProxyEntity", " 90", "498", " 91", "500",
              " 92", str(len(data))]
    for i in range(0, len(hexed), 254):
        groups += ["310", hexed[i:i + 254]]
    groups += [" 93", "0", " 94", "0", " 95", "0", " 70", "0"]
    text = text[:start] + "\n".join(groups) + "\n" + text[end:]
    open(out, "w", encoding="cp1252").write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "kinds-2004.dxf"))
