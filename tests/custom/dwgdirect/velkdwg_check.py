#!/usr/bin/env python3
"""What velkdwg.dll wrote of each source's record tree (test_custom's VelkDwg tests put it into
artifacts/velkdwg as <source>.dwg, DWG 2000, and <source>.dxf, DXF 2000), read by independent
readers against the source: ezdxf for DXF, libredwg-web for DWG (tests/libs/dwg/libredwg_read.mjs).

- the same reader on source and copy: layers, named blocks, model-space entities per kind, and
  every entity's points within 1e-9;
- the other format's reader on the copy: the same entities per kind;
- each preview the library handed over (<sample>-preview.dib, a packed DIB) is read by
  ImageMagick with the size its header gives.

Kinds whose records carry only the entity header (hatches, dimensions, leaders, multilines,
ACIS bodies, proxies) are not written yet and are left out of the comparison.

Usage: velkdwg_check.py ARTIFACTS FIXTURES SAMPLES LIBREDWG_READ_MJS
"""
import json
import os
import struct
import subprocess
import sys
from collections import Counter, defaultdict

import ezdxf

SOURCES = ["entities-r12.dxf", "entities-2000.dxf", "umlauts-2007.dxf", "example-r13.dwg",
           "example-r14.dwg", "2000-entities-2d.dwg", "2000-entities-3d.dwg"]
KEPT = {"LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "SPLINE", "TEXT", "MTEXT", "INSERT", "ATTDEF",
        "LWPOLYLINE", "POLYLINE", "SOLID", "3DFACE", "RAY", "XLINE", "MESH", "MINSERT"}
# libredwg-web does not list meshes, polyface meshes and MINSERT grids among its entities: they
# are compared by ezdxf on DXF only.
NOT_LISTED_BY_LIBREDWG = {"MESH", "MINSERT"}
TOLERANCE = 1e-9
failures = []
compared = Counter()


def fail(msg):
    failures.append(msg)
    print("FAIL", msg)


def ezdxf_points(e):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        return [tuple(d.start), tuple(d.end)]
    if t in ("POINT",):
        return [tuple(d.location)]
    if t in ("CIRCLE", "ARC", "ELLIPSE"):
        return [tuple(d.center)]
    if t in ("TEXT", "ATTDEF", "MTEXT", "INSERT"):
        return [tuple(d.insert)]
    if t == "LWPOLYLINE":
        return [(x, y, 0.0) for x, y in e.get_points("xy")]
    if t == "POLYLINE":
        return [tuple(v.dxf.location) for v in e.vertices]
    if t in ("SOLID", "3DFACE"):
        return [tuple(e.dxf.get("vtx%d" % i, (0, 0, 0))) for i in range(4)]
    if t in ("RAY", "XLINE"):
        return [tuple(d.start), tuple(d.unit_vector)]
    if t == "SPLINE":
        return [tuple(p) for p in (e.control_points or e.fit_points)]
    return []


def ezdxf_kind(e):
    t = e.dxftype()
    if t == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
        return "MESH"
    if t == "INSERT" and (e.dxf.row_count > 1 or e.dxf.column_count > 1):
        return "MINSERT"
    return t


def read_dxf(path):
    doc = ezdxf.readfile(path)
    layers = {l.dxf.name.upper() for l in doc.layers}
    blocks = {b.name.upper() for b in doc.blocks if not b.name.startswith("*")}
    ents = [(ezdxf_kind(e), ezdxf_points(e)) for e in doc.modelspace()]
    return layers, blocks, ents


def libredwg_kind(t):
    return "POLYLINE" if t in ("POLYLINE2D", "POLYLINE3D") else t


