#!/usr/bin/env python3
"""The codec's DWG reader and writer against libredwg-web (a black box, through
libredwg_read.mjs), in one run of dwgtool and one of node:

- every fixture written as DWG R13, R14, 2000, 2004 and 2007: libredwg-web reads it without a critical error
  (code below 128) and finds the same entities per type (by handle, with their points within
  1e-9), layers and block names; the codec reads it back with the same entities;
- every sample of R13, R14, 2000, 2004 and 2007 (../shared/dwg-samples): the codec's reading and
  libredwg-web's agree on the model space's entities per type, their points, and the layers;
- every sample of Release 12 and older (R2.10, R9, R10, R11): the codec finds in model space the
  entities per type that a walk of the file's records of its own finds (following the jumps,
  leaving out the erased records), libredwg-web the same less what it leaves out (the 3D lines of
  R9 and R10) and with the erased records it lists, each entity libredwg-web lists at a place the
  codec has one of its type, and the same blocks with the same kinds;
- every fixture written as DWG of Release 12: libredwg-web reads it without a critical error and
  finds per type the entities, the layers and the blocks the codec reads back; every sample of
  Release 12 and older written so: libredwg-web reads it without a critical error and the codec
  reads back its model space's entities per type;
- every fixture written as DWG of any release: its meshes and polyface meshes, each with its
  vertex and face records, as many as in the fixture, read back by the codec and by libredwg-web;
- copies of a 2000 sample with a patched version string (2010, 2018, Release 2.0) are refused
  with the release's name, 2010-Line.dwg too;
- header variables (2004's own among them) as libredwg-web reads them;
- every 2004 and 2007 file, the samples and the codec's, converted to DXF 2004: ezdxf audits it without
  an error and finds the model space's entities per type as the codec read them from the DWG;
- every sample of Release 12 and older converted to DXF R12 and 2000: ezdxf finds its SHAPEs where
  the codec read them, named by their numbers;
- every 2007 file the codec wrote: its file header's values, its maps and each data page carry
  the CRCs computed here after the layout's public descriptions.

Usage: dwg_check.py WINE_RUN DWGTOOL FIXTURES SAMPLES OUT
"""
import json
import os
import shutil
import subprocess
import sys
from collections import Counter

FIXTURES = ["entities-r12", "entities-2000", "xref-host", "xref-part", "umlauts-2007"]
VERSIONS = ["AC1012", "AC1014", "AC1015", "AC1018", "AC1021"]
READ = {b"AC1012", b"AC1014", b"AC1015", b"AC1018", b"AC1021"}
OLD = {b"AC2.10", b"AC1001", b"AC1002", b"AC1003", b"AC1004", b"AC1006", b"AC1009"}
RELEASES = {"AC1.50": "Release 2.0", "AC1018": "AutoCAD 2004",
            "AC1021": "AutoCAD 2007", "AC1024": "AutoCAD 2010", "AC1027": "AutoCAD 2013",
            "AC1032": "AutoCAD 2018"}
# The record types of Release 12 and older (a 3D line, 21, is a LINE; REPEAT and ENDREP, the
# viewport entities and the block marks are no entities of a list).
OLD_TYPES = {1: "LINE", 2: "POINT", 3: "CIRCLE", 4: "SHAPE", 7: "TEXT", 8: "ARC", 9: "TRACE",
             11: "SOLID", 14: "INSERT", 15: "ATTDEF", 16: "ATTRIB", 17: "SEQEND", 19: "POLYLINE",
             20: "VERTEX", 21: "LINE", 22: "3DFACE", 23: "DIMENSION"}
# Kinds the codec leaves out of DWG (their data lives in DXF only) and, for R13, HATCH.
NOT_IN_DWG = {"REGION", "3DSOLID", "BODY"}
# What libredwg-web's reading does not list in its entities: sub-entities (VERTEX, SEQEND; an
# INSERT's ATTRIB is listed under the insert), and the kinds its conversion leaves out.
UNLISTED = {"VERTEX", "SEQEND", "ATTRIB", "TRACE", "REGION", "BODY", "ACAD_PROXY_ENTITY", "LIGHT",
            "ARC_DIMENSION", "SHAPE"}
TWO_D = {"TEXT", "ATTDEF", "ATTRIB", "SOLID", "TRACE"}
TOLERANCE = 1e-9
failures = []
compared = Counter()


def fail(msg):
    failures.append(msg)
    print("FAIL", msg)


def kind(e):
    """The type both readings agree to call an entity, or None when one of them does not list it."""
    t = e["type"]
    if t in ("POLYLINE2D", "POLYLINE3D"):
        return "POLYLINE"
    if t == "POLYLINE" and e.get("flags", 0) & (16 | 64):
        return None  # meshes and polyface meshes
    if t == "INSERT" and e.get("grid"):
        return None  # MINSERT
    return None if t in UNLISTED else t


