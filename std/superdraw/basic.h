// The superdraw package's shared services that other packages use before the superdraw shapes
// exist: the snapping tolerance of a shape (8 mm on paper, 4 mm for the trim tool), the shared
// set and feature filter of the snapping searches and the line band that lines pick by (the sizes
// meant at 1:50 scale by std/common/viewzoom.h). The shapes themselves are in
// std/superdraw/shape.h and the files beside it.
#pragma once

#include "kernel/basic/hash.h"

struct Snapper;
struct Graph;
struct FeatureFilter;

// 0 for an object that is not fully alive or without a current view; else the view's scale
// denominator times 0.004 for a TrimLine and 0.008 for anything else.
double GetSpdSnapTolerance(Snapper* obj);
// The shared candidate set and feature filter of the snapping searches, made on first use and
// freed when the program ends; every search resets them.
HashSet* GetSpdSnapObjMap();
FeatureFilter* GetSpdSnapFeature();
// A new graph of one rectangle from (0, -0.1), length by 0.2.
Graph* NewLineBandGraph(double length);
