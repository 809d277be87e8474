#!/usr/bin/env python3
"""The hatches of a drawing imported on the default DWG route, against ezdxf's reading of the
drawing the program exported after the plan was saved and opened again.

    dwg_hatch_check.py make FOLDER     writes FOLDER/hatches.dxf (DXF 2004): a pattern hatch
        (associative, ANSI31 at 45 degrees and scale 2.5, doubled, of pattern type 2 and style
        1, a pixel size, two seed points) bounded by an edge loop of a line, a clockwise arc, an
        elliptic arc and a spline with knots and weights around a polyline loop with bulges; and
        a one-colour gradient hatch (its name, angle, shift, tint, colours) of one loop.
    dwg_hatch_check.py check SOURCE WRITTEN
        every hatch of SOURCE has one in WRITTEN with the same values: the flags, style, pattern
        type, name, angle, scale, doubled flag, pixel size and definition lines with their dashes,
        the gradient with its type word (451) and each colour's value (463), the seed points and
        the loops (their types, the polyline loop's vertices and bulges, each edge with its
        values); none is associative any more (the import takes the drawing in as a copy, tied to
        no boundary objects). The written drawing may place and scale the imported drawing:
        points are compared from each hatch's first vertex, in the unit its first loop gives.
Ends with "status 0" when every value is found, else lists what differs.
"""
import math
import sys

TOL = 1e-6


def make(folder):
    import ezdxf

    # A drawing of a few metres in millimetres, so that it shows at the import's scale.
    k = 100.0

    def m(*points):
        return [tuple(c * k for c in p[:2]) + tuple(p[2:]) for p in points]

    doc = ezdxf.new("R2004")
    msp = doc.modelspace()
    h = msp.add_hatch(color=5)
    h.set_pattern_fill("ANSI31", scale=2.5, angle=45, double=True, style=1)
    h.dxf.associative = 1
    h.dxf.pixel_size = 0.125 * k
    h.dxf.pattern_type = 2  # a custom pattern: not what a hatch gets when nothing is carried
    h.set_seed_points(m((3, 2), (12, 6)))
    edges = h.paths.add_edge_path(flags=1)
    edges.add_line(*m((0, 0), (20, 0)))
    edges.add_arc(m((20, 5))[0], 5 * k, -90, 90, ccw=False)
    edges.add_line(*m((20, 10), (15, 10)))
    edges.add_ellipse(*m((10, 10), (5, 0)), 0.5, 0, 180)
    edges.add_spline(control_points=m((5, 10), (2, 7), (4, 3), (0, 0)),
                     knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3,
                     weights=[1, 0.5, 0.5, 1])
    h.paths.add_polyline_path(m((6, 3, 0.5), (10, 3, 0), (10, 6, -0.25), (6, 6, 0)),
                              is_closed=True, flags=16)
    g = msp.add_hatch()
    g.paths.add_polyline_path(m((30, 0), (40, 0), (40, 10), (30, 10)), flags=1)
    g.set_gradient((0, 0, 255), (255, 255, 0), rotation=30, centered=0.25, one_color=1,
                   tint=0.75, name="CYLINDER")
    doc.saveas(folder + "/hatches.dxf")


def raw_hatches(path):
    from ezdxf.lldxf.tagger import ascii_tags_loader

    out, current = {}, None
    with open(path, encoding="cp1252", errors="replace") as f:
        for tag in ascii_tags_loader(f):
            if tag.code == 0:
                current = [] if tag.value == "HATCH" else None
            elif current is not None:
                if tag.code == 5:
                    out[tag.value] = current
                current.append((tag.code, tag.value))
    return out


def values(h, raw):
    """What a hatch holds, points from its first vertex in the unit of its first loop."""
    d = h.dxf
    paths = list(h.paths)
    first = paths[0]
    if hasattr(first, "vertices"):
        a, b = first.vertices[0][:2], first.vertices[1][:2]
    else:
        e = first.edges[0]
        a, b = (e.start, e.end) if e.EDGE_TYPE == "LineEdge" else (e.center, e.center)
    base = (a[0], a[1])
    unit = math.hypot(b[0] - a[0], b[1] - a[1]) or 1.0

    def at(p):
        return ((p[0] - base[0]) / unit, (p[1] - base[1]) / unit)

    def length(x):
        return x / unit

    v = {"solid": d.solid_fill, "associative": d.associative, "style": d.hatch_style,
         "pattern type": d.pattern_type, "pattern": d.pattern_name,
         "seeds": [at(p) for p in h.seeds]}
    if not d.solid_fill:
        v.update({"angle": d.pattern_angle, "scale": d.pattern_scale,
                  "double": d.pattern_double, "pixel size": length(d.get("pixel_size", 0))})
        v["lines"] = [(l.angle, at(l.base_point), (l.offset[0] / unit, l.offset[1] / unit),
                       [length(x) for x in l.dash_length_items]) for l in h.pattern.lines]
    if h.gradient:
        g = h.gradient
        v["gradient"] = (g.kind, g.one_color, g.rotation, g.centered, g.tint, g.name,
                         tuple(g.color1), tuple(g.color2))
        v["gradient type"] = [int(x) for c, x in raw if c == 451]
        v["colour values"] = [float(x) for c, x in raw if c == 463]
    loops = []
    for p in paths:
        if hasattr(p, "vertices"):
            loops.append(("polyline", p.path_type_flags,
                          [at(x[:2]) + (x[2],) for x in p.vertices]))
            continue
        edges = []
        for e in p.edges:
            t = e.EDGE_TYPE
            if t == "LineEdge":
                edges.append((t, at(e.start), at(e.end)))
            elif t == "ArcEdge":
                edges.append((t, at(e.center), length(e.radius), e.start_angle, e.end_angle, e.ccw))
            elif t == "EllipseEdge":
                edges.append((t, at(e.center), (e.major_axis[0] / unit, e.major_axis[1] / unit),
                              e.ratio, e.start_angle, e.end_angle, e.ccw))
            else:
                edges.append((t, e.degree, bool(e.rational), bool(e.periodic),
                              list(e.knot_values), list(e.weights),
                              [at(q) for q in e.control_points]))
        loops.append(("edges", p.path_type_flags, edges))
    v["loops"] = loops
    return v


def same(a, b):
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, bool) or isinstance(b, bool) or isinstance(a, str) or isinstance(b, str):
        return a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(a - b) <= TOL * max(1.0, abs(a), abs(b))
    return a == b


def hatches(path):
    import ezdxf

    doc = ezdxf.readfile(path)
    raw = raw_hatches(path)
    found = [e for layout in doc.blocks for e in layout if e.dxftype() == "HATCH"]
    return doc, [values(h, raw.get(h.dxf.handle, [])) for h in found]


def check(source, written):
    _, want = hatches(source)
    doc, got = hatches(written)
    problems = ["audit: %s" % e.message for e in doc.audit().errors]
    print("%s: %d hatches, %s: %d" % (source, len(want), written, len(got)))
    for w in want:
        # The import takes the drawing in as a copy, which is tied to no boundary objects.
        w["associative"] = 0
        if any(all(same(w[k], g.get(k)) for k in w) for g in got):
            continue
        problems.append("no hatch in %s with the values of %r" % (written, w))
        for g in got:
            problems.append("  it has one with %r" % {k: g.get(k) for k in w if not same(w[k], g.get(k))})
    return problems


def main(argv):
    if argv[0] == "make":
        make(argv[1])
        print("status 0")
        return 0
    problems = check(argv[1], argv[2])
    for p in problems:
        print(p)
    print("status %d" % (1 if problems else 0))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
