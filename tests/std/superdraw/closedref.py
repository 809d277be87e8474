#!/usr/bin/env python3
"""The handles of the superdraw rectangles and ellipses, computed here from their description
and compared with what test_stdsuperdraw wrote (artifacts/superdraw-closed.txt).

A rectangle: first corner p, rotation rot, along-axis u = (cos rot, sin rot), across-axis
v = (-sin rot, cos rot), width w along u, depth d along v. Each handle step takes the pointer q
and a fixed point F: the base-edge end (upRight) turns the rectangle to q, its width |q - p|,
the angle landing on an axis within 3 degrees; right: width (q - p).u; down: depth (q - p).v;
downRight: both; left: F = p + w u, width (F - q).u, first corner F - width u; up: F = p + d v,
depth (F - q).v, first corner F - depth v; downLeft: F = p + w u, width (F - q).u, depth
-(F - q).v, first corner F - width u; upLeft: F = p + w u + d v, width (F - q).u, depth
(F - q).v, first corner F - width u - depth v. Then the depth is held within +-1000, and a
negative width turns the rectangle round its first corner (rotation + pi, width and depth
negated). Nothing changes when width, depth and rotation stay within 1e-10.

The handles of a w x d rectangle in its frame: upRight (w, 0), right (w, d/2), left (0, d/2),
up (w/2, 0), down (w/2, d), downRight (w, d), downLeft (0, d), upLeft (0, 0), their angles from
h = 90 when w < 0 and o = 270 when d < 0, 90 when both are negative: 2h, 2h, 2h + 180,
2o + 270, 2o + 90, 45 + h + o, 135 + 3h + 3o, 215 + h + o degrees.

An ellipse: centre c, rotation rot, radius A along it and B across it. Its handles stand at
c + R(rot)(0, 0), (A/2, 0), (A, 0) and (0, B); the right handle sets A, the down handle B (the
pointer's distance along and across the axis, kept positive), the up handle turns it to the
pointer (landing on an axis within 3 degrees), the centre handle moves it.

The outlines: a rectangle's polygon at (0, 0), w by d, in its line type; with a thickness t the
inner one at (ix, iy), w - 2 ix by d - 2 iy (ix = t for w > 0, else -t; iy likewise with d),
dashed (type 2) while drawn, and with the other side shown a dashed one at (ox, oy) (ox = t for
w < 0, else -t; oy likewise). A placed circular wall is its circle of radius r and the one of
r - t inside, an elliptic wall its ellipse of radii (a, b) and the one of (a - t, b - t), both in
the shape's line type; a radius below 0 is drawn as 0.

Explode, with T the shape's frame: a rectangle gives its four edges (0,0)-(w,0)-(w,d)-(0,d)-(0,0);
a double rectangle also the inner outline (ix,iy)-(w-ix,iy)-(w-ix,d-iy)-(ix,d-iy)-(ix,iy); the
wall open on its base edge (ta = t for w > 0, else -t; tb likewise with d) the outer right, down
and left lines (w,0)-(w,d), (w,d)-(0,d), (0,d)-(0,0) and the inner (w-ta,0)-(w-ta,d-tb),
(w-ta,d-tb)-(ta,d-tb), (ta,d-tb)-(ta,0); the wall open on two sides the outer down and left
lines and the inner (w,d-tb)-(ta,d-tb), (ta,d-tb)-(ta,0).

The elliptic wall's last step, its thickness unlocked: the pointer q taken into the ellipse's
frame (x, y) is inside when (x/a)^2 + (y/b)^2 <= 1 (within 1e-10), and the thickness is the
distance from q to the nearest point of the ellipse, where the line to q is normal to the
ellipse (found here by sampling and refining the parameter).

    closedref.py <dump>

Exits 1 with the first differences, or when a scale has fewer than 10 cases."""

import math
import sys

PI = math.pi
TWO_PI = 2 * PI


def numbers(text):
    return [float(x) for x in text.split(",")]


def parse(line):
    head, _, tail = line.partition(" -> ")
    words = head.split()
    kind = words[0]
    case = {}
    for w in words[1:]:
        k, _, v = w.partition("=")
        case[k] = v
    return kind, case, tail


