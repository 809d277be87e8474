#!/usr/bin/env python3
"""The net wall's layout, computed here from its description and compared with what
test_stdsuperdraw wrote (artifacts/superdraw-netwalls.txt). F frame, W wire, H the upright
wires' spacing along the wall, V the lying wires' spacing upwards.

Straight wall of length L and height h (either may be negative): fl = F or -F as L's sign,
fh likewise for h. Posts: the rectangle (0, 0, fl, h) and a copy moved by L - fl; bars
(fl, 0, L - 2 fl, fh) and a copy moved up by h - fh. A row of k wires of width c, length b and
spacing e over a span a: the first wire (-c/2, 0, c, b), copies moved by i e, the row moved by
(a - (k - 1) e) / 2. Upright wires: n = floor(|L - 2 fl| / H - 0.001), the row over L of wires
h - 2 fh long, moved up by fh. Lying wires: m = floor(|h - 2 fh| / V - 0.001), the row over h of
wires L - 2 fl long, turned about y by -pi/2 and moved along by L - fl.

Arc wall of radius R from s to t and height h: sweep = (t - s) mod 2 pi, a whole turn when s and
t meet within 1e-10; Fa, Wa, Ha = F, W, H over R. Posts: (s, Fa) and (s + sweep - Fa, Fa) over the
whole height; bands: (s, sweep) from 0 to fh and from h - fh to h. Upright wires:
n = floor(R |sweep - 2 Fa| / H - 0.001), the first at phi = s + (sweep - (n - 1) Ha) / 2,
(phi - Wa/2, Wa) from fh to h - fh, the others turned by i Ha. Lying wires:
m = floor(|h - 2 fh| / V - 0.001), (s + Fa, sweep - 2 Fa) at heights (h - (m - 1) V) / 2 + j V.

Mended here as in the program: no wires in a row when the count is below 1, nor in either row
when the frame is as wide or as high as the wall; at most 10000 wires a row; the bars start at
fl (the description's F puts a reversed wall's bars outside it); the lying arc wires are
centred on their heights as the straight ones are.

    netref.py <dump>
    netref.py vrml <folder>

Exits 1 with the first differences, or when a kind or scale has fewer than 5 cases. The second
form takes each exported world <name>.wrl beside its wall, <name>.wrl.wall ("straight F W H V
x0 y x1 elevation height": a straight net wall along x), reads the world with both VRML97
readers of tests/libs/lads/check_vrml.py and compares its shapes (the frame's four pieces and
every wire, one shape each) and its bounds (the wall's plane, the height downwards) with the
layout computed here."""

import math
import sys

TWO_PI = 2 * math.pi
CAP = 10000
SCALES = ("0.001", "1", "10000")


def count(span, spacing):
    if span <= 0 or spacing <= 0:
        return 0
    n = math.floor(span / spacing - 0.001)
    return 0 if n < 1 else min(n, CAP)


def rotate_y(x, z, angle):
    """A point of the x-z plane turned about the y axis (right-handed)."""
    c, s = math.cos(angle), math.sin(angle)
    return x * c + z * s, -x * s + z * c


def rect_box(x, z, w, h):
    return (min(x, x + w), max(x, x + w), min(z, z + h), max(z, z + h))


def straight(F, W, H, V, L, h):
    fl = F if L > 0 else -F
    fh = F if h > 0 else -F
    frame = [rect_box(0, 0, fl, h), rect_box(L - fl, 0, fl, h), rect_box(fl, 0, L - 2 * fl, fh),
             rect_box(fl, h - fh, L - 2 * fl, fh)]
    room = abs(L) > 2 * F and abs(h) > 2 * F
    n = count(abs(L - 2 * fl), H) if room else 0
    m = count(abs(h - 2 * fh), V) if room else 0

    def row(a, b, c, k, e):
        shift = (a - (k - 1) * e) / 2
        return [(-c / 2 + i * e + shift, 0.0, c, b) for i in range(k)]

    upright = [rect_box(x, z + fh, w, ln) for x, z, w, ln in row(L, h - 2 * fh, W, n, H)]
    lying = []
    for x, z, w, ln in row(h, L - 2 * fl, W, m, V):
        corners = [rotate_y(px, pz, -math.pi / 2) for px, pz in
                   ((x, z), (x + w, z), (x, z + ln), (x + w, z + ln))]
        xs = [cx + L - fl for cx, _ in corners]
        zs = [cz for _, cz in corners]
        lying.append((min(xs), max(xs), min(zs), max(zs)))
    return {"frame": frame, "upright": upright, "lying": lying}


