#!/usr/bin/env python3
"""The colour table that test_custom (VelkDwg.TheColourTableGoesToOlderReleasesForTheIndependent-
Reader) wrote on the first ten entities as DXF 2000 and of Release 12, read by ezdxf: files before
2004 keep no true colour, so each entity carries the palette index nearest its colour by the sum
of squared differences of red, green and blue, the first index on ties. The indices below were
worked out by hand from the program's palette; the two nearest entries and their sums are noted.
The pale woods land on a grey by that rule: birch and antique white on 254."""

import os
import sys

import ezdxf

# (name, rgb, index): the nearest palette entry, its sum, and the runner-up.
TABLE = [
    ("birch", (232, 213, 176), 254),    # 254 (214,214,214) 1769; 9 (198,195,198) 1964
    ("maple", (222, 184, 135), 31),     # 31 (255,190,123) 1269; 43 (206,178,99) 1588
    ("beech", (200, 160, 110), 33),     # 33 (206,154,99) 193; 43 (206,178,99) 481
    ("oak", (190, 150, 100), 33),       # 33 (206,154,99) 273; 23 (206,125,99) 882
    ("walnut", (100, 70, 40), 49),      # 49 (74,65,33) 750; 59 (74,77,33) 774
    ("antique white", (250, 235, 215), 254),  # 254 (214,214,214) 1738; 255 (255,255,255) 2025
    ("white", (255, 255, 255), 255),    # 255 (255,255,255) 0; 7 is black in this palette
    ("black", (0, 0, 0), 7),            # 7 (0,0,0) 0
    ("red", (255, 0, 0), 1),            # 1 and 10 both (255,0,0) 0: the first
    ("mid grey", (128, 128, 128), 8),   # 8 (132,130,132) 36; 252 (132,134,132) 68
]


def main(folder):
    failures = []
    for name in ("table-2000.dxf", "table-r12.dxf"):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            failures.append("%s was not written" % path)
            continue
        doc = ezdxf.readfile(path)
        entities = list(doc.modelspace())[:len(TABLE)]
        if len(entities) < len(TABLE):
            failures.append("%s: %d entities, not %d" % (name, len(entities), len(TABLE)))
            continue
        for (colour, rgb, index), e in zip(TABLE, entities):
            got = e.dxf.get("color", 256)
            true = e.dxf.get("true_color", None)
            print("%s %s %s: index %s%s" % (name, e.dxftype(), colour, got,
                                             "" if true is None else ", true colour %06x" % true))
            if got != index:
                failures.append("%s: %s %s comes out as index %s, not %d" %
                                (name, colour, rgb, got, index))
            if true is not None:
                failures.append("%s: %s keeps a true colour the release has not" % (name, colour))
    for f in failures:
        print("FAILED: " + f)
    print("status %d" % (1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