def read_dwgs(mjs, paths, out):
    cache = os.environ.get("ZR_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "dravik")
    modules = os.path.join(cache, "npm", "libredwg-web", "node_modules")
    if not os.path.isdir(os.path.join(modules, "@mlightcad", "libredwg-web")):
        fail("libredwg-web is not installed in %s (tools/setup.sh installs it)" % modules)
        return {}
    run = subprocess.run(["node", mjs, modules, out] + paths, capture_output=True, text=True,
                         timeout=600)
    if run.returncode != 0:
        fail("libredwg-web did not run: %s" % run.stderr[-800:])
        return {}
    with open(out) as fh:
        dumps = json.load(fh)
    result = {}
    for d in dumps:
        if d.get("error", 255) >= 128 or "entities" not in d:
            fail("libredwg-web cannot read %s: %s" % (d["file"], d.get("error")))
            continue
        model = [b["handle"] for b in d["blocks"] if b["name"].upper() == "*MODEL_SPACE"]
        layers = {l["name"].upper() for l in d["layers"]}
        blocks = {b["name"].upper() for b in d["blocks"] if not b["name"].startswith("*")}
        ents = [(libredwg_kind(e["type"]), [tuple(p) for p in e["points"]])
                for e in d["entities"] if not model or str(e["owner"]) == str(model[0])]
        result[d["file"]] = (layers, blocks, ents)
    return result


def kinds(ents, skip=()):
    return Counter(t for t, _ in ents if t in KEPT and t not in skip)


def same_points(label, a, b):
    """Entities of each kind, in order of their points, pair by pair."""
    by_a, by_b = defaultdict(list), defaultdict(list)
    for t, p in a:
        if t in KEPT:
            by_a[t].append(p)
    for t, p in b:
        if t in KEPT:
            by_b[t].append(p)
    for t in by_a:
        xs, ys = sorted(by_a[t]), sorted(by_b.get(t, []))
        for x, y in zip(xs, ys):
            ok = len(x) == len(y) and all(
                abs(u - v) <= TOLERANCE * max(1.0, abs(u)) for pu, pv in zip(x, y)
                for u, v in zip(pu, pv))
            if not ok:
                fail("%s: %s points %s, copy %s" % (label, t, x[:2], y[:2]))
            compared["points"] += len(x)


def compare(label, source, copy, points):
    sl, sb, se = source
    cl, cb, ce = copy
    if not sl <= cl:
        fail("%s: layers %s missing" % (label, sorted(sl - cl)))
    if sb != cb:
        fail("%s: blocks %s, copy %s" % (label, sorted(sb), sorted(cb)))
    skip = () if points else NOT_LISTED_BY_LIBREDWG
    if kinds(se, skip) != kinds(ce, skip):
        fail("%s: entities %s, copy %s" % (label, dict(kinds(se, skip)), dict(kinds(ce, skip))))
    compared["entities"] += sum(kinds(ce, skip).values())
    if points:
        same_points(label, se, ce)
    compared["files"] += 1


def check_previews(artifacts):
    dibs = sorted(f for f in os.listdir(artifacts) if f.endswith("-preview.dib"))
    if not dibs:
        fail("no preview was handed over")
    for f in dibs:
        with open(os.path.join(artifacts, f), "rb") as fh:
            dib = fh.read()
        size, width, height, _, bits = struct.unpack_from("<IiiHH", dib, 0)
        used = struct.unpack_from("<I", dib, 32)[0]
        colours = used or (1 << bits if bits <= 8 else 0)
        bmp = os.path.join(artifacts, f[:-4] + ".bmp")
        with open(bmp, "wb") as fh:
            fh.write(b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + size + 4 * colours) + dib)
        run = subprocess.run(["identify", "-format", "%w %h", bmp], capture_output=True, text=True)
        if run.returncode != 0 or run.stdout.split() != [str(width), str(abs(height))]:
            fail("%s: ImageMagick finds %r (%s), the header says %d x %d" % (
                f, run.stdout, run.stderr[-200:], width, abs(height)))
        compared["previews"] += 1


def main(artifacts, fixtures, samples, mjs):
    dwgs = []
    for s in SOURCES:
        stem = os.path.splitext(s)[0]
        for p in (os.path.join(artifacts, stem + ".dwg"), os.path.join(artifacts, stem + ".dxf")):
            if not os.path.exists(p):
                fail("%s was not written (run test_custom first)" % p)
        dwgs.append(os.path.join(artifacts, stem + ".dwg"))
        if s.endswith(".dwg"):
            dwgs.append(os.path.join(samples, s))
    read = read_dwgs(mjs, [p for p in dwgs if os.path.exists(p)],
                     os.path.join(artifacts, "libredwg.json"))
    for s in SOURCES:
        stem = os.path.splitext(s)[0]
        out_dwg, out_dxf = os.path.join(artifacts, stem + ".dwg"), os.path.join(artifacts, stem + ".dxf")
        if not (os.path.exists(out_dxf) and out_dwg in read):
            continue
        copy_dxf, copy_dwg = read_dxf(out_dxf), read[out_dwg]
        if s.endswith(".dxf"):
            source = read_dxf(os.path.join(fixtures, s))
            compare(s + " as DXF (ezdxf)", source, copy_dxf, True)
            compare(s + " as DWG (libredwg-web)", source, copy_dwg, False)
        else:
            source = read.get(os.path.join(samples, s))
            if source is None:
                continue
            compare(s + " as DWG (libredwg-web)", source, copy_dwg, True)
            compare(s + " as DXF (ezdxf)", source, copy_dxf, False)
    check_previews(artifacts)
    print("compared:", dict(compared))
    if compared["files"] != 2 * len(SOURCES):
        fail("compared %d of %d copies" % (compared["files"], 2 * len(SOURCES)))
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
