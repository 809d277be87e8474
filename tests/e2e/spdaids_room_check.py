#!/usr/bin/env python3
"""The sample room with a wall doubled by the doubler (tests/e2e/spdaids_test.cpp), read apart
from the program by the drawing reader (tests/std/common/stddrawing.py):

    spdaids_room_check.py SAMPLE DOUBLED RESAVED

DOUBLED holds the lines of SAMPLE and one more: 6 m long, parallel to the wall along y = 4 and
0.3 m inside the room (y = 3.7). RESAVED, DOUBLED opened again and saved, holds the same lines.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spdangles_check  # noqa: E402
from spdangles_check import stddrawing  # noqa: E402

LINE = "StdCommonSuperDraw:Line"


def segments(path):
    with open(path, "rb") as f:
        data = f.read()
    width = [i for i, n in stddrawing.symbols_of(data).items() if n == "ZR:property(width)"]
    found = []
    for p in stddrawing.placed_of(data):
        if p[0] != LINE:
            continue
        length = spdangles_check.value(p[5], width, ">d")
        if length is None:
            continue
        a = (p[1], p[2])
        b = (p[1] + length * math.cos(p[3]), p[2] + length * math.sin(p[3]))
        found.append(tuple(sorted((tuple(round(v, 6) for v in a),
                                   tuple(round(v, 6) for v in b)))))
    return sorted(found)


def main():
    sample, doubled, resaved = (segments(p) for p in sys.argv[1:4])
    problems = []
    added = list(doubled)
    for s in sample:
        if s in added:
            added.remove(s)
        else:
            problems.append("the sample's wall %s is gone" % (s,))
    if len(doubled) != len(sample) + 1 or len(added) != 1:
        problems.append("%d lines, the sample has %d; new: %s" % (len(doubled), len(sample), added))
    else:
        (x0, y0), (x1, y1) = added[0]
        if not (abs(y0 - 3.7) < 1e-6 and abs(y1 - 3.7) < 1e-6 and abs(min(x0, x1)) < 1e-6 and
                abs(max(x0, x1) - 6) < 1e-6):
            problems.append("the copy %s is not the wall y = 4 moved 0.3 m into the room" %
                            (added[0],))
    if resaved != doubled:
        problems.append("opened again and saved, the lines differ: %s -> %s" % (doubled, resaved))
    for p in problems:
        print(p)
    print("ok" if not problems else "%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
