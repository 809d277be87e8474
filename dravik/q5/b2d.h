// The plan section of the series, Q5Shelf, and its variants: the expanding shelf, the extra end
// gable (anti-gable) and the Sindor wall mounting. Each bay is drawn from its properties alone
// (gables or wall uprights, top, label, wheel symbol), joins its neighbours through its side
// snaps, owns a 2.5D reference in the elevation row, stretches to the standard widths and shows
// its gables, uprights and top as a 3D body.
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

void InitQ5ShelfClass();
void InitQ5ExpandingShelfClass();
void InitQ5AntiGableClass();
void InitQ5SindorWallMountingClass();

// The builders' arguments, in the order the class templates and the reshape pass them.
struct Q5ShelfShape {
    Snapper* obj;  // null for the class templates
    const char* label;
    double width, depth;
    int32_t alignBack;
    int32_t ownLeft, ownRight;
    int32_t commonLeft, commonRight;
    int32_t animating;
    double snapDistL, snapDistR;
    rgb fill;
};
// The template shape: width 0.27, depth 0.383, both gables owned, neither shared.
Q5ShelfShape Q5ShelfTemplateShape();
Graph* Q5ShelfPlanGraph(const Q5ShelfShape& s);
Graph* Q5ShelfSecondGraph(const Q5ShelfShape& s);
// Given a list they reshape it in place, making the same records in the same order.
Snap* Q5ShelfSnaps(Snap* list, const Q5ShelfShape& s);
Attach* Q5ShelfAttaches(Attach* list, const Q5ShelfShape& s);
int32_t Q5ShelfOutlineColorIndex(Snapper* section);
Graph* Q5ShelfExtra2dGraph(Snapper* section, double x, double y);

// The reference class of a section by its class and depth; null when none is made.
const char* Q5ShelfRefClassName(Snapper* section);
// A new 2.5D reference of that class for the plan object (in layer 4, its ref0, in the series'
// reference table), reshaped with its neighbours' references, the object's label text set; extra
// is the room a stack on the object needs above the reference row. Null when none is made.
Snapper* Q5NewReference(Snapper* obj, SnapperClass* klass, double* extra);
// Turns and moves the reference's group so that its snap own lies on the other's snap theirs at
// the target, facing it, and snaps it where it stands; nothing when either snap is missing.
void DravikMoveRefToSnap(Snapper* ref, Snapper* other, PointValue target, const void* own,
                         const void* theirs);
// A depth other than the four sizes becomes 0.383.
double Q5ShelfNormalDepth(double depth);
// The expanding shelf's and the wall mounting's width rules.
double Q5ExpandingShelfLimitWidth(double width, int32_t productGroup);
double Q5SindorWallMountingLimitWidth(double width);

// The fittings' article lines, for the accessories that need them.
void Q5ExpandingShelfArticle(void* ignored, Snapper* section, ItemList* list);
void Q5SindorWallMountingArticle(void* ignored, Snapper* section, ItemList* list);

// Toolbox entries of the classes on the toolbox package's page.
SnapperClass* AddQ5ShelfSelect(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* AddQ5ExpandingShelfSelect(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* AddQ5AntiGableSelect(const char* toolboxPkg, int32_t a, int32_t b);
