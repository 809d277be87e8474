#!/usr/bin/env python3
"""The elliptic arc's geometry, computed here from its description and compared with what
test_stdsuperdraw wrote (artifacts/superdraw-earcs.txt). An arc is a centre, radius A along the
rotation, radius B across it and two parameters a1, a2: the point at t is
centre + R(rot) (ra cos t, rb sin t), the arc runs counter-clockwise in t from a1 to a2, equal
ends (within 1e-10, 0 and 2 pi alike) being the whole ellipse.

- axis: the A handle (0 or pi): 0 when a2 is 2 pi as an angle; with m = (a1 + a2) / 2 on the
  left (within [pi/2, 3pi/2] as the kernel's arc test, unnormalised) and f = a1 <= a2 or
  |a1 - a2| < 1e-10: ccw clear gives pi when f and left, ccw set pi when not f and left, else 0.
  The B handle: w = a1 > a2 by 1e-10 or more, h = m within [pi, 2pi]; 3pi/2 when h != w else
  pi/2; ccw set turns it by pi (into [0, 2 pi)).
- param: the parameter of the ellipse point lying in the polar direction, found here by
  intersecting the ray with the ellipse.
- point: the point and direction of travel at t; on = t on the arc.
- nearest: the distance to the arc found by dense sampling and refinement; the answer's point
  must be as near (1e-9 of the size) and lie on the arc.
- split: none for a whole ellipse or a cut within 1e-10 of an end or off the arc, else a1..t and
  t..a2, the angles normalised.
- flatten: from the start to the end point, every chord within the tolerance of the curve, no
  more points than ceil(sweep / sqrt(8 tol / max(ra, rb))) + 1, and 4097 without a tolerance.

    earcref.py <dump>

Exits 1 with the first differences, or when a kind or scale has fewer than 10 cases."""

import math
import sys

PI = math.pi
TWO_PI = 2 * PI
TOL = 1e-10
SCALES = ("0.001", "1", "10000")


def norm(a):
    return a if 0 <= a < TWO_PI else math.fmod(a + 8 * PI, TWO_PI)


def same_angle(a, b):
    return (abs(a - b) < TOL or (abs(a) < TOL and abs(b - TWO_PI) < TOL)
            or (abs(a - TWO_PI) < TOL and abs(b) < TOL))


def kernel_in_arc(angle, start, end):
    """The kernel's test, angles taken as given."""
    if same_angle(start, end):
        return True
    if start <= end:
        if start <= angle <= end:
            return True
    elif angle < end or angle > start:
        return True
    return same_angle(angle, start) or same_angle(angle, end)


def axis(a1, a2, ccw):
    m = (a1 + a2) / 2
    n2 = norm(a2)
    if n2 < TOL or TWO_PI - n2 < TOL:
        u = 0.0
    else:
        f = a1 <= a2 or abs(a1 - a2) < TOL
        left = kernel_in_arc(m, PI / 2, 3 * PI / 2)
        u = PI if (left and (f if not ccw else not f)) else 0.0
    w = a1 > a2 and abs(a1 - a2) >= TOL
    h = kernel_in_arc(m, PI, TWO_PI)
    t = 3 * PI / 2 if h != w else PI / 2
    if ccw:
        t = norm(t - PI)
    return u, t


def param(ra, rb, polar):
    c, s = math.cos(polar), math.sin(polar)
    r = 1 / math.sqrt((c / ra) ** 2 + (s / rb) ** 2)
    return norm(math.atan2(r * s / rb, r * c / ra))


def sweep(a1, a2):
    s = math.fmod(a2 - a1 + 8 * PI, TWO_PI)
    return TWO_PI if s < TOL or TWO_PI - s < TOL else s


def at(c, t):
    x, y = c["ra"] * math.cos(t), c["rb"] * math.sin(t)
    r = c["rot"]
    return (c["c"][0] + math.cos(r) * x - math.sin(r) * y,
            c["c"][1] + math.sin(r) * x + math.cos(r) * y)


def on_arc(c, t, tol):
    s = sweep(c["a1"], c["a2"])
    if s == TWO_PI:
        return True
    d = math.fmod(t - c["a1"] + 8 * PI, TWO_PI)
    return d <= s + tol or TWO_PI - d <= tol


def dist(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])


def nearest_distance(c, p):
    a1, s = c["a1"], sweep(c["a1"], c["a2"])
    n = 4000
    best = min(range(n + 1), key=lambda i: dist(at(c, a1 + s * i / n), p))
    lo, hi = a1 + s * max(best - 1, 0) / n, a1 + s * min(best + 1, n) / n
    for _ in range(200):
        m1, m2 = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if dist(at(c, m1), p) < dist(at(c, m2), p):
            hi = m2
        else:
            lo = m1
    return min(dist(at(c, (lo + hi) / 2), p), dist(at(c, a1), p), dist(at(c, a1 + s), p))


