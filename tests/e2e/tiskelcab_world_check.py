#!/usr/bin/env python3
"""The VRML world the full edition exported of the compact cabinets' drawing (Q5CabinetE2E),
converted to X3D by the Castle Game Engine's tovrmlx3d and read by assimp: every mesh placed
through its nodes' matrices, with its material. The sizes below come from the catalogue's
cabinets (46x34x19, 63x17x19, 63x48x36 cm: the bay's width less an upright of 0.021, the depth,
and the height with the 0.024 a cabinet hangs below its hook), boards of 0.016.

- The world stands as tall as the sections' uprights (2.08 m) on their feet.
- Each cabinet's carcass: a bottom and a top board of its width and depth whose outer faces lie
  its height apart (the metal chest a board lower, its fronts under its top board).
- In front of the carcasses, in a finish of their own: the bath cabinet's door standing open
  (turned square to the front), the sliding-door cabinet's two panels each half its width and
  half a board thick, the wash-basin cabinet's two doors shut; the chest's three drawer fronts
  alike under its top board.
- Inside: the bath cabinet's clear glass shelf 0.407 x 0.155 x 0.008 (a transparent material),
  the wash-basin cabinet's shelf in the carcass's finish.

Usage: tiskelcab_world_check.py WORLD
"""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

T = 0.016  # board
UPRIGHT = 2.08
TOL = 0.0015
UP = 1  # the world's height runs along VRML's y


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def near(a, b):
    return abs(a - b) < TOL


def matrix(node):
    text = node.find("Matrix4").text.split()
    return [[float(text[4 * r + c]) for c in range(4)] for r in range(4)]


def multiply(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


class Mesh:
    def __init__(self, lo, hi, material, opacity):
        self.lo, self.hi, self.material, self.opacity = lo, hi, material, opacity
        self.size = [h - l for l, h in zip(lo, hi)]

    def flat(self):
        """The horizontal sizes, smaller first, and the height."""
        return sorted(self.size[:UP] + self.size[UP + 1:]), self.size[UP]

    def inside(self, lo, hi):
        return all(self.lo[a] > lo[a] - TOL and self.hi[a] < hi[a] + TOL for a in range(3))


def read(x3d):
    dump = x3d.with_suffix(".xml")
    out = subprocess.run(["assimp", "dump", str(x3d), str(dump)], capture_output=True, text=True)
    if out.returncode or not dump.exists():
        fail(f"assimp could not read {x3d.name}:\n{out.stdout}{out.stderr}")
    scene = ET.parse(dump).getroot().find("Scene")
    # Each shape has a material of its own: a finish is told by the material's values.
    finishes, opacities = [], []
    for material in scene.find("MaterialList") or []:
        values = {p.get("key"): tuple(round(float(v), 4) for v in p.text.split())
                  for p in material.iter("MatProperty") if p.get("type") == "float"}
        finishes.append(tuple(sorted(values.items())))
        opacities.append(values.get("$mat.opacity", (1.0,))[0])
    meshes = scene.find("MeshList")
    if meshes is None:
        fail(f"assimp read no meshes from {x3d.name}")
    meshes = list(meshes)
    found = []

    def walk(node, parent):
        m = multiply(parent, matrix(node))
        refs = node.find("MeshRefs")
        for index in (refs.text.split() if refs is not None and refs.text else []):
            mesh = meshes[int(index)]
            values = [float(v) for v in mesh.find("Positions").text.split()]
            placed = [[sum(m[r][k] * values[i + k] for k in range(3)) + m[r][3] for r in range(3)]
                      for i in range(0, len(values), 3)]
            material = int(mesh.get("material_index"))
            found.append(Mesh([min(p[a] for p in placed) for a in range(3)],
                              [max(p[a] for p in placed) for a in range(3)],
                              finishes[material], opacities[material]))
        children = node.find("NodeList")
        for child in (children if children is not None else []):
            walk(child, m)

    walk(scene.find("Node"), [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)])
    return found


def carcasses(meshes, w, d, spans):
    """The carcasses w by d whose boards' outer faces lie one of the spans apart, a bottom and a
    top board of one opaque material one above the other: (lo, hi, material)."""
    boards = [m for m in meshes if m.opacity == 1 and near(m.size[UP], T)
              and all(near(a, b) for a, b in zip(m.flat()[0], sorted([w, d])))]
    out = []
    for low in boards:
        for top in boards:
            if (top is low or top.material != low.material
                    or not all(near(low.lo[a], top.lo[a]) for a in range(3) if a != UP)):
                continue
            span = top.hi[UP] - low.lo[UP]
            if any(near(span, s) for s in spans):
                out.append((low.lo, top.hi, low.material))
    return out


def pieces(meshes, box, sizes, height, where, reach=0.0):
    """The meshes of those horizontal sizes and height: "inside" the carcass, or "front" in
    front of it within the reach (an open door's swing)."""
    lo, hi = box[0], box[1]
    wide = ([v - reach if a != UP else v for a, v in enumerate(lo)],
            [v + reach if a != UP else v for a, v in enumerate(hi)])
    out = []
    for m in meshes:
        if not near(m.flat()[1], height) or not all(
                near(a, b) for a, b in zip(m.flat()[0], sorted(sizes))):
            continue
        if where == "inside" and m.inside(lo, hi):
            out.append(m)
        elif where == "front" and m.inside(*wide) and not m.inside(lo, hi):
            out.append(m)
    return out


