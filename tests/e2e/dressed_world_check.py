#!/usr/bin/env python3
"""Two VRML worlds the full edition exported of one free-standing wing, bare and then dressed on
its boards, read by assimp: the Castle Game Engine (tovrmlx3d) writes each as X3D, assimp reads it
and writes it out as OBJ, whose meshes this script compares. The dressed world holds every mesh
of the bare one and at least MINIMUM more: the decorations' bodies. Each of those lies within the
wing's place, the bare world's bounds (above them by up to 0.3 m for what stands on the top
board), and between them they stand on at least LEVELS of the bare wing's boards.

Usage: dressed_world_check.py BARE DRESSED MINIMUM LEVELS
"""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Millimetres: an exported coordinate is written to well within that.
GRAIN = 1000
# How far a decoration's foot may lie above its board's top, in metres (a CD holder's CDs
# stand on its wires).
SAME_LEVEL = 0.02


def fail(why):
    sys.exit("FAIL: " + why)


def meshes(world, tmp):
    """The world's meshes as assimp reads them: each the set of its vertices, in millimetres."""
    x3d = Path(tmp) / (world.stem + ".x3d")
    obj = Path(tmp) / (world.stem + ".obj")
    with open(x3d, "wb") as out:
        made = subprocess.run(["tovrmlx3d", str(world), "--encoding", "xml"], stdout=out,
                              stderr=subprocess.PIPE)
    if made.returncode:
        fail(f"{world}: tovrmlx3d: {made.stderr.decode(errors='replace')}")
    wrote = subprocess.run(["assimp", "export", str(x3d), str(obj)], capture_output=True,
                           text=True)
    if wrote.returncode or not obj.exists():
        fail(f"{world}: assimp cannot read its X3D form: {wrote.stdout}{wrote.stderr}")
    vertices, found, mesh = [], [], None
    for line in obj.read_text().splitlines():
        if line.startswith("v "):
            vertices.append(tuple(round(float(v) * GRAIN) for v in line.split()[1:4]))
        elif line.startswith("# Mesh"):
            mesh = set()
            found.append(mesh)
        elif line.startswith("f ") and mesh is not None:
            mesh.update(vertices[int(c.split("/")[0]) - 1] for c in line.split()[1:])
    return [frozenset(m) for m in found if m]


def bounds(points):
    return [min(p[a] for p in points) for a in range(3)], [max(p[a] for p in points)
                                                           for a in range(3)]


def main(argv):
    if len(argv) != 5:
        fail(__doc__.strip().splitlines()[-1])
    bare_world, dressed_world = Path(argv[1]), Path(argv[2])
    minimum, levels = int(argv[3]), int(argv[4])
    for tool in ("tovrmlx3d", "assimp"):
        if not shutil.which(tool):
            fail(f"no {tool} (tools/setup.sh installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        bare, dressed = meshes(bare_world, tmp), meshes(dressed_world, tmp)
    if not bare:
        fail(f"{bare_world}: assimp reads no meshes")
    left = list(dressed)
    for m in bare:
        if m not in left:
            fail(f"{dressed_world}: a mesh of the bare wing is not in the dressed one")
        left.remove(m)
    if len(left) < minimum:
        fail(f"{dressed_world}: {len(left)} meshes more than the bare wing's, not {minimum}")
    lo, hi = bounds([p for m in bare for p in m])
    size = [h - l for l, h in zip(lo, hi)]
    # Up is the wing's tallest extent, away from the floor it stands on at 0 (the exported
    # world may count height downwards).
    up = max(range(3), key=lambda a: size[a])
    down = abs(lo[up]) > abs(hi[up])
    below, above = [10] * 3, [10] * 3
    (below if down else above)[up] = 300
    for m in left:
        mlo, mhi = bounds(m)
        for a in range(3):
            if mlo[a] < lo[a] - below[a] or mhi[a] > hi[a] + above[a]:
                fail(f"{dressed_world}: a decoration from {[v / GRAIN for v in mlo]} to "
                     f"{[v / GRAIN for v in mhi]} lies outside the wing's place "
                     f"{[v / GRAIN for v in lo]} to {[v / GRAIN for v in hi]}")
    # The boards: the bare wing's flat meshes across most of its width, by the height of their
    # tops; a decoration's part stands on one where its foot is there.
    def top(m):
        return abs(bounds(m)[0 if down else 1][up])

    def foot(m):
        return abs(bounds(m)[1 if down else 0][up])

    across = [a for a in range(3) if a != up]
    boards = sorted({top(m) for m in bare
                     if bounds(m)[1][up] - bounds(m)[0][up] <= 30 and
                     max(bounds(m)[1][a] - bounds(m)[0][a] for a in across) >= 0.8 * max(
                         size[a] for a in across)})
    if len(boards) < levels:
        fail(f"{bare_world}: {len(boards)} boards {[b / GRAIN for b in boards]}, not {levels}")
    feet = sorted({foot(m) for m in left})
    bare_boards = [b for b in boards if not any(abs(f - b) <= SAME_LEVEL * GRAIN for f in feet)]
    if len(boards) - len(bare_boards) < levels:
        fail(f"{dressed_world}: decorations stand on {len(boards) - len(bare_boards)} of the "
             f"boards at {[b / GRAIN for b in boards]}, not {levels}; their parts' feet at "
             f"{[f / GRAIN for f in feet]}")
    print(f"{dressed_world.name}: {len(left)} decoration meshes within the wing's place, on "
          f"the boards at {[b / GRAIN for b in boards if b not in bare_boards]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
