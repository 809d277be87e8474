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
// The new wall's first drag by the stretched end keeps its length: the end where the wall started
// (at the matched snap, else the far end's up corner) stays, and the drag only turns the wall,
// its angle rounded as the angle step wants about the reference angle. Ends with the release.
void KeepTypedWallLength(Snap* stretched, Snap* matched, double reference);
