#!/usr/bin/env python3
"""The drawing aids of the shipped measured room on its printed pages (test_stdsuperdraw's
artifacts/superdraw-measured-room-50.pdf and -100.pdf), read apart from the program by a reader
of the pages' content streams (m, l, c, h and the painting operators, rg for the fill):

- the reference point grid is never printed: no filled circle is on either page (its 35 dots
  would be), and the only circle is the circle arrow head of the left wall's measure, stroked;
- the borders print: at 1:100 (the whole room) five filled paths in one colour that is neither
  black, white nor the grid's blue, the four along the walls 8 mm deep in the plan, that is
  0.08 mm on paper, and the 6 m ones 60 mm long.

    roomaids_pdf.py ARTIFACTS

Exits 1 with what differs."""

import os
import re
import sys
import zlib

PT_MM = 25.4 / 72
PAINT = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"}
FILLED = {"f", "F", "f*", "B", "B*", "b", "b*"}


def streams(data):
    for m in re.finditer(rb"<<(.*?)>>\s*stream\r?\n", data, re.S):
        start = m.end()
        raw = data[start:data.find(b"endstream", start)]
        if b"FlateDecode" in m.group(1):
            try:
                raw = zlib.decompress(raw)
            except zlib.error:
                continue
        yield raw


def paths(content):
    """(painting operator, fill colour, segments) of each painted path; a segment is
    (operator, points)."""
    out, nums, fill, path = [], [], None, []
    for tok in re.findall(rb"\((?:\\.|[^\\)])*\)|[^\s\[\]()]+", content):
        try:
            nums.append(float(tok))
            continue
        except ValueError:
            pass
        op = tok.decode("latin-1")
        if op == "rg":
            fill = tuple(nums[-3:])
        elif op == "m":
            path.append(("m", nums[-2:]))
        elif op in ("l", "c") and path:
            path.append((op, nums[-6:] if op == "c" else nums[-2:]))
        elif op == "h" and path:
            path.append(("h", []))
        elif op in PAINT:
            if path:
                out.append((op, fill, path))
            path = []
        nums = []
    return out


def is_circle(path):
    """A closed path of four Bezier quarters whose end points lie on one circle."""
    segs = [s for s in path if s[0] != "h"]
    if len(segs) != 5 or segs[0][0] != "m" or any(s[0] != "c" for s in segs[1:]):
        return False
    ends = [segs[0][1]] + [s[1][4:6] for s in segs[1:]]
    xs, ys = [p[0] for p in ends], [p[1] for p in ends]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    radii = [((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 for x, y in ends]
    return max(radii) > 0 and max(radii) - min(radii) < 0.05 * max(radii)


def extent(path):
    pts = [p[i:i + 2] for _, p in [(s[0], s[1]) for s in path] for i in range(0, len(p), 2)]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (max(xs) - min(xs)) * PT_MM, (max(ys) - min(ys)) * PT_MM


def page_paths(path):
    with open(path, "rb") as f:
        data = f.read()
    out = []
    for s in streams(data):
        if b" cm" in s:
            out += paths(s)
    return out


def check(folder):
    faults = []
    for scale in (50, 100):
        name = "superdraw-measured-room-%d.pdf" % scale
        found = page_paths(os.path.join(folder, name))
        if not found:
            faults.append("%s: no painted path read" % name)
            continue
        circles = [p for p in found if is_circle(p[2])]
        filled = [p for p in circles if p[0] in FILLED]
        print("%s: %d paths, %d circles, %d filled" % (name, len(found), len(circles),
                                                      len(filled)))
        if filled:
            faults.append("%s: %d filled circles (grid dots printed)" % (name, len(filled)))
        if len(circles) != 1:
            faults.append("%s: %d circles, the one arrow head expected" % (name, len(circles)))
        if scale != 100:
            continue
        plain = {(0.0, 0.0, 0.0), (1.0, 1.0, 1.0), (0.0, 0.0, 1.0), None}
        by_colour = {}
        for op, fill, path in found:
            if op in FILLED and fill not in plain:
                by_colour.setdefault(fill, []).append(path)
        strips = max(by_colour.values(), key=len) if by_colour else []
        sizes = sorted(extent(p) for p in strips)
        print("%s: border strips %s" % (name, ["%.2f x %.2f mm" % s for s in sizes]))
        if len(strips) != 5:
            faults.append("%s: %d border paths in one colour, 5 expected" % (name, len(strips)))
            continue
        straight = [s for s in sizes if min(s) < 0.2]
        if len(straight) != 4:
            faults.append("%s: %d straight strips 0.08 mm deep, 4 expected: %s" %
                          (name, len(straight), sizes))
        for w, h in straight:
            if abs(min(w, h) - 0.08) > 0.02 or not any(abs(max(w, h) - L) < 0.5 for L in (40, 60)):
                faults.append("%s: a strip of %.3f x %.3f mm" % (name, w, h))
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-3].strip(), file=sys.stderr)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
