#!/ usr / bin / env python3
"""An independent reader and writer of the Viz3I files, written from their description alone:
the text form (".3d"), the binary form (".3dc") and the block compressor that packs the latter.

  viz3i_check.py golden DATA_DIR
      writes the golden payload and packed file of the test tree beside tree.3d and checks that
      tree.3d is what this writer makes of the tree.
  viz3i_check.py check WINE_RUN CONVERTER WORK_DIR DATA_DIR
      writes test trees in both forms, lets the program's converter read each file and write it
      again in both forms, and reads the program's files back: what the program read from a
      file must be what this reader reads from it, value for value.
"""

import math
import os
import shutil
import struct
import subprocess
import sys

HEADER, BLOCK, DISK, MESH, SQRMESH, POLYGON, SPHERE = 0, 1, 2, 3, 4, 5, 7


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def normalize(v):
    """Divides by the length taken in single precision, as the model does."""
    x, y, z = v
    length = f32(math.sqrt(f32(f32(f32(x * x) + f32(y * y)) + f32(z * z))))
    if length == 0:
        return (0.0, 0.0, 0.0)
    return (f32(x / length), f32(y / length), f32(z / length))


class Entity:
    def __init__(self, kind, name, **fields):
        self.kind = kind
        self.name = name
        self.visible = 1
        self.__dict__.update(fields)

    def __repr__(self):
        return 'Entity(%d, %r)' % (self.kind, self.name)


def block(name, pos, children, root=0):
    return Entity(BLOCK, name, pos=tuple(f32(v) for v in pos), children=list(children), root=root)


def mesh(name, counts, indices, vertices, normals=None):
    """A mesh holds the largest index + 1 vertices."""
    nv = max(indices) + 1 if indices else 0
    return Entity(MESH, name, counts=list(counts), indices=list(indices),
                  vertices=[tuple(f32(c) for c in v) for v in vertices[:nv]],
                  normals=None if normals is None else [tuple(f32(c) for c in n) for n in normals[:nv]])


def sqrmesh(name, m, n, m_closed, n_closed, points):
    return Entity(SQRMESH, name, m=m, n=n, m_closed=m_closed, n_closed=n_closed,
                  points=[tuple(f32(c) for c in p) for p in points])


def sphere(name, centre, radius):
    return Entity(SPHERE, name, centre=tuple(f32(c) for c in centre), radius=radius)


def vertex_count(e):
    return max(e.indices) + 1 if e.indices else 0
#-- -- Text form -- --

def text_number(value):
    """Units times 100000, rounded half up."""
    return int(math.floor(value * 100000.0 + 0.5))


def write_text(top):
    out = []
    indent = [0]

    def blanks():
        out.append(' ' * indent[0])

    def grow(by):
        indent[0] = max(0, indent[0] + by)

    def triple(x, y, z):
        out.append('(%d %d %d)' % (text_number(x), text_number(y), text_number(z)))

    def entity(e):
        if e.kind == BLOCK:
            if e.root:
                for c in e.children:
                    entity(c)
                return
            blanks()
            out.append('(Block "%s" ' % e.name)
            triple(*e.pos)
            out.append('\n')
            grow(2)
            for c in e.children:
                entity(c)
            grow(-2)
            blanks()
            out.append(')\n')
        elif e.kind == MESH:
            nv = vertex_count(e)
            if not e.counts or nv == 0:
                return
            grow(2)
            blanks()
            grow(2)
            out.append('(Mesh "%s" %d %d\n' % (e.name, len(e.counts), nv))
            blanks()
            out.append('(')
            for i, count in enumerate(e.counts):
                if i > 0 and i % 30 == 0:
                    out.append('\n')
                    blanks()
                else:
                    out.append(' ')
                out.append(str(count))
            out.append(')\n')
            blanks()
            out.append('(')
            at = 0
            for i, count in enumerate(e.counts):
                for k in range(count):
                    out.append('%d ' % e.indices[at])
                    at += 1
                if i + 1 < len(e.counts):
                    out.append('\n')
                    blanks()
            out.append(')\n')
            blanks()
            out.append('(')
            for x, y, z in e.vertices[:nv]:
                triple(x, y, -z)
                out.append('\n')
                blanks()
            out.append(')\n')
            if e.normals is not None:
                blanks()
                out.append('(')
                for x, y, z in e.normals[:nv]:
                    triple(-x, -y, z)
                    out.append('\n')
                    blanks()
                out.append(')\n')
            grow(-2)
            blanks()
            out.append(')\n')
            grow(-2)
        elif e.kind == SQRMESH:
            grow(2)
            blanks()
            out.append('(SqrMesh "%s" %d %d %d %d\n' % (e.name, e.m, e.m_closed, e.n, e.n_closed))
            grow(2)
            blanks()
            for i, p in enumerate(e.points):
                if i > 0:
                    out.append('\n')
                    blanks()
                triple(*p)
            if e.points:
                out.append('\n')
            grow(-2)
            blanks()
            out.append(')\n')
            grow(-2)
        elif e.kind == SPHERE:
            blanks()
            out.append('(Sphere "%s" ' % e.name)
            triple(*e.centre)
            out.append(' %d)\n' % text_number(f32(e.radius)))

    entity(top)
    return ''.join(out).encode('latin-1')


