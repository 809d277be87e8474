#!/usr/bin/env python3
"""The geometry of the superdraw arcs, computed here from its description and compared with what
test_stdsuperdraw wrote (artifacts/superdraw-arcs.txt): the circle through (0, 0), P2 and P3
(cross = q.y b.x - q.x b.y with b = P2, q = P3, none below 1e-10; the centre from
u = m (q.y |b|^2 - b.y |q|^2), v = m (b.x |q|^2 - q.x |b|^2), m = 1 / (2 cross); the arc from the
first point to the third, or the other way round when that arc misses the second point; none
when the radius is below 1e-10 or 40000 and more), the sweep of a typed angle (2 pi - v), arc
length (v / r) or chord (2 asin(v / 2r), none above the diameter or without a radius), and the
bisector of an arc (b - ((b - a + 4 pi) mod 2 pi) / 2, modulo 2 pi), and the arc by two tangents
(line A0-A1, line B0-B1 crossing at I: the circle inside the corner between the rays from I to A0
and to B0, on the bisector at d / cos(phi / 2) from I, d = |A0 I|, from A0 to the point d from I
towards B0, the short way; for parallel lines the half circle on the perpendicular from A0 to
line 2, bulging along A0-A1; none below 1e-10 or from 40000 on).

    arcref.py <dump>

Exits 1 with the first differences, or when a kind or scale has fewer than 10 cases."""

import math
import sys

PI = math.pi
TWO_PI = 2 * PI
TOL = 1e-10
SCALES = ("0.0001", "1", "10000")


def direction(c, p):
    return math.fmod(math.atan2(p[1] - c[1], p[0] - c[0]) + TWO_PI, TWO_PI)


def arc3p(p2, p3):
    bx, by = p2
    qx, qy = p3
    cross = qy * bx - qx * by
    if abs(cross) < TOL:
        return None
    m = 1 / (2 * cross)
    b2, q2 = bx * bx + by * by, qx * qx + qy * qy
    u, v = m * (qy * b2 - by * q2), m * (bx * q2 - qx * b2)
    r = math.hypot(u, v)
    if not (1e-10 <= r < 40000):
        return None
    c = (u, v)
    a1, a2, a3 = direction(c, (0, 0)), direction(c, p2), direction(c, p3)
    if a3 - a1 >= TOL:
        outside = a2 - a3 >= TOL or a1 - a2 >= TOL
    elif a1 - a3 >= TOL:
        outside = not (a2 - a1 >= TOL or a3 - a2 >= TOL)
    else:
        outside = False
    start, end = (a3, a1) if outside else (a1, a3)
    # Clockwise when P2 does not lie on the counter-clockwise arc from P1 to P3.
    ccw = 0 if in_arc(a2, a1, a3) else 1
    return {"c": list(c), "r": r, "a1": start, "a2": end, "ccw": ccw}


def in_arc(angle, start, end):
    if abs(start - end) < TOL:
        return True
    if start <= end:
        return start - TOL <= angle <= end + TOL
    return angle >= start - TOL or angle <= end + TOL


def sweep(kind, value, r):
    if not math.isfinite(value):
        return None
    if kind == 0:
        return TWO_PI - value
    if not (abs(r) >= 1e-10):
        return None
    if kind == 1:
        return value / r
    half = value / 2 / r
    if abs(half) > 1:
        return None
    return 2 * math.asin(half)


def unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n)


def tangent(a0, a1, b0, b1):
    # Line 1 as a0 + t (a1 - a0), line 2 as b0 + k (b1 - b0): Cramer's rule for the crossing.
    ux, uy = a1[0] - a0[0], a1[1] - a0[1]
    wx, wy = b1[0] - b0[0], b1[1] - b0[1]
    det = -ux * wy + wx * uy
    norm = math.hypot(ux, uy) * math.hypot(wx, wy)
    if norm == 0:
        return None
    if abs(det) < 1e-12 * norm:
        w = unit((wx, wy))
        k = (a0[0] - b0[0]) * w[0] + (a0[1] - b0[1]) * w[1]
        f = (b0[0] + k * w[0], b0[1] + k * w[1])
        r = math.hypot(f[0] - a0[0], f[1] - a0[1]) / 2
        if not (1e-10 <= r < 40000):
            return None
        c = ((a0[0] + f[0]) / 2, (a0[1] + f[1]) / 2)
        t1, t2 = direction(c, a0), direction(c, f)
        m = t1 + math.fmod(t2 - t1 + 4 * PI, TWO_PI) / 2
        if math.cos(m) * ux + math.sin(m) * uy < 0:
            t1, t2 = t2, t1
        return {"c": list(c), "r": r, "a1": t1, "a2": t2}
    rx, ry = b0[0] - a0[0], b0[1] - a0[1]
    t = (-rx * wy + wx * ry) / det
    i = (a0[0] + t * ux, a0[1] + t * uy)
    d = math.hypot(a0[0] - i[0], a0[1] - i[1])
    if d == 0:
        return None
    p = unit((a0[0] - i[0], a0[1] - i[1]))
    if math.hypot(b0[0] - i[0], b0[1] - i[1]) > 0:
        q = unit((b0[0] - i[0], b0[1] - i[1]))
    else:
        q = unit((wx, wy))
    phi = math.acos(max(-1.0, min(1.0, p[0] * q[0] + p[1] * q[1])))
    r = d * math.tan(phi / 2)
    if not (1e-10 <= r < 40000):
        return None
    h = unit((p[0] + q[0], p[1] + q[1]))
    c = (i[0] + d / math.cos(phi / 2) * h[0], i[1] + d / math.cos(phi / 2) * h[1])
    e = (i[0] + d * q[0], i[1] + d * q[1])
    t1, t2 = direction(c, a0), direction(c, e)
    if math.fmod(t2 - t1 + 4 * PI, TWO_PI) > PI:
        t1, t2 = t2, t1
    return {"c": list(c), "r": r, "a1": t1, "a2": t2}


