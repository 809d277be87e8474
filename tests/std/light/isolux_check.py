#!/usr/bin/env python3
"""The Edge and Bravo lamps' photometric file read as IES LM-63-2002 text describes it, by this
reader alone: the keyword lines up to TILT=NONE, then the counts, the factors, the vertical and
horizontal angles and the candelas, horizontal angle by horizontal angle. Its grid and values
must be the generator's (tools/make-isolux.py values), its form whole and sound: 2,000 lm in one
lamp, type C, metres, angles ascending from 0, nothing after the last value.

Usage: isolux_check.py FILE GENERATOR"""
import subprocess
import sys


def read(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    failures = []
    if not lines or lines[0] != "IESNA:LM-63-2002":
        failures.append("the first line is not IESNA:LM-63-2002")
    tilt = next((i for i, line in enumerate(lines) if line.startswith("TILT=")), None)
    if tilt is None:
        return None, ["no TILT= line"]
    for line in lines[1:tilt]:
        if not line.startswith("["):
            failures.append("a line before TILT= that is no keyword: %r" % line)
    if lines[tilt] != "TILT=NONE":
        failures.append("tilt data where none is expected: %r" % lines[tilt])
    numbers = " ".join(lines[tilt + 1:]).split()
    at = 0

    def take(n):
        nonlocal at
        part = [float(x) for x in numbers[at:at + n]]
        at += n
        return part

    lamps, lumens, multiplier, nv, nh, kind, units, w, l, h = take(10)
    ballast, future, watts = take(3)
    nv, nh = int(nv), int(nh)
    vertical, horizontal = take(nv), take(nh)
    candela = [take(nv) for _ in range(nh)]
    if at != len(numbers):
        failures.append("%d numbers after the last candela" % (len(numbers) - at))
    if (lamps, lumens, multiplier, kind, units) != (1, 2000, 1, 1, 2):
        failures.append("lamps %g, lumens %g, multiplier %g, type %g, units %g" %
                        (lamps, lumens, multiplier, kind, units))
    for name, angles in (("vertical", vertical), ("horizontal", horizontal)):
        if angles[0] != 0 or any(b <= a for a, b in zip(angles, angles[1:])):
            failures.append("the %s angles do not rise from 0: %s" % (name, angles))
    if horizontal[-1] != 360:
        failures.append("the horizontal angles end at %g, not 360" % horizontal[-1])
    if any(c < 0 for row in candela for c in row):
        failures.append("a negative candela")
    return (vertical, horizontal, candela), failures


def main(path, generator):
    got, failures = read(path)
    made = subprocess.run([sys.executable, generator, "values"], check=True,
                          capture_output=True, text=True).stdout.split("\n")
    want = ([float(x) for x in made[0].split()], [float(x) for x in made[1].split()],
            [[float(x) for x in line.split()] for line in made[2:] if line.strip()])
    if got is not None:
        names = ("vertical angles", "horizontal angles", "candelas")
        for name, a, b in zip(names, got, want):
            if a != b:
                failures.append("the file's %s differ from the generator's" % name)
        peak = max((c, j, i) for j, row in enumerate(got[2]) for i, c in enumerate(row))
        print("%d x %d values, peak %.1f cd at %g degrees round, %g down" %
              (len(got[1]), len(got[0]), peak[0], got[1][peak[1]], got[0][peak[2]]))
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else __doc__)
