#!/usr/bin/env python3
"""The flat plan's texts end to end, read by tools of their own.

  make SRC OUT        the shipped plan with a third room name, one with an umlaut, written by ezdxf
  shown GOLDEN BMP    the screenshot against the golden PNG by ImageMagick (PNG kept beside it)
  pdf PDF WORD...     pdftotext finds every word (UTF-8) in the PDF, none of those after a "!"
"""
import os
import subprocess
import sys

ROOM = "K\u00fcche 9,8 m\u00b2"
# Pixels that may differ by more than the fuzz: a few of antialiasing; a door's width of three
# digits left out makes about 120.
MAX_PIXELS = 60
TOOLBOX = 300


def make(src, out):
    import ezdxf

    doc = ezdxf.readfile(src)
    doc.modelspace().add_mtext(
        ROOM, dxfattribs={"insert": (6000, 3000), "char_height": 200, "attachment_point": 1}
    )
    doc.saveas(out)
    print("written", out)


def shown(golden, bmp):
    png = os.path.splitext(bmp)[0] + ".png"
    # The plan's part of the canvas: the toolbox page on its left is not the plan's.
    subprocess.run(["convert", bmp, "-crop", "+%d+0" % TOOLBOX, "+repage", png], check=True)
    if not os.path.exists(golden):
        print("no golden image", golden, "; the shot is", png)
        return 1
    diff = os.path.splitext(bmp)[0] + "-diff.png"
    size = subprocess.run(
        ["identify", "-format", "%w %h", golden], capture_output=True, text=True, check=True
    ).stdout.split()
    got = subprocess.run(
        ["identify", "-format", "%w %h", png], capture_output=True, text=True, check=True
    ).stdout.split()
    if size != got:
        print("the shot is", got, "the golden image", size)
        return 1
    r = subprocess.run(
        ["compare", "-metric", "AE", "-fuzz", "20%", golden, png, diff],
        capture_output=True,
        text=True,
    )
    differing = float(r.stderr.split()[0])
    print("%d pixels differ (%d allowed), see %s" % (differing, MAX_PIXELS, diff))
    return 0 if differing <= MAX_PIXELS else 1


def pdf(path, words):
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, check=True).stdout
    text = text.decode("utf-8")
    # A word with "!" before it must not be there.
    missing = [w for w in words if not w.startswith("!") and w not in text]
    missing += [w for w in words if w.startswith("!") and w[1:] in text]
    for w in missing:
        print("not in the PDF:" if w[0] != "!" else "in the PDF:", w.lstrip("!"))
    if not missing:
        print("all", len(words), "texts in", path)
    return 1 if missing else 0


def main():
    what = sys.argv[1]
    if what == "make":
        make(sys.argv[2], sys.argv[3])
        return 0
    if what == "shown":
        return shown(sys.argv[2], sys.argv[3])
    if what == "pdf":
        words = sys.argv[3:] or ["Wohnen 24,5 m\u00b2", "Bad 6,1 m\u00b2", ROOM, "885", "760"]
        return pdf(sys.argv[2], words)
    print("usage: flat_plan_check.py make|shown|pdf ...")
    return 2


if __name__ == "__main__":
    sys.exit(main())
