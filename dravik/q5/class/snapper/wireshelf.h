// The wire shelves of the series: WireShelf and its kin WireFrame, WineShelf, FilingShelf, TVShelf
// and WireShelfPralve, one implementation steered by ShelfType: wire counts, the three drawings,
// the four snaps and eleven attaches every variant makes in one order, the article lines (the
// shelf floored to a standard width, the expanding part, in-corner and flexi fittings), and the
// shelf's 3D body.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;
struct SnapperClass;

// ---- Counts and positions ----
// Lengthwise divisions D by type and depth (types 1, 6 and 7; others 0).
int32_t DepthWireDivisions(int32_t type, double depth);
// Cross wires N by type and width.
int32_t CrossWireCount(int32_t type, double width);
// The x of cross wire j of n across the wire area of a shelf w wide: the first at the right end of
// the area, the last at its left end; a single wire stands in the middle.
double DravikQ5CrossWireX(int32_t j, int32_t n, double w);
// What a shelf of the type stands lower than its parent says: 0.018 or 0.022.
double DravikQ5WireStandOnReduction(int32_t type);
// The key word of the type ("WireShelf" for types without a class of their own).
const char* DravikQ5WireShelfWord(int32_t type);

// ---- Articles ----
// The shelf's key from its type, width, depth (metres) and colour name ("" for none): the width
// floored to a standard one. 0 and no key for a width below the narrowest standard shelf; else 1,
// with *expanded set when the flooring changed the width.
int32_t DravikQ5WireShelfKey(int32_t type, double width, double depth, const char* colour,
                             char* key, int32_t size, int32_t* expanded);
// One in-corner fitting serves two fitting points: (n + 1) / 2.
int32_t DravikQ5InCornerFittingQuantity(int32_t points);
// The in-corner fitting points at both ends of the shelf's section; 0 without one.
int32_t DravikQ5CountInCornerFittings(Snapper* shelf);
// 0 when the straight shelf stands invalidly at a corner, else 1.
int32_t DravikQ5IsStraightShelfAllowed(Snapper* shelf);
// The article "ExpandingShelf" for the owner.
void DravikQ5AddExpandingShelfItem(Snapper* shelf, Snapper* owner, ItemList* list);

// ---- Flexi fittings ----
int32_t IsFlexiShelf(const Snapper* obj);
int32_t NeedsFlexiFitting(Snapper* shelf, int32_t side);
int32_t IsSharedMountingInCorner(Snapper* shelf, int32_t inCorner);
// The flexi fitting quantity of the shelf for its owner: 0, 0.5, 1, 1.5 or 2.
double DravikQ5FlexiFittingQuantity(Snapper* shelf, Snapper* owner);
void AddFlexiFittingItems(Snapper* shelf, Snapper* owner, ItemList* list, const char* colour);

// ---- Class tests and inits ----
// The sizes and layout defaults of a wire shelf (1.04 x 0.383 x 0.021) on the class.
void DravikQ5PutWireShelfDefaults(SnapperClass* klass, int32_t autoDepth);
int32_t IsExactlyWireShelf(const Snapper* obj);
int32_t IsExactlyWineShelf(const Snapper* obj);
int32_t IsExactlyWireFrame(const Snapper* obj);
int32_t IsExactlyTVShelf(const Snapper* obj);
void InitWireShelf();
void InitWireFrame();
void InitWineShelf();
void InitFilingShelf();
void InitTVShelf();
void InitWireShelfPralve();
SnapperClass* DefineWireShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefineWineShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefineTVShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

// ---- Shapes ----
Graph* BuildWireShelfGraph(void* unused, Snapper* shelf, double w, double d, double h, int32_t type,
                           rgb colour);
Graph* BuildStdWireShelfGraph(double w, double d, double h, int32_t depthDivisions,
                              int32_t crossWires, rgb colour);
Graph* BuildPralveWireShelfGraph(double w, double d, double h, int32_t depthDivisions,
                                 int32_t crossWires, rgb colour);
Graph* BuildTVShelfGraph(double w, double d, double h, int32_t depthDivisions, int32_t crossWires,
                         rgb colour);
Snap* BuildWireShelfSnaps(Snap* list, Snapper* shelf, double w, double d, double h, int32_t type,
                          rgb colour);
Attach* BuildWireShelfAttaches(Attach* list, Snapper* shelf, double w, double d, double h,
                               int32_t type, rgb colour);
Graph* BuildTVShelfExtra2d(Snapper* shelf);
Graph* BuildOverhangExtra2d(Snapper* shelf, double sectionDepth, double shelfDepth);
// The plan piece the shelf shows in its section: the TV outline or the overhang; 1 when set.
int32_t UpdateWireShelfExtra2d(Snapper* shelf);

// ---- Dragging ----
// The class a wire shelf dragged onto the owner of the candidate attach becomes ("CornerWireShelf"
// on a first-hand 2.5D shelf corner, "CornerWireShelf2" on a second-hand one), or null.
const char* DravikQ5WireShelfSwapClass(const Snapper* shelf, const Snapper* owner);