def main(argv):
    if len(argv) != 2:
        fail(__doc__.strip().splitlines()[-1])
    world = Path(argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        x3d = Path(tmp) / "world.x3d"
        with open(x3d, "w") as out:
            done = subprocess.run(["tovrmlx3d", str(world), "--encoding", "xml"], stdout=out,
                                  stderr=subprocess.PIPE, text=True)
        if done.returncode:
            fail(f"tovrmlx3d could not convert {world.name}: {done.stderr}")
        meshes = read(x3d)
        info = subprocess.run(["assimp", "info", str(x3d)], capture_output=True, text=True).stdout
    lo = re.search(r"Minimum point\s*\(([^)]*)\)", info)
    hi = re.search(r"Maximum point\s*\(([^)]*)\)", info)
    if not lo or not hi or not meshes:
        fail(f"assimp gives no bounds:\n{info}")
    lo = [float(v) for v in lo.group(1).split()]
    hi = [float(v) for v in hi.group(1).split()]
    print(f"{world.name}: {len(meshes)} meshes from {lo} to {hi}")
    tall = hi[UP] - lo[UP]
    if not UPRIGHT - TOL < tall < UPRIGHT + 0.03:
        fail(f"the world stands {tall:.4f} m tall, not the uprights' {UPRIGHT}")
    if sum(1 for m in meshes if near(m.size[UP], UPRIGHT)) < 8:
        fail("not the four uprights' posts of two sections")

    w46, w63, shallow, deep = 0.46 - 0.021, 0.63 - 0.021, 0.187, 0.367
    problems = []
    bath = carcasses(meshes, w46, shallow, [0.31 + 0.024])
    sliding = carcasses(meshes, w63, shallow, [0.155 + 0.024])
    wash = carcasses(meshes, w63, deep, [0.465 + 0.024])
    chest = carcasses(meshes, w46, shallow, [0.31 + 0.024 - T])
    for name, found in (("bath cabinet", bath), ("sliding-door cabinet", sliding),
                        ("wash-basin cabinet", wash), ("metal chest", chest)):
        if len(found) != 1:
            problems.append(f"{len(found)} carcasses of the {name}")
    if not problems:
        # name, carcass, sizes, height, where, reach, count, finish: "own" (the door's, not the
        # carcass's), "carcass" or "clear" (transparent)
        h46, h63, hwash = 0.31 + 0.024, 0.155 + 0.024, 0.465 + 0.024
        checks = (
            ("the bath cabinet's open door", bath[0], (T, w46), h46 - 2 * T, "front", w46, 1,
             "own"),
            ("the bath cabinet's glass shelf", bath[0], (w46 - 2 * T, shallow - 2 * T), 0.008,
             "inside", 0, 1, "clear"),
            ("the sliding panels", sliding[0], (w63 / 2, T / 2), h63 - 2 * T, "front", T, 2,
             "own"),
            ("the wash-basin cabinet's shut doors", wash[0], (w63 / 2, T), hwash - 2 * T, "front",
             T, 2, "own"),
            ("the wash-basin cabinet's shelf", wash[0], (w63 - 2 * T, deep - 2 * T), T, "inside",
             0, 1, "carcass"),
        )
        for name, box, sizes, height, where, reach, count, finish in checks:
            found = pieces(meshes, box, sizes, height, where, reach)
            if len(found) != count:
                problems.append(f"{len(found)} of {name} ({sizes[0]:.4f} x {sizes[1]:.4f} x "
                                f"{height:.4f}), not {count}")
            for m in found:
                good = {"own": m.material != box[2], "carcass": m.material == box[2],
                        "clear": m.opacity < 1}[finish]
                if not good:
                    problems.append(f"{name} not in the {finish} finish")
        # The chest's fronts: three alike, filling the opening under its top board.
        opening = 0.31 + 0.024 - 2 * T
        # The front side lies across the horizontal axes either way round (VRML's frame is the
        # plan's mirror): the carcass's box grown by a board on both sides.
        fronts = [m for m in meshes if m.inside(
            [v - T if a != UP else v for a, v in enumerate(chest[0][0])],
            [v + T if a != UP else v for a, v in enumerate(chest[0][1])])
            and not m.inside(chest[0][0], chest[0][1])
            and all(near(a, b) for a, b in zip(m.flat()[0], sorted([w46 - 2 * T, T])))
            and opening / 3 - 0.01 < m.size[UP] < opening / 3 + TOL]
        if len(fronts) != 3:
            problems.append(f"{len(fronts)} drawer fronts on the chest, not 3")
    if problems:
        for m in meshes:
            if m.size[UP] < UPRIGHT - TOL and sorted(m.size)[1] > 0.05:
                print(f"  finish {hash(m.material) % 1000:03d} (opacity {m.opacity:.2f}) "
                      f"{[round(s, 4) for s in m.size]} at {[round(v, 4) for v in m.lo]}")
        fail("; ".join(problems))
    print("the cabinets' carcasses, doors, shelves and fronts read back at their sizes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
