// What the accessory bases of the series ask of the accessory pages that build on them: the wall
// holders hung on a wall-hung upright beside a cabinet or shelf. Unset: no wall holder is put or
// taken away.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snap;
struct Snapper;

struct DravikQ5AccHooks {
    // Wall holders on the wall-hung uprights at the heights between a and b of the object.
    void (*updateWandHoldersOnConnect)(Snapper* obj, Snapper* other, PointValue a, PointValue b);
    void (*updateWandHoldersOnDisconnect)(Snapper* obj, Snapper* other, Snap* snap);
};
void SetDravikQ5AccHooks(const DravikQ5AccHooks& hooks);
const DravikQ5AccHooks& GetDravikQ5AccHooks();

void DravikQ5UpdateWandHoldersOnConnect(Snapper* obj, Snapper* other, PointValue a, PointValue b);
void DravikQ5UpdateWandHoldersOnDisconnect(Snapper* obj, Snapper* other, Snap* snap);
