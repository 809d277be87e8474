#!/usr/bin/env python3
"""How many entities of the named kinds a written DXF holds in all its blocks, read by ezdxf
after its audit: each KIND=N must hold, and version=ACnnnn the release its header names. Usage:
dxf_kind_counts.py FILE [version=ACnnnn] KIND=N..."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
counts = {}
for layout in doc.blocks:
    for e in layout:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
print("kinds:", sorted(counts.items()))
failures = ["audit: %s" % e.message for e in errors]
print("version:", doc.dxfversion)
for want in sys.argv[2:]:
    kind, n = want.split("=")
    if kind == "version":
        if doc.dxfversion != n:
            failures.append("version %s, not %s" % (doc.dxfversion, n))
        continue
    if counts.get(kind, 0) != int(n):
        failures.append("%s: %d, not %s" % (kind, counts.get(kind, 0), n))
if failures:
    sys.exit("\n".join(failures))
