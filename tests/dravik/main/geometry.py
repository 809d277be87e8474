#!/usr/bin/env python3
"""The shared 2.5D builders computed from their formulas (model axes x right, y from the back to
the front, z down; the oblique view X = x + 0.4596 y, Y = z + 0.4596 y), compared with the trees
that test_dravik wrote (artifacts/dravik-geometry.txt, the form of tests/dravik/main/graph_dump.h).

    geometry.py <dump> <main.db>

The standard colours "Chrome" and "MilkGlass" are read from the shipped table database. Exits 1
with the first differences of each case that differs, or when a case is missing."""

import math
import re
import sys

OX = OY = 0.65 / math.sqrt(2)
TOL = 1e-9


def rgb(r, g, b):
    return 0x04000000 | r | (g << 8) | (b << 16)


FOREGROUND = 0x01000000          # palette 1, and a path's own line colour
NO_FILL = 0                      # a path's own fill
PALETTE = {1: FOREGROUND, 13: rgb(220, 220, 220), 14: rgb(145, 145, 145)}
DEFAULT = 5 << 24                # the colour of the default kind


def channels(c):
    return c & 255, (c >> 8) & 255, (c >> 16) & 255


def contrast(c):
    return 1 if max(channels(c)) >= 100 else 13


def proj(x, y, z):
    return (x + OX * y, z + OY * y)


class Node:
    def __init__(self, text, children=None):
        self.text = text
        self.children = children if children is not None else []

    def lines(self, depth=0):
        out = ["  " * depth + self.text]
        for c in self.children:
            out.extend(c.lines(depth + 1))
        return out


def group(parent, gid, x=0, y=0, rot=0, scale=1):
    node = Node("G %s %r %r %r %r" % (gid, x, y, rot, scale))
    parent.children.append(node)
    return node


def path(parent, at, elems, fill, outline=None, lt=1, filled=1, gid="None"):
    line = PALETTE[outline] if outline is not None else FOREGROUND
    node = Node("P %s %r %r %d %d %08x %08x" % (gid, at[0], at[1], filled, lt, line, fill))
    for kind, (u, v) in elems:
        node.children.append(Node("%s %r %r" % (kind, u, v)))
    parent.children.append(node)
    return node


def root():
    return Node("G - 0 0 0 1")


# ---- the face and box procedures ----

def corners(face, w, d):
    if face == "top":
        return [(0, 0, 0), (w, 0, 0), (w, d, 0), (0, d, 0)]
    if face == "front":
        return [(0, 0, 0), (w, 0, 0), (w, 0, d), (0, 0, d)]
    return [(0, 0, 0), (0, 0, w), (0, d, w), (0, d, 0)]


def face(parent, p, kind, w, d, fill, outline):
    pts = [proj(*c) for c in corners(kind, w, d)]
    elems = [("M", pts[0])] + [("L", q) for q in pts[1:]] + [("L", pts[0])]
    path(parent, proj(*p), elems, fill, outline, lt=4)


def box(parent, p, a, b, c, fill, outline):
    x, y, z = p
    face(parent, (x, y, z), "top", a, b, fill, outline)
    face(parent, (x, y + b, z), "front", a, c, fill, outline)
    face(parent, (x, y, z), "side", c, b, fill, outline)


def traced(parent, at, points, fill, outline):
    # A path's first element is where it starts: the first line to the location is its move.
    pts = [proj(*q) for q in points]
    path(parent, proj(*at), [("M", pts[0])] + [("L", q) for q in pts[1:]], fill, outline)


# ---- carcass ----

def pointed_sheet(w, d, t, x, y, z, fill, outline):
    g = root()
    tip = d + 0.1
    traced(g, (x, y, z), [(0, 0, 0), (0, d, 0), (w / 2, tip, 0), (w, d, 0), (w, 0, 0), (0, 0, 0)],
           fill, outline)
    traced(g, (x, y, z), [(0, 0, 0), (0, d, 0), (w / 2, tip, 0), (w / 2, tip, t), (w / 2, tip, 0),
                          (w, d, 0), (w, d, t), (w / 2, tip, t), (0, d, t), (0, 0, t), (0, 0, 0)],
           fill, outline)
    return g


