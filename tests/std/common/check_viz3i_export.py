#!/usr/bin/env python3
"""Reads the two files the Viz3I settings test exported (the stool with "rails" switched off and
the seat smoothed) with the independent Viz3I reader of tests/t3d and checks what reached them:
the block "stool" with seat, legs and footrest but no rails, the seat with a normal per vertex,
the same parts and points in the text form and the binary form.

  check_viz3i_export.py ARTIFACT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "t3d"))
import viz3i_check as viz3i  # noqa: E402


def parts(top):
    blocks = [e for e in top.children if e.kind == viz3i.BLOCK]
    if [b.name for b in blocks] != ["stool"]:
        raise SystemExit("blocks %r, expected the stool alone" % [b.name for b in blocks])
    return {e.name: e for e in blocks[0].children}


def main(argv):
    folder = os.path.join(argv[1], "viz3i-settings")
    text = viz3i.read_text(open(os.path.join(folder, "stool-edited.3d"), "rb").read())
    binary = viz3i.read_payload(viz3i.unpack(open(os.path.join(folder, "stool-edited.3DC"), "rb").read()))
    for form, top in (("text", text), ("binary", binary)):
        found = parts(top)
        if sorted(found) != ["footrest", "legs", "seat"]:
            raise SystemExit("%s form holds %r" % (form, sorted(found)))
        seat = found["seat"]
        if not seat.normals or len(seat.normals) != len(seat.vertices):
            raise SystemExit("%s form: the smoothed seat has no normal per vertex" % form)
        if found["legs"].normals:
            raise SystemExit("%s form: the legs got normals" % form)
    a, b = parts(text), parts(binary)
    for name in a:
        if len(a[name].vertices) != len(b[name].vertices) or a[name].counts != b[name].counts:
            raise SystemExit("the two forms differ in %s" % name)
    print("viz3i exports: both forms hold seat, legs, footrest; the seat is smoothed")


if __name__ == "__main__":
    main(sys.argv)
