#!/usr/bin/env python3
"""Reads the VRML97 worlds that test_lads wrote and checks each against what it must hold.

An independent reader written from the VRML97 standard (ISO/IEC 14772-1): the header line, the
lexical rules (comments, commas as white space, strings with escapes, numbers), node statements
with DEF and USE, field values single or in brackets, ROUTE statements. It counts shapes, faces,
line segments, points, lights, materials and textures, checks every index against its
coordinates (texture coordinates face by face too) and that every texture's file lies beside the
world, and compares with the ".expect" file beside each world (one "key value..." a line; a
"glass" line names a box that some shape of a see-through material must lie in, standing at
least half the box's height; an "open" line a box with no see-through point in it; a "clear"
line a segment, from one point to another, that passes through no face, a "wall" line one that
passes through a face). Points are given in the kit's frame (x east, y north, z down), which
the readers turn the world back into; a "vrmlpoint" is a point as VRML's frame (y up) has it,
"upright" asks that the viewpoint's up points up VRML's y axis.

Usage: check_vrml.py FOLDER   (every *.wrl there that has a .wrl.expect)
Then a second, independent VRML97 reader reads each world: the Castle Game Engine's, through its
converter tovrmlx3d (Debian's view3dscene), which must read it without a warning and write it as
X3D in XML; what that holds is counted the same way and compared with the same expectations.
And where the assimp tool takes VRML (it lists "wrl" among its formats), it must read each world
with as many faces.
"""
import math
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TOKEN = re.compile(r'''
    (?P<space>[\s,]+) |
    (?P<comment>\#[^\n]*) |
    (?P<string>"(?:[^"\\]|\\.)*") |
    (?P<brace>[{}\[\]]) |
    (?P<number>[+-]?(?:0[xX][0-9a-fA-F]+|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)) |
    (?P<word>[^\x30-\x39\x00-\x20\x22\x23\x27\x2b\x2c\x2d\x2e\x5b\x5c\x5d\x7b\x7d\x7f]
              [^\x00-\x20\x22\x23\x27\x2c\x2e\x5b\x5c\x5d\x7b\x7d\x7f]*)
''', re.VERBOSE)


class Bad(Exception):
    pass


def kit(p):
    """A VRML point or direction (y up, right-handed) in the kit's frame, which the expectations
    use: x east, y north, z down; the world is written as (x, -z, -y)."""
    return (p[0], -p[2], -p[1])


def kit_points(flat):
    return [kit(flat[i:i + 3]) for i in range(0, len(flat) - 2, 3)]


class Node:
    def __init__(self, kind):
        self.kind = kind
        self.fields = {}


def tokens(text):
    at = 0
    out = []
    while at < len(text):
        m = TOKEN.match(text, at)
        if not m:
            raise Bad(f'unreadable text at {at}: {text[at:at + 20]!r}')
        at = m.end()
        kind = m.lastgroup
        if kind in ('space', 'comment'):
            continue
        out.append((kind, m.group()))
    return out


