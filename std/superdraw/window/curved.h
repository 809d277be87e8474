// The windows set into arc walls: CurvedWindow (three points on the arc, then the wall's
// thickness and side; four handles; dragged along arc walls keeping its arc length) and its kind
// CurvedDividedWindow, which an insertion left without the last click commits.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "std/superdraw/window/curvedgeom.h"

struct Snapper;

namespace superdraw {

void InitCurvedWindow();
void InitCurvedDividedWindow();
void InitCurvedWindowStretchClass();

// A new window of the kind ("CurvedWindow", "CurvedDividedWindow") committed about the centre,
// turned by rotation, with the arc and thickness as given and the source's own properties; null
// for another name or an arc a placed arc could not have.
Snapper* InsertCurvedWindow(const char* kind, PointValue centre, double rotation,
                            const CurvedWindowArc& arc, Snapper* source);
// The reference arc moved to the other face, the wall in its place; 0 for anything but a
// curved window.
int32_t FlipCurvedWindowSide(Snapper* window);

}  // namespace superdraw
