"""Reader of the exchange model of imported DWG drawings as the drawing file stores it (stream
mode), written from the layout alone.

    read_root(data, offset=0) -> (root, offset): the text styles, line types, layers, blocks
        with their entities, registered applications, dictionary and insert infos.
    listing(root) -> lines: the tables by name, the blocks with their entity counts by kind.

Everything is big-endian; a string is the byte 3, its characters and the byte 0; an optional
string is a presence byte and, when set, a string; a handle is two 32-bit words, low first.
Run as a script, it checks a stored root against the listing its writer expected:
    dwg_model.py ROOT.bin EXPECTED.txt
    dwg_model.py --blocks ROOT.bin EXPECTED.txt   (only the blocks' classes, in any order)
"""

import struct
import sys

ENTITY_KINDS = {101: "CEntBlockRef", 104: "CEntLine", 106: "CEntXLine", 107: "CEntRay",
                108: "CEntArc", 109: "CEntCircle", 110: "CEntEllipse", 111: "CEntPoint",
                112: "CEntText", 113: "CEntMText", 114: "CEntTrace", 115: "CEntSolid",
                116: "CEntFace", 117: "CEntPolyline", 118: "CEnt2dPolyline",
                119: "CEnt3dPolyline", 120: "CEntPolyFaceMesh", 121: "CEntDimAligned",
                122: "CEntDimOrdinate", 123: "CEntDimRotated", 124: "CEntDimRadial",
                125: "CEntDimDiametric", 126: "CEntDim2LineAngular",
                127: "CEntDim3PointAngular", 128: "CEntSpline", 130: "CEntHatch",
                131: "CEntPolygonMesh", 105: "CEntMLine", 129: "CEntLeader",
                134: "CEntProxyRef",
                132: "CEntAttribute", 133: "CEntAttrDef"}