def codec_meshes(dump):
    """Meshes and polyface meshes of every block with their vertex records, as libredwg_read.mjs
    counts them."""
    n = Counter()
    for b in dump["blocks"]:
        ents = b["entities"]
        for i, e in enumerate(ents):
            if e["type"] != "POLYLINE" or not e.get("flags", 0) & (16 | 64):
                continue
            kind = "pface" if e["flags"] & 64 else "mesh"
            n[kind] += 1
            for x in ents[i + 1:]:
                if x["type"] != "VERTEX":
                    break
                n[kind + "Records"] += 1
    return {k: n[k] for k in ("pface", "pfaceRecords", "mesh", "meshRecords")}


def compare_meshes(label, source, back, theirs):
    want = codec_meshes(source)
    if codec_meshes(back) != want:
        fail("%s: the codec reads back meshes %s, the source has %s" % (label, codec_meshes(back), want))
    if theirs.get("meshes") != want:
        fail("%s: libredwg-web finds meshes %s, the source has %s" % (label, theirs.get("meshes"), want))
    compared["meshes"] += want["pface"] + want["mesh"]


def close(a, b, two_d):
    n = 2 if two_d else 3
    return len(a) == len(b) and all(
        all(abs(x[i] - y[i]) <= TOLERANCE * max(1.0, abs(x[i])) for i in range(n)) for x, y in zip(a, b))


def with_vertices(entities):
    """A POLYLINE of the codec's reading gets the points of the VERTEX entities that follow it."""
    out = []
    for i, e in enumerate(entities):
        if e["type"] == "POLYLINE" and not e["points"]:
            e = dict(e)
            pts = []
            for x in entities[i + 1:]:
                if x["type"] != "VERTEX":
                    break
                pts += x["points"]
            e["points"] = pts
        out.append(e)
    return out


def compare_entities(label, ours, theirs, linked=True):
    ours = with_vertices(ours)
    oc = Counter(k for k in (kind(e) for e in ours) if k)
    tc = Counter(k for k in (kind(e) for e in theirs) if k)
    if oc != tc:
        fail("%s: entities %s, libredwg-web finds %s" % (label, dict(oc), dict(tc)))
    by_handle = {e["handle"]: e for e in theirs}
    for e in ours:
        k = kind(e)
        if not k:
            continue
        other = by_handle.get(e["handle"])
        if other is None:
            fail("%s: %s %s is not found by libredwg-web" % (label, k, e["handle"]))
            continue
        compared["entities"] += 1
        if k in ("ARCALIGNEDTEXT",) or not e["points"]:
            continue
        mine = e["points"]
        if k == "POLYLINE" and linked:
            # libredwg-web 0.7.14 lists every polyline whose vertices are linked (R13 to 2000)
            # without its last vertex, on the drawing program's files as on the codec's: the
            # others are compared. From 2004 a polyline lists its vertices, and all are compared.
            mine = mine[:-1]
        compared["points"] += len(mine)
        if not close(mine, other["points"], k in TWO_D):
            fail("%s: %s %s points %s, libredwg-web %s" % (label, k, e["handle"], e["points"][:2],
                                                         other["points"][:2]))
        if e["layer"] != other["layer"]:
            fail("%s: %s %s on layer %s, libredwg-web %s" % (label, k, e["handle"], e["layer"],
                                                           other["layer"]))


def compare_layers(label, ours, theirs):
    # libredwg-web gives a layer that is off in R13 and R14 (a negative colour) the colour 256.
    mine = {l["name"]: (abs(l["color"]), l["color"] < 0, bool(l["flags"] & 1)) for l in ours}
    other = {l["name"]: (l["color"], l["off"], l["frozen"]) for l in theirs}
    for name, (color, off, frozen) in list(other.items()):
        if off and color == 256 and name in mine:
            other[name] = (mine[name][0], off, frozen)
    if mine != other:
        fail("%s: layers %s, libredwg-web %s" % (label, mine, other))


# The check values of 2007 files, after the public descriptions of the layout: bytes taken as
# 16-bit units from the top of each 8-byte word (of a shorter end the first four so, the rest as
# they come); the pages' and maps' CRC-64 reflected (polynomial 0xAD93D23594C935A9), its start
# the length stepped twice through the C runtime's random-number formula, inverted; the file
# header's values' CRC-64 of ECMA-182, not reflected, from the start the CAD program's 2007
# samples give.
MASK64 = (1 << 64) - 1


