// What the wall package's classes share: the BasicClass slots they set beyond the standard
// ones, and the walls standing on one of a wall's side lines.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"

struct Snapper;

enum WallSlot : int32_t {
    kWallSlotExit = 12,
    kWallSlotMoveNeighbors = 44,
    kWallSlotStretchable = 46,
    kWallSlotDoSnap = 47,
    kWallSlotAnimateWidth = 49,
    kWallSlotAnimateDepth = 50,
    kWallSlotLimitRot = 57,
    kWallSlotBeginDisplay = 90,
    kWallSlotStretchBreak = 102,
    kWallSlotStretchMend = 103,
    kWallSlotUpdateAttaches = 111,
    kWallSlotGet3D = 124,
    kWallSlotExtendStretchActiveSnaps = 134,
    kWallSlotFirstDropStretch = 170,
};

// One wall standing on a side line: its distance from the line's start and its extents.
struct WallLineItem {
    Snapper* wall;
    double dist;
    double upThick;
    double downThick;
};
std::vector<WallLineItem> GetWallLineItems(Snapper* wall, EnumSym lineName);
