// The 3D form of a DwgBlock: the 3D faces, polygon meshes and polyface meshes of the entity it
// shows become meshes of the renderer, one a layer and colour in that colour, while 3D faces are
// shown ("ACadShow3DFaces"); and the developer's Viz3I export of them: a block "Block" of one
// mesh a layer, named after the layer, equal corners merged.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/t3d/material3d.h"

struct Snapper;
struct Viz3IEntity;
class CEntBase;

// The object's 3D shape in the plan's 3D frame (x, y of the plan, z down from the object's
// elevation); 0 when it shows no such entity. *faces counts the polygons.
Obj3D MakeDwgBlockBody3D(Snapper* obj, int64_t* faces = nullptr);
// The class's get3D slot.
intptr_t DwgBlockGet3D(Snapper* obj, int32_t quality);
// The Viz3I block of the entity's faces in drawing units times the scale (y and z turned round);
// null when it has none.
Viz3IEntity* MakeDwgEntityViz3I(const CEntBase* entity, double scale);
// Written to the path (binary for a ".3dc" name); false when nothing was written.
bool WriteDwgBlockViz3I(const Snapper* obj, const std::string& path);
