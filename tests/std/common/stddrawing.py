#!/usr/bin/env python3
"""Drawing files of the standard package, read and written apart from the program's own code.

    stddrawing.py write-old PATH     writes a version-229 drawing whose objects name the old
                                     package "Standard" (a picture with its image named apart,
                                     a mirror and a label) and whose standard section has the
                                     layout of that version
    stddrawing.py check-old PATH     fails unless PATH holds exactly what write-old writes
    stddrawing.py read-b PATH...     reads the standard package's section B of each drawing the
                                     program saved (a compressed one unpacked first), field by
                                     field, and fails unless it is whole: both markers in place,
                                     every block readable, and the section ending where the next
                                     one begins
    stddrawing.py read-b-stream PATH...
                                     reads each PATH (sectionb-VERSION*.bin) as section B alone,
                                     laid out as the writer of that file version laid it out, and
                                     fails unless it reads whole up to a last word 0x5EA1ED
    stddrawing.py check-calc PATH EXPECTED
                                     reads the section B of the drawing at PATH and fails
                                     unless its calculation edits, totals and quotation texts
                                     are those of the JSON file EXPECTED; prints the final
                                     price computed from them
    stddrawing.py objects DIR NAME...
                                     reads the objects of each drawing DIR/NAME.zr (a compressed
                                     one unpacked first): every object record's package and class
                                     from its head, as many as the drawing's header counts; fails
                                     unless every class that DIR/NAME.expected lists (one a line,
                                     "package:class") is among them, as often as listed
    stddrawing.py count-objects DIR NAME...
                                     as objects, but each line of DIR/NAME.expected is "COUNT
                                     package:class" (a class alone is the superdraw
                                     package's) and the drawing must hold exactly COUNT objects
                                     of the class (0: none)
    stddrawing.py read-spd-b PATH... reads the superdraw package's section B of each drawing
                                     (a byte from version 314 to 499, then the text of the
                                     page's text size) and fails unless it is whole, ending
                                     where the next section begins
    stddrawing.py same-drawing A B   fails unless the drawings of the files A and B (a
                                     compressed one unpacked) are the same bytes
    stddrawing.py self-test          decodes the block compressor's examples
    stddrawing.py read-acad-stream PATH DXF
                                     reads PATH as an ACad3 model section and one object's
                                     value (acad_section.py) and fails unless its layers, line
                                     types, blocks and model-space entities by kind are ezdxf's
                                     of the DXF it was imported from (its hatches by pattern,
                                     paths and pattern lines, its leaders by their vertices),
                                     and every layer and block its entities name is in the
                                     section

Every value uses the drawing file's stream encoding: integers 4 bytes and doubles 8 bytes, most
significant byte first; a bool or byte 1 byte; a string byte 3, its characters, byte 0.
"""
import json
import os
import re
import struct
import sys
from decimal import ROUND_HALF_UP, Decimal

PLAIN_MAGIC = (0xABCD1236, 0xABDC1326)
COMPRESSED_MAGIC = (0xABCD6321, 0xABDC6231)
DIRECTORY_MARK = 0x518A36A9
SECTION_START = 0x0045AC1D
SECTION_END = 0x0045AC1E
# The word the section B streams of the tests end with.
STREAM_END = 0x5EA1ED


class Writer:
    def __init__(self):
        self.data = bytearray()

    def int(self, v):
        self.data += struct.pack(">i", v if v < 0x80000000 else v - 0x100000000)

    def real(self, v):
        self.data += struct.pack(">d", v)

    def byte(self, v):
        self.data.append(v & 0xFF)

    def bool(self, v):
        self.byte(1 if v else 0)

    def str(self, text):
        self.data += b"\x03" + text.encode("latin-1") + b"\x00"

    def point(self, x, y):
        self.real(x)
        self.real(y)

    def at(self):
        return len(self.data)


class Reader:
    def __init__(self, data, offset):
        self.data = data
        self.pos = offset

    def take(self, n, what):
        if self.pos + n > len(self.data):
            raise ValueError("%s: the file ends at %d" % (what, self.pos))
        part = self.data[self.pos:self.pos + n]
        self.pos += n
        return part

    def int(self, what="int"):
        return struct.unpack(">i", self.take(4, what))[0]

    def real(self, what="real"):
        return struct.unpack(">d", self.take(8, what))[0]

    def float(self, what="float"):
        return struct.unpack(">f", self.take(4, what))[0]

    def byte(self, what="byte"):
        return self.take(1, what)[0]

    def bool(self, what="bool"):
        value = self.byte(what)
        if value not in (0, 1):
            raise ValueError("%s: bool %d at %d" % (what, value, self.pos - 1))
        return value

    def str(self, what="string"):
        if self.byte(what) != 3:
            raise ValueError("%s: no string at %d" % (what, self.pos - 1))
        end = self.data.find(b"\x00", self.pos)
        if end < 0:
            raise ValueError("%s: unterminated string at %d" % (what, self.pos))
        text = self.data[self.pos:end].decode("latin-1")
        self.pos = end + 1
        return text

    def strseq(self, what):
        return [self.str(what) for _ in range(self.int(what + " count"))]