def carcass(x0, y0, z0, W, D, H, T, top_edge, centre, pointed, short_sides, n, shelf, body, top):
    d_side = D - T if short_sides else D
    t = body if (top >> 24) & 7 == 5 else top
    lb, lt, ls = contrast(body), contrast(t), contrast(shelf)
    g = root()
    box(group(g, "BackSide"), (x0 + T, y0, z0 + T), W - 2 * T, T, H - T, body, lb)
    if pointed:
        g.children.append(pointed_sheet(W, D, T, x0, y0, z0 + H, body, lt))
    else:
        box(group(g, "BottomSheet"), (x0, y0, z0 + H), W, D, T, body, lt)
    face(group(g, "RightSheet"), (x0 + W - T, y0, z0 + T), "side", H - T, d_side, body, lb)
    face(group(group(g, "RightEdge"), "None"), (x0 + W - T, y0 + d_side, z0 + T), "front", T,
         H - T, body, lb)
    if centre:
        c = group(g, "CenterSheet")
        face(c, (x0 + W / 2 - T / 2, y0 + D, z0 + T), "front", T, H - T, body, lb)
        face(c, (x0 + W / 2 - T / 2, y0 + T, z0 + T), "side", H - T, D - T, body, lb)
    for i in range(n, 0, -1):
        z = z0 + i * H / (n + 1)
        if pointed:
            g.children.append(pointed_sheet(W - 2 * T, D - 2 * T, T, x0 + T, y0 + T, z, shelf, ls))
        else:
            s = group(g, "Shelf")
            face(s, (x0 + T, y0 + T, z), "top", W - 2 * T, D - 2 * T, shelf, ls)
            face(s, (x0 + T, y0 + D - T, z), "front", W - 2 * T, T, shelf, ls)
    face(group(g, "LeftSheet"), (x0, y0, z0 + T), "side", H - T, d_side, body, lb)
    face(group(group(g, "LeftEdge"), "None"), (x0, y0 + d_side, z0 + T), "front", T, H - T, body,
         lb)
    ts = group(g, "TopSheet")
    if pointed:
        ts.children.append(pointed_sheet(W, D, T, x0, y0, z0, t, lt))
    else:
        face(ts, (x0, y0, z0), "top", W, D, t, lt)
    if top_edge and not pointed:
        e = group(g, "TopEdge")
        face(e, (x0, y0 + D, z0), "front", W, T, t, lt)
        face(e, (x0, y0, z0), "side", T, D, t, lt)
    return g


# ---- handles ----

def handle(p, a, b, c, fill, outline):
    g = root()
    box(group(group(g, "Front"), "None"), p, a, b, c, fill, outline)
    return g


def knob(x, y, z, colour):
    return handle((x, y, z), 0.01, 0.01, 0.015, CHROME, contrast(colour))


def drawer_pull(x, y, z, colour):
    return handle((x - 0.0375, y, z - 0.015), 0.075, 0.02, 0.01, CHROME, contrast(colour))


def stem_knob(x, y, z):
    g = root()
    f = group(g, "Front")
    box(group(f, "None"), (x - 0.005, y, z - 0.005), 0.01, 0.015, 0.01, CHROME, contrast(CHROME))
    box(group(f, "None"), (x - 0.0075, y + 0.015, z - 0.0075), 0.015, 0.01, 0.015, CHROME,
        contrast(CHROME))
    return g


def long_bar(L, cx, y, z, colour):
    return handle((cx - 0.4 * L, y, z), 0.8 * L, 0.02, 0.004, CHROME, contrast(colour))


def bar(x, y, z, colour, vertical):
    if vertical:
        return handle((x, y, z - 0.09), 0.01, 0.015, 0.18, CHROME, contrast(colour))
    return handle((x - 0.09, y, z), 0.18, 0.015, 0.01, CHROME, contrast(colour))


