#!/usr/bin/env python3
"""An imported drawing taken apart into superdraw shapes (tests/e2e/dwgcurves_test.cpp), read
apart from the program by the drawing reader (tests/std/common/stddrawing.py), against ezdxf's
reading of the DXF it came from:

    dwg_explode_check.py SOURCE.dxf IMPORTED.zr EXPLODED.zr

IMPORTED holds the drawing's DwgBlock (its turn); EXPLODED its superdraw lines and arcs instead.
The block's place and scale are taken from the one arc of 190 degrees (the fixture's ARC from 10
to 200 degrees); every other check then holds within 1e-6 m in plan metres:
- each ARC is an arc of the same centre, radius, ends and middle (the y axis turned round);
- the CIRCLE is arcs of its centre and radius that go round once;
- each piece ezdxf's virtual_entities() makes of the 2D polylines and the LWPOLYLINE: a LINE is a
  superdraw line of its ends, an ARC (a bulge) lines whose ends lie on it, joined from its start
  to its end, covering its angle;
- the 3D polyline's, the SOLID's and TRACE's corners (ezdxf's vertices(), in drawing order) and
  the SPLINE's fit points, else its control points: a line between each two in a row (or a line
  holding it: overlapping pieces of one line are merged);
- the ELLIPSE: lines whose ends lie on ezdxf's ConstructionEllipse, from its start to its end
  point, covering its parameter range.
Prints what it compared; exits 1 with the failures.
"""
import math
import os
import sys

import ezdxf
from ezdxf.math import ConstructionEllipse, Vec3

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

TOL = 1e-6
PKG = "StdCommonSuperDraw:"
TWO_PI = 2 * math.pi
KINDS = ("ARC", "CIRCLE", "LWPOLYLINE", "POLYLINE", "SOLID", "TRACE", "SPLINE", "ELLIPSE")


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    return stddrawing.placed_of(data), stddrawing.symbols_of(data)


def prop(record, symbols, name, fmt=">d"):
    return stddrawing.record_prop(record, [i for i, n in symbols.items() if n == name], fmt)


def near(p, q, tol=TOL):
    return math.hypot(p[0] - q[0], p[1] - q[1]) <= tol


def span(a0, a1):
    """The counter-clockwise angle from a0 to a1, in (0, 2 pi]."""
    d = (a1 - a0) % TWO_PI
    return d if d > 1e-12 else TWO_PI


class Shapes:
    def __init__(self, placed, symbols):
        self.lines, self.arcs = [], []
        for cls, x, y, rot, _, record in placed:
            if cls == PKG + "Line":
                length = prop(record, symbols, "ZR:property(width)") or 0.0
                self.lines.append(((x, y), (x + length * math.cos(rot), y + length * math.sin(rot))))
            elif cls == PKG + "ArcR":
                r = prop(record, symbols, PKG + "property(ArcR)")
                a1 = prop(record, symbols, PKG + "property(ArcA1)")
                a2 = prop(record, symbols, PKG + "property(ArcA2)")
                if None not in (r, a1, a2):
                    self.arcs.append(((x, y), r, rot + a1, rot + a2))

    def ends(self):
        return [p for line in self.lines for p in line]

    def line_between(self, p, q):
        """A line from p to q, or one that holds it: the explode merges the overlapping pieces
        of one line (a polyline's closing side over its first)."""
        def on(a, b, r):
            dx, dy = b[0] - a[0], b[1] - a[1]
            t = max(0.0, min(1.0, ((r[0] - a[0]) * dx + (r[1] - a[1]) * dy) / (dx * dx + dy * dy)))
            return near((a[0] + t * dx, a[1] + t * dy), r)
        return any(on(a, b, p) and on(a, b, q) for a, b in self.lines if not near(a, b, 1e-12))


def arc_points(arc):
    (cx, cy), r, a0, a1 = arc
    mid = a0 + span(a0, a1) / 2
    return [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, mid, a1)]


