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
    raise ValueError("unknown kind " + kind)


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
    for text in failures[:20]:
        print(text)
    if failures:
        print("%d of the cases differ or are missing" % len(failures))
        sys.exit(1)
    print("%d cases agree: %s" % (sum(counts.values()), sorted(counts.items())))


if __name__ == "__main__":
    main()
