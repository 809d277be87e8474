// The trim tool (TrimLine): a stroke drawn from a press on empty drawing, shown in red, cuts every
// straight line and arc by radius it crosses back to the nearest cut points on either side of
// the crossing: where it meets other shapes, the ends of other shapes lying on it, and its own
// ends. A whole circle without cut points goes; any other arc without them stays. One undo step
// per stroke; a fresh tool follows.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;

// The pieces cut by a stroke through the points (drawing coordinates); the number of shapes cut.
int32_t SketchTrim(const std::vector<PointValue>& stroke, const Snapper* tool);
// The stretch between p and q removed from the line (both on it): deleted, shortened, or split
// into the pieces from its start to the nearer point and from its end to the farther one.
void TrimLinePieceOf(Snapper* line, PointValue p, PointValue q);

void InitTrimLine();