def direction(a, b):
    return math.atan2(b[1] - a[1], b[0] - a[0]) % TWO_PI


def axis_snap(angle):
    for k in range(5):
        if abs(angle - k * PI / 2) <= 3 * PI / 180:
            return (k % 4) * PI / 2
    return angle


def stretch(op, p, rot, w, d, q):
    u = (math.cos(rot), math.sin(rot))
    v = (-math.sin(rot), math.cos(rot))

    def at(x, y):
        return (p[0] + x * u[0] + y * v[0], p[1] + x * u[1] + y * v[1])

    def dot(a, b, axis):
        return (b[0] - a[0]) * axis[0] + (b[1] - a[1]) * axis[1]

    pos, nrot, nw, nd = p, rot, w, d
    if op == "upRight":
        nw = math.hypot(q[0] - p[0], q[1] - p[1])
        nrot = axis_snap(direction(p, q))
        nw = min(nw, 1000.0)
    elif op == "right":
        nw = dot(p, q, u)
        if nw < 0:
            nw, nrot, nd = -nw, (rot + PI) % TWO_PI, -d
    elif op == "down":
        nd = dot(p, q, v)
    elif op == "downRight":
        nw, nd = dot(p, q, u), dot(p, q, v)
    elif op == "left":
        f = at(w, 0)
        nw = dot(q, f, u)
        pos = (f[0] - nw * u[0], f[1] - nw * u[1])
    elif op == "up":
        f = at(0, d)
        nd = dot(q, f, v)
        pos = (f[0] - nd * v[0], f[1] - nd * v[1])
    elif op == "downLeft":
        f = at(w, 0)
        nw, nd = dot(q, f, u), -dot(q, f, v)
        pos = (f[0] - nw * u[0], f[1] - nw * u[1])
    elif op == "upLeft":
        f = at(w, d)
        nw, nd = dot(q, f, u), dot(q, f, v)
        pos = (f[0] - nw * u[0] - nd * v[0], f[1] - nw * u[1] - nd * v[1])
    else:
        raise ValueError(op)
    nd = max(-1000.0, min(1000.0, nd))
    if nw < 0:
        nw, nrot, nd = -nw, (nrot + PI) % TWO_PI, -nd
    if abs(nw - w) < 1e-10 and abs(nd - d) < 1e-10 and abs(nrot - rot) < 1e-10:
        return p, rot, w, d
    return pos, nrot, nw, nd


def handles(w, d):
    h = 90 if w < 0 else 0
    o = 90 if (w < 0 and d < 0) else (270 if d < 0 else 0)
    rows = [(w, 0, 2 * h), (w, d / 2, 2 * h), (0, d / 2, 2 * h + 180), (w / 2, 0, 2 * o + 270),
            (w / 2, d, 2 * o + 90), (w, d, 45 + h + o), (0, d, 135 + 3 * h + 3 * o),
            (0, 0, 215 + h + o)]
    return [(x, y, a * PI / 180) for x, y, a in rows]


def angle_gap(a, b):
    g = abs(a - b) % TWO_PI
    return min(g, TWO_PI - g)


