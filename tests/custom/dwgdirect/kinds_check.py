#!/usr/bin/env python3
"""What the exchange model shows of each imported entity, against ezdxf's reading of the same
DXF fixture.

test_custom (DwgKinds) writes, for each fixture, one JSON line per entity of the drawing's own
block: its kind, the strokes it draws (entity coordinates), the number of filled areas and the
values of its kind. Each line must match one entity of that kind in ezdxf's model space, one to
one, within 1e-9 (points on curves: on the true curve, the tessellation's points included), and
every entity of a kind the model has a class for must be matched. An ellipse's points are
ezdxf's ConstructionEllipse vertices at rising parameters from its start to its end; a
LWPOLYLINE's bulged segments lie on ezdxf's bulge_to_arc arcs between their vertices, and it ends
where its closed flag says.

The model's own record tree written as DXF 2000 (<fixture>-exported.dxf): ezdxf's audit finds no
error, and it holds as many entities of each kind as the fixture, every dimension an insert of
its block, and one insert more, the drawing's own.

The same tree written as DWG 2000 (<fixture>-exported.dwg) is read by libredwg-web
(tests/libs/dwg/libredwg_read.mjs, its modules under $ZR_CACHE/npm): no error, the blocks and
layers the DXF copy has, and its model space's one insert.

The page kinds.pdf that DwgShapes drew: pdftotext finds its texts (the umlaut, "\u00b2" and
the decoded degree sign included), and poppler's rendering is dark inside its solid and its
solid hatch, light in the hatch's hole, and inked along its circle, arc, spline (through its fit
points) and bulged polyline, not at their middles.

Usage: kinds_check.py FIXTURES ARTIFACTS SAMPLE_PLAN
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf.math import OCS, Vec3, bulge_to_arc
from ezdxf.proxygraphic import ProxyGraphic

TOL = 1e-9
# The kinds that come in as proxies: their graphics in a block of their own, exported as an
# insert of it.
LEFT = {"TOLERANCE", "3DSOLID", "REGION", "BODY", "ARCALIGNEDTEXT", "ACAD_PROXY_ENTITY"}
# Our class ids of the entities a proxy's graphics become, by ezdxf's kinds.
GRAPHIC_CLASS = {"CIRCLE": 109, "ARC": 108, "POLYLINE": 119}
# The model's dimension classes in order (type ids 121 to 127) by the DXF dimension type.
DIM_CLASS = {0: 2, 1: 0, 2: 5, 3: 4, 4: 3, 5: 6, 6: 1}


def near(a, b, tol=TOL):
    return Vec3(a).isclose(Vec3(b), abs_tol=tol)


def same_points(ours, theirs):
    return len(ours) == len(theirs) and all(near(a, b) for a, b in zip(ours, theirs))


def kind_of(e):
    t = e.dxftype()
    if t == "POLYLINE":
        if e.is_polygon_mesh:
            return "POLYMESH"
        if e.is_poly_face_mesh:
            return "POLYFACE"
        return "POLYLINE3D" if e.is_3d_polyline else "POLYLINE2D"
    return t


def on_segments(p, pieces):
    """Whether p lies on one of the lines and arcs (WCS) that ezdxf explodes a polyline into."""
    p = Vec3(p)
    for v in pieces:
        if v.dxftype() == "LINE":
            a, b = Vec3(v.dxf.start), Vec3(v.dxf.end)
            d = b - a
            t = 0 if d.magnitude < 1e-15 else max(0, min(1, (p - a).dot(d) / d.dot(d)))
            if (a + d * t).isclose(p, abs_tol=TOL):
                return True
        else:
            ocs = v.ocs()
            centre = ocs.to_wcs(v.dxf.center)
            if abs((p - centre).magnitude - v.dxf.radius) > TOL:
                continue
            local = ocs.from_wcs(p) - Vec3(v.dxf.center)
            angle = math.degrees(math.atan2(local.y, local.x)) % 360
            s, e = v.dxf.start_angle % 360, v.dxf.end_angle % 360
            span = (e - s) % 360 or 360
            if (angle - s) % 360 <= span + 1e-6 or abs((angle - s) % 360 - 360) < 1e-6:
                return True
    return False


def check_polyline(ours, e):
    pieces = list(e.virtual_entities())
    points = ours["strokes"][0] if ours["strokes"] else []
    if not points or not all(on_segments(p, pieces) for p in points):
        return "a point off the polyline"
    if e.dxftype() == "LWPOLYLINE":
        ocs = e.ocs()
        corners = [ocs.to_wcs(Vec3(x, y, e.dxf.elevation)) for x, y, *_ in e.get_points("xyseb")]
        wide = any(s > 0 or w > 0 for _, _, s, w, _ in e.get_points("xyseb")) or e.dxf.const_width > 0
    else:
        corners = [v.dxf.location for v in e.vertices]
        wide = any(v.dxf.start_width > 0 or v.dxf.end_width > 0 for v in e.vertices)
    if not all(any(near(c, p) for p in points) for c in corners):
        return "a vertex left out"
    if (ours["fills"] > 0) != wide:
        return "widths filled %d" % ours["fills"]
    if e.dxftype() == "LWPOLYLINE":
        return check_bulges(points, e)
    return None


def check_bulges(points, e):
    """Each bulged segment of a LWPOLYLINE against ezdxf's bulge_to_arc: the points from its
    start vertex to its end vertex lie on that arc within its angles; a closed one ends where it
    starts, an open one at its last vertex."""
    ocs = e.ocs()
    vertices = [(Vec3(x, y), b) for x, y, _, _, b in e.get_points("xyseb")]
    local = [ocs.from_wcs(Vec3(p)) for p in points]
    ends = vertices[0][0], (vertices[0][0] if e.closed else vertices[-1][0])
    if not (local[0].replace(z=0).isclose(ends[0], abs_tol=TOL) and
            local[-1].replace(z=0).isclose(ends[1], abs_tol=TOL)):
        return "the closed flag: ends %s %s" % (local[0], local[-1])
    segments = list(zip(vertices, vertices[1:] + ([vertices[0]] if e.closed else [])))
    at = 0
    for (a, bulge), (b, _) in segments:
        # The points of this segment: from a to the next point at b.
        start = next((i for i in range(at, len(local)) if local[i].replace(z=0).isclose(a, abs_tol=TOL)), None)
        stop = next((i for i in range(start + 1, len(local)) if local[i].replace(z=0).isclose(b, abs_tol=TOL)),
                    None) if start is not None else None
        if start is None or stop is None:
            return "segment %s to %s not found" % (a, b)
        at = stop
        if abs(bulge) < 1e-12:
            if stop != start + 1:
                return "a straight segment with points between"
            continue
        centre, a0, a1, radius = bulge_to_arc(a, b, bulge)
        sweep = (a1 - a0) % (2 * math.pi)
        for q in local[start:stop + 1]:
            d = q.replace(z=0) - Vec3(centre)
            if abs(d.magnitude - radius) > TOL:
                return "a bulge's point %s off bulge_to_arc's circle" % q
            if (math.atan2(d.y, d.x) - a0) % (2 * math.pi) > sweep + 1e-9 and \
                    abs((math.atan2(d.y, d.x) - a0) % (2 * math.pi) - 2 * math.pi) > 1e-9:
                return "a bulge's point %s outside bulge_to_arc's angles" % q
        if stop - start < 3:
            return "a bulge of %d points" % (stop - start + 1)
    return None


def text_box(e, shown):
    """The box a text takes by our rule (0.8 height a character, times the width factor), placed
    on ezdxf's insertion and alignment points, its top leant by the obliquing angle."""
    from ezdxf.enums import TextEntityAlignment
    h = e.dxf.height
    align, p1, p2 = e.get_placement()
    if align in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT):
        u = (Vec3(p2) - Vec3(p1)).replace(z=0)
        w, u, origin = u.magnitude, u.normalize(), Vec3(p1)
    else:
        u = Vec3.from_deg_angle(e.dxf.rotation)
        w = 0.8 * h * e.dxf.width * len(shown)
        halign, valign = e.dxf.halign, e.dxf.valign
        along = {1: 0.5, 4: 0.5, 2: 1.0}.get(halign, 0.0)
        up = 0.5 if halign == 4 or valign == 2 else 1.0 if valign == 3 else 0.0
        if halign or valign:  # ezdxf's first point is then the alignment point
            origin = Vec3(p1) - u * (w * along) - Vec3(-u.y, u.x, 0) * (h * up)
        else:
            origin = Vec3(p1)
    top = Vec3(-u.y, u.x, 0) * h + u * (math.tan(math.radians(e.dxf.oblique)) * h)
    return [origin, origin + u * w, origin + u * w + top, origin + top, origin]


