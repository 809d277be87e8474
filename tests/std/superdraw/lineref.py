#!/usr/bin/env python3
"""The rules that turn the pointer into a line end, computed here from their description and
compared with what test_stdsuperdraw wrote (artifacts/superdraw-geometry.txt): the axes (3 degrees
about each), the angle step (the window about 0 first, then whole degrees advanced by the step,
the last match winning), right angles to the segment the start lies on (6 degrees about each of
its four directions), the length step (nearest multiple, a tie going down, never below one
step), the typed X, Y, length and angle, the 1000 m limit and the point-on-segment test; and
the corners of double lines: the mitre of a turn (t (1 - sin u) / cos u, u = 90 degrees less the
turn, none beyond 15), where the offset lines of two segments meet and the base line of a side.

    lineref.py <dump>

Each line of the dump is one case: its kind, its inputs as name=value and, after "->", what the
program answered. Exits 1 with the first differences, or when a kind or scale has no cases."""

import math
import sys

PI = math.pi
TWO_PI = 2 * PI
DEG = PI / 180
UNSET = None
SCALES = ("0.001", "1", "10000")


def norm(a):
    return a if 0 <= a < TWO_PI else math.fmod(a + 8 * PI, TWO_PI)


def same_angle(a, b, tol=1e-10):
    return (abs(a - b) < tol or (abs(a) < tol and abs(b - TWO_PI) < tol)
            or (abs(a - TWO_PI) < tol and abs(b) < tol))


def in_arc(angle, start, end):
    """Whether the angle lies on the counter-clockwise arc from start to end, ends included."""
    angle, start, end = norm(angle), norm(start), norm(end)
    if same_angle(start, end):
        return True
    if start <= end and start <= angle <= end:
        return True
    if start > end and (angle < end or angle > start):
        return True
    return same_angle(angle, start) or same_angle(angle, end)


def angle_diff(a, b):
    d1 = math.fmod(abs(a - b), TWO_PI)
    d2 = math.fmod(abs(a + TWO_PI - b), TWO_PI) if a < b else math.fmod(abs(b + TWO_PI - a), TWO_PI)
    return min(d1, d2)


def direction(p, q):
    return math.fmod(math.atan2(p[1] - q[1], p[0] - q[0]) + PI, TWO_PI)


def on_segment(p, a, b, tol):
    if abs(a[0] - b[0]) < tol and abs(a[1] - b[1]) < tol:
        return False
    if abs((p[1] - a[1]) * (b[0] - a[0]) - (p[0] - a[0]) * (b[1] - a[1])) >= tol:
        return False
    for k in (0, 1):
        if min(a[k], b[k]) - p[k] >= tol or p[k] - max(a[k], b[k]) >= tol:
            return False
    return True


def snap_axes(angle):
    w = 3 * DEG
    for axis in (0.0, PI / 2, PI, 3 * PI / 2):
        if in_arc(angle, axis - w, axis + w):
            return axis
    return UNSET


def snap_step(angle, step):
    # Below one degree the candidates would not advance: nothing matches then.
    if not step >= 1:
        return UNSET
    s = step * DEG
    if in_arc(angle, -s / 2, s / 2):
        return 0.0
    result = -1.0
    m = 0.0
    while m <= 359:
        if in_arc(angle, m * DEG - s / 2, m * DEG + s / 2):
            result = m * DEG
        m = math.trunc(m + step)
    return UNSET if abs(result + 1) < 1e-10 else result


def snap_geometry(point, angle, segment):
    if segment is None or not on_segment(point, segment[0], segment[1], 1e-6):
        return UNSET
    d = direction(segment[0], segment[1])
    for c in (d, norm(d + PI), norm(d + PI / 2), norm(d + 3 * PI / 2)):
        if angle_diff(c, angle) < 0.10471975511965977:
            return c
    return UNSET


def round_length(length, step):
    n = math.ceil(length / step)
    if length < step / 2 or abs(length - step / 2) < 1e-10:
        length = step
    d = step * (n - 1)
    if step / 2 + d < length and abs(step / 2 + d - length) >= 1e-10:
        return step * n
    return d


def over(length):
    return length > 1000 and abs(length - 1000) >= 1e-10


