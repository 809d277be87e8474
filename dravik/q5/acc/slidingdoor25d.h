// The 2.5D sliding door of the series and its low variant: one leaf on a double rail two leaf
// widths long, hung by its two side snaps on the sliding lines of two neighbouring sections. The
// leaf slides along the rail by its handle within the rail's range; without wire shelves at both
// rail levels on both sections it is drawn crossed out and its information text warns. Once hung
// it makes its plan symbol, which gives the door's article. Also the elevation's leaf, rail and
// wheel pictures that the other sliding doors of the series draw with.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitSlidingDoor25DClass();
void InitSlidingDoor25D_H117Class();

// The class record's chain holds a class of the compact series of that name (exact: the object's
// own class only).
int32_t IsCompactSeriesClass(const Snapper* obj, const char* name, int32_t exact);
// A 2.5D upright of the compact series.
int32_t IsCompactUpright25D(const Snapper* obj);
// A SlidingDoor25D or a variant of it.
int32_t IsSlidingDoor25D(Snapper* obj);
// Exactly a wire shelf of this series or of the compact series; no subclass counts.
int32_t IsAnyWireShelf(Snapper* obj);

// The snap height of a door of the height: 0.915 for the tall door (2.034), else 0.549.
double SlidingDoorSnapHeight(double height);
// The door's place on the line: the low door never on an upright of the compact series.
int32_t SlidingDoorFitsCarrier(Snapper* door, Snapper* carrier);
// 0 when the carrier's plan section has a deeper neighbour aligned at the back.
int32_t SlidingDoorDepthFits(Snapper* door, Snapper* carrier);
// 1 when the neighbour (none counts as having them) carries wire shelves at the door's two
// levels: its origin level and its leaf's lower edge.
int32_t HasDoorShelvesOn(Snapper* door, Snapper* neighbour);
int32_t HasSlidingDoorShelves(Snapper* door);
// The range of the leaf's left edge on the rail, grown by the rail extensions at both ends. 0 and
// the outputs left as they are for an object that has no range.
int32_t GetSlidingDoorRange(Snapper* obj, double* low, double* high);

// The elevation's pictures (x along the rail, y the depth, z growing downwards).
Graph* BuildGlassMark25D(double x, double y, double z, int32_t colourIndex);
Graph* BuildSlidingDoorLeaf25D(double w, double b, double h, double x, int32_t kind, rgb leaf);
Graph* BuildSlidingDoorGraph25D(Snapper* door, double w, double b, double h, double x, rgb leaf,
                                rgb rail);
// The upper and the lower rail from x along the length, for a leaf of the height.
void AppendSlidingRails25D(Graph* g, double x, double length, double h, rgb rail);
Graph* BuildSlidingWheels25D(double w, double b, double h, double x);
// One wheel of the radius, drawn as two discs one behind the other.
Graph* BuildSlidingWheel25D(double r = 0.05);
Graph* BuildSlidingDoorBoxGraph(Snapper* obj, double w, double d, double h, double x);
Attach* MakeSlidingDoorDrawAttaches(Attach* list, Snapper* obj, double w, double d, double h);
Snap* MakeSlidingDoor25DSnaps(Snap* list, Snapper* obj, double w, double d, double h, double x);
Attach* MakeSlidingDoor25DAttaches(Attach* list, Snapper* obj, double w, double d, double h);
// The attaches of a rail from x0 to x1: its two ends where extensions join, the carrying draw
// points at x1, and the centre where an extra door hangs when its type is given.
Attach* MakeSlidingRailAttaches(Attach* list, double x0, double x1, double h, EnumSym centerType);
// The status line of a sliding object: its own text, and the shelves' warning when they lack.
void PutSlidingShelfStatus(const char* ownKey, int32_t enough);
// The value kept within the object's sliding range; left as it is without a range.
void ClampToSlidingRange(Snapper* obj, double* x);
// The object connected at the snap (attach) of the name; none without one or without the name.
Snapper* SnapNeighbour(Snapper* obj, EnumSym name);
Snapper* AttachNeighbour(Snapper* obj, EnumSym name);

SnapperClass* SelectSlidingDoor25D(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectSlidingDoor25D_H117(const char* toolboxPkg, int32_t a, int32_t b);
