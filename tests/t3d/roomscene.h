// The furnished room (tests/support/roomplan.h) made of the 3D kernel's primitives and shared
// named states, for the kernel's tests and ./bench. The shared states must be registered
// (InitStates3D).
#pragma once

#include "kernel/t3d/material3d.h"

struct pseq;

// Appends the room's top-level primitives (handles carried as pointers) to the sequence.
void BuildFurnishedRoom(pseq* primitives);
