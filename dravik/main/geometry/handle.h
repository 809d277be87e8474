// The small pieces on a cabinet front in the 2.5D view: seven handle models (chrome ones outlined
// by the contrast of the front they sit on), a column of drawer fronts by front style, and one
// overlay drawer front with its inset panel.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;

Graph* DravikNewKnobGraph(double x, double y, double z, rgb colour);
Graph* DravikNewDrawerPullGraph(double x, double y, double z, rgb colour);
Graph* DravikNewStemKnobGraph(double x, double y, double z);
// A bar 0.8 L long centred on cx, for a front L wide.
Graph* DravikNewLongBarHandleGraph(double L, double cx, double y, double z, rgb colour);
Graph* DravikNewBarHandleGraph(double x, double y, double z, rgb colour, int32_t vertical);
Graph* DravikNewGlassHandleGraph(double x, double y, double z, rgb colour);
Graph* DravikNewTallHandleGraph(double x, double y, double z, rgb colour);

// n equal fronts stacked from z0 in the plane y = D inside an opening W by H whose left edge is
// x0; styles 2 to 7 are overlay fronts, 8 set into the carcass, the others plain faces. The
// spare argument is not used.
Graph* DravikNewDrawerFrontsGraph(double W, double H, double x0, double D, double z0, int32_t style,
                                  int32_t n, int32_t layout, int32_t spare, rgb colour);
// One overlay board 0.016 thick with its outer corner at (x - 0.016, y, z - 0.016); styles 2, 3
// and 4 have an inset panel.
Graph* DravikNewDrawerFrontGraph(double w, double h, double x, double y, double z, int32_t first,
                                 int32_t style, rgb colour);
