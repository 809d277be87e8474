#!/usr/bin/env python3
"""The shipped measured room printed at 1:50 and 1:100 (test_stdsuperdraw's
artifacts/superdraw-measured-room-50.pdf and -100.pdf), read apart from the program:

- pdftotext (in its raw order) shows each of the room's dimension texts at both scales, the bay's
  angle and radius among them (rotated texts come out in pieces, so the page's text is compared
  without blanks and line breaks);
- pdftotext's word boxes of the dimension texts lie on the page, spread evenly about its middle
  across (the room is centred on the sheet: within 5 mm);
- a reader of the page's content stream (q/Q, cm, BT/ET, Tf, Tm, Tj) finds the height on paper
  of each shown text: the font size times the vertical scale of the text matrix and the current
  transformation, and the way its baseline runs. The dimension texts of one page share one height
  (within 2 %; the angle measures' texts among themselves, a twentieth higher than the others), a
  readable one at 1:50 (1 to 5 mm). Their size is plain metres of the plan: every superdraw shape
  is of static size once placed or read, so each is half as high at 1:100 (within 1 %), not the
  same on paper. No text reads upside down: a baseline never runs more than 60 degrees above
  or 70 below the leftward direction on the sheet, where a measure turns its text over.

    measuredroom_pdf.py ARTIFACTS

Exits 1 with what is missing or differs."""

import math
import os
import re
import subprocess
import sys
import zlib

WHOLE = ["800mm", "1200mm", "2000mm", "4000mm", "6000mm", "1000mm", "7211mm", "90.00\xb0",
         "180.00\xb0", "R1500mm"]
# The words the dimension texts come out in (the title block's date and scale are not among them).
DIMENSION_WORD = re.compile(r"^[0-9.,\xb0Rm]+$")


def streams(data):
    for m in re.finditer(rb"<<(.*?)>>\s*stream\r?\n", data, re.S):
        start = m.end()
        end = data.find(b"endstream", start)
        raw = data[start:end]
        if b"FlateDecode" in m.group(1):
            try:
                raw = zlib.decompress(raw)
            except zlib.error:
                continue
        yield raw


def multiply(a, b):
    """The product of two PDF matrices [a b c d e f], a applied first."""
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


TOKEN = re.compile(rb"\((?:\\.|[^\\)])*\)|/[^\s/\[\]()<>]+|-?\d*\.?\d+|[A-Za-z*'\"]+|\[|\]")


def text_heights(content):
    """(text, height in millimetres, baseline direction in degrees on the sheet, y up) of each
    shown string."""
    ctm, stack, tm, size, operands, out = [1, 0, 0, 1, 0, 0], [], None, 0, [], []
    for tok in TOKEN.findall(content):
        if tok[:1] == b"(":
            operands.append(tok[1:-1].replace(b"\\(", b"(").replace(b"\\)", b")")
                            .replace(b"\\\\", b"\\"))
            continue
        try:
            operands.append(float(tok))
            continue
        except ValueError:
            pass
        if tok.startswith(b"/") or tok in (b"[", b"]"):
            operands.append(tok)
            continue
        op = tok
        nums = [o for o in operands if isinstance(o, float)]
        if op == b"q":
            stack.append(ctm)
        elif op == b"Q" and stack:
            ctm = stack.pop()
        elif op == b"cm" and len(nums) >= 6:
            ctm = multiply(nums[-6:], ctm)
        elif op == b"BT":
            tm = [1, 0, 0, 1, 0, 0]
        elif op == b"Tf" and nums:
            size = nums[-1]
        elif op == b"Tm" and len(nums) >= 6:
            tm = nums[-6:]
        elif op in (b"Tj", b"'", b'"') and tm is not None:
            m = multiply(tm, ctm)
            height = size * math.hypot(m[2], m[3]) * 25.4 / 72
            direction = math.degrees(math.atan2(m[1], m[0])) % 360
            text = b"".join(o for o in operands if isinstance(o, bytes) and not o.startswith(b"/"))
            out.append((text.decode("latin-1"), height, direction))
        operands = []
    return out