# ---- The version-229 drawing ----

OLD_VERSION = 229


def old_section_b(w):
    """The standard package's section B as a file of version 229 holds it."""
    w.int(SECTION_START)
    # Ambient: on, its colour, brightness on the older scale (below version 522).
    w.bool(1)
    w.str("White")
    w.real(0.5)
    # Environment before version 400: roof name, roof placement, floor name, extent, background.
    w.str("None")
    w.bool(1)
    w.real(0.0)
    w.str("Tiles")
    w.real(1.0)
    w.str("ClearSky")
    # The obsolete block of versions 209 to 305: a byte, three strings, a byte.
    w.byte(0)
    for text in ("a", "b", "c"):
        w.str(text)
    w.byte(0)
    # Render settings: paper, orientation, dpi, mode, transparency, then (224 on) the initial
    # wire frame, print, and (222 on) full screen.
    w.str("A4")
    w.str("Landscape")
    w.int(150)
    w.str("HiddenLines")
    w.bool(0)
    w.bool(0)
    w.bool(0)
    w.bool(0)
    # Room levels (221 on), then (227 on) their number and the header switch.
    for text in ("Building", "Floor", "Room"):
        w.str(text)
    w.bool(0)
    w.int(3)
    w.bool(0)
    w.int(SECTION_END)


# The symbols the objects use, with their stored identities.
SYMBOLS = [
    (1001, "ZR:zgroup(none)"),
    (1002, "ZR:property(width)"),
    (1003, "Standard:property(FrameW)"),
    (1004, "ZR:property(TargaImageFileName)"),
    (1005, "Standard:property(QuenbyText)"),
    (1006, "ZR:property(height)"),
]
SYMBOL = {name: ident for ident, name in SYMBOLS}

# (identity, class, position, rotation, snap count, properties: (symbol, kind, value))
OLD_OBJECTS = [
    (0x10000, "Picture", (1.0, 2.0), 0.0, 3,
     [("ZR:property(width)", "real", 0.8), ("Standard:property(FrameW)", "real", 0.04),
      ("ZR:property(TargaImageFileName)", "str", "C:\\pictures\\harbour.tga")]),
    (0x10040, "Mirror", (3.0, 2.0), 0.0, 3,
     [("ZR:property(width)", "real", 1.2), ("ZR:property(height)", "real", 0.7)]),
    (0x10080, "QuenbyText", (5.0, 2.0), 0.0, 2,
     [("Standard:property(QuenbyText)", "str", "Old label")]),
]


def old_object(w, ident, class_name, position, rotation, snaps, props):
    w.byte(1)
    w.byte(35)
    w.int(0x767931EA)
    w.int(ident)
    w.byte(38)
    w.str("Standard")
    w.byte(20)
    w.str(class_name)
    w.byte(21)
    w.int(4)
    w.byte(39)
    w.int(0xFFFF)
    w.byte(22)
    w.point(*position)
    w.byte(23)
    w.real(rotation)
    w.byte(24)
    w.bool(0)
    # Snaps (from version 210: zgroup, state; after 207: the current-of-pair byte).
    w.byte(1)
    w.byte(25)
    w.int(snaps)
    for _ in range(snaps):
        w.int(SYMBOL["ZR:zgroup(none)"])
        w.byte(1)
        w.bool(0)
    w.byte(2)
    for tag in (27, 28):  # no attaches, no connections
        w.byte(1)
        w.byte(tag)
        w.int(0)
        w.byte(2)
    w.byte(1)
    w.byte(29)
    w.int(len(props))
    for name, kind, value in props:
        w.int(SYMBOL[name])
        if kind == "real":
            w.real(value)
        else:
            w.str(value)
    w.byte(2)
    w.byte(36)
    w.int(0xD9DAAF10)