def check(ours, e):
    k = ours["kind"]
    s = ours.get("strokes", [])
    first = s[0] if s else []
    if k == "LINE":
        return None if same_points(first, [e.dxf.start, e.dxf.end]) else "ends"
    if k == "POINT":
        return None if near(first[0], e.dxf.location) else "position"
    if k in ("CIRCLE", "ARC"):
        ocs = e.ocs()
        centre = ocs.to_wcs(e.dxf.center)
        if abs(ours["radius"] - e.dxf.radius) > TOL:
            return "radius"
        if not all(abs((Vec3(p) - centre).magnitude - e.dxf.radius) < TOL for p in first):
            return "a point off the circle"
        if not all(abs((Vec3(p) - centre).dot(ocs.uz)) < TOL for p in first):
            return "a point off the plane"
        if k == "ARC" and not (near(first[0], e.start_point) and near(first[-1], e.end_point)):
            return "arc ends %s %s against %s %s" % (first[0], first[-1], e.start_point, e.end_point)
        if e.dxf.thickness and len(s) < 3:
            return "no sides for the thickness"
        return None
    if k == "ELLIPSE":
        # Each point is ezdxf's ConstructionEllipse vertex at its own parameter, the parameters
        # rising from the start to the end.
        ce = e.construction_tool()
        params = list(ce.params_from_vertices([Vec3(p) for p in first]))
        for p, t in zip(first, params):
            if not near(p, list(ce.vertices([t]))[0]):
                return "a point off the ellipse at parameter %g" % t
        span = (ce.end_param - ce.start_param) % (2 * math.pi) or 2 * math.pi
        along = [(t - ce.start_param) % (2 * math.pi) for t in params[1:-1]]
        if any(b <= a or b >= span for a, b in zip([0.0] + along, along)):
            return "parameters not rising within the ellipse's range"
        return None if near(first[0], ce.start_point) and near(first[-1], ce.end_point) else "ends"
    if k in ("LWPOLYLINE", "POLYLINE2D"):
        return check_polyline(ours, e)
    if k == "POLYLINE3D":
        points = [v.dxf.location for v in e.vertices]
        if e.is_closed:
            points.append(points[0])
        return None if same_points(first, points) else "vertices"
    if k == "POLYMESH":
        return None if len(s) == e.dxf.m_count + e.dxf.n_count else "rows and columns"
    if k == "POLYFACE":
        vertices = [Vec3(v.dxf.location) for v in e.vertices if v.is_poly_face_mesh_vertex]
        ends = all(any(near(p, v) for v in vertices) for stroke in s for p in stroke)
        return None if s and ends else "edges"
    if k in ("SOLID", "TRACE"):
        corners = list(e.wcs_vertices())
        if len(corners) > 3 and near(corners[-1], corners[0]):
            corners.pop()
        return None if same_points(ours["corners"], corners) and ours["fills"] == 1 else "corners"
    if k == "3DFACE":
        shown = list(e.get_edges_visibility())
        corners = e.wcs_vertices()
        if near(corners[3], corners[2]):
            shown = shown[:3]
        return None if len(s) == sum(shown) else "edges %d" % len(s)
    if k == "SPLINE":
        through = e.fit_points if len(e.fit_points) >= 2 else e.control_points
        return None if same_points(first, list(through)) else "points"
    if k == "TEXT":
        if ours["text"] != e.dxf.text:
            return "text"
        align, p1, p2 = e.get_placement()
        if not near(ours["insert"], e.dxf.insert):
            return "insertion"
        if ours["halign"] != e.dxf.halign or ours["valign"] != e.dxf.valign:
            return "justification"
        if (ours["halign"] or ours["valign"]) and not near(ours["align"], p2 if p2 is not None else p1):
            return "alignment point"
        if abs(ours["width"] - e.dxf.width) > TOL or abs(ours["oblique"] - math.radians(e.dxf.oblique)) > TOL:
            return "width factor or lean"
        box = text_box(e, ours["shown"])
        return None if same_points(first, box) else "box %s against %s" % (first, box)
    if k == "MTEXT":
        return None if ours["lines"] == e.plain_text(split=True) else "lines %s" % ours["lines"]
    if k in ("RAY", "XLINE"):
        return None if near(ours["base"], e.dxf.start) and near(ours["direction"], e.dxf.unit_vector) else "axis"
    if k == "DIMENSION":
        # The model keeps an anonymous block's name without its number ("*D").
        if not ours["block"] or not e.dxf.geometry.startswith(ours["block"]):
            return "block %s" % ours["block"]
        if ours["type"] != DIM_CLASS[e.dimtype]:
            return "class %d" % ours["type"]
        if ours["box"] is None:
            return "nothing shown"
        lo, hi = Vec3(ours["box"][0]), Vec3(ours["box"][1])
        for v in e.doc.blocks.get(e.dxf.geometry):
            if v.dxftype() == "LINE":
                for p in (Vec3(v.dxf.start), Vec3(v.dxf.end)):
                    if not (lo.x - TOL <= p.x <= hi.x + TOL and lo.y - TOL <= p.y <= hi.y + TOL):
                        return "a line of the block outside the extent"
        return None
    if k == "HATCH":
        from ezdxf import path as ezpath
        rings = [[Vec3(p) for p in q.flattening(0.01)] for q in ezpath.from_hatch(e)]
        if len(s) != len(rings) or ours["solid"] != bool(e.dxf.solid_fill):
            return "loops %d against %d" % (len(s), len(rings))
        if ours["pattern"] != e.dxf.pattern_name:
            return "pattern"
        g = e.gradient
        if g is None:
            if ours["gradient"] or ours["gradient_fill"] != -1:
                return "a gradient"
        else:
            theirs = [(c[0] << 16) | (c[1] << 8) | c[2] for c in (g.color1, g.color2)]
            if ours["gradient"] != theirs:
                return "gradient colours %s" % ours["gradient"]
            # Filled halfway between the two (red in the low byte).
            mid = [round((a + b) / 2 + 1e-9) for a, b in zip(g.color1, g.color2)]
            if ours["gradient_fill"] != mid[0] | mid[1] << 8 | mid[2] << 16:
                return "gradient fill %x" % ours["gradient_fill"]
        z = e.dxf.elevation.z
        if not all(abs(Vec3(e.ocs().from_wcs(p)).z - z) < TOL for stroke in s for p in stroke):
            return "boundary off the elevation"

        def shoelace(ring):
            return abs(sum(a.x * b.y - b.x * a.y for a, b in zip(ring, ring[1:] + ring[:1]))) / 2

        def inside(p, ring):  # even-odd, an independent test
            c = False
            for a, b in zip(ring, ring[1:] + ring[:1]):
                if (a.y > p.y) != (b.y > p.y) and p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y):
                    c = not c
            return c

        area = 0
        for i, ring in enumerate(rings):
            depth = sum(inside(ring[0], other) for j, other in enumerate(rings) if j != i)
            area += -shoelace(ring) if depth % 2 else shoelace(ring)
        if abs(area - ours["area"]) > 0.01 * abs(area) + 1e-9:
            return "area %g against %g" % (ours["area"], area)
        # A pattern's strokes: as long together as ezdxf's hatching lines of the same loops.
        if not e.dxf.solid_fill:
            from ezdxf.render import hatching
            theirs = sum((Vec3(b) - Vec3(a)).magnitude for a, b in hatching.hatch_entity(e))
            if abs(theirs - ours["pattern_length"]) > 0.02 * theirs + 1e-6:
                return "pattern strokes %g long against %g" % (ours["pattern_length"], theirs)
        return None
    if k == "PROXY":
        if e.dxftype() != ours["dxf"]:
            return "kind"
        theirs = list(ProxyGraphic(e.proxy_graphic, e.doc).virtual_entities()) if e.proxy_graphic else []
        if len(theirs) != len(ours["graphics"]):
            return "%d graphics, ezdxf %d" % (len(ours["graphics"]), len(theirs))
        for (cls, colour, strokes), v in zip(ours["graphics"], theirs):
            t = v.dxftype()
            if GRAPHIC_CLASS.get(t) != cls or v.dxf.get("color", 256) != colour:
                return "graphic %s %d colour %d" % (t, cls, colour)
            points = [p for st in strokes for p in st]
            if t in ("CIRCLE", "ARC"):
                if not all(abs((Vec3(p) - Vec3(v.dxf.center)).magnitude - v.dxf.radius) < TOL for p in points):
                    return "a point off the graphic's %s" % t
                if t == "ARC" and not (near(points[0], v.start_point) and near(points[-1], v.end_point)):
                    return "the graphic's arc ends"
            else:
                corners = [x.dxf.location for x in v.vertices]
                if v.is_closed:
                    corners.append(corners[0])
                if not same_points(points, corners):
                    return "the graphic's polyline"
        return None
    if k == "MLINE":
        # Each element line's segments are the lines ezdxf takes the multiline apart into.
        theirs = [(Vec3(v.dxf.start), Vec3(v.dxf.end)) for v in e.virtual_entities() if v.dxftype() == "LINE"]
        ours = [(Vec3(a), Vec3(b)) for line in s for a, b in zip(line, line[1:])]
        if len(ours) != len(theirs):
            return "%d segments, ezdxf %d" % (len(ours), len(theirs))
        for a, b in ours:
            if not any(near(a, c) and near(b, d) for c, d in theirs):
                return "segment %s-%s" % (a, b)
        return None
    if k == "LEADER":
        if not same_points(ours["vertices"], list(e.vertices)):
            return "vertices"
        return None if ours["type"] == e.dxf.annotation_type else "annotation type"
    if k == "INSERT":
        theirs = sorted((a.dxf.tag, a.dxf.text, tuple(a.dxf.insert)) for a in e.attribs)
        ours = sorted((t, v, tuple(p)) for t, v, p, _ in ours["attribs"])
        if [(t, v) for t, v, _ in ours] != [(t, v) for t, v, _ in theirs]:
            return "attributes %s" % ours
        return None if all(near(a[2], b[2]) for a, b in zip(ours, theirs)) else "attribute places"
    return "unknown kind"