def glass_handle(x, y, z, colour):
    return handle((x - 0.002, y, z - 0.05), 0.004, 0.02, 0.1, CHROME, contrast(colour))


def tall_handle(x, y, z, colour):
    return handle((x + 0.01 / 3, y, z), 0.01, 0.01, 0.21, colour, contrast(colour))


# ---- drawers ----

def drawer_front(w, h, x, y, z, first, style, colour):
    g = root()
    o = contrast(colour)
    c = (x - 0.016, y, z - 0.016)
    if first:
        traced(g, c, [(0, 0, 0), (0, 0.016, 0), (w, 0.016, 0), (w, 0, 0), (0, 0, 0)], colour, o)
    traced(g, c, [(0, 0, 0), (0, 0, h), (0, 0.016, h), (0, 0.016, 0), (0, 0, 0)], colour, o)
    traced(g, (c[0], c[1] + 0.016, c[2]), [(0, 0, 0), (0, 0, h), (w, 0, h), (w, 0, 0), (0, 0, 0)],
           colour, o)
    if style in (2, 3, 4):
        fill = {2: MILKGLASS, 3: PALETTE[14], 4: colour}[style]
        pts = [proj(*q) for q in [(0.06, 0, 0.06), (0.06, 0, h - 0.06), (w - 0.06, 0, h - 0.06),
                                  (w - 0.06, 0, 0.06), (0.06, 0, 0.06)]]
        # Closed already: ending the filled path adds no line.
        elems = [("M", pts[0])] + [("L", q) for q in pts[1:]]
        path(g, proj(c[0], c[1] + 0.0176, c[2]), elems, fill, o)
    return g


def drawers(W, H, x0, D, z0, style, n, layout, colour):
    g = root()
    h, ho = H / n, (H + 0.032) / n
    o = contrast(colour)

    def knobs(i):
        if layout == 0:
            g.children.append(knob(x0 + 0.06, D, z0 + (i + 0.5) * h, colour))
            g.children.append(knob(x0 + W - 0.06, D, z0 + (i + 0.5) * h, colour))
        else:
            g.children.append(knob(x0 + W / 2, D, z0 + (i + 1 / 3) * h, colour))

    for i in range(n):
        kz = z0 + (i + 0.5) * ho - 0.016
        if style in (2, 3, 4, 7):
            g.children.append(drawer_front(W + 0.032, ho, x0, D, z0 + i * ho, i == 0, style, colour))
            g.children.append(drawer_pull(x0 + W / 2, D + 0.016, z0 + i * ho, colour))
        elif style == 5:
            g.children.append(drawer_front(W + 0.032, ho, x0, D, z0 + i * ho, i == 0, style, colour))
            g.children.append(stem_knob(x0 + W / 2, D + 0.016, kz))
        elif style == 6:
            g.children.append(drawer_front(W / 2 + 0.016, ho, x0 + W / 2 + 0.016, D, z0 + i * ho,
                                           i == 0, style, colour))
            g.children.append(drawer_front(W / 2 + 0.016, ho, x0, D, z0 + i * ho, i == 0, style,
                                           colour))
            g.children.append(stem_knob(x0 + W / 4 + 0.004, D + 0.016, kz))
            g.children.append(stem_knob(x0 + 3 * W / 4 + 0.012, D + 0.016, kz))
        elif style == 8:
            d = group(g, "None")
            if i == 0:
                box(d, (x0, D - 0.016, z0), W, 0.016, h, colour, o)
            else:
                face(d, (x0, D, z0 + i * h), "front", W, h, colour, o)
                face(d, (x0, D - 0.016, z0 + i * h), "side", h, 0.016, colour, o)
            knobs(i)
        elif style == 9:
            face(g, (x0, D, z0 + i * h), "front", W, h, colour, o)
            g.children.append(long_bar(W, x0 + W / 2, D, z0 + i * h, colour))
        elif style == 10:
            face(g, (x0, D, z0 + i * h), "front", W, h, colour, o)
            g.children.append(bar(x0 + W / 2, D, z0 + (i + 0.5) * h, colour, 0))
        else:
            face(g, (x0, D, z0 + i * h), "front", W, h, colour, o)
            knobs(i)
    return g


