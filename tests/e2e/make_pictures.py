#!/usr/bin/env python3
"""The picture files of the picture objects' end-to-end tests, drawn with ImageMagick.

plan.bmp     a scanned ground plan, 1000 x 500 pixels: outer walls, two inner walls, doors with
             their swings, windows and a stair, in black and greys on white
plan.jpg, plan.tga, plan.tif   the same plan in the other kinds the program reads
photo.jpg    a photo of 1000 x 800 pixels (a sky, a lawn, a house)
photo-resized.jpg   the photo resized by ImageMagick to 1200 x 960 pixels, as an editor would

Usage: make_pictures.py FOLDER
"""
import os
import subprocess
import sys


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def identify(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout
    return tuple(int(v) for v in out.split())


def plan(path):
    draw = [
        # Outer walls, 12 px thick.
        "-fill", "none", "-stroke", "black", "-strokewidth", "12",
        "-draw", "rectangle 34,34 966,466",
        # Inner walls with door gaps.
        "-strokewidth", "8",
        "-draw", "line 420,40 420,250", "-draw", "line 420,330 420,460",
        "-draw", "line 420,250 700,250", "-draw", "line 780,250 960,250",
        # Door leaves and their swings.
        "-strokewidth", "3",
        "-draw", "line 420,250 340,250", "-draw", "arc 340,170 500,330 180,270",
        "-draw", "line 700,250 700,170", "-draw", "arc 620,170 780,330 270,360",
        # Windows: breaks in the outer wall, drawn in grey.
        "-stroke", "gray60", "-strokewidth", "12",
        "-draw", "line 120,34 300,34", "-draw", "line 560,466 820,466",
        "-stroke", "black", "-strokewidth", "2",
        "-draw", "line 120,28 300,28", "-draw", "line 120,40 300,40",
        "-draw", "line 560,460 820,460", "-draw", "line 560,472 820,472",
        # A straight stair: its treads.
        "-strokewidth", "2", "-draw", "rectangle 80,300 240,430",
    ]
    for y in range(316, 430, 16):
        draw += ["-draw", f"line 80,{y} 240,{y}"]
    convert("-size", "1000x500", "xc:white", *draw, "-type", "TrueColor", f"BMP3:{path}")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    bmp = os.path.join(folder, "plan.bmp")
    plan(bmp)
    convert(bmp, "-quality", "92", os.path.join(folder, "plan.jpg"))
    convert(bmp, os.path.join(folder, "plan.tga"))
    convert(bmp, "-compress", "lzw", os.path.join(folder, "plan.tif"))
    photo = os.path.join(folder, "photo.jpg")
    convert("-size", "1000x500", "gradient:#9cc8f0-#e8f4fc",
            "-size", "1000x300", "gradient:#5a9a3c-#3c6e28", "-append",
            "-fill", "#c8643c", "-draw", "polygon 380,380 520,280 660,380",
            "-fill", "#f0e6c8", "-draw", "rectangle 400,380 640,560",
            "-fill", "#50463c", "-draw", "rectangle 490,460 550,560",
            "-fill", "#ffd228", "-draw", "circle 820,140 870,140",
            "-quality", "90", photo)
    convert(photo, "-resize", "1200x960!", "-quality", "90",
            os.path.join(folder, "photo-resized.jpg"))
    sizes = {name: identify(os.path.join(folder, name))
             for name in ("plan.bmp", "plan.jpg", "plan.tga", "plan.tif", "photo.jpg",
                          "photo-resized.jpg")}
    wanted = {"plan.bmp": (1000, 500), "plan.jpg": (1000, 500), "plan.tga": (1000, 500),
              "plan.tif": (1000, 500), "photo.jpg": (1000, 800),
              "photo-resized.jpg": (1200, 960)}
    if sizes != wanted:
        sys.exit(f"make_pictures.py: sizes {sizes}, wanted {wanted}")


if __name__ == "__main__":
    main()