def all_kinds(doc):
    counts = {}
    for layout in doc.blocks:  # the model and paper spaces among them
        for e in layout:
            counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    return counts


def check_export(source, written):
    doc = ezdxf.readfile(written)
    auditor = doc.audit()
    failures = ["%s: audit: %s" % (written, e.message) for e in auditor.errors]
    want, got = all_kinds(ezdxf.readfile(source)), all_kinds(doc)
    source_doc = ezdxf.readfile(source)
    proxies = sum(want.pop(kind, 0) for kind in LEFT)
    want.pop("LEADER", None)  # leaders are carried, not exported
    # A proxy's graphics go out in its block.
    for e in source_doc.modelspace():
        if e.dxftype() in LEFT and e.proxy_graphic:
            for v in ProxyGraphic(e.proxy_graphic, source_doc).virtual_entities():
                want[v.dxftype()] = want.get(v.dxftype(), 0) + 1
    want["INSERT"] = want.get("INSERT", 0) + want.pop("DIMENSION", 0) + proxies + 1
    want.pop("ATTRIB", None), got.pop("ATTRIB", None)  # the inserts' values: compared below
    want.pop("SEQEND", None), got.pop("SEQEND", None)
    want.pop("VERTEX", None), got.pop("VERTEX", None)
    if want != got:
        failures.append("%s holds %s, the fixture %s" % (written, sorted(got.items()), sorted(want.items())))
    values = lambda d: sorted((a.dxf.tag, a.dxf.text) for i in d.modelspace().query("INSERT") for a in i.attribs)
    inner = [(a.dxf.tag, a.dxf.text) for b in doc.blocks for i in b.query("INSERT") for a in i.attribs]
    theirs = sorted(values(ezdxf.readfile(source)))
    if sorted(values(doc) + inner) != theirs:
        failures.append("%s: the attribute values differ" % written)
    # Each hatch's loops go out as they came: polyline loops with their vertices and bulges, edge
    # loops with their edges' kinds.
    def loops(d):
        found = []
        for layout in d.blocks:
            for h in layout.query("HATCH"):
                kinds = []
                for p in h.paths:
                    if not hasattr(p, "edges"):  # a polyline path
                        kinds.append(("polyline", len(p.vertices), any(abs(v[2]) > 1e-12 for v in p.vertices)))
                    else:
                        kinds.append(("edges",) + tuple(g.type.name for g in p.edges))
                found.append(tuple(kinds))
        return sorted(found)
    if loops(doc) != loops(source_doc):
        failures.append("%s: hatch loops %s, the fixture's %s" % (written, loops(doc), loops(source_doc)))
    return failures


