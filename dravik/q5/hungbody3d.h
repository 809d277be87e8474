// The 3D bodies of the series' supports, desks and accessories: plain blocks and prisms from the
// object's own plan or elevation geometry and heights, each in the finish of its part, placed at
// the object's 3D reference position (that of the section it hangs on) and its stand-on height.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/body3d.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;

// A block: a corner and its three edges, in the object's frame (x along the width, y along the
// depth, z down from the object's reference height).
struct Q5Block3D {
    Point3Value corner, a, b, c;
};
// A prism: an outline in the plane z (x along the width, y along the depth, in order round it)
// and its thickness h, down from that plane. Stood up, the outline's y runs along the height axis
// (down, like z) and the plate from y = -z to y = -(z + h).
struct Q5Prism3D {
    std::vector<PointValue> outline;
    double z, h;
    bool upright = false;
};
struct Q5Part3D {
    std::vector<Q5Block3D> blocks;
    const char* finish;  // a finish name of the series ("Chrome", "Black", "Beech", "MilkGlass")
    std::vector<Q5Prism3D> prisms = {};
};
// A block of extents along the axes.
Q5Block3D DravikQ5AxisBlock(double x, double y, double z, double w, double d, double h);
// A bar of square section t from p to q, lying in the plane y = const.
Q5Block3D DravikQ5Bar(Point3Value p, Point3Value q, double t, double depth);
// Where a hung body starts: the object's reference position and stand-on height; the turn is
// that of the plan section it hangs on.
Point3Value DravikQ5HungOrigin(Snapper* obj, double* rot);
// The same at the back of the section it hangs on, for a body built from the back (y = 0) forward
// over the depth, as a shelf is.
Point3Value DravikQ5HungBackOrigin(Snapper* obj, double* rot);
// The same from the object's reference position alone, for an accessory whose reference position
// holds its height on the line already.
Point3Value DravikQ5RefOrigin(Snapper* obj, double* rot);
// The same for an accessory that stands on (or hangs under) a shelf by the snap: the frame and
// turn are those of the plan section of the shelf at that snap.
Point3Value DravikQ5ShelfAccOrigin(Snapper* obj, EnumSym snap, double* rot);
// The body (a list of meshes) turned by rot about the origin and moved there; 0 without blocks.
// Below the finish quality the meshes take no finishes.
intptr_t DravikQ5Body3D(const std::vector<Q5Part3D>& parts, Point3Value origin, double rot,
                        int32_t quality = kQ5FinishQuality);
// The 3D state of a finish name: the product's own where it has one.
void DravikQ5FinishState(const char* finish, const char** pkg, const char** state);
