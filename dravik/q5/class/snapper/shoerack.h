// ShoeRack, the low wire shoe rack of the Sindor line: it hangs between the uprights of a
// section 0.46, 0.65 or 0.85 wide that is not 0.25 deep, takes the section's width, keeps clear
// of the vertical accessories on its line and carries a ShelfHor line for what stands on it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitShoeRackClass();
void DefineShoeRackSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

// The frame 0.205 deep around the middle of the depth: two cross pieces, two rails, four posts.
Graph* MakeShoeRackFrame(double w, double d, double h, rgb colour);
Graph* MakeShoeRackGraph(void* ignored, Snapper* obj, double w, double d, double h, rgb colour);
Graph* MakeShoeRackGraph2(void* ignored, Snapper* obj, double w, double d, double h, rgb colour);
Snap* MakeShoeRackSnaps(Snap* list, Snapper* obj, double w, double d, double h);
Attach* MakeShoeRackAttaches(Attach* list, Snapper* obj, double w, double d, double h, rgb colour);
// The vertical accessories (the straight shelves among them) a rack keeps clear of.
int32_t ShoeRackLineFilter(Snapper* obj);
// 0 for a place less than 0.2 below the first end of the line.
int32_t ShoeRackClearanceTest(Snapper* obj, Attach* line, double x, double y);
// The checks of the second pass: the section's fit, the width and line-check distance taken (the
// rack reshaped when they change) and the free place found; 1 with the place, else 0.
int32_t DravikQ5ShoeRackPlace(Snapper* rack, Attach* line, PointValue* q);
