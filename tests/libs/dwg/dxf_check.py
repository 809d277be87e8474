#!/usr/bin/env python3
"""The codec's DXF writer read back by ezdxf: every fixture is read by the codec and written as DXF
of each version, ASCII and binary (one run of dwgtool for all of them). ezdxf reads each file,
its audit finds no error (and no more fixes than in its own reading of the fixture), the version
in $ACADVER is the one asked for, and the entities of every block match the fixture's as ezdxf
reads it: types, counts and points within 1e-9, with what a version cannot hold converted or
left out as the codec's report says; $EXTMIN and $EXTMAX hold what ezdxf finds drawn in the
model space. The DXB file of each fixture is read by the DXB reader
below, written from the DXB format's description.

Usage: dxf_check.py WINE_RUN DWGTOOL FIXTURES OUT
"""
import math
import os
import re
import struct
import subprocess
import sys
from collections import Counter

import ezdxf
import ezdxf.bbox

VERSIONS = ["AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021"]
FIXTURES = ["entities-r12", "entities-2000", "xref-host", "xref-part", "umlauts-2007"]
# What a version cannot hold: converted (to the type given) or left out (None).
R12 = {"LWPOLYLINE": "POLYLINE", "ELLIPSE": "POLYLINE", "SPLINE": "POLYLINE", "MTEXT": "TEXT",
       "HATCH": None, "MLINE": None, "LEADER": None, "TOLERANCE": None, "RAY": None,
       "XLINE": None, "3DSOLID": None, "REGION": None, "BODY": None, "ARCALIGNEDTEXT": None}
R13 = {"LWPOLYLINE": "POLYLINE", "HATCH": None}
TOLERANCE = 1e-9
# ezdxf makes a SEQEND of its own for every POLYLINE of a block when it reads an R12 file, and its
# audit then deletes it again (it does so for its own R12 files too): not a fault of the file.
R12_SEQEND = re.compile(r"Deleted SEQEND\(#[0-9A-F]+\) entity with invalid owner handle #None")
failures = []
compared = Counter()


def fail(msg):
    failures.append(msg)
    print("FAIL", msg)


def pts(e):
    t = e.dxftype()
    d = e.dxf
    if t in ("3DSOLID", "REGION", "BODY"):
        return ("sat", list(e.sat))
    if t == "LINE":
        return [d.start, d.end]
    if t == "POINT":
        return [d.location]
    if t in ("CIRCLE", "ARC"):
        return [d.center]
    if t == "ELLIPSE":
        return [d.center, d.major_axis]
    if t == "SPLINE":
        return list(e.control_points) or list(e.fit_points)
    if t in ("TEXT", "ATTDEF", "ATTRIB", "MTEXT", "INSERT", "TOLERANCE"):
        p = [d.insert]
        if t == "INSERT":
            p += [a.dxf.insert for a in e.attribs]
        return p
    if t == "POLYLINE":
        return [v.dxf.location for v in e.vertices]
    if t == "LWPOLYLINE":
        return [(x, y, 0) for x, y in e.get_points("xy")]
    if t in ("3DFACE", "SOLID", "TRACE"):
        return [d.vtx0, d.vtx1, d.vtx2, d.vtx3]
    if t in ("RAY", "XLINE"):
        return [d.start, d.unit_vector]
    if t == "DIMENSION":
        return [d.defpoint]
    if t == "LEADER":
        return list(e.vertices)
    if t == "MLINE":
        return [v.location for v in e.vertices]
    return []


def mtext_lines(e):
    return e.text.count("\\P") + 1


def layout_entities(layout):
    return [e for e in layout if e.dxftype() not in ("VIEWPORT",)]


def blocks_of(doc):
    out = {}
    for b in doc.blocks:
        name = b.name.upper()
        if name in ("*MODEL_SPACE", "$MODEL_SPACE", "*PAPER_SPACE", "$PAPER_SPACE"):
            continue
        if name.startswith("*PAPER_SPACE"):
            continue
        out[b.name] = layout_entities(b)
    out["<model>"] = layout_entities(doc.modelspace())
    return out


def expected(entities, version):
    """The fixture's entities as the version holds them: (type, points or None)."""
    table = R12 if version == "AC1009" else R13 if version == "AC1012" else {}
    out = []
    for e in entities:
        t = e.dxftype()
        if t in table:
            new = table[t]
            if new is None:
                continue
            if t == "MTEXT":
                out += [("TEXT", None)] * mtext_lines(e)
            elif t == "LWPOLYLINE":
                out.append(("POLYLINE", pts(e)))
            else:
                out.append((new, None))
            continue
        out.append((t, None if t == "ARCALIGNEDTEXT" else pts(e)))
    return out


def close(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b)) and len(a) == len(b)


