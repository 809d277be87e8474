#!/usr/bin/env python3
"""The test pattern's export (test_std writes artifacts/dwgexport/testpattern.dxf): the counts of
entities per kind, per line type and per text style that the pattern's cells and the node rules
give, computed here from the pattern's description, against what ezdxf finds in the nested 2D
block of the pattern's insert.

The sheet: its frame (one closed polyline), five vertical and three horizontal lines. Cells 0 to
19 show patterns 0 to 9, each twice (upright and turned): nested squares, 8 vectors a level,
three levels; three rectangles; one path of three strokes; five paths of one stroke; nine arcs
and three ring sectors (two lines, two arcs each); seven circles; three ellipses; three elliptic
arcs; the texts (six, two justified ones with a rectangle each, one turned); the ten line types
as vectors (none of type none) with ten labels.

Usage: testpattern_check.py ARTIFACTS
"""
import os
import sys
from collections import Counter

import ezdxf

# Per pattern: kind -> count.
PATTERNS = [
    Counter(LINE=8 * 3),
    Counter(LWPOLYLINE=3),
    Counter(LWPOLYLINE=3),
    Counter(LWPOLYLINE=5),
    Counter(ARC=9 + 3 * 2, LINE=3 * 2),
    Counter(CIRCLE=7),
    Counter(ELLIPSE=3),
    Counter(ELLIPSE=3),
    Counter(TEXT=6 + 2 + 1, LWPOLYLINE=2),
    Counter(LINE=9, TEXT=10),
]
SHEET = Counter(LWPOLYLINE=1, LINE=5 + 3)
# The line types of the line-type pattern's vectors (2 and 7 share the dot), per pattern.
LINETYPES = Counter({"OSTRAVEND DOT": 2, "OSTRAVEND DASHDOT": 1, "OSTRAVEND DASHDOTDOT": 1,
                     "OSTRAVEND DASHED": 1})
LINEWEIGHTS = Counter({40: 1, 9: 1, 60: 1})
# Text styles: the texts' own and the labels' Arial.
STYLES = Counter({"Ostravend Arial": 1 + 1 + 1 + 1 + 10, "Ostravend Times New Roman bold": 2,
                  "Ostravend Courier New italic": 2, "Ostravend Verdana": 1})


def main(artifacts):
    path = os.path.join(artifacts, "dwgexport", "testpattern.dxf")
    if not os.path.exists(path):
        print("FAIL %s was not written (run test_std first)" % path)
        return 1
    failures = []

    def check(cond, msg):
        if not cond:
            failures.append(msg)
            print("FAIL", msg)

    expected = Counter(SHEET)
    for p in PATTERNS:
        for k, n in p.items():
            expected[k] += 2 * n
    doc = ezdxf.readfile(path)
    check(not doc.audit().has_errors, "ezdxf audit has errors")
    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    check(len(inserts) == 1, "%d inserts" % len(inserts))
    if not inserts:
        return 1
    outer = doc.blocks.get(inserts[0].dxf.name)
    nested = [e for e in outer if e.dxftype() == "INSERT"]
    check(len(nested) == 1 and nested[0].dxf.layer == "Ostravend 2D", "nested insert")
    if not nested:
        return 1
    block = doc.blocks.get(nested[0].dxf.name)
    found = Counter(e.dxftype() for e in block)
    check(found == expected, "kinds %s, expected %s" % (dict(found), dict(expected)))
    check(all(e.dxf.layer == "Ostravend 2D" for e in block), "an entity off Ostravend 2D")
    lts = Counter(e.dxf.linetype.upper() for e in block if e.dxf.linetype.upper().startswith("OSTRAVEND"))
    check(lts == Counter({k: 2 * n for k, n in LINETYPES.items()}), "line types %s" % dict(lts))
    for name, dashes in ((k, None) for k in LINETYPES):
        check(doc.linetypes.has_entry(name), "line type %s missing" % name)
    weights = Counter(e.dxf.lineweight for e in block if e.dxf.lineweight > 0)
    check(weights == Counter({k: 2 * n for k, n in LINEWEIGHTS.items()}), "lineweights %s" % dict(weights))
    styles = Counter(e.dxf.style for e in block if e.dxftype() == "TEXT")
    check(styles == Counter({k: 2 * n for k, n in STYLES.items()}), "styles %s" % dict(styles))
    texts = {e.dxf.text for e in block if e.dxftype() == "TEXT"}
    for t in ("text Arial 0.15", "rtext Courier 0.1 italic", "rtext Arial 0.1 -90 Deg", "VeryThick"):
        check(t in texts, "no text %r" % t)
    # The sheet lies in its 12 by 8 frame, turned up: x 0..12, y -8..0.
    box = [e for e in block if e.dxftype() == "LWPOLYLINE" and e.closed and len(e) == 4]
    check(any(sorted((round(x, 9), round(y, 9)) for x, y in e.get_points("xy")) ==
              [(0, -8), (0, 0), (12, -8), (12, 0)] for e in box), "no 12 by 8 frame")
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
