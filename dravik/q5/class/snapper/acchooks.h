// What the accessory bases of the series ask of the parts that build on them: the wall holders
// of the accessory pages (hung on a wall-hung upright beside a cabinet or shelf) and the 2.5D
// sections' depth offset and neighbour-move switch. Unset: no wall holder is put or taken away,
// the depth offset is 0 and the switch is left as it is.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snap;
struct Snapper;

struct DravikQ5AccHooks {
    // Wall holders on the wall-hung uprights at the heights between a and b of the object.
    void (*updateWandHoldersOnConnect)(Snapper* obj, Snapper* other, PointValue a, PointValue b);
    void (*updateWandHoldersOnDisconnect)(Snapper* obj, Snapper* other, Snap* snap);
    // The depth offset of a 2.5D section's lines.
    double (*runOffset25D)(Snapper* section);
    // Whether 2.5D sections move their neighbours along.
    void (*setRefNeighbourMove)(int32_t on);
};
void DravikQ5SetAccHooks(const DravikQ5AccHooks& hooks);
const DravikQ5AccHooks& DravikQ5GetAccHooks();

void DravikQ5UpdateWandHoldersOnConnect(Snapper* obj, Snapper* other, PointValue a, PointValue b);
void DravikQ5UpdateWandHoldersOnDisconnect(Snapper* obj, Snapper* other, Snap* snap);
double DravikQ5AccRunOffset25D(Snapper* section);
void DravikQ5AccSetRefNeighbourMove(int32_t on);
