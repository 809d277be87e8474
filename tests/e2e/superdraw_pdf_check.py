#!/usr/bin/env python3
"""What SuperDrawE2E printed from File > Print: a black line and a blue help line on one page.
The help line is left out as the program comes (helpline-left-out.pdf) and printed with the
preference that asks for it (helpline-printed.pdf). Each PDF is checked by qpdf, its first page
rendered by poppler without smoothing, so that each drawn colour stays itself, and its pixels
counted: the line's dark ones and the help line's blue ones."""
import os
import subprocess
import sys
import tempfile


def pixels(pdf, tmp):
    """The dark and the blue pixels of the PDF's first page."""
    base = os.path.join(tmp, os.path.basename(pdf))
    subprocess.run(["pdftoppm", "-r", "100", "-aa", "no", "-aaVector", "no", "-f", "1", "-l",
                    "1", "-singlefile", pdf, base], check=True)
    with open(base + ".ppm", "rb") as f:
        data = f.read()
    # P6, width, height, maxval, one whitespace, then the samples.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("%s: not an 8-bit PPM page" % pdf)
    samples = data[pos:]
    dark = blue = 0
    for i in range(0, len(samples) - 2, 3):
        r, g, b = samples[i], samples[i + 1], samples[i + 2]
        if r < 0x60 and g < 0x60 and b < 0x60:
            dark += 1
        elif b > 0xC0 and r < 0x60 and g < 0x60:
            blue += 1
    return dark, blue


def main(argv):
    folder = os.path.join(argv[1], "superdraw")
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for name, printed in (("helpline-left-out", False), ("helpline-printed", True)):
            pdf = os.path.join(folder, name + ".pdf")
            if not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
                print("no file %s" % pdf)
                return 1
            check = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True)
            if check.returncode != 0:
                print("qpdf --check %s: %s" % (pdf, check.stdout.strip()))
                return 1
            dark, blue = pixels(pdf, tmp)
            print("%s: %d dark pixels of the line, %d blue pixels of the help line" %
                  (pdf, dark, blue))
            if dark == 0:
                print("%s: the line is not printed" % pdf)
                failed = True
            if printed and blue == 0:
                print("%s: the help line is not printed, though the preference asks" % pdf)
                failed = True
            if not printed and blue != 0:
                print("%s: the help line is printed" % pdf)
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
