// The rail sets of the series' sliding doors in the 2.5D view: the extension that lengthens a
// door's rail by one section (SlidingAcc25D) and the free rail set that hangs on a section's line
// in one of three heights (SlidingFreeAcc25D and its second class). A rail set carries an extra
// sliding door on its centre, checks the shelves beside it and makes its plan symbol, which gives
// the articles. Also what the Pralve frame shares with them: the width table, the box outline and
// the redraw after a drop.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitSlidingAcc25DClass();
void InitSlidingFreeAcc25DClass();
void InitSlidingFreeAcc2nd25DClass();
// The Pralve line's frame: the free rail set with its own rails, heights and plan symbol.
void InitSlidingFreeAccPralve25DClass();

// The sizes and finish every 2.5D sliding class starts from: a 46 cm leaf 2.034 high on chrome
// rails, hung at the upper level.
void PutSlidingRailDefaults(SnapperClass* klass);
// A SlidingAcc25D or a descendant (the free rail sets included).
int32_t IsSlidingAcc25D(Snapper* obj);

// 1 when the width in whole centimetres is a row of the table SlidingDoorAccWidths.
int32_t IsSlidingDoorAccWidth(double width);
// The left snap's level of a free rail set of the height: 0.915, 0.549 or 0.366.
double SlidingFreeAccSnapHeight(double height);
// The extension takes the width of the plan section beyond the rail's end it joins: 1 when that
// changed its width. The line is that section's sliding attach (none when the joint has no such
// section or its width is not in the table).
int32_t AdoptSlidingAccWidth(Snapper* ext, Snapper* joined, Snap* snap, Attach** line);
// 0 when the section beyond the joint is of another depth aligned at the back, or its own
// neighbour is deeper and aligned at the back.
int32_t SlidingAccDepthFits(Snapper* rail, Snapper* joined, Snap* snap);
// The carriers a rail set counts: exact wire shelves of both series, metal shelves 0.383 deep.
int32_t IsSlidingAccCarrier(Snapper* obj);
// 1 when the neighbour (none counts as having them) carries shelves at both rail levels, in
// exact millimetres.
int32_t HasAccShelvesOn(Snapper* rail, Snapper* neighbour);

Graph* BuildSlidingRailGraph25D(Snapper* obj, double w, double d, double h, rgb rail);
Graph* BuildSlidingFreeAccPralveGraph(double w, double d, double h, rgb colour);
// The second graph of the rail sets and the Pralve frame: the two rails' outlines.
Graph* BuildSlidingBox25D(Snapper* obj, double w, double d, double h);
Snap* MakeSlidingAcc25DSnaps(Snap* list, double w, double d, double h);
Snap* MakeSlidingFreeAcc25DSnaps(Snap* list, double w, double d, double h);
Attach* MakeSlidingAcc25DAttaches(Attach* list, double w, double d, double h, EnumSym centerType);
// The drop of the 2.5D sliding objects: the parent's, then the object redrawn afresh.
void DropSlidingObject25D(Snapper* obj, PointValue p);
// The disconnected slot the rail sets share: the plan symbol on the section's plan section told,
// the section redrawn.
intptr_t SlidingAcc25DDisconnected(Snapper* obj, Snapper* other, int32_t flag);
// The plan symbol of the class made on the carrier's plan section when its sliding attach is
// free, linked to the rail set.
void MakeSlidingPlanSymbol(Snapper* rail, Snapper* carrier, const char* symbolClass);

// The 3D body of a sliding object in front of the section it hangs on: the rails as chrome bars
// and the leaf, glass or a framed panel, where it slides to; placed by the rail set's left snap.
// None for an object that hangs on nothing.
intptr_t SlidingBody3D(Snapper* obj, int32_t quality);

SnapperClass* SelectSlidingFreeAcc25D(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectSlidingFreeAccPralve25D(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectSlidingFreeAcc2nd25D(const char* toolboxPkg, int32_t a, int32_t b);
