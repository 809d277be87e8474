// Turning a wall about its far end by an end handle, entered by a sideways shake while the handle
// stretches the wall.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snap;
struct SnapClass;

// 1 for the wall's left or right handle while the canvas is in a turning mode (6 or 7).
int32_t IsTurningEnd(const Snap* snap);
// The pointer's distance from the wall's axis through the pivot of the handle's turn, signed.
double GetWallTurnOffset(Snap* snap, PointValue pointer);
// The handle slots of WallStretchClass: press, drag, release, the step onto an attach and hover.
void SetWallTurnSlots(SnapClass* klass);