def check_order(data):
    out, i, n = bytearray(), 0, len(data)
    while n - i >= 8:
        out += bytes(data[i + k] for k in (6, 7, 4, 5, 2, 3, 0, 1))
        i += 8
    if n - i >= 4:
        out += bytes(data[i + k] for k in (2, 3, 0, 1))
        i += 4
    return bytes(out + data[i:])


def crc_table(poly, reflected):
    table = []
    for i in range(256):
        c = i if reflected else i << 56
        for _ in range(8):
            if reflected:
                c = (c >> 1) ^ poly if c & 1 else c >> 1
            else:
                c = ((c << 1) ^ poly) & MASK64 if c >> 63 else (c << 1) & MASK64
        table.append(c)
    return table


PAGE_CRC = crc_table(0x95AC9329AC4BC9B5, True)  # 0xAD93D23594C935A9 reflected
HEADER_CRC = crc_table(0x42F0E1EBA9EA3693, False)


def page_crc(data):
    step = lambda v: (v * 0x343FD + 0x269EC3) & 0xFFFFFFFF
    low = step(len(data))
    c = ~(step(low) << 32 | low) & MASK64
    for b in check_order(data):
        c = PAGE_CRC[(c ^ b) & 0xFF] ^ (c >> 8)
    return c


def header_crc(fields):
    c = 0x686A5C74BB328BE4
    for b in check_order(fields[:0x108] + bytes(8)):
        c = HEADER_CRC[((c >> 56) ^ b) & 0xFF] ^ ((c << 8) & MASK64)
    return c


