#!/usr/bin/env python3
"""The full edition's photos of a floor box under the Edge and under a wall shell on a turned
wall (tests/e2e/lamps_test.cpp), read by ImageMagick, with the places of the camera, floor and
lamps read from the plans saved with them by the drawing reader (tests/std/common/stddrawing.py):

    lamps_photo_check.py DIR CB1    DIR/edge.zr with DIR/edge-photo.bmp, DIR/wall.zr with
                                    DIR/wall-photo.bmp; CB1 the shipped photometric file

The camera: its eye at its place and camera height, aimed at the point its target distance
ahead at the target height, its half opening angle across the picture's width, the picture's up
towards the sky (a pinhole; drawing z points down). Every pixel is traced to the floor box's
top, so that only the floor is looked at; under the Edge the pixels whose ray passes through
its housing are left out.

Under the Edge the floor is brightest (the 2 % brightest floor pixels after a blur) within 10 cm
of where the file puts the most light: along the horizontal angle 0, which points along the
lamp's negative x axis, at the distance where I(theta) cos^3(theta) / h^2 is largest
(edge_render_check.py finds it from the file as IES LM-63 text).

Under the wall shell, its two lights at its place on the wall's face and 0.25 into the room and
hung low, the floor in front of it is lit, and across the wall the second light makes a pool of
its own: the floor within 7 cm of 0.25 into the room is brighter somewhere (by 1.5 grey levels)
than anywhere 0.08 to 0.16 into the room, between the lights, and than 0.4 into the room. A second light behind or on the wall's face leaves none.
"""

import math
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "std", "common"))
sys.path.insert(0, os.path.join(HERE, "..", "std", "common", "t3d"))
import edge_render_check  # noqa: E402
import stddrawing  # noqa: E402

EDGE_TOLERANCE = 0.10
HOUSING_HALF, HOUSING_DEPTH, HOUSING_MARGIN = 0.675, 0.24, 0.05
POOL_STEP = 1.5  # grey levels


def real_prop(record, ids):
    """A real property's value in the object's record: its properties' block holds the
    property's symbol and then the value; None when the record has none of it."""
    props = record.rfind(b"\x01\x1d")
    if props < 0:
        return None
    for ident in ids:
        at = record.find(struct.pack(">i", ident), props)
        if at >= 0:
            return struct.unpack(">d", record[at + 4:at + 12])[0]
    return None


class Plan:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.placed = stddrawing.placed_of(data)
        self.symbols = stddrawing.symbols_of(data)

    def objects(self, cls):
        return [p for p in self.placed if p[0] == cls]

    def prop(self, obj, name):
        ids = [i for i, n in self.symbols.items() if n.endswith(":property(%s)" % name)]
        return real_prop(obj[5], ids)


