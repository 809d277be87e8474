// The furnished room, a scene of primitives and named states shared by the tests and ./bench:
// a room of 5 x 4 x 2.5 m (metres) with floorboards, a window, six shelving and wardrobe units,
// a table with four chairs, a glass vitrine, chrome handles and two lamps. The shared states must
// be registered (InitStates3D).
#pragma once

#include "kernel/t3d/material3d.h"

struct pseq;

// Appends the room's top-level primitives (handles carried as pointers) to the sequence.
void BuildFurnishedRoom(pseq* primitives);