# ---- doors ----

def drop(kind, H):
    if kind in (1, 3):
        return 0.06
    if kind == 4:
        return H - 0.06
    if kind == 6:
        return H / 10
    if kind == 9:
        return 0.11
    if kind == 15:
        return 0.016
    if kind in (2, 5, 7, 8, 10, 11, 12, 14, 16, 17):
        return H / 2
    return 0


def knob_offset(hinge_left, W):
    return W - 0.076 if hinge_left else 0.076


def marks(x, y, z, outline):
    s = 0.1
    g = root()
    for a, b in (((x - s / 5, y, z + s), (x + s - s / 5, y, z)),
                 ((x, y, z + 4 * s / 3), (x + s, y, z + s / 3))):
        p, q = proj(*a), proj(*b)
        g.children.append(Node("V None %r %r %r %r %08x" % (p[0], p[1], q[0], q[1],
                                                           PALETTE[outline])))
    return g


def door(W, H, x0, D, z0, kind, hinge_left, is_open, inset, colour):
    g = root()
    f = group(g, "Front")
    o = contrast(colour)
    if is_open:
        x = x0 + 0.016 if hinge_left else x0 + W - 0.016
        box(group(f, "None"), (x, D, z0 + 0.016), 0.016, W - 0.032, H - 0.016, colour, o)
        return g
    if inset:
        box(group(f, "None"), (x0 + 0.016, D - 0.016, z0 + 0.016), W - 0.032, 0.016, H - 0.016,
            colour, o)
    else:
        face(group(f, "None"), (x0 + 0.016, D, z0 + 0.016), "front", W - 0.032, H - 0.016, colour,
             o)
    if kind == 15:
        f.children.append(long_bar(W, x0 + W / 2, D, z0 + drop(kind, H), colour))
    else:
        f.children.append(knob(x0 + knob_offset(hinge_left, W), D + 0.016, z0 + drop(kind, H),
                               colour))
    return g


def tall_pane(H):
    return H > 0.4 and abs(H - 0.4) > 1e-10


def glass_door(W, H, x0, D, z0, T, kind, hinge_left, is_open, colour):
    g = root()
    f = group(g, "Front")
    o = contrast(colour)
    if is_open:
        x = x0 + 0.016 if hinge_left else x0 + W - 0.016
        face(group(f, "None"), (x, D, z0 + 0.016), "side", H - 0.016, W - 0.032, colour, o)
        return g
    face(group(f, "None"), (x0 + T, D, z0 + T), "front", W - 2 * T, H - T, colour, o)
    f.children.append(marks(x0 + W / 4, D, z0 + H / 4, o))
    if tall_pane(H):
        f.children.append(marks(x0 + W / 2 + 0.1, D, z0 + 3 * H / 4, o))
    if kind == 17:
        if hinge_left:
            f.children.append(glass_handle(x0 + W - 0.032, D + T, z0 + drop(kind, H), colour))
    else:
        f.children.append(knob(x0 + knob_offset(hinge_left, W), D + T, z0 + drop(kind, H), colour))
    return g


