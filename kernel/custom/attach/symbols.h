// The properties of accessories on attach lines and of the lines' owners (package "ZR"): the
// extents and margins of an accessory above and below its snap point, its front, its blocked-hole
// kind, the floor and roof settings of a placement, the blocked holes of a line owner and the
// owner's cache of up/down lists.
#pragma once

#include "kernel/basic/enum.h"

namespace zap {
extern property UpMargin, DownMargin, UpThick, DownThick, StandOnThick, MinUpMargin, MinDownMargin,
    HangDownThick, StandOnMargin, HangDownMargin, LineStepFloorOffset, LineStepRoofOffset,
    FrontUpThick, FrontDownThick, CheckBlocked, AutoInvalidate, LineStepFloor, LineStepRoof,
    LineStepFloorFront, LineStepRoofFront, SingleTypeEdges, IgnoreStepWhenClose, HasFront,
    ConsiderFrontOnly, IgnoreMargins, BlockedHoles, CachedUpDown;
}  // namespace zap

// Registers them (with the cache's free method, never saved) unless this run's symbol registry
// has them already.
void EnsureAttachLineSymbols();
