// The carcass of a cabinet in the 2.5D view: back, bottom, sides with their front edges, an
// optional middle divider, shelves and the top, each part in a group of its gid so that the
// sections give every part its drawing order; and a sheet whose front comes forward to a point.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;

// W the outer width, D the outer depth, H from the top face of the top sheet (z0) to the top face
// of the bottom sheet, T the sheet thickness; n shelves. A top colour of the default kind takes
// the body colour.
Graph* DravikNewCabinetBodyGraph(double x0, double y0, double z0, double W, double D, double H,
                                 double T, int32_t topEdge, int32_t centre, int32_t pointed,
                                 int32_t shortSides, int32_t n, rgb shelfColour, rgb bodyColour,
                                 rgb topColour);
// A sheet w wide, d deep and t thick at (x, y, z) whose front edge comes forward 0.1 to a point
// at mid-width.
Graph* DravikNewPointedSheetGraph(double w, double d, double t, double x, double y, double z,
                                  rgb fill, int32_t outline);

// The neighbours left and right (past edges) update their activation and their elevation
// objects their state, after a plan section changed.
void DravikReshapeNeighbors(Snapper* section);
