#!/usr/bin/env python3
"""The roll gates of a saved drawing and the opening each keeps, one line a gate:
"RollGate <opening>" (the fraction, 0.5 for half open; "none" when the gate stores none).

    spdgate_check.py <drawing.zr>"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std", "common"))
import stddrawing  # noqa: E402


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    symbols = stddrawing.symbols_of(data)
    ids = [i for i, n in symbols.items() if n.endswith("property(GateOpening)")]
    gates = [p for p in stddrawing.placed_of(data) if p[0] == "StdCommonSuperDraw:RollGate"]
    for gate in gates:
        opening = stddrawing.record_prop(gate[5], ids, ">d")
        print("RollGate %s" % ("none" if opening is None else repr(opening)))
    return 0 if gates else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
