// TerminalShelf and its child CDShelf: the pull-out chrome wire shelves hung between the uprights
// of a section like the series' straight shelves. A double click pulls one out (drawn 0.7 of its
// depth further forward, with a plan piece); while one is dragged over a section that section's
// upright lines take a 1 cm step; a side of the section that hangs on a wall refuses it. The CD
// shelf carries five CD lines by its width, stacks the discs on them and lists an expanding part
// for a width between the standard ones.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitTerminalShelfClass();
void InitCDShelfClass();
SnapperClass* SelectTerminalShelf(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectCDShelf(const char* toolboxPkg, int32_t a, int32_t b);

// The x of the length wires (the terminal shelf's spans of 0.154) and of the CD shelf's wires with
// the pairs that hold the discs, left to right.
int32_t TerminalShelfWireXs(double w, double* xs, int32_t room);
int32_t CDShelfWireXs(double w, double* xs, int32_t room);
// The y of the cross wires, 0.105 apart from 0.0155.
int32_t TerminalShelfCrossYs(double d, double* ys, int32_t room);
// The x of CD line i (1 to 5) of a shelf of the width and depth, and whether it takes discs.
double CDLineX(int32_t i, double w, int32_t* takesDiscs);

Graph* BuildTerminalShelfGraph(double w, double d, double h, rgb colour, int32_t open);
Graph* BuildCDShelfGraph(double w, double d, double h, rgb colour, int32_t open);
Graph* BuildShelfBoxGraph(double w, double d, double h, rgb colour, int32_t open);
Snap* BuildTerminalShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h, int32_t open);
Attach* BuildTerminalShelfAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                   int32_t open);
// The Extra2d of an open shelf: its plan outline drawn out by the extra depth.
Graph* NewShelfOpenAreaGraph(Snapper* shelf, double extra);

// The section whose upright lines carry the fine step, or none; the step ended (the carrying of
// section lines set to the inverse of keepOff).
Snapper* TerminalShelfFineStepSection();
void EndShelfLineHighlight(int32_t keepOff);
