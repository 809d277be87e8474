#!/usr/bin/env python3
"""The Sindor section with its tie holder and a tie that tests/e2e/sindortie_test.cpp planned in
Dravik Design, read apart from the program by the drawing reader (tests/std/common/stddrawing.py):

    sindortie_check.py SAVED REOPENED

SAVED holds one section, one tie holder hung on it, left-handed, and one tie connected to the
holder, its cover in one of a tie's colours; REOPENED, the same plan opened again and saved,
holds them at the same places and turns, the tie and the holder with the same records (the tie's
colour, the holder's hand).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

TIE, HOLDER, SECTION = "DravikPavonex:Tie", "DravikQ5:TieHolder", "DravikQ5:Q5Shelf"
# The colours a tie takes when it comes into the drawing.
TIE_COLOURS = ("MatteGreen", "Brown", "LwSandyBrown", "PastelRed", "PanelGrey", "MatteBlue")


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    return placed, stddrawing.symbols_of(data), stddrawing.idents_of(data)


def of(placed, cls):
    return [p for p in placed if p[0] == cls]


def check(path):
    placed, symbols, idents = read(path)
    ident = {id(p): i for p, i in zip(placed, idents)}
    ties, holders, sections = of(placed, TIE), of(placed, HOLDER), of(placed, SECTION)
    counts = (len(ties), len(holders), len(sections))
    if counts != (1, 1, 1):
        return ["%d ties, %d tie holders, %d sections, not one of each" % counts]
    problems = []
    tie, holder, section = ties[0], holders[0], sections[0]
    if not stddrawing.connected_to(tie[5], ident[id(holder)]):
        problems.append("the tie does not hang on the tie holder")
    if not stddrawing.connected_to(holder[5], ident[id(section)]) and \
            not any(stddrawing.connected_to(holder[5], i) for p, i in zip(placed, idents)
                    if p[0] != TIE and p is not holder):
        problems.append("the tie holder hangs on nothing")
    # Its cover's material, named in its own surface table after the surface's label.
    texts = tie[4]
    colour = texts[texts.index("SrfCover") + 1] if "SrfCover" in texts[:-1] else None
    if colour not in TIE_COLOURS:
        problems.append("the tie's cover is %s, not one of a tie's colours" % colour)
    right = [i for i, name in symbols.items() if name.endswith(":property(IsOnRight)")]
    if stddrawing.record_prop(holder[5], right, ">B") not in (None, 0):
        problems.append("the tie holder is right-handed")
    return problems


def kept(path, reopened):
    first = sorted(p[:4] + (p[5],) for p in read(path)[0] if p[0] in (TIE, HOLDER))
    again = sorted(p[:4] + (p[5],) for p in read(reopened)[0] if p[0] in (TIE, HOLDER))
    problems = []
    if len(first) != len(again):
        problems.append("%d saved, %d after opening again" % (len(first), len(again)))
    for a, b in zip(first, again):
        if a[:4] != b[:4] or a[4] != b[4]:
            problems.append("%s at (%.6f, %.6f) turned %.6f came back as %s at (%.6f, %.6f) "
                            "turned %.6f%s" % (a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3],
                                               "" if a[4] == b[4] else " with another record"))
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    try:
        problems = check(argv[0]) + check(argv[1]) + kept(argv[0], argv[1])
    except (OSError, ValueError) as e:
        problems = [str(e)]
    for problem in problems:
        print("FAIL: %s" % problem)
    if problems:
        return 1
    print("the tie on the left-handed tie holder, the same after opening again")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
