#!/usr/bin/env python3
"""The colours of a plan's bodies through a DWG/DXF export and its import (Q5SlidingDesignE2E).

DXF is the export of DXF 2000, read by ezdxf: every layer "Ostravend 3D <material>" that holds
meshes must have a palette colour, not the 7 (black) of a lost colour, as releases before 2004
keep no true colours. Each WORLD (a VRML world exported after importing the DWG or DXF, read by
tests/libs/lads/check_vrml.py's parser) must hold a shape in the colour the program draws each
of those indices in (index 7 is black), so that the imported bodies are not all black.

Usage: dwg_colours_check.py DXF WORLD...
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from acad3d_check import load_reader, shapes  # noqa: E402


def palette(i):
    """The program's colour of index i (1..255) as red, green, blue."""
    first = [(0, 0, 0), (255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255), (0, 0, 255),
             (255, 0, 255), (0, 0, 0), (132, 130, 132), (198, 195, 198)]
    if i < 10:
        return first[i]
    if i >= 250:
        return [(49, 48, 49), (90, 89, 90), (132, 134, 132), (173, 174, 173), (214, 214, 214),
                (255, 255, 255)][i - 250]
    v = [255, 255, 204, 204, 153, 153, 127.5, 127.5, 76.5, 76.5][i % 10]
    m = v / 2 if i % 10 % 2 else 0
    step = (i - 10) // 10
    f = (step % 4) / 4
    rise, fall = m + (v - m) * f, v - (v - m) * f
    r, g, b = [(v, rise, m), (fall, v, m), (m, v, rise), (m, fall, v), (rise, m, v),
               (v, m, fall)][min(step // 4, 5)]

    def five(c):
        return (int(c) >> 3) * 8 + (int(c) >> 3) // 4

    def six(c):
        return (int(c) >> 2) * 4 + (int(c) >> 2) // 16

    return five(r), six(g), five(b)


def main(argv):
    if len(argv) < 3:
        sys.exit("FAIL: " + __doc__.strip().splitlines()[-1])
    import ezdxf
    doc = ezdxf.readfile(argv[1])
    meshed = set()
    for block in doc.blocks:
        for e in block:
            if e.dxftype() in ("POLYLINE", "3DFACE", "MESH"):
                meshed.add(e.dxf.layer)
    materials = {}
    for layer in doc.layers:
        name = layer.dxf.name
        if name.startswith("Ostravend 3D ") and name in meshed:
            materials[name] = abs(layer.dxf.color)
    print(f"{argv[1]}: material layers {materials}")
    if not materials:
        sys.exit("FAIL: no material layer holds a body")
    lost = [n for n, c in materials.items() if c == 7 or not 1 <= c <= 255]
    if lost:
        sys.exit(f"FAIL: the layers {lost} lost their colours (index 7 or none)")
    reader = load_reader()
    for world in argv[2:]:
        text = Path(world).read_bytes().decode("utf-8")
        if not text.startswith("#VRML V2.0 utf8"):
            sys.exit(f"FAIL: {world}: no VRML97 header")
        found = []
        for root in reader.Parser(reader.tokens(text)).world():
            shapes(root, lambda p: p, found, reader)
        colours = [tuple(round(c * 255) for c in s["colour"]) for s in found
                   if isinstance(s["colour"], list) and len(s["colour"]) == 3 and s["faces"]]
        print(f"{world}: {len(found)} shapes, colours {sorted(set(colours))}")
        for name, index in materials.items():
            want = palette(index)
            if not any(all(abs(c[k] - want[k]) <= 1 for k in range(3)) for c in colours):
                sys.exit(f"FAIL: {world}: no body in the colour {want} of {name} (index {index})")
    print("status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
