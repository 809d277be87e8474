// The gable hoop: two U-frames of square rod fixed to a gable's side, put in under the gable
// accessories that need one. Its drawing has a fixed size; it takes only the side and the colour.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/acc/gablefamily.h"
#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct Snapper;

void DefineGableHoopClass();
// 1 for an instance of GableHoop or of a class derived from it; 0 for null.
int32_t IsGableHoop(const Snapper* obj);
// The six bars in drawing order: on the left form each frame's long bar before its arms, on the
// right form the arms first.
std::vector<GableBar> GableHoopBars(int32_t isLeft);
// One group (LeftEdge for the left form, RightEdge otherwise) holding the six bars.
Graph* DrawGableHoop25D(int32_t isLeft, rgb colour);
Graph* MakeGableHoopGraph(int32_t unused, Snapper* hoop);
Snap* MakeGableHoopSnaps(Snap* list, Snapper* hoop);
void GableHoopReshape(Snapper* hoop);
