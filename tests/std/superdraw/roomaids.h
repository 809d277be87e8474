// The drawing aids of the shipped measured room: its left wall doubled 0.3 m outside by the
// doubler's own pick and copy, borders round the room's inside (four mitred lines and one
// along the bay) and a reference point grid of 6 by 4 m over its floor.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/core/autoinsert/autoinsert.h"
#include "std/superdraw/common/border.h"
#include "std/superdraw/common/doubler.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace spdroomaids {

// The count of each kind the aids add.
constexpr int kBorderLines = 4, kBorderArcs = 1, kGrids = 1, kWallCopies = 1;

// False with nothing more made when a step fails.
inline bool AddRoomAids()
{
    Feature wall {};
    if (!PickWallFeature(nullptr, MakePoint(0, 2), 0.1, true, &wall)) return false;
    const int32_t left = OffsetSegment(wall.p0, wall.p1, 0.3, 1).p1.x < 0 ? 1 : 0;
    if (!PlaceDoublerCopy(wall, 0.3, left)) return false;
    const PointValue round[] = {MakePoint(0, 0), MakePoint(6, 0), MakePoint(6, 4), MakePoint(0, 4),
                                MakePoint(0, 0)};
    for (int i = 0; i < 4; i++)
        if (!NewBorderLine(round[i], round[i + 1])) return false;
    const double pi = 3.141592653589793;
    if (!NewBorderArc(MakePoint(6, 2), 1.5, 3 * pi / 2, pi / 2, 1)) return false;
    Snapper* grid = NewSnapper(SpdClass("ReferencePointGrid"), 9);
    if (!grid) return false;
    AutoInsertObjPlain(grid, MakePoint(0, 0));
    PutRealProp(grid, &zcs::width, 6);
    PutRealProp(grid, &zcs::depth, 4);
    SpdRedrawInPlace(grid);
    return true;
}

// Each aid as it is seen: class, place, turn, size, choice and mitres, sorted.
inline std::vector<std::string> DescribeRoomAids()
{
    std::vector<std::string> out;
    for (Snapper* obj : ViewOrder(GetCurView())) {
        if (!IsFullyAlive(obj) || !obj->klass) continue;
        const bool line = IsSpdInstance("Line", obj) && !IsSpdInstance("BorderLine", obj) &&
                          std::fabs(obj->p.x + 0.3) < 1e-6;
        if (!line && !IsSpdInstance("BorderLine", obj) && !IsSpdInstance("BorderArc", obj) &&
            !IsSpdInstance("ReferencePointGrid", obj))
            continue;
        char text[300];
        std::snprintf(text, sizeof text,
                      "%s %.6f %.6f %.6f w %.6f d %.6f r %.6f %.6f %.6f s %d mitres %.6f %.6f",
                      ObjClass(obj)->name, obj->p.x, obj->p.y, obj->rot,
                      GetRealPropOrZero(obj, &zcs::width), GetRealPropOrZero(obj, &zcs::depth),
                      GetRealPropOrZero(obj, &spd::ArcR), GetRealPropOrZero(obj, &spd::ArcA1),
                      GetRealPropOrZero(obj, &spd::ArcA2),
                      static_cast<int>(GetPropOrNil(obj, &spd::BorderSelection)),
                      GetRealPropOrZero(obj, &spd::SpdBorderEndAngL),
                      GetRealPropOrZero(obj, &spd::SpdBorderEndAngR));
        out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace spdroomaids
