// The V-front cabinets: two doors that meet 0.1 before the carcass at the middle of its width,
// solid or glass, with V-shaped shelves. A V-front cabinet draws its pentagon in the plan of the
// section it hangs in and can be turned round there ("Backward"), which puts the V point on the
// section's other side. Also what the door cabinets share with this file: their toolbox
// availability.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct pseq;
struct Snap;
struct Snapper;

void InitVCabinetClass();
void InitVCabinetGlassClass();

// The prototype's own colours from its toolbox, then whether CabinetValidColor has a row for
// its class and frame colour (a prototype without a frame colour is not offered).
int32_t DravikQ5VCabinetSelectActive(Snapper* obj, void* reason);

// The cabinet's side snaps: those of the cabinets, drawn at the V point.
Snap* DravikQ5MakeVCabinetSnaps(Snap* list, Snapper* obj, double w, double d, double h);
// DrawCenter, the top line ShelfHor and the centre line of the shelves.
Attach* DravikQ5MakeVCabinetAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                     int32_t doorType);
// The pentagon in the plan, relative to the middle of the section's back: the V point at
// o + d + 0.1, or turned round at o - 0.1; o is 0.217 on the inner line of a 0.6 deep section.
Graph* DravikQ5NewVCabinetPlan(Snapper* obj);
double DravikQ5PlanOffset(Snapper* obj);
// The carcass with its V front and the doors (glass for door types 1 and 2), shut turned to the
// middle or open about their hinges; three shelves when asked.
Graph* DravikQ5NewVCabinetGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                int32_t passed, int32_t withShelves);
Graph* DravikQ5NewVCabinetClassGraph(void* unused, Snapper* obj, double w, double d, double h,
                                     int32_t doorType);
void DravikQ5ReshapeVCabinet(Snapper* obj);
void DravikQ5DropVCabinet(Snapper* obj, PointValue p);
void DravikQ5VCabinetMenu(Snapper* obj, pseq* items, PointValue p);
// The menu's callback: the selected cabinet (or the one of a selected shelf) turned round.
void DravikQ5ToggleBackward();
