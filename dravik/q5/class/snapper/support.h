// Q5SupportClass, the base of the series' supports that hang on the upright lines of a 2.5D
// section, and the two-pass snapping the supports and the cabinets share: a first pass shifts
// the drag point and runs the drag step again, the second pass inside it checks the place.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"

struct Attach;
struct ItemList;
struct Snap;
struct SnapAngle;
struct Snapper;
struct SnapperClass;

// The drag state of one class: the point the first pass saved and the second-pass flag.
struct Q5DragState {
    PointValue saved;
    int32_t second;
};

void InitQ5SupportClass();
// DravikQ5IsSupport as a line filter: supports already on a line are what a support may not
// overlap.
int32_t DravikQ5IsSupportFilter(Snapper* obj);

// Every drag state there is goes back to the first pass (a drag starts or ends, or an unwind
// reached the recovery point).
void DravikQ5ResetDragStates();
// The state joins the list that DravikQ5ResetDragStates clears.
void DravikQ5KeepDragState(Q5DragState* state);

// The first pass: saves the point, then runs the object's animate at the point shifted by the
// left neighbour of the line's main object, the flag set only inside that call (also when it
// unwinds).
void DravikQ5FirstPass(Snapper* obj, Q5DragState* state, PointValue p, const Attach* line);
// The placement's line when it is a line; else the object refused at the point, and none.
Attach* DravikQ5PlacementLine(Snapper* obj, PointValue p, const SnapAngle* placement);
// The placement's line in the second pass of a two-pass snap; none after a refusal (no line) and
// in the first pass, which it runs.
Attach* DravikQ5SecondPassLine(Snapper* obj, Q5DragState* state, PointValue p,
                               const SnapAngle* placement);
// The same for an object hung between the gables of a bay: refused at the point (and none) for a
// placement off a line, for a bay that stands on a side neighbour when asked, and for an
// anti-gable in the second pass.
Attach* DravikQ5HungPassLine(Snapper* obj, Q5DragState* state, PointValue p,
                             const SnapAngle* placement, bool sideNeighbour);
// 1 for a line of that name; 0 for another or none.
bool DravikQ5IsLine(const Attach* line, EnumSym name);
// The shift the first pass gives to the point: (-h - p.x, -0.183).
PointValue DravikQ5FirstPassShift(const Attach* line);

// The wall flags of both ends of the main object from its shared-gable records; 0 and 0 for
// anything that is not a Q5Shelf.
void DravikQ5MainWallFlags(Snapper* main, int32_t* left, int32_t* right);
// 1 when a support or cabinet may not hang on the line for a wall-hung end: on LeftVert with the
// left end, on RightVert with the right end, and on any line of a carrier with a RightVert line
// when the right end is wall-hung.
int32_t DravikQ5IsWallRefused(Snapper* main, const Attach* line, int32_t anyLineOnRightWall);

// The free place on the line near the point, with the filter, the test (or none) and 4
// decimals, the line's list rebuilt first; 1 when found (the point updated).
int32_t DravikQ5FreePlaceOnLine(Snapper* obj, Attach* line, UpDownFilter filter, AttachPosTest test,
                                PointValue* point);

// One article line of the key for the listed object (the object itself without one).
void DravikQ5AddArticle(Snapper* obj, Snapper* listed, const char* key, ItemList* list);

// The object's sizes and picture changed during the drag: the drag shape and the object again.
void DravikQ5ReshapeDragged(Snapper* obj);
// Erase, leave the grid, bound box stale, reshape, back into the grid, redraw.
void DravikQ5RebuildInPlace(Snapper* obj);

// What the accessory classes share: a refusal (the object's dontSnap at the point), the drawing
// of a model point in the shared projection and that projection put at rest.
void DravikQ5Refuse(Snapper* obj, PointValue p);
// A refusal whose cause the user can be told: what the product needs is the text
// "<class><what>" of the package, shown when it is let go there.
void DravikQ5RefuseNeeding(Snapper* obj, PointValue p, const char* what);
// The same text noted alone, for a refusal made further on.
void DravikQ5NoteNeed(const Snapper* obj, const char* what);
PointValue DravikQ5Projected(double x, double y, double z);
void DravikQ5RestProjection();
// The one left snap of a support (made, or the list's reshaped in place): at the projection of
// (-w/2, 0, 0), angle pi/2, Q5ShelfLineV (and the second type when given), zgroup left, its
// symbol shown at the projection of (0, 0, h/2).
Snap* DravikQ5SupportSnap(Snap* list, double w, double h, EnumSym secondType);
// A class of the series on its parent, with its own graphs; the selection layer is not kept
// unless asked.
SnapperClass* DravikQ5NewAccClass(const char* name, const char* parentPkg, const char* parent,
                                  bool keepSelectLayer = false);
