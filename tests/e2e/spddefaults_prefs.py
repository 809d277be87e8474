#!/usr/bin/env python3
"""Reads the pref.dat that the superdraw defaults scenario left (artifacts/spddefaults/pref.dat)
by the preferences' own form: records of package, name and value, each ended by the byte 0x01,
a record ended by CR LF. The superdraw package's records must be exactly the ones the scenario
stored through the two dialogs: reals as "%g", integers as "%d", texts as they are.

Usage: spddefaults_prefs.py ARTIFACTS_DIR
"""
import os
import sys

PKG = "StdCommonSuperDraw"

# What the scenario leaves: the General page's height 2700 mm and thickness 240 mm (its second
# pass), every other field as the dialogs showed it; the house table's reset values, the window
# depth and the double-arc thickness taken from the thickness of 200 mm at the first opening,
# and the top frame angle typed as 95 degrees, stored as 80 degrees in radians.
EXPECTED = {
    "DefaultGeneralHeight": "2.7",
    "DefaultGeneralElevation": "0",
    "DefaultGeneralLineType": "1",
    "DefaultGeneralLineWidth": "18",
    "DefaultGeneralHelpLineOnPrintOut": "0",
    "DefaultThickness": "0.24",
    "DefaultSurfaceHeight": "0.001",
    "DefaultSurfaceElevation": "0",
    "DefaultSurfaceLineType": "1",
    "SurfaceIgnoreAllButSpd": "1",
    "FontSize": "12",
    "ShowUnit": "1",
    "HorTextOnVerMeasure": "0",
    "VerTextOnHorMeasure": "0",
    "DefaultMeasureDist": "0.5",
    "DefaultMeasureGap": "0",
    "ArrowType": "3",
    "DefaultMeasureLineWidth": "18",
    "ShowChainMeasure": "1",
    "ShowAccMeasure": "1",
    "HouseDefaultDoorType": "StandardDoor",
    "HouseDefaultDoorHandleType": "HandleTypeStandard",
    "HouseDefaultWindowElevation": "0.7",
    "HouseDefaultWindowHeight": "1.2",
    "HouseDefaultDoorHeight": "2.11",
    "HouseDefaultGeneralLineType": "1",
    "HouseDefaultGeneralLineWidth": "18",
    "HouseDefaultInnerDoorFrameThickness": "0.01",
    "HouseDefaultOuterDoorFrameTHickness": "0.02",
    "HouseDefaultDoorThickness": "0.05",
    "HouseDefaultDoorStep": "1",
    "HouseDefaultGateOpening": "0",
    "HouseDefaultWindowType": "DividedWindow",
    "HouseDefaultCurvedWindowType": "CurvedDividedWindow",
    "HouseDefaultWindowDepth": "0.2",
    "HouseDefaultCurvedWindowThick": "0.2",
    "HouseDefaultWindowDividerThicknessV": "0.04",
    "HouseDefaultWindowDividerThicknessH": "0.04",
    "HouseDefaultWindowOuterFrameThicknessTop": "0.05",
    "HouseDefaultWindowOuterFrameThicknessSide": "0.05",
    "HouseDefaultWindowOuterFrameThicknessBottom": "0.05",
    "HouseDefaultWindowOuterFrameAngleTop": "%g" % (80 * 3.141592653589793 / 180),
    "HouseDefaultWindowOuterFrameAngleSide": "0",
    "HouseDefaultWindowOuterFrameAngBottom": "0",
    "HouseDefaultWindowInnerFrameThickness": "0.03",
    "HouseDefaultWindowInnerFrameDepth": "0.03",
    "HouseDefaultWindowInnerFrameEdged": "0.035",
    "HouseDefaultWindowDividerDivisionsV": "2",
    "HouseDefaultWindowDividerDivisionsH": "1",
}


def records(data):
    """(package, name, value) of each record."""
    out, fields, start, i = [], [], 0, 0
    while i < len(data):
        if data[i] == 1:
            fields.append(data[start:i].decode("latin-1"))
            if len(fields) == 3:
                out.append(tuple(fields))
                fields = []
                i += 1
                while i < len(data) and data[i] in b"\r\n \t":
                    i += 1
                start = i
                continue
            start = i + 1
        i += 1
    if fields or data[start:].strip():
        raise ValueError("a record is not ended")
    return out


def main():
    path = os.path.join(sys.argv[1], "spddefaults", "pref.dat")
    with open(path, "rb") as f:
        found = {}
        for pkg, name, value in records(f.read()):
            if pkg == PKG:
                if name in found:
                    print("stored twice: %s" % name)
                    return 1
                found[name] = value
    bad = 0
    for name in sorted(set(found) | set(EXPECTED)):
        if found.get(name) != EXPECTED.get(name):
            print("%s: found %r, expected %r" % (name, found.get(name), EXPECTED.get(name)))
            bad += 1
    print("%d records of %s checked, %d wrong" % (len(found), PKG, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
