#!/usr/bin/env python3
"""Where the sun stands for a table of dates, times and places, computed by PyEphem (Debian's
python3-ephem), for test_render3d's sun tests: one line per case in positions.txt,
"name elevation azimuth" in radians, the azimuth from north towards east. The places and times
are the test's own choice; the program asks for none of them."""

import math
import os
import sys

import ephem

# name, UTC date and time, latitude, longitude (degrees, east and north positive)
CASES = [
    ("berlin-summer-noon", "2024/6/21 11:07", 52.52, 13.40),
    ("berlin-winter-noon", "2024/12/21 11:14", 52.52, 13.40),
    ("madrid-equinox-morning", "2024/3/20 8:30", 40.42, -3.70),
    ("oslo-summer-evening", "2024/6/21 16:30", 59.91, 10.75),
    ("canberra-summer-afternoon", "2024/1/15 4:30", -35.28, 149.13),
]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    lines = []
    for name, when, lat, lon in CASES:
        observer = ephem.Observer()
        observer.lat, observer.lon = str(lat), str(lon)
        observer.date = when
        observer.pressure = 0  # no refraction: the geometric elevation
        sun = ephem.Sun(observer)
        elevation, azimuth = float(sun.alt), float(sun.az)
        if not math.radians(10) <= elevation <= math.radians(80):
            print(f"{name}: elevation {math.degrees(elevation):.1f} outside 10 to 80 degrees")
            return 1
        lines.append(f"{name} {elevation!r} {azimuth!r}")
        print(f"{name}: elevation {math.degrees(elevation):.2f}, "
              f"azimuth {math.degrees(azimuth):.2f}")
    with open(os.path.join(folder, "positions.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
