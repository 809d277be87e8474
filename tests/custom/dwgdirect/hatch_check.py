#!/usr/bin/env python3
"""The hatch values that test_custom (DwgHatch) sent through the record, the stored form, a copy
and the record again, against ezdxf's reading of the DXF 2004 it wrote of them.

ARTIFACTS/dwghatch/carried.json holds the record the hatch came from (angles in radians);
carried.dxf holds the stored hatch and its copy. Both must have every value of the record: the
pattern (name, type, angle, scale, doubled, definition lines with their dashes), the solid flag,
the style, the pixel size, the elevation, the seed points, the gradient (object type 450, its
type word 451, one-colour flag, angle, shift, tint, name, colours and the value of each, 463),
and the loops (the polyline loop's vertices and bulges, the edge loop's line, arc, elliptic arc
and spline with knots and weights). The stored hatch is associative, its copy is not.

Usage: hatch_check.py ARTIFACTS
"""
import json
import math
import os
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

TOL = 1e-9


def near(a, b):
    return abs(a - b) <= TOL * max(1.0, abs(a), abs(b))


def angle_near(a_degrees, b_radians):
    return near(a_degrees, math.degrees(b_radians))


def raw_hatches(path):
    """Each HATCH's group codes and values as the file has them, in file order."""
    out, current = [], None
    with open(path, encoding="cp1252") as f:
        for tag in ascii_tags_loader(f):
            if tag.code == 0:
                current = [] if tag.value == "HATCH" else None
                if current is not None:
                    out.append(current)
            elif current is not None:
                current.append((tag.code, tag.value))
    return out


def file_angles(edge):
    """The start and end angle (degrees) as the file holds them: ezdxf turns a clockwise arc's
    (which the file keeps as 360 - angle) into counter-clockwise ones, start and end swapped."""
    if edge.ccw:
        return edge.start_angle, edge.end_angle
    return 360.0 - edge.end_angle, 360.0 - edge.start_angle