def check(kind, c, tail):
    if kind == "rect":
        p, q = numbers(c["p"]), numbers(c["q"])
        rot, w, d = float(c["rot"]), float(c["w"]), float(c["d"])
        got = dict(x.split("=") for x in tail.split())
        pos, nrot, nw, nd = stretch(c["op"], p, rot, w, d, q)
        size = max(abs(w), abs(d), abs(q[0]), abs(q[1]), 1e-3)
        gp = numbers(got["p"])
        bad = []
        if abs(gp[0] - pos[0]) > 1e-9 * size or abs(gp[1] - pos[1]) > 1e-9 * size:
            bad.append("p")
        if angle_gap(float(got["rot"]), nrot) > 1e-9:
            bad.append("rot")
        if abs(float(got["w"]) - nw) > 1e-9 * size:
            bad.append("w")
        if abs(float(got["d"]) - nd) > 1e-9 * size:
            bad.append("d")
        return (pos, nrot, nw, nd), bad, "%g" % w
    if kind == "snaps":
        w, d = float(c["w"]), float(c["d"])
        got = [numbers(x) for x in tail.split()]
        want = handles(w, d)
        bad = []
        for (gx, gy, ga), (x, y, a) in zip(got, want):
            if abs(gx - x) > 1e-12 * abs(w) or abs(gy - y) > 1e-12 * abs(w) or \
                    angle_gap(ga, a) > 1e-12:
                bad.append("handle")
        if len(got) != 8:
            bad.append("count")
        return want, bad, "%g" % abs(w)
    if kind == "ellipse":
        return check_ellipse(c, tail)
    if kind == "rectgraph":
        return check_rect_graph(c, tail)
    if kind == "wallgraph":
        return check_wall_graph(c, tail)
    if kind == "explode":
        return check_explode(c, tail)
    if kind == "ellipsewall":
        return check_ellipse_wall(c, tail)
    raise ValueError("unknown kind " + kind)


def corners(x, y, w, d):
    return [(x, y), (x + w, y), (x + w, y + d), (x, y + d)]


def same_points(got, want, tol):
    """Whether the two lists hold the same points, in any order, within tol."""
    if len(got) != len(want):
        return False
    left = list(got)
    for p in want:
        hit = next((q for q in left if abs(q[0] - p[0]) <= tol and abs(q[1] - p[1]) <= tol), None)
        if hit is None:
            return False
        left.remove(hit)
    return True


def graph_nodes(tail):
    nodes = []
    for word in tail.split():
        parts = word.split(":")
        if parts[0] == "poly":
            nodes.append(("poly", int(parts[1]),
                          [tuple(numbers(q)) for q in parts[2].split(";") if q]))
        elif parts[0] == "circle":
            nodes.append(("circle", int(parts[1]), numbers(parts[2]), float(parts[3])))
        elif parts[0] == "ellipse":
            nodes.append(("ellipse", int(parts[1]), numbers(parts[2]), float(parts[3]),
                          float(parts[4]), float(parts[5])))
        else:
            nodes.append(tuple(parts))
    return nodes


def check_rect_graph(c, tail):
    w, d, t = float(c["w"]), float(c["d"]), float(c["t"])
    alt, dashed = c["alt"] == "1", c["dashed"] == "1"
    want = [(5, corners(0, 0, w, d))]
    if abs(t) >= 1e-10:
        ix, iy = (t if w > 0 else -t), (t if d > 0 else -t)
        want.append((2 if dashed else 5, corners(ix, iy, w - 2 * ix, d - 2 * iy)))
        if alt:
            ox, oy = (t if w < 0 else -t), (t if d < 0 else -t)
            want.append((2, corners(ox, oy, w - 2 * ox, d - 2 * oy)))
    got = graph_nodes(tail)
    tol = 1e-12 * max(abs(w), abs(d))
    bad = []
    if len(got) != len(want):
        bad.append("count")
    for g, (lt, pts) in zip(got, want):
        if g[0] != "poly" or g[1] != lt or not same_points(g[2], pts, tol):
            bad.append("polygon")
    return want, bad, "%g" % abs(w)


def check_wall_graph(c, tail):
    t = float(c["t"])
    got = graph_nodes(tail)
    bad = []
    if c["kind"] == "circle":
        r = float(c["r"])
        want = [max(r - t, 0), r]
        tol = 1e-12 * r
        if len(got) != 2 or any(g[0] != "circle" for g in got):
            bad.append("circles")
        else:
            for g, radius in zip(got, want):
                if abs(g[3] - radius) > tol or max(abs(x) for x in g[2]) > tol:
                    bad.append("radius")
            if got[0][1] != got[1][1]:
                bad.append("line type")
        return want, bad, "%g" % (r / 0.75)
    a, b = float(c["a"]), float(c["b"])
    want = [(max(a - t, 0), max(b - t, 0)), (a, b)]
    tol = 1e-12 * a
    if len(got) != 2 or any(g[0] != "ellipse" for g in got):
        bad.append("ellipses")
    else:
        for g, (ra, rb) in zip(got, want):
            if abs(g[3] - ra) > tol or abs(g[4] - rb) > tol or abs(g[5]) > 1e-12 or \
                    max(abs(x) for x in g[2]) > tol:
                bad.append("radii")
        if got[0][1] != got[1][1]:
            bad.append("line type")
    return want, bad, "%g" % a