class TextReader:
    BLANKS = b' \t\n\r\xa0'

    def __init__(self, data, scale):
        self.data = data
        self.at = 0
        self.scale = scale

    def peek(self):
        if self.at >= len(self.data) or self.data[self.at] == 0xFF:
            return None
        return self.data[self.at]

    def fail(self, what):
        raise ValueError('%s at byte %d' % (what, self.at))

    def blanks(self):
        while self.peek() is not None and self.peek() in self.BLANKS:
            self.at += 1

    def expect(self, c):
        self.blanks()
        if self.peek() != ord(c):
            self.fail("'%s' expected" % c)
        self.at += 1

    def integer(self):
        while self.peek() is not None and self.peek() in b' \t\n\r\x0b\x0c':
            self.at += 1
        start = self.at
        if self.peek() in (ord('-'), ord('+')):
            self.at += 1
        while self.peek() is not None and 48 <= self.peek() <= 57:
            self.at += 1
        try:
            return int(self.data[start:self.at])
        except ValueError:
            self.fail('integer expected')

    def value(self, scale):
        return f32(self.integer() / 100000.0 * scale)

    def triple(self, scale):
        self.expect('(')
        v = tuple(self.value(scale) for _ in range(3))
        self.expect(')')
        return v

    def name(self):
        self.expect('"')
        out = bytearray()
        while True:
            c = self.data[self.at]
            self.at += 1
            if c == ord('"'):
                return out.decode('latin-1')
            if c == ord('\\'):
                c = self.data[self.at]
                self.at += 1
                escapes = {
    ord('b') : 8, ord('n') : 10, ord('r') : 13, ord('t') : 9}
                if c in escapes:
                    c = escapes[c]
                elif 48 <= c <= 55:
                    value = c - 48
                    for _ in range(2):
                        d = self.data[self.at]
                        if not 48 <= d <= 55:
                            break
                        value = value * 8 + d - 48
                        self.at += 1
                    c = value & 0xFF
            out.append(c)

    def keyword(self):
        self.blanks()
        start = self.at
        while self.peek() is not None and self.peek() not in b' \t\n\r\x0b\x0c':
            self.at += 1
        return self.data[start:self.at].decode('latin-1')

    def entity(self):
        """One entity after its '('; its ')' stays."""
        keyword = self.keyword()
        name = self.name()
        if keyword == 'Block':
            e = block(name, self.triple(self.scale), [])
            self.blanks()
            while self.peek() == ord('('):
                self.at += 1
                child = self.entity()
                if child is not None:
                    e.children.append(child)
                self.expect(')')
                self.blanks()
            return e
        if keyword == 'Header':
            first, second = [], []
            self.blanks()
            while self.peek() == ord('('):
                self.at += 1
                first.append(self.name())
                second.append(self.name())
                self.expect(')')
                self.blanks()
            return Entity(HEADER, name, first=first, second=second)
        if keyword == 'Disk':
            centre = self.triple(self.scale)
            return Entity(DISK, name, centre=centre, radius=self.integer() / 100000.0)
        if keyword == 'Sphere':
            centre = self.triple(self.scale)
            return sphere(name, centre, self.integer() / 100000.0 * self.scale)
        if keyword == 'SqrMesh':
            m, m_closed, n, n_closed = (self.integer() for _ in range(4))
            points = []
            while True:
                self.blanks()
                if self.peek() == ord(')'):
                    break
                points.append(self.triple(self.scale))
            points = (points + [(0.0, 0.0, 0.0)] * (m * n))[:m * n]
            return sqrmesh(name, m, n, m_closed, n_closed, points)
        if keyword == 'Mesh':
            np_, nv = self.integer(), self.integer()
            self.expect('(')
            counts = [self.integer() for _ in range(np_)]
            self.expect(')')
            self.expect('(')
            indices = [self.integer() for _ in range(sum(counts))]
            self.expect(')')
            self.expect('(')
            vertices = []
            for _ in range(nv):
                x, y, z = self.triple(self.scale)
                vertices.append((x, y, -z))
            self.expect(')')
            self.blanks()
            normals = None
            if self.peek() == ord('('):
                self.at += 1
                normals = []
                for _ in range(nv):
                    x, y, z = normalize(self.triple(1.0))
                    normals.append((-x, -y, z))
                self.expect(')')
            return mesh(name, counts, indices, vertices, normals)
        self.fail('Entity expected')

    def file(self):
        """The entities of a file under a root block named "root"."""
        root = block('root', (0, 0, 0), [], root=1)
        self.blanks()
        while self.peek() == ord('('):
            self.at += 1
            e = self.entity()
            if e is not None:
                root.children.append(e)
            self.expect(')')
            self.blanks()
        if self.peek() is not None:
            self.fail('entity expected')
        return root