def typed_length_angle(snapped, steps_apply, length, angle, L, A, lstep):
    if L is not None and A is not None:
        return L, A
    if L is not None:
        return L, angle
    if A is not None:
        length = math.cos(angle - A) * length
        if steps_apply and lstep != 0:
            length = round_length(length, lstep)
        return length, A
    if steps_apply and lstep != 0 and not snapped:
        length = round_length(length, lstep)
    return length, angle


def constrain_end(c):
    start, end = c["start"], list(c["end"])
    length, angle = c["len"], c["ang"]
    X, Y = c["X"], c["Y"]
    if X is not None and Y is not None:
        end = [start[0] + X, start[1] - Y]
        return end, math.dist(start, end), direction(start, end)
    if X is not None:
        end[0] = start[0] + X
        length, angle = math.dist(start, end), direction(start, end)
    if Y is not None:
        end[1] = start[1] - Y
        length, angle = math.dist(start, end), direction(start, end)
    steps_apply = X is None and Y is None
    A = c["A"]
    if not c["snapped"] and A is None:
        if steps_apply:
            A = snap_axes(angle) if abs(c["astep"]) < 1e-10 else snap_step(angle, c["astep"])
        else:
            A = snap_axes(angle)
        if A is None:
            A = snap_geometry(start, angle, c["seg"])
    length, angle = typed_length_angle(c["snapped"], steps_apply, length, angle, c["L"], A,
                                       c["lstep"])
    length = abs(length)
    if over(length):
        length = 1000.0
    return end, length, angle


def constrain_start(c):
    fixed, start = c["fixed"], list(c["moving"])
    length, angle = c["len"], c["ang"]
    X, Y = c["X"], c["Y"]
    if X is not None and Y is not None:
        start = [fixed[0] + X, fixed[1] - Y]
        length, angle = math.dist(start, fixed), direction(start, fixed)
    else:
        if X is not None:
            start[0] = fixed[0] + X
            length, angle = math.dist(start, fixed), direction(start, fixed)
        if Y is not None:
            start[1] = fixed[1] - Y
            length, angle = math.dist(start, fixed), direction(start, fixed)
    steps_apply = X is None and Y is None
    A = c["A"]
    if not c["snapped"] and A is None:
        if steps_apply:
            A = snap_axes(angle) if abs(c["astep"]) < 1e-10 else snap_step(angle, c["astep"])
        else:
            A = snap_geometry(fixed, angle, c["seg"])
            if A is None:
                A = snap_axes(angle)
    length, angle = typed_length_angle(c["snapped"], steps_apply, length, angle, c["L"], A,
                                       c["lstep"])
    if over(length):
        length = 1000.0
    return start, length, angle


def mitre(r1, r2, t):
    a, b = norm(TWO_PI - r1), norm(TWO_PI - r2)
    u = (90 - (a - b) * 180 / PI) * DEG
    i = t * (1 - math.sin(u)) / math.cos(u)
    return None if abs(i) - 15 >= 1e-10 else i


def offset_line(p, q, side, t):
    d = math.atan2(q[1] - p[1], q[0] - p[0])
    n = d - PI / 2 if side == 1 else d + PI / 2
    k = t if side in (1, 2) else t / 2
    dx, dy = k * math.cos(n), k * math.sin(n)
    return (p[0] + dx, p[1] + dy), (q[0] + dx, q[1] + dy)


def corner(a, b, c, side, t):
    """The signed start offset of segment b-c after a-b: where their offset lines cross."""
    c1, c2 = offset_line(b, c, side, t)
    p1, p2 = offset_line(a, b, side, t)
    d1 = (c2[0] - c1[0], c2[1] - c1[1])
    d2 = (p2[0] - p1[0], p2[1] - p1[1])
    det = d1[0] * d2[1] - d1[1] * d2[0]
    k = ((p1[0] - c1[0]) * d2[1] - (p1[1] - c1[1]) * d2[0]) / det
    x = (c1[0] + k * d1[0], c1[1] + k * d1[1])
    length = math.dist(c1, c2)
    f1, f2 = math.dist(c1, x), math.dist(c2, x)
    behind = (f1 > length or f2 > length) and not (f2 < f1 and abs(f1 - f2) >= 1e-10)
    return -f1 if behind else f1


