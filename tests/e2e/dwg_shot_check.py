#!/usr/bin/env python3
"""An imported plan as the canvas shows it, against a small golden picture (ImageMagick).

  dwg_shot_check.py GOLDEN BMP [make]

The canvas shot loses the toolbox page on its left and its frame, the markers of a selected
object's snap (pale blue, rose and orange rings) become white, and what is left is trimmed to
the drawing and halved: that small PNG (kept beside the shot) must have the golden picture's size
within two pixels and differ in at most 0.3 % of its pixels by more than a fuzz of 25 % (the
table in the living room left out makes 216 of 26,100). "make" writes the golden picture from the
shot instead (for a person to look at before it is committed).
"""
import os
import subprocess
import sys

TOOLBOX = 300
MARKERS = ("#87B1F8", "#D49797", "#F5C262")


def small(bmp):
    png = os.path.splitext(bmp)[0] + "-small.png"
    cmd = ["convert", bmp, "-crop", "+%d+0" % TOOLBOX, "+repage", "-shave", "4x4", "-fuzz", "10%",
           "-fill", "white"]
    for colour in MARKERS:
        cmd += ["-opaque", colour]
    cmd += ["-trim", "+repage", "-resize", "50%", png]
    subprocess.run(cmd, check=True)
    return png


def size(png):
    out = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True,
                         check=True).stdout.split()
    return int(out[0]), int(out[1])


def main():
    golden, bmp = sys.argv[1], sys.argv[2]
    png = small(bmp)
    if len(sys.argv) > 3 and sys.argv[3] == "make":
        subprocess.run(["cp", png, golden], check=True)
        print("golden picture written", golden, size(golden))
        return 0
    if not os.path.exists(golden):
        print("no golden picture", golden, "; the shot is", png)
        return 1
    (gw, gh), (w, h) = size(golden), size(png)
    print("shot %d x %d, golden %d x %d" % (w, h, gw, gh))
    if abs(gw - w) > 2 or abs(gh - h) > 2:
        print("the shot's size is not the golden picture's")
        return 1
    # Both on the golden picture's size, so that a pixel's rounding does not count.
    same = os.path.splitext(png)[0] + "-sized.png"
    subprocess.run(["convert", png, "-resize", "%dx%d!" % (gw, gh), same], check=True)
    diff = os.path.splitext(bmp)[0] + "-diff.png"
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", "25%", golden, same, diff],
                       capture_output=True, text=True)
    differing = float(r.stderr.split()[0])
    allowed = 0.003 * gw * gh
    print("%d pixels differ (%d allowed), see %s" % (differing, allowed, diff))
    return 0 if differing <= allowed else 1


if __name__ == "__main__":
    sys.exit(main())
