// Old and damaged drawings: heights move at version 227 and stay at 228, the old colours go at
// 304 and stay at 305, and values that are not numbers refuse the object with a log line.
#include "std/wall/upgrade.h"

#include <cmath>
#include <limits>

#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

// A holder without a class reads as a class record: its parent must be null too.
struct Holder : ClassRecordHead { };

// Each test works on one bare property holder instead of a placed wall, so the upgrade functions
// run on exactly the properties the test has put there.
class WallUpgrade : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterWallSymbols();
        Reports().clear();
    }
    void TearDown() override
    {
        // The holder is a plain member, so its property list is released here by hand, before the
        // base fixture is taken down.
        FreeProps(&obj_);
        ViewTest::TearDown();
    }
    Holder obj_ {};
};

TEST_F(WallUpgrade, HeightsMoveBelowVersion228)
{
    // The two versions sit on either side of the limit: 227 is the last that moves heights, 228
    // the first that keeps them.
    for (int32_t version : {227, 228}) {
        SCOPED_TRACE(version);
        // Without this the new height names stored in the 227 pass would still be there at 228,
        // where they must be absent.
        FreeProps(&obj_);
        PutRealProp(&obj_, &StdWallProp::LeftHeight, 2.5);
        PutRealProp(&obj_, &StdWallProp::RightHeight, 2.4);
        UpgradeWallHeights(&obj_, version);
        bool moved = version < 228;
        EXPECT_EQ(HasOwnProp(&obj_, &StdWallProp::LeftHeight), moved ? 0 : 1);
        EXPECT_EQ(HasOwnProp(&obj_, &zp::WallLeftHeight), moved ? 1 : 0);
        if (moved) {
            // Exact comparison holds because the values are moved, not recalculated; 2.5 and 2.4
            // differ so that swapped sides would show.
            EXPECT_EQ(GetRealProp(&obj_, &zp::WallLeftHeight), 2.5);
            EXPECT_EQ(GetRealProp(&obj_, &zp::WallRightHeight), 2.4);
        }
    }
    // Only what is stored moves.
    FreeProps(&obj_);
    // Version 100 is old enough to move heights, but the holder is empty, so no new property may
    // appear.
    UpgradeWallHeights(&obj_, 100);
    EXPECT_EQ(HasOwnProp(&obj_, &zp::WallLeftHeight), 0);
}

TEST_F(WallUpgrade, OldColoursGoBelowVersion305)
{
    for (int32_t version : {304, 305}) {
        SCOPED_TRACE(version);
        FreeProps(&obj_);
        PutStrProp(&obj_, &StdWallProp::WallCode, "W12");
        PutProp(&obj_, &StdWallProp::WallRGBColor, 0x808080);
        DropOldWallColours(&obj_, version);
        EXPECT_EQ(HasOwnProp(&obj_, &StdWallProp::WallCode), version < 305 ? 0 : 1);
        EXPECT_EQ(HasOwnProp(&obj_, &StdWallProp::WallRGBColor), version < 305 ? 0 : 1);
    }
}

TEST_F(WallUpgrade, ValuesThatAreNoNumbersRefuseTheObject)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PutRealProp(&obj_, &zcs::width, 4);
    PutRealProp(&obj_, &zcs::depth, 0.3);
    // Only width and depth are stored, so null here also shows that listed properties the holder
    // lacks do not count as non-finite.
    EXPECT_EQ(FindNonFiniteReal(&obj_, kWallRealProps, kWallRealPropCount), nullptr);
    EXPECT_EQ(CheckFiniteOnLoad(&obj_, "Wall", {1, 2}, 0.5, kWallRealProps, kWallRealPropCount), 1);
    // Position and angle are passed as arguments, not read from properties; the stored values are
    // still finite, so the 0 comes from the bad coordinate alone.
    EXPECT_EQ(CheckFiniteOnLoad(&obj_, "Wall", {nan, 2}, 0.5, kWallRealProps, kWallRealPropCount),
              0);
    EXPECT_EQ(CheckFiniteOnLoad(&obj_, "Wall", {1, 2}, inf, kWallRealProps, kWallRealPropCount), 0);
    struct Case {
        EnumSym symbol;
        const EnumSym* list;
        size_t count;
    };
    const Case cases[] = {
        {&StdWallProp::xRightDown, kWallRealProps, kWallRealPropCount},
        {&zp::WallLeftHeight, kWallRealProps, kWallRealPropCount},
        {&zcp::angle2, kRoundWallRealProps, kRoundWallRealPropCount},
        {&zcp::radius, kRoundWallRealProps, kRoundWallRealPropCount},
        {&StdWallProp::leftWidth, kOpeningRealProps, kOpeningRealPropCount},
        {&StdWallProp::WindowStartH, kOpeningRealProps, kOpeningRealPropCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FindEnumNameOr(c.symbol, "?"));
        PutRealProp(&obj_, c.symbol, std::isnan(GetRealPropOrZero(&obj_, c.symbol)) ? inf : nan);
        EXPECT_EQ(FindNonFiniteReal(&obj_, c.list, c.count), c.symbol);
        // Position and angle are finite zeros here, so the refusal can only come from the
        // property.
        EXPECT_EQ(CheckFiniteOnLoad(&obj_, "Wall", {0, 0}, 0, c.list, c.count), 0);
        // Back to a finite value, since cases share lists: a bad xRightDown left behind would
        // still refuse the object in the WallLeftHeight case and could be the symbol found there.
        PutRealProp(&obj_, c.symbol, 1);
    }
}

}  // namespace
