// The parts of a split imported drawing: "ACad3Block" objects, each holding a few entities of a
// drawing (usually one), placed where the drawing showed them, so that they can be moved,
// deleted and exploded one by one.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct ACad3Ent;
struct pseq;

void InitACad3BlockClass();
// The parts' snap class.
void InitACad3BlockSnapClass();
int32_t IsACad3Block(const Snapper* obj);

// An entity's own coordinates scaled about the drawing's origin, as an insert with these scale
// factors draws it; a mirror (sx * sy < 0) turns arcs, bulges and nested inserts over.
void ScaleACad3Entity(ACad3Ent* ent, double sx, double sy, double sz);

// The drawing object's entities, one block each, in its place; the 3D faces gathered into one
// block when mergeFaces is set. The drawing object goes. With select the blocks become one
// multi-selection. The number of blocks made.
int32_t SplitACad3IntoBlocks(Snapper* acad3, int32_t select, int32_t mergeFaces);
// The block's inserts, one block per entity of each inserted definition; the other entities go
// with the block. The number of blocks made.
int32_t ExplodeACad3Inserts(Snapper* block);
// The block's lines, arcs, circles and light polylines as superdraw lines and arcs in their
// colours; the block goes. The number of shapes made.
int32_t ExplodeACad3BlockToShapes(Snapper* block);

// The colour entry of drawings and parts: the object's own surfaces, one a layer its entities
// (and those of the blocks they insert) are drawn on, each in its layer's colour; the number made.
// Nothing changes for an object that has surfaces.
int32_t FillACad3ObjSurfaces(Snapper* obj);
// The selected drawing or part gets its surfaces and the surface window opens on it; the window's
// OK or Apply is the undo step.
void ChangeACad3Color();
// The colour entry at the end of a drawing's or part's context menu, unless the selection's own
// entry comes for it.
void AppendACad3ColorItem(Snapper* obj, pseq* items);

// The part's graph in the plan as graph-definition text, its straight segments chained into one
// path when they close (the developer's entry prints it on the console).
std::string ACad3BlockGraphText(Snapper* block);

// The Edit menu's entries of a selected drawing (its set-up) or part (its explodes).
void InstallACad3MenuHooks();

// What makes superdraw shapes (the superdraw package registers it).
struct ACad3ShapeMakers {
    Snapper* (*line)(PointValue start, PointValue end, rgb colour);
    Snapper* (*arc)(PointValue centre, double radius, double start, double end, rgb colour);
};
void SetACad3ShapeMakers(const ACad3ShapeMakers* makers);