def words(path):
    """(page width, [(word, xMin, xMax, yMin, yMax)]) in points, from pdftotext's word boxes."""
    html = subprocess.run(["pdftotext", "-bbox", path, "-"],
                          capture_output=True).stdout.decode("utf-8")
    page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', html)
    out = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">([^<]*)</word>', html):
        out.append((m.group(5), float(m.group(1)), float(m.group(3)), float(m.group(2)),
                    float(m.group(4))))
    return (float(page.group(1)), float(page.group(2))) if page else (0, 0), out


def check(path, wanted):
    problems = []
    if not os.path.exists(path):
        return ["%s is missing" % path]
    shown = subprocess.run(["pdftotext", "-raw", path, "-"],
                           capture_output=True).stdout.decode("utf-8")
    flat = re.sub(r"\s+", "", shown)
    for text in wanted:
        if text not in flat:
            problems.append("pdftotext does not show %r" % text)
    (width, height), boxes = words(path)
    dims = [w for w in boxes if DIMENSION_WORD.match(w[0])]
    if not dims:
        problems.append("pdftotext finds no dimension words")
    else:
        left, right = min(w[1] for w in dims), max(w[2] for w in dims)
        top, bottom = min(w[3] for w in dims), max(w[4] for w in dims)
        if left < 0 or right > width or top < 0 or bottom > height:
            problems.append("dimension texts from %.1f to %.1f pt across a page %.1f pt wide"
                            % (left, right, width))
        off = ((left + right) / 2 - width / 2) * 25.4 / 72
        if abs(off) > 5:
            problems.append("the dimension texts' middle lies %.1f mm right of the page's" % off)
    with open(path, "rb") as f:
        data = f.read()
    heights = {}
    for content in streams(data):
        for text, h, direction in text_heights(content):
            flat_text = text.replace(" ", "")
            if flat_text in WHOLE:
                heights.setdefault(flat_text, []).append(h)
                # Measures turn a text over when it would run from 70 to 240 degrees in the
                # drawing, whose y axis points down the sheet.
                if 120.5 < direction < 289.5:
                    problems.append("%r reads upside down (baseline at %.1f degrees)"
                                    % (flat_text, direction))
    missing = [t for t in wanted if t not in heights]
    if missing:
        problems.append("the content holds no text %s" % missing)
    return problems, heights


def main():
    folder = sys.argv[1]
    problems, found = [], {}
    for scale, wanted in ((50, WHOLE), (100, WHOLE)):
        path = os.path.join(folder, "superdraw-measured-room-%d.pdf" % scale)
        result = check(path, wanted)
        if isinstance(result, list):
            problems += result
            continue
        p, heights = result
        problems += ["1:%d: %s" % (scale, x) for x in p]
        found[scale] = heights
    if len(found) == 2:
        # Every superdraw shape has static sizes (its defaults and its reading set them): its
        # texts are plain metres of the plan, so at 1:100 they are half as high on paper.
        for scale, heights in found.items():
            # The angle measures' texts are drawn a twentieth higher than the others.
            for group in ([t for t in heights if not t.endswith("\xb0")],
                          [t for t in heights if t.endswith("\xb0")]):
                every = [h for t in group for h in heights[t]]
                if every and max(every) > min(every) * 1.02:
                    problems.append("1:%d: text heights on paper from %.3f to %.3f mm: %s"
                                    % (scale, min(every), max(every), heights))
        for text, hs in found[50].items():
            for h in found[100].get(text, []):
                if abs(h * 2 - hs[0]) > hs[0] * 0.01:
                    problems.append("%r is %.3f mm high at 1:50 and %.3f mm at 1:100"
                                    % (text, hs[0], h))
        low = min(h for hs in found[50].values() for h in hs)
        if not 1 <= low <= 5:
            problems.append("text height %.3f mm on paper at 1:50" % low)
        print("dimension texts %.3f mm high on paper at 1:50, %.3f m in the plan"
              % (low, low * 50 / 1000))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
