#!/usr/bin/env python3
"""The full edition's two photos of a pillar under a spotlight (tests/e2e/shippedflows_test.cpp),
read by ImageMagick:

    shippedflows_photo_check.py DIR    DIR/light-white.bmp before, DIR/light-green.bmp after the
                                       spotlight was made Green at 500

The pillar is what is not the white background in the first photo. It shows, and in the second
photo its green stands above its red and blue by more than in the first.
"""

import subprocess
import sys

STEP = 5  # grey levels


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    w, h, white = pixels(argv[0] + "/light-white.bmp")
    w2, h2, green = pixels(argv[0] + "/light-green.bmp")
    if (w, h) != (w2, h2):
        print("the photos differ in size: %dx%d and %dx%d" % (w, h, w2, h2))
        return 1
    pillar = [i for i in range(w * h) if sum(white[3 * i:3 * i + 3]) < 600]
    if len(pillar) < w * h // 100:
        print("the pillar does not show: %d of %d pixels" % (len(pillar), w * h))
        return 1

    def lead(data):
        return sum(data[3 * i + 1] - (data[3 * i] + data[3 * i + 2]) / 2
                   for i in pillar) / len(pillar)

    before, after = lead(white), lead(green)
    print("the pillar's green above red and blue: %.2f before, %.2f after (%d pixels)"
          % (before, after, len(pillar)))
    if not after > before + STEP:
        print("the green spotlight does not make the pillar greener")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
