// What the series' wire accessories that hang on a gable share (the shelf, the CD and towel
// shelves, the basket, the laundry basket and the hoop put under them): the class on GableAcc with
// its common defaults, the body's place beside the gable line, the bar drawn as three projected
// faces, the three gable snaps, the plan rim and the update of state that keeps it, the doSnap
// that refuses 0.25 m deep sections, the common reshape, and the 3D body made of the same bars.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct SnapAngle;
struct Snapper;
struct SnapperClass;

// The body's low-x edge in the accessory's frame: 0.021 beyond the gable line on the +x side,
// -width - 0.0171 on the -x side.
double GableAccX0(double width, int32_t isLeft);
// The body's back: the depth centred on y = 0.1915.
double GableAccY0(double depth);

// What the builders read of an accessory (width, depth, height, side and the frame colour's rgb).
struct GableAccShape {
    double w, d, h;
    int32_t left;
    rgb colour;
};
GableAccShape GableAccShapeOf(const Snapper* acc);

// A box of the model frame by its lowest corner and its extents.
struct GableBar {
    double x, y, z, dx, dy, dz;
};
// The box drawn as its top, front and left faces in one group, each a filled path of the line
// type, filled with the colour when one is given; the projection at rest on every way out.
Graph* AddProjectedBar(Graph* parent, double x, double y, double z, double dx, double dy, double dz,
                       int32_t lineType, const rgb* fill);
Graph* AddProjectedBar(Graph* parent, const GableBar& bar, int32_t lineType, const rgb* fill);
// The class placeholder: a 0.1 m cube of three faces, line type 4, no fill colour.
Graph* MakeGableAccPlaceholder();
// A graph builder of the family: the class's 2.5D drawing of the accessory in a new graph; the
// placeholder without an accessory.
typedef Graph* (*GableAccDrawing)(double w, double d, double h, int32_t isLeft, rgb colour);
Graph* MakeGableAccGraph(const Snapper* acc, GableAccDrawing draw);

// The three gable snaps, made or the list's three reshaped in place: left at the hanging point
// (marker at (+-w/2, d, 0), the four gable line types), left2 and none, inactive line checks at
// (0, -+e, h) with e the VertAccSnapDiff or 0.2205. Without an accessory 0.05 and the left side.
Snap* MakeGableAccessorySnaps(Snap* list, Snapper* acc);
// The same with the first snap inactive and no marker: the hoop's.
Snap* MakeGableAccInactiveSnaps(Snap* list, Snapper* acc);

// The plan rim at the gable line's plan point: an outer rectangle w by d to the accessory's side,
// filled with its colour, and the inner one 0.006 in from the three free edges.
Graph* MakeGableAccessoryPlanGraph(Snapper* acc);
// The update of state: the plan graph of the builder stored (not while a drawing is read), then
// GableAcc's. A stored plan graph is kept while it is the one the accessory would get now.
void GableAccUpdateStateWith(Snapper* acc, Graph* (*plan)(Snapper*));
void GableAccessoryUpdateStateChange(Snapper* acc);
// Refused on a section 0.25 m deep (within 1e-10); else GableAcc's doSnap.
int32_t GableAccessoryDoSnap(Snapper* acc, PointValue p, const SnapAngle* placement);

// A member class on GableAcc (own graphs) with the family's defaults in their order: the sizes,
// the chrome frame, UpThick, DownThick, the line step flags, StandOnThick 0, AutoDepth 0,
// NoSnapHUD 1, Hidden 1. Null when GableAcc is missing.
struct GableAccDefaults {
    double width, depth, height, upThick, downThick;
};
SnapperClass* DefineGableAccMember(const char* name, const GableAccDefaults& defaults);
typedef Graph* (*GableAccGraphFn)(int32_t unused, Snapper* acc);
typedef Snap* (*GableAccSnapFn)(Snap* list, Snapper* acc);
typedef Attach* (*GableAccAttachFn)(Attach* list, Snapper* acc);
// The class graphs (two separate builds without an accessory) and snaps (distance 0.9).
void PutGableAccClassShape(SnapperClass* klass, GableAccGraphFn first, GableAccGraphFn second,
                           GableAccSnapFn snaps, GableAccAttachFn attaches);
// The common reshape: the second graph built, then the first, both given to the accessory; its
// snaps and attaches reshaped in place; its bound box stale.
void GableAccReshape(Snapper* acc, GableAccGraphFn first, GableAccGraphFn second,
                     GableAccSnapFn snaps, GableAccAttachFn attaches);
// The attaches of the members that carry CDs: the point attach center at (w/2, 0, 0) with its
// angle and zgroup horizontal, and the line CDLine4 at x from the depth 0 to d, a place every
// 19 mm for the snaps of type CompactDisc25D; the list's two reshaped in place when given.
Attach* MakeGableAccCDAttaches(Attach* list, double w, double d, double xLine);
// The attach builder of the members without attach points.
Attach* GableAccNoAttaches(Attach* list, Snapper* acc);

// A block of the body from a box of the model frame (x from the gable line, y from the back, z
// down from the hanging point).
Q5Block3D GableAccBlock(const GableBar& bar);
// The accessory's body from its blocks in the model frame, in its frame finish, placed where it
// hangs (its reference position on the gable's side); 0 when it hangs nowhere.
intptr_t GableAccBody3D(Snapper* acc, const std::vector<Q5Block3D>& blocks);
// A wire of square section t from p to q lying in the horizontal plane z = p.z (its top there).
Q5Block3D GableAccFlatWire(Point3Value p, Point3Value q, double t);
