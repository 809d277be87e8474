// Polygon extrusion: a polygon gathered point by point becomes a side mesh with optional caps.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/t3d/material3d.h"

struct Graph;

void AddExtrudePoint3D(double x, double y, double z);
void ReverseExtrudePolygon3D();
// The side mesh, the bottom and top caps when asked, as one group; consumes the polygon. A
// corner that turns by more than the crease angle (radians) gets its own vertices.
Obj3D ExtrudePolygonMesh(double dx, double dy, double dz, int32_t bottom, int32_t top,
                         double creaseAngle, int32_t closed);
void FreeExtrusion3D();
// The path node of the graph with that id, its arcs walked by the step angle (radians), as an
// open band of that height up from it (walked backwards with reverse: the other side); a corner
// that turns by more than the crease angle gets its own vertices. Null, reported, when the graph
// has no such node; with deleteGraph the graph is deleted in every case.
Obj3D ExtrudeGraphPath3D(Graph* graph, EnumSym id, double step, double height, int32_t reverse,
                         double creaseAngle, int32_t deleteGraph);