def old_drawing():
    w = Writer()
    w.data += bytes(128)
    words = [0] * 32
    words[0] = OLD_VERSION
    # Package section A: no package data, an empty directory.
    words[1] = w.at()
    w.int(0)
    # Package section B: the standard package's data, then its directory.
    start = w.at()
    old_section_b(w)
    words[2] = w.at()
    w.int(1)
    w.int(DIRECTORY_MARK)
    w.str("StdCommon")
    w.int(start)
    # The objects: work area, empty reference tables, the records.
    words[3] = w.at()
    w.byte(1), w.byte(31), w.byte(1), w.byte(33), w.point(-4.0, -1.0), w.byte(2)
    w.byte(1), w.byte(34), w.real(50.0), w.byte(2), w.byte(2)
    w.byte(37), w.int(0x343FD5B8), w.int(0), w.byte(37), w.int(0x35710308)
    w.byte(18), w.int(0xC5F909DF)
    for obj in OLD_OBJECTS:
        old_object(w, *obj)
    w.byte(19), w.int(0x7E8C49B3), w.int(len(OLD_OBJECTS))
    words[8] = len(OLD_OBJECTS)
    # The enum translation table.
    words[4] = w.at()
    w.byte(1), w.byte(30), w.int(0x76741E70), w.int(len(SYMBOLS))
    for ident, name in SYMBOLS:
        w.int(ident)
        w.str(name)
    w.byte(2)
    words[5], words[6] = PLAIN_MAGIC
    w.data[0:128] = b"".join(struct.pack(">I", v) for v in words)
    return bytes(w.data)


# ---- The block compressor's stream, decoded ----

INITIAL_GROUP_BITS = [2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5]
LENGTH_CLASSES = {264: (8, 1), 265: (10, 2), 266: (14, 3), 267: (22, 4), 268: (38, 5),
                  269: (70, 6), 270: (134, 7), 271: (262, 8)}
DISTANCE_EXTRA = [0, 0, 1, 2, 3, 4, 5, 6]
DISTANCE_STEP = [0, 1, 2, 4, 8, 16, 32, 64]


def decompress(data, size):
    """The bytes of a compressed block: a dictionary coder with an adaptive group code."""
    order = list(range(256, 272)) + [0, 32, 48, 255] + \
        [b for b in range(1, 255) if b not in (32, 48)] + [272, 273]
    bits = list(INITIAL_GROUP_BITS)
    counts = [0] * 274
    out = bytearray()
    state = {"pos": 0, "buffer": 0, "count": 0}

    def read(n):
        value = 0
        for _ in range(n):
            if state["count"] == 0:
                if state["pos"] >= len(data):
                    raise ValueError("the compressed stream ends before its end symbol")
                state["buffer"] = data[state["pos"]]
                state["pos"] += 1
                state["count"] = 8
            state["count"] -= 1
            value = value << 1 | (state["buffer"] >> state["count"]) & 1
        return value

    def starts():
        places, at = [], 0
        for b in bits:
            places.append(at)
            at += 1 << b
        return places

    places = starts()
    while True:
        g = read(4)
        i = read(bits[g]) if bits[g] else 0
        if places[g] + i >= 274:
            raise ValueError("a code beyond the symbols")
        symbol = order[places[g] + i]
        counts[symbol] += 1
        if symbol < 256:
            out.append(symbol)
        elif symbol == 272:
            order = sorted(range(274), key=lambda s: (-counts[s], -s))
            counts = [c >> 1 for c in counts]
            previous = 0
            for group in range(16):
                while read(1) == 0:
                    previous += 1
                bits[group] = previous
            if max(bits) > 8 or sum(1 << b for b in bits) > 528:
                raise ValueError("an invalid table update")
            places = starts()
        elif symbol == 273:
            break
        else:
            if symbol < 264:
                m = symbol - 256
            else:
                base, extra = LENGTH_CLASSES[symbol]
                m = base + read(extra)
            c = read(3)
            distance = read(DISTANCE_EXTRA[c] + 9) + 512 * DISTANCE_STEP[c]
            length = m + 4
            if len(out) + length > size:
                raise ValueError("a match beyond the block's size")
            for _ in range(length):
                out.append(out[len(out) - distance] if distance <= len(out) else 0)
        if len(out) > size:
            raise ValueError("more bytes than the block's size")
    return bytes(out) + bytes(size - len(out))


def plain_drawing(data):
    """The plain drawing of a file: the file itself, or its compressed block unpacked."""
    if len(data) < 128:
        raise ValueError("shorter than a drawing's header")
    words = struct.unpack(">32I", data[:128])
    if (words[5], words[6]) == PLAIN_MAGIC:
        return data
    if (words[5], words[6]) != COMPRESSED_MAGIC:
        raise ValueError("not a drawing file")
    r = Reader(data, words[11])
    packed, size = r.int("compressed size"), r.int("uncompressed size")
    return plain_drawing(decompress(r.take(packed, "compressed bytes"), size))


