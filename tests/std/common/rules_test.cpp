// Rules of the standard package that need no window: old package names and the office-chair
// redirect, the grid's point counts, the label's leader end and the snap-size clamps of the
// shared snap classes.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kernel/basic/geom.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "std/common/acc/grid.h"
#include "std/common/arrow.h"
#include "std/common/oldnames.h"
#include "std/common/snapclasses.h"
#include "std/common/text/quenbytext.h"

namespace {

class OldNames : public ::testing::Test {
protected:
    void SetUp() override { saved_ = BinLoadVersion(); }
    void TearDown() override
    {
        FreeOldNameTable();
        SetBinLoadVersion(saved_);
    }
    int32_t saved_ = 0;
};

TEST_F(OldNames, ClassPackagesOfOldFiles)
{
    struct Case {
        int32_t version;
        const char* pkg;
        const char* className;
        const char* expected;
    };
    const Case cases[] = {
        {229, "Standard", "Sofa", "StdCommonHome"},
        {229, "Standard", "WorkChair7", "StdCommonOffice"},
        {229, "Standard", "ChromeArt", "StdCommonArt"},
        {229, "Standard", "Lamp2", "StdCommonLight"},
        {229, "Standard", "QuenbyText", "StdCommon"},
        {229, "Standard", "Box3D", "StdCommon"},  // not listed: the package's wildcard
        {229, "Draw", "Anything", "StdCommonDraw"},
        {229, "ZRWall", "Wall", "StdCommonWall"},
        {229, "Industry", "Pallet", "StdCommonIndustry"},
        {229, "Unknown", "Sofa", "Unknown"},
        {230, "Standard", "Sofa", "Standard"},
        {560, "Draw", "Anything", "Draw"},
    };
    for (const Case& c : cases) {
        SetBinLoadVersion(c.version);
        EXPECT_STREQ(TranslateOldClassPkg(c.pkg, c.className), c.expected)
            << c.version << " " << c.pkg << "/" << c.className;
    }
}

TEST_F(OldNames, WholePackages)
{
    SetBinLoadVersion(229);
    EXPECT_STREQ(TranslateOldPkgName("Standard"), "StdCommon");
    EXPECT_STREQ(TranslateOldPkgName("Draw"), "StdCommonDraw");
    EXPECT_EQ(TranslateOldPkgName("StdCommonHome"), nullptr);
    SetBinLoadVersion(230);
    EXPECT_EQ(TranslateOldPkgName("Standard"), nullptr);
}

TEST_F(OldNames, OfficeChairRedirectUpTo501)
{
    struct Case {
        int32_t version;
        const char* pkg;
        const char* expected;
    };
    const Case cases[] = {
        {300, "StdCommonGenericOfficeChairScreen", "StdCommonOffice"},
        {501, "StdCommonGenericOfficeChairScreen", "StdCommonOffice"},
        {502, "StdCommonGenericOfficeChairScreen", "StdCommonGenericOfficeChairScreen"},
        {400, "StdCommonOfficeChairs", "StdCommonOfficeChairs"},
    };
    for (const Case& c : cases) {
        SetBinLoadVersion(c.version);
        char className[256] = "Chair";
        char pkg[256];
        std::strcpy(pkg, c.pkg);
        OfficeChairPkgHook(className, pkg);
        EXPECT_STREQ(pkg, c.expected) << c.version;
        EXPECT_STREQ(className, "Chair");
    }
}

TEST_F(OldNames, ObjectRecordsOfOldFiles)
{
    SetBinLoadVersion(229);
    char className[256] = "Flower2";
    char pkg[256] = "Standard";
    OldClassPkgHook(className, pkg);
    EXPECT_STREQ(pkg, "StdCommonFlower");
    SetBinLoadVersion(230);
    std::strcpy(pkg, "Standard");
    OldClassPkgHook(className, pkg);
    EXPECT_STREQ(pkg, "Standard");
}

TEST(Grid, PointCounts)
{
    struct Case {
        double length, spacing;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 1, 2},      {2.4, 1, 3}, {2.5, 1, 4},                     // halves round up
        {1, 0.25, 5},   {0, 1, 1},   {100, 1, 101}, {100, 0.5, 101},  // 201 capped
        {3, 0.01, 101},  // the smallest spacing, capped
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridPointCount(c.length, c.spacing), c.expected) << c.length << " " << c.spacing;
}