def arc(F, W, H, V, R, s, t, h):
    sweep = math.fmod(math.fmod(t - s, TWO_PI) + TWO_PI, TWO_PI)
    seam = (abs(s) < 1e-10 and abs(t - TWO_PI) < 1e-10) or (abs(t) < 1e-10 and abs(s - TWO_PI) < 1e-10)
    if abs(t - s) <= 1e-10 or seam or sweep < 1e-10:
        sweep = TWO_PI
    s = math.fmod(math.fmod(s, TWO_PI) + TWO_PI, TWO_PI)
    fh = F if h > 0 else -F
    Fa, Wa, Ha = F / R, W / R, H / R
    frame = [(s, Fa, 0, h), (s + sweep - Fa, Fa, 0, h), (s, sweep, 0, fh), (s, sweep, h - fh, h)]
    room = R * sweep > 2 * F and abs(h) > 2 * F
    n = count(R * abs(sweep - 2 * Fa), H) if room else 0
    m = count(abs(h - 2 * fh), V) if room else 0
    phi = s + (sweep - (n - 1) * Ha) / 2
    upright = [(phi + i * Ha - Wa / 2, Wa, fh, h - fh) for i in range(n)]
    lying = []
    for j in range(m):
        z = (h - (m - 1) * V) / 2 + j * V
        lying.append((s + Fa, sweep - 2 * Fa, z - W / 2, z + W / 2))
    return {"frame": frame, "upright": upright, "lying": lying}


def vrml(folder):
    from pathlib import Path

    sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "libs" / "lads"))
    import check_vrml

    walls = sorted(Path(folder).glob("*.wrl.wall"))
    if not walls:
        print(f"no net walls described in {folder}")
        return 1
    problems = []
    for wall in walls:
        words = wall.read_text().split()
        F, W, H, V, x0, y, x1, elevation, height = (float(w) for w in words[1:10])
        if words[0] != "straight":
            problems.append(f"{wall.name}: {words[0]} walls are not compared")
            continue
        want = straight(F, W, H, V, x1 - x0, height)
        pieces = [b for row in want.values() for b in row]
        lo = (x0 + min(b[0] for b in pieces), y, -(elevation + max(b[3] for b in pieces)))
        hi = (x0 + max(b[1] for b in pieces), y, -(elevation + min(b[2] for b in pieces)))
        world = Path(str(wall)[:-len(".wall")])
        for name, reader in (("", check_vrml.read), (" (Castle Game Engine)", check_vrml.read_with_castle)):
            try:
                found, points = reader(world)
            except (check_vrml.Bad, OSError) as e:
                problems.append(f"{world.name}{name}: {e}")
                continue
            got_lo = [min(p[a] for p in points) for a in range(3)]
            got_hi = [max(p[a] for p in points) for a in range(3)]
            line = (f"{world.name}{name}: {found['shapes']} shapes for {len(pieces)} "
                    f"({len(want['upright'])} upright and {len(want['lying'])} lying wires), "
                    f"bounds {got_lo} {got_hi}")
            print(line)
            if found["shapes"] != len(pieces):
                problems.append(line)
            elif any(abs(g - w) > 1e-4 * max(1.0, abs(w)) for g, w in zip(got_lo + got_hi, lo + hi)):
                problems.append(f"{line}, want {list(lo)} {list(hi)}")
    for p in problems:
        print(p)
    return 1 if problems else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "vrml":
        return vrml(sys.argv[2])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    cases = []
    for line in open(sys.argv[1]):
        words = line.split()
        if not words:
            continue
        if words[0] in ("straight", "arc"):
            cases.append((words[0], words[1], [float(w) for w in words[2:]], {}))
        else:
            cases[-1][3].setdefault(words[0], []).append([float(w) for w in words[1:]])
    problems, seen = [], {}
    for kind, scale, v, got in cases:
        seen[(kind, scale)] = seen.get((kind, scale), 0) + 1
        size = float(scale)
        if kind == "straight":
            want = straight(*v)
            got = {k: [rect_box(*p) for p in pieces] for k, pieces in got.items()}
            tol = 1e-9 * size
        else:
            want = arc(*v)
            tol = 1e-9
        for row in ("frame", "upright", "lying"):
            g, w = got.get(row, []), want[row]
            if len(g) != len(w):
                problems.append(f"{kind} {v}: {row} has {len(g)} pieces, want {len(w)}")
                continue
            for i, (a, b) in enumerate(zip(g, w)):
                scale_of = [size if kind == "straight" or k >= 2 else 1 for k in range(4)]
                if any(abs(x - y) > tol * sc * (1 if kind == "straight" else max(1, abs(y)))
                       for x, y, sc in zip(a, b, scale_of)):
                    problems.append(f"{kind} {v}: {row} {i} is {a}, want {b}")
                    break
    for kind in ("straight", "arc"):
        for scale in SCALES:
            if seen.get((kind, scale), 0) < 5:
                problems.append(f"only {seen.get((kind, scale), 0)} {kind} cases at {scale}")
    for p in problems[:20]:
        print(p)
    print(f"{len(cases)} cases, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