def compare(label, want, got):
    gt = [(e.dxftype(), None if e.dxftype() == "ARCALIGNEDTEXT" else pts(e)) for e in got]
    wc = Counter(t for t, _ in want)
    gc = Counter(t for t, _ in gt)
    if wc != gc:
        fail("%s: types %s, expected %s" % (label, dict(gc), dict(wc)))
        return
    compared["entities"] += len(want)
    compared["points"] += sum(len(p) for _, p in want if p and not isinstance(p, tuple))
    for (wt, wp), (gtype, gp) in zip(want, gt):
        if wt != gtype:
            fail("%s: order %s against %s" % (label, gtype, wt))
            return
        if wp is None or gp is None:
            continue
        if isinstance(wp, tuple):
            if wp != gp:
                fail("%s: %s SAT text %s, expected %s" % (label, wt, gp[1][:2], wp[1][:2]))
            continue
        if len(wp) != len(gp) or not all(close(tuple(a), tuple(b)) for a, b in zip(wp, gp)):
            fail("%s: %s points %s, expected %s" % (label, wt, gp[:3], wp[:3]))
            return


def acadver(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    if data.startswith(b"AutoCAD Binary DXF"):
        m = re.search(rb"\$ACADVER\x00(?:\x01\x00|\x01)(AC\d{4})", data)
    else:
        m = re.search(rb"\$ACADVER\s*\r?\n\s*1\s*\r?\n(AC\d{4})", data)
    return m.group(1).decode() if m else None


def read_dxb(path):
    """A DXB file as its description gives it: items of a type byte and their values."""
    with open(path, "rb") as f:
        data = f.read()
    head = b"AutoCAD DXB 1.0\r\n\x1a\x00"
    if not data.startswith(head):
        raise ValueError("no DXB header")
    pos = len(head)
    real = False
    items = []

    def n():
        nonlocal pos
        if real:
            v = struct.unpack_from("<d", data, pos)[0]
            pos += 8
        else:
            v = struct.unpack_from("<h", data, pos)[0]
            pos += 2
        return v

    def a():
        nonlocal pos
        if real:
            v = struct.unpack_from("<d", data, pos)[0]
            pos += 8
        else:
            v = struct.unpack_from("<i", data, pos)[0] / 1e6
            pos += 4
        return v

    def w():
        nonlocal pos
        v = struct.unpack_from("<h", data, pos)[0]
        pos += 2
        return v

    counts = {1: 6, 2: 2, 3: 3, 9: 8, 11: 8, 20: 2, 22: 12, 130: 2, 131: 4, 132: 2, 134: 2, 137: 3}
    while True:
        t = data[pos]
        pos += 1
        if t == 0:
            break
        if t in counts:
            items.append((t, [n() for _ in range(counts[t])]))
        elif t == 8:
            items.append((t, [n(), n(), n(), a(), a()]))
        elif t in (17,):
            items.append((t, []))
        elif t in (19, 135, 136):
            v = w()
            if t == 135:
                real = v == 1
            items.append((t, [v]))
        elif t == 133:
            items.append((t, [a()]))
        elif t == 128:
            items.append((t, [struct.unpack_from("<d", data, pos)[0]]))
            pos += 8
        elif t == 129:
            end = data.index(b"\x00", pos)
            items.append((t, [data[pos:end].decode("cp1252")]))
            pos = end + 1
        else:
            raise ValueError("unknown DXB item %d at %d" % (t, pos - 1))
    if pos != len(data):
        raise ValueError("bytes after the end of the DXB data")
    return items


TEXTS = ("TEXT", "MTEXT", "ATTDEF", "ATTRIB")


def drawn(entities, depth=0):
    """The entities as they are drawn: references expanded, texts and infinite lines left out
    (their boxes are estimates in every reader)."""
    for e in entities:
        t = e.dxftype()
        if t in TEXTS or t in ("RAY", "XLINE", "3DSOLID", "REGION", "BODY"):
            continue
        if t in ("INSERT", "DIMENSION") and depth < 8:
            try:
                inner = list(e.virtual_entities())
            except Exception:
                inner = []
            yield from drawn(inner, depth + 1)
            continue
        yield e


def check_extents(label, doc):
    """$EXTMIN and $EXTMAX hold everything ezdxf finds drawn in the model space, and no more
    than its box of all of it (texts included) grown by a tenth."""
    box = ezdxf.bbox.extents(list(drawn(doc.modelspace())))
    if not box.has_data:
        return
    lo, hi = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if lo is None or hi is None:
        fail("%s: no $EXTMIN/$EXTMAX" % label)
        return
    size = max(box.size.x, box.size.y, box.size.z, 1e-9)
    tol = 1e-3 * size
    for i in range(3):
        if lo[i] > box.extmin[i] + tol or hi[i] < box.extmax[i] - tol:
            fail("%s: the extents %s..%s do not hold ezdxf's %s..%s" % (
                label, tuple(lo), tuple(hi), tuple(box.extmin), tuple(box.extmax)))
            return
    full = ezdxf.bbox.extents(doc.modelspace())
    grow = 0.1 * max(full.size.x, full.size.y, full.size.z, 1e-9)
    for i in range(3):
        if lo[i] < full.extmin[i] - grow or hi[i] > full.extmax[i] + grow:
            fail("%s: the extents %s..%s reach beyond ezdxf's %s..%s" % (
                label, tuple(lo), tuple(hi), tuple(full.extmin), tuple(full.extmax)))
            return
    compared["extents"] += 1


def check_dxb(name, path, source):
    try:
        items = read_dxb(path)
    except Exception as ex:
        fail("%s: the DXB file does not read: %s" % (name, ex))
        return
    msp = list(source.modelspace())
    lines = [e for e in msp if e.dxftype() == "LINE"]
    dxb_lines = [v for t, v in items if t == 1]
    if len(dxb_lines) < len(lines):
        fail("%s: %d DXB lines for %d model-space lines" % (name, len(dxb_lines), len(lines)))
    if lines and dxb_lines and not close(tuple(dxb_lines[0]),
                                         tuple(lines[0].dxf.start) + tuple(lines[0].dxf.end)):
        fail("%s: the first DXB line %s is not the first LINE" % (name, dxb_lines[0]))
    layers = {l.dxf.name for l in source.layers}
    for t, v in items:
        if t == 129 and v[0] not in layers:
            fail("%s: DXB names layer %r the drawing lacks" % (name, v[0]))
    circles = sum(1 for e in msp if e.dxftype() == "CIRCLE")
    if sum(1 for t, _ in items if t == 3) < circles:
        fail("%s: fewer DXB circles than model-space circles" % name)


def main(wine_run, tool, fixtures, out):
    os.makedirs(out, exist_ok=True)
    jobs = []
    lines = []
    for f in FIXTURES:
        src = os.path.join(fixtures, f + ".dxf")
        for v in VERSIONS:
            for binary in (False, True):
                dst = os.path.join(out, "%s-%s%s.dxf" % (f, v, "-bin" if binary else ""))
                jobs.append((f, src, dst, v, binary))
                lines.append("convert %s %s dxf %s%s" % (src, dst, v, " binary" if binary else ""))
        lines.append("convert %s %s dxb AC1015" % (src, os.path.join(out, f + ".dxb")))
    listing = os.path.join(out, "dxf-jobs.txt")
    with open(listing, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    run = subprocess.run([wine_run, tool, "batch", listing], capture_output=True, text=True,
                         timeout=600)
    results = run.stdout.splitlines()
    if len(results) != len(lines):
        fail("dwgtool answered %d of %d jobs: %s" % (len(results), len(lines), run.stderr[-500:]))
        return
    for line, result in zip(lines, results):
        if not result.startswith("ok"):
            fail("%s: %s" % (line, result))

    sources = {}
    own_fixes = {}
    for f in FIXTURES:
        doc = ezdxf.readfile(os.path.join(fixtures, f + ".dxf"))
        own_fixes[f] = len([x for x in doc.audit().fixes if not R12_SEQEND.match(x.message)])
        sources[f] = ezdxf.readfile(os.path.join(fixtures, f + ".dxf"))
    for f, src, dst, v, binary in jobs:
        label = os.path.basename(dst)
        if not os.path.exists(dst):
            continue
        try:
            doc = ezdxf.readfile(dst)
        except Exception as ex:
            fail("%s: ezdxf cannot read it: %s" % (label, ex))
            continue
        audit = doc.audit()
        if audit.errors:
            fail("%s: audit errors: %s" % (label, [e.message for e in audit.errors[:5]]))
        fixes = [x.message for x in audit.fixes if not (v == "AC1009" and R12_SEQEND.match(x.message))]
        if len(fixes) > own_fixes[f]:
            fail("%s: audit fixes: %s" % (label, fixes[:5]))
        if acadver(dst) != v:
            fail("%s: $ACADVER is %s" % (label, acadver(dst)))
        want_layers = {l.dxf.name: (l.dxf.color, l.is_frozen()) for l in sources[f].layers}
        got_layers = {l.dxf.name: (l.dxf.color, l.is_frozen()) for l in doc.layers}
        for name, state in want_layers.items():
            if got_layers.get(name) != state:
                fail("%s: layer %s is %s, expected %s" % (label, name, got_layers.get(name), state))
        check_extents(label, doc)
        want = blocks_of(sources[f])
        got = blocks_of(doc)
        for name, ents in want.items():
            if name not in got:
                fail("%s: block %s is missing" % (label, name))
                continue
            compare("%s %s" % (label, name), expected(ents, v), got[name])
        if f == "umlauts-2007":
            texts = sorted(e.dxf.text for e in doc.modelspace().query("TEXT"))
            if not any("Größe" in t for t in texts):
                fail("%s: the umlauts are lost: %s" % (label, texts))
            if "Küche" not in got_layers:
                fail("%s: layer Küche is missing" % label)
        if f == "xref-host":
            part = doc.blocks.get("PART")
            if part is None or not part.block.dxf.xref_path.endswith("xref-part.dxf"):
                fail("%s: the external reference is lost" % label)
    for f in FIXTURES:
        check_dxb(f + ".dxb", os.path.join(out, f + ".dxb"), sources[f])


if __name__ == "__main__":
    main(*sys.argv[1:5])
    print("dxf_check: %d entities, %d points and %d extents compared; %s" % (
        compared["entities"], compared["points"], compared["extents"],
        "%d faults" % len(failures) if failures else "every file reads back"))
    sys.exit(1 if failures else 0)
