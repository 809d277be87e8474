#!/usr/bin/env python3
"""A VRML world the full edition exported of sections on the floor with what hangs in them, read
by assimp (through tovrmlx3d's X3D form, as world_bounds_check.py reads one): its height, the
extent along the axis nearest the given gable height, must be the gables' to 5 mm, so that
nothing reaches below the sections' feet into the floor nor above their gables.

Usage: world_floor_check.py WORLD HEIGHT
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from world_bounds_check import assimp_info, fail, point  # noqa: E402


def main(argv):
    if len(argv) != 3:
        fail(__doc__.strip().splitlines()[-1])
    world, height = Path(argv[1]), float(argv[2])
    text = assimp_info(world)
    if not re.search(r"Faces:\s*[1-9]", text):
        fail(f"{world}: assimp finds no face in it:\n{text}")
    lo, hi = point(text, "Minimum"), point(text, "Maximum")
    size = [h - l for l, h in zip(lo, hi)]
    up = min(range(3), key=lambda a: abs(size[a] - height))
    print(f"{world.name}: bounds {size[0]:.3f} x {size[1]:.3f} x {size[2]:.3f} m, "
          f"{size[up]:.3f} m high")
    if abs(size[up] - height) > 0.005:
        fail(f"{world}: the world is {size[up]:.3f} m high, not the gables' {height:.3f} m")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
