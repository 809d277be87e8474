// The gable laundry basket: a wire frame of two rings, four corner posts, two hooks and two
// U-wires hung on a gable, and its bag, drawn as a box whose outline tells whether it is there.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/acc/gablefamily.h"
#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;
struct SnapperClass;

void DefineGableLaundryBasketClass();
// The class's toolbox entry on the page (elevation layer).
SnapperClass* SelectGableLaundryBasket(const char* toolboxPkg, int32_t a, int32_t b);
// The frame's 20 bars in drawing order; the height takes no part.
std::vector<GableBar> GableLaundryFrameBars(double w, double d, int32_t isLeft);
// The bag's box: 0.0205 in from each end, 6 mm less deep than the frame, down from the rim by
// the length (0.5025 drawn, 0.4575 in the second graph).
GableBar GableLaundryBag(double w, double d, int32_t isLeft, double length);
// The frame: 20 bars of three faces in the frame colour.
Graph* NewLaundryBasketFrameGraph(double w, double d, double h, int32_t isLeft, rgb colour);
// The bag's box without a fill, line type 4 with the bag and 2 without.
Graph* NewLaundryBagGraph(double w, double d, double h, int32_t isLeft, int32_t hasBag);
Graph* MakeGableLaundryBasketGraph(int32_t unused, Snapper* basket);
Graph* MakeGableLaundryBasketGraph2(int32_t unused, Snapper* basket);
void GableLaundryBasketReshape(Snapper* basket);
