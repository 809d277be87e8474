// The shipped sample flat (home/std/samples/flat.zr): two rooms of an 8 by 5 m outline parted by
// a T-wall, a round bay in the south wall, three windows and two doors. It opens as the flat
// this test builds: the same classes, places, sizes, corner offsets, end lines and openings.
// ZR_WRITE_WALL_SAMPLE names a file to write the built flat to when the sample is to be made
// again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

class SampleFlat : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        Reports().clear();
    }
    SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommonWall", name));
    }
    Snapper* Wall(double x, double y, double rot, double width)
    {
        Snapper* w = Place(Class("Wall"), x, y, rot);
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, 0.3);
        ReshapeObj(w);
        return w;
    }
    void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
    {
        Snap* snap = FindSnap(a, snapA);
        ConnectSnap(a, b, snap, GetAttachZGroup(FindAttach(b, attachB)));
        SetStateOfSnapsAt(snap, 5);
    }
    void Corner(Snapper* a, Snapper* b)
    {
        Join(b, &zn::upLeft, a, &zn::upRight);
        Join(a, &zn::upRight, b, &zn::upLeft);
    }
    // An opening on the wall's centre line at x from its left end.
    Snapper* Opening(const char* kind, Snapper* wall, double x)
    {
        Snapper* o = Place(Class(kind), 0, 0, 0);
        PointValue at = TransformObjPos(wall, {x, 0.15});
        SetObjPos(o, at.x, at.y);
        SetObjRot(o, wall->rot);
        PutRealProp(o, &StdWallProp::WindowHeight, std::string(kind) == "Door" ? 2.1 : 1.2);
        PutRealProp(o, &StdWallProp::WindowStartH, std::string(kind) == "Door" ? 0 : 0.9);
        PutProp(o, &zp::State, 3);
        ReshapeObj(o);
        Join(o, &zn::center, wall, &zn::center);
        return o;
    }
    void BuildFlat()
    {
        Snapper* southWest = Wall(0, 0, 0, 3);
        Snapper* southEast = Wall(5.4, 0, 0, 2.6);
        Snapper* east = Wall(8, 0, kPiValue / 2, 5);
        Snapper* north = Wall(8, 5, kPiValue, 8);
        Snapper* west = Wall(0, 5, 3 * kPiValue / 2, 5);
        Corner(southEast, east);
        Corner(east, north);
        Corner(north, west);
        Corner(west, southWest);
        // The bay: half a ring of 1.2 m bulging south between the two pieces of the south wall.
        Snapper* bay = Place(Class("RoundWall"), 4.2, 0.15, 0);
        PutRealProp(bay, &zcp::radius, 1.2);
        PutRealProp(bay, &zcs::depth, 0.3);
        PutRealProp(bay, &zcp::angle1, kPiValue);
        PutRealProp(bay, &zcp::angle2, 0);
        ReshapeObj(bay);
        Join(southWest, &zn::right, bay, &zn::left);
        Join(southEast, &zn::left, bay, &zn::right);
        // The T-wall from the north wall's inner side down to the south wall's, 3 m from the west.
        Snapper* t = Wall(3.15, 4.7, 3 * kPiValue / 2, 4.4);
        Join(t, &zn::left, north, &StdWallZname::downLine);
        Join(t, &zn::right, southWest, &StdWallZname::downLine);
        for (Snapper* w : {southWest, southEast, east, north, west, t})
            UpdateWallJoinAndAttaches(w, nullptr);
        ObjSlot<void (*)(Snapper*)>(bay, kStdUpdateStateChange)(bay);
        Opening("Window", west, 2.5);
        Opening("Window", north, 2);
        Opening("Window", north, 6);
        Opening("Door", southEast, 1.2);
        Opening("Door", t, 2.2);
    }
    // What the flat is seen to be, in a fixed order.
    std::vector<std::string> Look()
    {
        std::vector<std::string> seen;
        for (Snapper* obj : Drawing()) {
            char line[300];
            auto r = [obj](EnumSym s) { return GetRealPropOrZero(obj, s); };
            std::snprintf(
                line, sizeof line,
                "%s %.3f %.3f %.3f w%.3f d%.3f r%.3f o%.3f/%.3f/%.3f/%.3f s%d%d l%.3f",
                ObjClass(obj)->name, obj->p.x, obj->p.y, obj->rot, r(&zcs::width), r(&zcs::depth),
                r(&zcp::radius), r(&StdWallProp::xLeftUp), r(&StdWallProp::xLeftDown),
                r(&StdWallProp::xRightUp), r(&StdWallProp::xRightDown),
                int(GetPropOrNil(obj, &StdWallProp::leftSideOn)),
                int(GetPropOrNil(obj, &StdWallProp::rightSideOn)), r(&StdWallProp::leftWidth));
            seen.push_back(line);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }
};

TEST_F(SampleFlat, TheShippedFlatOpensAsBuilt)
{
    BuildFlat();
    std::vector<std::string> built = Look();
    ASSERT_EQ(built.size(), 12u);
    // The mitred corners of the outline: the inner sides meet 0.3 in from each end.
    int mitred = 0;
    for (const std::string& s : built) mitred += s.find("/0.300") != std::string::npos;
    EXPECT_GE(mitred, 4);
    if (const char* out = std::getenv("ZR_WRITE_WALL_SAMPLE")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    ClearDrawing();
    const std::string shipped = std::string(ZR_SHIPPED_HOME) + "/std/samples/flat.zr";
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), built);
    // The openings hang on their walls again.
    int hung = 0;
    for (Snapper* obj : Drawing())
        if (IsOpening(obj)) hung += GetSnapNameConnect(obj, &zn::center) != nullptr;
    EXPECT_EQ(hung, 5);
}

}  // namespace
