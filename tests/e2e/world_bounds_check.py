#!/usr/bin/env python3
"""A VRML world the full edition exported of one section with what stands on its top, read by
assimp: the Castle Game Engine (tovrmlx3d) writes it as X3D, which assimp reads; assimp must find
as many faces as tests/libs/lads/check_vrml.py's own reader finds in the VRML file, and its bounds
must be the section's: one axis the gable height (up to 0.3 m more for what stands on the top),
the other two its outer width and depth (the bar over the top may stand out by some centimetres).

Usage: world_bounds_check.py WORLD WIDTH DEPTH HEIGHT
"""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "libs" / "lads"))
import check_vrml  # noqa: E402


def fail(why):
    sys.exit("FAIL: " + why)


def point(text, name):
    m = re.search(name + r" point\s*\(\s*(\S+)\s+(\S+)\s+(\S+)\s*\)", text)
    if not m:
        fail(f"assimp shows no {name.lower()} point:\n{text}")
    return [float(v) for v in m.groups()]


def assimp_info(world):
    """assimp's report of the world in the X3D form tovrmlx3d writes of it, without its progress
    lines; fails when either tool is missing or cannot read it."""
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
    if read.returncode or not re.search(r"Faces:\s*\d+", text):
        fail(f"{world}: assimp cannot read its X3D form:\n{text}{read.stderr}")
    return text


def main(argv):
    if len(argv) != 5:
        fail(__doc__.strip().splitlines()[-1])
    world = Path(argv[1])
    width, depth, height = (float(v) for v in argv[2:5])
    try:
        own, _ = check_vrml.read(world)
    except check_vrml.Bad as e:
        fail(f"{world}: the own reader cannot read it: {e}")
    text = assimp_info(world)
    faces = re.search(r"Faces:\s*(\d+)", text)
    if int(faces.group(1)) != own["faces"] or own["faces"] == 0:
        fail(f"{world}: assimp reads {faces.group(1)} faces, the own reader {own['faces']}")
    lo, hi = point(text, "Minimum"), point(text, "Maximum")
    size = [h - l for l, h in zip(lo, hi)]

    def fits(up):
        across = sorted(size[a] for a in range(3) if a != up)
        want = sorted([width, depth])
        return height - 0.005 <= size[up] <= height + 0.3 and all(
            w - 0.005 <= got <= w + 0.06 for got, w in zip(across, want))

    if not any(fits(up) for up in range(3)):
        fail(f"{world}: assimp's bounds {size[0]:.3f} x {size[1]:.3f} x {size[2]:.3f} m, not the "
             f"section of {width:.3f} by {depth:.3f} m, {height:.3f} m high")
    print(f"{world.name}: {faces.group(1)} faces, bounds {size[0]:.3f} x {size[1]:.3f} x "
          f"{size[2]:.3f} m")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
