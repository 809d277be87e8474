#!/usr/bin/env python3
"""The plans the free-standing scenario saved (tests/e2e/freestanding_test.cpp), read apart from
the program by the drawing reader (tests/std/common/stddrawing.py):

    freestanding_check.py DIR     DIR/freestanding.zr and DIR/freestanding-reopened.zr, and
                                  DIR/full-wing-camera.zr

Each holds three cylinders, two 1 m wings and a milk-glass Wing2, each with one label and one
elevation, and five boards per wing elevation: beech 18 mm thick on the wings', milk glass 6 mm on
the Wing2's. An elevation joins the one left of it: its left joint on the left one's right joint
(a wing's view level with the one before), which lies 0.1 beyond the product's front (the
cylinders' views span their diameter and 0.1 each side, an aluminium cylinder's radius 0.195, a
framed one's 0.2; a wing's view its width and 0.1). Every label shows the series' prefix "P" and
a number no other label shows, and the plan opened again and saved holds the same objects at the
same places with the same numbers.

The full edition's plan holds a 1 m wing dressed with a lamp, a CD holder with three CDs on
three of its wires, a logo, and shoes, a wine bottle and a newspaper standing on their boards,
and a Kelmar stand whose elevation was dragged beside the wing's: the Kelmar view's left
joint (0.2835 left of its place, 0.6085 up) lies on the wing view's right joint, 1.1 right of its
left one, which the oblique projection (depth times 0.65 / sqrt 2 across and up) puts at the
boards' 0.336 deep bend and 1.998 high top.
"""
import os
import re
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
    """The height property's value in the object's record."""
    value = stddrawing.record_prop(record, ids, ">d")
    return float("nan") if value is None else value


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


OBLIQUE = 0.65 / 2 ** 0.5


def check_dressed(path):
    with open(path, "rb") as f:
        data = f.read()
    placed, symbols = stddrawing.placed_of(data), stddrawing.symbols_of(data)
    problems = []

    def of(cls):
        return [p for p in placed if p[0] == PKG + cls]

    for cls, n in (("Wing", 1), ("Wing25D", 1), ("KelmarII", 1), ("Kelmar25D", 1),
                   ("ExtraLamp", 1), ("CDHolder", 1), ("CD", 3), ("Logo", 1), ("Shoes", 1),
                   ("WineBottle", 1), ("Newspaper", 1)):
        if len(of(cls)) != n:
            problems.append("%d of %s, not %d" % (len(of(cls)), cls, n))
    if problems:
        return problems
    # The shoes, the bottle and the newspaper stand on their boards (state 2 each).
    for cls, prop in (("Shoes", "ShoeState"), ("WineBottle", "WineBottleState"),
                      ("Newspaper", "PaperState")):
        ids = [i for i, name in symbols.items() if name.endswith(":property(%s)" % prop)]
        state = stddrawing.record_prop(of(cls)[0][5], ids, ">i")
        if state != 2:
            problems.append("%s in state %s, not standing on its board (2)" % (cls, state))
    # The CDs stand in the holder on wires of their own: apart only along the depth, which the
    # projection draws as far across as up, by whole wire steps, and within the holder's reach.
    holder = of("CDHolder")[0]
    cds = sorted((p[1], p[2]) for p in of("CD"))
    gaps = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(cds, cds[1:])]
    if any(abs(dx - dy) > EPS or dx < EPS for dx, dy in gaps) or \
            abs(gaps[1][0] / gaps[0][0] - round(gaps[1][0] / gaps[0][0])) > 1e-6 or \
            any(abs(x - holder[1]) > 0.3 or abs(y - holder[2]) > 0.3 for x, y in cds):
        problems.append("the CDs at %s are not on the wires of the holder at (%.6f, %.6f)" %
                        (cds, holder[1], holder[2]))
    wing, kelmar = of("Wing25D")[0], of("Kelmar25D")[0]
    right = (wing[1] + 0.336 * OBLIQUE + 1.1, wing[2] + 1.998 + 0.336 * OBLIQUE)
    left = (kelmar[1] - 0.2835, kelmar[2] + 0.6085)
    if abs(right[0] - left[0]) > EPS or abs(right[1] - left[1]) > EPS:
        problems.append("the Kelmar view's joint (%.6f, %.6f) is not on the wing view's "
                        "(%.6f, %.6f)" % (left + right))
    return problems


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
    try:
        dressed = check_dressed(os.path.join(argv[0], "full-wing-camera.zr"))
    except (OSError, ValueError) as e:
        dressed = [str(e)]
    for problem in dressed:
        print("full-wing-camera.zr: %s" % problem, file=sys.stderr)
    failed = failed or bool(dressed)
    if kept[0] != kept[1]:
        print("the plan opened again differs: %s" %
              sorted(set(kept[0]) ^ set(kept[1])), file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
