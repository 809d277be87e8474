// Wand2Gable, the tool piece that switches one end of a section between standing on a gable and
// hanging on the wall rail (one undo step, the gable's accessories placed again, a line block
// left on a new rail end), and WandLineBlock, the invisible blocker on an upright line that the
// placement tests count as an obstacle. Also the hooks of the series core that these and the
// accessory holders fill.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

void InitWand2GableClass();
void InitWandLineBlockClass();
int32_t IsWandLineBlock(Snapper* obj);

// 1 when the shared gable at that end of the plan section belongs to the neighbour: the section
// does not own it and stands on the neighbour there.
int32_t DravikQ5GableOwnedByNeighbour(Snapper* section, int32_t left);
// The accessories on the shared gable of the end (on the twin's line, the neighbour twin's line
// facing it and at the twin's top attach of that end) placed again, with or without the line
// blocks; the gable-update depth raised meanwhile. Answers 0.
int32_t RefreshWandGable(Snapper* twin, Snapper* section, Snapper* neighbourTwin,
                         Snapper* neighbour, int32_t left, int32_t withLineBlocks);
// A new line block on the twin's LeftVert (left) or RightVert line at the point.
void ImportWandLineBlock(Snapper* twin, PointValue point, int32_t left);

// Fills the calls of the series core and bases that the wall-rail pieces answer.
void DravikQ5RegisterWallRailHooks();