class Parser:
    def __init__(self, toks):
        self.t = toks
        self.i = 0
        self.defs = {}
        self.nodes = []  # every node defined, in order

    def peek(self, k=0):
        return self.t[self.i + k] if self.i + k < len(self.t) else (None, None)

    def take(self):
        tok = self.peek()
        if tok[0] is None:
            raise Bad('unexpected end of file')
        self.i += 1
        return tok

    def expect(self, value):
        kind, v = self.take()
        if v != value:
            raise Bad(f'expected {value!r}, found {v!r}')

    def starts_node(self):
        kind, v = self.peek()
        if kind != 'word':
            return False
        if v in ('DEF', 'USE', 'NULL'):
            return True
        return self.peek(1)[1] == '{'

    def statement(self):
        kind, v = self.peek()
        if v == 'ROUTE':
            self.take()
            for _ in range(3):  # a.b TO c.d: four words, 'TO' in between
                self.take()
            return None
        if v in ('PROTO', 'EXTERNPROTO'):
            raise Bad('prototypes are not read here')
        return self.node()

    def node(self):
        kind, v = self.take()
        if v == 'NULL':
            return None
        if v == 'USE':
            name = self.take()[1]
            if name not in self.defs:
                raise Bad(f'USE of {name} before its DEF')
            return self.defs[name]
        name = None
        if v == 'DEF':
            name = self.take()[1]
            kind, v = self.take()
        if kind != 'word':
            raise Bad(f'a node type expected, found {v!r}')
        n = Node(v)
        if name:
            self.defs[name] = n
        self.nodes.append(n)
        self.expect('{')
        while self.peek()[1] != '}':
            if self.peek()[1] == 'ROUTE':
                self.statement()
                continue
            fkind, field = self.take()
            if fkind != 'word':
                raise Bad(f'a field name expected in {n.kind}, found {field!r}')
            n.fields[field] = self.value()
        self.expect('}')
        return n

    def atom(self):
        kind, v = self.take()
        if kind == 'number':
            return float(int(v, 16)) if v.lower().startswith(('0x', '+0x', '-0x')) else float(v)
        if kind == 'string':
            return v[1:-1].replace('\\"', '"').replace('\\\\', '\\')
        if v in ('TRUE', 'FALSE'):
            return v == 'TRUE'
        raise Bad(f'a value expected, found {v!r}')

    def is_atom(self):
        kind, v = self.peek()
        return kind in ('number', 'string') or v in ('TRUE', 'FALSE')

    def value(self):
        if self.peek()[1] == '[':
            self.take()
            items = []
            while self.peek()[1] != ']':
                items.append(self.node() if self.starts_node() else self.atom())
            self.take()
            return items
        if self.starts_node():
            return self.node()
        items = []
        while self.is_atom():
            items.append(self.atom())
        if not items:
            raise Bad(f'a field value expected, found {self.peek()[1]!r}')
        return items if len(items) > 1 else items[0]

    def world(self):
        roots = []
        while self.peek()[0] is not None:
            n = self.statement()
            if n is not None:
                roots.append(n)
        return roots


def polygons(indices):
    run = []
    for i in indices:
        if i == -1:
            if run:
                yield run
            run = []
        else:
            run.append(int(i))
    if run:
        yield run


