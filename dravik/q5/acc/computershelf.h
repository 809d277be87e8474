// The computer shelf: a board whose front bulges out in its middle and, under it, a smaller board
// of the same outline that pulls out as a drawer. It hangs between two gables like a straight
// shelf, in the wood chosen on the shelf accessory page; a double click opens or shuts the drawer
// unless something stands on it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void DefineComputerShelfClass();
SnapperClass* SelectComputerShelf(const char* toolboxPkg, int32_t a, int32_t b);

// The fixed measures: the board's width, middle and side depths and thickness, the drawer's.
struct ComputerShelfSizes {
    double W, D, A, T, B, C, E, F;
};
extern const ComputerShelfSizes kComputerShelfSizes;
// The drawer's distance from the back: out when open.
double ComputerShelfDrawerY(const Snapper* shelf);

// One board at (x, y, z): its outline at both faces and the four edges between them.
Graph* DrawComputerShelfBoard25D(double x, double y, double z, double w, double d, double a,
                                 double t, rgb colour);
// The drawer board, then the main board over it.
Graph* DrawComputerShelf25D(const Snapper* shelf, const ComputerShelfSizes& s, rgb colour);
// Where the shelf is picked (its second graph): each board's two faces as simple filled
// outlines. The drawing's one path per board, both faces in it, is hollow to the crossing test
// that picking uses, so a click on the board would miss it.
Graph* DrawComputerShelfPickArea25D(const Snapper* shelf, const ComputerShelfSizes& s);
Snap* MakeComputerShelfSnaps(Snap* list, Snapper* shelf, const ComputerShelfSizes& s);
Attach* MakeComputerShelfAttaches(Attach* list, Snapper* shelf, const ComputerShelfSizes& s);
// The plan: the drawer's outline when it is out, then the board's.
Graph* MakeComputerShelfPlanGraph(Snapper* shelf);
// Whether a double click may move the drawer: nothing horizontal stands on it.
int32_t ComputerShelfDrawerFree(Snapper* shelf);
void ComputerShelfClick2(Snapper* shelf, PointValue p);
void ComputerShelfReshape(Snapper* shelf);
