#!/usr/bin/env python3
"""The ring a user of Dravik Design closes from the Shelves page (tests/e2e/q5roaddesign_test.cpp),
read from its saved drawing by the drawing reader (tests/std/common/stddrawing.py): eight plan
sections and four corners, two sections a side; each corner joined to two sections, each section
to two pieces (a section or a corner), and the pieces one closed chain through all twelve.

    q5road_ring_check.py DRAWING          the ring's check
    q5road_ring_check.py places DRAWING   where the scenario lets the next piece go, and what
                                          the drawing holds of its rail sets and door

places prints a line for each piece of the ring, its elevation's sections and the sliding
pieces, in drawing metres (y down, as the canvas shows it):
    piece CLASS IDENT X Y TURN NEXT_X NEXT_Y JOINED...
        a plan section or corner; NEXT is its right joint (a section's right gable line, a
        corner's free leg), where the next piece's left joint snaps; JOINED the pieces joined
    ref CLASS IDENT X Y OF HEIGHT WIDTH    an elevation section of the plan section OF, with
                                           its gable height and width
    sliding CLASS IDENT X Y WIDTH SLIDE JOINED...
        a rail set, door or symbol, its leaf's place on its rails (SlidingDoorX; - when it has
        none) and the objects it is joined to
    other CLASS IDENT X Y                  anything else"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std", "common"))
import stddrawing  # noqa: E402


# A gable's thickness; a corner's depth, its leg's inset and a joint's distance from the back
# while the piece has none of its own.
GABLE, CORNER_DEPTH, CORNER_LEG, SNAP_DIST = 0.021, 0.383, 0.0425, 0.1915


def places(path):
    with open(path, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    idents = stddrawing.idents_of(data)
    symbols = stddrawing.symbols_of(data)

    def prop(obj, name, fmt=">d"):
        ids = [i for i, n in symbols.items() if n.endswith(":property(%s)" % name)]
        return stddrawing.record_prop(obj[5], ids, fmt)

    def turned(obj, u, v):
        c, s = math.cos(obj[3]), math.sin(obj[3])
        return obj[1] + u * c - v * s, obj[2] + u * s + v * c

    by_ident = dict(zip(idents, placed))
    pieces = [(i, o) for i, o in zip(idents, placed)
              if o[0] in ("DravikQ5:Q5Shelf", "DravikQ5:Q5Corner1")]
    for ident, obj in zip(idents, placed):
        cls = obj[0].split(":")[-1]
        if cls in ("Q5Shelf", "Q5Corner1"):
            dist = prop(obj, "SnapDistR")
            dist = SNAP_DIST if dist is None else dist
            if cls == "Q5Shelf":
                width, depth = prop(obj, "width"), prop(obj, "depth")
                nx, ny = turned(obj, width + GABLE / 2, -depth / 2 + dist)
            else:
                nx, ny = turned(obj, CORNER_LEG + dist,
                                -(CORNER_DEPTH / 2 + CORNER_LEG) - GABLE / 2)
            joined = [str(i) for i, o in pieces if i != ident and
                      (stddrawing.connected_to(obj[5], i) or stddrawing.connected_to(o[5], ident))]
            print("piece %s %d %.5f %.5f %.6f %.5f %.5f %s" %
                  (cls, ident, obj[1], obj[2], obj[3], nx, ny, " ".join(joined)))
        elif cls.startswith("Q5Shelf_25D") or cls.startswith("Q5Corner1_25D"):
            of = prop(obj, "ref0", ">i")
            section = by_ident.get(of)
            height = prop(section, "LeftHeight") if section else None
            width = prop(section, "width") if section else None
            print("ref %s %d %.5f %.5f %d %.5f %.5f" % (cls, ident, obj[1], obj[2],
                                                     -1 if of is None else of, height or 0.0,
                                                     width or 0.0))
        elif "Sliding" in cls:
            slide = prop(obj, "SlidingDoorX")
            joined = [str(i) for i, o in zip(idents, placed) if i != ident and
                      (stddrawing.connected_to(obj[5], i) or stddrawing.connected_to(o[5], ident))]
            print("sliding %s %d %.5f %.5f %.5f %s %s" %
                  (cls, ident, obj[1], obj[2], prop(obj, "width") or 0.0,
                   "-" if slide is None else "%.6f" % slide, " ".join(joined)))
        else:
            print("other %s %d %.5f %.5f" % (cls, ident, obj[1], obj[2]))
    return 0


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    idents = stddrawing.idents_of(data)
    if len(idents) != len(placed):
        print("FAILED: %d identities for %d objects" % (len(idents), len(placed)))
        return 1
    of = {}
    for obj, ident in zip(placed, idents):
        of.setdefault(obj[0], []).append((ident, obj))
    sections, corners = of.get("DravikQ5:Q5Shelf", []), of.get("DravikQ5:Q5Corner1", [])
    failures = []
    if len(sections) != 8 or len(corners) != 4:
        failures.append("%d sections and %d corners, not eight and four" %
                        (len(sections), len(corners)))

    def joined(a, b):
        return stddrawing.connected_to(a[1][5], b[0]) or stddrawing.connected_to(b[1][5], a[0])

    pieces = sections + corners
    neighbours = {}
    for n, one in enumerate(pieces):
        neighbours[n] = [m for m, other in enumerate(pieces) if m != n and joined(one, other)]
        kind = "section" if n < len(sections) else "corner"
        print("%s at (%.3f, %.3f): joined to %d" % (kind, one[1][1], one[1][2], len(neighbours[n])))
        if len(neighbours[n]) != 2:
            failures.append("a %s at (%.3f, %.3f) is joined to %d pieces, not 2" %
                            (kind, one[1][1], one[1][2], len(neighbours[n])))
        if kind == "corner" and any(m >= len(sections) for m in neighbours[n]):
            failures.append("a corner is joined to a corner")
    # Round the chain from the first piece: a closed ring passes all of them once.
    if not failures and pieces:
        seen, last, now = [0], None, 0
        while True:
            step = [m for m in neighbours[now] if m != last]
            last, now = now, step[0]
            if now == 0:
                break
            if now in seen:
                failures.append("the chain closes on itself before passing every piece")
                break
            seen.append(now)
        if len(seen) != len(pieces):
            failures.append("the ring passes %d of %d pieces" % (len(seen), len(pieces)))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "places":
        sys.exit(places(sys.argv[2]))
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else __doc__)
