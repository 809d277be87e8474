#!/usr/bin/env python3
"""The full edition's photo of the sample of two rooms, rendered once with its surfaces and once
after they were deleted, read by ImageMagick: the pictures differ (ImageMagick's compare with a
fuzz) where the slabs lie, over a good part of the picture in one piece, and the picture with the
surfaces shows them there in their grey, a colour without a tint; the top of the picture (the
walls above the floor) is the same in both.

Usage: spdsurface_render_check.py WITH.bmp WITHOUT.bmp"""

import os
import subprocess
import sys

# Two pixels count as the same within this fuzz (of the colour range).
FUZZ = "6%"
# The slabs cover at least this share of the picture, in one piece of at least the second.
LEAST_SHARE = 0.03
LEAST_PIECE = 0.01
# ...and not all of it: the walls of the rooms and what lies beyond stay.
MOST_SHARE = 0.9
# A grey without a tint: its channels lie this close together (of 255), on the average.
MOST_TINT = 24
# The top quarter of the picture (the walls, above the floor the camera looks down at) changes
# in at most this share of its pixels.
MOST_TOP_SHARE = 0.01


def size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


def rgb(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def main(with_path, without_path):
    w, h = size(with_path)
    ow, oh = size(without_path)
    if min(w, h, ow, oh) < 50:
        print("FAILED: the pictures are %dx%d and %dx%d" % (w, h, ow, oh))
        return 1
    folder = os.path.dirname(os.path.abspath(with_path))
    # The render window's picture may come a pixel or two larger or smaller: both brought to the
    # smaller size.
    if (w, h) != (ow, oh):
        w, h = min(w, ow), min(h, oh)
        scaled = []
        for path, name in ((with_path, "with"), (without_path, "without")):
            out = os.path.join(folder, "check-%s.png" % name)
            subprocess.run(["convert", path, "-resize", "%dx%d!" % (w, h), out], check=True)
            scaled.append(out)
        with_path, without_path = scaled
    mask = os.path.join(folder, "check-difference.png")
    # The count of differing pixels as ImageMagick's compare gives it, and their mask.
    compared = subprocess.run(["compare", "-fuzz", FUZZ, "-metric", "AE", "-highlight-color",
                               "white", "-lowlight-color", "black", with_path, without_path,
                               mask], capture_output=True, text=True)
    if compared.returncode not in (0, 1):
        print("FAILED: compare: %s" % compared.stderr.strip())
        return 1
    differing = float(compared.stderr.split()[0])
    share = differing / (w * h)
    print("differing pixels %d of %d (%.1f%%)" % (differing, w * h, 100 * share))
    problems = []
    if share < LEAST_SHARE:
        problems.append("the slabs do not show: %.2f%% of the picture changed" % (100 * share))
    if share > MOST_SHARE:
        problems.append("everything changed: %.1f%%" % (100 * share))
    # The largest piece of the difference, by ImageMagick's connected components.
    components = subprocess.run(
        ["convert", mask, "-threshold", "50%", "-define", "connected-components:verbose=true",
         "-connected-components", "8", "null:"], check=True, capture_output=True,
        text=True).stdout
    largest = 0
    for line in components.splitlines()[1:]:
        fields = line.split()
        if len(fields) >= 5 and fields[-1] in ("gray(255)", "srgb(255,255,255)", "white"):
            largest = max(largest, int(fields[3]))
    print("largest piece %d pixels" % largest)
    if largest < LEAST_PIECE * w * h:
        problems.append("no piece of the difference is as large as a slab: %d pixels" % largest)
    # Where they differ, the picture with the surfaces shows a grey without a tint.
    pixels, marks = rgb(with_path), rgb(mask)
    tint, count = 0, 0
    for i in range(0, len(marks), 3):
        if marks[i] > 127:
            r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
            tint += max(r, g, b) - min(r, g, b)
            count += 1
    mean_tint = tint / count if count else 255
    top = sum(1 for i in range(0, 3 * w * (h // 4), 3) if marks[i] > 127)
    top_share = top / float(w * (h // 4))
    print("changed in the top quarter %.2f%%" % (100 * top_share))
    if top_share > MOST_TOP_SHARE:
        problems.append("the walls changed too: %.2f%% of the top quarter" % (100 * top_share))
    print("mean tint where they differ %.1f" % mean_tint)
    if mean_tint > MOST_TINT:
        problems.append("the changed part is not grey: mean tint %.1f" % mean_tint)
    for p in problems:
        print("FAILED: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
