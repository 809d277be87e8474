#!/usr/bin/env python3
"""Writes the 3D model import's fixtures from the public descriptions of the formats: binary and
ASCII STL (80-byte header, little-endian facet count, 50-byte facets) and 3D Studio's chunk format
(16-bit identifier, 32-bit length counting the header), and records what each file holds.

Usage: make_models.py OUTDIR [--large N]

For each model OUTDIR/NAME.txt lists, one "key value..." a line: triangles, vertices (distinct
corners), materials, min x y z, max x y z and, for models with groups, the mesh count the import
makes (one per material group). With --large N a binary STL of an N x N grid of sorted corners is
written as large.stl (2 N^2 facets) for the benchmark.
"""
import os
import struct
import sys


def cube(size, at=(0.0, 0.0, 0.0)):
    sx, sy, sz = size
    ox, oy, oz = at
    v = [(ox + x * sx, oy + y * sy, oz + z * sz) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
    # Two triangles a side, counter-clockwise seen from outside.
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    faces = []
    for a, b, c, d in quads:
        faces += [(a, b, c), (a, c, d)]
    return v, faces


def normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    w = [c[i] - a[i] for i in range(3)]
    n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
    length = sum(x * x for x in n) ** 0.5 or 1.0
    return tuple(x / length for x in n)


def stl_binary(path, vertices, faces, header=b"binary fixture"):
    with open(path, "wb") as f:
        f.write(header.ljust(80, b" ")[:80])
        f.write(struct.pack("<I", len(faces)))
        for a, b, c in faces:
            pa, pb, pc = vertices[a], vertices[b], vertices[c]
            f.write(struct.pack("<3f", *normal(pa, pb, pc)))
            for p in (pa, pb, pc):
                f.write(struct.pack("<3f", *p))
            f.write(struct.pack("<H", 0))


def stl_ascii(path, vertices, faces):
    with open(path, "w") as f:
        f.write("solid fixture\n")
        for a, b, c in faces:
            n = normal(vertices[a], vertices[b], vertices[c])
            f.write("  facet normal %g %g %g\n    outer loop\n" % n)
            for p in (vertices[a], vertices[b], vertices[c]):
                f.write("      vertex %g %g %g\n" % p)
            f.write("    endloop\n  endfacet\n")
        f.write("endsolid fixture\n")


def chunk(ident, payload):
    return struct.pack("<HI", ident, 6 + len(payload)) + payload


def name(text):
    return text.encode("ascii") + b"\0"


def colour(ident, rgb):
    return chunk(ident, chunk(0x0011, bytes(rgb)))


def percent(ident, value):
    return chunk(ident, chunk(0x0030, struct.pack("<h", value)))


def material(mat_name, diffuse, transparency=0, strength=0, shininess=0):
    body = chunk(0xA000, name(mat_name))
    body += colour(0xA010, diffuse) + colour(0xA020, diffuse) + colour(0xA030, (255, 255, 255))
    body += percent(0xA040, shininess) + percent(0xA041, strength) + percent(0xA050, transparency)
    return chunk(0xAFFF, body)


def mesh_object(obj_name, vertices, faces, groups):
    verts = struct.pack("<H", len(vertices)) + b"".join(struct.pack("<3f", *v) for v in vertices)
    body = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 0) for a, b, c in faces)
    for group_name, members in groups:
        body += chunk(0x4130, name(group_name) + struct.pack("<H", len(members)) +
                      b"".join(struct.pack("<H", m) for m in members))
    mesh = chunk(0x4110, verts) + chunk(0x4120, body)
    return chunk(0x4000, name(obj_name) + chunk(0x4100, mesh))


def write_3ds(path, objects, materials):
    editor = b"".join(materials) + b"".join(mesh_object(*o) for o in objects)
    data = chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + chunk(0x3D3D, editor))
    with open(path, "wb") as f:
        f.write(data)


def record(path, vertices_sets, faces_total, distinct, materials, meshes):
    pts = [p for vs in vertices_sets for p in vs]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    with open(path, "w") as f:
        f.write("triangles %d\n" % faces_total)
        f.write("vertices %d\n" % distinct)
        f.write("materials %d\n" % materials)
        f.write("meshes %d\n" % meshes)
        f.write("min %.6f %.6f %.6f\n" % tuple(lo))
        f.write("max %.6f %.6f %.6f\n" % tuple(hi))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    # A cube of 2 x 1.5 x 0.75 model units, its corner at (1, 2, 0).
    v, f = cube((2.0, 1.5, 0.75), (1.0, 2.0, 0.0))
    stl_binary(os.path.join(out, "cube.stl"), v, f)
    record(os.path.join(out, "cube.txt"), [v], len(f), 8, 1, 1)
    stl_ascii(os.path.join(out, "ascii.stl"), v, f)
    # A binary file whose header names the words of the ASCII form on its first line only.
    stl_binary(os.path.join(out, "solidname.stl"), v, f, b"solid facet normal vertex outer loop")

    # A table of two materials on one object and a plate of its own material.
    top, top_faces = cube((1.2, 0.8, 0.04), (0.0, 0.0, 0.72))
    leg, leg_faces = cube((0.05, 0.05, 0.72), (0.0, 0.0, 0.0))
    vertices = top + leg
    faces = top_faces + [(a + 8, b + 8, c + 8) for a, b, c in leg_faces]
    groups = [("Oak", list(range(12))), ("Steel", list(range(12, 24)))]
    plate = [(0.0, 0.0, 0.0), (0.5, 0.0, 0.0), (0.5, 0.3, 0.0), (0.0, 0.3, 0.0)]
    mats = [material("Oak", (180, 130, 80), 0, 50, 20), material("Steel", (160, 160, 170), 40, 100, 60),
            material("Glass", (200, 220, 255), 70, 80, 90)]
    write_3ds(os.path.join(out, "table.3ds"),
              [("Table", vertices, faces, groups),
               ("Plate", plate, [(0, 1, 2), (0, 2, 3)], [("Glass", [0, 1])])], mats)
    record(os.path.join(out, "table.txt"), [vertices, plate], len(faces) + 2, 20, 3, 3)

    if "--large" in sys.argv:
        n = int(sys.argv[sys.argv.index("--large") + 1])
        grid = [(float(i), float(j), float((i * j) % 7)) for i in range(n + 1) for j in range(n + 1)]
        idx = lambda i, j: i * (n + 1) + j
        tris = []
        for i in range(n):
            for j in range(n):
                tris += [(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1)), (idx(i, j), idx(i + 1, j + 1), idx(i, j + 1))]
        stl_binary(os.path.join(out, "large.stl"), grid, tris)


if __name__ == "__main__":
    main()