double Dist(PointValue a, PointValue b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(QuenbyLeader, NearestSideAndTies)
{
    // Text box 0.25 high, ascent 0.25, descent 0.125, margin 0.0625 (exact in binary, so that the
    // ties are exact); the anchor is the origin.
    const double a = 0.25, c = 0.125, th = 0.25, m = 0.0625;
    const double mid = (a - c) / 2;  // text y at which top and bottom are equally far
    struct Case {
        const char* what;
        double tw;
        PointValue p;
        PointValue expected;
    };
    const Case cases[] = {
        // Right of the anchor at the same height: the middle of the left side, a margin off.
        {"text right", 1, {0.5, 0}, {0.5 - m, c - th / 2}},
        {"text left", 1, {-2, 0}, {-2 + 1 + m, c - th / 2}},
        {"text below", 1, {-0.5, 3}, {0, 3 - (a + m)}},
        {"text above", 1, {-0.5, -3}, {0, -3 + c + m}},
        // Centred on the anchor, top and bottom equally far, sides farther: the top.
        {"top-bottom tie", 1, {-0.5, mid}, {0, mid - (a + m)}},
        // A narrow text centred on the anchor: the sides are nearer and equally far: the right.
        {"left-right tie", 0.125, {-0.0625, th / 2 - c}, {0.0625 + m, 0}},
        // All four equally far: the side point.
        {"side-updown tie", 0, {0, 0}, {m, 0}},
    };
    for (const Case& k : cases) {
        const double ka = k.tw == 0 ? 0 : a, kc = k.tw == 0 ? 0 : c, kth = k.tw == 0 ? 0 : th;
        const PointValue e = QuenbyLeaderEndFor(k.p, ka, kc, k.tw, kth, m, 0);
        EXPECT_NEAR(e.x, k.expected.x, 1e-9) << k.what;
        EXPECT_NEAR(e.y, k.expected.y, 1e-9) << k.what;
    }
}

TEST(QuenbyLeader, TurnedLabel)
{
    // Turned by a quarter, the left-side point of the text right of the anchor turns with it.
    const double a = 0.15, c = 0.05, tw = 1, th = 0.2, m = 0.02;
    const PointValue p {0, 0.5};
    const double rot = std::acos(-1) / 2;
    const PointValue e = QuenbyLeaderEndFor(p, a, c, tw, th, m, rot);
    // Candidates about p turned by -rot: (dx, dy) -> (dy, -dx).
    const PointValue left {p.x + (c - th / 2), p.y + m};
    const PointValue below {p.x + (c + m), p.y - tw / 2};
    const PointValue above {p.x - (a + m), p.y - tw / 2};
    const PointValue right {p.x + (c - th / 2), p.y - (tw + m)};
    PointValue best = left;
    for (PointValue q : {below, above, right})
        if (Dist(q, {0, 0}) < Dist(best, {0, 0})) best = q;
    EXPECT_NEAR(e.x, best.x, 1e-9);
    EXPECT_NEAR(e.y, best.y, 1e-9);
}

TEST(SnapSizes, Clamps)
{
    const double saved = GetSnapSizeFactor();
    struct Case {
        double factor, small, big;
    };
    const Case cases[] = {{0.3, 0.3, 1.9}, {0.5, 0.5, 1.9}, {1, 0.5, 1.9}, {2.5, 0.5, 2.5}};
    for (const Case& c : cases) {
        PutSnapSizeFactor(c.factor);
        EXPECT_DOUBLE_EQ(SmallSnapSize(nullptr), c.small) << c.factor;
        EXPECT_DOUBLE_EQ(BigSnapSize(nullptr), c.big) << c.factor;
    }
    PutSnapSizeFactor(saved);
}

}  // namespace

namespace {

TEST(ArrowGraph, LineAndHeadSpanTheLength)
{
    struct Case {
        double length;
        double left, width, height;
    };
    // The head is length/2 long and length/5 wide, its tip at the end of the line.
    const Case cases[] = {{1, 0, 1, 0.2}, {0.5, 0, 0.5, 0.1}, {-2, -2, 2, 0.4}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        Graph* arrow = MakeArrowGraph(c.length);
        ASSERT_NE(arrow, nullptr);
        const RectValue r = GetGraphBounds(arrow);
        EXPECT_NEAR(r.x, c.left, 1e-9) << c.length;
        EXPECT_NEAR(r.width, c.width, 1e-6) << c.length;  // stored as float
        EXPECT_NEAR(r.height, c.height, 1e-6) << c.length;
        EXPECT_NEAR(r.y, -c.height / 2, 1e-6) << c.length;
        DeleteGraph(arrow);
    }
}

}  // namespace
