#!/usr/bin/env python3
"""Reads the snapshot pictures the end-to-end test saved with other programs than ours.

Each picture must have the computed pixel size (ImageMagick's identify; for the PDF the page
size in points by pdfinfo and its one image by pdfimages -list) and show the black test box at
its computed pixels on white (ImageMagick's compare against a picture drawn from the numbers,
with a tolerance for the box's edges and the JPEG's artifacts); tiffinfo reads the TIFF.

Usage: check_snapshots.py FOLDER WIDTH HEIGHT X0 Y0 X1 Y1 RESULT NAME...
Writes one line per picture to RESULT: "ok NAME" or "bad NAME: why".
"""
import os
import re
import subprocess
import sys
import tempfile


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True)


def identify(path):
    out = run("identify", "-format", "%w %h\n", path)
    if out.returncode != 0:
        return None
    return tuple(int(v) for v in out.stdout.split()[:2])


def differing(path, reference):
    # compare prints the count of pixels differing by more than the fuzz on its error stream.
    out = run("compare", "-metric", "AE", "-fuzz", "25%", path, reference, "null:")
    try:
        return int(float(out.stderr.split()[0]))
    except (ValueError, IndexError):
        return None


def check(folder, name, w, h, box, reference, scratch):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return "missing"
    picture = path
    if name.lower().endswith(".pdf"):
        info = run("pdfinfo", path)
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info.stdout)
        pages = re.search(r"Pages:\s+(\d+)", info.stdout)
        if info.returncode != 0 or not size or not pages:
            return "pdfinfo cannot read it"
        if pages.group(1) != "1":
            return f"{pages.group(1)} pages"
        if (round(float(size.group(1))), round(float(size.group(2)))) != (w, h):
            return f"page {size.group(1)} x {size.group(2)} pts, wanted {w} x {h}"
        images = [line.split() for line in run("pdfimages", "-list", path).stdout.splitlines()[2:]]
        if len(images) != 1:
            return f"{len(images)} images"
        if (int(images[0][3]), int(images[0][4])) != (w, h):
            return f"its image is {images[0][3]} x {images[0][4]}"
        out = run("pdfimages", "-png", path, os.path.join(scratch, "pdf"))
        picture = os.path.join(scratch, "pdf-000.png")
        if out.returncode != 0 or not os.path.exists(picture):
            return "pdfimages cannot take its image out"
    if name.lower().endswith((".tif", ".tiff")):
        info = run("tiffinfo", path)
        if info.returncode != 0 or f"Image Width: {w} Image Length: {h}" not in info.stdout:
            return "tiffinfo: " + (info.stdout + info.stderr).strip().replace("\n", " | ")[:200]
    size = identify(picture)
    if size != (w, h):
        return f"{size}, wanted {(w, h)}"
    wrong = differing(picture, reference)
    x0, y0, x1, y1 = box
    # The box's edge may fall a pixel either way.
    tolerance = 2 * ((x1 - x0) + (y1 - y0)) + 16
    if wrong is None:
        return "compare cannot read it"
    if wrong > tolerance:
        return f"{wrong} pixels differ from the computed box (at most {tolerance})"
    return None


def main():
    folder = sys.argv[1]
    w, h, x0, y0, x1, y1 = (int(v) for v in sys.argv[2:8])
    result = sys.argv[8]
    names = sys.argv[9:]
    lines = []
    with tempfile.TemporaryDirectory() as scratch:
        reference = os.path.join(scratch, "reference.png")
        subprocess.run(["convert", "-size", f"{w}x{h}", "xc:white", "-fill", "black",
                        "-draw", f"rectangle {x0},{y0} {x1 - 1},{y1 - 1}", reference],
                       check=True)
        for name in names:
            why = check(folder, name, w, h, (x0, y0, x1, y1), reference, scratch)
            lines.append(f"ok {name}" if why is None else f"bad {name}: {why}")
    with open(result + ".part", "w") as out:
        out.write("\n".join(lines) + "\n")
    os.replace(result + ".part", result)


if __name__ == "__main__":
    main()
