#!/usr/bin/env python3
"""The straight line segments a PDF draws: qpdf writes it uncompressed (QDF), and the lineto
operators (l) of its pages' content streams and of the form XObjects are counted, each drawing
one segment; rectangles (re) are counted apart. Prints "segments N rectangles M pages P";
exits 1 when qpdf cannot read the file cleanly or it has no page."""
import os
import re
import subprocess
import sys
import tempfile

OBJECT = re.compile(rb"^(\d+) 0 obj\n(.*?)^endobj", re.S | re.M)
STRING = re.compile(rb"\((?:\\.|[^\\()])*\)")
HEX = re.compile(rb"<[0-9A-Fa-f\s]*>")
TOKEN = re.compile(rb"[^\s\[\]()<>{}/%]+")


def fail(message):
    print(message)
    sys.exit(1)


def main():
    if len(sys.argv) != 2:
        fail("usage: pdf_segments.py FILE.pdf")
    with tempfile.TemporaryDirectory() as tmp:
        qdf = os.path.join(tmp, "qdf.pdf")
        run = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", sys.argv[1], qdf],
                             capture_output=True, text=True)
        # Warnings too (3): a file CUPS-PDF is still writing reads as damaged.
        if run.returncode != 0 or not os.path.exists(qdf):
            fail(f"qpdf: {run.stdout.strip()} {run.stderr.strip()}")
        with open(qdf, "rb") as f:
            data = f.read()
    objects = {int(m.group(1)): m.group(2) for m in OBJECT.finditer(data)}
    contents, pages = set(), 0
    for body in objects.values():
        head = body.split(b"stream\n", 1)[0]
        if not re.search(rb"/Type /Page\b", head):
            continue
        pages += 1
        ref = re.search(rb"/Contents (\[[^\]]*\]|\d+ 0 R)", head)
        if ref:
            contents.update(int(n) for n in re.findall(rb"(\d+) 0 R", ref.group(1)))
    if not pages:
        fail("no page")
    segments = rectangles = 0
    for number, body in objects.items():
        if b"stream\n" not in body:
            continue
        head, rest = body.split(b"stream\n", 1)
        if number not in contents and not re.search(rb"/Subtype /Form\b", head):
            continue
        stream = rest.rsplit(b"endstream", 1)[0]
        stream = HEX.sub(b" ", STRING.sub(b" ", stream))
        for token in TOKEN.findall(stream):
            segments += token == b"l"
            rectangles += token == b"re"
    print(f"segments {segments} rectangles {rectangles} pages {pages}")


if __name__ == "__main__":
    main()