# ---- Section B of a drawing the program saved ----

def read_surface(r):
    version = r.int("surface version")
    name = r.str("surface name") if version > 110 else ""
    r.str("surface label")
    r.int("surface type")
    r.bool("surface in2D")
    if r.bool("colour follows"):
        r.str("colour name")
        for part in ("kind", "red", "green", "blue"):
            r.byte("colour " + part)
        for part in ("transparency", "reflectance", "displacement", "category", "definedName"):
            r.str("colour " + part)
    if r.bool("state follows"):
        r.str("state name")
    if r.bool("texture follows"):
        r.str("texture name")
    if r.bool("texture space follows"):
        r.str("texture space kind")
        r.bool("own mapping")
        for group in ("arb", "cyl", "sph"):
            r.real(group), r.real(group)
            for _ in range(9):
                r.float(group)
        for _ in range(6):
            r.real("plane scales")
    if version >= 110 and r.bool("external follows"):
        r.str("external source"), r.str("external material")
    return name


def read_surface_table(r):
    r.int("surface table version")
    count = r.int("surface count")
    names = []
    if count > 0:
        r.str("current surface")
        for _ in range(count):
            names.append(r.str("surface key"))
            read_surface(r)
    return names


def read_section_b(data, offset, version, end):
    r = Reader(data, offset)
    b = {}
    if r.int("start marker") != SECTION_START:
        raise ValueError("no start marker at %d" % offset)
    b["ambient"] = (r.bool("ambient on"), r.str("ambient colour"), r.real("ambient brightness"))
    if version >= 209:
        r.str("roof name")
        b["roofAdd"], b["roofH"] = r.bool("roof add"), r.real("roof height")
        r.str("floor name")
        b["extend"], b["background"] = r.real("extend"), r.str("background")
        if version >= 400:
            b["backgroundRGB"] = [r.int("background rgb") for _ in range(3)]
            b["floor"], b["roof"] = r.bool("floor"), r.bool("roof")
            b["surfaces"] = read_surface_table(r)
            b["imagePath"], b["imageCentre"] = r.str("image path"), r.bool("image centre")
            b["fog"] = (r.str("fog"), r.real("fog distance"), r.real("fog height"),
                        r.str("fog colour"), r.bool("fog ignores background"),
                        r.str("scattering"), r.real("scattering density"))
            b["ambientRGB"] = [r.int("ambient rgb") for _ in range(3)]
        if version >= 461:
            b["helpLights"] = r.bool("help lights")
    if 209 <= version <= 305:
        r.byte("obsolete"), r.str("obsolete"), r.str("obsolete"), r.str("obsolete")
        r.byte("obsolete")
    if version >= 209:
        b["paper"] = (r.str("paper size"), r.str("orientation"), r.int("dpi"))
        b["renderMode"] = r.str("render mode")
        flags = ["transparent"]
        if version >= 434:
            flags.append("orthographic")
        if version >= 224:
            flags.append("initialWire")
        flags.append("print")
        if version >= 222:
            flags.append("fullScreen")
        if version >= 400:
            flags += ["smallScreen", "customScreen", "preserveAspect"]
        b["renderFlags"] = {f: r.bool(f) for f in flags}
        if version >= 400:
            b["customSizes"] = [r.int("custom size") for _ in range(4)]
        if version >= 403:
            b["qtvr"] = (r.int("qtvr w"), r.int("qtvr h"), r.real("pan min"), r.real("pan max"),
                         r.int("pan frames"), r.real("tilt min"), r.real("tilt max"),
                         r.int("tilt frames"))
        if version >= 423:
            b["post"] = (r.bool("depth of field"), r.real("aperture"), r.bool("flare"),
                         r.bool("tone mapping"))
    if version >= 221:
        b["roomLevels"] = [r.str("room level") for _ in range(3)]
        b["roomAutoNr3"] = r.bool("room auto numbers")
        if version >= 227:
            b["roomLevelCount"], b["noRoomHeaders"] = r.int("levels"), r.bool("no headers")
    if 428 <= version <= 433:
        # The material list's fifteen column flags, from 430 behind a word that says they follow.
        if version < 430 or r.int("material list present"):
            b["materialList"] = [r.int("material list flag") for _ in range(15)]
    if version >= 428:
        p = {}
        p["drawing"], p["scale"], p["drwCopies"] = r.bool("drawing"), r.int("scale"), r.int("copies")
        p["materialList"], p["listCopies"] = r.bool("material list"), r.int("list copies")
        p["putTogetherBy"], p["drawnBy"] = r.str("put together by"), r.str("drawn by")
        p["saveList"] = r.bool("save list")
        if version > 428:
            p["quotationInfo"], p["browseLogotype"] = r.bool("quotation"), r.bool("browse logo")
        if version > 430:
            p["totalPrice"] = r.bool("total price")
        if version >= 451:
            p["drwBrowseLogotype"] = r.bool("drawing's browse logo")
            p["logotypeFile"], p["drwLogotypeFile"] = r.str("logo"), r.str("drawing's logo")
        b["print"] = p
    if version >= 432:
        if r.bool("quotation present"):
            q = []
            for kinds in ("sss", "qqq", "ssss", "qqq", "sssss"):
                for k in kinds:
                    q.append(r.str("quotation text") if k == "s" else r.strseq("quotation lines"))
            b["quotation"] = q
    if r.int("end marker") != SECTION_END:
        raise ValueError("no end marker at %d" % (r.pos - 4))
    if version >= 404:
        rows = []
        for _ in range(r.int("calculation edits")):
            row = [r.str("row key"), r.real("price"), r.real("discount")]
            if version >= 417:
                row += [r.str("supplier"), r.str("category"), r.str("description"),
                        r.str("reference")]
            rows.append(row)
        totals = [r.real("total discount")]
        if version >= 428:
            totals += [r.real("installation"), r.real("delivery"), r.real("VAT")]
        b["calcEdits"], b["calcTotals"] = rows, totals
    if r.pos != end:
        raise ValueError("section B read to %d, the next section begins at %d" % (r.pos, end))
    return b


