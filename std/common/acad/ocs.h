// Object coordinate systems of imported entities: planar entities are stored in the plane their
// extrusion direction gives, turned to world coordinates by the arbitrary axis rule of DXF.
#pragma once

#include "std/common/acad/model.h"

// Rows Ax, Ay and N: a point p of the entity's plane lies at p.x Ax + p.y Ay + p.z N.
struct ACad3Ocs {
    ACad3Point ax, ay, n;
};
ACad3Ocs GetOcsMatrix(const ACad3Point& extrusion);
ACad3Point OcsToWorld(const ACad3Ocs& ocs, const ACad3Point& p);
// (p.x, p.y, z) with replace, else (p.x, p.y, p.z + z); the origin for no point.
ACad3Point MakeACad3Point3D(const ACad3Point* p, int32_t replace, double z);
