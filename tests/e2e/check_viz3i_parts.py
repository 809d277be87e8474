#!/usr/bin/env python3
"""Reads a Viz3I file the program exported (text form, or the binary form for a name ending in
".3dc") with the independent Viz3I reader of tests/t3d and writes to RESULT the parts of its
first-level blocks, "ok" when they are the ones expected, in that order, and "bad" otherwise.

  check_viz3i_parts.py FILE RESULT PART...
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "t3d"))
import viz3i_check as viz3i  # noqa: E402


def parts(path):
    data = open(path, "rb").read()
    if path.lower().endswith(".3dc"):
        top = viz3i.read_payload(viz3i.unpack(data))
    else:
        top = viz3i.read_text(data)
    found = []
    for block in top.children:
        if block.kind == viz3i.BLOCK:
            found += [e.name for e in block.children]
    return found


def main(argv):
    path, result, expected = argv[1], argv[2], argv[3:]
    try:
        found = parts(path)
        verdict = "ok" if found == expected else "bad"
    except Exception as e:  # an unreadable file is a finding, written like any other
        found, verdict = ["unreadable: %s" % e], "bad"
    with open(result + ".part", "w") as f:
        f.write("%s %s\n" % (verdict, " ".join(found)))
    os.replace(result + ".part", result)


if __name__ == "__main__":
    main(sys.argv)
