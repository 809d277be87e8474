// Dravik25D, the base of the elevation objects of shelving sections: on top of the mirrored
// reference class it sums the row's thickness while a section is dragged, stacks one section
// into another (the InStack snap and attach; the plan objects follow), re-shapes the row on
// connection, answers the height things stand at on it, and breaks its drawing links for a walk.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

int32_t DravikIs25D(Snapper* obj);
// The InStack snap is active when free is set or something is connected there; the InStack
// attaches are active unless free is set.
void DravikActivateInStack(Snapper* section, int32_t free);
// Puts the plan object of the section onto the carrier's plan object at the same offset along
// the stacking line, one layer lower.
void DravikStackOnto(Snapper* section, Snapper* carrier);
// Lets the section's plan object come loose from the one it was stacked on.
void DravikUnstack(Snapper* section);
// The state change of the part's plan object and of everything connected to it.
void DravikUpdateRef0State(Snapper* part);
// Whether the point lies in the member's extra plan graph placed at the plan object.
int32_t DravikExtra2dContains(Snapper* member, Snapper* plan, PointValue point);
// The member's plan graph becomes the graph (null: none); the previous one it held is freed.
void DravikPutExtra2d(Snapper* member, Graph* graph);

void InitDravik25DClass();
