#!/usr/bin/env python3
"""Two VRML worlds the full edition exported of a plan with a beech board hung in a section: before
and after the section was turned by the angle. Each is read by assimp (the X3D form tovrmlx3d
writes of it, exported again as OBJ with its materials): the board (the light wood mesh) must be
in both, turned by the angle with its section about the same centre, and lie between the section's
gables: gable geometry close beyond both ends of the board, within its depth.

Usage: turned_shelf_check.py FLAT TURNED DEGREES
"""
import math
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def fail(why):
    sys.exit("FAIL: " + why)


def meshes(world):
    """The world's plan points (x, z: y is up) of the light wood meshes and of all the others."""
    for tool in ("tovrmlx3d", "assimp"):
        if not shutil.which(tool):
            fail(f"no {tool} (tools/setup.sh installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        x3d, obj = Path(tmp) / "world.x3d", Path(tmp) / "world.obj"
        with open(x3d, "wb") as out:
            made = subprocess.run(["tovrmlx3d", str(world), "--encoding", "xml"], stdout=out,
                                  stderr=subprocess.PIPE)
        if made.returncode:
            fail(f"{world}: tovrmlx3d: {made.stderr.decode(errors='replace')}")
        read = subprocess.run(["assimp", "export", str(x3d), str(obj)], capture_output=True,
                              text=True)
        if read.returncode or not obj.exists():
            fail(f"{world}: assimp cannot read its X3D form: {read.stdout}{read.stderr}")
        colour, name = {}, None
        for line in (Path(tmp) / "world.mtl").read_text().splitlines():
            if line.startswith("newmtl "):
                name = line.split(None, 1)[1]
            elif line.startswith("Kd ") and name:
                colour[name] = [float(v) for v in line.split()[1:4]]
        points, wood, other, material = [], [], [], None
        for line in obj.read_text().splitlines():
            if line.startswith("v "):
                x, y, z = (float(v) for v in line.split()[1:4])
                points.append((x, z))
            elif line.startswith("usemtl "):
                material = line.split(None, 1)[1]
            elif line.startswith("f "):
                r, g, b = colour.get(material, (0, 0, 0))
                light_wood = r > 0.8 and g > 0.7 and 0.5 < b < r
                for corner in line.split()[1:]:
                    (wood if light_wood else other).append(points[int(corner.split("/")[0]) - 1])
    if not wood:
        fail(f"{world}: assimp finds no light wood mesh: the board is not in the world")
    return wood, other


def board(points):
    """The board's centre, its long edge's angle (degrees, modulo 180), length and depth: the
    smallest rectangle round its plan corners, taken along one of the edges between them."""
    corners = sorted({(round(x, 4), round(z, 4)) for x, z in points})

    def extents(angle):
        c, s = math.cos(angle), math.sin(angle)
        u = [x * c + z * s for x, z in corners]
        v = [-x * s + z * c for x, z in corners]
        return min(u), max(u), min(v), max(v)

    best = None
    for i, p in enumerate(corners):
        for q in corners[i + 1:]:
            angle = math.atan2(q[1] - p[1], q[0] - p[0])
            u0, u1, v0, v1 = extents(angle)
            if best is None or (u1 - u0) * (v1 - v0) < best[0] - 1e-9:
                best = ((u1 - u0) * (v1 - v0), angle, (u0, u1, v0, v1))
    _, angle, (u0, u1, v0, v1) = best
    if v1 - v0 > u1 - u0:
        angle += math.pi / 2
        u0, u1, v0, v1 = extents(angle)
    c, s = math.cos(angle), math.sin(angle)
    um, vm = (u0 + u1) / 2, (v0 + v1) / 2
    return (um * c - vm * s, um * s + vm * c), math.degrees(angle) % 180, u1 - u0, v1 - v0


def main(argv):
    if len(argv) != 4:
        fail(__doc__.strip().splitlines()[-1])
    flat, turned, degrees = Path(argv[1]), Path(argv[2]), float(argv[3])
    was, _ = meshes(flat)
    wood, gables = meshes(turned)
    (fx, fz), fa, length, depth = board(was)
    (tx, tz), ta, tl, td = board(wood)
    if abs(tl - length) > 0.005 or abs(td - depth) > 0.005:
        fail(f"the board is {tl:.3f} x {td:.3f} m turned, {length:.3f} x {depth:.3f} m before")
    turn = (ta - fa) % 180
    if min(abs(turn - degrees % 180), 180 - abs(turn - degrees % 180)) > 0.5:
        fail(f"the board turned by {turn:.1f} degrees, not {degrees:g} with its section")
    if math.hypot(tx - fx, tz - fz) > 0.01:
        fail(f"the board's middle moved from ({fx:.3f}, {fz:.3f}) to ({tx:.3f}, {tz:.3f}): the "
             "section turns about its middle")
    # The gables of the section: geometry just beyond each end of the board, within its depth.
    a = math.radians(ta)
    ends = {-1: 0, 1: 0}
    for x, z in gables:
        u = (x - tx) * math.cos(a) + (z - tz) * math.sin(a)
        v = -(x - tx) * math.sin(a) + (z - tz) * math.cos(a)
        if abs(v) <= depth / 2 + 0.005 and length / 2 - 0.005 <= abs(u) <= length / 2 + 0.05:
            ends[1 if u > 0 else -1] += 1
    if not all(ends.values()):
        fail(f"no gable beside both ends of the board (points by its ends: {ends}): it lies "
             "outside its turned section")
    print(f"board {length:.3f} x {depth:.3f} m at ({tx:.3f}, {tz:.3f}), turned {turn:.1f} "
          f"degrees, gable points by its ends {ends[-1]} and {ends[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
