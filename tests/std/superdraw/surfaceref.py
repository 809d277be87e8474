#!/usr/bin/env python3
"""The areas of the surfaces test_stdsuperdraw found on its small drawings, recomputed here from
the drawings themselves: polygons by the shoelace rule, circles and ellipses as the path flattens
them (chords every 0.01 rad from the start of each piece, an arc's last chord within a tenth of a
degree of its end joined to it), holes taken away. Each line is "name scale area" (the area at
scale 1; -1 where no surface may be made)."""
import math
import sys

STEP = 0.01
TENTH_DEGREE = math.pi / 1800


def chord_sines(sweep, early_stop):
    """Sum of sin of the chord angles of a piece of sweep flattened as the path does."""
    angles, k = [0.0], 1
    while True:
        a = k * STEP
        if not a < sweep:
            break
        if early_stop and abs(a - sweep) < TENTH_DEGREE:
            break
        angles.append(a)
        k += 1
    angles.append(sweep)
    return sum(math.sin(b - a) for a, b in zip(angles, angles[1:]))


def circle(r, sweeps):
    return r * r / 2 * sum(chord_sines(s, True) for s in sweeps)


def ellipse(rx, ry, sweeps):
    return rx * ry / 2 * sum(chord_sines(s, False) for s in sweeps)


def shoelace(points):
    n = len(points)
    return abs(sum(points[i - 1][0] * points[i][1] - points[i - 1][1] * points[i][0]
                   for i in range(n))) / 2


def inside(p, points):
    x, y, hit = p[0], p[1], False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i - 1], points[i]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


SQUARE = [(0, 0), (3, 0), (3, 3), (0, 3)]
CROSS_Y0, CROSS_Y3 = 0.5 + 0.5 * 0.375, 0.5 + 3.5 * 0.375
ABOVE = [(0, CROSS_Y0), (3, CROSS_Y3), (3, 3), (0, 3)]
BELOW = [(0, 0), (3, 0), (3, CROSS_Y3), (0, CROSS_Y0)]
# The drop point of the circle case: the ray meets the circle at the angle asin(0.2).
T_HIT = math.asin(0.2)
HALF = ellipse(1.2, 1, [math.pi / 2, math.pi / 2])
WHOLE_ELLIPSE = ellipse(1.2, 1, [math.pi / 2, math.pi, math.pi / 2])


def expected():
    assert inside((1, 2.5), ABOVE) and inside((2.5, 0.5), BELOW)
    return {
        "square": shoelace(SQUARE),
        "nested": shoelace(SQUARE) - 1,
        "crossing": shoelace(ABOVE),
        "crossing-below": shoelace(BELOW),
        "circle": circle(1, [2 * math.pi - T_HIT, T_HIT]),
        "bay": 4 - HALF,
        "bay-turned": 4 - HALF,
        "ellipse": WHOLE_ELLIPSE,
        "ellipse-turned": WHOLE_ELLIPSE,
        "arc-bay": 4 + HALF,
        "arc-bay-turned": 4 + HALF,
        "islands": shoelace(SQUARE) - 0.25 - circle(0.6, [math.pi, math.pi]),
        # The notch touches the wall: walked round, never cut out a second time.
        "touching": shoelace(SQUARE) - 1,
        "empty": -1,
        "outside": -1,
        "sensitivity-plate-0": 1, "sensitivity-plate-1": 9, "sensitivity-plate-default": 9,
        "sensitivity-plate-2": 9, "sensitivity-window-2": 1, "sensitivity-window-1": 9,
        "sensitivity-window-0": 1, "sensitivity-hidden-0": 9, "sensitivity-hidden-1": 9,
    }


def main():
    want = expected()
    seen, failed = set(), 0
    with open(sys.argv[1]) as f:
        for line in f:
            name, scale, area = line.split()
            area = float(area)
            seen.add(name)
            ref = want[name]
            ok = area == ref if ref < 0 else abs(area - ref) <= 1e-9 * ref
            if not ok:
                failed += 1
                print(f"{name} at {scale}: {area!r}, the reference {ref!r}")
    missing = set(want) - seen
    if missing:
        print("cases not written:", sorted(missing))
        failed += 1
    print(f"surface areas checked: {len(seen)} cases")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
