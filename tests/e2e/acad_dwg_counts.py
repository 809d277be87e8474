#!/usr/bin/env python3
"""The same plan exported as DWG and as DXF (MainRoadE2E): libredwg-web (through
tests/libs/dwg/libredwg_read.mjs) reads the DWG without a critical error and finds as many
entities of each kind, in model space and the blocks together, as ezdxf finds in the DXF.

Usage: acad_dwg_counts.py EXPORTED.dwg EXPORTED.dxf
"""
import json
import os
import subprocess
import sys
import tempfile
from collections import Counter

import ezdxf

# The kinds the export writes that both readers list alike.
KINDS = {"LINE", "ARC", "CIRCLE", "ELLIPSE", "LWPOLYLINE", "INSERT", "3DFACE", "TEXT", "MTEXT",
         "HATCH", "POINT", "SOLID"}


def dwg_counts(path):
    cache = os.environ.get("ZR_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "dravik")
    modules = os.path.join(cache, "npm", "libredwg-web", "node_modules")
    reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "libs", "dwg",
                          "libredwg_read.mjs")
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "read.json")
        subprocess.run(["node", reader, modules, out, path], check=True, capture_output=True)
        with open(out) as f:
            dump = json.load(f)[0]
    if dump.get("error", 255) >= 128:
        sys.exit("FAIL: libredwg-web reads %s with error %s" % (path, dump.get("error")))
    # Its entities are model space's; the blocks list their entities' kinds.
    found = Counter(e["type"] for e in dump["entities"] if e["type"] in KINDS)
    for block in dump.get("blocks", []):
        if not block["name"].lower().startswith(("*model", "*paper")):
            found.update(t for t in block["types"] if t in KINDS)
    return found


def dxf_counts(path):
    doc = ezdxf.readfile(path)
    found = Counter()
    for block in doc.blocks:
        if block.name.lower().startswith("*paper"):
            continue
        found.update(e.dxftype() for e in block if e.dxftype() in KINDS)
    return found


def main(dwg, dxf):
    got, want = dwg_counts(dwg), dxf_counts(dxf)
    if not want:
        sys.exit("FAIL: the DXF holds none of %s" % sorted(KINDS))
    if got != want:
        sys.exit("FAIL: libredwg-web finds %s in the DWG, ezdxf %s in the DXF"
                 % (dict(sorted(got.items())), dict(sorted(want.items()))))
    print("DWG and DXF alike: %s" % dict(sorted(got.items())))
    print("status 0")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
