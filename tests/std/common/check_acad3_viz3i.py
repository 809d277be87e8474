#!/usr/bin/env python3
"""Reads the two files the imported drawing's Viz3I export test wrote (text and binary form) with
the independent Viz3I reader of tests/t3d: one block "flat-plan" holding a mesh a layer, "0" of
one face, "RAISED" of one and "WALL" of three, the same in both forms.

  check_acad3_viz3i.py ARTIFACT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "t3d"))
import viz3i_check as viz3i  # noqa: E402

EXPECTED = {"0": 1, "RAISED": 1, "WALL": 3}


def meshes(top, form):
    blocks = [e for e in top.children if e.kind == viz3i.BLOCK]
    if [b.name for b in blocks] != ["flat-plan"]:
        raise SystemExit("%s form: blocks %r, expected flat-plan alone" % (form, [b.name for b in blocks]))
    return {e.name: len(e.counts) for e in blocks[0].children}


def main(argv):
    folder = os.path.join(argv[1], "acad3-viz3i")
    text = viz3i.read_text(open(os.path.join(folder, "flat-plan.3d"), "rb").read())
    binary = viz3i.read_payload(viz3i.unpack(open(os.path.join(folder, "flat-plan.3dc"), "rb").read()))
    for form, top in (("text", text), ("binary", binary)):
        found = meshes(top, form)
        if found != EXPECTED:
            raise SystemExit("%s form holds %r, expected %r" % (form, found, EXPECTED))
    print("acad3 viz3i: both forms hold one mesh a layer:", EXPECTED)


if __name__ == "__main__":
    main(sys.argv)