def mid(a, b):
    return math.fmod(b - math.fmod(b - a + 4 * PI, TWO_PI) / 2 + 4 * PI, TWO_PI)


def value(text):
    if "," in text:
        return [float(t) for t in text.split(",")]
    return float(text)


def parse(line):
    inputs, _, outputs = line.partition(" -> ")
    words = inputs.split()
    kind = words[0]
    c = {k: value(v) for k, v in (w.split("=", 1) for w in words[1:])}
    got = {k: value(v) for k, v in (w.split("=", 1) for w in outputs.split())}
    return kind, c, got


def angle_gap(a, b):
    d = math.fmod(abs(a - b), TWO_PI)
    return min(d, TWO_PI - d)


def check(kind, c, got):
    bad = []
    if kind == "arc3p":
        want = arc3p(c["p2"], c["p3"])
        if (want is None) != (got["ok"] == 0):
            return want, ["ok"]
        if want is None:
            return want, []
        size = max(abs(c["scale"]), want["r"])
        for i in (0, 1):
            if abs(want["c"][i] - got["c"][i]) > 1e-9 * size:
                bad.append("c")
        if abs(want["r"] - got["r"]) > 1e-9 * want["r"]:
            bad.append("r")
        for n in ("a1", "a2"):
            if angle_gap(want[n], got[n]) > 1e-9:
                bad.append(n)
        if want["ccw"] != got["ccw"]:
            bad.append("ccw")
    elif kind == "tangent":
        want = tangent(c["a0"], c["a1"], c["b0"], c["b1"])
        if (want is None) != (got["ok"] == 0):
            return want, ["ok"]
        if want is None:
            return want, []
        size = max(abs(c["scale"]), want["r"])
        for i in (0, 1):
            if abs(want["c"][i] - got["c"][i]) > 1e-9 * size:
                bad.append("c")
        if abs(want["r"] - got["r"]) > 1e-9 * want["r"]:
            bad.append("r")
        for n in ("a1", "a2"):
            if angle_gap(want[n], got[n]) > 1e-9:
                bad.append(n)
    elif kind == "sweep":
        want = sweep(int(c["kind"]), c["v"], c["r"])
        if (want is None) != (got["ok"] == 0):
            return want, ["ok"]
        if want is not None and abs(want - got["s"]) > 1e-12 * max(1.0, abs(want)):
            bad.append("s")
    elif kind == "mid":
        want = mid(c["a"], c["b"])
        if angle_gap(want, got["m"]) > 1e-12:
            bad.append("m")
    else:
        raise ValueError("unknown kind " + kind)
    return want, bad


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
            kind, c, got = parse(line)
            key = (kind, "%g" % c["scale"] if "scale" in c else "")
            counts[key] = counts.get(key, 0) + 1
            want, bad = check(kind, c, got)
            if bad:
                failures.append("line %d: %s\n  expected %s" % (number, line, want))
    needed = [(k, s) for k in ("arc3p", "sweep", "tangent") for s in SCALES] + [("mid", "")]
    for k in needed:
        if counts.get(k, 0) < 10:
            failures.append("fewer than 10 cases of %s at scale %s" % k)
    for text in failures[:20]:
        print(text)
    if failures:
        print("%d of the cases differ or are missing" % len(failures))
        sys.exit(1)
    print("%d cases agree: %s" % (sum(counts.values()), sorted(counts.items())))


if __name__ == "__main__":
    main()
