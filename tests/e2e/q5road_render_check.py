#!/usr/bin/env python3
"""The full edition's photos of the series' main road (tests/e2e/q5roadrender_test.cpp), read by
ImageMagick, with the places of the camera and the sections read from the plans saved with them
by the drawing reader (tests/std/common/stddrawing.py):

    q5road_render_check.py DIR    DIR/road-photo.zr with DIR/road-photo.bmp: the run;
                                  DIR/wall-photo.zr with DIR/wall-photo.bmp: the wall alone

Both plans hold the same camera (its place, aim, heights within a millimetre), so that the
pictures differ only by the run. The run's pixels are those ImageMagick finds changed between
the two pictures. Each plan section of the run is a box: its width along its row from its
place, its depth about its place's line, up to its taller gable, widened by the gables and the
sliding doors' rails in front; its corners are projected through the camera (the pinhole of
lamps_photo_check.py) onto the picture. Every section's projected box lies in the picture and
holds the run's pixels, at least SHARE of it; of all the pixels changed, at most OUTSIDE lie
outside every box (a shadow's fringe). Nothing stands above its section: of the band RISE high
over each box (outside the other boxes), the run changes at most ABOVE."""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lamps_photo_check import Camera, Plan, dot, sub  # noqa: E402

# A pixel whose colour differs by this much (of 255, in grey) belongs to the run: a clear glass
# leaf over the empty background counts too.
STEP = 10
# The least share of a section's projected box that the run fills: its gables, shelves and what
# hangs in it, the wall seen through its open bays not (a bay with the dark chrome cabinet before
# the dark wall changes some 15 %).
SHARE = 0.12
# The most of the changed pixels outside every box.
OUTSIDE = 0.03
# Beyond the section's width and depth: the gables' half thickness, the rails in front, the feet.
SIDE, BACK, FRONT, TOP = 0.03, 0.02, 0.08, 0.03
SECTION = "DravikQ5:Q5Shelf"
# The band over a section's box and the most of it that the run may change (a lamp's fringe).
RISE, ABOVE = 0.1, 0.1


