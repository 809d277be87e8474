#!/usr/bin/env python3
"""The VRML world the full edition exported of the laid kitchen table (KitchenTableE2E), read by
tests/libs/lads/check_vrml.py's reader and, where it is installed, by the Castle Game Engine's
(tovrmlx3d) alike: the bodies of the table (top and four legs), its leaf, four chairs, the tray
and two glasses; the world stands a chair's height (1 m) high, the table and its raised leaf
(1.2 + 0.4 m) across one floor axis, and the table top's faces lie 0.72 and 0.75 m above the
floor; the glasses stand on the tray's top. A second world, exported after the drawing was saved and opened again, holds the same
points.

Usage: kitchentable_vrml_check.py WORLD [AGAIN]
"""
import importlib.util
import shutil
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
module = importlib.util.spec_from_file_location("check_vrml",
                                              HERE.parent / "libs" / "lads" / "check_vrml.py")
check_vrml = importlib.util.module_from_spec(module)
module.loader.exec_module(check_vrml)


def fail(why):
    sys.exit("FAIL: " + why)


def main(argv):
    if len(argv) not in (2, 3):
        fail(__doc__.strip().splitlines()[-1])
    world = Path(argv[1])
    try:
        own, points = check_vrml.read(world)
    except check_vrml.Bad as e:
        fail(f"{world}: the own reader cannot read it: {e}")
    if shutil.which("tovrmlx3d"):
        try:
            castle, _ = check_vrml.read_with_castle(world)
        except check_vrml.Bad as e:
            fail(f"{world}: Castle cannot read it: {e}")
        for key in ("shapes", "faces", "points"):
            if own.get(key) != castle.get(key):
                fail(f"{world}: {key} {own.get(key)} by the own reader, {castle.get(key)} by Castle")
    # The table of five boxes, its leaf, four chairs of six, the tray of five, two glasses and
    # their drinks.
    if own["shapes"] < 5 + 1 + 4 * 6 + 5 + 2 * 2 or not points:
        fail(f"{world}: {own['shapes']} shapes, {len(points)} points: not the laid table")
    lo = [min(p[a] for p in points) for a in range(3)]
    hi = [max(p[a] for p in points) for a in range(3)]
    size = [h - l for l, h in zip(lo, hi)]

    def fits(up):
        if not 0.97 <= size[up] <= 1.03:
            return False
        across = [size[a] for a in range(3) if a != up]
        if not any(1.57 <= s <= 1.65 for s in across):
            return False
        # The floor is the lowest level whichever way the kit turns the height.
        heights = sorted({round(abs(p[up] - lo[up]), 4) for p in points} |
                         {round(abs(hi[up] - p[up]), 4) for p in points})
        return all(any(abs(h - want) < 0.002 for h in heights) for want in (0.72, 0.75))

    ups = [up for up in range(3) if fits(up)]
    if not ups:
        fail(f"{world}: {size[0]:.3f} x {size[1]:.3f} x {size[2]:.3f} m, no table and leaf 1.6 m "
             "across with its top 0.72 to 0.75 m high beside chairs 1 m high")
    up = ups[0]
    floor = [a for a in range(3) if a != up]
    # Heights from the floor: the side of the world the table tops are measured from.
    rise = 1 if any(abs(p[up] - lo[up] - 0.75) < 0.002 for p in points) else -1

    def height(p):
        return p[up] - lo[up] if rise > 0 else hi[up] - p[up]

    def box(pts):
        return [(min(p[a] for p in pts), max(p[a] for p in pts)) for a in floor]

    # The tray: its floor 0.5 by 0.35 m across; the small things inside its outline that rise
    # above it (the glasses and their drinks, not the table's legs below) stand on its top.
    sets = own.get("sets", [])
    trays = [s for s in sets
             if sorted(round(b - a, 2) for a, b in box(s)) in ([0.35, 0.5], [0.34, 0.5],
                                                                 [0.35, 0.49], [0.34, 0.49])]
    if not trays:
        fail(f"{world}: no tray 0.5 by 0.35 m")
    outline = [(min(box(s)[i][0] for s in trays), max(box(s)[i][1] for s in trays))
               for i in range(2)]
    top = max(height(p) for s in trays for p in s)
    on = [s for s in sets if s not in trays and
          all(outline[i][0] - 1e-3 <= box(s)[i][0] and box(s)[i][1] <= outline[i][1] + 1e-3 and
              box(s)[i][1] - box(s)[i][0] < 0.15 for i in range(2)) and
          max(height(p) for p in s) > top + 0.002]
    feet = sorted(round(min(height(p) for p in s), 4) for s in on)
    if len(on) < 2 or abs(feet[0] - top) > 0.002:
        fail(f"{world}: {len(on)} glass pieces on the tray, lowest at {feet[:1]}, "
             f"the tray's top at {top:.4f}")
    if len(argv) == 3:
        again = Path(argv[2])
        try:
            _, reread = check_vrml.read(again)
        except check_vrml.Bad as e:
            fail(f"{again}: the own reader cannot read it: {e}")

        def key(pts):
            return sorted(tuple(round(c, 4) for c in p) for p in pts)

        if key(reread) != key(points):
            moved = len(set(key(points)) ^ set(key(reread)))
            fail(f"{again}: {len(reread)} points against {len(points)}, {moved} not in both")
    print(f"{world.name}: {own['shapes']} shapes, {own['faces']} faces, {len(points)} points, "
          f"{size[0]:.3f} x {size[1]:.3f} x {size[2]:.3f} m")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
