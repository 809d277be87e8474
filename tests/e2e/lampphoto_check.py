#!/usr/bin/env python3
"""The full edition's photo of a room lit by its lamps alone against the photo with the lamps
switched off (tests/e2e/lampphoto_test.cpp), read by ImageMagick, in grey:

- the lamps stand between the table and the camera: the nearest floor the photo shows (the
  bottom rows of what is not its white background) is markedly brighter than without them;
- hardly any more of the photo is pure white than without them (the background);
- the farthest floor (the top rows of what is not background) is lit by the lamps much less
  than the nearest.

Usage: lampphoto_check.py LIT.bmp DARK.bmp"""

import os
import subprocess
import sys

POOL = 25          # grey levels the near floor brightens at least
WHITE = 0.02       # share of the picture that may turn pure white
FAR_SHARE = 0.35   # the far floor brightens less than this share of the near floor's


def grey(path, size=None):
    if size:
        folder = os.path.dirname(os.path.abspath(path))
        scaled = os.path.join(folder, "check-" + os.path.basename(path) + ".png")
        subprocess.run(["convert", path, "-resize", "%dx%d!" % size, scaled], check=True)
        path = scaled
    dims = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    out = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "gray:-"],
                         check=True, capture_output=True).stdout
    return int(dims[0]), int(dims[1]), out


def main(lit_path, dark_path):
    w, h, lit = grey(lit_path)
    dw, dh, dark = grey(dark_path)
    if min(w, h, dw, dh) < 50:
        print("FAILED: the pictures are %dx%d and %dx%d" % (w, h, dw, dh))
        return 1
    if (w, h) != (dw, dh):
        size = (min(w, dw), min(h, dh))
        w, h, lit = grey(lit_path, size)
        _, _, dark = grey(dark_path, size)
    failures = []
    gain = [a - b for a, b in zip(lit, dark)]

    def mean(values):
        return sum(values) / max(len(values), 1)

    white_lit = sum(1 for v in lit if v >= 255) / len(lit)
    white_dark = sum(1 for v in dark if v >= 255) / len(dark)
    print("pure white: %.2f %% with the lamps, %.2f %% without" %
          (100 * white_lit, 100 * white_dark))
    if white_lit - white_dark > WHITE:
        failures.append("the lamps blow %.1f %% of the photo out to white" %
                        (100 * (white_lit - white_dark)))

    # The scene is what the dark photo does not show as its white background.
    rows = [y for y in range(h) if sum(1 for x in range(w) if dark[y * w + x] < 250) > w // 20]
    if len(rows) < 20:
        failures.append("the photo shows hardly any floor (%d rows)" % len(rows))
    else:
        tenth = max(len(rows) // 10, 3)

        def lit_by(band):
            return mean([gain[y * w + x] for y in band for x in range(w) if dark[y * w + x] < 250])

        near, far = lit_by(rows[-tenth:]), lit_by(rows[:tenth])
        print("the near floor (rows %d to %d) brightens by %.1f, the far floor (rows %d to %d) "
              "by %.1f" % (rows[-tenth], rows[-1], near, rows[0], rows[tenth - 1], far))
        if near < POOL:
            failures.append("the lamps hardly light the floor by them (%.1f grey levels)" % near)
        if not far < FAR_SHARE * near:
            failures.append("the far floor is lit as much as the near one (%.1f against %.1f)" %
                            (far, near))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else __doc__)
