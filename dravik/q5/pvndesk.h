// PvnDesk, the free-standing desk of the series: a chrome-framed milk-glass top placed freely in
// the plan and priced as one article.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;

void InitPvnDeskClass();

Graph* PvnDeskRect(double w, double d, rgb colour);
// The 0.021 chrome frame around the glass.
Graph* PvnDeskGraph(double w, double d);
Graph* PvnDeskSecondGraph(double w, double d);
Snap* PvnDeskSnaps(Snap* list, double w);
// The toolbox entry is on while the accessory page's desk colour is MilkGlass.
int32_t DravikQ5PvnDeskActive();
