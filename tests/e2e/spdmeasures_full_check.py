#!/usr/bin/env python3
"""The room the full edition's measures scenario typed and dimensioned
(tests/e2e/spdmeasures_test.cpp, TypedRoom), read apart from the program by the drawing reader
(tests/std/common/stddrawing.py), and the PDF button's plan of it, read by pdftotext:

    spdmeasures_full_check.py DRAWING english|german [PDF [PRINTED]]

The drawing holds the room's four walls (6000 by 4000 mm) and three lines of the crossing. The
horizontal measure measures 6000 mm between the lower corners, the vertical one 4000 mm between
the right ones, exactly (1e-9 m): both were clicked onto the corners. The chain's three members
run from the lower left corner to the lower right one, their lengths adding up to 6000 mm; each
shows its own length and its running total, in whole millimetres rounded half up as the program
shows lengths (German groups thousands with a point). The angle of two edges reads 120 degrees
with two decimals. In the PDF every measure text stands as often as the drawing's measures show
it (rotated texts come out in pieces: the page's text is compared without blanks), none
twice; so too in the job the print queue wrote when the plan was printed.

Prints what differs and exits 1; prints "ok" and exits 0 when all holds.
"""
import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

PKG = "StdCommonSuperDraw:"


def millimetres(length, german):
    mm = "%d" % int(math.floor(abs(length) * 1000 + 0.5 + 1e-9))
    if german:
        groups = []
        while len(mm) > 3:
            groups.insert(0, mm[-3:])
            mm = mm[:-3]
        mm = ".".join([mm] + groups)
    return mm + " mm"


class Drawing:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.placed = stddrawing.placed_of(data)
        self.ids = {}
        for i, n in stddrawing.symbols_of(data).items():
            self.ids.setdefault(n, []).append(i)

    def of(self, cls):
        return [p for p in self.placed if p[0] == PKG + cls]

    def _at(self, record, name):
        props = record.rfind(b"\x01\x1d")
        if props < 0:
            return -1
        for ident in self.ids.get(name, []):
            at = record.find(struct.pack(">i", ident), props)
            if at >= 0:
                return at + 4
        return -1

    def real(self, p, name):
        at = self._at(p[5], name)
        return struct.unpack(">d", p[5][at:at + 8])[0] if at >= 0 else None

    def text(self, p, name):
        at = self._at(p[5], name)
        if at < 0 or p[5][at:at + 1] != b"\x03":
            return None
        end = p[5].find(b"\x00", at)
        return p[5][at + 1:end].decode("latin-1")


def local(p, x, y):
    """The point (x, y) of an object's own frame in the drawing."""
    c, s = math.cos(p[3]), math.sin(p[3])
    return (p[1] + x * c - y * s, p[2] + x * s + y * c)


def near(u, v, tol=1e-9):
    return math.hypot(u[0] - v[0], u[1] - v[1]) <= tol


def check_drawing(d, german):
    problems = []
    width = "ZR:property(width)"
    lines = d.of("Line")
    if len(lines) != 7:
        return ["%d lines, not 7" % len(lines)]
    walls = [ln for ln in lines if abs(abs(d.real(ln, width) or 0) - 6) < 1e-9]
    if len(walls) < 2:
        return ["no two walls of 6000 mm among %s" % [d.real(ln, width) for ln in lines]]
    # The room's lower wall: the first drawn, from its left corner to the right.
    first = lines[0]
    a = (first[1], first[2])
    b = local(first, d.real(first, width), 0)
    for cls, want in (("HorizontalMeasure", 6.0), ("VerticalMeasure", 4.0)):
        found = d.of(cls)
        if len(found) != 1:
            problems.append("%d %s, not one" % (len(found), cls))
            continue
        m = found[0]
        length = d.real(m, width) or 0
        if abs(abs(length) - want) > 1e-9:
            problems.append("%s measures %.9f m, not %.1f" % (cls, abs(length), want))
        if d.text(m, "ZR:property(Text)") != millimetres(want, german):
            problems.append("%s reads %r" % (cls, d.text(m, "ZR:property(Text)")))
    chain = sorted(d.of("ContinuousMeasure"), key=lambda p: p[1])
    if len(chain) != 3:
        problems.append("a chain of %d members, not 3" % len(chain))
    else:
        left = "StdCommonSuperDraw:property(MeasureLeftD)"
        right = "StdCommonSuperDraw:property(MeasureRightD)"
        start = local(chain[0], 0, -(d.real(chain[0], left) or 0))
        end = local(chain[-1], d.real(chain[-1], width) or 0, -(d.real(chain[-1], right) or 0))
        if not near(start, a) or not near(end, b):
            problems.append("the chain runs from %s to %s, not from corner %s to corner %s" %
                            (start, end, a, b))
        total = 0
        for i, m in enumerate(chain):
            length = d.real(m, width) or 0
            total += length
            shown = d.text(m, "ZR:property(Text)")
            acc = d.text(m, "StdCommonSuperDraw:property(AccText)")
            if shown != millimetres(length, german):
                problems.append("member %d of %.9f m reads %r" % (i + 1, length, shown))
            if acc != millimetres(total, german):
                problems.append("member %d's total reads %r, not %r" %
                                (i + 1, acc, millimetres(total, german)))
        if abs(total - 6) > 1e-9:
            problems.append("the chain adds up to %.9f m" % total)
    angles = d.of("TwoStepAngleMeasure")
    want = "120,00\xb0" if german else "120.00\xb0"
    if len(angles) != 1:
        problems.append("%d angles of two edges, not one" % len(angles))
    elif d.text(angles[0], "ZR:property(Text)") != want:
        problems.append("the angle of two edges reads %r, not %r" %
                        (d.text(angles[0], "ZR:property(Text)"), want))
    return problems


def shown_texts(d):
    """Every text the measures show, as often as they show it."""
    texts = []
    for cls in ("HorizontalMeasure", "VerticalMeasure", "TwoStepAngleMeasure"):
        texts += [d.text(m, "ZR:property(Text)") for m in d.of(cls)]
    chain = d.of("ContinuousMeasure")
    for m in chain:
        texts += [d.text(m, "ZR:property(Text)"), d.text(m, "StdCommonSuperDraw:property(AccText)")]
    return [t for t in texts if t]


def pdf_text(path):
    """The page's text in pdftotext's raw order without blanks and line breaks: a text across the
    line comes out a character or a word a line, and joins up again so."""
    raw = subprocess.run(["pdftotext", "-enc", "Latin1", "-raw", path, "-"], capture_output=True, check=True,
                         text=True, encoding="latin-1").stdout
    return "".join(raw.split())


def check_pdf(d, path):
    problems = []
    printed = pdf_text(path)
    wanted = [t.replace(" ", "") for t in shown_texts(d)]
    for text in sorted(set(wanted)):
        n, m = wanted.count(text), printed.count(text)
        if n != m:
            problems.append("%r printed %d times, shown by %d measures" % (text, m, n))
    return problems


def main():
    if len(sys.argv) not in (3, 4, 5):
        print(__doc__)
        return 2
    d = Drawing(sys.argv[1])
    german = sys.argv[2] == "german"
    problems = check_drawing(d, german)
    for path in sys.argv[3:]:
        problems += ["%s: %s" % (os.path.basename(path), p) for p in check_pdf(d, path)]
    for p in problems:
        print(p)
    if not problems:
        print("ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