def check_dwg(written_dxf, written_dwg):
    import json
    cache = os.environ.get("ZR_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "dravik")
    modules = os.path.join(cache, "npm", "libredwg-web", "node_modules")
    reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "libs", "dwg",
                          "libredwg_read.mjs")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "read.json")
        run = subprocess.run(["node", reader, modules, out, written_dwg], capture_output=True,
                             text=True, timeout=600)
        if run.returncode != 0:
            return ["libredwg-web did not read %s: %s" % (written_dwg, run.stderr[-400:])]
        dump = json.load(open(out))[0]
    if dump.get("error", 255) >= 128:
        return ["libredwg-web cannot read %s: %s" % (written_dwg, dump.get("error"))]
    doc = ezdxf.readfile(written_dxf)
    failures = []
    names = {b["name"].upper() for b in dump["blocks"]}
    want = {b.name.upper() for b in doc.blocks if not b.name.startswith("*")}
    if not want <= names:
        failures.append("%s lacks the blocks %s" % (written_dwg, sorted(want - names)))
    layers = {l["name"].upper() for l in dump["layers"]}
    if {l.dxf.name.upper() for l in doc.layers} != layers:
        failures.append("%s has other layers" % written_dwg)
    if [e["type"] for e in dump["entities"]] != ["INSERT"]:
        failures.append("%s: model space %s" % (written_dwg, [e["type"] for e in dump["entities"]]))
    return failures


