#!/usr/bin/env python3
"""The plans the free-standing scenario saved (tests/e2e/freestanding_test.cpp), read apart from
the program by the drawing reader (tests/std/common/stddrawing.py):

    freestanding_check.py DIR     DIR/freestanding.zr and DIR/freestanding-reopened.zr

Each holds three cylinders, two 1 m wings and a milk-glass Wing2, each with one label and one
elevation, and five boards per wing elevation: beech 18 mm thick on the wings', milk glass 6 mm on
the Wing2's. An elevation joins the one left of it: its left joint on the left one's right joint
(a wing's view level with the one before), which lies 0.1 beyond the product's front (the
cylinders' views span their diameter and 0.1 each side, an aluminium cylinder's radius 0.195, a
framed one's 0.2; a wing's view its width and 0.1). Every label shows the series' prefix "P" and
a number no other label shows, and the plan opened again and saved holds the same objects at the
same places with the same numbers.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

PKG = "DravikPavonex:"
EPS = 1e-6


def span(product):
    """How far the next elevation's place lies from this product's elevation's place."""
    name = product[len(PKG):]
    if name.startswith("Cylinder2"):
        return 2 * 0.2 + 0.2
    if name.startswith("Cylinder"):
        return 2 * 0.195 + 0.2
    if name == "Wing":
        return 1.0 + 0.1
    raise ValueError("no span for %s" % product)


def height(record, ids):
    """The height property's value in the object's record: its properties' block holds the
    property's symbol and then the value."""
    props = record.rfind(b"\x01\x1d")
    for ident in ids:
        at = record.find(struct.pack(">i", ident), props)
        if props >= 0 and at >= 0:
            return struct.unpack(">d", record[at + 4:at + 12])[0]
    return float("nan")


def check(path):
    with open(path, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    heights = [i for i, name in stddrawing.symbols_of(data).items()
               if name == "ZR:property(height)"]
    mine = [p for p in placed if p[0].startswith(PKG)]
    problems = []

    def of(cls):
        return sorted((p for p in mine if p[0] == PKG + cls), key=lambda p: p[1])

    cylinders = sorted((p for p in mine if re.fullmatch(PKG + r"Cylinder2?H\d\d", p[0])),
                       key=lambda p: p[1])
    wings = of("Wing")
    for what, products, views in (("cylinders", cylinders, of("Cylinder25D")),
                                  ("wings", wings, of("Wing25D"))):
        if len(products) != (3 if what == "cylinders" else 2) or len(views) != len(products):
            problems.append("%d %s with %d elevations" % (len(products), what, len(views)))
            continue
        for (prev, a), (_, b) in zip(zip(products, views), zip(products[1:], views[1:])):
            # The cylinders' joints stand at their drawn heights, the wings' at one height.
            if (what == "wings" and abs(a[2] - b[2]) > EPS) or \
                    abs(b[1] - a[1] - span(prev[0])) > EPS:
                problems.append("%s: the elevation at (%.6f, %.6f) does not join the one at "
                                "(%.6f, %.6f) %.3f to its left" % (what, b[1], b[2], a[1], a[2],
                                                                   span(prev[0])))
    # The boards' thickness, their height property: 18 mm beech on the wings' elevations, 6 mm
    # milk glass on the Wing2's.
    thick = sorted(round(height(b[5], heights) * 1000, 3) for b in of("PvnShelf"))
    if thick != [6.0] * 5 + [18.0] * 10:
        problems.append("the boards are %s mm thick" % thick)
    if len(of("Wing2C2")) != 1 or len(of("Wing225D")) != 1:
        problems.append("%d glass wings with %d elevations" % (len(of("Wing2C2")),
                                                              len(of("Wing225D"))))
    labels = of("Pvnref2D")
    numbers = []
    for label in labels:
        shown = [t for t in label[4] if re.fullmatch(r"P\d+", t)]
        if len(shown) != 1:
            problems.append("a label at (%.3f, %.3f) shows %s" % (label[1], label[2], shown))
        numbers += shown
    if len(labels) != 6 or len(set(numbers)) != len(labels):
        problems.append("%d labels show the numbers %s" % (len(labels), sorted(numbers)))
    return problems, mine


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    failed = False
    kept = []
    for name in ("freestanding.zr", "freestanding-reopened.zr"):
        path = os.path.join(argv[0], name)
        try:
            problems, mine = check(path)
        except (OSError, ValueError) as e:
            problems, mine = [str(e)], []
        for problem in problems:
            print("%s: %s" % (name, problem), file=sys.stderr)
        failed = failed or bool(problems)
        kept.append(sorted((p[0], round(p[1], 6), round(p[2], 6),
                            tuple(t for t in p[4] if re.fullmatch(r"P\d+", t))) for p in mine))
        print("%s: %d objects of the series" % (name, len(mine)))
    if kept[0] != kept[1]:
        print("the plan opened again differs: %s" %
              sorted(set(kept[0]) ^ set(kept[1])), file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
