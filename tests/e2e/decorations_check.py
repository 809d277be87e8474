#!/usr/bin/env python3
"""The free-standing series' decorations in the plans the shipped-pages scenario saved
(tests/e2e/shippedpages_test.cpp), read apart from the program by the drawing reader
(tests/std/common/stddrawing.py):

    decorations_check.py DIR      DIR/q5.zr, DIR/pavonex.zr and DIR/pavonex-reopened.zr

In the main series' plan one wine bottle lies along the depth on the wine shelf (its state 3),
within the shelf's reach, and another across the width in the wine rack (its state 4), which holds
it; a hanging file hangs along the filing shelf's depth, as long as that
depth less 0.116, another across the pulled-out Pralve filing drawer, as long as its width less
0.116.

In the free-standing plan two newspapers lie in the paper holder, the second on the first, and two
towels one on the other (their records connect them);
opened again and saved, every decoration (paper holder, newspapers, towels, shoes, bottle, lamp,
CD) comes back at the same place and turn with the same record: its states, sizes and surface
colours.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "std",
                                "common"))
import stddrawing  # noqa: E402

PVN = "DravikPavonex:"
DECORATIONS = ("PaperHolder", "Newspaper", "Towel", "Shoes", "WineBottle", "ExtraLamp", "CD")
# How far a hung or lying thing's place may lie from its host's in the plan.
REACH = 0.6
# The main series' 38 cm wire shelves' depth and a Pralve drawer's width, where the host's record
# keeps its class's.
SHELF_DEPTH, DRAWER_WIDTH = 0.383, 0.439


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    return stddrawing.placed_of(data), stddrawing.symbols_of(data)


def ids(symbols, prop):
    return [i for i, name in symbols.items() if name.endswith(":property(%s)" % prop)]


def near(a, b):
    return abs(a[1] - b[1]) <= REACH and abs(a[2] - b[2]) <= REACH


def check_q5(path):
    placed, symbols = read(path)
    problems = []

    def of(cls):
        return [p for p in placed if p[0] == cls]

    bottles, shelves = of(PVN + "WineBottle"), of("DravikQ5:WineShelf")
    racks = of(PVN + "WineRack")
    if len(bottles) != 2 or len(shelves) != 1 or len(racks) != 1:
        return ["%d bottles, %d wine shelves and %d wine racks" % (len(bottles), len(shelves),
                                                                   len(racks))]
    with open(path, "rb") as f:
        ident = {id(p): i for p, i in zip(placed, stddrawing.idents_of(f.read()))}
    states = [stddrawing.record_prop(b[5], ids(symbols, "WineBottleState"), ">i") for b in bottles]
    if sorted(states, key=str) != [3, 4]:
        problems.append("the bottles' states are %s, not 3 (lying along the wine shelf's depth) "
                        "and 4 (across the rack's width)" % states)
    else:
        lying, across = (bottles[states.index(s)] for s in (3, 4))
        if not near(lying, shelves[0]):
            problems.append("the bottle at (%.3f, %.3f) is not on the wine shelf at (%.3f, %.3f)"
                            % (lying[1], lying[2], shelves[0][1], shelves[0][2]))
        held = connected_to(across, ident[id(racks[0])]) or \
            connected_to(racks[0], ident[id(across)])
        if not near(across, racks[0]) or not held:
            problems.append("the bottle at (%.3f, %.3f) is not held by the wine rack at "
                            "(%.3f, %.3f)" % (across[1], across[2], racks[0][1], racks[0][2]))
    # Each hanging file on the host nearest it: along the filing shelf's depth as long as that
    # depth less 0.116; across the open Pralve drawer as long as its width less 0.116.
    files = of(PVN + "HangMap")
    hosts = of("DravikQ5:FilingShelf") + of("DravikQ5:FilingDrawerPralveC1H36")
    depth, width = ids(symbols, "depth"), ids(symbols, "width")
    taken = []
    for f in files:
        host = min(hosts, key=lambda h: abs(h[1] - f[1]) + abs(h[2] - f[2]), default=None)
        if host is None or not near(f, host):
            problems.append("the hanging file at (%.3f, %.3f) hangs on nothing" % (f[1], f[2]))
            continue
        taken.append(host[0])
        if host[0] == "DravikQ5:FilingShelf":
            along, size = depth, stddrawing.record_prop(host[5], depth, ">d") or SHELF_DEPTH
        else:
            along, size = width, stddrawing.record_prop(host[5], width, ">d") or DRAWER_WIDTH
            opened = stddrawing.record_prop(host[5], ids(symbols, "IsOpenDrawer"), ">B")
            if opened != 1:
                problems.append("the filing drawer is not open (%s)" % opened)
        length = stddrawing.record_prop(f[5], along, ">d")
        if length is None or abs(length - (size - 0.116)) > 1e-9:
            problems.append("the hanging file on %s is %s long, not %.3f less 0.116" %
                            (host[0], length, size))
    if sorted(taken) != sorted(h[0] for h in hosts):
        problems.append("hanging files on %s, hosts %s" % (taken, [h[0] for h in hosts]))
    return problems


def decorations(placed):
    return sorted((p[0], round(p[1], 9), round(p[2], 9), round(p[3], 9), p[5]) for p in placed
                  if p[0][len(PVN):] in DECORATIONS and p[0].startswith(PVN))


def connected_to(a, ident):
    return stddrawing.connected_to(a[5], ident)


def check_pavonex(path, reopened):
    placed, _ = read(path)
    with open(path, "rb") as f:
        ident = {id(p): i for p, i in zip(placed, stddrawing.idents_of(f.read()))}
    again, _ = read(reopened)
    problems = []

    def of(cls):
        return [p for p in placed if p[0] == PVN + cls]

    holders, papers = of("PaperHolder"), of("Newspaper")
    if len(holders) != 1 or len(papers) != 2 or not all(near(p, holders[0]) for p in papers):
        problems.append("%d newspapers not in the %d paper holders" % (len(papers), len(holders)))
    else:
        # The first lies in the holder, the second on the first.
        holder, first, second = (ident[id(p)] for p in (holders[0], papers[0], papers[1]))
        if not (connected_to(papers[0], holder) or connected_to(papers[1], holder)) or \
                not (connected_to(papers[0], second) or connected_to(papers[1], first)):
            problems.append("the newspapers are not held by the holder and each other")
    towels = of("Towel")
    if len(towels) != 2 or not (connected_to(towels[0], ident[id(towels[1])]) or
                                connected_to(towels[1], ident[id(towels[0])])):
        problems.append("the towels %s do not lie one on the other" %
                        [(t[1], t[2]) for t in towels])
    for cls in ("Shoes", "WineBottle", "ExtraLamp", "CD"):
        if len(of(cls)) != 1:
            problems.append("%d of %s, not 1" % (len(of(cls)), cls))
    first, second = decorations(placed), decorations(again)
    if len(first) != len(second):
        problems.append("%d decorations saved, %d after opening again" % (len(first),
                                                                          len(second)))
    for a, b in zip(first, second):
        if a != b:
            problems.append("%s at (%.6f, %.6f) turned %.6f came back as %s at (%.6f, %.6f) "
                            "turned %.6f%s" % (a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3],
                                               "" if a[4] == b[4] else " with another record"))
    return problems, len(first)


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    failed = False
    try:
        problems = check_q5(os.path.join(argv[0], "q5.zr"))
    except (OSError, ValueError) as e:
        problems = [str(e)]
    for problem in problems:
        print("q5.zr: %s" % problem, file=sys.stderr)
    failed = failed or bool(problems)
    try:
        problems, n = check_pavonex(os.path.join(argv[0], "pavonex.zr"),
                                    os.path.join(argv[0], "pavonex-reopened.zr"))
    except (OSError, ValueError) as e:
        problems, n = [str(e)], 0
    for problem in problems:
        print("pavonex.zr: %s" % problem, file=sys.stderr)
    failed = failed or bool(problems)
    if not failed:
        print("a bottle on the wine shelf, another in the wine rack, the files on the filing shelf and in the open drawer; "
              "%d decorations the same after opening again" % n)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
