// The wall corner cabinets with a straight front over WallCornerCabinetBase: the inner one with
// its diagonal front between two wings of the wall cabinets' depth, and its outer twin with the
// front corner chamfered. Dragged free, it takes the kind of the floor corner cabinet below it,
// else of the side of the run the pointer is on; each kind keeps its own remembered size.
#pragma once

#include <cstdint>

struct Snapper;

void InitWallCornerCabinetBaseClass();
// The class initialiser of InnerWallCornerCabinet1 or OuterWallCornerCabinet1, else null.
void (*GetWallCornerCabinetInit(const char* name))();

// The floor corner cabinet under the wall corner cabinet's turned footprint whose centre lies
// nearest to its own (the inner one of two as near), or null.
Snapper* FindFloorCornerBelow(Snapper* cabinet);
