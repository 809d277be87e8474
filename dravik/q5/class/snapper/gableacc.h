// GableAcc, the base of the series' gable accessories: small parts that hang on one side of an
// upright line of a 2.5D section. The side comes from the pointer (IsLeft); accessories on one
// line block each other side by side by BlockVerticalLines; one that needs a GableHoop gets one
// inserted beside it when that class exists.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snapper;

void InitGableAccClass();

// BlockVerticalLines codes 0 and 3 stay; 4 and 5 become 4 (left) or 5 (right); others 1 or 2.
void DravikQ5PutBlockSide(Snapper* acc, int32_t left);
double DravikQ5GetHungGableDepth(Snapper* acc);
PointValue DravikQ5GableAccPlanPos(Snapper* acc);
void DravikQ5RebuildSectionOwner(Snapper* obj);
void DravikQ5AutoInsertGableHoop(Snapper* acc);
void DravikQ5ForgetGableHoop(Snapper* acc);
double DravikQ5GableSetback(Snapper* carrier, int32_t left);
// The side of a line for the direction a (radians, less the line's turn and the snap's angle):
// 1 when a, brought into [0, 2 pi), lies strictly between 0 and pi; else 0.
int32_t DravikQ5SideOfAngle(double a);
// The side of the line the pointer is on (kept for the filter and the test that follow).
int32_t DravikQ5GableAccSide(Snapper* acc, PointValue drag, Attach* line, double angle,
                             PointValue q);
int32_t DravikQ5GableAccBlockFilter(Snapper* item);
int32_t DravikQ5GableAccPosTest(Snapper* acc, Attach* line, double x, double y);
// The after-load step: a drawing of product data version 340 or older, while it is read, gives
// its gable accessories their hoops; then the accessory's state is brought up to date.
void GableAccAfterLoad(Snapper* obj, int32_t version);