def section_b_of(data):
    data = plain_drawing(data)
    words = struct.unpack(">32i", data[:128])
    version = words[0]
    r = Reader(data, words[2])
    entries = []
    for _ in range(r.int("directory count")):
        mark = r.int("directory mark")
        if mark & 0xFFFFFFFF != DIRECTORY_MARK:
            break
        entries.append((r.str("package name"), r.int("package offset")))
    offsets = sorted(o for _, o in entries)
    for name, offset in entries:
        if name == "StdCommon":
            later = [o for o in offsets if o > offset]
            end = later[0] if later else words[2]
            return version, read_section_b(data, offset, version, end)
    raise ValueError("no StdCommon entry in section B's directory %s" % entries)


def package_section(data, package):
    """The version of the plain drawing and where the package's section B lies in it."""
    words = struct.unpack(">32i", data[:128])
    r = Reader(data, words[2])
    entries = []
    for _ in range(r.int("directory count")):
        mark = r.int("directory mark")
        if mark & 0xFFFFFFFF != DIRECTORY_MARK:
            raise ValueError("a directory entry without its mark")
        entries.append((r.str("package name"), r.int("package offset")))
    offsets = sorted(o for _, o in entries)
    for name, offset in entries:
        if name == package:
            later = [o for o in offsets if o > offset]
            return words[0], offset, later[0] if later else words[2]
    raise ValueError("no %s entry in section B's directory %s" % (package, entries))


def spd_section_b(data):
    """The superdraw package's section B: the text size field's text."""
    data = plain_drawing(data)
    version, offset, end = package_section(data, "StdCommonSuperDraw")
    r = Reader(data, offset)
    if 313 < version < 500:
        r.byte("the byte before the text")
    text = r.str("the text size")
    if r.pos != end:
        raise ValueError("the superdraw section read to %d, the next section begins at %d" %
                         (r.pos, end))
    return version, text


# The quotation record's fields in their order: texts (s) and line lists (q).
QUOTATION_FIELDS = ("customerInfoLabel", "customerAddressLabel", "deliveryAddressLabel",
                    "customerInfo", "customerAddress", "deliveryAddress", "deliveryTerms",
                    "deliveryTime", "paymentTerms", "validityTerms", "introText", "messageText",
                    "finishText", "introLabel", "messageLabel", "finishLabel", "title", "number")


