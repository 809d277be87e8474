"""Reader of the ACad3 model section and ACad3Data values of the drawing file (files of version
427 and later), written from the layout alone; used by stddrawing.py.

    read_model(data, offset) -> (model, offset): the drawings, styles, dimension styles, line
        types, layers, aliases and blocks with their entities.
    read_value(data, offset) -> (value, offset): one object's entities and drawing key.

Everything is big-endian; a string is the byte 3, its characters and the byte 0; a handle
reference is 8 bytes.
"""

import struct

VIEWPORT = "hbibS22222233ddiiiidddidiidiii333ddhhHhi"
DIM_VARS = "sbbddSdshhhdsssddddddbSdbdbbdbdbbbddddbbbbsbsbssbbbbsbbsbssshss"
KINDS = {1: "LINE", 2: "POINT", 3: "CIRCLE", 5: "ELLIPSE", 6: "SPLINE", 7: "TEXT", 8: "ARC",
         9: "TRACE", 10: "REGION", 11: "SOLID", 14: "INSERT", 15: "ATTDEF", 16: "ATTRIB",
         19: "POLYLINE", 22: "3DFACE", 23: "DIMENSION", 25: "3DSOLID", 26: "RAY", 27: "XLINE",
         28: "MTEXT", 29: "LEADER", 30: "TOLERANCE", 35: "BODY", 10000: "LWPOLYLINE",
         10002: "HATCH"}


class Reader:
    def __init__(self, data, offset=0):
        self.data, self.at = data, offset

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("the section ends early at %d" % self.at)
        b = self.data[self.at:self.at + n]
        self.at += n
        return b

    def byte(self): return self.take(1)[0]
    def short(self): return struct.unpack(">h", self.take(2))[0]
    def int(self): return struct.unpack(">i", self.take(4))[0]
    def real(self): return struct.unpack(">d", self.take(8))[0]
    def key(self): return self.take(8)

    def reals(self, n): return [self.real() for _ in range(n)]

    def string(self):
        if self.byte() != 3:
            raise ValueError("a string expected at %d" % (self.at - 1))
        end = self.data.index(b"\0", self.at)
        text = self.data[self.at:end].decode("cp1252")
        self.at = end + 1
        return text

    def count(self, each):
        n = self.int()
        if n < 0 or n * each > len(self.data) - self.at:
            raise ValueError("a count of %d at %d" % (n, self.at - 4))
        return n

    def fields(self, layout):
        out = []
        for c in layout:
            out.append({"b": self.byte, "s": self.short, "i": self.int, "d": self.real,
                        "2": lambda: self.reals(2), "3": lambda: self.reals(3),
                        "S": self.string}.get(c, self.key)())
        return out

    def attrs(self):
        self.reals(4)
        self.take(3)
        self.reals(2)
        self.key()

    def entity(self):
        kind = self.int()
        layer = [self.key() for _ in range(4)][1]
        self.real()
        self.int()
        self.reals(3)
        self.real()
        self.byte()
        self.int()
        self.int()
        self.key()
        self.key()
        e = {"kind": kind, "layer": layer}
        if kind in (1, 26, 27):
            e["points"] = [self.reals(3), self.reals(3)]
        elif kind in (2, 3):
            e["points"] = [self.reals(3)]
            self.real()
        elif kind == 5:
            e["points"] = [self.reals(3), self.reals(3)]
            self.reals(3)
        elif kind == 6:
            self.short(), self.short()
            self.reals(3 + 6)
            e["control"] = [self.reals(4) for _ in range(self.count(32))]
            e["fit"] = [self.reals(3) for _ in range(self.count(24))]
            self.reals(self.count(8))
        elif kind == 7:
            e["points"] = [self.reals(3)]
            self.attrs()
            e["text"] = self.string()
        elif kind == 8:
            e["points"] = [self.reals(3)]
            self.reals(3)
        elif kind in (9, 11):
            e["points"] = [self.reals(3) for _ in range(4)]
        elif kind == 22:
            e["points"] = [self.reals(3) for _ in range(4)]
            self.int()
        elif kind in (10, 25, 35):
            self.reals(3)
            e["acis"] = [self.string() for _ in range(self.count(2))]
            self.byte()
            [self.string() for _ in range(self.count(2))]
        elif kind == 14:
            e["points"] = [self.reals(3)]
            self.reals(6)
            e["rows"], e["columns"] = self.int(), self.int()
            e["block"] = self.key()
            e["attribs"] = self.entities()
        elif kind in (15, 16):
            e["points"] = [self.reals(3)]
            self.byte()
            self.int()
            self.attrs()
            e["tag"] = self.string()
            if kind == 15:
                self.string()
            e["text"] = self.string()
        elif kind == 19:
            self.reals(3)
            e["flags"] = [self.int() for _ in range(6)][5]
            vertices = []
            for _ in range(self.count(88)):
                vertices.append(self.reals(3))
                self.int()
                self.reals(2)
                self.int(), self.int()
                self.reals(2)
                [self.int() for _ in range(5)]
            e["vertices"] = vertices
        elif kind == 23:
            self.short()
            first = self.reals(3)
            self.byte()
            e["points"] = [first] + [self.reals(3) for _ in range(5)]
            self.reals(4)
            e["points"] += [self.reals(3), self.reals(3)]
            self.real()
            self.short(), self.short()
            self.reals(2)
            e["block"] = self.key()
            self.key()
            self.real()
            e["text"] = self.string()
        elif kind == 28:
            e["points"] = [self.reals(3), self.reals(3)]
            self.reals(2)
            self.take(2)
            self.reals(4)
            self.key()
            e["text"] = "".join(self.string() for _ in range(self.count(2)))
        elif kind == 30:
            e["points"] = [self.reals(3), self.reals(3)]
            self.key()
            self.real()
            e["text"] = self.string()
        elif kind == 29:
            self.take(4)
            self.short(), self.short()
            self.reals(2)
            self.reals(9)
            self.key(), self.key()
            e["points"] = [self.reals(3) for _ in range(self.count(24))]
        elif kind == 10002:
            e["hatch"] = self.hatch()
        elif kind == 10000:
            self.int(), self.int()
            self.reals(2)
            vertices = []
            for _ in range(self.count(44)):
                vertices.append(self.reals(2))
                self.int()
                self.reals(3)
            e["vertices"] = vertices
        return e

    def hatch(self):
        h = {"elevation": self.reals(3), "pattern": self.string()}
        h["solid"], _, _, h["style"], h["type"] = (self.int() for _ in range(5))
        h["angle"], h["scale"] = self.reals(2)
        self.int(), self.int()
        self.real()
        self.int()
        paths = []
        for _ in range(self.count(8)):
            flags = self.int()
            if flags & 2:
                bulge = self.short()
                self.short()
                points = []
                for _ in range(self.count(24 if bulge else 16)):
                    points.append(self.reals(2))
                    if bulge:
                        self.real()
                paths.append({"flags": flags, "points": points})
            else:
                edges = []
                for _ in range(self.count(18)):
                    edge = self.short()
                    if edge == 1:
                        self.reals(4)
                    elif edge == 2:
                        self.reals(5), self.short()
                    elif edge == 3:
                        self.reals(7), self.short()
                    elif edge == 4:
                        self.int()
                        rational = self.short()
                        self.short()
                        self.reals(self.count(8))
                        for _ in range(self.count(24 if rational else 16)):
                            self.reals(3 if rational else 2)
                    else:
                        raise ValueError("an edge of type %d at %d" % (edge, self.at - 2))
                    edges.append(edge)
                paths.append({"flags": flags, "edges": edges})
            if self.int() != 0:
                raise ValueError("source objects after a hatch path at %d" % (self.at - 4))
        h["paths"] = paths
        lines = []
        for _ in range(self.count(48)):
            line = self.reals(5)
            self.int()
            line.append(self.reals(self.count(8)))
            lines.append(line)
        h["lines"] = lines
        h["seeds"] = [self.reals(2) for _ in range(self.count(16))]
        return h

    def entities(self):
        return [self.entity() for _ in range(self.count(100))]