def main(source, imported, exploded):
    doc = ezdxf.readfile(source)
    before, _ = read(imported)
    blocks = [p for p in before if p[0] == "StdCommon:DwgBlock"]
    if len(blocks) != 1:
        return ["%d DwgBlocks in %s, not 1" % (len(blocks), imported)]
    turn = blocks[0][3]
    after, symbols = read(exploded)
    if any(p[0] == "StdCommon:DwgBlock" for p in after):
        return ["the DwgBlock is still in the exploded drawing"]
    shapes = Shapes(after, symbols)
    print("%d lines, %d arcs" % (len(shapes.lines), len(shapes.arcs)))
    msp = doc.modelspace()
    layers = {l.dxf.name: l for l in doc.layers}

    def drawn(e):
        layer = layers.get(e.dxf.get("layer", "0"))
        return layer is None or (layer.is_on() and not layer.is_frozen())

    # The block's scale and place from the one arc of 190 degrees.
    key = [e for e in msp.query("ARC") if abs((e.dxf.end_angle - e.dxf.start_angle) % 360 - 190) < 1e-9]
    ours = [a for a in shapes.arcs if abs(span(a[2], a[3]) - math.radians(190)) < 1e-9]
    if len(key) != 1 or len(ours) != 1:
        return ["%d arcs of 190 degrees in the source and %d exploded, not one each" % (len(key), len(ours))]
    scale = ours[0][1] / key[0].dxf.radius
    c, s = math.cos(turn), math.sin(turn)
    kc = Vec3(key[0].dxf.center)
    origin = (ours[0][0][0] - scale * (c * kc.x + s * kc.y), ours[0][0][1] - scale * (s * kc.x - c * kc.y))

    def plan(p):
        p = Vec3(p)
        return (origin[0] + scale * (c * p.x + s * p.y), origin[1] + scale * (s * p.x - c * p.y))

    print("scale %.9g, place %.9g %.9g, turn %.9g" % (scale, origin[0], origin[1], turn))
    failures = []
    checked = {}

    def on_arc(centre, radius, a0, a1, p):
        """The angle of p on the plan circle, or None when it lies off the arc from a0 to a1."""
        if abs(math.hypot(p[0] - centre[0], p[1] - centre[1]) - radius) > TOL:
            return None
        a = math.atan2(p[1] - centre[1], p[0] - centre[0])
        d = (a - a0) % TWO_PI
        if d > span(a0, a1) + TOL / radius and TWO_PI - d > TOL / radius:
            return None
        return a

    def chain(what, start, end, on, full):
        """Lines whose ends lie on the curve (on(p) is their place along it, or None) must join
        start to end and cover the curve's range full."""
        pieces = [(on(a), on(b), a, b) for a, b in shapes.lines]
        pieces = [(min(u, v), max(u, v), a, b) for u, v, a, b in pieces
                  if u is not None and v is not None and abs(u - v) > 1e-12]
        ends = [p for *_, a, b in pieces for p in (a, b)]
        if not any(near(start, p) for p in ends) or not any(near(end, p) for p in ends):
            failures.append("%s: no line from %s or to %s" % (what, start, end))
            return
        covered = sum(v - u for u, v, *_ in pieces)
        if abs(covered - full) > 1e-6:
            failures.append("%s: lines cover %.9g of %.9g" % (what, covered, full))

    for e in msp:
        kind = e.dxftype()
        if kind not in KINDS or not drawn(e):
            continue
        if kind == "ARC":
            checked[kind] = checked.get(kind, 0) + 1
            mid_angle = e.dxf.start_angle + span(math.radians(e.dxf.start_angle),
                                                 math.radians(e.dxf.end_angle)) * 90 / math.pi
            want = [plan(e.start_point), plan(list(e.vertices([mid_angle]))[0]), plan(e.end_point)]
            centre = plan(e.ocs().to_wcs(e.dxf.center))
            found = [a for a in shapes.arcs if near(a[0], centre) and abs(a[1] - e.dxf.radius * scale) <= TOL]
            def same(a):
                got = arc_points(a)
                ends = (near(got[0], want[0]) and near(got[2], want[2])) or \
                    (near(got[0], want[2]) and near(got[2], want[0]))
                return ends and near(got[1], want[1])

            if not any(same(a) for a in found):
                failures.append("ARC at %s: no superdraw arc through %s, %s and %s (found %s)" %
                                (centre, *want, [arc_points(a) for a in found]))
        elif kind == "CIRCLE":
            checked[kind] = checked.get(kind, 0) + 1
            centre = plan(e.ocs().to_wcs(e.dxf.center))
            found = [a for a in shapes.arcs if near(a[0], centre) and abs(a[1] - e.dxf.radius * scale) <= TOL]
            turned = sum(span(a[2], a[3]) for a in found)
            if abs(turned - TWO_PI) > 1e-9:
                failures.append("CIRCLE at %s: arcs of its radius turn %.9g" % (centre, turned))
        elif kind == "LWPOLYLINE" or (kind == "POLYLINE" and e.is_2d_polyline):
            checked[kind] = checked.get(kind, 0) + 1
            for piece in e.virtual_entities():
                if piece.dxftype() == "LINE":
                    p, q = plan(piece.dxf.start), plan(piece.dxf.end)
                    if not shapes.line_between(p, q):
                        failures.append("%s: no line from %s to %s" % (kind, p, q))
                    continue
                ocs = piece.ocs()
                centre = plan(ocs.to_wcs(piece.dxf.center))
                start, end = plan(piece.start_point), plan(piece.end_point)
                mid_angle = piece.dxf.start_angle + span(math.radians(piece.dxf.start_angle),
                                                         math.radians(piece.dxf.end_angle)) * 90 / math.pi
                middle = plan(list(piece.vertices([mid_angle]))[0])
                radius = piece.dxf.radius * scale
                angle = [math.atan2(q[1] - centre[1], q[0] - centre[0]) for q in (start, middle, end)]
                # The plan arc runs counter-clockwise either way round: through the middle.
                a0, a1 = (angle[0], angle[2]) if (angle[1] - angle[0]) % TWO_PI < (angle[2] - angle[0]) % TWO_PI \
                    else (angle[2], angle[0])
                full = span(a0, a1)

                def along(p, centre=centre, radius=radius, a0=a0, a1=a1):
                    a = on_arc(centre, radius, a0, a1, p)
                    return None if a is None else (a - a0) % TWO_PI if abs((a - a0) % TWO_PI - TWO_PI) > 1e-9 else 0.0

                chain("%s bulge at %s" % (kind, centre), start, end, along, full)
        elif kind in ("SOLID", "TRACE", "SPLINE") or (kind == "POLYLINE" and e.is_3d_polyline):
            checked[kind] = checked.get(kind, 0) + 1
            if kind == "SPLINE":
                points = list(e.fit_points) if len(e.fit_points) >= 2 else list(e.control_points)
            elif kind == "POLYLINE":
                points = [v.dxf.location for v in e.vertices]
            else:
                points = list(e.wcs_vertices())
                if len(points) == 4 and Vec3(points[3]).isclose(points[2]):
                    points.pop()
                points.append(points[0])
            for p, q in zip(points, points[1:]):
                if not shapes.line_between(plan(p), plan(q)):
                    failures.append("%s: no line from %s to %s" % (kind, plan(p), plan(q)))
        elif kind == "ELLIPSE":
            checked[kind] = checked.get(kind, 0) + 1
            ellipse = ConstructionEllipse(center=e.dxf.center, major_axis=e.dxf.major_axis,
                                          extrusion=e.dxf.extrusion, ratio=e.dxf.ratio,
                                          start_param=e.dxf.start_param, end_param=e.dxf.end_param)
            # A plan point back in the drawing, then its parameter on the ellipse.
            inv = 1 / scale

            def back(p):
                dx, dy = (p[0] - origin[0]) * inv, (p[1] - origin[1]) * inv
                return Vec3(c * dx + s * dy, s * dx - c * dy, ellipse.center.z)

            major, minor = Vec3(ellipse.major_axis), Vec3(ellipse.minor_axis)
            p0, p1 = ellipse.start_param, ellipse.end_param
            full = (p1 - p0) % TWO_PI or TWO_PI

            def along(p):
                d = back(p) - Vec3(ellipse.center)
                u, v = d.dot(major) / major.magnitude ** 2, d.dot(minor) / minor.magnitude ** 2
                on = Vec3(ellipse.center) + major * u + minor * v
                # On the curve within the tolerance in plan metres.
                t = math.atan2(v, u)
                at = Vec3(ellipse.center) + major * math.cos(t) + minor * math.sin(t)
                if (at - on).magnitude * scale > TOL or (on - back(p)).magnitude * scale > TOL:
                    return None
                d = (t - p0) % TWO_PI
                if d > full + 1e-9 and TWO_PI - d > 1e-9:
                    return None
                return d if TWO_PI - d > 1e-9 else 0.0

            chain("ELLIPSE", plan(ellipse.start_point), plan(ellipse.end_point), along, full)
    for kind in KINDS:
        if not checked.get(kind):
            failures.append("no %s compared" % kind)
    print("compared:", sorted(checked.items()))
    return failures


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    problems = main(*sys.argv[1:])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