def check_calc(path, expected):
    """The problems of the drawing's calculation record against the expected values, and the
    final price those values give (sum of the rows less their discounts, less the total
    discount, plus installation and delivery, plus VAT), to two decimals."""
    with open(path, "rb") as f:
        _, b = section_b_of(f.read())
    with open(expected, encoding="utf-8") as f:
        want = json.load(f)
    problems = []
    edits = {row[0]: row for row in b["calcEdits"]}
    if len(edits) != len(want["edits"]):
        problems.append("%d edits, expected %d" % (len(edits), len(want["edits"])))
    total = Decimal(0)
    for (key, price, discount, supplier, reference), quantity in zip(want["edits"],
                                                                   want["quantities"]):
        row = edits.get(key)
        if not row:
            problems.append("no edit of %s" % key)
            continue
        if (row[1], row[2], row[3], row[6]) != (price, discount, supplier, reference):
            problems.append("edit %s is %s" % (key, row))
        amount = Decimal(str(price)) * quantity
        total += amount - amount * Decimal(str(discount)) / 100
    if b["calcTotals"] != want["totals"]:
        problems.append("totals %s, expected %s" % (b["calcTotals"], want["totals"]))
    discount, installation, delivery, vat = (Decimal(str(v)) for v in want["totals"])
    excl = total - total * discount / 100 + (delivery + installation)
    final = (excl + excl * vat / 100).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    quotation = dict(zip(QUOTATION_FIELDS, b.get("quotation") or []))
    for field, key in (("customerAddress", "address"), ("number", "number"), ("title", "title")):
        if quotation.get(field) != want[key]:
            problems.append("quotation %s %r, expected %r" % (field, quotation.get(field),
                                                            want[key]))
    return problems, final


# The head of an object record: start of a block, the object tag and mark, its number, then its
# package's and its class's names.
OBJECT_HEAD = re.compile(rb"\x01\x23\x76\x79\x31\xea(.{4})\x26\x03([^\x00]*)\x00\x14\x03([^\x00]*)\x00",
                         re.S)


def objects_of(data):
    """The package:class names of the drawing's objects, from the section that holds them."""
    data = plain_drawing(data)
    words = struct.unpack(">32I", data[:128])
    section = data[words[3]:words[4]]
    names = ["%s:%s" % (m.group(2).decode("latin-1"), m.group(3).decode("latin-1"))
             for m in OBJECT_HEAD.finditer(section)]
    if len(names) != words[8]:
        raise ValueError("%d object heads where the header counts %d objects" % (len(names), words[8]))
    return names


ENUM_TABLE_MAGIC = 0x76741E70


def symbols_of(data):
    """The drawing's table of the symbols its records name: identity to name."""
    data = plain_drawing(data)
    at = data.find(struct.pack(">I", ENUM_TABLE_MAGIC))
    if at < 0:
        raise ValueError("no symbol table")
    r = Reader(data, at + 4)
    return {r.int("symbol"): r.str("symbol name") for _ in range(r.int("symbols"))}


def placed_of(data):
    """Each object of the drawing as (package:class, x, y, rotation, texts, record): its place
    and turn from its head, every string its record holds, in their order, and the record's
    bytes after the turn."""
    data = plain_drawing(data)
    words = struct.unpack(">32I", data[:128])
    section = data[words[3]:words[4]]
    heads = list(OBJECT_HEAD.finditer(section))
    placed = []
    for i, m in enumerate(heads):
        end = heads[i + 1].start() if i + 1 < len(heads) else len(section)
        r = Reader(section, m.end())
        for tag, what in ((0x15, "layer"), (0x27, "second layer")):
            if r.byte(what + " tag") != tag:
                raise ValueError("object %d: no %s at %d" % (i, what, r.pos - 1))
            r.int(what)
        if r.byte("place tag") != 0x16:
            raise ValueError("object %d: no place at %d" % (i, r.pos - 1))
        x, y = r.real("x"), r.real("y")
        if r.byte("turn tag") != 0x17:
            raise ValueError("object %d: no turn at %d" % (i, r.pos - 1))
        rot = r.real("turn")
        record = section[r.pos:end]
        texts = [t.decode("latin-1") for t in re.findall(rb"\x03([\x20-\x7e]*)\x00", record)]
        placed.append(("%s:%s" % (m.group(2).decode("latin-1"), m.group(3).decode("latin-1")),
                       x, y, rot, texts, record))
    if len(placed) != words[8]:
        raise ValueError("%d object heads where the header counts %d objects" % (len(placed),
                                                                                 words[8]))
    return placed


def record_prop(record, ids, fmt):
    """The value of an object's own property in its record (placed_of), unpacked by the struct
    format: the record's property block holds the property's symbol (any of the identities) and
    then its value; None when the object has none of them."""
    props = record.rfind(b"\x01\x1d")
    if props < 0:
        return None
    for ident in ids:
        at = record.find(struct.pack(">i", ident), props)
        if at >= 0:
            return struct.unpack(fmt, record[at + 4:at + 4 + struct.calcsize(fmt)])[0]
    return None


def idents_of(data):
    """The objects' identities from their heads, in the order placed_of gives the objects."""
    data = plain_drawing(data)
    words = struct.unpack(">32I", data[:128])
    section = data[words[3]:words[4]]
    return [struct.unpack(">i", m.group(1))[0] for m in OBJECT_HEAD.finditer(section)]


