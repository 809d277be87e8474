#!/usr/bin/env python3
"""The pictures of a white floor under the Edge lamp alone (test_render3d's LampRender test),
read by ImageMagick: the floor is brightest where the lamp's photometric file puts the most
light, within 10 cm, and that place turns with the lamp (a half turn mirrors it through the
lamp's foot, a quarter turn lays it across). Under a wall shell on a wall at 210 degrees the
floor is brightest on the room side, midway between its two lights, within 5 cm.

edge.json gives the picture's width, the camera (nearly straight down from cameraHeight, its
half opening angle across the width), the floor's top, the light's height and the file. The
file is read here as IES LM-63 text; the floor's illuminance along the line of the horizontal
angles 0 and 180 is I(theta) cos^3(theta) / h^2, its largest value found every centimetre.
The pinhole: a floor point r from the lamp's foot lies r / (cameraHeight - floorTop) * f pixels
from the picture's centre, f = (width / 2) / tan(cameraHalfAngle)."""

import json
import math
import os
import subprocess
import sys

TOLERANCE = 0.10  # metres


def read_ies(path):
    lines = open(path, encoding="ascii").read().splitlines()
    tilt = next(i for i, line in enumerate(lines) if line.startswith("TILT="))
    numbers = [float(x) for x in " ".join(lines[tilt + 1:]).split()]
    nv, nh = int(numbers[3]), int(numbers[4])
    at = 13
    vertical = numbers[at:at + nv]
    horizontal = numbers[at + nv:at + nv + nh]
    values = numbers[at + nv + nh:]
    rows = {h: values[j * nv:(j + 1) * nv] for j, h in enumerate(horizontal)}
    return vertical, rows


def candela(vertical, row, theta):
    for i in range(len(vertical) - 1):
        if vertical[i] <= theta <= vertical[i + 1]:
            t = (theta - vertical[i]) / (vertical[i + 1] - vertical[i])
            return row[i] * (1 - t) + row[i + 1] * t
    return 0.0


def expected_peak(vertical, rows, h):
    """Signed distance from the foot (positive towards the horizontal angle 0) of the floor's
    brightest point."""
    best = (0.0, 0.0)
    for cm in range(-300, 301):
        r = cm / 100.0
        theta = math.degrees(math.atan(abs(r) / h))
        row = rows[0.0] if r >= 0 else rows[180.0]
        e = candela(vertical, row, theta) * math.cos(math.radians(theta)) ** 3 / (h * h)
        best = max(best, (e, r))
    return best[1]


def brightest(path, width):
    """The picture's brightest place (centre of the 2 % brightest pixels after a blur), in
    pixels from the picture's centre."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    out = subprocess.run(["convert", path, "-colorspace", "gray", "-blur", "0x4", "-depth", "8",
                          "gray:-"], check=True, capture_output=True).stdout
    top = sorted(out)[int(len(out) * 0.98)]
    xs = ys = n = 0
    for i, v in enumerate(out):
        if v >= top:
            xs += i % w
            ys += i // w
            n += 1
    return xs / n - w / 2.0, ys / n - h / 2.0, max(out)


def main(folder):
    info = json.load(open(os.path.join(folder, "edge.json")))
    vertical, rows = read_ies(info["file"])
    h = info["lightHeight"] - info["floorTop"]
    want = abs(expected_peak(vertical, rows, h))
    f = (info["width"] / 2.0) / math.tan(info["cameraHalfAngle"])
    per_pixel = (info["cameraHeight"] - info["floorTop"]) / f
    failures = []
    found = {}
    for shot in info["shots"]:
        dx, dy, peak = brightest(os.path.join(folder, shot["name"] + ".tga"), info["width"])
        x, y = dx * per_pixel, dy * per_pixel
        found[shot["name"]] = (x, y)
        print("%s: brightest %.3f m right, %.3f m down of the centre (%.3f from the foot, "
              "the file puts it %.3f away); peak grey %d" %
              (shot["name"], x, y, math.hypot(x, y), want, peak))
        if peak < 12:
            failures.append("%s: the floor is not lit" % shot["name"])
        if abs(math.hypot(x, y) - want) > TOLERANCE:
            failures.append("%s: the brightest place is %.3f m from the foot, not %.3f" %
                            (shot["name"], math.hypot(x, y), want))
    a, b, c = found.get("edge-0"), found.get("edge-180"), found.get("edge-90")
    if a and b and math.hypot(a[0] + b[0], a[1] + b[1]) > 2 * TOLERANCE:
        failures.append("a half turn does not mirror the brightest place: %s and %s" % (a, b))
    if a and c and abs(a[0] * c[0] + a[1] * c[1]) > TOLERANCE * max(want, 0.1) * 2:
        failures.append("a quarter turn does not lay the brightest place across: %s and %s" %
                        (a, c))
    wall = info.get("wall")
    if not wall:
        failures.append("no wall lamp picture")
    else:
        dx, dy, peak = brightest(os.path.join(folder, wall["name"] + ".tga"), info["width"])
        # The picture's right and down are the drawing's x and y.
        x, y = dx * per_pixel, dy * per_pixel
        print("%s: brightest %.3f, %.3f m from the foot (the room side: %.3f, %.3f); peak grey %d"
              % (wall["name"], x, y, wall["roomX"], wall["roomY"], peak))
        if peak < 12:
            failures.append("%s: the floor is not lit" % wall["name"])
        if math.hypot(x - wall["roomX"], y - wall["roomY"]) > 0.05:
            failures.append("%s: the brightest place is not on the room side" % wall["name"])
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else __doc__)
