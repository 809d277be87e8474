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
    lineref.py --meet <dump>

With --meet the dump holds the meet and guided-trim cases (artifacts/superdraw-meet.txt): where
two shapes continued beyond their picked ends cross (a segment's direction line ends at the
picked end, an arc's leaves along its tangent; the crossing must lie ahead of the first point of
both, no crossing for directions within 1e-10 of parallel); a line's end moved there, an arc
continued by a straight line; without a meet point the collinear join (the far ends joined when
the looks agree and neither picked end lies beyond, else the first line reaching over the gap);
and the stretch a drag along a line, arc or elliptic arc takes away.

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
    if text == "none":
        return []
    if "," in text:
        items = [None if v == "unset" else float(v) for v in text.split(",")]
        return None if None in items else items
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


# ---- The meet tools and the guided trim ----

NEAR = 1e-6
HALF_DEGREE = 0.008726646259971648


def near(p, q, tol=NEAR):
    return abs(p[0] - q[0]) <= tol and abs(p[1] - q[1]) <= tol


def polar(c, a, r):
    return (c[0] + r * math.cos(a), c[1] + r * math.sin(a))


def earc_point(e, t):
    cx, cy, ra, rb, rot = e[0:5]
    x, y = ra * math.cos(t), rb * math.sin(t)
    return (cx + x * math.cos(rot) - y * math.sin(rot), cy + x * math.sin(rot) + y * math.cos(rot))


def earc_tangent(e, t):
    ra, rb, rot = e[2], e[3], e[4]
    dx, dy = -ra * math.sin(t), rb * math.cos(t)
    return math.atan2(dx * math.sin(rot) + dy * math.cos(rot), dx * math.cos(rot) - dy * math.sin(rot))


def direction_line(kind, v, p):
    """The line through the picked end pointing away from the shape, or None."""
    if kind == "seg":
        a, b = (v[0], v[1]), (v[2], v[3])
        if near(p, a):
            return b, a
        if near(p, b):
            return a, b
        return None
    if kind == "arc":
        c, r, a1, a2 = (v[0], v[1]), v[2], v[3], v[4]
        if same_angle(norm(a1), norm(a2)):
            return None
        if near(p, polar(c, a1, r)):
            d = a1 - PI / 2
        elif near(p, polar(c, a2, r)):
            d = a2 + PI / 2
        else:
            return None
    else:
        if same_angle(norm(v[5]), norm(v[6])):
            return None
        if near(p, earc_point(v, v[5])):
            d = earc_tangent(v, v[5]) + PI
        elif near(p, earc_point(v, v[6])):
            d = earc_tangent(v, v[6])
        else:
            return None
    return p, polar(p, d, 1)


def meet_point(s1, p1, s2, p2):
    l1, l2 = direction_line(s1[0], s1[1], p1), direction_line(s2[0], s2[1], p2)
    if l1 is None or l2 is None:
        return None
    def unit(l):
        n = math.hypot(l[1][0] - l[0][0], l[1][1] - l[0][1])
        return ((l[1][0] - l[0][0]) / n, (l[1][1] - l[0][1]) / n)
    u1, u2 = unit(l1), unit(l2)
    det = u1[0] * u2[1] - u1[1] * u2[0]
    if abs(det) < 1e-10:
        return None
    dx, dy = l2[0][0] - l1[0][0], l2[0][1] - l1[0][1]
    t1 = (dx * u2[1] - dy * u2[0]) / det
    t2 = (dx * u1[1] - dy * u1[0]) / det
    if t1 <= 0 or t2 <= 0:
        return None
    return (l1[0][0] + u1[0] * t1, l1[0][1] + u1[1] * t1)


def far_end(v, p):
    return (v[2], v[3]) if near(p, (v[0], v[1])) else (v[0], v[1])


def seg_angle(v):
    return norm(math.atan2(v[3] - v[1], v[2] - v[0]))


def join(a, pa, b, pb, same_look):
    """The lines left by the collinear join, or None when nothing joins."""
    l = norm(math.atan2(pb[1] - pa[1], pb[0] - pa[0]))
    def lies(v, p):
        r = seg_angle(v)
        return ((angle_diff(r, l) < 1e-10 or angle_diff(norm(r + PI), l) < 1e-10)
                and on_segment(p, (v[0], v[1]), (v[2], v[3]), NEAR))
    if not (lies(a, pa) and lies(b, pb)):
        return None
    fa, fb = far_end(a, pa), far_end(b, pb)
    ab = (fb[0] - fa[0]) ** 2 + (fb[1] - fa[1]) ** 2
    def beyond(q):
        return ((q[0] - fa[0]) ** 2 + (q[1] - fa[1]) ** 2 > ab
                or (q[0] - fb[0]) ** 2 + (q[1] - fb[1]) ** 2 > ab)
    if same_look and not beyond(pa) and not beyond(pb):
        return [fa + fb]
    return [fa + pb, tuple(b)]


