// The series' pull-outs of wire that hang between the two gables of a bay: the wire basket of the
// plain series, the flat wire basket, the trouser holder and the two basket shelves of the Sindor
// line. Each snaps in two passes onto a gable line of a 2.5D section whose width (and for the
// flat basket and the shelves its depth 0.52) it fits, takes that width less a gable, and a
// double click pulls it out by 0.7 of its depth with what stands or hangs on it; the section's
// plan then shows the part that is out. The fixed basket shelf does not pull out.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct SnapAngle;
struct Snapper;

void InitWireBasketClass();
void InitWireBasket2Class();
void InitTrouserHolderClass();
void InitBasketShelfExtClass();
void InitBasketShelfFixClass();

// The bays the plain basket fits: 0.46 or 0.65 wide.
int32_t DravikQ5IsWireBasketWidth(Snapper* obj, double width);
// The sections of the Sindor pull-outs: 0.52 deep.
int32_t DravikQ5IsBasketSectionDepth(Snapper* obj, Snapper* section);

// The 2.5D pictures in the model frame (x along the width, y from the back, z down from the
// line), pulled out by 0.7 of the depth when open.
Graph* DravikQ5BuildWireBasket25D(Snapper* obj);
Graph* DravikQ5BuildWireBasket2_25D(Snapper* obj, int32_t withFrame);
Graph* DravikQ5TrouserHolderShape(Snapper* obj);
Graph* BuildBasketShelfExtGraph(Snapper* obj);
Graph* BuildBasketShelfFixGraph(Snapper* obj);
// The placeholder of the class templates: a 0.1 cube's three faces without fill.
Graph* DravikQ5NewPullOutPlaceholder();

// The plan pieces (Extra2d): an empty graph while pushed in.
Graph* DravikQ5NewWireBasketPlan(Snapper* obj);
Graph* DravikQ5NewWireBasket2Plan(Snapper* obj);
Graph* DravikQ5NewTrouserHolderPlan(Snapper* obj);
Graph* BuildBasketShelfPlanExtra(Snapper* obj);
// The plan piece of the object's class; none for the fixed shelf.
Graph* DravikQ5PullOutPlan(Snapper* obj);

// The ShelfHor line of the flat basket and the basket shelves, at the middle of the depth, moved
// out with them.
Attach* MakeShelfHorAttach(Attach* list, Snapper* obj);
// The Sindor wood colour, the depth 0.52, the cabinets' enter, then the object's own reshape.
void EnterWireBasket2(Snapper* obj, PointValue p);

// The doSnap of every class here: the two passes of the bays with the rules of the class. Every
// refusal leaves the object under the pointer (the first pass's point).
int32_t DravikQ5SnapPullOut(Snapper* obj, PointValue p, const SnapAngle* placement);
// The double click: open or shut, the plan piece and the section refreshed, and what stands or
// hangs on the class's line moved along.
void DravikQ5ClickPullOut(Snapper* obj, PointValue p);
// The 3D body: runners, frame, bottom or board as thin blocks, rods and wires as bars.
intptr_t DravikQ5PullOutBody3D(Snapper* obj, int32_t quality);
