#!/usr/bin/env python3
"""An imported drawing's 3D as the full edition exports it (ACad3BodyE2E).

make OUT.dxf: writes with ezdxf a small plan in millimetres: on layer "CUBE" (red) a cube of
1 m side at (2, 1) m made of six 3DFACEs, on layer "WALL" (blue) a line of 3 m with a thickness
of 2.6 m, on layer "PLAN" a thin line.

check WORLD.wrl: reads the VRML world with tests/libs/lads/check_vrml.py's parser and finds a red
shape of six faces (or twelve triangles) spanning 1 x 1 x 1 m and a blue one of one face spanning 3 x 2.6 m standing
on the same floor as the cube (whichever axis the world's up is). Prints what it found, or
"FAIL: ..." with a non-zero exit.

raised WORLD.wrl: as check, and the plan line's layer extruded to 1.2 m: one more face of
3 x 1.2 m.

walls WORLD.wrl: the architect's plan with its walls' layer extruded from 0 to 2.6 m: the world
spans 2.6 m along its up axis (its shortest extent) and stays within the plan's 9.17 x 7.9 m.

photo PICTURE: the render shows the cube red and the wall blue (each at least half a per cent
of its pixels).

surface BEFORE AFTER: two renders of the same camera, the cube's layer given a material between
them: ImageMagick's compare finds at least half a per cent of the pixels changed beyond a fuzz of
a tenth, the cube's red is down to a quarter of what it was, and the wall's blue stays.

golden GOLDEN SHOT X Y W H: the part of the screenshot at X, Y of W x H pixels (kept as a PNG
beside it) against the golden PNG with ImageMagick's compare: at most a few pixels may differ by
more than the fuzz.
"""
import importlib.util
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def make(out):
    import ezdxf
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("CUBE", color=1)
    doc.layers.add("WALL", color=5)
    doc.layers.add("PLAN", color=7)
    msp = doc.modelspace()
    x0, y0, s = 2000, 1000, 1000
    c = [(x0 + dx * s, y0 + dy * s, dz * s) for dz in (0, 1) for dy in (0, 1) for dx in (0, 1)]
    for face in ((0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4),
                 (1, 3, 7, 5)):
        msp.add_3dface([c[i] for i in face], dxfattribs={"layer": "CUBE"})
    msp.add_line((0, 0), (3000, 0), dxfattribs={"layer": "WALL", "thickness": 2600})
    msp.add_line((0, -500), (3000, -500), dxfattribs={"layer": "PLAN"})
    doc.saveas(out)