class Reader:
    def __init__(self, data, offset=0):
        self.data, self.at = data, offset

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("the model ends early at %d" % self.at)
        b = self.data[self.at:self.at + n]
        self.at += n
        return b

    def byte(self): return self.take(1)[0]
    def flag(self): return bool(self.byte() & 1)
    def short(self): return struct.unpack(">h", self.take(2))[0]
    def int(self): return struct.unpack(">i", self.take(4))[0]
    def real(self): return struct.unpack(">d", self.take(8))[0]
    def reals(self, n): return [self.real() for _ in range(n)]

    def handle(self):
        low, high = struct.unpack(">II", self.take(8))
        return low | high << 32

    def string(self):
        if self.byte() != 3:
            raise ValueError("a string expected at %d" % (self.at - 1))
        end = self.data.index(b"\0", self.at)
        text = self.data[self.at:end].decode("cp1252")
        self.at = end + 1
        return text

    def opt_string(self):
        return self.string() if self.byte() else None

    def count(self, least):
        n = self.int()
        if n < 0 or n * least > len(self.data) - self.at:
            raise ValueError("a count of %d at %d" % (n, self.at - 4))
        return n

    # ---- the classes ----

    def basic(self):
        self.short()
        return {"handle": self.handle()}

    def named(self):
        o = self.basic()
        o["name"] = self.opt_string()
        return o

    def colour(self):
        self.short()
        kind = self.byte()
        if kind == 2:
            return ("RGB", self.byte(), self.byte(), self.byte())
        if kind == 1:
            return ("INDEX", self.short() & 0xFFFF)
        return ({0: "NONE", 3: "LAYER", 4: "BLOCK", 5: "FG"}.get(kind, "NONE"),)

    def style(self):
        o = self.named()
        self.short()
        o["font"], o["bigfont"] = self.opt_string(), self.opt_string()
        o["sizes"] = self.reals(2)
        o["flags"] = [self.flag() for _ in range(3)]
        if self.byte():
            self.short()
            o["truetype"] = (self.opt_string(), self.flag(), self.flag(), self.int(), self.int())
        return o

    def line_type(self):
        o = self.named()
        self.short()
        o["description"], o["length"] = self.opt_string(), self.real()
        o["dashes"] = []
        for _ in range(self.count(11)):
            self.short()
            dash = {"length": self.real()}
            if self.byte():
                dash["text"] = self.opt_string()
            if self.byte():
                dash["style"] = self.handle()
                dash["shape"], dash["oriented"] = self.short(), self.flag()
                dash["geometry"] = self.reals(4)
            o["dashes"].append(dash)
        return o

    def layer(self):
        o = self.named()
        self.short()
        o["linetype"], o["colour"] = self.handle(), self.colour()
        o["description"] = self.opt_string()
        o["flags"] = [self.flag() for _ in range(7)]
        if self.byte():
            raise ValueError("a layer surface at %d: not read here" % self.at)
        return o

    def entity(self, kind):
        o = self.basic()
        self.short()
        o["kind"] = ENTITY_KINDS.get(kind)
        if o["kind"] is None:
            raise ValueError("entity kind %d at %d" % (kind, self.at))
        o["layer"], o["linetype"], o["colour"] = self.handle(), self.handle(), self.colour()
        weight = struct.unpack("b", bytes([self.byte()]))[0]
        o["lineweight"] = weight if weight >= -3 else weight & 0xFF
        o["ltscale"], o["visible"] = self.real(), self.flag()
        version = self.short()
        if kind == 104:
            o["start"], o["end"], o["normal"] = self.reals(3), self.reals(3), self.reals(3)
            o["thickness"] = self.real()
        elif kind != 101:
            self.geometry(kind, version, o)
        else:
            o["block"] = self.handle()
            o["position"], o["scale"], o["normal"] = self.reals(3), self.reals(3), self.reals(3)
            o["rotation"] = self.real()
            o["rows"], o["columns"] = self.short(), self.short()
            o["spacing"] = self.reals(2)
            count = self.count(40)
            if count and version < 2:
                raise ValueError("attribute values in a first version at %d" % self.at)
            o["attributes"] = [self.entity(132) for _ in range(count)]
        return o

    def points(self):
        return [self.reals(3) for _ in range(self.count(24))]

    def edges(self):
        """A hatch loop's edges: kind (0 line, 1 arc, 2 elliptic arc, 3 spline), flags, two points,
        three values; a spline its degree, knots, weights and control points."""
        out = []
        for _ in range(self.count(36)):
            kind = self.int()
            if not 0 <= kind <= 3:
                raise ValueError("a hatch edge of kind %d at %d" % (kind, self.at))
            e = {"kind": kind, "flags": self.int(), "values": self.reals(7)}
            if kind == 3:
                e["degree"] = self.int()
                e["knots"] = self.reals(self.count(8))
                e["weights"] = self.reals(self.count(8))
                e["control"] = [self.reals(2) for _ in range(self.count(16))]
            out.append(e)
        return out

    def hatch_edge(self):
        """An edge of an edge loop: its version, then a line's two points, an arc's centre,
        radius, angles and clockwise flag, an elliptic arc's three points and four values, a
        spline's degree, flags, knots, weights and control points."""
        kind = self.int()
        if not 0 <= kind <= 3:
            raise ValueError("a hatch edge of kind %d at %d" % (kind, self.at))
        self.short()
        if kind == 0:
            return {"kind": 0, "values": self.reals(4)}
        if kind == 1:
            return {"kind": 1, "values": self.reals(5), "clockwise": self.flag()}
        if kind == 2:
            return {"kind": 2, "values": self.reals(10)}
        e = {"kind": 3, "degree": self.int(), "rational": self.flag(), "periodic": self.flag()}
        e["knots"] = self.reals(self.count(8))
        e["weights"] = self.reals(self.count(8))
        e["control"] = [self.reals(2) for _ in range(self.count(16))]
        return e

    def hatch(self, o):
        """The hatch's form from its fourth version on: its values, gradient, loops (each its
        type, then its own form), definition lines, segments, seed points, then each loop's
        boundary points."""
        o["normal"], o["associative"], o["solid"] = self.reals(3), self.flag(), self.flag()
        o["elevation"], o["values"] = self.real(), self.reals(2)
        o["style"], o["obj_type"], o["pattern"] = self.short(), self.short(), self.opt_string()
        o["pattern_type"], o["values"] = self.short(), o["values"] + self.reals(2)
        o["hatch_flag"] = self.byte()
        if self.byte():
            self.short()
            o["gradient"] = {"name": self.opt_string(), "type": self.short(), "flag": self.byte(),
                             "values": self.reals(2),
                             "stops": [(self.colour(), self.real()) for _ in range(self.count(11))]}
        loops = []
        for _ in range(self.count(10)):
            loop = {"type": self.int()}
            self.short()
            if loop["type"] & 2:
                loop["vertices"] = [(self.short(), self.reals(3))[1] for _ in range(self.count(26))]
            else:
                loop["edges"] = [self.hatch_edge() for _ in range(self.count(6))]
            loops.append(loop)
        o["pattern_lines"] = [(self.short(), self.reals(5), self.reals(self.count(8)))[1:]
                              for _ in range(self.count(46))]
        o["segments"] = [(self.short(), self.reals(4))[1] for _ in range(self.count(34))]
        o["seeds"] = [self.reals(2) for _ in range(self.count(16))]
        for loop in loops:
            loop["boundary"] = [self.reals(2) for _ in range(self.count(16))]
        o["loops"] = loops

    def text_part(self, version, o):
        o["text"], o["position"] = self.opt_string(), self.reals(3)
        o["height"], o["rotation"], o["style"] = self.real(), self.real(), self.handle()
        if version >= 2:
            o["alignment"], o["width_factor"] = self.reals(3), self.real()
            o["justification"] = (self.int(), self.int())
        if version >= 3:
            o["oblique"] = self.real()

    def geometry(self, kind, version, o):
        """The class part of every entity but the line and the insert (the version read)."""
        v2 = version >= 2
        if kind == 108:
            o["centre"], o["radius"], o["angles"] = self.reals(3), self.real(), self.reals(2)
            if v2:
                o["normal"], o["thickness"] = self.reals(3), self.real()
        elif kind == 109:
            o["centre"], o["radius"] = self.reals(3), self.real()
            if v2:
                o["normal"], o["thickness"] = self.reals(3), self.real()
        elif kind == 110:
            o["centre"], o["major"], o["values"] = self.reals(3), self.reals(3), self.reals(3)
            if v2:
                o["normal"] = self.reals(3)
        elif kind == 111:
            o["position"] = self.reals(3)
            if v2:
                o["normal"], o["thickness"] = self.reals(3), self.real()
        elif kind in (112, 132, 133):
            self.text_part(version, o)
            if kind == 133:
                o["tag"], o["prompt"], o["flags"] = self.opt_string(), self.opt_string(), self.int()
            elif kind == 132:
                o["tag"], o["flags"] = self.opt_string(), self.int()
        elif kind == 117:
            o["closed"] = self.flag()
            o["vertices"] = [self.reals(5 if v2 else 3) for _ in range(self.count(24))]
            if v2:
                o["normal"], o["values"] = self.reals(3), self.reals(3)
        elif kind == 120:
            o["vertices"] = [self.reals(3) for _ in range(self.count(24))]
            o["faces"] = [[self.int() for _ in range(4)] for _ in range(self.count(16))]
        elif kind == 128:
            o["degree"], o["flags"] = self.int(), self.int()
            o["tangents"] = self.reals(3), self.reals(3)
            o["fit"], o["control"] = self.points(), self.points()
            o["knots"] = self.reals(self.count(8))
            o["weights"] = self.reals(self.count(8))
        elif kind in (114, 115):
            o["corners"], o["normal"], o["thickness"] = self.points(), self.reals(3), self.real()
        elif kind == 118:
            o["closed"], o["curve"] = self.flag(), self.int()
            o["normal"], o["values"] = self.reals(3), self.reals(4)
            o["vertices"] = [(self.reals(3), self.reals(3), self.int()) for _ in range(self.count(52))]
        elif kind in (119, 131):
            o["flags"], o["sizes"] = self.int(), [self.int() for _ in range(4)]
            o["points"] = [(self.reals(3), self.short()) for _ in range(self.count(26))]
            if kind == 131 and version >= 2:
                o["block"] = self.handle()
        elif kind == 116:
            o["corners"] = [self.reals(3) for _ in range(4)]
            o["edges"] = self.int()
        elif kind in (106, 107):
            o["base"], o["direction"] = self.reals(3), self.reals(3)
        elif kind == 113:
            o["text"], o["position"], o["axis"] = self.opt_string(), self.reals(3), self.reals(3)
            o["values"], o["attachment"] = self.reals(3), self.int()
            o["direction"], o["spacing"], o["style"] = self.int(), self.int(), self.handle()
            if version >= 2:
                o["graphics_block"] = self.handle()  # its substitute graphics, or 0
        elif kind == 130 and version >= 4:
            self.hatch(o)
        elif kind == 130:
            o["normal"], o["elevation"], o["pattern"] = self.reals(3), self.real(), self.opt_string()
            o["solid"], o["style"], o["values"] = self.flag(), self.int(), self.reals(2)
            o["loops"] = [(self.int(), [self.reals(2) for _ in range(self.count(16))])
                          for _ in range(self.count(8))]
            o["pattern_lines"] = [(self.reals(5), self.reals(self.count(8))) for _ in range(self.count(44))]
            if version >= 2 and self.byte():
                o["gradient"] = {"one_colour": self.int(), "values": self.reals(3),
                                 "name": self.opt_string(),
                                 "colours": [self.int() for _ in range(self.count(4))]}
            if version >= 3:  # what each loop is made of: vertices with bulges, edges
                o["loops"] = [loop + ([self.reals(3) for _ in range(self.count(24))], self.edges())
                              for loop in o["loops"]]
        elif kind == 105:
            o["scale"], o["normal"], o["style"] = self.real(), self.reals(3), self.handle()
            o["justification"], o["flags"] = self.byte(), [self.flag() for _ in range(3)]
            o["vertices"] = []
            for _ in range(self.count(76)):
                point, axis, miter = self.reals(3), self.reals(3), self.reals(3)
                params = [(self.reals(self.count(8)), self.reals(self.count(8)))
                          for _ in range(self.count(8))]
                o["vertices"].append((point, axis, miter, params))
        elif kind == 129:
            o["refs"], o["sizes"] = (self.handle(), self.handle()), self.reals(2)
            o["type"], o["vertices"] = self.short(), self.points()
        elif kind == 134:
            o["block"], o["class"], o["dxf"] = self.handle(), self.opt_string(), self.opt_string()
        elif 121 <= kind <= 127:
            o["block"] = self.handle()
            o["normal"], o["position"], o["text_middle"] = self.reals(3), self.reals(3), self.reals(3)
            o["points"] = [self.reals(3) for _ in range(4)]
            o["values"], o["text"] = self.reals(3), self.opt_string()

    def block(self):
        o = self.named()
        self.short()
        o["comment"], o["origin"] = self.opt_string(), self.reals(3)
        o["flags"] = [self.flag() for _ in range(3)]
        o["xref"] = self.flag()
        o["xrefpath"] = self.opt_string() if self.byte() else None
        o["entities"] = [self.entity(self.short()) for _ in range(self.count(30))]
        return o

    def reg_app(self):
        self.short()
        return self.named()

    def dictionary(self):
        o = self.basic()
        o["nodes"] = []
        for _ in range(self.count(3)):
            name, kind = self.opt_string(), self.short()
            value = self.dictionary() if kind == 25 else self.mline_style() if kind == 26 else None
            o["nodes"].append((name, value))
        return o

    def mline_style(self):
        o = self.basic()
        self.short()
        o["name"], o["description"] = self.opt_string(), self.opt_string()
        o["angles"], o["fill"] = self.reals(2), self.colour()
        o["flags"] = [self.flag() for _ in range(8)]
        o["elements"] = [(self.handle(), self.colour(), self.real()) for _ in range(self.count(19))]
        return o

    def insert_info(self):
        self.short()
        o = {"entity": self.handle(), "points": self.reals(6), "angles": self.reals(2)}
        o["local"], o["scale"], o["valid"] = self.reals(2), self.real(), self.flag()
        return o

    def root(self):
        o = self.basic()
        o["version"], o["next"], o["modelspace"] = self.short(), self.handle(), self.handle()
        o["scale"] = self.real()
        o["styles"] = [self.style() for _ in range(self.count(20))]
        o["linetypes"] = [self.line_type() for _ in range(self.count(20))]
        o["layers"] = [self.layer() for _ in range(self.count(20))]
        o["blocks"] = [self.block() for _ in range(self.count(20))]
        o["regapps"] = [self.reg_app() for _ in range(self.count(12))]
        o["dictionary"] = self.dictionary() if self.byte() else None
        o["insertinfos"] = [self.insert_info() for _ in range(self.count(90))]
        return o


