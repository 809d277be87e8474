// The IsometricView marker: a plan marker placed and stretched like a rectangle, drawn dashed
// with a base line along its front edge ending in two inward arrow heads; left out of printing
// and removed by a double click (one undo step).
#pragma once

struct Graph;
struct Snap;

void InitIsometricViewClass();
Graph* IsometricViewGraph(double width, double depth);
Graph* IsometricViewOutline(double width, double depth);
Snap* IsometricViewSnaps(Snap* list, double width, double depth);
