// The 3D form of an imported drawing's block, for the 3D view, its previews, renders and 3D
// exports: only the entities whose layer is switched to 3D take part. Lines, arcs and polylines
// with a thickness become the walls they sweep, circles with a thickness closed cylinders, 3D
// faces (while they are shown) faces, polygon meshes and polyface meshes (while 3D faces are
// shown) faces, everything else thin lines; each layer's lot carries the layer's surface. And the
// developer's Viz3I export of the faces: a block "Block" of one mesh a layer, named after the
// layer, equal corners merged.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/t3d/material3d.h"

struct Snapper;
struct Viz3IEntity;
class CEntBase;

// What one conversion made, for the tests.
struct DwgBody3DCount {
    int64_t faces = 0;      // polygons of the meshes
    int64_t lines = 0;      // thin line pieces
    int64_t cylinders = 0;  // thick circles, closed
};

// The block's 3D shape in the plan's 3D frame (x, y of the plan, z down from the object's
// elevation), or 0 when nothing of it is shown in 3D. A drawing point (x, y, z) lies at
// (ox + s x, oy - s y, -s z) before the object's placement, s the block's scale and (ox, oy) its
// offset.
Obj3D MakeDwgBlockBody3D(Snapper* obj, DwgBody3DCount* count = nullptr);
// The class's get3D slot.
intptr_t DwgBlockGet3D(Snapper* obj, int32_t quality);
// The Viz3I block of the entity's faces in drawing units times the scale (y and z turned round);
// null when it has none.
Viz3IEntity* MakeDwgEntityViz3I(const CEntBase* entity, double scale);
// Written to the path (binary for a ".3dc" name); false when nothing was written.
bool WriteDwgBlockViz3I(const Snapper* obj, const std::string& path);