def check_pdf(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    failures = ["%s: no \"%s\" in %r" % (pdf, want, text)
                for want in ("Wohnen 24,5 m\u00b2", "K\u00fcche", "45\u00b0") if want not in text]
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "page")
        subprocess.run(["pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", pdf, base], check=True)
        name = [f for f in os.listdir(tmp) if f.endswith(".pgm")][0]
        data = open(os.path.join(tmp, name), "rb").read()
    fields = data.split(maxsplit=4)
    w, h, pixels = int(fields[1]), int(fields[2]), fields[4][-int(fields[1]) * int(fields[2]):]

    def grey(x, y):  # a point of the drawing (y up from 800), the sheet's margin 20 points
        return pixels[int(20 + 800 - y) * w + int(20 + x)]

    if not all(grey(x, y) < 128 for x, y in ((320, 520), (350, 550), (380, 580))):
        failures.append("%s: the solid is not filled" % pdf)
    if grey(350, 650) < 128:
        failures.append("%s: ink above the solid" % pdf)
    if not all(grey(x, y) < 128 for x, y in ((460, 510), (540, 590), (470, 550))):
        failures.append("%s: the solid hatch is not filled" % pdf)
    if grey(500, 550) < 128:
        failures.append("%s: the solid hatch's hole is filled" % pdf)
    # The curves: ink on them (within a point, the rendering's rounding; their thin strokes
    # are grey), none at their middles or on the side the bulge does not take.
    def inked(x, y):
        return min(grey(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)) < 200

    on = [(150 + 50 * math.cos(a), 200 + 50 * math.sin(a)) for a in
          (k * math.pi / 4 for k in range(8))]
    on += [(350 + 40 * math.cos(a), 200 + 40 * math.sin(a)) for a in (0.3, math.pi / 2, 2.8)]
    on += [(100, 60), (200, 110), (300, 60), (250, 85)]
    # The polyline runs from (550, 150) to (450, 150) bulging 1: counter-clockwise, over the top.
    on += [(500, 200), (500 + 50 * math.cos(math.pi / 4), 150 + 50 * math.sin(math.pi / 4))]
    off = [(150, 200), (350, 200), (350, 170), (500, 100), (200, 135)]
    failures += ["%s: no ink on a curve at %s" % (pdf, p) for p in on if not inked(*p)]
    failures += ["%s: ink off the curves at %s" % (pdf, p) for p in off if inked(*p)]
    failures += check_pdf_text_shapes(pdf)
    return failures


