#!/usr/bin/env python3
"""The 3D import's fixtures read by independent tools: `assimp info` (3DS and STL) and admesh (STL)
must find what the writer recorded (triangles, meshes, materials, bounds). assimp turns 3DS files
to y up: its (x, y, z) is the file's (x, z, -y).

Usage: check_models.py DIR
"""
import re
import subprocess
import sys


def recorded(path):
    values = {}
    for line in open(path):
        key, *rest = line.split()
        values[key] = [float(x) for x in rest]
    return values


def assimp(path):
    text = subprocess.run(["assimp", "info", path], capture_output=True, check=True).stdout.decode("latin-1")
    def number(label):
        return int(re.search(r"^%s:\s+(\d+)" % label, text, re.M).group(1))
    def point(label):
        return [float(x) for x in re.search(r"%s\s+\(([-\d.e]+) ([-\d.e]+) ([-\d.e]+)\)" % label, text).groups()]
    return {"faces": number("Faces"), "meshes": number("Meshes"), "materials": number("Materials"),
            "vertices": number("Vertices"), "min": point("Minimum point"), "max": point("Maximum point")}


def admesh(path):
    text = subprocess.run(["admesh", path], capture_output=True, check=True).stdout.decode("latin-1")
    axes = {a: [float(x) for x in re.search(r"Min %s =\s*([-\d.]+), Max %s =\s*([-\d.]+)" % (a, a), text).groups()]
            for a in "XYZ"}
    facets = int(re.search(r"Number of facets\s*:\s*(\d+)", text).group(1))
    return {"facets": facets, "min": [axes[a][0] for a in "XYZ"], "max": [axes[a][1] for a in "XYZ"]}


def close(a, b):
    return all(abs(x - y) < 1e-5 for x, y in zip(a, b))


def main():
    folder = sys.argv[1]
    failures = []
    table = recorded(folder + "/table.txt")
    got = assimp(folder + "/table.3ds")
    lo, hi = table["min"], table["max"]
    want_lo = [lo[0], lo[2], -hi[1]]
    want_hi = [hi[0], hi[2], -lo[1]]
    checks = [("3DS faces", got["faces"] == table["triangles"][0]),
              ("3DS meshes", got["meshes"] == table["meshes"][0]),
              ("3DS materials", got["materials"] == table["materials"][0]),
              ("3DS bounds", close(got["min"], want_lo) and close(got["max"], want_hi))]
    cube = recorded(folder + "/cube.txt")
    a = assimp(folder + "/cube.stl")
    m = admesh(folder + "/cube.stl")
    checks += [("STL faces (assimp)", a["faces"] == cube["triangles"][0]),
               ("STL facets (admesh)", m["facets"] == cube["triangles"][0]),
               ("STL bounds (admesh)", close(m["min"], cube["min"]) and close(m["max"], cube["max"])),
               ("STL bounds (assimp)", close(a["min"], cube["min"]) and close(a["max"], cube["max"]))]
    for name, ok in checks:
        print(("ok    " if ok else "FAIL  ") + name)
        if not ok:
            failures.append(name)
    print("%d passed, %d failed" % (len(checks) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
