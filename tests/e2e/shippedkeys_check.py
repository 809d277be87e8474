#!/usr/bin/env python3
"""Where the keyboard scenario's objects stand in the drawings it saved, read by the drawing
reader (tests/std/common/stddrawing.py), not by the program:

    shippedkeys_check.py moved BEFORE AFTER CLASS DX DY
        BEFORE and AFTER each hold one object of CLASS (package:class); fails unless the one of
        AFTER stands DX, DY (metres) from the one of BEFORE, within a tenth of a millimetre.
        Prints both places.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std", "common"))
import stddrawing  # noqa: E402


def place(path, name):
    with open(path, "rb") as f:
        found = [p for p in stddrawing.placed_of(f.read()) if p[0] == name]
    if len(found) != 1:
        raise SystemExit("%s: %d objects of %s, not one" % (path, len(found), name))
    return found[0][1], found[0][2]


def main(argv):
    if len(argv) != 6 or argv[0] != "moved":
        raise SystemExit(__doc__)
    before, after, name = argv[1], argv[2], argv[3]
    dx, dy = float(argv[4]), float(argv[5])
    x0, y0 = place(before, name)
    x1, y1 = place(after, name)
    print("before %.4f %.4f after %.4f %.4f moved %.4f %.4f" % (x0, y0, x1, y1, x1 - x0, y1 - y0))
    if abs(x1 - x0 - dx) > 1e-4 or abs(y1 - y0 - dy) > 1e-4:
        print("not moved by %.4f %.4f" % (dx, dy))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
