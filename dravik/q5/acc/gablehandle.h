// The gable handle: a wooden bar held out from a gable line by two pairs of chrome arms, on the
// side of the line the pointer is on. Only other handles take its room on the line.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void DefineGableHandleClass();
SnapperClass* SelectGableHandle(const char* toolboxPkg, int32_t a, int32_t b);
int32_t IsGableHandle(Snapper* obj);

// The handle's 2.5D drawing: the two arm strips at the back, the bar, the two at the front.
Graph* DrawGableHandle25D(Snapper* handle);
Graph* MakeGableHandleGraph(int32_t unused, Snapper* handle);
// The two arms and the bar in the plan, to the handle's side of its anchor.
Graph* MakeGableHandlePlanGraph(Snapper* handle);
// The family's gable snaps, the first one's marker drawn at the bar's near corner.
Snap* MakeGableHandleSnaps(Snap* list, Snapper* handle);
// The side the handle takes on the line for the pointer; its own while a part is inserted on its
// own.
int32_t GableHandleSideFromPointer(Snapper* handle, PointValue pointer, Attach* line, double angle,
                                   PointValue at);
void GableHandleReshape(Snapper* handle);
