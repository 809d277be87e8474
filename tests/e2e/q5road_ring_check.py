#!/usr/bin/env python3
"""The ring a user of Dravik Design closes from the Shelves page (tests/e2e/q5hung_test.cpp), read
from its saved drawing by the drawing reader (tests/std/common/stddrawing.py): eight plan sections
and four corners, two sections a side; each corner joined to two sections, each section to two
pieces (a section or a corner), and the pieces one closed chain through all twelve.

Usage: q5road_ring_check.py DRAWING"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std", "common"))
import stddrawing  # noqa: E402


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
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else __doc__)