def check(hatch, raw, want, failures, who):
    def expect(what, ok, got, wanted):
        if not ok:
            failures.append("%s: %s is %r, the record's %r" % (who, what, got, wanted))

    d = hatch.dxf
    expect("the pattern name", d.pattern_name == want["pattern"], d.pattern_name, want["pattern"])
    expect("the solid flag", d.solid_fill == want["solid"], d.solid_fill, want["solid"])
    expect("the style", d.hatch_style == want["style"], d.hatch_style, want["style"])
    expect("the pattern type", d.pattern_type == want["pattern_type"], d.pattern_type,
           want["pattern_type"])
    expect("the pattern angle", angle_near(d.pattern_angle, want["angle"]), d.pattern_angle,
           want["angle"])
    expect("the pattern scale", near(d.pattern_scale, want["scale"]), d.pattern_scale, want["scale"])
    expect("the doubled flag", d.pattern_double == want["double"], d.pattern_double, want["double"])
    expect("the pixel size", near(d.get("pixel_size", 0), want["pixel"]), d.get("pixel_size"),
           want["pixel"])
    expect("the elevation", near(d.elevation.z, want["elevation"]), d.elevation.z, want["elevation"])
    seeds = [tuple(p) for p in hatch.seeds]
    expect("the seed points", len(seeds) == len(want["seeds"]) and all(
        near(a[0], b[0]) and near(a[1], b[1]) for a, b in zip(seeds, want["seeds"])), seeds,
        want["seeds"])

    lines = hatch.pattern.lines if hatch.pattern else []
    expect("the definition line count", len(lines) == len(want["lines"]), len(lines),
           len(want["lines"]))
    for i, (l, w) in enumerate(zip(lines, want["lines"])):
        ok = (angle_near(l.angle, w["angle"]) and near(l.base_point[0], w["base"][0])
              and near(l.base_point[1], w["base"][1]) and near(l.offset[0], w["offset"][0])
              and near(l.offset[1], w["offset"][1]) and len(l.dash_length_items) == len(w["dashes"])
              and all(near(a, b) for a, b in zip(l.dash_length_items, w["dashes"])))
        expect("definition line %d" % i, ok, (l.angle, l.base_point, l.offset, l.dash_length_items), w)

    g, wg = hatch.gradient, want["gradient"]
    if g is None:
        failures.append("%s: no gradient" % who)
    else:
        expect("the gradient's object type", g.kind == wg["kind"], g.kind, wg["kind"])
        expect("the one-colour flag", g.one_color == wg["one_colour"], g.one_color, wg["one_colour"])
        expect("the gradient angle", angle_near(g.rotation, wg["angle"]), g.rotation, wg["angle"])
        expect("the gradient shift", near(g.centered, wg["shift"]), g.centered, wg["shift"])
        expect("the tint", near(g.tint, wg["tint"]), g.tint, wg["tint"])
        expect("the gradient name", g.name == wg["name"], g.name, wg["name"])
        colours = [g.color1, g.color2][:g.number_of_colors]
        wanted = [((c >> 16) & 255, (c >> 8) & 255, c & 255) for c in wg["colours"]]
        expect("the gradient colours", [tuple(c) for c in colours] == wanted, colours, wanted)
    types = [int(v) for c, v in raw if c == 451]
    expect("the gradient type word (451)", types == [wg["type"]], types, wg["type"])
    values = [float(v) for c, v in raw if c == 463]
    expect("the colours' values (463)", len(values) == len(wg["values"]) and all(
        near(a, b) for a, b in zip(values, wg["values"])), values, wg["values"])

    paths = list(hatch.paths)
    expect("the loop count", len(paths) == len(want["loops"]), len(paths), len(want["loops"]))
    for i, (p, w) in enumerate(zip(paths, want["loops"])):
        expect("loop %d's flags" % i, p.path_type_flags == w["flags"], p.path_type_flags, w["flags"])
        if w["vertices"]:
            got = [tuple(v) for v in getattr(p, "vertices", [])]
            ok = len(got) == len(w["vertices"]) and all(
                near(a[0], b[0]) and near(a[1], b[1]) and near(a[2], b[2])
                for a, b in zip(got, w["vertices"]))
            expect("loop %d's vertices" % i, ok, got, w["vertices"])
            continue
        edges = list(getattr(p, "edges", []))
        expect("loop %d's edge count" % i, len(edges) == len(w["edges"]), len(edges), len(w["edges"]))
        for k, (e, we) in enumerate(zip(edges, w["edges"])):
            what = "loop %d edge %d" % (i, k)
            t = we["type"]
            if t == 0:
                ok = (e.EDGE_TYPE == "LineEdge" and near(e.start[0], we["a"][0])
                      and near(e.start[1], we["a"][1]) and near(e.end[0], we["b"][0])
                      and near(e.end[1], we["b"][1]))
            elif t == 1:
                ok = (e.EDGE_TYPE == "ArcEdge" and near(e.center[0], we["a"][0])
                      and near(e.center[1], we["a"][1]) and near(e.radius, we["radius"])
                      and angle_near(file_angles(e)[0], we["start"])
                      and angle_near(file_angles(e)[1], we["end"])
                      and bool(e.ccw) == (not we["flags"] & 1))
            elif t == 2:
                ok = (e.EDGE_TYPE == "EllipseEdge" and near(e.center[0], we["a"][0])
                      and near(e.center[1], we["a"][1]) and near(e.major_axis[0], we["b"][0])
                      and near(e.major_axis[1], we["b"][1]) and near(e.ratio, we["radius"])
                      and angle_near(file_angles(e)[0], we["start"])
                      and angle_near(file_angles(e)[1], we["end"])
                      and bool(e.ccw) == (not we["flags"] & 1))
            else:
                ok = (e.EDGE_TYPE == "SplineEdge" and e.degree == we["degree"]
                      and bool(e.rational) == bool(we["flags"] & 1)
                      and bool(e.periodic) == bool(we["flags"] & 2)
                      and len(e.knot_values) == len(we["knots"])
                      and all(near(a, b) for a, b in zip(e.knot_values, we["knots"]))
                      and len(e.weights) == len(we["weights"])
                      and all(near(a, b) for a, b in zip(e.weights, we["weights"]))
                      and len(e.control_points) == len(we["control"])
                      and all(near(a[0], b[0]) and near(a[1], b[1])
                              for a, b in zip(e.control_points, we["control"])))
            expect(what, ok, vars(e) if hasattr(e, "__dict__") else e, we)


def main(artifacts):
    folder = os.path.join(artifacts, "dwghatch")
    dxf = os.path.join(folder, "carried.dxf")
    with open(os.path.join(folder, "carried.json")) as f:
        want = json.load(f)
    doc = ezdxf.readfile(dxf)
    failures = []
    auditor = doc.audit()
    for e in auditor.errors:
        failures.append("%s: ezdxf's audit: %s" % (dxf, e))
    hatches = list(doc.modelspace().query("HATCH"))
    for block in doc.blocks:
        if block.name.upper() not in ("*MODEL_SPACE", "*PAPER_SPACE"):
            hatches += list(block.query("HATCH"))
    raw = raw_hatches(dxf)
    if len(hatches) != 2 or len(raw) != 2:
        failures.append("%s: %d hatches (%d in the file), not the stored one and its copy"
                        % (dxf, len(hatches), len(raw)))
    else:
        by_handle = {}
        for r in raw:
            handle = next((v for c, v in r if c == 5), None)
            by_handle[handle] = r
        flags = sorted(h.dxf.associative for h in hatches)
        if flags != [0, 1]:
            failures.append("%s: the associative flags are %s, the stored hatch's 1 and its "
                            "copy's 0" % (dxf, flags))
        for h in hatches:
            check(h, by_handle.get(h.dxf.handle, []), want, failures,
                  "%s hatch %s" % (dxf, h.dxf.handle))
    for f in failures:
        print(f)
    print("%d hatches checked, %d failures" % (len(hatches), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