def double_door(W, H, x0, D, z0, T, kind, open_right, open_left, inset, colour):
    g = root()
    f = group(g, "Front")
    o = contrast(colour)
    dz = z0 + drop(kind, H)

    def leaf(x):
        if inset:
            box(group(f, "None"), (x, D - T, z0 + T), W / 2 - T, T, H - T, colour, o)
        else:
            face(group(f, "None"), (x, D, z0 + T), "front", W / 2 - T, H - T, colour, o)

    if open_right:
        f.children.append(door(W / 2, H, x0 + W - 2 * T, D, z0, kind, 1, 1, 0, colour))
    else:
        leaf(x0 + W / 2)
        if kind == 6:
            f.children.append(tall_handle(x0 + W / 2 - T + 0.04, D + T, dz, colour))
        elif kind == 15:
            f.children.append(long_bar(W / 2, x0 + 3 * W / 4, D, dz, colour))
        elif kind == 16:
            f.children.append(bar(x0 + W / 2 + 0.04, D, dz, colour, 1))
        else:
            f.children.append(knob(x0 + W / 2 + 0.06, D + T, dz, colour))
    if open_left:
        f.children.append(door(W / 2, H, x0 + T - W / 2, D, z0, kind, 0, 1, 0, colour))
    else:
        leaf(x0 + T)
        if kind == 6:
            f.children.append(tall_handle(x0 + W / 2 - T - 0.04, D + T, dz, colour))
        elif kind == 15:
            f.children.append(long_bar(W / 2, x0 + W / 4, D, dz, colour))
        elif kind == 16:
            f.children.append(bar(x0 + W / 2 - 0.05, D, dz, colour, 1))
        else:
            f.children.append(knob(x0 + W / 2 - 0.06, D + T, dz, colour))
    return g


def double_glass(W, H, x0, D, z0, T, kind, open_right, open_left, colour):
    g = root()
    f = group(g, "Front")
    o = contrast(colour)
    dz = z0 + drop(kind, H)
    if open_right:
        f.children.append(glass_door(W / 2, H, x0 + W - 2 * T, D, z0, T, kind, 1, 1, colour))
    else:
        face(group(f, "None"), (x0 + W / 2, D, z0 + T), "front", W / 2 - T, H - T, colour, o)
        f.children.append(glass_handle(x0 + W / 2, D + T, dz, colour) if kind == 17
                          else knob(x0 + W / 2 + 0.06, D + T, dz, colour))
        if tall_pane(H):
            f.children.append(marks(x0 + W / 2 + 0.1, D, z0 + 3 * H / 4, o))
    if open_left:
        f.children.append(glass_door(W / 2, H, x0 + 2 * T - W / 2, D, z0, T, kind, 0, 1, colour))
    else:
        face(group(f, "None"), (x0 + T, D, z0 + T), "front", W / 2 - T, H - T, colour, o)
        f.children.append(marks(x0 + W / 4, D, z0 + H / 4, o))
        f.children.append(glass_handle(x0 + W / 2 - 0.016, D + T, dz, colour) if kind == 17
                          else knob(x0 + W / 2 - 0.06, D + T, dz, colour))
    return g


def sliding(W, H, x0, D, z0, T, slide_right, slide_left, colour):
    g = root()
    f = group(g, "Front")
    o = contrast(colour)
    panes = [(x0 + W / 2 + T - 0.03, x0 + W / 2 + 0.07) if slide_left else (x0 + T, x0 + 0.1),
             (x0 + 0.03, x0 + 0.13) if slide_right else (x0 + W / 2, x0 + W / 2 + 0.1)]
    for x, mx in panes:
        face(group(f, "None"), (x, D, z0 + T), "front", W / 2 - T, H - T, NO_FILL, o)
        m = group(f, "None", mx, H / 2, 0, 0.5)
        m.children.append(marks(0, D, H / 3, o))
    return g


# ---- hanger ----

def hanger25d(colour):
    g = root()
    for y, z, b, c in ((-0.2025, 0.227, 0.405, 0.007), (-0.2025, 0.115, 0.007, 0.112),
                       (0.1955, 0.115, 0.007, 0.112), (-0.2025, 0.108, 0.405, 0.007),
                       (-0.0035, 0, 0.007, 0.108)):
        rod = group(g, "None")
        for p, kind, w, d in (((-0.0035, y, z), "top", 0.007, b),
                              ((-0.0035, y + b, z), "front", 0.007, c),
                              ((-0.0035, y, z), "side", c, b)):
            pts = [proj(*q) for q in corners(kind, w, d)]
            elems = [("M", pts[0])] + [("L", q) for q in pts[1:]] + [("L", pts[0])]
            path(rod, proj(*p), elems, colour, None, lt=4)
    return g