def check_pdf_text_shapes(pdf):
    """"Flur" at y 500 plain and at 450 twice as wide; "IIIII" at 380, 30 high, leant by 0.5 rad."""
    import re
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    words = [(float(a), float(b), float(c), float(d)) for a, b, c, d in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Flur</word>', html)]
    if len(words) != 2:
        return ["%s: %d words \"Flur\" in %s" % (pdf, len(words), html)]
    plain, wide = sorted(words, key=lambda w: w[1])
    ratio = (wide[2] - wide[0]) / (plain[2] - plain[0])
    failures = [] if 1.8 < ratio < 2.2 else ["%s: the widened word %.2f times as wide" % (pdf, ratio)]
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "page")
        subprocess.run(["pdftoppm", "-r", "288", "-gray", "-f", "1", "-l", "1", pdf, base], check=True)
        name = [f for f in os.listdir(tmp) if f.endswith(".pgm")][0]
        data = open(os.path.join(tmp, name), "rb").read()
    fields = data.split(maxsplit=4)
    w, h, pixels = int(fields[1]), int(fields[2]), fields[4][-int(fields[1]) * int(fields[2]):]
    # The strokes' rows (4 pixels to the point): the leftmost ink in each, from 370 to 420 up.
    left = {}
    for y in range(int((20 + 800 - 420) * 4), int((20 + 800 - 370) * 4)):
        for x in range(int((20 + 90) * 4), int((20 + 200) * 4)):
            if pixels[y * w + x] < 128:
                left[y] = x
                break
    if len(left) < 40:
        return failures + ["%s: the leant strokes not drawn (%d rows)" % (pdf, len(left))]
    rows = sorted(left)
    top, bottom = rows[: len(rows) // 4], rows[-(len(rows) // 4):]
    shift = (sum(left[y] for y in top) / len(top) - sum(left[y] for y in bottom) / len(bottom))
    rise = sum(bottom) / len(bottom) - sum(top) / len(top)
    if not 0.8 * math.tan(0.5) < shift / rise < 1.2 * math.tan(0.5):
        failures.append("%s: the strokes lean %.3f, not %.3f" % (pdf, shift / rise, math.tan(0.5)))
    return failures


def main(fixtures, artifacts, plan):
    failures = []
    sources = [os.path.join(fixtures, stem + ".dxf") for stem in ("entities-2000", "entities-r12")]
    sources.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "kinds-2004.dxf"))
    for source in sources + [plan]:
        stem = os.path.splitext(os.path.basename(source))[0]
        doc = ezdxf.readfile(source)
        theirs = {}
        for e in doc.modelspace():
            theirs.setdefault("PROXY" if e.dxftype() in LEFT else kind_of(e), []).append(e)
        ours = [json.loads(line) for line in open(os.path.join(artifacts, stem + ".jsonl"))]
        counts = {}
        for o in ours:
            counts[o["kind"]] = counts.get(o["kind"], 0) + 1
            pool = theirs.get(o["kind"], [])
            why = [check(o, e) for e in pool]
            if None in why:
                pool.pop(why.index(None))
            else:
                failures.append("%s: our %s matches none: %s" % (stem, o["kind"], sorted(set(why))))
        for kind, rest in theirs.items():
            if rest:
                failures.append("%s: %d %s not in the model" % (stem, len(rest), kind))
        print("%s: %s" % (stem, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
        failures += check_export(source, os.path.join(artifacts, stem + "-exported.dxf"))
        failures += check_dwg(os.path.join(artifacts, stem + "-exported.dxf"),
                              os.path.join(artifacts, stem + "-exported.dwg"))
    failures += check_pdf(os.path.join(artifacts, "kinds.pdf"))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