class Camera:
    """The pinhole of the plan's camera over a picture of the width and height."""

    def __init__(self, plan, width, height):
        cams = plan.objects("StdCommon:Olympus_OM1")
        if len(cams) != 1:
            raise ValueError("%d cameras in the plan" % len(cams))
        cam = cams[0]
        values = {n: plan.prop(cam, n) for n in ("CameraHeight", "CameraTargetHeight",
                                                 "CameraTargetDistance", "CameraAngle")}
        # A camera whose opening was never dragged keeps its class's, which it does not store:
        # 40 degrees across the picture.
        if values["CameraAngle"] is None:
            values["CameraAngle"] = math.radians(20)
        missing = [n for n, v in values.items() if v is None]
        if missing:
            raise ValueError("the camera's record holds no %s" % ", ".join(missing))
        x, y, r = cam[1], cam[2], cam[3]
        d = values["CameraTargetDistance"]
        self.eye = (x, y, -values["CameraHeight"])
        target = (x + d * math.sin(r), y - d * math.cos(r), -values["CameraTargetHeight"])
        self.view = unit(sub(target, self.eye))
        sky = (0.0, 0.0, -1.0)
        self.up = unit(sub(sky, scale(self.view, dot(sky, self.view))))
        self.right = cross(self.view, self.up)
        self.w, self.h = width, height
        self.f = (width / 2.0) / math.tan(values["CameraAngle"])
        self.values = values

    def floor_point(self, px, py, z):
        """The point of the plane at depth z (drawing z, down) that the pixel shows."""
        a, b = (px + 0.5 - self.w / 2.0) / self.f, (self.h / 2.0 - py - 0.5) / self.f
        ray = add(self.view, add(scale(self.right, a), scale(self.up, b)))
        if abs(ray[2]) < 1e-12:
            return None
        t = (z - self.eye[2]) / ray[2]
        return None if t <= 0 else (self.eye[0] + t * ray[0], self.eye[1] + t * ray[1])

    def floor_row(self, py, z):
        """floor_point of each pixel of the row, left to right: the same sums in the same order,
        with what a row's pixels share worked out once (a picture is some hundred thousand)."""
        if not hasattr(self, "_across"):
            r = self.right
            self._across = []
            for px in range(self.w):
                a = (px + 0.5 - self.w / 2.0) / self.f
                self._across.append((r[0] * a, r[1] * a, r[2] * a))
        b = (self.h / 2.0 - py - 0.5) / self.f
        (v0, v1, v2), (e0, e1, e2) = self.view, self.eye
        u0, u1, u2 = self.up[0] * b, self.up[1] * b, self.up[2] * b
        dz = z - e2
        row = []
        for r0, r1, r2 in self._across:
            ray2 = v2 + (r2 + u2)
            if abs(ray2) < 1e-12:
                row.append(None)
                continue
            t = dz / ray2
            row.append(None if t <= 0 else (e0 + t * (v0 + (r0 + u0)), e1 + t * (v1 + (r1 + u1))))
        return row


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(dot(a, a))
    return scale(a, 1.0 / n)


