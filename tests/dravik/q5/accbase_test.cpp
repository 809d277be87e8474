// The accessory bases, supports and desks of the series on small sections without a window: the
// classes linked with their parents, the cross support's rise, fit and key, the wall and square
// supports' turns, sizes and keys, the cabinet's bay rules, the block sides of gable accessories,
// the gable back's place, the straight shelf's widths, the hanging desk's fit and keys, the
// two-pass snapping (once re-entered, no flag left after a refusal or an unwind) and what an
// accessory hung on nothing answers.
#include <gtest/gtest.h>

#include <cmath>

#include "dravik/q5/class/snapper/cabinet.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/gableback.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hangingdesk.h"
#include "dravik/q5/init.h"
#include "dravik/q5/pvndesk.h"
#include "dravik/q5/support.h"
#include "dravik/q5/vospet.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "tests/dravik/q5/accbase_fixture.h"

namespace {

using Q5Acc = Q5AccTest;

constexpr double kTol = 1e-12;

TEST_F(Q5Acc, TheClassesAreLinkedOnTheirParents)
{
    struct Case {
        const char* name;
        const char* parentPkg;
        const char* parent;
    } const cases[] = {
        {"VerticalAcc", "DravikMain", "DravikVerticalAcc"},
        {"StraighShelfClass", "DravikQ5", "VerticalAcc"},
        {"CabinetClass", "DravikQ5", "VerticalAcc"},
        {"HangingDesk", "DravikQ5", "VerticalAcc"},
        {"Q5SupportClass", "DravikMain", "Acc25DClass"},
        {"Vospet", "DravikQ5", "Q5SupportClass"},
        {"WallSupport", "DravikQ5", "Q5SupportClass"},
        {"WallSupport2", "DravikQ5", "WallSupport"},
        {"SquareSupport", "DravikQ5", "WallSupport"},
        {"GableAcc", "DravikMain", "DravikGableAcc"},
        {"GableBack", "DravikMain", "DravikGableAcc"},
        {"GableHoop", "DravikQ5", "GableAcc"},
        {"PvnDesk", "ZR", "ObjCursorClass"},
    };
    for (const Case& c : cases) {
        SnapperClass* klass = Class(c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(klass->parent, GetClass(c.parentPkg, c.parent)) << c.name;
    }
}

TEST_F(Q5Acc, TheCrossRisesAndFitsByTheRatioOfWidthToLength)
{
    Snapper* v = New("Vospet");
    ASSERT_NE(v, nullptr);
    // Class defaults: a 0.9 brace over 0.87 rises 0.23043437243605833.
    EXPECT_NEAR(Real(v, &zcs::DownThick), 0.23043437243605833 + 0.15, kTol);
    struct Case {
        double length, width;
        int32_t fits;
        double rise;
    } const cases[] = {
        {0.9, 0.46, 1, 0.7735631842325487},
        {0.9, 0.85, 1, 0.295803989154981},
        {0.9, 0.87, 0, 0.23043437243605833},
        {0.9, 0.855, 0, 0},
        {0.9, 0.8549, 1, 0},
        {0.9, 0.3555, 0, 0},
        {0.9, 0.3556, 1, 0},
        {0.9, 0.9, 0, 0},
        {0.9, 1.0, 0, 0},
        {0.68, 0.46, 1, 0.5007993610219567},
        {1.23, 1.04, 1, 0.6567343450741706},
        {1.32, 1.24, 1, 0.45254833995939053},
    };
    for (const Case& c : cases) {
        PutRealProp(v, &DravikProp::VospetL, c.length);
        EXPECT_EQ(VospetFitsWidth(v, c.width), c.fits) << c.length << " over " << c.width;
        if (c.rise > 0) {
            EXPECT_NEAR(DravikQ5VospetRise(c.width, c.length), c.rise, kTol);
        }
    }
    EXPECT_EQ(DravikQ5VospetRise(1.0, 0.9), 0);
    PutRealProp(v, &DravikProp::VospetL, 0.9);
    VospetPutWidth(v, 0.46);
    EXPECT_NEAR(Real(v, &zcs::width), 0.46, kTol);
    EXPECT_NEAR(Real(v, &zcs::DownThick), 0.7735631842325487 + 0.15, kTol);
    // The key takes the length in millimetres; 1230 has no row in this catalogue.
    EXPECT_EQ(Articles(v, v), std::vector<std::string> {"426.090.31"});
    PutRealProp(v, &DravikProp::VospetL, 1.23);
    EXPECT_TRUE(Articles(v, v).empty());
}

TEST_F(Q5Acc, WallSupportsTurnAndSquareSupportsTakeTheirTableSizes)
{
    struct Turn {
        const char* klass;
        double width, height, bay;
        int32_t ok;
        double newWidth, newHeight, down;
    } const turns[] = {
        {"WallSupport", 0.65, 0.46, 0.46, 1, 0.46, 0.65, 0.65},
        {"WallSupport", 0.46, 0.65, 0.65, 1, 0.65, 0.46, 0.46},
        {"WallSupport2", 0.46, 0.85, 0.65, 1, 0.85, 0.46, 0.46},
        {"WallSupport", 0.65, 0.46, 0.85, 0, 0.65, 0.46, 0.46},
        {"WallSupport", 0.65, 0.46, 0.65, 1, 0.65, 0.46, 0.46},
    };
    for (const Turn& t : turns) {
        Snapper* s = New(t.klass);
        ASSERT_NE(s, nullptr);
        PutRealProp(s, &zcs::width, t.width);
        PutRealProp(s, &zcs::height, t.height);
        PutRealProp(s, &zcs::DownThick, 0.46);
        EXPECT_EQ(DravikQ5TurnWallSupport(s, t.bay), t.ok) << t.klass << " " << t.width;
        EXPECT_NEAR(Real(s, &zcs::width), t.newWidth, kTol) << t.klass << " " << t.width;
        EXPECT_NEAR(Real(s, &zcs::height), t.newHeight, kTol) << t.klass << " " << t.width;
        EXPECT_NEAR(Real(s, &zcs::DownThick), t.down, kTol) << t.klass << " " << t.width;
    }
    for (double w : {0.46, 0.65, 0.85}) EXPECT_EQ(DravikQ5IsSupportWidth(w), 1) << w;
    for (double w : {0.27, 1.04, 0.4601}) EXPECT_EQ(DravikQ5IsSupportWidth(w), 0) << w;

    Snapper* sq = New("SquareSupport");
    EXPECT_NEAR(Real(sq, &zcs::DownThick), 0.75, kTol);
    // Two rows for 65 cm: the one keyed last decides.
    EXPECT_EQ(SquareSupportPutSize(sq, 0.65), 1);
    EXPECT_NEAR(Real(sq, &zcs::height), 0.70, kTol);
    EXPECT_NEAR(Real(sq, &zcs::width), 0.65, kTol);
    EXPECT_NEAR(Real(sq, &zcs::DownThick), 0.80, kTol);
    EXPECT_EQ(SquareSupportPutSize(sq, 0.27), 0);
    EXPECT_NEAR(Real(sq, &zcs::height), 0.70, kTol);

    // Keys: the shorter side first when the support is wider than high.
    struct Key {
        double width, height;
        std::vector<std::string> articles;
    } const keys[] = {{1.04, 0.65, {"428.104.65"}}, {0.65, 1.04, {"428.104.65"}}, {0.65, 0.65, {}}};
    for (const Key& k : keys) {
        PutRealProp(sq, &zcs::width, k.width);
        PutRealProp(sq, &zcs::height, k.height);
        EXPECT_EQ(Articles(sq, sq), k.articles) << k.width << "x" << k.height;
    }
    // A wall support's key is the same whatever its turn.
    Snapper* wall = New("WallSupport");
    PutRealProp(wall, &zcs::width, 0.46);
    EXPECT_EQ(Articles(wall, wall), std::vector<std::string> {"427.046.66"});
}

TEST_F(Q5Bays, ACabinetFitsItsBayByWidthDepthAndWallSide)
{
    SnapperClass* cabinet =
        NewSnapperClass("DravikQ5", "TestCabinet", Class("CabinetClass"), nullptr, nullptr);
    struct Case {
        double bay, bayDepth, width, depth;
        EnumSym line;
        int32_t rightWall, dontOnWall;
        int32_t fit;
        double down, diff;
    } const cases[] = {
        {0.85, 0.383, 0.829, 0.383, &DravikZname::LeftVert, 0, 0, kCabinetFits, 0.1, 0.2205},
        {0.46, 0.383, 0.439, 0.383, &DravikZname::LeftVert, 0, 0, kCabinetFits, 0.1, 0.2205},
        {0.65, 0.383, 0.829, 0.383, &DravikZname::LeftVert, 0, 0, kCabinetRefused, 0.1, 0},
        {1.04, 0.383, 0.829, 0.383, &DravikZname::LeftVert, 0, 0, kCabinetRefused, 0.1, 0},
        // A 0.383 cabinet hangs only on the second lines of a 0.52 bay.
        {0.85, 0.52, 0.829, 0.383, &DravikZname::LeftVert, 0, 0, kCabinetRefusedHere, 0.1, 0},
        {0.85, 0.52, 0.829, 0.383, &DravikZname::LeftVert2, 0, 0, kCabinetFits, 0.1, 0.1405},
        // Deeper than the bay: refused, but not on a wall-hung side, where DownThick rises.
        {0.85, 0.383, 0.829, 0.52, &DravikZname::LeftVert, 0, 0, kCabinetRefused, 0.1, 0},
        {0.85, 0.383, 0.829, 0.52, &DravikZname::RightVert, 1, 0, kCabinetFits, 0.1915, 0.2205},
        {0.85, 0.383, 0.829, 0.383, &DravikZname::RightVert, 1, 1, kCabinetRefused, 0.1, 0},
        {0.85, 0.383, 0.829, 0.25, &DravikZname::LeftVert, 0, 0, kCabinetRefused, 0.1, 0},
        {0.85, 0.25, 0.829, 0.25, &DravikZname::LeftVert, 0, 0, kCabinetFits, 0.1, 0.2205},
    };
    double x = 0;
    for (const Case& c : cases) {
        Snapper* bay = Bay(x += 3, c.bay, c.bayDepth, 0, c.rightWall);
        Snapper* k = Make(cabinet, 0, 0);
        PutRealProp(k, &zcs::width, c.width);
        PutRealProp(k, &zcs::depth, c.depth);
        PutRealProp(k, &zcs::DownThick, 0.1);
        if (c.dontOnWall) PutProp(k, &DravikProp::DontSnapOnWand, 1);
        Attach* line = Line(bay, c.line);
        ASSERT_NE(line, nullptr);
        const std::string trace = std::to_string(c.bay) + " " + std::to_string(c.width) + "x" +
                                  std::to_string(c.depth) + " " + FindEnumNameOr(c.line, "");
        EXPECT_EQ(DravikQ5CabinetFit(k, line, MakePoint(x, 4), 0, MakePoint(x, 4)), c.fit) << trace;
        EXPECT_NEAR(Real(k, &zcs::DownThick), c.down, kTol) << trace;
        if (c.fit == kCabinetFits) {
            EXPECT_NEAR(Real(k, &DravikQ5Prop::VertAccSnapDiff), c.diff, kTol) << trace;
        }
    }
    // Moved back to a gable side, the wall side's DownThick goes back.
    Snapper* wallBay = Bay(x += 3, 0.85, 0.383, 0, 1);
    Snapper* k = Make(cabinet, 0, 0);
    PutRealProp(k, &zcs::width, 0.829);
    PutRealProp(k, &zcs::depth, 0.383);
    PutRealProp(k, &zcs::DownThick, 0.1);
    DravikQ5CabinetFit(k, Line(wallBay, &DravikZname::RightVert), MakePoint(x, 4), 0,
                       MakePoint(x, 4));
    EXPECT_NEAR(Real(k, &DravikProp::OldDownThick), 0.1, kTol);
    DravikQ5CabinetFit(k, Line(wallBay, &DravikZname::LeftVert), MakePoint(x, 4), 0,
                       MakePoint(x, 4));
    EXPECT_NEAR(Real(k, &zcs::DownThick), 0.1, kTol);

    // The menu: a separator and Backward, checked as the cabinet is.
    for (int32_t backward : {0, 1}) {
        PutProp(k, &DravikProp::Backward, backward);
        pseq* items = NewPSeq(4);
        DravikQ5CabinetMenu(k, items);
        ASSERT_EQ(items->last - items->first + 1, 2);
        auto* separator = static_cast<ZrMenuItem*>(items->cells[items->first]);
        auto* item = static_cast<ZrMenuItem*>(items->cells[items->last]);
        EXPECT_EQ(separator->label, "_separator");
        EXPECT_EQ(item->name, "BackwardMenuItem");
        EXPECT_EQ(item->checked, backward);
        EXPECT_EQ(item->enabled, 1);
        EXPECT_EQ(item->callback, &ToggleBackward);
        for (int i = items->first; i <= items->last; ++i)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
        DeleteSeq(items);
    }
}

TEST_F(Q5Bays, GableAccessoriesBlockBySideAndCode)
{
    SnapperClass* gable =
        NewSnapperClass("DravikQ5", "TestGableAcc", Class("GableAcc"), nullptr, nullptr);
    Snapper* g = Make(gable, 0, 0);
    struct Side {
        int32_t code, left, result;
    } const sides[] = {{0, 1, 0}, {3, 0, 3}, {4, 0, 5}, {5, 1, 4}, {1, 0, 2},
                       {2, 1, 1}, {7, 1, 1}, {7, 0, 2}, {4, 1, 4}, {5, 0, 5}};
    for (const Side& s : sides) {
        PutProp(g, &DravikProp::BlockVerticalLines, s.code);
        DravikQ5PutBlockSide(g, s.left);
        EXPECT_EQ(GetPropOrNil(g, &DravikProp::BlockVerticalLines), s.result)
            << s.code << " " << s.left;
    }

    // The side from the pointer: above the line point counts as left on an unturned carrier.
    Snapper* bay = Bay(0, 0.85, 0.383);
    Attach* left = Line(bay, &DravikZname::LeftVert);
    Attach* right = Line(bay, &DravikZname::RightVert);
    SnapperClass* plain =
        NewSnapperClass("DravikQ5", "TestVertical", Class("VerticalAcc"), nullptr, nullptr);
    Snapper* vertical = Make(plain, 0, 0);
    struct Block {
        int32_t code;  // -1: no BlockVerticalLines; -2: a plain vertical accessory
        int32_t itemLeft;
        Attach* line;
        int32_t newLeft, blocks;
    } const blocks[] = {
        {4, 1, left, 1, 0},  {4, 1, left, 0, 1},   {3, 1, left, 1, 1},   {3, 1, left, 0, 1},
        {0, 1, left, 1, 0},  {0, 1, left, 0, 0},   {1, 1, left, 1, 1},   {1, 1, left, 0, 0},
        {2, 0, left, 0, 1},  {-1, 1, left, 1, 1},  {-1, 1, left, 0, 0},  {-2, 0, left, 1, 1},
        {-2, 0, left, 0, 0}, {-2, 0, right, 0, 1}, {-2, 0, right, 1, 0},
    };
    Snapper* item = Make(gable, 0, 0);
    for (const Block& b : blocks) {
        const PointValue q = MakePoint(0, 4);
        const PointValue drag = MakePoint(0, b.newLeft ? 5 : 3);
        EXPECT_EQ(DravikQ5GableAccSide(g, drag, b.line, 0, q), b.newLeft);
        Snapper* on = item;
        if (b.code == -2) {
            on = vertical;
        } else if (b.code == -1) {
            RemovePropIfAny(item, &DravikProp::BlockVerticalLines);
            PutProp(item, &zp::IsLeft, b.itemLeft);
        } else {
            PutProp(item, &DravikProp::BlockVerticalLines, b.code);
            PutProp(item, &zp::IsLeft, b.itemLeft);
        }
        EXPECT_EQ(DravikQ5GableAccBlockFilter(on), b.blocks)
            << "code " << b.code << " new left " << b.newLeft;
    }
    // Not hung on a section, no hoop is put in, even when the accessory needs one.
    DravikQ5AutoInsertGableHoop(g);
    EXPECT_EQ(GetPropOrNil(g, &DravikProp::GableHoop), 0);
}

TEST_F(Q5Bays, AGableBackNeedsRoomToTheEndOfItsLine)
{
    Snapper* bay = Bay(2, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    // The line runs from y 5 (its foot) to y 3 in the drawing; the test measures from y 3.
    struct Case {
        double y;
        int32_t ok;
    } const cases[] = {{3.183, 1}, {3.1829, 0}, {3.5, 1}, {3.0, 0}, {3.18300000001, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DravikQ5GableBackPosTest(nullptr, line, 2, c.y), c.ok) << c.y;
}

TEST_F(Q5Acc, AStraightShelfTakesItsWidthFromItsTable)
{
    Snapper* shelf = New("StraighShelfClass");
    ASSERT_NE(shelf, nullptr);
    DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
    const auto* chrome =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
    struct Case {
        double width, depth;
        int32_t ok;
    } const cases[] = {{0.46, 0.383, 1}, {0.85, 0.383, 1}, {0.65, 0.383, 0},
                       {0.46, 0.38, 1},  {0.46, 0.52, 0},  {0.85, 0.6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DravikQ5IsStraightShelfWidth(chrome, c.width, c.depth, shelf), c.ok)
            << c.width << " at " << c.depth;
    struct Extra {
        double width;
        int32_t ok;
    } const extras[] = {{0.51, 1}, {0.50, 0}, {0.66, 0}, {0.90, 1}, {1.05, 0}, {0.64, 1}};
    for (const Extra& e : extras)
        EXPECT_EQ(DravikQ5IsWireShelfExtraWidth(e.width, "StraighShelfClassChrome38Widths"), e.ok)
            << e.width;
    EXPECT_EQ(DravikQ5IsWireShelfExtraWidth(0.51, "NoSuchWidths"), 0);
}

TEST_F(Q5Bays, AHangingDeskFitsOneBayOnFeetAndListsItsColour)
{
    Snapper* desk = New("HangingDesk");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(GetPropOrNil(desk, &DravikProp::DontAllowWheel), 1);
    auto standOn = SlotOf<double (*)(Snapper*, PointValue)>(desk, 126);
    EXPECT_NEAR(standOn(desk, MakePoint(0, 0)), -0.716, kTol);
    struct Case {
        double bay;
        int32_t wheel, fits;
    } const cases[] = {{0.85, 1, 1}, {0.65, 1, 0}, {1.04, 1, 0}, {0.85, 0, 0},
                       {0.85, 2, 0}, {0.85, 4, 0}, {0.85, 6, 0}};
    double x = 0;
    for (const Case& c : cases) {
        Snapper* bay = Bay(x += 3, c.bay, 0.383);
        PutProp(bay, &DravikProp::WheelType, c.wheel);
        EXPECT_EQ(DravikQ5HangingDeskFits(desk, bay), c.fits) << c.bay << " wheel " << c.wheel;
    }
    Snapper* section = Bay(x += 3, 0.85, 0.383);
    EXPECT_EQ(Articles(desk, section), std::vector<std::string> {"433.083.40"});
    DravikQ5PutStdColor(desk, &DravikProp::DravikColor, "Beech");
    EXPECT_EQ(Articles(desk, section), (std::vector<std::string> {"433.083.20", "434.071.31"}));
    // The plan overlay: the top centred on x = 0, as deep as the desk (graphs keep floats).
    Graph* plan = HangingDeskPlanGraph(desk);
    ASSERT_NE(plan, nullptr);
    const RectValue box = GetGraphBounds(plan);
    EXPECT_NEAR(box.x, -0.829 / 2, 1e-6);
    EXPECT_NEAR(box.width, 0.829, 1e-6);
    EXPECT_NEAR(box.height, 1.5, 1e-6);
    DeleteGraph(plan);

    Snapper* glass = New("PvnDesk");
    auto glassOn = SlotOf<double (*)(Snapper*, PointValue)>(glass, 126);
    EXPECT_NEAR(glassOn(glass, MakePoint(0, 0)), -0.721, kTol);
    auto parts = SlotOf<void (*)(Snapper*, ItemList*)>(glass, 30);
    ItemList* list = NewItemList(4);
    parts(glass, list);
    EXPECT_EQ(list->items ? list->items->count : 0, 1);
    DeleteItemList(list);
    // No toolbox page holds the desk colour here: neither entry is on.
    EXPECT_EQ(DravikQ5HangingDeskActive(), 0);
    EXPECT_EQ(DravikQ5PvnDeskActive(), 0);
}

// A cross support whose drag step is the test's: each animate records its point and offers the
// same place again, as the kernel's drag step does; it may unwind instead.
struct Drive {
    SnapAngle placement {};
    std::vector<PointValue> animated, refused;
    bool unwind = false;
};
Drive* gDrive = nullptr;

void DriveAnimate(Snapper* obj, PointValue p)
{
    gDrive->animated.push_back(p);
    if (gDrive->unwind) throw ZrUnwind(1, nullptr);
    // The kernel's step matches the object's snap as it is now: a reshape may have made it anew.
    if (gDrive->placement.snap)
        gDrive->placement.snap = FindSnap(obj, GetSnapName(gDrive->placement.snap));
    auto doSnap = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        ClassSlots(ObjClass(obj))[47]);
    doSnap(obj, p, &gDrive->placement);
}
void DriveDontSnap(Snapper*, PointValue p) { gDrive->refused.push_back(p); }

TEST_F(Q5Bays, TwoPassSnappingReentersOnceAndLeavesNoFlagSet)
{
    SnapperClass* klass =
        NewSnapperClass("DravikQ5", "TestVospet", Class("Vospet"), nullptr, nullptr);
    ClassSlots(klass)[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    Drive drive;
    gDrive = &drive;
    Snapper* v = Make(klass, 0, 0);
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(v, 47);
    // A bay too narrow for the 0.9 brace: the second pass refuses with the first pass's point.
    Snapper* narrow = Bay(3, 0.27, 0.383);
    drive.placement = {FindSnap(v, &zn::left), 0, Line(narrow, &DravikZname::LeftVert),
                       MakePoint(3, 4)};
    const PointValue p = MakePoint(3.2, 4.1);
    doSnap(v, p, &drive.placement);
    ASSERT_EQ(drive.animated.size(), 1u);
    // No left neighbour and the projection at rest: the point 0.183 up.
    EXPECT_NEAR(drive.animated[0].x, 3.2, kTol);
    EXPECT_NEAR(drive.animated[0].y, 4.1 - 0.183, kTol);
    ASSERT_EQ(drive.refused.size(), 1u);
    EXPECT_NEAR(drive.refused[0].x, 3.2, kTol);
    EXPECT_NEAR(drive.refused[0].y, 4.1, kTol);
    // The flag went with the pass: the next call is a first pass again.
    doSnap(v, p, &drive.placement);
    EXPECT_EQ(drive.animated.size(), 2u);
    // An unwind inside the drag step leaves no second pass behind either.
    drive.unwind = true;
    EXPECT_THROW(doSnap(v, p, &drive.placement), ZrUnwind);
    drive.unwind = false;
    doSnap(v, p, &drive.placement);
    EXPECT_EQ(drive.animated.size(), 4u);
    EXPECT_EQ(drive.refused.size(), 3u);
    gDrive = nullptr;
}

// Each support dragged over either bay of a run of two 0.85 sections, its drag step the test's:
// the second pass hangs it or refuses it with the first pass's point.
TEST_F(Q5Bays, SupportsHangOnEitherBayOfARun)
{
    Snapper* first = Bay(0, 0.85, 0.383);
    Snapper* second = Bay(0.85, 0.85, 0.383);
    Join(first, &zn::right, second, &zn::left);
    Join(RefOf(first), &zn::right, RefOf(second), &zn::left);
    ReshapeObj(first);
    ReshapeObj(second);
    const struct Case {
        const char* klass;
        int bay;
        bool hangs;
    } cases[] = {
        {"Vospet", 0, true},        {"Vospet", 1, true},       {"SquareSupport", 0, true},
        {"SquareSupport", 1, true}, {"WallSupport2", 0, true}, {"WallSupport2", 1, true},
        {"WallSupport", 0, false},
    };
    for (const Case& c : cases) {
        // The class's own drag step and refusal are the test's while the case runs.
        SnapperClass* klass = Class(c.klass);
        ASSERT_NE(klass, nullptr) << c.klass;
        struct Slots {
            SnapperMethod* slots;
            SnapperMethod animate, dontSnap;
            ~Slots()
            {
                slots[14] = animate;
                slots[48] = dontSnap;
            }
        } kept {ClassSlots(klass), ClassSlots(klass)[14], ClassSlots(klass)[48]};
        ClassSlots(klass)[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
        ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
        Drive drive;
        gDrive = &drive;
        Snapper* s = Make(klass, 0, 0);
        Snapper* bay = c.bay ? second : first;
        Attach* line = Line(bay, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 1.0);
        drive.placement = {FindSnap(s, &zn::left), 3.141592653589793 / 2, line, at};
        auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(s, 47);
        doSnap(s, MakePoint(at.x + 0.4, at.y), &drive.placement);
        EXPECT_EQ(drive.animated.size(), 1u) << c.klass << " bay " << c.bay;
        EXPECT_EQ(drive.refused.empty(), c.hangs) << c.klass << " bay " << c.bay;
        gDrive = nullptr;
    }
}

// A wine shelf refused for a bay names what keeps it out when that is one thing: the bay's width
// (the test's bays are 60 cm between their lines; the chrome shelf's table has 65 and 85) where
// the gables are deep enough, their depth where the width is one it is sold for (the black one's
// table has 60); a bay wrong both ways, or one it takes, names nothing.
TEST_F(Q5Bays, ARefusedWineShelfNamesTheBayOrTheDepthItLacks)
{
    SnapperClass* klass = Class("WineShelf");
    ASSERT_NE(klass, nullptr);
    struct Slots {
        SnapperMethod* slots;
        SnapperMethod animate, dontSnap;
        ~Slots()
        {
            slots[14] = animate;
            slots[48] = dontSnap;
        }
    } kept {ClassSlots(klass), ClassSlots(klass)[14], ClassSlots(klass)[48]};
    ClassSlots(klass)[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    const struct Case {
        const char* colour;
        double depth;
        const char* need;
    } cases[] = {
        {"Chrome", 0.383, "WineShelfNeedsBay"},
        {"Chrome", 0.25, nullptr},
        {"Black", 0.25, "WineShelfNeedsDepth"},
        {"Black", 0.383, nullptr},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " in a bay " + std::to_string(c.depth) + " deep");
        Drive drive;
        gDrive = &drive;
        Snapper* shelf = Make(klass, 0, 0);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, c.colour);
        Snapper* bay = Bay(x, 0.6, c.depth);
        x += 2;
        Attach* line = Line(bay, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 1.0);
        drive.placement = {FindSnap(shelf, &zn::left), 3.141592653589793 / 2, line, at};
        PutAnimateNeed(nullptr);
        auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(shelf, 47);
        doSnap(shelf, MakePoint(at.x + 0.4, at.y), &drive.placement);
        EXPECT_EQ(drive.animated.size(), 1u);
        if (c.need) {
            EXPECT_FALSE(drive.refused.empty()) << "the shelf was not refused";
        }
        const char* need = GetAnimateNeed();
        EXPECT_EQ(std::string(need ? need : "-"), std::string(c.need ? c.need : "-"));
        gDrive = nullptr;
    }
    PutAnimateNeed(nullptr);
}

TEST_F(Q5Bays, AccessoriesOnNothingAnswerZeroAndLeaveTheirOutputs)
{
    SnapperClass* vertical =
        NewSnapperClass("DravikQ5", "TestVertical", Class("VerticalAcc"), nullptr, nullptr);
    SnapperClass* gable =
        NewSnapperClass("DravikQ5", "TestGableAcc", Class("GableAcc"), nullptr, nullptr);
    SnapperClass* back =
        NewSnapperClass("DravikQ5", "TestGableBack", Class("GableBack"), nullptr, nullptr);
    for (SnapperClass* klass :
         {Class("Vospet"), Class("WallSupport"), vertical, gable, back, Class("Q5PlateClass")}) {
        Snapper* obj = Make(klass, 0, 0);
        auto standOn = SlotOf<double (*)(Snapper*, PointValue)>(obj, 126);
        EXPECT_EQ(standOn(obj, MakePoint(0, 0)), 0) << klass->name;
        auto pos = SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(obj, 129);
        double x = 7, y = 8, z = 9;
        pos(obj, nullptr, &x, &y, &z);
        EXPECT_EQ(x, 7) << klass->name;
        EXPECT_EQ(y, 8) << klass->name;
        EXPECT_EQ(z, 9) << klass->name;
    }
    // Hung on a line, a support measures from the carrier's LeftVert line whichever it hangs on.
    Snapper* bay = Bay(3, 0.85, 0.383);
    Snapper* elev = RefOf(bay);
    for (EnumSym line : {static_cast<EnumSym>(&DravikZname::LeftVert),
                         static_cast<EnumSym>(&DravikZname::RightVert)}) {
        Snapper* v = New("Vospet");
        const PointValue foot = GetAttachLineGlobal(FindAttach(elev, line)).p1;
        const PointValue snap = GetSnapPos(v, &zn::left);
        SetObjPos(v, foot.x - snap.x, foot.y - 0.5 - snap.y);
        ConnectSnap(v, elev, FindSnap(v, &zn::left), &DravikZgroup::vertical);
        auto standOn = SlotOf<double (*)(Snapper*, PointValue)>(v, 126);
        EXPECT_NEAR(standOn(v, MakePoint(0, 0)), -0.5 + 0.1445 - 0.004, 1e-9)
            << FindEnumNameOr(line, "");
    }
}

}  // namespace
