// MouseShelf: the small pull-out tray, 0.24 wide with a tray 0.27 deep, that hangs at a free place
// of a host's MouseShelf line and lends its section a plan rectangle beside the host.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitMouseShelfClass();
SnapperClass* SelectMouseShelf(const char* toolboxPkg, int32_t a, int32_t b);
int32_t IsMouseShelf(Snapper* obj);

Graph* BuildMouseShelfBody(double w, double d, double h, rgb colour);
Graph* BuildMouseShelfGraph(Snapper* obj, double w, double d, double h, rgb colour);
Graph* BuildMouseShelfOutline(Snapper* obj, double w, double d, double h, rgb colour);
// The plan rectangle, 0.24 by 0.27, beside the host at the tray's centre snap; at (-w/2, 0)
// without a host.
Graph* BuildMouseShelfPlanGraph(Snapper* tray);
Snap* BuildMouseShelfSnaps(Snap* list);
Attach* BuildMouseShelfAttaches(Attach* list);