def connected_to(record, ident):
    """Whether an object's record (placed_of) holds a connection to the object of the identity:
    its connections' block names that identity."""
    start = record.find(b"\x01\x1c")
    end = record.find(b"\x01\x1d", start)
    if start < 0 or end < 0:
        return False
    return struct.pack(">i", ident) in record[start + 6:end]


def check_objects(folder, name):
    with open(os.path.join(folder, name + ".zr"), "rb") as f:
        found = objects_of(f.read())
    with open(os.path.join(folder, name + ".expected")) as f:
        wanted = [line.strip() for line in f if line.strip()]
    if not wanted:
        return ["%s.expected lists nothing" % name], found
    problems = []
    for cls in sorted(set(wanted)):
        if found.count(cls) < wanted.count(cls):
            problems.append("%s: %d of %s, %d expected" % (name, found.count(cls), cls,
                                                           wanted.count(cls)))
    return problems, found


def count_objects(folder, name):
    with open(os.path.join(folder, name + ".zr"), "rb") as f:
        found = objects_of(f.read())
    with open(os.path.join(folder, name + ".expected")) as f:
        wanted = [line.split() for line in f if line.strip()]
    if not wanted:
        return ["%s.expected lists nothing" % name], found
    problems = []
    for count, cls in wanted:
        if ":" not in cls:
            cls = "StdCommonSuperDraw:" + cls
        if found.count(cls) != int(count):
            problems.append("%s: %d of %s, %s expected" % (name, found.count(cls), cls, count))
    return problems, found


def check_acad_stream(path, dxf):
    import ezdxf

    import acad_section

    with open(path, "rb") as f:
        data = f.read()
    try:
        model, at = acad_section.read_model(data, 0)
        value, at = acad_section.read_value(data, at)
        if struct.unpack(">i", data[at:at + 4])[0] != STREAM_END or at + 4 != len(data):
            return ["the value does not end with the last word"]
    except (ValueError, struct.error) as e:
        return [str(e)]
    doc = ezdxf.readfile(dxf)
    problems = []
    layouts = ("*model_space", "*paper_space")
    blocks = sorted(b.name for b in doc.blocks if not b.name.lower().startswith(layouts))
    expected = {
        "layers": sorted(l.dxf.name for l in doc.layers),
        "line types": sorted(t.dxf.name for t in doc.linetypes),
        "blocks": blocks,
    }
    got = {
        "layers": sorted(l["name"] for l in model["layers"].values()),
        "line types": sorted(model["linetypes"]),
        "blocks": sorted(b["name"] for b in model["blocks"]),
    }
    for what in expected:
        if expected[what] != got[what]:
            problems.append("%s: %s, ezdxf %s" % (what, got[what], expected[what]))
    kinds, theirs = {}, {}
    for e in value["entities"]:
        name = acad_section.KINDS.get(e["kind"], str(e["kind"]))
        kinds[name] = kinds.get(name, 0) + 1
    for e in doc.modelspace():
        if e.dxftype() in acad_section.KINDS.values():
            theirs[e.dxftype()] = theirs.get(e.dxftype(), 0) + 1
    if kinds != theirs:
        problems.append("model space: %s, ezdxf %s" % (sorted(kinds.items()), sorted(theirs.items())))
    # Hatches by pattern, boundary paths and pattern lines; leaders by their vertices.
    hatches = sorted((e["hatch"]["pattern"], len(e["hatch"]["paths"]), len(e["hatch"]["lines"]))
                     for e in value["entities"] if e["kind"] == 10002)
    want = sorted((h.dxf.pattern_name, len(h.paths), len(h.pattern.lines) if h.pattern else 0)
                  for h in doc.modelspace().query("HATCH"))
    if hatches != want:
        problems.append("hatches %s, ezdxf %s" % (hatches, want))
    leaders = sorted(tuple(tuple(p) for p in e["points"]) for e in value["entities"]
                     if e["kind"] == 29)
    want = sorted(tuple(tuple(v) for v in l.vertices) for l in doc.modelspace().query("LEADER"))
    if leaders != want:
        problems.append("leaders %s, ezdxf %s" % (leaders, want))
    own = {b["own"] for b in model["blocks"]}
    every = list(value["entities"]) + [e for b in model["blocks"] for e in b["entities"]]
    for e in every:
        if e["layer"] not in model["layers"]:
            problems.append("an entity of kind %d names no layer of the section" % e["kind"])
        if e["kind"] == 14 and e["block"] not in own:
            problems.append("an insert names no block of the section")
    if value["drawing"] not in {k for _, k in model["drawings"]}:
        problems.append("the object names no drawing of the section")
    print("%s: %d layers, %d line types, %d blocks, model space %s" % (
        path, len(got["layers"]), len(got["line types"]), len(got["blocks"]),
        " ".join("%s %d" % kv for kv in sorted(kinds.items()))))
    return problems