def angle_gap(a, b):
    d = math.fmod(abs(a - b), TWO_PI)
    return min(d, TWO_PI - d)


def check(kind, c, got):
    if kind == "axis":
        want = axis(c["a1"], c["a2"], c["ccw"])
        return want, [n for n, w in zip(("u", "t"), want) if abs(w - got[n]) > 1e-12]
    if kind == "param":
        want = param(c["ra"], c["rb"], c["polar"])
        return want, [] if angle_gap(want, got["t"]) < 1e-9 else ["t"]
    size = max(c["ra"], c["rb"], c["scale"])
    if kind == "point":
        t = c["t"]
        p = at(c, t)
        dx, dy = -c["ra"] * math.sin(t), c["rb"] * math.cos(t)
        tan = norm(math.atan2(dy, dx) + c["rot"])
        on = 1 if on_arc(c, t, 1e-10) else 0
        bad = []
        if dist(p, got["p"]) > 1e-12 * size + 1e-12 * max(abs(v) for v in c["c"]):
            bad.append("p")
        if angle_gap(tan, got["tan"]) > 1e-9:
            bad.append("tan")
        if on != got["on"]:
            bad.append("on")
        return (p, tan, on), bad
    if kind == "nearest":
        want = nearest_distance(c, c["p"])
        bad = []
        mine = dist(at(c, got["t"]), c["p"])
        if abs(mine - want) > 1e-9 * size or abs(got["d"] - want) > 1e-9 * size:
            bad.append("d")
        if not on_arc(c, got["t"], 1e-9):
            bad.append("t")
        return want, bad
    if kind == "split":
        a1, a2, t = c["a1"], c["a2"], c["t"]
        s = sweep(a1, a2)
        d = math.fmod(t - a1 + 8 * PI, TWO_PI)
        if s == TWO_PI or not on_arc(c, t, 0) or d < TOL or s - d < TOL:
            return None, [] if got["ok"] == 0 else ["ok"]
        want = (norm(a1), norm(t), norm(t), norm(a2))
        if got["ok"] != 1:
            return want, ["ok"]
        names = ("s1", "e1", "s2", "e2")
        return want, [n for n, w in zip(names, want) if angle_gap(w, got[n]) > 1e-12]
    if kind == "flatten":
        a1, s, tol, n = c["a1"], sweep(c["a1"], c["a2"]), c["tol"], int(got["n"])
        bad = []
        if dist(got["first"], at(c, a1)) > 1e-12 * size or \
                dist(got["last"], at(c, a1 + s)) > 1e-9 * size:
            bad.append("ends")
        if tol > 0:
            limit = math.ceil(s / math.sqrt(8 * tol / max(c["ra"], c["rb"]))) + 1
            if n > max(limit, 2) or n < 2:
                bad.append("n")
        elif n != 4097:
            bad.append("n")
        steps = n - 1
        if dist(got["mid"], at(c, a1 + s * (n // 2) / steps)) > 1e-9 * size:
            bad.append("mid")
        if tol > 0:
            worst = 0
            for i in range(steps):
                p, q = at(c, a1 + s * i / steps), at(c, a1 + s * (i + 1) / steps)
                for f in (0.25, 0.5, 0.75):
                    m = at(c, a1 + s * (i + f) / steps)
                    cross = abs((q[0] - p[0]) * (m[1] - p[1]) - (q[1] - p[1]) * (m[0] - p[0]))
                    worst = max(worst, cross / max(dist(p, q), 1e-300))
            if worst > tol * (1 + 1e-9):
                bad.append("deviation %g" % worst)
        return n, bad
    return None, ["unknown kind"]


def value(text):
    if "," in text:
        return [float(v) for v in text.split(",")]
    return float(text)


def parse(line):
    inputs, _, outputs = line.partition(" -> ")
    words = inputs.split()
    c = {k: value(v) for k, v in (w.split("=", 1) for w in words[1:])}
    got = {k: value(v) for k, v in (w.split("=", 1) for w in outputs.split())}
    return words[0], c, got


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    counts, failures = {}, []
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
                failures.append("line %d: %s\n  expected %s (%s)" % (number, line, want, bad))
    needed = [(k, s) for k in ("param", "point", "nearest", "split", "flatten") for s in SCALES]
    for k in needed + [("axis", "")]:
        if counts.get(k, 0) < 10:
            failures.append("fewer than 10 cases of %s at scale %s" % k)
    for text in failures[:20]:
        print(text)
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("%d cases agree" % sum(counts.values()))


if __name__ == "__main__":
    main()
