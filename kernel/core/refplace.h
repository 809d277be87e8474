// Placing a new reference object in the drawing: through the automatic insertion, so that it
// snaps to what stands around it as if the user had put it there.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

// Inserts the reference object at the point, or with the flag above the object's group
// (PlaceRefObjAt with the offset).
void PlaceRefObj(Snapper* obj, Snapper* ref, int32_t overGroup, PointValue p, double offset);
// Inserts the reference object at the object's x and the far y of its connected group's bound
// box plus the offset.
void PlaceRefObjAt(Snapper* obj, Snapper* ref, double offset);
// Where PlaceRefObjAt puts it.
PointValue RefPlaceOverGroup(Snapper* obj, double offset);
