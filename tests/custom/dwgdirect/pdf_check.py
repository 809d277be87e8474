"""Checks the page that test_custom drew into PDF (draw.pdf): poppler renders it at 288 dpi
(4 pixels to the point, the sheet's margin 20 points) and the ink must lie where the line, the
six cells of the MINSERT and the dot's mark were drawn, and nowhere else. The line of 0.5 mm
lineweight is stroked 0.5 mm wide (qpdf's uncompressed page holds that width, 1.417 points) and
renders as wide; the line of the default lineweight stays thin."""

import os
import re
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


def stroke_widths(pdf, tmp):
    """The operands of the page's line width operators, in points."""
    plain = os.path.join(tmp, "plain.pdf")
    subprocess.run(["qpdf", "--qdf", "--object-streams=disable", pdf, plain], check=True)
    text = open(plain, "rb").read().decode("latin-1")
    return [float(v) for v in re.findall(r"(?m)(?:^|\s)(-?[0-9.]+) w\s", text)]


def main(pdf):
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "page")
        subprocess.run(["pdftoppm", "-r", "288", "-gray", "-f", "1", "-l", "1", pdf, base], check=True)
        name = [f for f in os.listdir(tmp) if f.endswith(".pgm")][0]
        w, h, pixels = read_pgm(os.path.join(tmp, name))
        widths = stroke_widths(pdf, tmp)
    # The page as a person would look at it, beside the file.
    subprocess.run(["pdftoppm", "-r", "144", "-png", "-singlefile", pdf, os.path.splitext(pdf)[0]], check=True)

    half_mm = 0.5 / 25.4 * 72
    if not any(abs(v - half_mm) < 0.01 for v in widths):
        sys.exit("%s: no line stroked 0.5 mm (%.3f points) wide among the widths %s" % (pdf, half_mm, widths))

    def rows_inked(x, y0, y1):  # dark rows in the column at x (points) from y0 to y1
        column = int((20 + x) * 4)
        return sum(1 for y in range(int((20 + y0) * 4), int((20 + y1) * 4) + 1)
                   if 0 <= y < h and pixels[y * w + column] < 160)

    thick, thin = rows_inked(27, 66, 74), rows_inked(27, 1, 9)
    # 1.417 points at 4 pixels to the point; the default 0.18 mm is 0.51 points.
    if thick < 5 or thin > 3:
        sys.exit("%s: the 0.5 mm line inks %d rows, the thin one %d" % (pdf, thick, thin))

    def ink(x0, y0, x1, y1):  # any dark pixel in the box, points of the drawing (20 units each)
        for y in range(int((20 + y0) * 4) - 2, int((20 + y1) * 4) + 3):
            for x in range(int((20 + x0) * 4) - 2, int((20 + x1) * 4) + 3):
                if 0 <= x < w and 0 <= y < h and pixels[y * w + x] < 160:
                    return True
        return False

    expected = [("line", (6, 5, 49, 5)), ("weighted line", (6, 70, 49, 70))]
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
    print("%s: the line, the six cells and the dot are drawn, the weighted line %d rows wide" % (pdf, thick))


if __name__ == "__main__":
    main(sys.argv[1])