def read_root(data, offset=0):
    r = Reader(data, offset)
    return r.root(), r.at


def listing(root):
    lines = []
    for table in ("styles", "linetypes", "layers", "regapps"):
        lines.append("%s: %s" % (table, ", ".join(sorted(o["name"] for o in root[table]))))
    for b in sorted(root["blocks"], key=lambda b: b["name"]):
        kinds = {}
        for e in b["entities"]:
            kinds[e["kind"]] = kinds.get(e["kind"], 0) + 1
        lines.append("block %s: %s" % (b["name"], ", ".join("%s %d" % k for k in sorted(kinds.items()))))
    lines.append("insert infos: %d" % len(root["insertinfos"]))
    return lines


def block_lines(root):
    """Each block's classes, one sorted line a block (names repeat: anonymous blocks)."""
    lines = []
    for b in root["blocks"]:
        kinds = {}
        for e in b["entities"]:
            kinds[e["kind"]] = kinds.get(e["kind"], 0) + 1
        listed = ", ".join("%s %d" % k for k in sorted(kinds.items()))
        lines.append("block %s:%s" % (b["name"], " " + listed if listed else ""))
    return sorted(lines)


def main(model, expected, blocks_only=False):
    data = open(model, "rb").read()
    root, end = read_root(data)
    if end != len(data):
        sys.exit("%s: %d bytes after the root" % (model, len(data) - end))
    want = [line.rstrip("\n") for line in open(expected, encoding="utf-8")]
    if blocks_only:
        want = sorted(want)
    got = block_lines(root) if blocks_only else listing(root)
    if got != want:
        sys.exit("%s lists\n  %s\nexpected\n  %s" % (model, "\n  ".join(got), "\n  ".join(want)))
    print("\n".join(got))


if __name__ == "__main__":
    if sys.argv[1] == "--blocks":
        main(sys.argv[2], sys.argv[3], True)
    else:
        main(sys.argv[1], sys.argv[2])
