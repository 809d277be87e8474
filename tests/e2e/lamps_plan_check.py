#!/usr/bin/env python3
"""The lamps of the plan Dravik Design saved in the lamps scenario, read by the drawing reader
(tests/std/common/stddrawing.py), not by the program:

    lamps_plan_check.py DIR    DIR/design-kitchen.zr (saved) and DIR/design-reopened.zr (saved
                               again after it was opened)

In each: four walls, each joined to two others; two wall shells at right angles to each other,
each on a wall; two spot racks joined to each other and three spots, each on a rack, 2.4 m high
with the rack that carries them; a louvre fitting half a metre longer than a new one, in its
steps. The opened plan saved again holds the same lamps at the same places, heights and
connections.

DIR/design-photo.bmp, the full edition's photo of that plan, read by ImageMagick: neither black
nor white nor flat.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std", "common"))
import stddrawing  # noqa: E402

LIGHT = "StdCommonLight:"
HEIGHT = 2.4
NEW_TUBE, TUBE_STEP = 1.25, 0.05


class Plan:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.placed = stddrawing.placed_of(data)
        self.idents = stddrawing.idents_of(data)
        self.symbols = stddrawing.symbols_of(data)

    def objects(self, cls):
        return [(i, p) for i, p in zip(self.idents, self.placed) if p[0] == cls]

    def real(self, obj, name):
        ids = [i for i, n in self.symbols.items() if n.endswith(":property(%s)" % name)]
        return stddrawing.record_prop(obj[5], ids, ">d")


def joined(a, b):
    """Whether either of two (identity, object) pairs names the other among its connections."""
    return stddrawing.connected_to(a[1][5], b[0]) or stddrawing.connected_to(b[1][5], a[0])


def check(plan, name):
    """The problems of one saved plan, and what the comparison of the two saves looks at."""
    problems = []
    walls = plan.objects("StdCommonWall:Wall")
    shells = plan.objects(LIGHT + "WallLamp1")
    racks = plan.objects(LIGHT + "SpotRack")
    spots = plan.objects(LIGHT + "Spot")
    tubes = plan.objects(LIGHT + "CeilingTube")
    for what, found, wanted in (("walls", walls, 4), ("wall shells", shells, 2),
                                ("spot racks", racks, 2), ("spots", spots, 3),
                                ("louvre fittings", tubes, 1)):
        if len(found) != wanted:
            problems.append("%s: %d %s, %d wanted" % (name, len(found), what, wanted))
    if problems:
        return problems, None
    for w in walls:
        n = sum(joined(w, o) for o in walls if o is not w)
        if n != 2:
            problems.append("%s: a wall at (%.2f, %.2f) joined to %d walls" % (name, w[1][1],
                                                                             w[1][2], n))
    turn = shells[0][1][3] - shells[1][1][3]
    if abs(abs(math.sin(turn)) - 1) > 1e-6:
        problems.append("%s: the wall shells are turned %.1f degrees to each other" %
                        (name, math.degrees(turn)))
    for s in shells:
        if not any(joined(s, w) for w in walls):
            problems.append("%s: a wall shell on no wall" % name)
    if not joined(racks[0], racks[1]):
        problems.append("%s: the spot racks are not joined" % name)
    for s in spots:
        if not any(joined(s, r) for r in racks):
            problems.append("%s: a spot at (%.2f, %.2f) on no rack" % (name, s[1][1], s[1][2]))
    # The height typed for one spot reaches the rack that carries the spots and each of them.
    carrying = [r for r in racks if any(joined(s, r) for s in spots)]
    for what, objects in (("rack carrying the spots", carrying), ("spot", spots)):
        for o in objects:
            h = plan.real(o[1], "LightHeight")
            if h is None or abs(h - HEIGHT) > 1e-9:
                problems.append("%s: a %s's light height is %s, not %.1f" % (name, what, h, HEIGHT))
    length = plan.real(tubes[0][1], "width")
    steps = (length - NEW_TUBE) / TUBE_STEP if length is not None else None
    if steps is None or abs(steps - round(steps)) > 1e-6 or abs(length - NEW_TUBE - 0.5) > 0.06:
        problems.append("%s: the louvre fitting is %s long, not about %.2f in steps of %.2f" %
                        (name, length, NEW_TUBE + 0.5, TUBE_STEP))
    index = {i: k for k, i in enumerate(plan.idents)}

    def same(group):
        return sorted((round(p[1], 6), round(p[2], 6), round(p[3] % (2 * math.pi), 6),
                       plan.real(p, "LightHeight"), plan.real(p, "width")) for _, p in group)

    # What the two saves must share: the lamps' places, turns, heights and lengths, and which
    # lamp is joined to which (by their order in the drawing, which a save keeps).
    lamps = shells + racks + spots + tubes
    links = sorted((index[a[0]], index[b[0]]) for a in lamps for b in lamps + walls
                   if a is not b and stddrawing.connected_to(a[1][5], b[0]))
    print("%s: %d walls, lamps %s; links %s" % (name, len(walls), same(lamps), links))
    return problems, (same(lamps), same(walls), links)


def main(folder):
    problems, seen = [], []
    for name in ("design-kitchen", "design-reopened"):
        try:
            found, kept = check(Plan(os.path.join(folder, name + ".zr")), name)
        except (OSError, ValueError) as e:
            found, kept = [str(e)], None
        problems += found
        seen.append(kept)
    if all(seen) and seen[0] != seen[1]:
        problems.append("the plan opened and saved again differs: %s against %s" % seen)
    try:
        out = subprocess.run(["identify", "-format", "%[fx:mean] %[fx:standard_deviation]",
                              os.path.join(folder, "design-photo.bmp")], check=True,
                             capture_output=True, text=True).stdout.split()
        mean, spread = float(out[0]), float(out[1])
        print("design-photo: mean %.3f, standard deviation %.3f" % (mean, spread))
        if not (0.03 < mean < 0.97 and spread > 0.02):
            problems.append("design-photo: the photo is black, white or flat (mean %.3f, "
                            "deviation %.3f)" % (mean, spread))
    except (OSError, subprocess.CalledProcessError, ValueError, IndexError) as e:
        problems.append("design-photo: %s" % e)
    for line in problems:
        print("FAILED: " + line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else __doc__)
