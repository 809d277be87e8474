// The classes of the compact series that are built: the plan section TiskelUpright on its base
// DravikTiskelUprightClass, and its elevation TiskelUpright_25D (in the two depths _19 and _37)
// on its base DravikTiskelShelf25DClass.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitDravikTiskelUprightClass();
void InitTiskelUprightClass();
void InitDravikTiskelShelf25DClass();
void InitTiskelUpright25DClass();
void InitTiskelUpright25D19Class();
void InitTiskelUpright25D37Class();

// ---- The plan section ----

// The builders' values, in the order the class template and the reshape pass them.
struct TiskelUprightShape {
    Snapper* obj;  // null for the class template
    const char* label;
    double width, depth;
    int32_t alignBack;
    int32_t ownLeft, ownRight;
    int32_t commonLeft, commonRight;
    int32_t animating;
    double snapDistL, snapDistR;
    rgb fill;
};
TiskelUprightShape TiskelUprightTemplateShape();
Graph* TiskelUprightGraph(const TiskelUprightShape& s);
Graph* TiskelUprightGraph2(const TiskelUprightShape& s);
Snap* TiskelUprightSnaps(Snap* list, const TiskelUprightShape& s);
Attach* TiskelUprightAttaches(Attach* list, const TiskelUprightShape& s);
Graph* TiskelUprightToolboxShape(Snapper* obj);

int32_t DravikTiskelIsUpright(const Snapper* obj);
SnapperClass* DefTiskelUprightSelect(const char* toolboxPkg, int32_t a, int32_t b);
// The name of the elevation class of a section that deep, or null for another depth.
const char* TiskelElevationClassFor(double depth);
// A depth other than the series' two becomes 0.187.
double TiskelNormalDepth(double depth);
// The article lines of the section's owned gables with their wheels, then of what stands in
// its elevation.
void DravikTiskelUprightGetParts(Snapper* upright, ItemList* list);

// ---- The elevation ----

struct TiskelUpright25DShape {
    Snapper* obj;  // null for the class templates
    const char* label;
    double width, depth;
    double hL, hR;
    int32_t drawL, drawR;
    int32_t commonL, commonR;
    int32_t ownL, ownR;
    rgb fill;
    double offset;  // the depth offset in the row
};
TiskelUpright25DShape TiskelUpright25DTemplateShape(double depth);
Graph* MakeTiskelUpright25DGraph(const TiskelUpright25DShape& s);
Graph* MakeTiskelUpright25DGraph2(const TiskelUpright25DShape& s);
Snap* MakeTiskelUpright25DSnaps(Snap* list, const TiskelUpright25DShape& s);
Attach* MakeTiskelUpright25DAttaches(Attach* list, const TiskelUpright25DShape& s);
// How far the section's back lies in front of the deepest back of its row (0 or negative); 0
// for null and for an elevation whose plan section is gone.
double GetTiskelUpright25DDepthOffset(Snapper* elevation);
int32_t DravikTiskelIsUpright25D(const Snapper* obj);
void DravikTiskelMoveSlidingDoor(Snapper* upright, double dx, double dy);
void DravikTiskelUpdateGableThick(Snapper* elevation);
// The stretched height fitted to the plan section's heights and raised to what hangs on the
// elevation; answers 1 when it was raised. A height no valid height reaches stays refused.
int32_t DravikTiskelLimitUprightHeight(Snapper* elevation, double* height);
const char* DravikTiskelGetHeightCode25D(Snapper* main, double height);
