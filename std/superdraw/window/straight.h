// The windows set into the superdraw walls: BasicWindow (the house defaults a new opening takes,
// the divisions of old drawings, the height's floor, the wall-parts switch), StraightWindow (three
// clicks on a wall line: start, width, depth and side; five handles; dragged along the walls) and
// its kinds DividedWindow, EllipticalWindow and OpenRectWindow; WindowSelect, the house page's
// entry that inserts the kind of the house defaults.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

namespace superdraw {

void InitBasicWindow();
void InitStraightWindow();
void InitDividedWindow();
void InitEllipticalWindow();
void InitOpenRectWindow();
void InitStraightWindowStretchClass();
void InitWindowSelect();

// The house defaults onto a new opening (what the enter of a window does before its state).
void ApplyWindowHouseDefaults(Snapper* window);
// The enter of every opening: the SpdBasic state, then the house defaults, reshaped.
intptr_t EnterBasicWindow(Snapper* window, PointValue p, int32_t flag);
// The smallest depth magnitude of an opening: edge depth and inner frame depth for a window.
double GetWindowMinDepth(const Snapper* window);
// A new window of the kind ("DividedWindow", "EllipticalWindow", "OpenRectWindow") committed
// at the place with the source's own properties; null for another name or a bad size.
Snapper* InsertStraightWindow(const char* kind, PointValue position, double rotation, double width,
                              double depth, Snapper* source);

}  // namespace superdraw
