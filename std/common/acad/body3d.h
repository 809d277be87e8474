// The 3D form of an imported drawing, for the 3D view, its previews and renders: 3D faces,
// polygon and polyface meshes become meshes, entities with a thickness become the faces they
// sweep, filled traces and solids flat faces (boxes when thick), lines and curves thin lines and
// texts the 3D kernel's stroke-font texts. Each layer's 3D mode applies: as drawn, left out, or
// every entity without thickness extruded from the layer's floor to its height. What takes its
// colour from its layer takes that layer's surface (the object's own, else the layers' holder's:
// a colour, a material or a texture); the others their own colour. The same walk, limits and
// self-insert guard as the plan graph.
#pragma once

#include <cstdint>

#include "kernel/t3d/material3d.h"

struct Snapper;
struct ACad3Data;

// A layer's 3D mode (its show3D value).
enum ACad3Layer3DMode : int32_t {
    kACad3LayerAsDrawn = 0,
    kACad3LayerLeftOut = 1,
    kACad3LayerExtruded = 2,
};

// What one conversion made, for the tests and the developer console.
struct ACad3Body3DCount {
    int64_t faces = 0;  // polygons of the meshes
    int64_t lines = 0;  // thin line pieces
    int64_t texts = 0;
    int64_t bodies = 0;  // ACIS bodies given the converter's model
};

// The object's 3D shape in the plan's 3D frame (x, y of the plan, z down from the object's
// elevation); 0 when it holds no loaded drawing, its drawing is not shown in 3D, or nothing of
// it converts. The drawing point (x, y, z) lies at (s x, -s y, -s z) before the object's
// placement, s the drawing's unit times its scale.
Obj3D MakeACad3Body3D(Snapper* obj, ACad3Body3DCount* count = nullptr);
// The same of a value alone, in the plan's frame at the drawing's own place.
Obj3D MakeACad3DataBody3D(ACad3Data* data, ACad3Body3DCount* count = nullptr);
// The developer's Viz3I export (".3d" text, ".3dc" binary by the name): one block named after
// the drawing's file with one mesh of faces per layer and the ACIS bodies' models; the number of
// meshes and bodies, 0 when nothing was written.
int32_t WriteACad3Viz3I(Snapper* obj, const char* path);
int32_t WriteACad3DataViz3I(ACad3Data* data, const char* path);
// The class's get3D slot.
intptr_t ACad3Get3D(Snapper* obj, int32_t quality);
