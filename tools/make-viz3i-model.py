#!/usr/bin/env python3
"""Writes the Viz3I model of the standard package's workbench, a stool, in the text form into
home/std/res/common/t3d/stool.3d: a block "stool" of four named parts, each a mesh of boxes with
no normals (the Viz3I settings dialog smooths or deletes them): "seat", "legs", "rails" and
"footrest". Coordinates are metres, written as whole hundred-thousandths; z points up and the
text form stores it negated. Run it again after changing the shape."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "home", "std", "res", "common", "t3d", "stool.3d")


def box(x0, y0, z0, x1, y1, z1):
    """Eight corners and six quads, outward."""
    corners = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
               (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    return corners, faces


def part(name, boxes):
    vertices, faces = [], []
    for b in boxes:
        corners, quads = box(*b)
        base = len(vertices)
        vertices += corners
        faces += [tuple(base + i for i in q) for q in quads]
    return name, vertices, faces


def number(v):
    return int(v * 100000 + 0.5) if v >= 0 else -int(-v * 100000 + 0.5)


def mesh_text(name, vertices, faces):
    lines = ['    (Mesh "%s" %d %d' % (name, len(faces), len(vertices)),
             '      (' + ' '.join(str(len(f)) for f in faces) + ')',
             '      (' + '\n       '.join(' '.join(str(i) for i in f) for f in faces) + ')',
             '      (' + '\n       '.join('(%d %d %d)' % (number(x), number(y), number(-z))
                                          for x, y, z in vertices) + ')',
             '    )']
    return '\n'.join(lines)


def main():
    s, h, t = 0.36, 0.46, 0.03  # seat side, seat height, seat thickness
    leg = 0.035
    parts = [
        part("seat", [(0, 0, h - t, s, s, h)]),
        part("legs", [(x, y, 0, x + leg, y + leg, h - t)
                      for x in (0.01, s - 0.01 - leg) for y in (0.01, s - 0.01 - leg)]),
        part("rails", [(0.01 + leg, 0.02, h - 0.12, s - 0.01 - leg, 0.04, h - 0.09),
                       (0.01 + leg, s - 0.04, h - 0.12, s - 0.01 - leg, s - 0.02, h - 0.09)]),
        part("footrest", [(0.02, 0.01 + leg, 0.16, 0.04, s - 0.01 - leg, 0.19),
                          (s - 0.04, 0.01 + leg, 0.16, s - 0.02, s - 0.01 - leg, 0.19)]),
    ]
    text = '(Block "stool" (0 0 0)\n' + '\n'.join(mesh_text(*p) for p in parts) + '\n)\n'
    with open(OUT, "w", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
