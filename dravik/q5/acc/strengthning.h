// Strength: the chrome lattice bar hung under a shelf of the series on the shelf's Strength line,
// as wide as the shelf it snaps to less the clearance between the shelf's end rods. It snaps only
// where that width is one of the catalogue widths of StrengthningWidths; its 3D place runs along
// its line over the shelf's depth.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct SnapperClass;

void InitStrengthClass();
SnapperClass* SelectStrength(const char* toolboxPkg, int32_t a, int32_t b);

// The bar's width under a carrier of the width: 2 cm less.
double DravikQ5StrengthWidthFor(double carrierWidth);
// 1 when the width in whole centimetres is a "width" of StrengthningWidths of DravikQ5.
int32_t IsStrengthWidth(double width);
// The 2.5D drawing: the lower rail, the diagonals between it and the top plate, the top plate.
Graph* BuildStrengthGraph(double w, double d, double h, rgb colour);
Graph* NewStrengthGraph(double w, double d, double h, rgb colour);
Graph* BuildStrengthIcon(double w, double d, double h, rgb colour);
// The one snap "center" at the origin, angle 3pi/2, on the shelves' Strength lines.
Snap* MakeStrengthSnaps(Snap* list);
// The fraction of the way along a line of the length at the distance from its first point; 0 for
// a line of no length.
double DravikQ5AlongLine(double distance, double length);
