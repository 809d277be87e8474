#!/usr/bin/env python3
"""The CD rack drawing the drawers scenario saved (tests/e2e/q5gableacc_test.cpp), read apart from
the program by the drawing reader (tests/std/common/stddrawing.py):

    q5cdrack_check.py DRAWING COUNT

The drawing holds one CD rack and COUNT CDs of the free-standing series joined to it (others may
stand elsewhere).
The rack's CD lines run along its depth, which the elevation draws as far across as up, and count
their places a fifteenth of the rack's 0.2855 band apart: the CDs stand on one line, each a whole
number of places from the next, the nearest two one place (19 mm) apart. Prints the CDs' places.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

STEP = 0.2855 / 15
EPS = 1e-6


def check(path, count):
    with open(path, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    idents = stddrawing.idents_of(data)
    racks = [i for i, p in enumerate(placed) if p[0] == "DravikQ5:CDRack"]
    if len(racks) != 1:
        return ["%d CD racks, not one" % len(racks)]
    rack = idents[racks[0]]
    # The CDs elsewhere (in a CD container) left out.
    cds = [i for i, p in enumerate(placed)
           if p[0] == "DravikPavonex:CD" and stddrawing.connected_to(p[5], rack)]
    problems = []
    if len(cds) != count:
        problems.append("%d CDs joined to the rack, not %d" % (len(cds), count))
    # Along the line, one after the other: each a whole number of places from the next, the
    # nearest two one place apart.
    spots = sorted((placed[i][1], placed[i][2]) for i in cds)
    print("the CDs stand at %s" % ", ".join("(%.6f, %.6f)" % s for s in spots))
    gaps = []
    for (x0, y0), (x1, y1) in zip(spots, spots[1:]):
        dx, dy = x1 - x0, y1 - y0
        steps = math.hypot(dx, dy) / STEP
        gaps.append(steps)
        if abs(dx - dy) > EPS or abs(steps - round(steps)) > EPS / STEP or round(steps) < 1:
            problems.append("the CDs at (%.6f, %.6f) and (%.6f, %.6f) are %.4f places apart, "
                            "not on one line or between places" % (x0, y0, x1, y1, steps))
    if gaps and abs(min(gaps) - 1) > EPS / STEP:
        problems.append("the nearest CDs are %.4f places apart, not one (%.6f)" % (min(gaps), STEP))
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    try:
        problems = check(argv[0], int(argv[1]))
    except (OSError, ValueError) as e:
        problems = [str(e)]
    for problem in problems:
        print("FAILED: %s" % problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