def hanger_outline():
    g = root()
    # The two half circles end where the path began: ending it adds no line.
    path(g, (0, 0), [("M", (0, 0.0035)), ("A", (0, -0.0035)), ("A", (0, 0.0035))], NO_FILL, lt=0,
         gid="GPath")
    pts = [(-0.019, 0.119), (-0.2025, 0.208), (-0.2025, 0.227), (0.2025, 0.227), (0.2025, 0.208),
           (0.019, 0.119), (0.019, 0.08)]
    path(g, (0, 0), [("M", (0.019, 0.05)), ("L", (0.019, 0.019)), ("A", (-0.019, 0.019))] +
         [("L", p) for p in pts], NO_FILL, lt=3, filled=0, gid="GPath2")
    return g


# ---- the cases test_dravik builds ----

BEECH, DARK, LIGHT, WHITE = rgb(222, 184, 135), rgb(60, 62, 66), rgb(236, 216, 172), rgb(250, 250, 250)


def cases():
    return {
        "carcass-plain": carcass(0, 0, 0, 0.8, 0.5, 1.2, 0.016, 0, 0, 0, 0, 0, BEECH, BEECH, DEFAULT),
        "carcass-full": carcass(0.1, 0.02, 0.03, 0.6, 0.4, 0.768, 0.016, 1, 1, 0, 1, 3, WHITE, DARK,
                                LIGHT),
        "carcass-pointed": carcass(0, 0, 0, 0.8, 0.4, 1.0, 0.016, 1, 0, 1, 0, 2, BEECH, BEECH,
                                   DEFAULT),
        "door-solid": door(0.6, 0.8, 0, 0.4, 0, 3, 1, 0, 0, BEECH),
        "door-solid-inset-bar": door(0.6, 0.8, 0.1, 0.4, 0.02, 15, 0, 0, 1, DARK),
        "door-solid-open": door(0.6, 0.8, 0, 0.4, 0, 4, 0, 1, 1, BEECH),
        "door-glass": glass_door(0.5, 1.2, 0, 0.35, 0, 0.016, 1, 1, 0, LIGHT),
        "door-glass-17-left": glass_door(0.5, 0.4, 0, 0.35, 0, 0.016, 17, 1, 0, LIGHT),
        "door-glass-17-right": glass_door(0.5, 0.4, 0, 0.35, 0, 0.016, 17, 0, 0, LIGHT),
        "door-glass-open": glass_door(0.5, 1.2, 0, 0.35, 0, 0.016, 2, 0, 1, LIGHT),
        "door-double-tall": double_door(0.8, 1.6, 0, 0.5, 0, 0.016, 6, 0, 0, 0, BEECH),
        "door-double-bar-inset": double_door(0.8, 0.7, 0, 0.5, 0, 0.016, 15, 0, 0, 1, DARK),
        "door-double-16-open-left": double_door(0.8, 1.0, 0, 0.5, 0, 0.016, 16, 0, 1, 0, BEECH),
        "door-double-knobs-open-both": double_door(0.8, 1.0, 0, 0.5, 0, 0.016, 3, 1, 1, 0, BEECH),
        "door-double-glass-17": double_glass(0.8, 1.2, 0, 0.35, 0, 0.016, 17, 0, 0, LIGHT),
        "door-double-glass-open-right": double_glass(0.8, 0.4, 0, 0.35, 0, 0.016, 2, 1, 0, LIGHT),
        "door-sliding": sliding(1.2, 0.8, 0, 0.4, 0, 0.016, 0, 0, DARK),
        "door-sliding-both": sliding(1.2, 0.8, 0, 0.4, 0, 0.016, 1, 1, LIGHT),
        "glass-marks": marks(0.2, 0.4, 0.3, 13),
        "knob": knob(0.1, 0.4, 0.2, DARK),
        "drawer-pull": drawer_pull(0.3, 0.416, 0.1, BEECH),
        "stem-knob": stem_knob(0.3, 0.416, 0.15),
        "long-bar": long_bar(0.6, 0.3, 0.4, 0.02, BEECH),
        "bar-lying": bar(0.3, 0.4, 0.2, BEECH, 0),
        "bar-vertical": bar(0.3, 0.4, 0.5, DARK, 1),
        "glass-handle": glass_handle(0.468, 0.366, 0.6, LIGHT),
        "tall-handle": tall_handle(0.4, 0.516, 0.16, DARK),
        "drawer-front-2": drawer_front(0.6, 0.3, 0.016, 0.4, 0.016, 1, 2, BEECH),
        "drawer-front-3": drawer_front(0.6, 0.3, 0.016, 0.4, 0.316, 0, 3, DARK),
        "drawer-front-4": drawer_front(0.6, 0.3, 0.016, 0.4, 0.016, 1, 4, LIGHT),
        "drawer-front-7": drawer_front(0.6, 0.3, 0.016, 0.4, 0.016, 1, 7, BEECH),
        "drawers-0": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 0, 1, 0, BEECH),
        "drawers-1-layout1": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 1, 3, 1, BEECH),
        "drawers-2": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 2, 3, 0, BEECH),
        "drawers-3": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 3, 2, 0, DARK),
        "drawers-5": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 5, 3, 0, BEECH),
        "drawers-6": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 6, 2, 0, LIGHT),
        "drawers-8": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 8, 3, 0, BEECH),
        "drawers-9": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 9, 4, 0, DARK),
        "drawers-10": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 10, 3, 0, BEECH),
        "drawers-11-layout1": drawers(0.568, 0.768, 0.016, 0.4, 0.016, 11, 2, 1, BEECH),
        "hanger-25d": hanger25d(DARK),
        "hanger-outline": hanger_outline(),
    }