def exploded(klass, w, d, t):
    ix, iy = (t if w > 0 else -t), (t if d > 0 else -t)
    outer = [((0, 0), (w, 0)), ((w, 0), (w, d)), ((w, d), (0, d)), ((0, d), (0, 0))]
    if klass == "Rect":
        return outer
    if klass == "Rect2":
        return outer + [((ix, iy), (w - ix, iy)), ((w - ix, iy), (w - ix, d - iy)),
                        ((w - ix, d - iy), (ix, d - iy)), ((ix, d - iy), (ix, iy))]
    ta, tb = ix, iy
    if klass == "Rect2ThreeSide":
        return outer[1:] + [((w - ta, 0), (w - ta, d - tb)), ((w - ta, d - tb), (ta, d - tb)),
                            ((ta, d - tb), (ta, 0))]
    if klass == "Rect2TwoSide":
        return outer[2:] + [((w, d - tb), (ta, d - tb)), ((ta, d - tb), (ta, 0))]
    raise ValueError(klass)


def check_explode(c, tail):
    p, rot = numbers(c["p"]), float(c["rot"])
    w, d, t = float(c["w"]), float(c["d"]), float(c["t"])

    def frame(x, y):
        return (p[0] + x * math.cos(rot) - y * math.sin(rot),
                p[1] + x * math.sin(rot) + y * math.cos(rot))

    want = [(frame(*a), frame(*b)) for a, b in exploded(c["class"], w, d, t)]
    got = []
    for word in tail.split():
        a, b = word.split(";")
        got.append((tuple(numbers(a)), tuple(numbers(b))))
    tol = 1e-9 * max(abs(w), abs(d), abs(p[0]), abs(p[1]))
    left = list(got)
    bad = []
    for a, b in want:
        hit = next((g for g in left if max(abs(g[0][0] - a[0]), abs(g[0][1] - a[1]),
                                           abs(g[1][0] - b[0]), abs(g[1][1] - b[1])) <= tol),
                   None)
        if hit is None:
            bad.append("line")
        else:
            left.remove(hit)
    if left:
        bad.append("%d lines too many" % len(left))
    return want, bad, "%g" % w


def nearest_on_ellipse(a, b, x, y):
    """The distance from (x, y) to the ellipse of radii a, b round the origin: the parameter
    where (q - e(u)) . e'(u) = 0, from the best of many samples, refined by bisection on the
    sign of that product."""
    def gap(u):
        return math.hypot(x - a * math.cos(u), y - b * math.sin(u))

    def slope(u):
        ex, ey = a * math.cos(u), b * math.sin(u)
        return (x - ex) * (-a * math.sin(u)) + (y - ey) * (b * math.cos(u))

    n = 4096
    best = min(range(n), key=lambda k: gap(TWO_PI * k / n))
    lo, hi = TWO_PI * (best - 1) / n, TWO_PI * (best + 1) / n
    u = TWO_PI * best / n
    if slope(lo) * slope(hi) < 0:
        for _ in range(200):
            mid = (lo + hi) / 2
            if slope(lo) * slope(mid) <= 0:
                hi = mid
            else:
                lo = mid
        u = (lo + hi) / 2
    return gap(u)


def check_ellipse_wall(c, tail):
    centre, q = numbers(c["c"]), numbers(c["q"])
    rot, a, b = float(c["rot"]), float(c["a"]), float(c["b"])
    got = dict(x.split("=") for x in tail.split())
    dx, dy = q[0] - centre[0], q[1] - centre[1]
    x = dx * math.cos(rot) + dy * math.sin(rot)
    y = -dx * math.sin(rot) + dy * math.cos(rot)
    inside = (x / a) ** 2 + (y / b) ** 2 <= 1 + 1e-10
    t = nearest_on_ellipse(a, b, x, y)
    bad = []
    if (got["inside"] == "1") != inside:
        bad.append("side")
    if abs(float(got["t"]) - t) > 1e-9 * a:
        bad.append("thickness")
    return (inside, t), bad, "%g" % a


