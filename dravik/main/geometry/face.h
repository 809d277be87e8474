// What every 2.5D builder of the product shares: the model axes (x along the width, y from the
// back towards the front, z downward from the top), the oblique view of the shared projection
// context, one face and one box drawn as filled paths, and the outline rule.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Graph;

// The three faces the view shows: a top (w along x, d along y), a front (w along x, d downward)
// and a left side (w downward, d along y).
enum DravikFace : int32_t {
    kDravikFaceTop,
    kDravikFaceFront,
    kDravikFaceSide
};

// An outline left at the path's default colour.
constexpr int32_t kDravikNoOutline = -1;

// The palette index of the outline of a face filled with the colour: black on light, light grey
// on dark.
int32_t DravikContrast(rgb colour);

// The drawing of a model point with the shared context at rest.
PointValue DravikProjectPoint(double x, double y, double z);

// One filled face, line type 4, at the model corner (x, y, z); answers its path. The context is
// at rest before and after.
Graph* DravikAddFace(Graph* parent, double x, double y, double z, DravikFace face, double w,
                     double d, rgb fill, int32_t outline);
// The same face in any plane: the context turned by (a, b, c) about the corner, with the line
// type given.
Graph* DravikAddTurnedFace(Graph* parent, double x, double y, double z, double a, double b,
                           double c, double w, double d, rgb fill, int32_t lineType,
                           int32_t outline);
// The same face without a fill colour of its own.
Graph* DravikAddTurnedOutline(Graph* parent, double x, double y, double z, double a, double b,
                              double c, double w, double d, int32_t lineType);
// A box of extents a (x), b (y), c (z downward) as its top, front and left faces.
void DravikAddBox(Graph* parent, double x, double y, double z, double a, double b, double c,
                  rgb fill, int32_t outline);
// A group at the origin, unturned and unscaled.
Graph* DravikAddGroup(Graph* parent, EnumSym id);

// A filled path at the drawing of (x, y, z) traced by lines to the model points given relative to
// it (the first line to the location itself): the outline index first, then the fill.
struct DravikPoint3 {
    double x, y, z;
};
Graph* DravikAddTracedPath(Graph* parent, DravikPoint3 at, const DravikPoint3* points, int32_t n,
                           rgb fill, int32_t outline);