def read_text(data, scale=1.0):
    return TextReader(data, scale).file()
#-- -- The block compressor -- --

NSYMBOLS = 274
UPDATE, END = 272, 273
INITIAL_BITS = [2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5]
#Another valid choice of group sizes, for the table updates this writer makes.
OTHER_BITS = [2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5]
LENGTH_CLASSES = [(8, 1), (10, 2), (14, 3), (22, 4), (38, 5), (70, 6), (134, 7), (262, 8)]
DISTANCE_CLASSES = [(0, 0), (0, 1), (1, 2), (2, 4), (3, 8), (4, 16), (5, 32), (6, 64)]  # e, s


def initial_order():
    order = list(range(256, 272)) + [0, 32, 48, 255]
    order += [b for b in range(1, 255) if b not in (32, 48)]
    return order + [UPDATE, END]


def group_starts(bits):
    starts, place = [], 0
    for b in bits:
        starts.append(place)
        place += 1 << b
    return starts


def rebuilt_order(counts):
    """Sorted by count, larger first, ties by the larger symbol; then every count halves."""
    order = sorted(range(NSYMBOLS), key=lambda s: (-counts[s], -s))
    for s in range(NSYMBOLS):
        counts[s] >>= 1
    return order


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.buffer = 0
        self.count = 0

    def put(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.buffer = (self.buffer << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.buffer)
                self.buffer = self.count = 0

    def flush(self):
        if self.count:
            self.out.append(self.buffer << (8 - self.count))
            self.buffer = self.count = 0
        return bytes(self.out)


def compress(data):
    """Literals and greedy matches, with a table update every 4000 symbols."""
    w = BitWriter()
    counts = [0] * NSYMBOLS
    order = initial_order()
    bits = list(INITIAL_BITS)
    place = {s: i for i, s in enumerate(order)}
    starts = group_starts(bits)
    written = [0]

    def symbol(s):
        p = place[s]
        g = max(i for i in range(16) if starts[i] <= p)
        w.put(g, 4)
        w.put(p - starts[g], bits[g])
        counts[s] += 1
        written[0] += 1

    def update():
        nonlocal order, bits, place, starts
        symbol(UPDATE)
        order = rebuilt_order(counts)
        bits = OTHER_BITS if bits == INITIAL_BITS else INITIAL_BITS
        previous = 0
        for b in bits:
            w.put(0, b - previous)
            w.put(1, 1)
            previous = b
        place = {s: i for i, s in enumerate(order)}
        starts = group_starts(bits)

    def maybe_update():
        if written[0] and written[0] % 4000 == 0:
            update()

    last = {}
    i = 0
    while i < len(data):
        maybe_update()
        key = bytes(data[i:i + 4])
        candidate = last.get(key) if len(key) == 4 else None
        if len(key) == 4:
            last[key] = i
        length = 0
        if candidate is not None and 0 < i - candidate <= 65535:
            while (length < 521 and i + length < len(data)
                   and data[candidate + length] == data[i + length]):
                length += 1
        if length >= 4:
            m = length - 4
            if m < 8:
                symbol(256 + m)
            else:
                k = max(k for k in range(8) if LENGTH_CLASSES[k][0] <= m)
                symbol(264 + k)
                w.put(m - LENGTH_CLASSES[k][0], LENGTH_CLASSES[k][1])
            d = i - candidate
            c = (d // 512).bit_length()
            e, s = DISTANCE_CLASSES[c]
            w.put(c, 3)
            w.put(d - 512 * s, e + 9)
            for j in range(i + 1, min(i + length, len(data) - 3)):
                last[bytes(data[j:j + 4])] = j
            i += length
        else:
            symbol(data[i])
            i += 1
    symbol(END)
    return w.flush()


class BitReader:
    def __init__(self, data):
        self.data = data
        self.at = 0
        self.buffer = 0
        self.count = 0

    def get(self, bits):
        while self.count < bits:
            if self.at >= len(self.data):
                raise ValueError('stream ends early')
            self.buffer = (self.buffer << 8) | self.data[self.at]
            self.at += 1
            self.count += 8
        self.count -= bits
        return (self.buffer >> self.count) & ((1 << bits) - 1)


def decompress(data, size):
    r = BitReader(data)
    out = bytearray()
    counts = [0] * NSYMBOLS
    order = initial_order()
    bits = list(INITIAL_BITS)
    starts = group_starts(bits)
    while True:
        g = r.get(4)
        i = r.get(bits[g]) if bits[g] else 0
        if starts[g] + i >= NSYMBOLS:
            raise ValueError('place beyond the symbols')
        s = order[starts[g] + i]
        counts[s] += 1
        if s < 256:
            out.append(s)
        elif s == UPDATE:
            order = rebuilt_order(counts)
            previous, bits = 0, []
            for _ in range(16):
                while r.get(1) == 0:
                    previous += 1
                bits.append(previous)
            if previous > 8 or sum(1 << b for b in bits) > 528:
                raise ValueError('bad table update')
            starts = group_starts(bits)
        elif s == END:
            break
        else:
            m = s - 256
            if s >= 264:
                base, extra = LENGTH_CLASSES[s - 264]
                m = base + r.get(extra)
            c = r.get(3)
            e, scale = DISTANCE_CLASSES[c]
            d = 512 * scale + r.get(e + 9)
            if d == 0 or d > len(out):
                raise ValueError('distance %d beyond the output' % d)
            for _ in range(m + 4):
                out.append(out[-d])
        if len(out) > size:
            raise ValueError('more bytes than announced')
    return bytes(out) + bytes(size - len(out))


def pack(payload):
    packed = compress(payload)
    return struct.pack('>ii', len(packed), len(payload)) + packed


def unpack(data):
    c, u = struct.unpack('>ii', data[:8])
    if len(data) != 8 + c:
        raise ValueError('file of %d bytes announces %d packed bytes' % (len(data), c))
    return decompress(data[8:], u)

#-- -- Binary form -- --

def gives_record(e):
    if e.kind in (BLOCK, SQRMESH, SPHERE):
        return True
    return e.kind == MESH and bool(e.counts) and vertex_count(e) > 0


def write_payload(top):
    out = bytearray(struct.pack('<f', 1.0))

    def name(text):
        raw = text.encode('latin-1')
        out.extend(struct.pack('<i', len(raw)) + raw + b'\0')

    def floats(values):
        out.extend(struct.pack('<%df' % len(values), *values))

    def ints(values):
        out.extend(struct.pack('<%di' % len(values), *values))

    def entity(e):
        if not gives_record(e):
            return
        if e.kind == BLOCK:
            ints([BLOCK])
            name(e.name)
            floats(e.pos)
            ints([sum(1 for c in e.children if gives_record(c))])
            for c in e.children:
                entity(c)
        elif e.kind == MESH:
            nv = vertex_count(e)
            ints([MESH])
            name(e.name)
            ints([len(e.counts), nv] + e.counts + e.indices)
            floats([c for v in e.vertices[:nv] for c in v])
            ints([0 if e.normals is None else 1])
            if e.normals is not None:
                floats([c for n in e.normals[:nv] for c in n])
        elif e.kind == SQRMESH:
            ints([SQRMESH])
            name(e.name)
            ints([e.m, e.m_closed, e.n, e.n_closed, len(e.points)])
            floats([c for p in e.points for c in p])
        elif e.kind == SPHERE:
            ints([SPHERE])
            name(e.name)
            floats(list(e.centre) + [f32(e.radius)])

    entity(top)
    return bytes(out)


def read_payload(payload, scale=1.0, raw=False):
    """The top entity; raw leaves the normals as stored (no scale is then given)."""
    at = [4]

    def take(fmt):
        size = struct.calcsize(fmt)
        if at[0] + size > len(payload):
            raise ValueError('payload ends inside a record')
        values = struct.unpack_from(fmt, payload, at[0])
        at[0] += size
        return values

    def name():
        length, = take('<i')
        text = take('<%ds' % (length + 1))[0]
        return text.split(b'\0')[0].decode('latin-1')

    def points(count, factor):
        values = take('<%df' % (3 * count))
        return [tuple(f32(values[i + k] * factor) for k in range(3)) for i in range(0, 3 * count, 3)]

    def entity():
        tag, = take('<i')
        if tag == BLOCK:
            n = name()
            pos = points(1, scale)[0]
            children = []
            for _ in range(take('<i')[0]):
                child = entity()
                if child is not None:
                    children.append(child)
            return block(n, pos, children)
        if tag == MESH:
            n = name()
            np_, nv = take('<ii')
            counts = list(take('<%di' % np_))
            indices = list(take('<%di' % sum(counts)))
            vertices = points(nv, scale)
            normals = None
            if take('<i')[0]:
                normals = points(nv, 1.0)
                if not raw:
                    normals = [normalize(v) for v in normals]
            return mesh(n, counts, indices, vertices, normals)
        if tag == SQRMESH:
            n = name()
            m, m_closed, columns, n_closed, count = take('<5i')
            stored = points(count, scale)
            return sqrmesh(n, m, columns, m_closed, n_closed,
                           (stored + [(0.0, 0.0, 0.0)] * (m * columns))[:m * columns])
        if tag == SPHERE:
            n = name()
            centre = points(1, scale)[0]
            return sphere(n, centre, take('<f')[0] * scale)
        if tag in (HEADER, DISK, POLYGON):
            return None
        raise ValueError('Entity expected, tag %d' % tag)

    top = entity()
    if at[0] != len(payload):
        raise ValueError('%d bytes after the top entity' % (len(payload) - at[0]))
    return top

#-- -- Comparisons -- --

def differences(a, b, tolerance=0.0, text_radius=False):
    """The first difference of two trees, or None; floats within the tolerance."""
    def close(x, y):
        return abs(x - y) <= tolerance

    def same(xs, ys):
        return len(xs) == len(ys) and all(close(x, y) for p, q in zip(xs, ys) for x, y in zip(p, q))

    if a.kind != b.kind or a.name != b.name:
        return 'entity %r against %r' % (a, b)
    if a.kind == BLOCK:
        if not same([a.pos], [b.pos]) or len(a.children) != len(b.children):
            return 'block %s' % a.name
        for x, y in zip(a.children, b.children):
            d = differences(x, y, tolerance, text_radius)
            if d:
                return d
    elif a.kind == MESH:
        if a.counts != b.counts or a.indices != b.indices or not same(a.vertices, b.vertices):
            return 'mesh %s' % a.name
        if (a.normals is None) != (b.normals is None) or (
                a.normals is not None and not same(a.normals, b.normals)):
            return 'normals of mesh %s' % a.name
    elif a.kind == SQRMESH:
        if (a.m, a.n, a.m_closed, a.n_closed) != (b.m, b.n, b.m_closed, b.n_closed) or not same(
                a.points, b.points):
            return 'square mesh %s' % a.name
    elif a.kind == SPHERE:
        ra, rb = (f32(a.radius), f32(b.radius)) if text_radius else (a.radius, b.radius)
        if not same([a.centre], [b.centre]) or not close(ra, rb):
            return 'sphere %s' % a.name
    return None


def unit_normals(tree):
    """The tree with every mesh normal normalised, as a reader of the binary form gives it."""
    if tree.kind == BLOCK:
        return block(tree.name, tree.pos, [unit_normals(c) for c in tree.children], tree.root)
    if tree.kind == MESH and tree.normals is not None:
        return mesh(tree.name, tree.counts, tree.indices, tree.vertices,
                    [normalize(n) for n in tree.normals])
    return tree

#-- -- Test trees -- --

def golden_tree():
    """The tree of tests/t3d/data: what the files hold of the program's golden tree."""
    return block('root', (0, 0, 0), [
        block('room', (1.5, -2.25, 0), [
            mesh('tri', [3], [0, 1, 2], [(0.5, -0.25, 1), (1, 0, 0), (0, 1, 0)],
                 [(0.6, 0, 0.8), (0, 0.6, 0.8), (0, 0, 1)]),
            sqrmesh('grid', 2, 2, 0, 1, [(0, 0, 0), (1, 0, 0), (0, 1, 0.25), (1, 1, 0.25)]),
        ]),
        sphere('ball', (0.015625, -0.015625, 2), 0.046875),
    ], root=1)


def mixed_tree():
    """Nested blocks, long count lines, normals, closed square meshes, halves and signs."""
    polygons = 61
    counts = [3 + i % 3 for i in range(polygons)]
    indices = [(i * 5 + k * 11) % 70 for i in range(polygons) for k in range(counts[i])]
    vertices = [(math.sin(i * 0.9) * 4.5, -i * 0.0731, 0.015625 * (i - 35)) for i in range(70)]
    normals = [(math.cos(i), math.sin(i), -0.3) for i in range(70)]
    inner = sphere('deepest', (1, -1, 0.5), 0.125)
    for level in range(14):
        inner = block('level%d' % level, (0.25, -0.046875, level * 0.001), [inner])
    grid = [(c * 0.5, r * -0.75, (r * c) % 3 * 0.333) for r in range(4) for c in range(5)]
    return block('root', (0, 0, 0), [
        block('outer', (-3.5, 0.000005, 7), [
            mesh('poly mesh T\xfcr', counts, indices, vertices, normals),
            mesh('plain', [4, 3], [0, 1, 2, 3, 2, 4, 0], [(i, i * i, -i) for i in range(5)]),
            sqrmesh('grid', 4, 5, 1, 0, grid),
            sqrmesh('ring', 2, 3, 0, 1, [(i, -i, i * 0.5) for i in range(6)]),
            inner,
        ]),
        sphere('ball', (-0.015625, 0.046875, -2), 1.0 / 3),
        block('empty', (0, 0, 0), []),
    ], root=1)


def large_tree():
    """A payload beyond the compressor's 64 KB history, with repeats near and far."""
    rows, columns = 40, 60
    points = [((c % 7) * 0.5, r * 0.25, math.sin(r * c * 0.01)) for r in range(rows) for c in range(columns)]
    indices = [i for q in range((rows - 1) * (columns - 1)) for i in (q, q + 1, q + columns + 1, q + columns)]
    return block('big', (1, 2, 3), [
        sqrmesh('field', rows, columns, 0, 0, points),
        mesh('quads', [4] * ((rows - 1) * (columns - 1)), indices, points),
    ])

#-- -- Commands -- --

def golden(data_dir):
    tree = golden_tree()
    text = open(os.path.join(data_dir, 'tree.3d'), 'rb').read()
    if write_text(tree) != text:
        sys.exit('tree.3d is not what the tables give')
    payload = write_payload(tree)
    open(os.path.join(data_dir, 'tree.payload'), 'wb').write(payload)
    open(os.path.join(data_dir, 'tree.3dc'), 'wb').write(pack(payload))


def windows_path(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def check(wine_run, converter, work, data_dir):
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)
            print('FAILED: ' + message)

#The golden files are what this writer makes of the tables' tree.
    tree = golden_tree()
    data = lambda name: open(os.path.join(data_dir, name), 'rb').read()
    expect(write_text(tree) == data('tree.3d'), 'tree.3d differs from the text writer')
    expect(write_payload(tree) == data('tree.payload'), 'tree.payload differs from the writer')
    expect(unpack(data('tree.3dc')) == data('tree.payload'), 'tree.3dc does not unpack')
    expect(differences(tree, read_text(data('tree.3d')), 0.5e-5 + 1e-7) is None,
           'tree.3d reads wrong')

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    jobs = []  # (label, expected tree, text output, binary output)
    arguments = []
    for label, model in (('golden', golden_tree()), ('mixed', mixed_tree()), ('large', large_tree())):
        text_in = os.path.join(work, label + '.3d')
        binary_in = os.path.join(work, label + '.3dc')
        open(text_in, 'wb').write(write_text(model))
        open(binary_in, 'wb').write(pack(write_payload(model)))
#This writer's files read back by this reader.
        from_text = read_text(open(text_in, 'rb').read())
        from_binary = read_payload(unpack(open(binary_in, 'rb').read()))
        unit = unit_normals(model)
        tops = unit.children if unit.root else [unit]
        expect(len(from_text.children) == len(tops) and all(
            differences(a, b, 2e-5, True) is None for a, b in zip(tops, from_text.children)),
            label + ': text form does not read back')
        expect(differences(unit, from_binary, 0.0, True) is None,
               label + ': binary form does not read back')
        for source, expected in ((text_in, from_text), (binary_in, from_binary)):
            outputs = [source + '.out.3d', source + '.out.3dc']
            jobs.append((os.path.basename(source), expected) + tuple(outputs))
            arguments += ['+', windows_path(source)] + [windows_path(o) for o in outputs]

    run = subprocess.run([wine_run, converter] + arguments[1:], capture_output=True, text=True)
    expect(run.returncode == 0, 'converter failed (%d): %s' % (run.returncode, run.stderr.strip()))
    for label, expected, text_out, binary_out in jobs:
        if not os.path.exists(text_out) or not os.path.exists(binary_out):
            expect(False, label + ': the program wrote no files')
            continue
#What the program read is what this reader read, value for value.
        try:
            stored = read_payload(unpack(open(binary_out, 'rb').read()), raw=True)
        except ValueError as error:
            expect(False, "%s: the program's .3dc does not read: %s" % (label, error))
            continue
        difference = differences(expected, stored, 0.0, True)
        expect(difference is None, '%s: the program read %s' % (label, difference))
        written = open(text_out, 'rb').read().replace(b'\r\n', b'\n')
#A tree read from text sits under a root block, which its text leaves out.
        stored.root = expected.root
        expect(written == write_text(stored), "%s: the program's text differs from this writer's" % label)

    if failures:
        sys.exit('%d failures' % len(failures))
    print('viz3i: the program and the independent reader and writer agree')


def main(argv):
    if len(argv) == 3 and argv[1] == 'golden':
        golden(argv[2])
    elif len(argv) == 6 and argv[1] == 'check':
        check(*argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