def side_shift(side, t):
    return -t if side == 1 else 0.0 if side == 2 else -t / 2


def value(text):
    if text == "unset":
        return None
    if "," in text:
        return [float(v) for v in text.split(",")]
    return float(text)


def parse(line):
    kind, rest = line.split(" ", 1)
    inputs, outputs = rest.split("->")
    fields = {}
    for part in inputs.split():
        name, text = part.split("=")
        fields[name] = value(text)
    answer = {}
    for part in outputs.split():
        name, text = part.split("=")
        answer[name] = value(text)
    return kind, fields, answer


def differs(expected, got, tol):
    if expected is None or got is None:
        return (expected is None) != (got is None)
    if isinstance(expected, list):
        return any(differs(e, g, tol) for e, g in zip(expected, got))
    return abs(expected - got) > tol


def angles_differ(expected, got):
    if expected is None or got is None:
        return (expected is None) != (got is None)
    return angle_diff(norm(expected), norm(got)) > 1e-9


def check(kind, c, got):
    """The expected answer and the names that differ."""
    scale = c.get("scale", 1.0)
    tol = 1e-9 * max(1.0, scale)
    bad = []
    if kind == "axes":
        want = {"r": snap_axes(c["a"])}
        bad = [n for n in want if differs(want[n], got[n], 1e-12)]
    elif kind == "step":
        want = {"r": snap_step(c["a"], c["s"])}
        bad = [n for n in want if differs(want[n], got[n], 1e-12)]
    elif kind == "round":
        want = {"r": round_length(c["l"], c["s"])}
        bad = [n for n in want if differs(want[n], got[n], tol)]
    elif kind == "onseg":
        want = {"r": 1.0 if on_segment(c["p"], c["a"], c["b"], c["tol"]) else 0.0}
        bad = [n for n in want if differs(want[n], got[n], 0)]
    elif kind == "geom":
        want = {"r": snap_geometry(c["p"], c["a"], c["seg"])}
        bad = [n for n in want if angles_differ(want[n], got[n])]
    elif kind in ("end", "start"):
        point, length, angle = (constrain_end if kind == "end" else constrain_start)(c)
        want = {"p": point, "len": length, "ang": angle}
        bad = [n for n in ("p", "len") if differs(want[n], got[n], tol)]
        if angles_differ(want["ang"], got["ang"]):
            bad.append("ang")
    elif kind == "mitre":
        want = {"i": mitre(c["r1"], c["r2"], c["t"])}
        bad = [n for n in want if differs(want[n], got[n], 1e-9 * max(1.0, abs(want[n] or 0)))]
    elif kind == "corner":
        want = {"d": corner(c["a"], c["b"], c["c"], int(c["side"]), c["t"])}
        bad = [n for n in want if differs(want[n], got[n], 1e-6 * max(1.0, abs(want[n])))]
    elif kind == "side":
        want = {"c": side_shift(int(c["side"]), c["t"])}
        bad = [n for n in want if differs(want[n], got[n], 0)]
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
            if "seg" in c:
                c["seg"] = [c["seg"][0:2], c["seg"][2:4]]
            key = (kind, "%g" % c["scale"] if "scale" in c else "")
            counts[key] = counts.get(key, 0) + 1
            want, bad = check(kind, c, got)
            if bad:
                failures.append("line %d: %s\n  expected %s" % (number, line, want))
    # Every kind has its cases; the ones with lengths at each of the three scales.
    needed = [("axes", ""), ("step", "")]
    needed += [(k, s) for k in ("round", "onseg", "geom", "end", "start", "mitre", "corner")
               for s in SCALES]
    needed += [("side", "")]
    missing = [k for k in needed if counts.get(k, 0) < 10]
    for k in missing:
        failures.append("fewer than 10 cases of %s at scale %s" % k)
    for text in failures[:20]:
        print(text)
    if failures:
        print("%d of the cases differ or are missing" % len(failures))
        sys.exit(1)
    print("%d cases agree: %s" % (sum(counts.values()), sorted(counts.items())))


if __name__ == "__main__":
    main()
