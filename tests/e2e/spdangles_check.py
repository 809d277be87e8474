#!/usr/bin/env python3
"""The drawings the angles scenario saved (tests/e2e/spdangles_test.cpp), read apart from the
program by the drawing reader (tests/std/common/stddrawing.py):

    spdangles_check.py DIR      DIR/angles-english.zr and DIR/angles-german.zr

Each holds three superdraw lines: two meeting in the bay's corner, one further down, and a round
wall whose radius measure sits on its outline and shows "R" and its radius in millimetres. The angle
measure and the two-step angle measure both show the angle between the bay's walls, worked out
here from the lines alone, in degrees with two decimals in the language's decimal character and
the degree sign; the angle measure's vertex is the corner, the two-step one's too. The chain holds
three continuous measures in a row, each showing its own length and the running total up to its
end, in whole millimetres as the program shows lengths. Beside it the scenario saved the chain as
drawn (angles-chain-*), after Ctrl+Z of the middle end's stretch (angles-undone-*, equal to the
drawn one) and the final drawing opened again and saved (angles-reopened-*, equal to the final
one); the stretch lengthened or shortened the middle member, its successor taking up the
difference so that the chain's far end stays. Last (angles-total-*), the last member's total was
dragged by its handle well off the line: it stands freed there (AccTextAdjust bit 16), the chain
otherwise as saved before.
"""
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

PKG = "StdCommonSuperDraw:"


def value(record, ids, fmt):
    props = record.rfind(b"\x01\x1d")
    if props < 0:
        return None
    for ident in ids:
        at = record.find(struct.pack(">i", ident), props)
        if at >= 0:
            size = struct.calcsize(fmt)
            return struct.unpack(fmt, record[at + 4:at + 4 + size])[0]
    return None


def strings(record):
    return [t.decode("latin-1") for t in re.findall(rb"\x03([\x20-\xff]*?)\x00", record)]


def millimetres(length, german):
    mm = "%d" % int(math.floor(abs(length) * 1000 + 0.5))
    if german:
        groups = []
        while len(mm) > 3:
            groups.insert(0, mm[-3:])
            mm = mm[:-3]
        mm = ".".join([mm] + groups)
    return mm + " mm"


HOME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "home", "zrdat",
                    "language")


def decimal_char(language):
    """The language's decimal character from the shipped settings (the default language's when
    it has none of its own)."""
    for name in (language, "default"):
        path = os.path.join(HOME, name, "decimal.res")
        if os.path.exists(path):
            with open(path, encoding="latin-1") as f:
                for line in f:
                    m = re.match(r"\s*'(.)'", line)
                    if m:
                        return m.group(1)
    return "."


def degrees(angle, german):
    text = "%.2f" % math.degrees(angle)
    return text.replace(".", decimal_char("german" if german else "english")) + "\xb0"


def check(path, german):
    with open(path, "rb") as f:
        data = f.read()
    placed = stddrawing.placed_of(data)
    symbols = stddrawing.symbols_of(data)
    width = [i for i, n in symbols.items() if n == "ZR:property(width)"]

    def of(cls):
        return [p for p in placed if p[0] == PKG + cls]

    lines = of("Line")
    if len(lines) != 3:
        return ["%d lines, not 3; objects %s" % (len(lines), sorted(p[0] for p in placed))]
    ends = []
    for line in lines:
        length = value(line[5], width, ">d") or 0
        start = (line[1], line[2])
        ends.append((start, (start[0] + length * math.cos(line[3]),
                             start[1] + length * math.sin(line[3]))))
    corner = None
    for i in range(3):
        for j in range(i + 1, 3):
            for p in ends[i]:
                for q in ends[j]:
                    if math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-6:
                        corner, legs = p, (ends[i], ends[j])
    if corner is None:
        return ["no two lines meet"]
    directions = []
    for leg in legs:
        far = leg[1] if math.hypot(leg[0][0] - corner[0], leg[0][1] - corner[1]) < 1e-6 else leg[0]
        directions.append(math.atan2(far[1] - corner[1], far[0] - corner[0]))
    between = abs(directions[0] - directions[1]) % (2 * math.pi)
    inner = min(between, 2 * math.pi - between)
    want = degrees(inner, german)
    problems = []
    for cls in ("AngleMeasure", "TwoStepAngleMeasure"):
        found = of(cls)
        if len(found) != 1:
            problems.append("%d %s objects, not 1" % (len(found), cls))
            continue
        m = found[0]
        texts = [t for t in strings(m[5]) if t.endswith("\xb0")]
        if want not in texts:
            problems.append("the %s shows %s, not %s" % (cls, texts, want))
        if math.hypot(m[1] - corner[0], m[2] - corner[1]) > 1e-6:
            problems.append("the %s's vertex %s is not the corner %s" % (cls, m[1:3], corner))
    circle_r = [i for i, n in symbols.items() if n == PKG + "property(CircleR)"]
    circles, radii = of("CircleR"), of("RadiusMeasure")
    if len(circles) != 1 or len(radii) != 1:
        problems.append("%d circles and %d radius measures, not one each" % (len(circles),
                                                                            len(radii)))
    else:
        r = value(circles[0][5], circle_r, ">d")
        want_r = "R" + millimetres(r or 0, german)
        texts = [t for t in strings(radii[0][5]) if t.startswith("R")]
        if want_r not in texts:
            problems.append("the radius measure shows %s, not %s" % (texts, want_r))
        at = math.hypot(radii[0][1] - circles[0][1], radii[0][2] - circles[0][2])
        if r is None or abs(at - r) > 1e-6:
            problems.append("the radius measure is %.6f m from the centre, the radius %s" % (at, r))
    chain = sorted(of("ContinuousMeasure"), key=lambda p: p[1])
    if len(chain) != 3:
        problems.append("%d chain members, not 3" % len(chain))
        return problems
    total = 0
    for i, m in enumerate(chain):
        length = value(m[5], width, ">d")
        if length is None:
            problems.append("member %d has no length" % i)
            continue
        total += length
        texts = strings(m[5])
        for what, v in (("length", length), ("total", total)):
            if millimetres(v, german) not in texts:
                problems.append("member %d does not show its %s %s: %s" %
                                (i, what, millimetres(v, german), texts))
    return problems


