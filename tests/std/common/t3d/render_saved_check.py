#!/usr/bin/env python3
"""The render window's saves of test_render3d (RealKit, TheRenderedPictureIsSavedInEachFormat),
read by tools of their own: a fast photo of a cube on an A4 paper at 100 dots per inch (1169 x 826
pixels) as JPEG, BMP, TIFF and TGA (ImageMagick's identify), as a PDF (qpdf --check, and
pdfimages -list: one JPEG image of the picture's size); a hidden-line drawing of it as JPEG and
PDF (the render window's size, one pixel more each way, or the size given after the folder) and as EMF, the metafile read record by
record here: a header first whose signature, size and record count match the file, an
end-of-file record last, and a line record for each of the cube's nine visible edges at least."""

import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 1169, 826
WINDOW = (WIDTH + 1, HEIGHT + 1)

# Record types of an enhanced metafile that draw lines.
LINE_RECORDS = {
    4: "POLYLINE", 6: "POLYLINETO", 7: "POLYPOLYLINE", 54: "LINETO", 87: "POLYLINE16",
    89: "POLYLINETO16", 90: "POLYPOLYLINE16",
}


def fail(message):
    print(f"render_saved_check: {message}")
    sys.exit(1)


def picture_size(path):
    out = subprocess.run(["identify", "-format", "%w %h\n", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail(f"{path}: identify: {out.stderr.strip()}")
    w, h = out.stdout.split()[:2]
    return int(w), int(h)


def check_pdf(path, size):
    out = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail(f"{path}: qpdf --check: {out.stdout.strip()} {out.stderr.strip()}")
    out = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail(f"{path}: pdfimages: {out.stderr.strip()}")
    rows = [line.split() for line in out.stdout.splitlines()[2:] if line.strip()]
    if len(rows) != 1:
        fail(f"{path}: {len(rows)} images, one wanted:\n{out.stdout}")
    # page num type width height color comp bpc enc ...
    row = rows[0]
    if row[2] != "image" or (int(row[3]), int(row[4])) != size or row[8] != "jpeg":
        fail(f"{path}: the image is {' '.join(row[2:9])}, a {size[0]} x {size[1]} jpeg wanted")


def check_emf(path):
    data = open(path, "rb").read()
    if len(data) < 88:
        fail(f"{path}: {len(data)} bytes, no header")
    kind, size = struct.unpack_from("<II", data, 0)
    signature = data[40:44]
    total, records = struct.unpack_from("<II", data, 48)
    if kind != 1 or signature != b" EMF":
        fail(f"{path}: no metafile header (type {kind}, signature {signature!r})")
    if total != len(data):
        fail(f"{path}: the header says {total} bytes, the file has {len(data)}")
    pos, count, last, lines = 0, 0, None, 0
    while pos < len(data):
        if pos + 8 > len(data):
            fail(f"{path}: a record cut short at {pos}")
        kind, size = struct.unpack_from("<II", data, pos)
        if size < 8 or size % 4 or pos + size > len(data):
            fail(f"{path}: record {count} (type {kind}) of {size} bytes at {pos}")
        count += 1
        last = kind
        if kind in LINE_RECORDS:
            lines += 1
        pos += size
    if count != records:
        fail(f"{path}: the header says {records} records, the file has {count}")
    if last != 14:
        fail(f"{path}: the last record is of type {last}, not the end of file")
    if lines < 9:
        fail(f"{path}: {lines} line records in {count}, nine edges wanted")
    return lines


def main():
    folder = sys.argv[1]
    window = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else WINDOW
    sizes = {"picture.jpg": (WIDTH, HEIGHT), "picture.bmp": (WIDTH, HEIGHT),
             "picture.tif": (WIDTH, HEIGHT), "picture.tga": (WIDTH, HEIGHT), "drawing.jpg": window}
    for name, size in sizes.items():
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            fail(f"{path} missing")
        if picture_size(path) != size:
            fail(f"{path}: {picture_size(path)}, {size[0]} x {size[1]} wanted")
    check_pdf(os.path.join(folder, "picture.pdf"), (WIDTH, HEIGHT))
    check_pdf(os.path.join(folder, "drawing.pdf"), window)
    lines = check_emf(os.path.join(folder, "drawing.emf"))
    print(f"render_saved_check: pictures {WIDTH} x {HEIGHT}, two PDFs of one JPEG, "
          f"{lines} line records in the EMF")


if __name__ == "__main__":
    main()