def main(argv):
    if len(argv) >= 2 and argv[0] == "write-old":
        with open(argv[1], "wb") as f:
            f.write(old_drawing())
        return 0
    if argv and argv[0] == "self-test":
        # The block compressor's examples: "abc", and "abc" written four times.
        assert decompress(bytes.fromhex("8E8F90FE80"), 3) == b"abc"
        assert decompress(bytes.fromhex("8E8F9012007FD0"), 12) == b"abc" * 4
        print("decoder examples ok")
        return 0
    if len(argv) >= 2 and argv[0] == "check-old":
        with open(argv[1], "rb") as f:
            if f.read() != old_drawing():
                print("%s differs from the version-229 drawing the writer makes" % argv[1])
                return 1
        # The writer's own section reads back with the reader's version gates.
        version, b = section_b_of(old_drawing())
        assert version == OLD_VERSION and b["roomLevels"] == ["Building", "Floor", "Room"], b
        print("%s: the version-229 drawing" % argv[1])
        return 0
    if len(argv) >= 2 and argv[0] == "read-b":
        for path in argv[1:]:
            with open(path, "rb") as f:
                data = f.read()
            try:
                version, b = section_b_of(data)
            except ValueError as e:
                print("%s: %s" % (path, e))
                return 1
            print("%s: version %d, section B %s" % (path, version, b))
            if version >= 428 and not 1 <= b["print"]["drwCopies"] <= 50:
                print("%s: copies of the drawing out of 1 to 50" % path)
                return 1
        return 0
    if len(argv) >= 2 and argv[0] == "read-spd-b":
        for path in argv[1:]:
            with open(path, "rb") as f:
                data = f.read()
            try:
                version, text = spd_section_b(data)
            except (ValueError, struct.error) as e:
                print("%s: %s" % (path, e))
                return 1
            print("%s: version %d, superdraw section B %r" % (path, version, text))
        return 0
    if len(argv) == 3 and argv[0] == "same-drawing":
        drawings = []
        for path in argv[1:]:
            with open(path, "rb") as f:
                try:
                    drawings.append(plain_drawing(f.read()))
                except ValueError as e:
                    print("%s: %s" % (path, e))
                    return 1
        a, b = drawings
        if a != b:
            at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            print("the drawings differ: %d and %d bytes, first at %d" % (len(a), len(b), at))
            return 1
        print("the same drawing of %d bytes" % len(a))
        return 0
    if len(argv) == 3 and argv[0] == "check-calc":
        try:
            problems, final = check_calc(argv[1], argv[2])
        except ValueError as e:
            problems, final = [str(e)], None
        for problem in problems:
            print("%s: %s" % (argv[1], problem), file=sys.stderr)
        if problems:
            return 1
        print(final)
        return 0
    if len(argv) >= 2 and argv[0] == "read-b-stream":
        for path in argv[1:]:
            with open(path, "rb") as f:
                data = f.read()
            try:
                version = int(os.path.basename(path).split("-")[1].split(".")[0])
                if struct.unpack(">i", data[-4:])[0] != STREAM_END:
                    raise ValueError("no last word 0x%X" % STREAM_END)
                b = read_section_b(data, 0, version, len(data) - 4)
            except (ValueError, struct.error) as e:
                print("%s: %s" % (path, e))
                return 1
            print("%s: version %d, section B %s" % (path, version, b))
        return 0
    if len(argv) == 3 and argv[0] == "read-acad-stream":
        problems = check_acad_stream(argv[1], argv[2])
        for problem in problems:
            print("%s: %s" % (argv[1], problem), file=sys.stderr)
        return 1 if problems else 0
    if len(argv) >= 3 and argv[0] in ("objects", "count-objects"):
        check = check_objects if argv[0] == "objects" else count_objects
        failed = False
        for name in argv[2:]:
            try:
                problems, found = check(argv[1], name)
            except (OSError, ValueError, struct.error) as e:
                problems, found = [str(e)], []
            for problem in problems:
                print(problem, file=sys.stderr)
            failed = failed or bool(problems)
            print("%s: %d objects: %s" % (name, len(found), " ".join(sorted(set(found)))))
        return 1 if failed else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