def grey(path):
    """The picture's width, height and blurred grey values (8 bits, rows from the top)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    out = subprocess.run(["convert", path, "-colorspace", "gray", "-blur", "0x3", "-depth", "8",
                          "gray:-"], check=True, capture_output=True).stdout
    if len(out) != w * h:
        raise ValueError("%s: %d grey values for %d x %d" % (path, len(out), w, h))
    return w, h, out


def floor_of(plan):
    boxes = plan.objects("StdCommon:Box3D")
    if len(boxes) != 1:
        raise ValueError("%d boxes in the plan" % len(boxes))
    top = plan.prop(boxes[0], "height")
    if top is None:
        raise ValueError("the box's record holds no height")
    return top


def lamp_of(plan, cls):
    lamps = plan.objects(cls)
    if len(lamps) != 1:
        raise ValueError("%d of %s in the plan" % (len(lamps), cls))
    height = plan.prop(lamps[0], "LightHeight")
    if height is None:
        raise ValueError("the lamp's record holds no light height")
    return lamps[0], height


def check_edge(folder, cb1, failures):
    plan = Plan(os.path.join(folder, "edge.zr"))
    top = floor_of(plan)
    lamp, light = lamp_of(plan, "StdCommonLight:Edge")
    w, h, values = grey(os.path.join(folder, "edge-photo.bmp"))
    camera = Camera(plan, w, h)
    vertical, rows = edge_render_check.read_ies(cb1)
    # The light 0.2 below its light height.
    above = light - 0.2 - top
    d = edge_render_check.expected_peak(vertical, rows, above)
    rot = lamp[3]
    want = (lamp[1] - d * math.cos(rot), lamp[2] - d * math.sin(rot))
    # The housing hangs between the camera and the floor, lighter than the lit floor: the pixels
    # whose ray passes through it (its flat body 0.15 below the light height, 1.35 long and 0.24
    # deep behind the light's line, with a margin for the blur) show no floor.
    cos_r, sin_r = math.cos(rot), math.sin(rot)

    def behind_housing(px, py):
        q = camera.floor_point(px, py, -(light - 0.15))
        if not q:
            return False
        dx, dy = q[0] - lamp[1], q[1] - lamp[2]
        u, v = dx * cos_r + dy * sin_r, -dx * sin_r + dy * cos_r
        return abs(u) <= HOUSING_HALF + HOUSING_MARGIN and \
            -HOUSING_MARGIN <= v <= HOUSING_DEPTH + HOUSING_MARGIN

    floor = []
    for py in range(h):
        for px, p in enumerate(camera.floor_row(py, -top)):
            if p and math.hypot(p[0] - lamp[1], p[1] - lamp[2]) <= 1.6 and \
                    not behind_housing(px, py):
                floor.append((values[py * w + px], p))
    if len(floor) < 1000:
        failures.append("edge: the photo shows only %d pixels of the floor round the lamp" %
                        len(floor))
        return
    ranked = sorted(v for v, _ in floor)
    least = ranked[int(len(ranked) * 0.98)]
    bright = [p for v, p in floor if v >= least]
    found = (sum(p[0] for p in bright) / len(bright), sum(p[1] for p in bright) / len(bright))
    off = math.hypot(found[0] - want[0], found[1] - want[1])
    print("edge: camera %s; the light %.3f above the floor; the file puts the most light %.3f "
          "from the foot, at (%.3f, %.3f); the floor is brightest at (%.3f, %.3f), %.3f away; "
          "peak grey %d" % (camera.values, above, d, want[0], want[1], found[0], found[1], off,
                            ranked[-1]))
    if ranked[-1] < 12:
        failures.append("edge: the floor is not lit")
    if ranked[-1] >= 250:
        failures.append("edge: the floor is white under the lamp")
    if off > EDGE_TOLERANCE:
        failures.append("edge: the floor is brightest %.3f m from where the file puts the most "
                        "light" % off)


def check_wall(folder, failures):
    plan = Plan(os.path.join(folder, "wall.zr"))
    top = floor_of(plan)
    lamp, light = lamp_of(plan, "StdCommonLight:WallLamp1")
    if plan.objects("StdCommonLight:Edge"):
        failures.append("wall: the Edge is still in the plan")
    w, h, values = grey(os.path.join(folder, "wall-photo.bmp"))
    camera = Camera(plan, w, h)
    rot = lamp[3]
    along = (math.cos(rot), math.sin(rot))
    room = (math.cos(rot + math.pi / 2), math.sin(rot + math.pi / 2))
    # Across the wall in centimetre bands, in front of the lamp (0.2 either side of its place).
    bands = {}
    for py in range(h):
        for px, p in enumerate(camera.floor_row(py, -top)):
            if not p:
                continue
            rel0, rel1 = p[0] - lamp[1], p[1] - lamp[2]
            into, aside = rel0 * room[0] + rel1 * room[1], rel0 * along[0] + rel1 * along[1]
            if 0.04 <= into < 0.8 and abs(aside) <= 0.2:
                bands.setdefault(int(into * 100), []).append(values[py * w + px])
    profile = {cm: sum(v) / len(v) for cm, v in bands.items() if len(v) >= 3}
    if len(profile) < 50:
        failures.append("wall: the photo shows only %d bands of the floor in front of the lamp" %
                        len(profile))
        return
    best = max(profile, key=profile.get)

    def within(a, b):
        return [profile[cm] for cm in profile if a <= (cm + 0.5) / 100 <= b]

    # Round the second light's foot against the floor nearer the wall, between the two lights.
    pool, dip, beyond = max(within(0.18, 0.32)), min(within(0.08, 0.16)), max(within(0.38, 0.42))
    print("wall: lamp at (%.3f, %.3f) turned %.1f degrees, light %.3f above the floor; across "
          "the wall (cm: grey) %s; between the lights %.1f, round the second %.1f, beyond %.1f" %
          (lamp[1], lamp[2], math.degrees(rot) % 360, light - top,
           " ".join("%d:%.0f" % (cm, profile[cm]) for cm in sorted(profile) if cm % 4 == 0),
           dip, pool, beyond))
    if abs(math.sin(rot)) < 0.3:
        failures.append("wall: the lamp hangs on a wall along the x axis")
    if profile[best] < 12:
        failures.append("wall: the room side is not lit")
    # The second light hung low 0.25 into the room makes a pool of its own at its foot.
    if not (pool >= dip + POOL_STEP and pool >= beyond + POOL_STEP):
        failures.append("wall: no pool of light round 0.25 into the room, below the lamp's second "
                        "light")


def main(folder, cb1):
    failures = []
    for check in (lambda: check_edge(folder, cb1, failures), lambda: check_wall(folder, failures)):
        try:
            check()
        except (OSError, ValueError, subprocess.CalledProcessError) as e:
            failures.append(str(e))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else __doc__)
