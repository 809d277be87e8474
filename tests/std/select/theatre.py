#!/usr/bin/env python3
"""The theatre layout's reference: reads the runs test_select wrote (each "run" line gives the
back radius, stage radius, gap between seats, gap between rows, angle in degrees, the source's
position and its box's width and depth; each "seat" line a placed seat's x, y and rotation),
lays the seats out itself and compares the two sets. Exits 1 on a difference.

A seat stands on a row of radius r about the stage centre C, which lies the stage radius below
the middle of the source box's lower edge; the first row passes through the source. A row holds
floor((A + 2 atan(E / r)) / atan((W + E) / r)) seats over the angle A - 2 atan(W / 2r), evenly
from its one end to the other, each turned by its own angle."""
import math
import sys


def reference(rb, rs, e, g, degrees, px, py, w, h):
    a = math.radians(degrees)
    mx, my = px + w / 2, py + h
    cx, cy = mx, my + rs
    seats = []
    r = rs
    while rb - h > r:
        per = math.atan((w + e) / r)
        n = int((a + 2 * math.atan(e / r)) / per) if per else 0
        spread = a - 2 * math.atan(w / (2 * r))
        step = spread / (n - 1) if n > 1 else 0
        for k in range(n):
            t = -spread / 2 + k * step
            qx, qy = px, py - (r - rs)  # the source's place moved out to this row
            dx, dy = qx - cx, qy - cy
            seats.append((cx + dx * math.cos(t) - dy * math.sin(t),
                          cy + dx * math.sin(t) + dy * math.cos(t), t % (2 * math.pi)))
        if w + e + g <= 0 or h + g <= 0:
            break
        r += h + g
    return seats


def matches(expected, got):
    left = list(got)
    for x, y, t in expected:
        for i, (gx, gy, gt) in enumerate(left):
            turn = abs((gt - t + math.pi) % (2 * math.pi) - math.pi)
            if abs(gx - x) < 1e-6 and abs(gy - y) < 1e-6 and turn < 1e-6:
                del left[i]
                break
        else:
            return False
    return not left


def main(path):
    runs = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "run":
                runs.append((tuple(float(v) for v in words[1:]), []))
            elif words and words[0] == "seat" and runs:
                runs[-1][1].append(tuple(float(v) for v in words[1:]))
    if not runs:
        print("no runs in", path)
        return 1
    failed = 0
    for params, seats in runs:
        expected = reference(*params)
        if len(expected) != len(seats) or not matches(expected, seats):
            print("run", params, ": expected", len(expected), "seats, got", len(seats))
            failed = 1
        else:
            print("run", params, ":", len(seats), "seats as expected")
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