def texture_coordinates(n, faces):
    tex = n.fields.get('texCoord')
    if not tex:
        return
    flat = tex.fields.get('point', [])
    if len(flat) % 2:
        raise Bad('texture coordinates not in twos')
    indices = list(polygons(n.fields.get('texCoordIndex', [])))
    if len(indices) != len(faces) or any(len(a) != len(b) for a, b in zip(indices, faces)):
        raise Bad('texture coordinates and faces differ in number or corners')
    if any(i < 0 or i >= len(flat) // 2 for poly in indices for i in poly):
        raise Bad(f'a texture index beyond the {len(flat) // 2} coordinates')


def first(value, default):
    if isinstance(value, list):
        return value[0] if value else default
    return default if value is None else value


def see_through(found, shape):
    """A shape whose material lets light through: its points kept under 'see-through'."""
    appearance = shape.fields.get('appearance')
    material = appearance.fields.get('material') if isinstance(appearance, Node) else None
    transparency = first(material.fields.get('transparency'), 0) if isinstance(material, Node) else 0
    geometry = shape.fields.get('geometry')
    coord = geometry.fields.get('coord') if isinstance(geometry, Node) else None
    flat = coord.fields.get('point', []) if isinstance(coord, Node) else []
    if transparency > 0 and flat:
        found.setdefault('see-through', []).append(kit_points(flat))


def read(path):
    text = path.read_bytes().decode('utf-8')
    if not text.startswith('#VRML V2.0 utf8'):
        raise Bad('no VRML97 header')
    p = Parser(tokens(text))
    p.world()
    found = {'shapes': 0, 'faces': 0, 'lines': 0, 'points': 0, 'materials': 0, 'textures': 0}
    everything = []
    for n in p.nodes:
        if n.kind == 'Shape':
            found['shapes'] += 1
            see_through(found, n)
        if n.kind == 'Material':
            found['materials'] += 1
        if n.kind.endswith('Light'):
            found[n.kind] = found.get(n.kind, 0) + 1
        if n.kind == 'ImageTexture':
            found['textures'] += 1
            urls = n.fields.get('url')
            for url in urls if isinstance(urls, list) else [urls]:
                if not isinstance(url, str) or not (path.parent / url).is_file():
                    raise Bad(f'no texture file {url!r} beside the world')
        if n.kind == 'Viewpoint':
            position = n.fields.get('position')
            found['viewpoint'] = list(kit(position)) if isinstance(position, list) and len(
                position) == 3 else position
            found['orientation'] = n.fields.get('orientation')
        if n.kind in ('IndexedFaceSet', 'IndexedLineSet'):
            coord = n.fields.get('coord')
            flat = coord.fields.get('point', []) if coord else []
            if len(flat) % 3:
                raise Bad('a point list not in threes')
            points = kit_points(flat)
            found['points'] += len(points)
            found.setdefault('sets', []).append(points)
            everything += points
            faces = list(polygons(n.fields.get('coordIndex', [])))
            if n.kind == 'IndexedFaceSet':
                texture_coordinates(n, faces)
            for poly in faces:
                if any(i < 0 or i >= len(points) for i in poly):
                    raise Bad(f'an index beyond the {len(points)} points')
                if n.kind == 'IndexedFaceSet':
                    found['faces'] += 1
                    found.setdefault('polygons', []).append([points[i] for i in poly])
                else:
                    found['lines'] += len(poly) - 1
            normal = n.fields.get('normal')
            if normal:
                vectors = normal.fields.get('vector', [])
                if len(vectors) != len(flat):
                    raise Bad('normals and points differ in number')
    return found, everything


def numbers_of(text):
    return [float(v) for v in text.replace(',', ' ').split()]


def read_with_castle(path):
    """The world as the Castle Game Engine reads it: converted to X3D in XML, then counted."""
    out = subprocess.run(['tovrmlx3d', str(path), '--encoding=xml'], capture_output=True,
                         timeout=300)
    warnings = out.stderr.decode('utf-8', 'replace').strip()
    if out.returncode or warnings:
        raise Bad(f'tovrmlx3d: {warnings or "exit " + str(out.returncode)}')
    scene = ElementTree.fromstring(out.stdout).find('Scene')
    if scene is None:
        raise Bad('tovrmlx3d wrote no Scene')
    found = {'shapes': 0, 'faces': 0, 'lines': 0, 'points': 0, 'materials': 0, 'textures': 0}
    everything = []
    defined = {n.get('DEF'): n for n in scene.iter() if n.get('DEF')}
    for shape in scene.iter('Shape'):
        appearance = shape.find('Appearance')
        if appearance is not None and appearance.get('USE'):
            appearance = defined.get(appearance.get('USE'))
        material = appearance.find('Material') if appearance is not None else None
        if material is not None and material.get('USE'):
            material = defined.get(material.get('USE'))
        transparency = float(material.get('transparency', '0')) if material is not None else 0
        coord = shape.find('.//Coordinate')
        flat = numbers_of(coord.get('point', '')) if coord is not None else []
        if transparency > 0 and flat:
            found.setdefault('see-through', []).append(kit_points(flat))
    # A USE'd node is the DEF'd node again, as the VRML reader counts it: once.
    for n in scene.iter():
        if n.get('USE'):
            continue
        kind = n.tag
        if kind == 'Shape':
            found['shapes'] += 1
        if kind == 'Material':
            found['materials'] += 1
        if kind.endswith('Light'):
            found[kind] = found.get(kind, 0) + 1
        if kind == 'ImageTexture':
            found['textures'] += 1
            for url in re.findall(r'"((?:[^"\\]|\\.)*)"', n.get('url', '')):
                if not (path.parent / url).is_file():
                    raise Bad(f'no texture file {url!r} beside the world')
        if kind == 'Viewpoint':
            found['viewpoint'] = list(kit(numbers_of(n.get('position', '0 0 10'))))
            found['orientation'] = numbers_of(n.get('orientation', '0 0 1 0'))
        if kind in ('IndexedFaceSet', 'IndexedLineSet'):
            coord = n.find('Coordinate')
            flat = numbers_of(coord.get('point', '')) if coord is not None else []
            if len(flat) % 3:
                raise Bad('a point list not in threes')
            points = kit_points(flat)
            found['points'] += len(points)
            found.setdefault('sets', []).append(points)
            everything += points
            for poly in polygons(int(i) for i in numbers_of(n.get('coordIndex', ''))):
                if any(i < 0 or i >= len(points) for i in poly):
                    raise Bad(f'an index beyond the {len(points)} points')
                if kind == 'IndexedFaceSet':
                    found['faces'] += 1
                    found.setdefault('polygons', []).append([points[i] for i in poly])
                else:
                    found['lines'] += len(poly) - 1
    return found, everything


def meets(a, b, polys):
    """Whether the segment from a to b passes through one of the polygons (each fanned into
    triangles from its first corner; Moller and Trumbore's test)."""
    d = [b[i] - a[i] for i in range(3)]
    lo = [min(a[i], b[i]) for i in range(3)]
    hi = [max(a[i], b[i]) for i in range(3)]
    for poly in polys:
        if any(max(q[i] for q in poly) < lo[i] - 1e-9 or min(q[i] for q in poly) > hi[i] + 1e-9
               for i in range(3)):
            continue
        for k in range(1, len(poly) - 1):
            p0, p1, p2 = poly[0], poly[k], poly[k + 1]
            e1 = [p1[i] - p0[i] for i in range(3)]
            e2 = [p2[i] - p0[i] for i in range(3)]
            h = (d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                 d[0] * e2[1] - d[1] * e2[0])
            det = sum(e1[i] * h[i] for i in range(3))
            if abs(det) < 1e-15:
                continue
            s = [a[i] - p0[i] for i in range(3)]
            u = sum(s[i] * h[i] for i in range(3)) / det
            if u < 0 or u > 1:
                continue
            q = (s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                 s[0] * e1[1] - s[1] * e1[0])
            v = sum(d[i] * q[i] for i in range(3)) / det
            t = sum(e2[i] * q[i] for i in range(3)) / det
            if v >= 0 and u + v <= 1 and 0 <= t <= 1:
                return True
    return False


def check(world, expect, reader=read):
    found, points = reader(world)
    problems = []
    for line in expect.read_text().splitlines():
        key, *values = line.split()
        numbers = [float(v) for v in values]
        if key == 'vrmlpoint':
            # A point as the file writes it, in VRML's frame.
            key, numbers = 'point', list(kit(numbers))
        if key == 'point':
            if not any(all(abs(a - b) <= 1e-5 for a, b in zip(p, numbers)) for p in points):
                problems.append(f'no point at {numbers}')
        elif key == 'viewpoint':
            got = found.get('viewpoint') or []
            if len(got) != 3 or any(abs(a - b) > 1e-4 for a, b in zip(got, numbers)):
                problems.append(f'viewpoint {got}, not {numbers}')
        elif key == 'looking':
            # The viewer looks down its -z axis turned by the orientation (Rodrigues' formula).
            x, y, z, angle = found.get('orientation') or [0, 0, 1, 0]
            v = (0.0, 0.0, -1.0)
            c, s = math.cos(angle), math.sin(angle)
            dot = x * v[0] + y * v[1] + z * v[2]
            cross = (y * v[2] - z * v[1], z * v[0] - x * v[2], x * v[1] - y * v[0])
            got = kit([v[i] * c + cross[i] * s + (x, y, z)[i] * dot * (1 - c) for i in range(3)])
            if any(abs(a - b) > 1e-4 for a, b in zip(got, numbers)):
                problems.append(f'looking along {got}, not {numbers}')
        elif key == 'upright':
            # The viewer's up (its y axis turned by the orientation) points up VRML's y axis.
            x, y, z, angle = found.get('orientation') or [0, 0, 1, 0]
            c, s = math.cos(angle), math.sin(angle)
            up_y = c + y * y * (1 - c)
            if up_y <= 0:
                problems.append(f'the viewer stands on its head: its up has y {up_y:.3f}')
        elif key == 'glass':
            # A see-through shape within the box, standing at least half its height.
            lo, hi = numbers[:3], numbers[3:6]
            def inside(shape):
                if any(not all(lo[a] - 1e-4 <= q[a] <= hi[a] + 1e-4 for a in range(3))
                       for q in shape):
                    return False
                z = [q[2] for q in shape]
                return max(z) - min(z) >= 0.5 * (hi[2] - lo[2])
            if not any(inside(shape) for shape in found.get('see-through', [])):
                problems.append(f'no see-through shape within {numbers}')
        elif key == 'open':
            # No see-through point within the box.
            lo, hi = numbers[:3], numbers[3:6]
            if any(all(lo[a] - 1e-4 <= q[a] <= hi[a] + 1e-4 for a in range(3))
                   for shape in found.get('see-through', []) for q in shape):
                problems.append(f'a see-through shape within {numbers}')
        elif key in ('clear', 'wall'):
            # A segment through an opening's hole meets no face; one beside the hole meets one.
            a, b = numbers[:3], numbers[3:6]
            if meets(a, b, found.get('polygons', [])) != (key == 'wall'):
                problems.append(f'a face across {numbers}' if key == 'clear'
                                else f'no face across {numbers}')
        elif key == 'bounds':
            lo = [min(p[a] for p in points) for a in range(3)]
            hi = [max(p[a] for p in points) for a in range(3)]
            for got, want in zip(lo + hi, numbers):
                if abs(got - want) > 1e-4 * max(1.0, abs(want)):
                    problems.append(f'bounds {lo} {hi}, not {numbers}')
                    break
        else:
            if found.get(key, 0) != int(numbers[0]):
                problems.append(f'{key}: {found.get(key, 0)}, not {int(numbers[0])}')
    return found, problems


def assimp_reads_vrml():
    try:
        out = subprocess.run(['assimp', 'listext'], capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return 'wrl' in out.stdout.lower()


def main():
    folder = Path(sys.argv[1])
    worlds = sorted(p for p in folder.glob('*.wrl') if p.with_suffix('.wrl.expect').exists())
    if not worlds:
        print(f'no worlds with expectations in {folder}')
        return 1
    failed = False
    assimp = assimp_reads_vrml()
    if not shutil.which('tovrmlx3d'):
        print('no tovrmlx3d (Debian\'s view3dscene, tools/setup.sh installs it)')
        return 1
    for world in worlds:
        for name, reader in (('', read), (' (Castle Game Engine)', read_with_castle)):
            try:
                found, problems = check(world, world.with_suffix('.wrl.expect'), reader)
            except Bad as e:
                found, problems = {}, [str(e)]
            if problems:
                failed = True
                print(f'{world.name}{name}: ' + '; '.join(problems))
            else:
                print(f'{world.name}{name}: {found["shapes"]} shapes, {found["faces"]} faces, '
                      f'{found["points"]} points as expected')
        if assimp:
            out = subprocess.run(['assimp', 'info', str(world)], capture_output=True, text=True)
            faces = re.search(r'Faces:\s*(\d+)', out.stdout)
            if out.returncode or not faces or int(faces.group(1)) != found.get('faces', -1):
                failed = True
                print(f'{world.name}: assimp read it otherwise:\n{out.stdout}{out.stderr}')
    if not assimp:
        print('assimp here reads no VRML97 (it lists no "wrl" format): the two readers above checked')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
