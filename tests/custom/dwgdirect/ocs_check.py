"""Checks the object coordinate systems that test_custom wrote (dwgdirect-ocs.txt: the
extrusion, both axes and the image of (1, 2, 3)) against ezdxf's own OCS."""

import math
import sys

from ezdxf.math import OCS, Vec3


def main(path):
    rows = [list(map(float, line.split())) for line in open(path) if line.strip()]
    if len(rows) < 10:
        sys.exit("%s: %d rows, expected a table of extrusions" % (path, len(rows)))
    bad = 0
    for r in rows:
        n, ax, ay, mapped = Vec3(r[0:3]), Vec3(r[3:6]), Vec3(r[6:9]), Vec3(r[9:12])
        ocs = OCS(n)
        # ezdxf maps with the unit extrusion; the model keeps the vector as given for z.
        want = ocs.ux * 1 + ocs.uy * 2 + n * 3
        for name, got, exp in (("x axis", ax, ocs.ux), ("y axis", ay, ocs.uy), ("(1, 2, 3)", mapped, want)):
            if not got.isclose(exp, abs_tol=1e-9 * max(1.0, exp.magnitude)):
                print("extrusion %s: %s %s, ezdxf %s" % (n, name, got, exp))
                bad += 1
    if bad:
        sys.exit(1)
    print("%d extrusions agree with ezdxf" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
