// The cabinet builders the compact series shares with the main series' cabinets: the pick shape
// of a two-door cabinet (carcass and both doors open), the attaches of a chest or cabinet front
// (the drawing centre it carries and the shelf line on its top), and the shelf line and picture
// of a loose cabinet shelf. Every builder works with or without its object (the class templates
// pass none) and leaves the shared projection at rest.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snapper;

// The carcass w x d x h and both doors open at full height, all in palette colour 30: door types
// 1, 2 and 17 a glass pair, 3 to 6, 15 and 16 a solid pair, 13 the sliding pair, others none.
// Neither the first argument nor the object is read.
Graph* TiskelNewDoorCabinetPickGraph(void* unused, Snapper* obj, double w, double d, double h,
                                     int32_t doorType);
// The point DrawCenter at the bottom front centre (w/2, d, h), snap type Draw, carrying what is
// connected there; the line ShelfHor across the top at half depth, Q5ShelfLineH, zgroup
// horizontal. With a list given the two are updated in place; answers the first.
Attach* TiskelMetalChestAttaches(Attach* list, Snapper* obj, double w, double d, double h);
// The shelf's line ShelfHor from (-w/2, d/2, 0) to (w/2, d/2, 0), Q5ShelfLineH, zgroup ShelfAcc:
// what every loose board of the small series carries its accessories on.
Attach* TiskelMakeShelfHorAttach(Attach* list, Snapper* obj, double w, double d, double t,
                                 rgb colour);
// The cabinet shelf's attaches: its ShelfHor line.
Attach* TiskelCabShelfAttaches(Attach* list, Snapper* obj, double w, double d, double t,
                               rgb colour);
// A loose shelf: nothing without an object or for a virtual one; the pointed sheet for a V shape;
// else one box from x -w/2 to w/2, y 0 to d, z 0 to t in the colour.
Graph* TiskelNewCabShelfGraph(void* unused, Snapper* obj, double w, double d, double t, rgb colour);