def read_model(data, offset=0):
    r = Reader(data, offset)
    model = {"present": r.byte()}
    if not model["present"]:
        return model, r.at
    r.key()
    r.int()  # the surface table's version
    if r.int() != 0:
        raise ValueError("layer surfaces are not read here")
    model["drawings"] = [(r.string(), r.key()) for _ in range(r.count(10))]
    model["main"] = r.key()
    styles = []
    for _ in range(r.count(8)):
        r.key(), r.key(), r.string(), r.byte(), r.short(), r.byte(), r.byte()
        styles.append(r.string())
        r.string(), r.reals(4), r.key(), r.key(), r.int()
    model["styles"] = styles
    dims = []
    for _ in range(r.count(8)):
        r.key(), r.short(), r.byte(), r.byte()
        dims.append(r.string())
        r.fields(DIM_VARS), r.key(), r.key(), r.key(), r.int()
    model["dimstyles"] = dims
    ltypes = []
    for _ in range(r.count(8)):
        r.key(), r.key(), r.byte(), r.int()
        ltypes.append(r.string())
        r.string(), r.byte(), r.byte(), r.int(), r.real(), r.key(), r.key(), r.string()
        r.int(), r.key()
        for _ in range(r.count(68)):
            r.real(), r.int(), r.reals(4), r.key(), r.int(), r.int()
    model["linetypes"] = ltypes
    layers = {}
    for _ in range(r.count(8)):
        r.key(), r.int()
        colour = r.int()
        r.byte()
        name = r.string()
        r.key()
        own = r.key()
        r.key(), r.int(), r.key(), r.int(), r.int(), r.key()
        on, frozen = r.byte(), r.byte()
        r.byte(), r.byte(), r.key(), r.int(), r.reals(2)
        layers[own] = {"name": name, "colour": colour, "on": on, "frozen": frozen}
    model["layers"] = layers
    model["aliases"] = [(r.key(), r.key(), r.int()) for _ in range(r.count(20))]
    blocks = []
    for _ in range(r.count(60)):
        r.int(), r.key(), r.key(), r.byte()
        name = r.string()
        r.byte(), r.byte()
        own = r.key()
        r.byte(), r.byte(), r.key(), r.string(), r.int(), r.reals(3), r.key()
        blocks.append({"name": name, "own": own})
    for b in blocks:
        b["entities"] = r.entities()
    model["blocks"] = blocks
    details = []
    for _ in model["drawings"]:
        units = r.reals(3)
        r.fields(VIEWPORT)
        r.byte()
        path = r.string()
        r.key(), r.int()
        flags = [r.byte() for _ in range(5)]
        r.real(), r.byte(), r.real()
        details.append({"unit": units[1], "scale": units[2], "path": path, "linked": flags[3]})
    model["details"] = details
    return model, r.at


def read_value(data, offset):
    r = Reader(data, offset)
    if not r.byte():
        return None, r.at
    loaded = r.byte()
    ents = r.entities()
    return {"loaded": loaded, "entities": ents, "drawing": r.key()}, r.at
