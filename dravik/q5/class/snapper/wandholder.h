// WandAccHolder, the bracket an accessory rests on where its section hangs on the wall rail: the
// series' vertical accessories put one at each rail end when they connect to a 2.5D section, the
// brackets no accessory carries any more go when one leaves, and brackets of another reach at a
// height forbid an accessory there. Listed as "Q5 WandHolder<reach in cm>".
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snap;
struct Snapper;

void InitWandAccHolderClass();
int32_t IsWandAccHolder(Snapper* obj);
// The holder's one left snap on an upright line (inactive; made, or the list's reshaped in place),
// in the left zgroup when asked; the wall line block has it without the group.
Snap* MakeWandAccHolderSnaps(Snap* list, int32_t withGroup);

// The reach of the accessory at its left and right end: its depth, or for a tapering flexi
// shelf (0.6, 0.383) at depth 0.383 and (0.383, 0.25) otherwise, swapped when it is a left one.
void GetAccEndDepths(Snapper* acc, double* left, double* right);
// After the accessory connected to the section: a bracket at each rail end at the height of the
// point of that end, unless one is there already on the gable's line or on the neighbour's line
// facing it. Sections that are no 2.5D shelf or corner sections are left alone.
void InsertWandAccHolders(Snapper* acc, Snapper* section, PointValue left, PointValue right);
// After the accessory left the section: the brackets near its height on both gables (and the
// neighbours' facing lines) that no accessory carries any more are removed.
void RemoveWandAccHolders(Snapper* acc, Snapper* section, Snap* snap);
// A bracket no accessory carries (on its line or the facing one) is removed; 1 when it stays.
int32_t CheckWandAccHolderSupport(Snapper* holder);
// 1 when brackets forbid the accessory at the point of the line: a bracket of another reach at the
// same height on a rail end, or the place tested with a bracket's extents is not free of brackets
// and wall line blocks. The accessory's own extents are not touched.
int32_t IsWandHolderBlocked(Snapper* acc, Attach* line, PointValue point, int32_t leftOnRail,
                            int32_t rightOnRail);
// The extents a bracket takes on its line: 0.001 above and 0.0915 * 1.5 below its place.
constexpr double kWandHolderUpThick = 0.001;
constexpr double kWandHolderDownThick = 0.0915 * 1.5;
