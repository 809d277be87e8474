#!/usr/bin/env python3
"""The drawings of the exchange-model scenario (tests/e2e/dwgmodel_test.cpp) and what it checks
apart from the program:

    dwgmodel_check.py make DIR         writes DIR/line-field.dxf (1000 lines over 10 x 8 m) and
                                       DIR/mesh-plan.dxf (a 4 x 3 polygon mesh, two 3D faces and a
                                       5 x 4 m frame of lines), both in millimetres
    dwgmodel_check.py model FILE.zr +LINE.. -TEXT..
                                       the exchange model a saved drawing carries, read by the
                                       reader of the stored form (tests/custom/dwgdirect/
                                       dwg_model.py): one line a block, its classes counted; each
                                       +LINE must be listed, no listed line may contain a -TEXT
    dwgmodel_check.py make-linked DIR  writes DIR/linked-a.dxf (a 5 x 4 m frame) and
                                       DIR/linked-b.dxf (the frame with its diagonals and a
                                       cross through its middle)
    dwgmodel_check.py make-frames DIR WINDIR VERSION
                                       writes DIR/frame-plan.dxf (a 5 x 4 m frame with a cross)
                                       and DIR/frames-VERSION.zr, a drawing of that file version
                                       (304 or 316) holding two drawing frames as that version
                                       stored them: one of WINDIR\\frame-plan.dxf at (4, 5), one
                                       of WINDIR\\gone-plan.dxf (no such file) at (11, 5)
    dwgmodel_check.py frames FILE.zr WINPATH..
                                       the saved drawing holds no frame, one ACad3 object for each
                                       WINPATH and a model section whose drawings, all linked,
                                       name exactly the WINPATHs
    dwgmodel_check.py objects FILE.zr CLASS=N..
                                       the saved drawing holds N objects of each package:class
                                       (tests/std/common/stddrawing.py reads their heads)
    dwgmodel_check.py imported FILE.zr SOURCE.dxf
                                       a drawing saved on the toolkit route with SOURCE imported
                                       unlinked: the model section at the head of StdCommon's
                                       section A (read by tests/std/common/acad_section.py) holds
                                       SOURCE's layers, line types and blocks as ezdxf reads them,
                                       and the drawing one part (an ACad3Block object) for each of
                                       SOURCE's model-space entities
    dwgmodel_check.py export FILE.dxf  ezdxf reads the export: a clean audit, the polygon mesh of
                                       4 x 3 vertices with the grid's shape, the two 3D faces and
                                       the frame's four lines, none of the line field's
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "std", "common"))
sys.path.insert(0, os.path.join(HERE, "..", "custom", "dwgdirect"))

FIELD_LINES = 1000
MESH_M, MESH_N, CELL = 4, 3, 1000.0


def mesh_height(m, n):
    return 100.0 * ((m + n) % 2)


def make(folder):
    import ezdxf

    field = ezdxf.new("R2000")
    field.header["$INSUNITS"] = 4
    msp = field.modelspace()
    for i in range(FIELD_LINES):
        y = 8000.0 * i / (FIELD_LINES - 1)
        msp.add_line((0, y), (10000, y))
    field.saveas(os.path.join(folder, "line-field.dxf"))

    plan = ezdxf.new("R2000")
    plan.header["$INSUNITS"] = 4
    msp = plan.modelspace()
    for a, b in (((0, 0), (5000, 0)), ((5000, 0), (5000, 4000)), ((5000, 4000), (0, 4000)),
                 ((0, 4000), (0, 0))):
        msp.add_line(a, b)
    mesh = msp.add_polymesh((MESH_M, MESH_N))
    for m in range(MESH_M):
        for n in range(MESH_N):
            mesh.set_mesh_vertex((m, n), (500 + m * CELL, 500 + n * CELL, mesh_height(m, n)))
    msp.add_3dface([(4000, 500, 0), (4800, 500, 0), (4800, 1300, 0), (4000, 1300, 0)])
    msp.add_3dface([(4000, 1500, 0), (4800, 1500, 0), (4400, 2300, 0)])
    plan.saveas(os.path.join(folder, "mesh-plan.dxf"))


def make_linked(folder):
    import ezdxf

    frame = [((0, 0), (5000, 0)), ((5000, 0), (5000, 4000)), ((5000, 4000), (0, 4000)),
             ((0, 4000), (0, 0))]
    more = [((0, 0), (5000, 4000)), ((0, 4000), (5000, 0)), ((2500, 0), (2500, 4000)),
            ((0, 2000), (5000, 2000))]
    for name, lines in (("linked-a.dxf", frame), ("linked-b.dxf", frame + more)):
        doc = ezdxf.new("R2000")
        doc.header["$INSUNITS"] = 4
        msp = doc.modelspace()
        for a, b in lines:
            msp.add_line(a, b)
        doc.saveas(os.path.join(folder, name))


FRAME_SYMBOLS = [(2001, "StdCommon:property(ACad)")]


def frame_object(w, ident, path, position, version):
    """An ACadFrame record as the objects section of a 304 or 316 drawing holds it: no snaps,
    attaches or connections, one property (the frame: its file, then below 305 one double, the
    drawing units per metre, from 305 on the scale and the unit in metres, and a word)."""
    w.byte(1), w.byte(35), w.int(0x767931EA), w.int(ident)
    w.byte(38), w.str("StdCommon"), w.byte(20), w.str("ACadFrame")
    w.byte(21), w.int(0), w.byte(39), w.int(0xFFFF)
    w.byte(22), w.point(*position), w.byte(23), w.real(0.0), w.byte(24), w.bool(0)
    for tag in (25, 27, 28):
        w.byte(1), w.byte(tag), w.int(0), w.byte(2)
    w.byte(1), w.byte(29), w.int(1)
    w.int(FRAME_SYMBOLS[0][0])
    w.str(path)
    if version < 305:
        w.real(1000.0)
    else:
        w.real(1.0)
        w.real(0.001)
    w.int(0)
    w.byte(2)
    w.byte(36), w.int(0xD9DAAF10)


def frames_drawing(folder_win, version):
    import stddrawing

    w = stddrawing.Writer()
    w.data += bytes(128)
    words = [0] * 32
    words[0] = version
    # Package sections A and B: no package data, empty directories.
    words[1] = w.at()
    w.int(0)
    words[2] = w.at()
    w.int(0)
    words[3] = w.at()
    w.byte(1), w.byte(31), w.byte(1), w.byte(33), w.point(-1.0, -1.0), w.byte(2)
    w.byte(1), w.byte(34), w.real(50.0), w.byte(2), w.byte(2)
    w.byte(37), w.int(0x343FD5B8), w.int(0), w.byte(37), w.int(0x35710308)
    w.byte(18), w.int(0xC5F909DF)
    frames = [(folder_win + "\\frame-plan.dxf", (4.0, 5.0)),
              (folder_win + "\\gone-plan.dxf", (11.0, 5.0))]
    for i, (path, at) in enumerate(frames):
        frame_object(w, 0x10000 + 0x40 * i, path, at, version)
    w.byte(19), w.int(0x7E8C49B3), w.int(len(frames))
    words[8] = len(frames)
    words[4] = w.at()
    w.byte(1), w.byte(30), w.int(0x76741E70), w.int(len(FRAME_SYMBOLS))
    for ident, name in FRAME_SYMBOLS:
        w.int(ident)
        w.str(name)
    w.byte(2)
    words[5], words[6] = stddrawing.PLAIN_MAGIC
    w.data[0:128] = b"".join(struct.pack(">I", v) for v in words)
    return bytes(w.data)


def make_frames(folder, folder_win, version):
    import ezdxf

    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    for a, b in (((0, 0), (5000, 0)), ((5000, 0), (5000, 4000)), ((5000, 4000), (0, 4000)),
                 ((0, 4000), (0, 0)), ((0, 0), (5000, 4000)), ((0, 4000), (5000, 0))):
        msp.add_line(a, b)
    doc.saveas(os.path.join(folder, "frame-plan.dxf"))
    with open(os.path.join(folder, "frames-%d.zr" % version), "wb") as f:
        f.write(frames_drawing(folder_win, version))


def frames(path, wants):
    import acad_section
    import stddrawing

    data = stddrawing.plain_drawing(open(path, "rb").read())
    problems = objects(path, ["StdCommon:ACad3=%d" % len(wants), "StdCommon:ACadFrame=0"])
    words = struct.unpack(">32i", data[:128])
    r = stddrawing.Reader(data, words[1])
    entries = []
    for _ in range(r.int("directory count")):
        r.int("directory mark")
        entries.append((r.str("package name"), r.int("package offset")))
    at = [o for name, o in entries if name == "StdCommon"]
    if not at:
        return problems + ["no StdCommon entry in section A's directory %s" % entries]
    model, _ = acad_section.read_model(data, at[0])
    if not model["present"]:
        return problems + ["the drawing carries no model"]
    details = model["details"]
    print("drawings:", details)
    got = sorted(d["path"].lower() for d in details)
    if got != sorted(w.lower() for w in wants):
        problems.append("drawings %s, not %s" % (got, sorted(wants)))
    problems += ["%s is not linked" % d["path"] for d in details if not d["linked"]]
    return problems


def objects(path, wants):
    import stddrawing

    names = stddrawing.objects_of(open(path, "rb").read())
    counts = {}
    for n in names:
        counts[n] = counts.get(n, 0) + 1
    print("objects:", sorted(counts.items()))
    problems = []
    for want in wants:
        name, n = want.rsplit("=", 1)
        if counts.get(name, 0) != int(n):
            problems.append("%s: %d, not %s" % (name, counts.get(name, 0), n))
    return problems


def imported(path, source):
    import ezdxf

    import acad_section
    import stddrawing

    data = stddrawing.plain_drawing(open(path, "rb").read())
    words = struct.unpack(">32i", data[:128])
    r = stddrawing.Reader(data, words[1])
    entries = []
    for _ in range(r.int("directory count")):
        if r.int("directory mark") & 0xFFFFFFFF != stddrawing.DIRECTORY_MARK:
            return ["section A's directory lost its mark"]
        entries.append((r.str("package name"), r.int("package offset")))
    at = [o for name, o in entries if name == "StdCommon"]
    if not at:
        return ["no StdCommon entry in section A's directory %s" % entries]
    model, _ = acad_section.read_model(data, at[0])
    if not model["present"]:
        return ["the drawing carries no model"]
    doc = ezdxf.readfile(source)
    layouts = ("*model_space", "*paper_space")
    want = {"layers": sorted(l.dxf.name for l in doc.layers),
            "line types": sorted(t.dxf.name for t in doc.linetypes),
            "blocks": sorted(b.name for b in doc.blocks if not b.name.lower().startswith(layouts))}
    got = {"layers": sorted(l["name"] for l in model["layers"].values()),
           "line types": sorted(model["linetypes"]),
           "blocks": sorted(b["name"] for b in model["blocks"])}
    problems = ["%s: %s, ezdxf %s" % (k, got[k], want[k]) for k in want if got[k] != want[k]]
    parts = stddrawing.objects_of(data).count("StdCommon:ACad3Block")
    entities = len(doc.modelspace())
    print("%s: %s; %d parts" % (path, "; ".join("%s %s" % kv for kv in sorted(got.items())), parts))
    if parts != entities:
        problems.append("%d parts for %d entities" % (parts, entities))
    return problems


def model(path, wants):
    import dwg_model
    import stddrawing

    data = stddrawing.plain_drawing(open(path, "rb").read())
    at = struct.unpack(">32i", data[:128])[15]
    if at <= 0:
        return ["%s carries no exchange model" % path]
    # The section's word: 1, then the model (0: the section holds none).
    word = struct.unpack(">i", data[at:at + 4])[0]
    if word == 0:
        return ["%s carries no exchange model" % path]
    if word == 1:
        at += 4
    root, _ = dwg_model.read_root(data, at)
    lines = dwg_model.block_lines(root)
    print("\n".join(lines))
    problems = []
    for want in wants:
        if want.startswith("+") and want[1:] not in lines:
            problems.append("no block line %r" % want[1:])
        if want.startswith("-"):
            problems += ["%r lists %r" % (line, want[1:]) for line in lines if want[1:] in line]
    return problems


def export(path):
    import ezdxf
    from ezdxf.math import Vec3

    doc = ezdxf.readfile(path)
    problems = ["audit: %s" % e.message for e in doc.audit().errors]
    entities = [e for layout in doc.blocks for e in layout]
    counts = {}
    for e in entities:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    print("kinds:", sorted(counts.items()))
    meshes = [e for e in entities if e.dxftype() == "POLYLINE" and e.is_polygon_mesh]
    if len(meshes) != 1:
        return problems + ["%d polygon meshes, not 1" % len(meshes)]
    mesh = meshes[0]
    if (mesh.dxf.m_count, mesh.dxf.n_count) != (MESH_M, MESH_N):
        return problems + ["a mesh of %d x %d" % (mesh.dxf.m_count, mesh.dxf.n_count)]
    points = [Vec3(v.dxf.location) for v in mesh.vertices]
    # The export places and scales the drawing: the grid keeps its shape against its first point.
    base, unit = points[0], abs((points[MESH_N] - points[0]).x) / CELL
    for m in range(MESH_M):
        for n in range(MESH_N):
            want = Vec3(m * CELL, n * CELL, mesh_height(m, n) - mesh_height(0, 0)) * unit
            got = points[m * MESH_N + n] - base
            if not got.isclose(want, abs_tol=1e-6 * CELL * unit + 1e-9):
                problems.append("vertex (%d, %d) at %s, not %s" % (m, n, got, want))
    for kind, n in (("3DFACE", 2), ("LINE", 4)):
        if counts.get(kind, 0) != n:
            problems.append("%s: %d, not %d" % (kind, counts.get(kind, 0), n))
    return problems


def main(argv):
    if argv[0] == "make-frames":
        make_frames(argv[1], argv[2], int(argv[3]))
        return 0
    if argv[0] == "frames":
        problems = frames(argv[1], argv[2:])
    elif argv[0] in ("make", "make-linked"):
        (make if argv[0] == "make" else make_linked)(argv[1])
        return 0
    elif argv[0] == "model":
        problems = model(argv[1], argv[2:])
    elif argv[0] == "objects":
        problems = objects(argv[1], argv[2:])
    elif argv[0] == "imported":
        problems = imported(argv[1], argv[2])
    else:
        problems = export(argv[1])
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
