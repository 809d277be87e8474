// GableBack, the base of the accessories mounted on the back edge of a gable (the wall holders):
// they hang on an upright line like the gable accessories, take no side, block nothing, need
// 0.183 of line above them and carry the plan object of a compact-series upright too.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snapper;

void InitGableBackClass();
int32_t DravikQ5IsGableBack(Snapper* obj);
PointValue DravikQ5GableBackPlanPos(Snapper* acc);
Snapper* DravikQ5UprightOwner(Snapper* obj);
void DravikQ5RebuildUprightOwner(Snapper* obj);
// 0 when the point lies less than 0.183 above the line's end (exactly 0.183 is allowed).
int32_t DravikQ5GableBackPosTest(Snapper* acc, Attach* line, double x, double y);
