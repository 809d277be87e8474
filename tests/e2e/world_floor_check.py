#!/usr/bin/env python3
"""A VRML world the full edition exported of sections on the floor with what hangs in them, read
by assimp (through tovrmlx3d's X3D form, as world_bounds_check.py reads one): its height, the
extent along the axis nearest the given gable height, must be the gables' to 5 mm, so that
nothing reaches below the sections' feet into the floor nor above their gables.

Usage: world_floor_check.py WORLD HEIGHT
"""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def fail(why):
    sys.exit("FAIL: " + why)


def point(text, name):
    m = re.search(name + r" point\s*\(\s*(\S+)\s+(\S+)\s+(\S+)\s*\)", text)
    if not m:
        fail(f"assimp shows no {name.lower()} point:\n{text}")
    return [float(v) for v in m.groups()]


def main(argv):
    if len(argv) != 3:
        fail(__doc__.strip().splitlines()[-1])
    world, height = Path(argv[1]), float(argv[2])
    for tool in ("tovrmlx3d", "assimp"):
        if not shutil.which(tool):
            fail(f"no {tool} (tools/setup.sh installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        x3d = Path(tmp) / (world.stem + ".x3d")
        with open(x3d, "wb") as out:
            made = subprocess.run(["tovrmlx3d", str(world), "--encoding", "xml"], stdout=out,
                                  stderr=subprocess.PIPE, text=False)
        if made.returncode:
            fail(f"{world}: tovrmlx3d: {made.stderr.decode(errors='replace')}")
        read = subprocess.run(["assimp", "info", str(x3d)], capture_output=True, text=True)
    text = "\n".join(l for l in read.stdout.splitlines() if not l.rstrip().endswith("%"))
    if read.returncode or not re.search(r"Faces:\s*[1-9]", text):
        fail(f"{world}: assimp cannot read its X3D form:\n{text}{read.stderr}")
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
