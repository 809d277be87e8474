// Polygon extrusion: a polygon gathered point by point becomes a side mesh with optional caps.
#pragma once

#include <cstdint>

#include "kernel/t3d/material3d.h"

void AddExtrudePoint3D(double x, double y, double z);
void ReverseExtrudePolygon3D();
// The side mesh, the bottom and top caps when asked, as one group; consumes the polygon. A
// corner that turns by more than the crease angle (radians) gets its own vertices.
Obj3D ExtrudePolygonMesh(double dx, double dy, double dz, int32_t bottom, int32_t top,
                         double creaseAngle, int32_t closed);
void FreeExtrusion3D();