def coded(raw, at, length, data):
    """`length` bytes of interleaved coded blocks of `data` bytes each at `at`."""
    blocks = max(1, (((length + 7) & ~7) + data - 1) // data)
    out = bytearray()
    for b in range(blocks):
        out += bytes(raw[at + b + i * blocks] for i in range(data))
    return bytes(out[:length])


def check_2007_values(label, path):
    """A 2007 file the codec wrote: its file header's values, its maps and every data page
    carry the check values computed here. Its header is one literal run (the writer's form)."""
    u64 = lambda b, i: int.from_bytes(b[i * 8:i * 8 + 8], "little")
    with open(path, "rb") as fh:
        raw = fh.read()
    data = bytes(raw[0x80 + i * 3 + blk] for blk in range(3) for i in range(239))
    packed = data[32:32 + int.from_bytes(data[24:28], "little", signed=True)]
    if packed[:2] != bytes([0x0F, 0x110 - 0x17]) or len(packed) != 2 + 0x110:
        fail("%s: the file header is not the one literal run the writer makes" % label)
        return
    run = packed[2:]
    fields = bytearray(0x110)
    for k in range(0, 0x100, 32):  # units of 32 bytes lie with their four eights reversed
        for unit in range(4):
            fields[k + unit * 8:k + unit * 8 + 8] = run[k + (3 - unit) * 8:k + (4 - unit) * 8]
    fields[0x100:0x108], fields[0x108:0x110] = run[0x108:0x110], run[0x100:0x108]
    f = [u64(fields, i) for i in range(34)]
    if header_crc(bytes(fields)) != f[33]:
        fail("%s: the file header's values do not carry their CRC" % label)
    page_map = coded(raw, 0x480 + f[7], f[10], 239)
    if page_crc(page_map) != f[2] or f[2] != f[16]:
        fail("%s: the page map does not carry its CRCs" % label)
    pages, at = {}, 0x480
    for i in range(0, len(page_map), 16):
        size, number = u64(page_map[i:], 0), u64(page_map[i + 8:], 0)
        pages[number] = at
        at += size
    section_map = coded(raw, pages[f[24]], f[22], 239)
    if page_crc(section_map) != f[21] or f[21] != f[26]:
        fail("%s: the section map does not carry its CRCs" % label)
    i, checked = 0, 0
    while len(section_map) - i >= 64:
        v = [u64(section_map[i:], k) for k in range(8)]
        i += 64 + v[4]
        for _ in range(v[7]):
            e = [u64(section_map[i:], k) for k in range(7)]
            i += 56
            page_at, stored = pages[e[2]], e[4]
            got = coded(raw, page_at, stored, 251) if v[6] == 4 else raw[page_at:page_at + stored]
            if page_crc(got) != e[6]:
                fail("%s: data page %d does not carry its CRC" % (label, e[2]))
            checked += 1
    compared["2007 pages"] += checked


def compare_header(label, ours, theirs):
    """The header variables both readings give (2004 has some of its own)."""
    for name, value in ours.get("header", {}).items():
        other = theirs.get("header", {}).get(name)
        if other is None:
            continue
        if isinstance(value, str) or isinstance(other, str):
            same = str(value) == str(other)
        else:
            same = abs(value - other) <= TOLERANCE * max(1.0, abs(value))
        if not same:
            fail("%s: $%s is %s, libredwg-web %s" % (label, name, value, other))
        compared["header"] += 1


def walk_old(path):
    """The model space of a DWG of Release 12 or older, from its records: (live entities per type,
    erased records per type, 3D lines), following the jump records."""
    import struct
    with open(path, "rb") as fh:
        d = fh.read()
    es, ee, bs, bsz, xs, xsz = struct.unpack_from("<iiiIiI", d, 0x14)
    sections = {"main": (es, ee), "blocks": (bs, bs + (bsz & 0xFFFFFF)),
                "extra": (xs, xs + (xsz & 0xFFFFFF))}
    live, erased, lines3d = Counter(), Counter(), 0
    at, end, jumps = es, ee, 0
    while at + 4 <= end and jumps < 1000:
        t = d[at]
        size = struct.unpack_from("<h", d, at + 2)[0]
        if size < 8:
            break
        if t == 18:
            raw = struct.unpack_from("<I", d, at + 4)[0]
            off = raw & 0xFFFFFF
            jumps += 1
            if raw & 0x80000000:
                at, end = xs + off, sections["extra"][1]
            elif raw & 0x40000000:
                at, end = bs + off, sections["blocks"][1]
            else:
                at = off
                end = next(e for b, e in sections.values() if b <= off < e)
            continue
        name = OLD_TYPES.get(t & 0x7F)
        if name:
            if t & 0x80:
                erased[name] += 1
            else:
                live[name] += 1
                lines3d += t == 21
        at += size
    return live, erased, lines3d


def compare_old(label, path, mine, t):
    """A sample of Release 12 or older: the codec against the walk and against libredwg-web."""
    live, erased, lines3d = walk_old(path)
    ours = Counter(e["type"] for e in model_space(mine))
    if ours != live:
        fail("%s: the codec finds %s, the file's records %s" % (label, dict(ours), dict(live)))
    theirs = Counter(k for k in (kind(e) for e in t["entities"]) if k)
    want = Counter(k for k in (kind({"type": k}) for k in ours.elements()) if k)
    want.update({k: n for k, n in erased.items() if kind({"type": k})})
    want["LINE"] -= lines3d
    want = +want
    if theirs != want:
        fail("%s: libredwg-web finds %s, expected %s" % (label, dict(theirs), dict(want)))
    # Each entity libredwg-web lists with points stands where the codec has one of its type (in
    # x and y: libredwg-web gives a 2D entity's elevation as 0); erased ones aside.
    places = Counter((kind(e), tuple(round(c, 6) for p in e["points"][:1] for c in p[:2]))
                     for e in with_vertices(model_space(mine)) if kind(e))
    missing = Counter()
    for e in t["entities"]:
        k = kind(e)
        if not k or not e["points"]:
            continue
        key = (k, tuple(round(c, 6) for p in e["points"][:1] for c in p[:2]))
        if places[key] > 0:
            places[key] -= 1
            compared["points"] += 1
        else:
            missing[k] += 1
    if missing - erased:
        fail("%s: libredwg-web lists %s where the codec has none" % (label, dict(missing - erased)))
    compared["entities"] += sum(ours.values())


def model_space(dump, handle=None):
    blocks = dump["blocks"]
    return blocks[0]["entities"] if blocks else []


def main(wine_run, tool, fixtures, samples, out):
    os.makedirs(out, exist_ok=True)
    cache = os.environ.get("ZR_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "dravik")
    modules = os.path.join(cache, "npm", "libredwg-web", "node_modules")
    if not os.path.isdir(os.path.join(modules, "@mlightcad", "libredwg-web")):
        fail("libredwg-web is not installed in %s (tools/setup.sh installs it)" % modules)
        return

    lines, refusals, dumps = [], [], {}
    sample_files = sorted(f for f in os.listdir(samples) if f.endswith(".dwg"))
    readable, old = [], []
    for f in sample_files:
        path = os.path.join(samples, f)
        with open(path, "rb") as fh:
            version = fh.read(6)
        dst = os.path.join(out, "sample-" + f + ".json")
        lines.append("dump %s %s" % (path, dst))
        if version in READ:
            readable.append(path)
            dumps[path] = dst
        elif version in OLD:
            old.append(path)
            dumps[path] = dst
        else:
            refusals.append((len(lines) - 1, f, version.decode("ascii", "replace")))
    # A 2000 drawing whose version string says another release.
    src = os.path.join(samples, "2000-Line.dwg")
    for v in ("AC1024", "AC1032", "AC1.50"):
        patched = os.path.join(out, "patched-%s.dwg" % v)
        shutil.copyfile(src, patched)
        with open(patched, "r+b") as fh:
            fh.write(v.encode())
        lines.append("dump %s %s" % (patched, patched + ".json"))
        refusals.append((len(lines) - 1, os.path.basename(patched), v))
    # The previews of the drawing program's files, and of the codec's copies of them.
    previews = []
    for path in readable:
        base = os.path.join(out, os.path.basename(path))
        lines.append("preview %s %s" % (path, base + ".bmp"))
        lines.append("convert %s %s dwg AC1015" % (path, base + ".copy.dwg"))
        lines.append("preview %s %s" % (base + ".copy.dwg", base + ".copy.bmp"))
        previews.append(base)
    written, r12 = [], []
    for f in FIXTURES:
        src = os.path.join(fixtures, f + ".dxf")
        lines.append("dump %s %s" % (src, os.path.join(out, f + ".dxf.json")))
        dst = os.path.join(out, "%s-AC1009.dwg" % f)
        lines.append("convert %s %s dwg AC1009" % (src, dst))
        lines.append("dump %s %s" % (dst, dst + ".json"))
        r12.append(dst)
        for v in VERSIONS:
            dst = os.path.join(out, "%s-%s.dwg" % (f, v))
            lines.append("convert %s %s dwg %s" % (src, dst, v))
            lines.append("dump %s %s" % (dst, dst + ".json"))
            written.append((f, v, dst))
    # The 2004 and 2007 samples written again as 2004 and as 2007 (their objects over several
    # pages), for libredwg-web.
    copies04 = []
    for path in [p for p in readable if os.path.basename(p).startswith(("2004-", "2007-"))]:
        for v, tag in (("AC1018", "2004"), ("AC1021", "2007")):
            dst = os.path.join(out, os.path.basename(path) + ".copy%s.dwg" % tag)
            lines.append("convert %s %s dwg %s" % (path, dst, v))
            copies04.append((path, dst))
    # The 2004 files as DXF, for ezdxf.
    as_dxf = []
    for path in [p for p in readable if os.path.basename(p).startswith(("2004-", "2007-"))] + \
            [w[2] for w in written if w[1] == "AC1018"]:
        dst = os.path.join(out, os.path.basename(path) + ".2004.dxf")
        lines.append("convert %s %s dxf AC1018" % (path, dst))
        dump = dumps.get(path) or path + ".json"
        as_dxf.append((path, dst, dump))
    # The older samples written as DWG of Release 12 (their shapes too), for libredwg-web and
    # the codec.
    old_r12 = []
    for path in old:
        dst = os.path.join(out, os.path.basename(path) + ".r12.dwg")
        lines.append("convert %s %s dwg AC1009" % (path, dst))
        lines.append("dump %s %s" % (dst, dst + ".json"))
        old_r12.append((path, dst))
    # The older samples as DXF of R12 and of 2000, for ezdxf: their shapes.
    old_dxf = []
    for path in old:
        for v in ("AC1009", "AC1015"):
            dst = os.path.join(out, os.path.basename(path) + ".%s.dxf" % v)
            lines.append("convert %s %s dxf %s" % (path, dst, v))
            old_dxf.append((path, dst))
    listing = os.path.join(out, "dwg-jobs.txt")
    with open(listing, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    run = subprocess.run([wine_run, tool, "batch", listing], capture_output=True, text=True,
                         timeout=600)
    results = run.stdout.splitlines()
    if len(results) != len(lines):
        fail("dwgtool answered %d of %d jobs: %s" % (len(results), len(lines), run.stderr[-500:]))
        return
    refused = {i for i, _, _ in refusals}
    for i, (line, result) in enumerate(zip(lines, results)):
        if i in refused or result.startswith("ok"):
            continue
        # A drawing without a preview has none to write.
        source = line.split()[1]
        if line.startswith("preview") and (source.endswith(".copy.dwg") or source in dumps):
            original = source[:-len(".copy.dwg")] if source.endswith(".copy.dwg") else source
            dump = dumps.get(original) or dumps.get(os.path.join(samples, os.path.basename(original)))
            with open(dump) as fh:
                if json.load(fh)["thumbnail"] == 0:
                    continue
        fail("%s: %s" % (line, result))
    for i, name, version in refusals:
        release = RELEASES.get(version)
        result = results[i]
        if not result.startswith("error 3 "):
            fail("%s (%s) is not refused: %s" % (name, version, result))
        elif release and release not in result:
            fail("%s: the refusal does not name %s: %s" % (name, release, result))
        elif not release and "older" not in result:
            fail("%s: the refusal does not say the release is older: %s" % (name, result))
        compared["refusals"] += 1

    for base in previews:
        label = os.path.basename(base)
        if not os.path.exists(base + ".bmp"):
            continue  # a drawing without a preview
        size = subprocess.run(["identify", "-format", "%w %h", base + ".bmp"], capture_output=True,
                              text=True)
        w, h = (int(x) for x in size.stdout.split()) if size.returncode == 0 else (0, 0)
        if not (w > 0 and h > 0):
            fail("%s: ImageMagick cannot read its preview: %s" % (label, size.stderr[-200:]))
        compared["previews"] += 1
        with open(base + ".bmp", "rb") as a, open(base + ".copy.bmp", "rb") as b:
            if a.read() != b.read():
                fail("%s: the codec's copy does not keep the preview" % label)

    theirs_json = os.path.join(out, "libredwg-web.json")
    node = subprocess.run(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "libredwg_read.mjs"), modules, theirs_json]
                          + readable + old + r12 + [c[1] for c in old_r12] + [w[2] for w in written]
                          + [c[1] for c in copies04],
                          capture_output=True, text=True,
                          timeout=600)
    if node.returncode != 0:
        fail("libredwg-web did not run: %s" % node.stderr[-800:])
        return
    with open(theirs_json) as fh:
        theirs = {r["file"]: r for r in json.load(fh)}

    # Files of the drawing program: the codec and libredwg-web read the same.
    for path in readable:
        t = theirs[path]
        label = os.path.basename(path)
        if t["error"] >= 128:
            fail("%s: libredwg-web cannot read it (%d)" % (label, t["error"]))
            continue
        with open(dumps[path]) as fh:
            mine = json.load(fh)
        if mine["recovered"]:
            fail("%s: the codec had to skip damaged objects" % label)
        model = next(b["handle"] for b in t["blocks"] if b["name"].upper() == "*MODEL_SPACE")
        compare_entities(label, model_space(mine), [e for e in t["entities"] if e["owner"] == model],
                         mine["version"] < "AC1018")
        compare_layers(label, mine["layers"], t["layers"])
        compare_header(label, mine, t)
        # The blocks by name with the kinds each holds (a sample may draw only in its blocks);
        # the layouts' viewports are not entities the codec keeps.
        ours_b = {b["name"].upper(): Counter(k for k in (kind(e) for e in b["entities"]) if k)
                  for b in mine["blocks"]}
        their_b = {b["name"].upper(): Counter(k for k in (kind({"type": x}) for x in b["types"])
                                             if k and k != "VIEWPORT")
                   for b in t["blocks"]}
        if ours_b != their_b:
            fail("%s: blocks %s, libredwg-web %s" % (label, ours_b, their_b))
        compared["blocks"] += len(ours_b)

    # Release 12 and older.
    for path in old:
        label = os.path.basename(path)
        t = theirs[path]
        if t["error"] >= 128:
            fail("%s: libredwg-web cannot read it (%d)" % (label, t["error"]))
            continue
        with open(dumps[path]) as fh:
            mine = json.load(fh)
        if mine["recovered"]:
            fail("%s: the codec found it damaged" % label)
        compare_old(label, path, mine, t)
        ours_b = {b["name"].upper(): Counter(k for k in (kind(e) for e in b["entities"]) if k)
                  for b in mine["blocks"][2:]}
        their_b = {b["name"].upper(): Counter(k for k in (kind({"type": x}) for x in b["types"]) if k)
                   for b in t["blocks"] if b["name"].upper() != "*MODEL_SPACE"}
        if ours_b != their_b:
            fail("%s: blocks %s, libredwg-web %s" % (label, ours_b, their_b))
        compared["blocks"] += len(ours_b)

    # The older samples as the codec writes them in Release 12: libredwg-web reads them, and the
    # codec reads back the model space's entities per type, shapes among them.
    for path, dst in old_r12:
        label = os.path.basename(dst)
        if theirs[dst]["error"] >= 128:
            fail("%s: libredwg-web finds a critical error (%d)" % (label, theirs[dst]["error"]))
        with open(dumps[path]) as fh:
            want = Counter(e["type"] for e in model_space(json.load(fh)))
        with open(dst + ".json") as fh:
            back = json.load(fh)
        got = Counter(e["type"] for e in model_space(back))
        if back["recovered"] or got != want:
            fail("%s: the codec reads back %s, the sample holds %s" % (label, dict(got), dict(want)))
        compared["entities"] += sum(got.values())

    # The codec's Release 12 files (no handles): libredwg-web finds what the codec reads back.
    for dst in r12:
        label = os.path.basename(dst)
        t = theirs[dst]
        if t["error"] >= 128:
            fail("%s: libredwg-web finds a critical error (%d)" % (label, t["error"]))
            continue
        with open(dst + ".json") as fh:
            back = json.load(fh)
        if back["recovered"] or back["version"] != "AC1009":
            fail("%s: the codec does not read it back whole" % label)
        with open(os.path.join(out, os.path.basename(dst)[:-len("-AC1009.dwg")] + ".dxf.json")) as fh:
            compare_meshes(label, json.load(fh), back, t)
        # An insert of rows and columns is an INSERT in Release 12 (no MINSERT of its own).
        flat = [dict(e, grid=False) for e in model_space(back)]
        mine = Counter(k for k in (kind(e) for e in flat) if k)
        theirs_c = Counter(k for k in (kind(e) for e in t["entities"]) if k)
        if mine != theirs_c:
            fail("%s: libredwg-web finds %s, the codec %s" % (label, dict(theirs_c), dict(mine)))
        places = Counter((kind(e), tuple(round(c, 6) for p in e["points"] for c in p))
                         for e in with_vertices(flat) if kind(e))
        for e in t["entities"]:
            k = kind(e)
            if not k or not e["points"] or k in TWO_D or k in ("DIMENSION", "POLYLINE"):
                continue
            key = (k, tuple(round(c, 6) for p in e["points"] for c in p))
            if places[key] > 0:
                places[key] -= 1
                compared["points"] += len(e["points"])
            else:
                fail("%s: libredwg-web finds %s at %s, the codec has none there" % (label, k, e["points"][:2]))
        compare_layers(label, [dict(l, name=l["name"].upper()) for l in back["layers"]],
                       [dict(l, name=l["name"].upper()) for l in t["layers"]])
        ours_b = {b["name"].upper(): Counter(k for k in (kind(e) for e in b["entities"]) if k)
                  for b in back["blocks"][2:]}
        their_b = {b["name"].upper(): Counter(k for k in (kind({"type": x}) for x in b["types"]) if k)
                   for b in t["blocks"] if b["name"].upper() != "*MODEL_SPACE"}
        if ours_b != their_b:
            fail("%s: blocks %s, libredwg-web %s" % (label, ours_b, their_b))
        compared["entities"] += sum(mine.values())

    # The codec's files: libredwg-web reads them, and so does the codec, back equal.
    for f, v, dst in written:
        label = os.path.basename(dst)
        t = theirs[dst]
        if t["error"] >= 128:
            fail("%s: libredwg-web finds a critical error (%d)" % (label, t["error"]))
            continue
        with open(os.path.join(out, f + ".dxf.json")) as fh:
            source = json.load(fh)
        with open(dst + ".json") as fh:
            back = json.load(fh)
        dropped = NOT_IN_DWG | ({"HATCH"} if v == "AC1012" else set())
        if v == "AC1012":
            # R13 has no LWPOLYLINE: it comes back as a POLYLINE with its vertices and its end.
            for b in source["blocks"]:
                kept = []
                for e in b["entities"]:
                    if e["type"] == "LWPOLYLINE":
                        vertices = [{"type": "VERTEX", "points": [p], "handle": "", "layer": e["layer"]}
                                    for p in e["points"]]
                        e["type"], e["flags"], e["points"] = "POLYLINE", 0, []
                        kept += [e] + vertices + [{"type": "SEQEND", "points": [], "handle": "", "layer": e["layer"]}]
                    else:
                        kept.append(e)
                b["entities"] = kept
        model = next(b["handle"] for b in t["blocks"] if b["name"].upper() == "*MODEL_SPACE")
        src_model = [e for e in model_space(source) if e["type"] not in dropped]
        compare_entities(label, src_model, [e for e in t["entities"] if e["owner"] == model],
                         v < "AC1018")
        compare_layers(label, source["layers"], t["layers"])
        compare_meshes(label, source, back, t)
        compare_header(label, back, t)
        names = {b["name"] for b in source["blocks"]}
        other = {b["name"] for b in t["blocks"]}
        if {n.upper() for n in names} != {n.upper() for n in other}:
            fail("%s: blocks %s, libredwg-web %s" % (label, sorted(names), sorted(other)))
        # The codec's own reading of its file.
        for sb, bb in zip(source["blocks"], back["blocks"]):
            want = [(e["type"], e["points"]) for e in sb["entities"] if e["type"] not in dropped]
            got = [(e["type"], e["points"]) for e in bb["entities"]]
            if [w[0] for w in want] != [g[0] for g in got]:
                fail("%s %s: read back as %s, written %s" % (label, sb["name"],
                                                            Counter(g[0] for g in got), Counter(w[0] for w in want)))
            elif not all(close(w[1], g[1], False) for w, g in zip(want, got)):
                fail("%s %s: points differ when read back" % (label, sb["name"]))

    # The codec's 2004 copies of the samples: libredwg-web finds what it found in the originals.
    for path, copy in copies04:
        label = os.path.basename(copy)
        a, b = theirs[path], theirs[copy]
        if b["error"] >= 128:
            fail("%s: libredwg-web finds a critical error (%d)" % (label, b["error"]))
            continue
        # Proxies stay in the files they came from (the writer leaves them out and counts them).
        with open(dumps[path]) as fh:
            proxies = {e["type"] for blk in json.load(fh)["blocks"] for e in blk["entities"]
                       if e.get("proxy")}
        ca = Counter(k for k in (kind(e) for e in a["entities"]) if k and k not in proxies)
        cb = Counter(k for k in (kind(e) for e in b["entities"]) if k)
        if ca != cb:
            fail("%s: libredwg-web finds %s, in the original %s" % (label, dict(cb), dict(ca)))
        ba = {x["name"].upper(): Counter(t for t in x["types"] if t not in proxies)
              for x in a["blocks"]}
        bb = {x["name"].upper(): Counter(x["types"]) for x in b["blocks"]}
        if ba != bb:
            fail("%s: blocks %s, in the original %s" % (label, bb, ba))
        compared["copies"] += 1

    # The check values of the codec's 2007 files, computed here.
    for _, v, dst in written:
        if v == "AC1021":
            check_2007_values(os.path.basename(dst), dst)
    for _, copy in copies04:
        if copy.endswith(".copy2007.dwg"):
            check_2007_values(os.path.basename(copy), copy)
    if not compared["2007 pages"]:
        fail("no 2007 page was checked")

    import ezdxf
    for path, dxf, dump in as_dxf:
        label = os.path.basename(dxf)
        try:
            doc = ezdxf.readfile(dxf)
        except Exception as e:  # noqa: BLE001 - any failure of the reader is the finding
            fail("%s: ezdxf cannot read it: %s" % (label, e))
            continue
        audit = doc.audit()
        if audit.errors:
            fail("%s: audit errors: %s" % (label, [e.message for e in audit.errors[:5]]))
        with open(dump) as fh:
            mine = json.load(fh)
        # What the codec keeps as a proxy (a class it does not read) DXF holds as one.
        want = Counter("ACAD_PROXY_ENTITY" if e.get("proxy") else e["type"] for e in model_space(mine)
                       if e["type"] not in ("VERTEX", "SEQEND", "ATTRIB", "ENDBLK", "BLOCK"))
        got = Counter(e.dxftype() for e in doc.modelspace())
        if want != got:
            fail("%s: ezdxf finds %s, the codec read %s" % (label, dict(got), dict(want)))
        compared["dxf"] += 1

    # The SHAPEs of the older samples: ezdxf finds each where the codec read it, with a size and
    # named by its number (the shape file does not come with the drawing).
    for path, dxf in old_dxf:
        label = os.path.basename(dxf)
        try:
            doc = ezdxf.readfile(dxf)
        except Exception as e:  # noqa: BLE001 - any failure of the reader is the finding
            fail("%s: ezdxf cannot read it: %s" % (label, e))
            continue
        with open(dumps[path]) as fh:
            mine = json.load(fh)
        want = sorted(tuple(round(c, 9) for c in e["points"][0])
                      for e in model_space(mine) if e["type"] == "SHAPE")
        got = []
        for e in doc.modelspace().query("SHAPE"):
            if not e.dxf.name.isdigit() or not e.dxf.size > 0:
                fail("%s: ezdxf finds a SHAPE named %r of size %r" % (label, e.dxf.name, e.dxf.size))
            got.append(tuple(round(c, 9) for c in e.dxf.insert))
        if sorted(got) != want:
            fail("%s: ezdxf finds shapes at %s, the codec read them at %s" % (label, sorted(got), want))
        compared["shapes"] += len(want)
    if old_dxf and not compared["shapes"]:
        fail("the older samples gave no SHAPE to compare")


if __name__ == "__main__":
    main(*sys.argv[1:6])
    print("dwg_check: %d entities, %d meshes, %d points, %d header values, %d previews, "
          "%d refusals, %d blocks, %d DWG and %d DXF copies, %d shapes, %d 2007 pages compared; "
          "%s" % (
        compared["entities"], compared["meshes"], compared["points"], compared["header"],
        compared["previews"],
        compared["refusals"], compared["blocks"], compared["copies"],
        compared["dxf"], compared["shapes"], compared["2007 pages"], "%d faults" % len(failures) if failures else "every file agrees"))
    sys.exit(1 if failures else 0)
