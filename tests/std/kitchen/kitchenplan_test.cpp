// The plan KitchenWallE2E.ACabinetLetGoOnOneWithNoRoomBesideItSaysSo drew on Dravik Design and
// saved (artifacts/kitchenwall/no-room-beside.zr), read back here: a room 1.5 m deep, a door
// cabinet at its right wall's face, and a second one let go on it where the face had no room
// beside it: the first stays at the wall, joined, and the second stands free where it was let go,
// on the first's middle, joined to nothing. Its own ctest entry runs it after the end-to-end test.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/init.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/drawing_fixture.h"

namespace {

class KitchenWallPlan : public DrawingTest {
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
        InitStdCommonKitchen();
        RegisterKitchenClasses();
        Reports().clear();
    }
};

// The centre of a cabinet's footprint in the drawing.
PointValue Middle(const Snapper* c)
{
    return TransformObjPos(
        c, MakePoint(GetRealPropOrZero(c, &zcs::width) / 2, GetRealPropOrZero(c, &zcs::depth) / 2));
}

TEST_F(KitchenWallPlan, ACabinetLetGoOnOneWithNoRoomBesideItStandsFreeWhereItWasLetGo)
{
    const std::string path = std::string(ZR_KITCHENWALL_ARTIFACTS) + "/no-room-beside.zr";
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk) << path;
    EXPECT_FALSE(HadLoadDamage());
    std::vector<Snapper*> walls, cabinets;
    for (Snapper* obj : Drawing()) {
        if (IsWall(obj))
            walls.push_back(obj);
        else if (IsCabinetBase(obj))
            cabinets.push_back(obj);
    }
    ASSERT_EQ(walls.size(), 4u);
    ASSERT_EQ(cabinets.size(), 2u);
    auto atWall = [](Snapper* c) {
        Snapper* back = GetSnapNameConnect(c, &zn::up);
        return back && IsWall(back);
    };
    Snapper* first = atWall(cabinets[0]) ? cabinets[0] : cabinets[1];
    Snapper* second = first == cabinets[0] ? cabinets[1] : cabinets[0];
    ASSERT_TRUE(atWall(first)) << "no cabinet stands at the wall";
    EXPECT_FALSE(atWall(second)) << "the second cabinet joined the wall";
    for (EnumSym side : {&zn::up, &zn::down, &zn::left, &zn::right})
        EXPECT_EQ(GetSnapNameConnect(second, side), nullptr)
            << "the second cabinet is joined at " << FindEnumNameOr(side, "?");
    // Let go on the first's middle: over it, not beside it (the pointer holds a cabinet a few
    // centimetres off its middle).
    const PointValue a = Middle(first), b = Middle(second);
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.1)
        << "the second stands at (" << b.x << ", " << b.y << "), the first at (" << a.x << ", "
        << a.y << ")";
}

}  // namespace
