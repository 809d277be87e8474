"""Checks the page that test_custom drew into PDF (draw.pdf): poppler renders it at 288 dpi
(4 pixels to the point, the sheet's margin 20 points) and the ink must lie where the line, the
six cells of the MINSERT and the dot's mark were drawn, and nowhere else."""

import os
import subprocess
import sys
import tempfile


def read_pgm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P5":
        sys.exit("not a binary grey map")
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at + 1:at + 1 + w * h]


def main(pdf):
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "page")
        subprocess.run(["pdftoppm", "-r", "288", "-gray", "-f", "1", "-l", "1", pdf, base], check=True)
        name = [f for f in os.listdir(tmp) if f.endswith(".pgm")][0]
        w, h, pixels = read_pgm(os.path.join(tmp, name))

    def ink(x0, y0, x1, y1):  # any dark pixel in the box, points of the drawing (20 units each)
        for y in range(int((20 + y0) * 4) - 2, int((20 + y1) * 4) + 3):
            for x in range(int((20 + x0) * 4) - 2, int((20 + x1) * 4) + 3):
                if 0 <= x < w and 0 <= y < h and pixels[y * w + x] < 160:
                    return True
        return False

    expected = [("line", (6, 5, 49, 5))]
    for i in range(3):
        for j in range(2):
            x, y = 12 + 20 * j, 20 + 10 * i
            expected.append(("cell %d %d" % (i, j), (x + 1, y, x + 3, y)))
    expected.append(("dot", (55, 55, 55.05, 55)))
    bad = [what for what, box in expected if not ink(*box)]
    empty = [("between the cells", (20, 15, 28, 45)), ("below the grid", (5, 44, 50, 52)), ("beside the dot", (45, 58, 52, 62))]
    bad += [what for what, box in empty if ink(*box)]
    if bad:
        sys.exit("%s: ink wrong at %s" % (pdf, ", ".join(bad)))
    print("%s: the line, the six cells and the dot are drawn" % pdf)


if __name__ == "__main__":
    main(sys.argv[1])