def objects(path):
    """Each placed object's class, position, rotation and texts, in a stable order."""
    with open(path, "rb") as f:
        data = f.read()
    return sorted((p[0], round(p[1], 9), round(p[2], 9), round(p[3], 9), tuple(strings(p[5])))
                  for p in stddrawing.placed_of(data) if p[0].startswith(PKG))


def chain_of(path):
    """The chain's members from the start: (start x, start y, length)."""
    with open(path, "rb") as f:
        data = f.read()
    width = [i for i, n in stddrawing.symbols_of(data).items() if n == "ZR:property(width)"]
    members = sorted((p for p in stddrawing.placed_of(data) if p[0] == PKG + "ContinuousMeasure"),
                     key=lambda p: p[1])
    return [(m[1], m[2], value(m[5], width, ">d") or 0) for m in members]


def check_steps(folder, name):
    """Drawn, stretched at the middle end, undone, redone and opened again."""
    paths = {k: os.path.join(folder, "angles-%s%s.zr" % (k, name))
             for k in ("chain-", "undone-", "", "reopened-")}
    missing = [p for p in paths.values() if not os.path.exists(p)]
    if missing:
        return ["%s is missing" % p for p in missing]
    drawn, stretched = chain_of(paths["chain-"]), chain_of(paths[""])
    problems = []
    if len(drawn) != 3 or len(stretched) != 3:
        return ["chains of %d and %d members" % (len(drawn), len(stretched))]
    def far_end(chain):
        x, y, length = chain[-1]
        return x + length
    if abs(far_end(drawn) - far_end(stretched)) > 1e-6:
        problems.append("the chain's far end moved: %.6f -> %.6f" % (far_end(drawn),
                                                                    far_end(stretched)))
    changed = [i for i in range(3) if abs(drawn[i][2] - stretched[i][2]) > 1e-3]
    if changed != [1, 2]:
        problems.append("members changed by the stretch %s, not the middle one and its successor"
                        " (%s -> %s)" % (changed, drawn, stretched))
    elif abs(drawn[1][2] + drawn[2][2] - stretched[1][2] - stretched[2][2]) > 1e-6:
        problems.append("the successor did not take up the stretch")
    if objects(paths["undone-"]) != objects(paths["chain-"]):
        problems.append("Ctrl+Z did not give back the chain as drawn")
    if objects(paths["reopened-"]) != objects(paths[""]):
        problems.append("opened again and saved, the drawing differs")
    return problems


def check_total(folder, name):
    """The last member's total freed by its handle, nothing else changed."""
    before = os.path.join(folder, "angles-%s.zr" % name)
    after = os.path.join(folder, "angles-total-%s.zr" % name)
    if not os.path.exists(after):
        return ["%s is missing" % after]
    with open(after, "rb") as f:
        data = f.read()
    adjust = [i for i, n in stddrawing.symbols_of(data).items()
              if n == PKG + "property(AccTextAdjust)"]
    members = sorted((p for p in stddrawing.placed_of(data) if p[0] == PKG + "ContinuousMeasure"),
                     key=lambda p: p[1])
    if len(members) != 3:
        return ["%d chain members after the total's drag" % len(members)]
    problems = []
    bits = value(members[-1][5], adjust, ">i")
    if bits is None or not bits & 16:
        problems.append("the last member's total is not freed: AccTextAdjust %s" % bits)
    if chain_of(after) != chain_of(before):
        problems.append("the total's drag moved the chain: %s -> %s" % (chain_of(before),
                                                                      chain_of(after)))
    return problems


def main():
    folder = sys.argv[1]
    problems = []
    for name, german in (("english", False), ("german", True)):
        path = os.path.join(folder, "angles-%s.zr" % name)
        if not os.path.exists(path):
            problems.append("%s is missing" % path)
            continue
        problems += ["%s: %s" % (name, p) for p in check(path, german)]
        problems += ["%s: %s" % (name, p) for p in check_steps(folder, name)]
        problems += ["%s: %s" % (name, p) for p in check_total(folder, name)]
    for p in problems:
        print(p)
    print("ok" if not problems else "%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
