#!/usr/bin/python3
"""The bottle labels' pictures: home/res/logos/velklogo.jpg (sRGB) from velklogo.tga and
velklogo_cmyk.jpg (CMYK, for print-ready labels) from velklogo_cmyk.bmp, by ImageMagick.

  make-logos.py [HOME]       writes both JPEG files next to their sources (HOME: home/)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def convert(source, target, colourspace):
    tool = "magick" if subprocess.run(["which", "magick"], capture_output=True).returncode == 0 \
        else "convert"
    # No dates or other headers that change from run to run: the same source gives the same file.
    subprocess.run([tool, source, "-strip", "-colorspace", colourspace, "-quality", "92",
                    target], check=True)


def main(argv):
    home = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "home")
    logos = os.path.join(home, "res", "logos")
    convert(os.path.join(logos, "velklogo.tga"), os.path.join(logos, "velklogo.jpg"), "sRGB")
    convert(os.path.join(logos, "velklogo_cmyk.bmp"), os.path.join(logos, "velklogo_cmyk.jpg"),
            "CMYK")


if __name__ == "__main__":
    main(sys.argv)
