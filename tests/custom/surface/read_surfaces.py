#!/usr/bin/env python3
"""An independent reader of the binary form of surface tables (.srf files, stdsurfacedefault and
the property Surfaces in drawings), written from the format's tables alone: int32 4 bytes and
real 8 bytes, most significant byte first; float 4 bytes like an int32; byte and bool 1 byte;
string = byte 3, the characters, byte 0.

  read_surfaces.py FILE...     prints each table
  read_surfaces.py --check DIR reads the files the tests kept in DIR and checks what they hold
  read_surfaces.py --superdraw-defaults FILE [STATE]
                               checks the superdraw surfaces' defaults: the fill in the state
                               (the factory's "Grey"), the outline "Black"
"""
import struct
import sys


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise Bad(f"the file ends at {len(self.data)}, {n} bytes wanted at {self.at}")
        part = self.data[self.at:self.at + n]
        self.at += n
        return part

    def int32(self):
        return struct.unpack(">i", self.take(4))[0]

    def real(self):
        return struct.unpack(">d", self.take(8))[0]

    def float(self):
        return struct.unpack(">f", self.take(4))[0]

    def byte(self):
        return self.take(1)[0]

    def bool(self):
        b = self.byte()
        if b not in (0, 1):
            raise Bad(f"bool {b} at {self.at - 1}")
        return b == 1

    def string(self):
        if self.byte() != 3:
            raise Bad(f"no string at {self.at - 1}")
        end = self.data.find(b"\0", self.at)
        if end < 0:
            raise Bad(f"string at {self.at} not ended")
        text = self.data[self.at:end].decode("latin-1")
        self.at = end + 1
        return text

    def triple(self):
        return (self.float(), self.float(), self.float())


def read_colour(r):
    c = {"name": r.string()}
    kind, red, green, blue = r.byte(), r.byte(), r.byte(), r.byte()
    c["rgb"] = (red, green, blue)
    c["kind"] = kind & 7
    for field in ("transparency", "reflectance", "displacement", "category", "definedName"):
        c[field] = r.string()
    return c


def read_space(r):
    s = {"kindName": r.string(), "ownMapping": r.bool()}
    s["arbScale"], s["arbAspectRatio"] = r.real(), r.real()
    s["arbOrigin"], s["arbNormal"], s["arbUp"] = r.triple(), r.triple(), r.triple()
    s["cylScaleAround"], s["cylScaleAlong"] = r.real(), r.real()
    s["cylCentre"], s["cylOrigin"], s["cylAxis"] = r.triple(), r.triple(), r.triple()
    s["sphLatitudeScale"], s["sphLongitudeScale"] = r.real(), r.real()
    s["sphCentre"], s["sphOrigin"], s["sphAxis"] = r.triple(), r.triple(), r.triple()
    for field in ("xPlaneScale", "yPlaneScale", "zPlaneScale", "autoAxisScale", "uScale", "vScale"):
        s[field] = r.real()
    return s


def read_surface(r, key):
    version = r.int32()
    s = {"version": version}
    s["name"] = r.string() if version > 110 else key
    s["label"] = r.string()
    s["type"] = r.int32()
    s["in2D"] = r.bool()
    s["colour"] = read_colour(r) if r.bool() else None
    s["state"] = r.string() if r.bool() else None
    s["texture"] = r.string() if r.bool() else None
    s["space"] = read_space(r) if r.bool() else None
    s["external"] = None
    if version >= 110 and r.bool():
        s["external"] = (r.string(), r.string())
    return s


def read_table(data):
    r = Reader(data)
    version = r.int32()
    count = r.int32()
    table = {"version": version, "current": None, "surfaces": {}}
    if count > 0:
        table["current"] = r.string()
        for _ in range(count):
            key = r.string()
            table["surfaces"][key] = read_surface(r, key)
    if r.at != len(data):
        raise Bad(f"{len(data) - r.at} bytes after the table")
    return table


def read_file(path):
    with open(path, "rb") as f:
        return read_table(f.read())


def expect(what, got, wanted):
    if got != wanted:
        raise Bad(f"{what}: {got!r}, expected {wanted!r}")


def check(folder):
    # A surface with every part, written by the program in the current version.
    full = read_file(f"{folder}/full.srf")
    expect("full: version", full["version"], 101)
    expect("full: current", full["current"], "Front")
    s = full["surfaces"]["Front"]
    expect("full: surface version", s["version"], 112)
    expect("full: name, label, type, in2D", (s["name"], s["label"], s["type"], s["in2D"]),
           ("Front", "SrfFront", 1, True))
    c = s["colour"]
    expect("full: colour", (c["name"], c["rgb"], c["kind"], c["category"], c["definedName"]),
           ("Custom", (200, 30, 40), 4, "Wood", "Oak"))
    expect("full: shaders", (c["transparency"], c["reflectance"], c["displacement"]),
           ("none", "matte", "none"))
    expect("full: state and texture", (s["state"], s["texture"]), ("Beech", "wood.jpg"))
    expect("full: mapping", (s["space"]["kindName"], s["space"]["ownMapping"]),
           ("cylindrical", True))
    expect("full: scale around", s["space"]["cylScaleAround"], 0.004)
    expect("full: cylinder origin", s["space"]["cylOrigin"], (1.0, 0.0, 0.0))
    expect("full: external", s["external"], ("src", "mat"))
    # A class's default look, written when the default colours were set.
    bowl = read_file(f"{folder}/ModelTest_Bowl.srf")
    expect("bowl: state", bowl["surfaces"]["BowlColor"]["state"], "Beech")
    expect("bowl: type", bowl["surfaces"]["BowlColor"]["type"], 2)
    # The surface dialog's template, written on Apply.
    default = read_file(f"{folder}/stdsurfacedefault")
    line = default["surfaces"]["Line"]
    expect("template: colour", line["colour"]["rgb"], (77, 2, 3))
    expect("template: label", line["label"], "SrfLine")
    # A cut file is refused, not read past its end.
    with open(f"{folder}/full.srf", "rb") as f:
        data = f.read()
    for cut in (3, 9, len(data) // 2, len(data) - 1):
        try:
            read_table(data[:cut])
        except Bad:
            continue
        raise Bad(f"a file cut at {cut} bytes was read")
    print("surface files read: full.srf, ModelTest_Bowl.srf, stdsurfacedefault")


def check_superdraw_defaults(path, top="Grey"):
    """The superdraw surfaces' defaults: the fill in the state (the factory's grey), the outline
    black, both states."""
    table = read_file(path)["surfaces"]
    for name, label, state in (("TopFace", "SrfTopFace", top),
                               ("LineFace", "SrfLineFace", "Black")):
        expect(f"{name}: type", table[name]["type"], 2)
        expect(f"{name}: state", table[name]["state"], state)
        expect(f"{name}: label", table[name]["label"], label)
    print(f"superdraw surface defaults read: {path}")


def main():
    args = sys.argv[1:]
    try:
        if args[:1] == ["--check"] and len(args) == 2:
            check(args[1])
        elif args[:1] == ["--superdraw-defaults"] and len(args) in (2, 3):
            check_superdraw_defaults(*args[1:])
        elif args and not args[0].startswith("--"):
            for path in args:
                print(path, read_file(path))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (Bad, OSError, KeyError, TypeError) as e:
        print(f"read_surfaces: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