def ellipse_step(op, c, rot, a, b, q):
    """The handle steps: radius A and B the pointer's distance along and across the axis (kept
    as magnitudes), the turn the pointer's direction landing on an axis within 3 degrees, the
    centre the pointer."""
    if op == "right":
        a = abs((q[0] - c[0]) * math.cos(rot) + (q[1] - c[1]) * math.sin(rot))
    elif op == "down":
        b = abs(-(q[0] - c[0]) * math.sin(rot) + (q[1] - c[1]) * math.cos(rot))
    elif op == "up":
        rot = axis_snap(direction(c, q))
    elif op == "center":
        c = q
    else:
        raise ValueError(op)
    return c, rot, a, b


def ellipse_handles(c, rot, a, b):
    local = [(0, 0), (a / 2, 0), (a, 0), (0, b)]
    return [(c[0] + x * math.cos(rot) - y * math.sin(rot),
             c[1] + x * math.sin(rot) + y * math.cos(rot)) for x, y in local]


def check_ellipse(case, tail):
    c, q = numbers(case["c"]), numbers(case["q"])
    rot, a, b = float(case["rot"]), float(case["a"]), float(case["b"])
    got = dict(x.split("=") for x in tail.split())
    nc, nrot, na, nb = ellipse_step(case["op"], c, rot, a, b, q)
    size = max(a, b, abs(q[0]), abs(q[1]), abs(c[0]), abs(c[1]))
    bad = []
    gc = numbers(got["c"])
    if abs(gc[0] - nc[0]) > 1e-9 * size or abs(gc[1] - nc[1]) > 1e-9 * size:
        bad.append("c")
    if angle_gap(float(got["rot"]), nrot) > 1e-9:
        bad.append("rot")
    if abs(float(got["a"]) - na) > 1e-9 * size:
        bad.append("a")
    if abs(float(got["b"]) - nb) > 1e-9 * size:
        bad.append("b")
    handles_got = [numbers(h) for h in got["handles"].split(";") if h]
    for (gx, gy), (x, y) in zip(handles_got, ellipse_handles(nc, nrot, na, nb)):
        if abs(gx - x) > 1e-9 * size or abs(gy - y) > 1e-9 * size:
            bad.append("handle")
    if len(handles_got) != 4:
        bad.append("count")
    return (nc, nrot, na, nb), bad, "%g" % (2 * b)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    counts = {}
    failures = []
    with open(sys.argv[1]) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            kind, c, tail = parse(line)
            want, bad, scale = check(kind, c, tail)
            counts[(kind, scale)] = counts.get((kind, scale), 0) + 1
            if bad:
                failures.append("line %d: %s\n  expected %s (%s)" % (number, line, want, bad))
    for scale in ("0.002", "2", "20000"):
        if counts.get(("rect", scale), 0) < 10:
            failures.append("fewer than 10 stretch cases at width %s" % scale)
        if counts.get(("snaps", scale), 0) < 4:
            failures.append("fewer than 4 handle sets at width %s" % scale)
        if counts.get(("ellipse", scale), 0) < 10:
            failures.append("fewer than 10 ellipse steps at radius A %s" % scale)
        for kind, least in (("rectgraph", 48), ("wallgraph", 6), ("explode", 48),
                            ("ellipsewall", 14)):
            if counts.get((kind, scale), 0) < least:
                failures.append("fewer than %d %s cases at %s" % (least, kind, scale))
    for text in failures[:20]:
        print(text)
    if failures:
        print("%d of the cases differ or are missing" % len(failures))
        sys.exit(1)
    print("%d cases agree: %s" % (sum(counts.values()), sorted(counts.items())))


if __name__ == "__main__":
    main()
