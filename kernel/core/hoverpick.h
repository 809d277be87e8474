// A pick for the pointer's rest (its tip), not for a press: objects whose picks are known to be
// slow may let it pass rather than hold the pointer up.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct View;
struct Snapper;
struct Snap;

void PickAtModelPointHovering(View* view, PointValue p, Snapper** obj, Snap** snap);
// 1 while such a pick runs.
int32_t IsHoverPicking();