def changed(with_run, without):
    """The picture's width, height and, per pixel, whether the run changed it."""
    size = subprocess.run(["identify", "-format", "%w %h", with_run], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    out = subprocess.run(["convert", with_run, without, "-compose", "difference", "-composite",
                          "-colorspace", "gray", "-depth", "8", "gray:-"],
                         check=True, capture_output=True).stdout
    if len(out) != w * h:
        raise ValueError("%d grey values for %d x %d" % (len(out), w, h))
    return w, h, [v > STEP for v in out]


def project(camera, p):
    """The pixel (column, row) the point (drawing x, y, z with z down) is seen at, or None when
    it lies behind the eye."""
    v = sub(p, camera.eye)
    ahead = dot(v, camera.view)
    if ahead <= 1e-6:
        return None
    a, b = dot(v, camera.right) / ahead, dot(v, camera.up) / ahead
    return (camera.w / 2.0 + a * camera.f - 0.5, camera.h / 2.0 - b * camera.f - 0.5)


def section_box(plan, obj, rise=0.0):
    """The section's body's corners in drawing coordinates; with rise, those of the band that
    high over its top instead."""
    width, depth = plan.prop(obj, "width"), plan.prop(obj, "depth")
    heights = [plan.prop(obj, n) for n in ("LeftHeight", "RightHeight")]
    heights = [v for v in heights if v]
    if not width or not depth or not heights:
        raise ValueError("a section's record holds no width, depth or gable height")
    x, y, r = obj[1], obj[2], obj[3]
    c, s = math.cos(r), math.sin(r)
    top = -(max(heights) + TOP)
    corners = []
    for u in (-SIDE, width + SIDE):
        for v in (-depth / 2 - BACK, depth / 2 + FRONT):
            for z in ((top, top - rise) if rise else (0.0, top)):
                corners.append((x + u * c - v * s, y + u * s + v * c, z))
    return corners


def same_camera(a, b):
    return all(abs(p - q) < 1e-3 for p, q in zip(a.eye, b.eye)) and \
        all(abs(p - q) < 1e-6 for p, q in zip(a.view, b.view)) and abs(a.f - b.f) < 1e-6


def described(plan, camera):
    """The camera's place, turn and stored values in full, as the plan holds them: two cameras
    that differ only in their aim (a pixel beside the target) have the same eye."""
    cam = plan.objects("StdCommon:Olympus_OM1")[0]
    return "eye %r turned %r, %s" % (camera.eye, cam[3], ", ".join(
        "%s %r" % item for item in sorted(camera.values.items())))


def main(folder):
    failures = []
    road = Plan(os.path.join(folder, "road-photo.zr"))
    bare = Plan(os.path.join(folder, "wall-photo.zr"))
    w, h, run = changed(os.path.join(folder, "road-photo.bmp"),
                        os.path.join(folder, "wall-photo.bmp"))
    camera, other = Camera(road, w, h), Camera(bare, w, h)
    print("camera at %s aimed along %s, %.1f pixels to the radian" %
          (tuple(round(v, 3) for v in camera.eye), tuple(round(v, 3) for v in camera.view),
           camera.f))
    if not same_camera(camera, other):
        failures.append("the two plans' cameras differ: %s against %s" %
                        (described(road, camera), described(bare, other)))
    if bare.objects(SECTION):
        failures.append("the plan of the wall alone holds sections")
    sections = sorted(road.objects(SECTION), key=lambda o: o[1])
    if len(sections) != 7:
        failures.append("%d sections in the road's plan, not 7" % len(sections))
    total = sum(run)
    print("%d pixels of %d changed by the run" % (total, w * h))
    if total < w * h // 20:
        failures.append("the run changes hardly a pixel of the picture")
    inside = [False] * (w * h)
    for n, obj in enumerate(sections):
        points = [project(camera, p) for p in section_box(road, obj)]
        if None in points:
            failures.append("section %d lies partly behind the camera" % (n + 1))
            continue
        x0 = max(0, int(math.floor(min(p[0] for p in points))))
        x1 = min(w, int(math.ceil(max(p[0] for p in points))) + 1)
        y0 = max(0, int(math.floor(min(p[1] for p in points))))
        y1 = min(h, int(math.ceil(max(p[1] for p in points))) + 1)
        if x1 <= x0 or y1 <= y0:
            failures.append("section %d is out of the picture" % (n + 1))
            continue
        count = 0
        for y in range(y0, y1):
            row = y * w
            for x in range(x0, x1):
                inside[row + x] = True
                count += run[row + x]
        area = (x1 - x0) * (y1 - y0)
        print("section %d at x %.3f: box %s, %d of %d pixels the run's (%.0f %%)" %
              (n + 1, obj[1], (x0, y0, x1, y1), count, area, 100.0 * count / area))
        if count < SHARE * area:
            failures.append("section %d's box holds %d of %d pixels of the run only" %
                            (n + 1, count, area))
    for n, obj in enumerate(sections):
        points = [project(camera, p) for p in section_box(road, obj, RISE)]
        if None in points:
            continue
        x0 = max(0, int(math.floor(min(p[0] for p in points))))
        x1 = min(w, int(math.ceil(max(p[0] for p in points))) + 1)
        y0 = max(0, int(math.floor(min(p[1] for p in points))))
        y1 = min(h, int(math.ceil(max(p[1] for p in points))) + 1)
        band = [y * w + x for y in range(y0, y1) for x in range(x0, x1) if not inside[y * w + x]]
        if not band:
            failures.append("section %d has no band over its box" % (n + 1))
            continue
        over = sum(run[i] for i in band)
        print("section %d: %d of %d pixels over its box the run's" % (n + 1, over, len(band)))
        if over > ABOVE * len(band):
            failures.append("something stands over section %d: %d of %d pixels over its box" %
                            (n + 1, over, len(band)))
    stray = sum(1 for i in range(w * h) if run[i] and not inside[i])
    print("%d changed pixels outside every section's box" % stray)
    if total and stray > OUTSIDE * total:
        failures.append("%d of %d changed pixels lie outside the sections" % (stray, total))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