def load_reader():
    found = importlib.util.spec_from_file_location("check_vrml",
                                                   HERE.parent / "libs" / "lads" / "check_vrml.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def rotate(p, axis, angle):
    x, y, z = axis
    n = math.sqrt(x * x + y * y + z * z)
    if n < 1e-12 or abs(angle) < 1e-12:
        return p
    x, y, z = x / n, y / n, z / n
    c, s = math.cos(angle), math.sin(angle)
    px, py, pz = p
    dot = x * px + y * py + z * pz
    cross = (y * pz - z * py, z * px - x * pz, x * py - y * px)
    return tuple(p[i] * c + cross[i] * s + (x, y, z)[i] * dot * (1 - c) for i in range(3))


def shapes(node, transform, out, reader):
    """Every Shape under the node with its points in world coordinates and its colour."""
    if node is None or not isinstance(node, reader.Node):
        return
    if node.kind == "Transform":
        f = node.fields
        t = f.get("translation", [0, 0, 0])
        sc = f.get("scale", [1, 1, 1])
        r = f.get("rotation", [0, 0, 1, 0])

        def inner(p, t=t, sc=sc, r=r, outer=transform):
            q = (p[0] * sc[0], p[1] * sc[1], p[2] * sc[2])
            q = rotate(q, r[:3], r[3])
            return outer((q[0] + t[0], q[1] + t[1], q[2] + t[2]))

        for child in f.get("children", []) or []:
            shapes(child, inner, out, reader)
        return
    if node.kind in ("Group", "Anchor", "Collision", "Billboard"):
        for child in node.fields.get("children", []) or []:
            shapes(child, transform, out, reader)
        return
    if node.kind != "Shape":
        return
    geometry = node.fields.get("geometry")
    if not isinstance(geometry, reader.Node) or geometry.kind != "IndexedFaceSet":
        return
    appearance = node.fields.get("appearance")
    material = appearance.fields.get("material") if isinstance(appearance, reader.Node) else None
    colour = material.fields.get("diffuseColor") if isinstance(material, reader.Node) else None
    coord = geometry.fields.get("coord")
    flat = coord.fields.get("point", []) if isinstance(coord, reader.Node) else []
    points = [transform(tuple(flat[i:i + 3])) for i in range(0, len(flat) - 2, 3)]
    faces = len(list(reader.polygons(geometry.fields.get("coordIndex", []))))
    out.append({"colour": colour, "points": points, "faces": faces})


def check(world, raised=False):
    reader = load_reader()
    text = Path(world).read_bytes().decode("utf-8")
    if not text.startswith("#VRML V2.0 utf8"):
        sys.exit("FAIL: no VRML97 header")
    parser = reader.Parser(reader.tokens(text))
    found = []
    for root in parser.world():
        shapes(root, lambda p: p, found, reader)

    def coloured(r, g, b):
        return [s for s in found if isinstance(s["colour"], list) and len(s["colour"]) == 3 and
                all(abs(s["colour"][i] - (r, g, b)[i]) < 0.2 for i in range(3)) and s["points"]]

    def box(points):
        lo = [min(p[a] for p in points) for a in range(3)]
        hi = [max(p[a] for p in points) for a in range(3)]
        return lo, hi

    red, blue = coloured(1, 0, 0), coloured(0, 0, 1)
    print(f"{len(found)} shapes, {len(red)} red, {len(blue)} blue")
    if len(red) != 1 or len(blue) != 1:
        sys.exit("FAIL: not one red cube and one blue wall: " +
                 str([(s["colour"], s["faces"]) for s in found]))
    cube, wall = red[0], blue[0]
    (clo, chi), (wlo, whi) = box(cube["points"]), box(wall["points"])
    csize = [h - l for l, h in zip(clo, chi)]
    wsize = [h - l for l, h in zip(wlo, whi)]
    print(f"cube {cube['faces']} faces {csize}, wall {wall['faces']} faces {wsize}")
    # The writer may split each quadrilateral into two triangles.
    if cube["faces"] not in (6, 12) or any(abs(v - 1) > 1e-3 for v in csize):
        sys.exit("FAIL: the cube is not six faces of 1 m")
    if wall["faces"] not in (1, 2) or sorted(round(v, 3) for v in wsize) != [0.0, 2.6, 3.0]:
        sys.exit("FAIL: the wall is not one face of 3 x 2.6 m")
    up = [round(v, 3) for v in wsize].index(2.6)
    # Both stand on the floor: the cube's lowest level is the wall's, whichever way up is.
    if not (abs(clo[up] - wlo[up]) < 1e-3 or abs(chi[up] - whi[up]) < 1e-3):
        sys.exit(f"FAIL: the cube and the wall stand on different floors along axis {up}")
    print("both stand where the drawing has them")
    if raised:
        # The plan line's layer extruded: a face of 3 x 1.2 m on the same floor, not red or blue.
        others = [s for s in found if s is not cube and s is not wall]
        sizes = [sorted(round(h - l, 3) for l, h in zip(*box(s["points"]))) for s in others
                 if s["points"]]
        print(f"other shapes {sizes}")
        if [0.0, 1.2, 3.0] not in sizes:
            sys.exit("FAIL: no face of 3 x 1.2 m for the extruded plan line")


def walls(world):
    reader = load_reader()
    text = Path(world).read_bytes().decode("utf-8")
    if not text.startswith("#VRML V2.0 utf8"):
        sys.exit("FAIL: no VRML97 header")
    found = []
    for root in reader.Parser(reader.tokens(text)).world():
        shapes(root, lambda p: p, found, reader)
    points = [p for s in found for p in s["points"]]
    if not points:
        sys.exit("FAIL: the world holds no geometry")
    size = sorted(max(p[a] for p in points) - min(p[a] for p in points) for a in range(3))
    print(f"{len(found)} shapes spanning {size}")
    if abs(size[0] - 2.6) > 1e-3:
        sys.exit(f"FAIL: the world's height is {size[0]:.4f} m, not the walls' 2.6 m")
    # ezdxf's extents of the whole plan, in metres: the walls lie within them.
    if size[2] > 9.1659 + 1e-3 or size[1] > 7.9 + 1e-3 or size[1] < 5:
        sys.exit(f"FAIL: the walls do not span the plan: {size}")


def shares(picture):
    """The size of a render and its counts of red and of blue pixels, read through ImageMagick's
    PPM."""
    import subprocess
    data = subprocess.run(["convert", picture, "ppm:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    # P6, width, height, maximum, then the samples.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    w, h = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + 3 * w * h]
    red = blue = 0
    for i in range(0, len(pixels), 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        if r > 50 and r > 2 * max(g, b):
            red += 1
        elif b > 50 and b > 2 * max(r, g):
            blue += 1
    print(f"{picture}: {w} x {h}: {red} red, {blue} blue pixels")
    return w, h, red, blue


def photo(picture):
    w, h, red, blue = shares(picture)
    if red < w * h // 200:
        sys.exit("FAIL: the cube's red is not in the render")
    if blue < w * h // 200:
        sys.exit("FAIL: the wall's blue is not in the render")


def surface(before, after):
    import subprocess
    w, h, red0, blue0 = shares(before)
    w1, h1, red1, blue1 = shares(after)
    if (w, h) != (w1, h1):
        sys.exit("FAIL: the renders differ in size")
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", before, after, "null:"],
                       capture_output=True, text=True)
    said = r.stderr.strip().split()
    try:
        changed = float(said[0])
    except (IndexError, ValueError):
        sys.exit("FAIL: compare said " + r.stderr.strip())
    print("pixels changed beyond the fuzz:", changed)
    if changed < w * h / 200:
        sys.exit("FAIL: the render did not change with the layer's surface")
    if red0 < w * h // 200 or red1 * 4 > red0:
        sys.exit("FAIL: the cube is still red")
    if blue1 < w * h // 200:
        sys.exit("FAIL: the wall lost its blue")


# Pixels that may differ by more than the fuzz: a few of antialiased texts.
GOLDEN_PIXELS = 40


def golden(reference, shot, x, y, w, h):
    import subprocess
    png = str(Path(shot).with_suffix(".png"))
    print("the shot's part at %s, %s of %s x %s" % (x, y, w, h))
    subprocess.run(["convert", shot, "-crop", "%sx%s+%s+%s" % (w, h, x, y), "+repage", png],
                   check=True)
    if not Path(reference).exists():
        sys.exit("FAIL: no golden image %s; the shot is %s" % (reference, png))
    diff = str(Path(shot).with_name(Path(shot).stem + "-diff.png"))
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "20%", reference, png, diff],
                       capture_output=True, text=True)
    differing = r.stderr.strip().split()[0] if r.stderr.strip() else "?"
    print("pixels differing beyond the fuzz:", differing)
    try:
        count = float(differing)
    except ValueError:
        sys.exit("FAIL: compare said " + r.stderr.strip())
    if count > GOLDEN_PIXELS:
        sys.exit("FAIL: %d pixels differ from the golden image (diff in %s)" % (count, diff))


def main(argv):
    if len(argv) == 3 and argv[1] == "make":
        make(argv[2])
    elif len(argv) == 3 and argv[1] == "photo":
        photo(argv[2])
    elif len(argv) == 4 and argv[1] == "surface":
        surface(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "check":
        check(argv[2])
    elif len(argv) == 3 and argv[1] == "walls":
        walls(argv[2])
    elif len(argv) == 3 and argv[1] == "raised":
        check(argv[2], raised=True)
    elif len(argv) == 8 and argv[1] == "golden":
        golden(argv[2], argv[3], *argv[4:8])
    else:
        sys.exit(__doc__.strip().splitlines()[0])


if __name__ == "__main__":
    main(sys.argv)
