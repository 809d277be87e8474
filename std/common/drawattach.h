// Draw attach points: the one family of point attaches of snap type "ZR:snaptype(Draw)" through
// which 2D drawing shapes hang on the outline of other objects (walls, pillars, stairs, pictures,
// solids, products and the drawing package's own shapes), with the functions that carry the shapes
// along when the outline grows and release them around a stretch. Every Draw attach is named and
// grouped alike ("ZR:zname(DrawLeft)" in "ZR:zgroup(DrawLeft)" ...) and carries what hangs on it.
// The builders make new attaches, or, while the kernel's attach reshape runs (BeginAttachReshape),
// update the existing ones of the list in the same order. They keep no state. They belong to the
// standard package, below the drawing package and every package whose outlines carry shapes.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"

struct Attach;
struct Snapper;

// The nine attaches of a rectangle w wide: left, right, up, down, the four corners and the centre.
// With flag 0 it spans y from 0 to d, with any other flag it is centred on the x axis.
Attach* MakeDrawAttaches(int32_t flag, double w, double d);
// Carries what hangs on the nine attaches of a rectangle grown by dw and dd (its local axes): each
// attach's objects move by that attach's place in a dw by dd rectangle, turned by the snapper's
// rotation, and turn by angle.
void MoveDrawAttachConnected(Snapper* obj, int32_t flag, double dw, double dd, double angle);
// Marks (flag 1) or unmarks (0) broken every connection of the snapper in the Draw zgroups, on both
// ends, so that attached drawing shapes neither follow nor block a stretch.
void BreakDrawConnects(Snapper* obj, int32_t flag);
// The single centre attach at the origin; with an object its existing one is placed again.
Attach* MakeCenterDrawAttach(Snapper* obj);
// The same under the given name, with or without the carry flag: texts keep the unnamed, uncarried
// centre their drawings were made with.
Attach* MakeCenterDrawAttach(Snapper* obj, EnumSym name, bool carry);
// The four corners of the rectangle whose up-left corner is (x, y).
Attach* MakeCornerDrawAttaches(double x, double y, double w, double d);
// Carries what hangs on the four corners: (x, y) is the change of the up-left corner, w and d those
// of the width and depth.
void MoveCornerDrawAttachConnected(Snapper* obj, double x, double y, double w, double d,
                                   double angle);
// The corners of a curved band about the origin whose centre line has radius r, b wide, from
// direction a1 to a2 (radians), after its centre "DrawCenter".
Attach* MakeArcDrawAttaches(double r, double b, double a1, double a2);
