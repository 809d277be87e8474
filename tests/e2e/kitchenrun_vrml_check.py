#!/usr/bin/env python3
"""The VRML world the full edition exported of the shipped sample kitchen (KitchenRunE2E), read by
tests/libs/lads/check_vrml.py's reader: the four wall cabinets of the run hang with their tops at
the page's 2400 mm, their 0.86 m high carcasses and fronts from 1.54 m up, measured from the floor
the floor cabinets stand on, and the tall cabinet beside them rises to its 2.7 m. The sink and
the hob lie in cut-outs of the worktop: over the middle of the sink's 0.7 x 0.503 cut-out nothing
stands between its basin's floor (0.16 under the worktop's 0.87 m underside) and 1 m, the basin's
walls line the cut-out up to the worktop's 0.9 m top; the hob's 0.54 x 0.5 plate lies flush with
the top, nothing over it up to 1 m.

Usage: kitchenrun_vrml_check.py WORLD
"""
import importlib.util
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
module = importlib.util.spec_from_file_location("check_vrml",
                                              HERE.parent / "libs" / "lads" / "check_vrml.py")
check_vrml = importlib.util.module_from_spec(module)
module.loader.exec_module(check_vrml)

TOP, BOTTOM, TOLERANCE = 2.4, 2.4 - 0.86, 0.002


def fail(why):
    sys.exit("FAIL: " + why)


def main(argv):
    if len(argv) != 2:
        fail(__doc__.strip().splitlines()[-1])
    world = Path(argv[1])
    try:
        own, points = check_vrml.read(world)
    except check_vrml.Bad as e:
        fail(f"{world}: the own reader cannot read it: {e}")
    sets = own.get("sets", [])
    if not sets:
        fail(f"{world}: no shapes")
    lo = [min(p[a] for p in points) for a in range(3)]
    hi = [max(p[a] for p in points) for a in range(3)]
    best = (0, None)
    # Whichever axis and way the kit turns the height, the floor is the lowest level.
    for up in range(3):
        for rise in (1, -1):
            def height(p):
                return p[up] - lo[up] if rise > 0 else hi[up] - p[up]
            hung = [s for s in sets
                    if abs(min(height(p) for p in s) - BOTTOM) < TOLERANCE and
                    abs(max(height(p) for p in s) - TOP) < TOLERANCE]
            tallest = max(height(p) for p in points)
            if len(hung) > best[0]:
                best = (len(hung), (up, rise, tallest))
    count, found = best
    # A carcass and a front at least for each of the four.
    if count < 8:
        fail(f"{world}: {count} shapes from {BOTTOM:.2f} to {TOP:.2f} m: the wall cabinets do "
             f"not hang with their tops at {TOP} m")
    up, rise, tallest = found
    if abs(tallest - 2.7) > TOLERANCE:
        fail(f"{world}: the kitchen rises to {tallest:.3f} m, not to the tall cabinet's 2.7 m")
    flat = [a for a in range(3) if a != up]

    def height(p):
        return p[up] - lo[up] if rise > 0 else hi[up] - p[up]

    def extent(points):
        return sorted(max(p[a] for p in points) - min(p[a] for p in points) for a in flat)

    def middle(points):
        return [(max(p[a] for p in points) + min(p[a] for p in points)) / 2 for a in flat]

    def over(points, at):
        return all(min(p[a] for p in points) < c < max(p[a] for p in points)
                   for a, c in zip(flat, at))

    def near(a, b):
        return abs(a - b) < TOLERANCE

    for name, size, bottom, top in (("sink's basin floor", (0.503, 0.7), 0.71, 0.714),
                                    ("hob's plate", (0.5, 0.54), 0.896, 0.9)):
        found = [s for s in sets if near(min(height(p) for p in s), bottom) and
                 near(max(height(p) for p in s), top) and
                 all(near(e, w) for e, w in zip(extent(s), size))]
        if len(found) != 1:
            fail(f"{world}: {len(found)} shapes are the {name}, {size[0]} x {size[1]} m from "
                 f"{bottom} to {top} m")
        at = middle(found[0])
        above = [s for s in sets if s is not found[0] and over(s, at) and
                 max(height(p) for p in s) > top + TOLERANCE and
                 min(height(p) for p in s) < 1.0]
        if above:
            fail(f"{world}: over the middle of the {name} stands a shape from "
                 f"{min(height(p) for p in above[0]):.3f} to "
                 f"{max(height(p) for p in above[0]):.3f} m: no cut-out in the worktop")
        if name.startswith("sink"):
            walls = [s for s in sets if near(min(height(p) for p in s), bottom) and
                     near(max(height(p) for p in s), 0.9) and min(extent(s)) < 0.01]
            if len(walls) != 4:
                fail(f"{world}: {len(walls)} walls line the sink's basin up to the worktop's top")
    print(f"{world.name}: {own['shapes']} shapes, {count} hung from {BOTTOM:.2f} to {TOP:.2f} m "
          f"(axis {up}, {'up' if rise > 0 else 'down'})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
