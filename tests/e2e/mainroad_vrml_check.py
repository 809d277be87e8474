#!/usr/bin/env python3
"""The VRML world the full edition exported of the main road's room (MainRoadE2E), read by two
independent VRML97 readers: tests/libs/lads/check_vrml.py's own and the Castle Game Engine's
(tovrmlx3d), and by assimp where it reads VRML. Both must read it alike (shapes, faces, points);
it holds the walls, the openings and the products (more shapes than the room's four walls and
two openings), the camera's viewpoint, the spotlight and the sun; its points span the room
drawn: WIDTH by DEPTH metres across (the walls' outer faces may lie up to a wall's thickness
outside, the corner pokes through the upper wall), and the height of a storey's walls (2 to 3
metres) upward.

Usage: mainroad_vrml_check.py WORLD WIDTH DEPTH
"""
import importlib.util
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
module = importlib.util.spec_from_file_location("check_vrml",
                                              HERE.parent / "libs" / "lads" / "check_vrml.py")
check_vrml = importlib.util.module_from_spec(module)
module.loader.exec_module(check_vrml)


def fail(why):
    sys.exit("FAIL: " + why)


def extents(points):
    lo = [min(p[a] for p in points) for a in range(3)]
    hi = [max(p[a] for p in points) for a in range(3)]
    return [h - l for l, h in zip(lo, hi)]


def main(argv):
    if len(argv) != 4:
        fail(__doc__.strip().splitlines()[-1])
    world, width, depth = Path(argv[1]), float(argv[2]), float(argv[3])
    if not shutil.which("tovrmlx3d"):
        fail("no tovrmlx3d (Debian's view3dscene, tools/setup.sh installs it)")
    read = {}
    for name, reader in (("own reader", check_vrml.read),
                         ("Castle Game Engine", check_vrml.read_with_castle)):
        try:
            read[name] = reader(world)
        except check_vrml.Bad as e:
            fail(f"{world}: the {name} cannot read it: {e}")
    (own, points), (castle, _) = read["own reader"], read["Castle Game Engine"]
    for key in ("shapes", "faces", "points"):
        if own.get(key) != castle.get(key):
            fail(f"{world}: {key} {own.get(key)} by the own reader, {castle.get(key)} by Castle")
    if own["shapes"] <= 6 or own["faces"] == 0:
        fail(f"{world}: {own['shapes']} shapes with {own['faces']} faces: not the furnished room")
    if not points:
        fail(f"{world}: no points")
    size = extents(points)
    # The kit writes its own axes (the viewpoint turns the view to them): one of them is the
    # height, the other two span the floor.
    def fits(up):
        across = sorted(size[a] for a in range(3) if a != up)
        return 2.0 <= size[up] <= 3.0 and all(
            room - 0.3 <= got <= room + 0.8 for got, room in zip(across, sorted([width, depth])))
    if not any(fits(up) for up in range(3)):
        fail(f"{world}: {size[0]:.2f} x {size[1]:.2f} x {size[2]:.2f} m, not the room drawn "
             f"({width:.2f} by {depth:.2f} m, a storey high)")
    # The camera, the spotlight and the sun placed in the plan.
    if not own.get("viewpoint"):
        fail(f"{world}: no viewpoint of the camera")
    if own.get("SpotLight", 0) != 1 or own.get("DirectionalLight", 0) < 1:
        fail(f"{world}: {own.get('SpotLight', 0)} spotlights and {own.get('DirectionalLight', 0)} "
             "directional lights, not the spotlight and the sun")
    if check_vrml.assimp_reads_vrml():
        out = subprocess.run(["assimp", "info", str(world)], capture_output=True, text=True)
        faces = re.search(r"Faces:\s*(\d+)", out.stdout)
        if out.returncode or not faces or int(faces.group(1)) != own["faces"]:
            fail(f"{world}: assimp read it otherwise:\n{out.stdout}{out.stderr}")
    print(f"{world.name}: {own['shapes']} shapes, {own['faces']} faces, {own['points']} points, "
          f"{size[0]:.2f} x {size[1]:.2f} x {size[2]:.2f} m, read alike")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