def canonical(lines):
    out = []
    for l in lines:
        a, b = (l[0], l[1]), (l[2], l[3])
        if b[0] < a[0] or (b[0] == a[0] and b[1] < a[1]):
            a, b = b, a
        out.append(a + b)
    return sorted(out)


def same_lines(want, got, tol):
    got = [tuple(got[i:i + 4]) for i in range(0, len(got or []), 4)]
    if len(want) != len(got):
        return False
    # Sorted by coordinates that may differ by rounding: match each to the nearest.
    left = list(got)
    for w in want:
        hit = [g for g in left if all(abs(x - y) <= tol for x, y in zip(w, g))]
        if not hit:
            return False
        left.remove(hit[0])
    return True


def same_angles(want, got):
    got = got or []
    pairs_g = sorted(tuple(got[i:i + 2]) for i in range(0, len(got), 2))
    pairs_w = sorted(want)
    if len(pairs_g) != len(pairs_w):
        return False
    left = list(pairs_g)
    for w in pairs_w:
        hit = [g for g in left if angle_diff(w[0], g[0]) < 1e-6 and angle_diff(w[1], g[1]) < 1e-6]
        if not hit:
            return False
        left.remove(hit[0])
    return True


def shapes_of(c):
    """The two shapes of a meet case, in order, as (kind, values)."""
    found = []
    for suffix in ("", "2"):
        for name in ("seg", "arc", "earc"):
            if name + suffix in c:
                found.append((name, c[name + suffix]))
    return found


def piece_rule(a1, a2, start, end, whole):
    """The arcs left when the counter-clockwise stretch start..end goes."""
    at_start = angle_diff(start, a1) < 1e-6
    at_end = angle_diff(end, a2) < 1e-6
    if whole:
        return [(norm(end), norm(start))]
    if at_start and at_end:
        return []
    if at_start:
        return [(norm(end), norm(a2))]
    if at_end:
        return [(norm(a1), norm(start))]
    return [(norm(a1), norm(start)), (norm(end), norm(a2))]


def line_trim(v, p1, p2):
    s, e = (v[0], v[1]), (v[2], v[3])
    length = math.hypot(e[0] - s[0], e[1] - s[1])
    d = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
    start_hit = near(p1, s) or near(p2, s)
    end_hit = near(p1, e) or near(p2, e)
    if (start_hit and end_hit) or ((start_hit or end_hit) and abs(length - d) < NEAR):
        return []
    if start_hit:
        far = p2 if near(p1, s) else p1
        return [far + e]
    if end_hit:
        far = p2 if near(p1, e) else p1
        return [s + far]
    n = p1 if math.hypot(p1[0] - s[0], p1[1] - s[1]) < math.hypot(p2[0] - s[0], p2[1] - s[1]) else p2
    f = p2 if n is p1 else p1
    return [s + n, e + f]


def arc_direction(ccw, a1, a2, ang_a, ang_c, whole):
    if not whole:
        if ccw and in_arc(ang_c, a1, ang_a) and angle_diff(a1, ang_a) >= 1e-6:
            return False
        if not ccw and in_arc(ang_c, ang_a, a2) and angle_diff(a2, ang_a) >= 1e-6:
            return True
    return ccw