# ---- comparing ----

def same_line(want, got):
    a, b = want.split(), got.split()
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if x == y:
            continue
        try:
            if abs(float(x) - float(y)) > TOL:
                return False
        except ValueError:
            if x.lower() != y.lower():
                return False
    return True


def read_dump(path):
    sections, name = {}, None
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("== "):
                name = line[3:]
                sections[name] = []
            elif name is not None:
                sections[name].append(line)
    return sections


def read_colour(db, name):
    with open(db, encoding="latin-1") as f:
        m = re.search(r'\("%s"\s+(\d+)\s+(\d+)\s+(\d+)\)' % re.escape(name), f.read())
    if not m:
        sys.exit("%s: no standard colour %s" % (db, name))
    return rgb(*(int(v) for v in m.groups()))


def main():
    global CHROME, MILKGLASS
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    CHROME = read_colour(sys.argv[2], "Chrome")
    MILKGLASS = read_colour(sys.argv[2], "MilkGlass")
    dumps = read_dump(sys.argv[1])
    faults = 0
    for name, tree in cases().items():
        want = tree.lines()
        got = dumps.get(name)
        if got is None:
            print("%s: not written by the test" % name)
            faults += 1
            continue
        diffs = [(i, w, g) for i, (w, g) in enumerate(zip(want, got)) if not same_line(w, g)]
        if len(want) != len(got):
            diffs.append((min(len(want), len(got)), "%d lines" % len(want), "%d lines" % len(got)))
        if diffs:
            faults += 1
            print("%s: %d difference(s)" % (name, len(diffs)))
            for i, w, g in diffs[:4]:
                print("  line %d\n    want %s\n    got  %s" % (i + 1, w.strip(), g.strip()))
    print("%d case(s), %d differ" % (len(cases()), faults))
    return 1 if faults else 0


CHROME = MILKGLASS = 0

if __name__ == "__main__":
    sys.exit(main())
