// HangingDesk, the desk that hangs on the uprights of a 0.85 bay standing on feet: its back on
// the section's upright lines, its front on two chrome legs; it forbids wheels under the section,
// draws its top into the plan of the section and lists one desk, or in beech a top and legs.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitHangingDeskClass();

Graph* HangingDeskPicture(double w, double depth, double h, rgb colour);
Snap* HangingDeskSnaps(Snap* list, double w, double depth);
Attach* HangingDeskAttaches(Attach* list, double w, double depth, double h);
// The desk's top in plan, centred on x = 0, in the desk's colour.
Graph* HangingDeskPlanGraph(Snapper* desk);
// The toolbox entry is on while the accessory page's desk colour is Black or Beech.
int32_t DravikQ5HangingDeskActive();
// 1 when a desk of the width hangs on the section: one gable narrower and the section on feet.
int32_t DravikQ5HangingDeskFits(Snapper* desk, Snapper* section);