def check_meet(kind, c, got):
    scale = c["scale"]
    tol = 1e-8 * max(1.0, scale)
    bad = []
    if kind == "meet":
        (k1, v1), (k2, v2) = shapes_of(c)
        pa, pb = tuple(c["pa"]), tuple(c["pb"])
        m = meet_point((k1, v1), pa, (k2, v2), pb)
        lines = [tuple(v) for k, v in ((k1, v1), (k2, v2)) if k == "seg"]
        arcs = [(norm(v[3]), norm(v[4])) if k == "arc" else (norm(v[5]), norm(v[6]))
                for k, v in ((k1, v1), (k2, v2)) if k != "seg"]
        changed = 0
        if m is not None:
            changed = 1
            lines = []
            for (k, v), p in (((k1, v1), pa), ((k2, v2), pb)):
                if k == "seg":
                    lines.append(far_end(v, p) + m)
                elif math.hypot(m[0] - p[0], m[1] - p[1]) > NEAR:
                    lines.append(p + m)
        elif k1 == "seg" and k2 == "seg":
            joined = join(v1, pa, v2, pb, c["look"] == 1)
            if joined is not None:
                changed = 1
                lines = joined
        want = {"m": list(m) if m else None, "changed": changed, "lines": canonical(lines),
                "arcs": arcs}
        if differs(want["m"], got["m"], tol):
            bad.append("m")
        if got["changed"] != changed:
            bad.append("changed")
        if not same_lines(want["lines"], got["lines"], tol):
            bad.append("lines")
        if not same_angles(arcs, got["arcs"]):
            bad.append("arcs")
        return want, bad
    if kind == "join2":
        pa, pb, t = tuple(c["pa"]), tuple(c["pb"]), c["t"]
        base = join(c["seg"], pa, c["seg2"], pb, True)
        got_lines = [tuple(got["lines"][i:i + 4]) for i in range(0, len(got["lines"] or []), 4)]
        on_axis = [l for l in got_lines if abs(l[1]) < tol and abs(l[3]) < tol]
        aside = canonical([l for l in got_lines if l not in on_axis])
        spans = sorted(((min(l[0], l[2]), max(l[0], l[2])) for l in aside))
        want_spans = sorted(((min(v[0], v[2]), max(v[0], v[2])) for v in (c["seg"], c["seg2"])))
        want = {"axis": canonical(base or []), "aside": want_spans, "changed": 1}
        if got["changed"] != 1:
            bad.append("changed")
        if not same_lines(want["axis"], [x for l in on_axis for x in l], tol):
            bad.append("axis")
        if (len(spans) != 2 or any(abs(a - b) > tol for s, w in zip(spans, want_spans)
                                   for a, b in zip(s, w))
                or any(abs(abs(l[1]) - t) > tol or abs(l[1] - l[3]) > tol for l in aside)):
            bad.append("aside")
        return want, bad
    if kind == "gtrim":
        p1, p2 = tuple(c["p1"]), tuple(c["p2"])
        lines, arcs = [], []
        if "seg" in c:
            lines = line_trim(c["seg"], p1, p2)
        elif "arc" in c:
            v = c["arc"]
            a1, a2 = norm(v[3]), norm(v[4])
            whole = same_angle(a1, a2)
            ang_a, ang_v, ang_c = norm(c["from"]), norm(c["via"]), norm(c["to"])
            ccw = norm(ang_v - ang_a) < PI
            ccw = arc_direction(ccw, a1, a2, ang_a, ang_v, whole)
            ccw = arc_direction(ccw, a1, a2, ang_a, ang_c, whole)
            start, end = (ang_a, ang_c) if ccw else (ang_c, ang_a)
            arcs = piece_rule(a1, a2, start, end, whole)
        else:
            v = c["earc"]
            s = norm(v[5])
            whole = same_angle(norm(v[5]), norm(v[6]))
            ua, uc = norm(norm(c["from"]) - s), norm(norm(c["to"]) - s)
            start, end = norm(s + min(ua, uc)), norm(s + max(ua, uc))
            arcs = piece_rule(norm(v[5]), norm(v[6]), start, end, whole)
        want = {"cut": 1, "lines": canonical(lines), "arcs": arcs}
        if got["cut"] != 1:
            bad.append("cut")
        if not same_lines(want["lines"], got["lines"], tol):
            bad.append("lines")
        if not same_angles(arcs, got["arcs"]):
            bad.append("arcs")
        return want, bad
    raise ValueError("unknown kind " + kind)


def main_meet(path):
    counts = {}
    failures = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            kind, c, got = parse(line)
            key = (kind, "%g" % c["scale"])
            counts[key] = counts.get(key, 0) + 1
            want, bad = check_meet(kind, c, got)
            if bad:
                failures.append("line %d: %s\n  differs in %s, expected %s" % (number, line, bad, want))
    needed = {"meet": 12, "gtrim": 12, "join2": 1}
    for kind, least in needed.items():
        for s in SCALES:
            if counts.get((kind, "%g" % float(s)), 0) < least:
                failures.append("fewer than %d cases of %s at scale %s" % (least, kind, s))
    for text in failures[:20]:
        print(text)
    if failures:
        print("%d of the cases differ or are missing" % len(failures))
        sys.exit(1)
    print("%d cases agree: %s" % (sum(counts.values()), sorted(counts.items())))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--meet":
        main_meet(sys.argv[2])
        return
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
