// The shared-gable rule on rows of plan sections: draw, own, height and depth of each side for
// neighbours of equal depth (within 1e-10), deeper ones, sections facing each other, corners, the
// flags that switch sharing off, a main-series section hanging on its neighbour and a neighbour
// that is no section; the owner kept after the drawing is read again; the trace; the width list.
#include "dravik/main/class/snapper/mirrorref.h"

#include <gtest/gtest.h>

#include <string>

#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/gables.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "tests/dravik/main/class_fixture.h"

namespace {

class DravikGablesTest : public SeriesClassTest {
protected:
    struct Sides {
        GableInfo left, right;
    };
    static Sides Gables(Snapper* section)
    {
        Sides s {{7, 7, -1, -1}, {7, 7, -1, -1}};
        DravikGetCommonGables(section, 0, &s.left, &s.right);
        return s;
    }
};

::testing::AssertionResult Is(const GableInfo& g, int draw, int own, double height, double depth)
{
    if (g.draw == draw && g.own == own && std::fabs(g.height - height) < 1e-12 &&
        std::fabs(g.depth - depth) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "draw " << g.draw << " own " << g.own << " height " << g.height << " depth "
           << g.depth << ", wanted " << draw << " " << own << " " << height << " " << depth;
}

TEST_F(DravikGablesTest, ASectionAloneDrawsAndOwnsBothGables)
{
    Snapper* q = Plan(0, 0.4, 1.0, 1.4);
    Sides s = Gables(q);
    EXPECT_TRUE(Is(s.left, 1, 1, 1.0, 0.4));
    EXPECT_TRUE(Is(s.right, 1, 1, 1.4, 0.4));
}

TEST_F(DravikGablesTest, InARowTheDeeperOrAtEqualDepthTheRightSectionDrawsTheSharedGable)
{
    struct Case {
        const char* what;
        double leftDepth, rightDepth;
        // the left section's right record, the right section's left record
        int lDraw, lOwn, rDraw, rOwn;
        bool leftKeeps;  // the left section keeps its own height and depth on its right
    } cases[] = {
        {"equal", 0.4, 0.4, 0, 0, 1, 1, false},
        {"right 1e-11 shallower counts as equal", 0.4, 0.4 - 1e-11, 0, 0, 1, 1, false},
        {"left deeper", 0.5, 0.4, 1, 1, 0, 0, true},
        {"right deeper", 0.4, 0.5, 0, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapper* a = Plan(0, c.leftDepth, 1.0, 1.1);
        Snapper* b = Plan(0.6, c.rightDepth, 1.6, 1.7);
        Join(a, &zn::right, b, &zn::left);
        Sides sa = Gables(a), sb = Gables(b);
        if (c.leftKeeps)
            EXPECT_TRUE(Is(sa.right, c.lDraw, c.lOwn, 1.1, c.leftDepth));
        else
            EXPECT_TRUE(Is(sa.right, c.lDraw, c.lOwn, 1.6, c.rightDepth));
        if (c.rDraw)
            EXPECT_TRUE(Is(sb.left, c.rDraw, c.rOwn, 1.6, c.rightDepth));
        else
            EXPECT_TRUE(Is(sb.left, 0, 0, 1.1, c.leftDepth));
        // The outer gables stay each section's own.
        EXPECT_TRUE(Is(sa.left, 1, 1, 1.0, c.leftDepth));
        EXPECT_TRUE(Is(sb.right, 1, 1, 1.7, c.rightDepth));
    }
}

TEST_F(DravikGablesTest, SectionsFacingEachOtherBothDrawAndTheLaterMadeOwnsAtEqualDepth)
{
    for (EnumSym side : {static_cast<EnumSym>(&zn::left), static_cast<EnumSym>(&zn::right)}) {
        const bool lefts = side == &zn::left;
        // b is turned half round: its left (or right) end meets a's.
        Snapper* a = Plan(0, 0.4, 1.0, 1.1);
        Snapper* b = Plan(lefts ? 0 : 1.2, 0.4, 1.2, 1.3, nullptr, kPi);
        Join(a, side, b, side);
        const GableInfo ga = lefts ? Gables(a).left : Gables(a).right;
        const GableInfo gb = lefts ? Gables(b).left : Gables(b).right;
        EXPECT_EQ(ga.draw, 1);
        EXPECT_EQ(gb.draw, 1);
        EXPECT_EQ(ga.own + gb.own, 1);
        EXPECT_EQ(gb.own, 1) << "b was made later";
        // Asked again, and in the other order, the answer is the same.
        EXPECT_EQ((lefts ? Gables(a).left : Gables(a).right).own, 0);
        // The deeper one owns whatever the order of making.
        PutRealProp(a, &zcs::depth, 0.5);
        EXPECT_EQ((lefts ? Gables(a).left : Gables(a).right).own, 1);
        EXPECT_EQ((lefts ? Gables(b).left : Gables(b).right).own, 0);
    }
}

TEST_F(DravikGablesTest, TheOrderOfMakingIsKeptWithTheObjectsAndMovesTheCounterOn)
{
    Snapper* a = Plan(0);
    Snapper* b = Plan(1.2, 0.4, 1.2, 1.2, nullptr, kPi);
    // Read from a drawing: b was made first there.
    EnumSym order = nullptr;
    ASSERT_TRUE(
        FindEnumSymbol("DravikMain:property(CreationOrder)", &order) ||
        (DravikNoteCreation(a), FindEnumSymbol("DravikMain:property(CreationOrder)", &order)));
    PutProp(a, order, 900);
    PutProp(b, order, 899);
    DravikNoteCreation(a);
    DravikNoteCreation(b);
    Join(a, &zn::right, b, &zn::right);
    EXPECT_EQ(Gables(a).right.own, 1);
    EXPECT_EQ(Gables(b).right.own, 0);
    // A section made now comes after both.
    Snapper* c = Plan(3);
    DravikNoteCreation(c);
    EXPECT_GT(static_cast<int32_t>(GetPropOrNil(c, order)), 900);
    EXPECT_EQ(DravikCreatedAfter(c, a), 1);
    // A copy is a new object.
    PutProp(c, order, 899);
    DravikRenewCreation(c);
    EXPECT_EQ(DravikCreatedAfter(c, a), 1);
}

TEST_F(DravikGablesTest, SharingSwitchedOffKeepsDrawAndOwnership)
{
    Snapper* a = Plan(0, 0.5, 1.0, 1.1);
    Snapper* b = Plan(0.6, 0.4, 1.6, 1.7);
    Join(a, &zn::right, b, &zn::left);
    PutProp(b, &DravikProp::CommonGableL, 0);
    // The neighbour's right height and depth, drawn and owned.
    EXPECT_TRUE(Is(Gables(b).left, 1, 1, 1.1, 0.5));
    PutProp(a, &DravikProp::CommonGableR, 0);
    // The section's own right height and depth.
    EXPECT_TRUE(Is(Gables(a).right, 1, 1, 1.1, 0.5));
}

TEST_F(DravikGablesTest, ACornerNeighbourAlwaysLeavesTheGableDrawn)
{
    Snapper* a = Plan(0, 0.5, 1.0, 1.1);
    Snapper* b = Plan(0.6, 0.4, 1.6, 1.7);
    Join(a, &zn::right, b, &zn::left);
    ASSERT_EQ(Gables(b).left.draw, 0);
    PutProp(a, &DravikProp::IsCorner, 1);
    EXPECT_EQ(Gables(b).left.draw, 1);
    EXPECT_EQ(Gables(b).left.own, 0);
    PutProp(b, &DravikProp::IsCorner, 1);
    ASSERT_EQ(Gables(a).right.draw, 1);
}

TEST_F(DravikGablesTest, AMainSeriesSectionHangingOnItsNeighbourTakesTheNeighboursGable)
{
    // l carries q on its line down; q is a main-series section.
    Snapper* l = Plan(0, 0.4, 2.0, 2.1);
    Snapper* q = Plan(0.6, 0.4, 1.0, 1.1, q5Plan_);
    Join(q, &zn::left, l, &zn::right);
    ASSERT_TRUE(Is(Gables(q).left, 1, 1, 1.0, 0.4));
    SetObjPos(q, 0, 0.4);
    ConnectSnap(q, l, FindSnap(q, &zn::up), &zg::dflt);
    EXPECT_EQ(DravikHangsOnNeighbor(q, l), 1);
    EXPECT_TRUE(Is(Gables(q).left, 1, 0, 2.0, 0.4));
    // A section of another series never hangs so.
    Snapper* other = Plan(0.6, 0.4, 1.0, 1.1);
    EXPECT_EQ(DravikHangsOnNeighbor(other, l), 0);
}

TEST_F(DravikGablesTest, ANeighbourThatIsNoSectionLeavesTheGableDrawnButNotOwned)
{
    SnapperClass* wall = MakeClass("Wall");
    SnapClass* snaps = Pattern(kPkg, "Wall");
    Snap* left = NewSnapXY(kPkg, snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    NewSnapXY(kPkg, snaps, left, 1, 0, 0, &zt::any, &zn::right);
    PutClassSnaps(wall, left, 0.1, nullptr);
    Snapper* w = Make(wall, -1, 0);
    Snapper* q = Plan(0, 0.4, 1.0, 1.1);
    Join(q, &zn::left, w, &zn::right);
    EXPECT_TRUE(Is(Gables(q).left, 1, 0, 1.0, 0.4));
    Snapper* r = Make(wall, 0.6, 0);
    Join(q, &zn::right, r, &zn::left);
    EXPECT_TRUE(Is(Gables(q).right, 1, 0, 1.1, 0.4));
}

TEST_F(DravikGablesTest, ADeadSectionLeavesTheRecordsAsTheCallerMadeThem)
{
    Snapper* q = Plan(0);
    PutInDeadpool(q, 1);
    Sides s = Gables(q);
    EXPECT_EQ(s.left.draw, 7);
    EXPECT_EQ(s.right.height, -1);
}

TEST_F(DravikGablesTest, TheTraceWritesTheInputs)
{
    std::string console;
    static std::string* sink;
    sink = &console;
    ZrSetConsoleSink([](const char* text, size_t n) {
        sink->append(text, n);
        return static_cast<int>(n);
    });
    Snapper* a = Plan(0, 0.5);
    Snapper* b = Plan(0.6, 0.4);
    Join(a, &zn::right, b, &zn::left);
    PutProp(b, &DravikProp::CommonGableR, 0);
    GableInfo l {}, r {};
    DravikGetCommonGables(b, 1, &l, &r);
    ZrSetConsoleSink(nullptr);
    EXPECT_NE(console.find("  comGableR = false\n  comGableL = true\n    obj = "),
              std::string::npos);
    EXPECT_NE(console.find(" TestPlan >> 0.4\n   lObj = "), std::string::npos);
    EXPECT_NE(console.find(" TestPlan >> 0.5\n   rObj = 0  >> 0.4\n"), std::string::npos)
        << console;
}

TEST_F(DravikGablesTest, TheGableOwnerOfAnElevationLine)
{
    Snapper* a = Plan(0, 0.4);
    Snapper* b = Plan(0.6, 0.4);
    Join(a, &zn::right, b, &zn::left);
    Snapper* ea = Elev(a, 0, 3);
    Snapper* eb = Elev(b, 0.6, 3);
    // At equal depth b owns the shared gable: a's right line belongs to b.
    EXPECT_EQ(DravikGetGableOwner(FindAttach(ea, &DravikZname::RightVert)), eb);
    EXPECT_EQ(DravikGetGableOwner(FindAttach(eb, &DravikZname::LeftVert)), eb);
    EXPECT_EQ(DravikGetGableOwner(FindAttach(ea, &DravikZname::LeftVert)), ea);
    EXPECT_EQ(DravikGetGableOwner(FindAttach(ea, &DravikZname::InStack)), nullptr);
}

TEST_F(DravikGablesTest, TheNeighboursGableLineFacingAnElevationSide)
{
    Snapper* a = Plan(0);
    Snapper* b = Plan(0.6);
    Join(a, &zn::right, b, &zn::left);
    Snapper* ea = Elev(a, 0, 3);
    Snapper* eb = Elev(b, 0.6, 3);
    ASSERT_NE(MatchingAttach(a, &zn::right), nullptr);
    int32_t same = -1;
    // a's right side meets b's left: b's left line, the other side.
    EXPECT_EQ(DravikGetNeighbourGableAttach(ea, &DravikZname::RightVert, &same),
              FindAttach(eb, &DravikZname::LeftVert));
    EXPECT_EQ(same, 0);
    EXPECT_EQ(DravikGetNeighbourGableAttach(eb, &DravikZname::LeftVert, &same),
              FindAttach(ea, &DravikZname::RightVert));
    // Nothing on a's left.
    EXPECT_EQ(DravikGetNeighbourGableAttach(ea, &DravikZname::LeftVert, &same), nullptr);
}

TEST_F(DravikGablesTest, APlanSectionBeingDraggedLeavesItsTextAlone)
{
    Snapper* q = Plan(0);
    View* view = MakeView(100, 100, 20);
    InsertAndShow(view, q, q->p, 0);
    auto update = SlotOf<intptr_t (*)(Snapper*, const char*)>(q, kSlotUpdateText);
    BeginAnimation(q, MakePoint(0, 0), 0);
    EXPECT_EQ(update(q, "S"), 1);
    EndAnyAnimation();
    EXPECT_EQ(update(q, "S"), 0);
}

TEST_F(DravikGablesTest, WidthsSnapToTheList)
{
    fseq* widths = NewFSeq(3);
    for (double w : {0.4, 0.6, 0.8}) AppendFSeq(widths, w);
    const std::pair<double, double> cases[] = {{0.3, 0.4},  {0.5, 0.6}, {0.49, 0.4}, {0.9, 0.8},
                                               {0.8, 0.8},  {0.4, 0.4}, {0.7, 0.8},  {0.69, 0.6},
                                               {0.61, 0.6}, {-1, 0.4}};
    for (auto [x, want] : cases) EXPECT_DOUBLE_EQ(DravikSnapToWidths(x, widths), want) << x;
    EXPECT_TRUE(Reports().empty());
    // Not ascending: the nearest entry, and the report.
    fseq* shuffled = NewFSeq(3);
    for (double w : {0.8, 0.4, 0.6}) AppendFSeq(shuffled, w);
    EXPECT_DOUBLE_EQ(DravikSnapToWidths(0.45, shuffled), 0.4);
    EXPECT_DOUBLE_EQ(DravikSnapToWidths(0.5, shuffled), 0.6);
    EXPECT_TRUE(Reported("logically impossible"));
    // None offered: reported (once per run where the user lets it be), the width stays.
    Reports().clear();
    fseq* none = NewFSeq(1);
    EXPECT_DOUBLE_EQ(DravikSnapToWidths(0.55, none), 0.55);
    EXPECT_DOUBLE_EQ(DravikSnapToWidths(0.65, none), 0.65);
    EXPECT_DOUBLE_EQ(DravikSnapToWidths(0.65, nullptr), 0.65);
    EXPECT_TRUE(Reported("the section offers no widths"));
    // A plan section's width handle snaps through its class's list.
    Snapper* q = Plan(0);
    PutProp(ObjClass(q), &DravikProp::Widths, reinterpret_cast<intptr_t>(CopyFSeq(widths)));
    double w = 0.66;
    SlotOf<void (*)(Snapper*, double*)>(q, kStdLimitWidth)(q, &w);
    EXPECT_DOUBLE_EQ(w, 0.6);
    for (fseq* s : {widths, shuffled, none}) DeleteSeq(s);
}

TEST_F(DravikGablesTest, APlanSectionComingLooseFromAnotherTakesTheHigherGableOnBothSides)
{
    Snapper* a = Plan(0, 0.4, 1.0, 1.0);
    Snapper* b = Plan(0.6, 0.4, 1.2, 0.8);
    Elev(b, 0.6, 3);
    auto disconnected = SlotOf<void (*)(Snapper*, Snapper*, Snap*)>(b, kStdDisconnected);
    disconnected(b, a, FindSnap(b, &zn::left));
    EXPECT_DOUBLE_EQ(GetRealProp(b, &DravikProp::LeftHeight), 1.2);
    EXPECT_DOUBLE_EQ(GetRealProp(b, &DravikProp::RightHeight), 1.2);
    // Coming loose from something else changes no height.
    Snapper* c = Plan(2, 0.4, 1.2, 0.8);
    Elev(c, 2, 3);
    disconnected(c, Make(MakeClass("Box"), 1, 0), FindSnap(c, &zn::left));
    EXPECT_DOUBLE_EQ(GetRealProp(c, &DravikProp::RightHeight), 0.8);
}

TEST_F(DravikGablesTest, TheRef0AccessorsWithoutAnObjectAnswerZero)
{
    EXPECT_EQ(DravikGetRef0LeftHeight(nullptr), 0.0);
    EXPECT_EQ(DravikGetRef0Depth(nullptr), 0.0);
    DravikPutRef0LeftHeight(nullptr, 2);
    Snapper* q = Plan(0, 0.45, 1.1, 1.3);
    Snapper* e = Elev(q, 0, 3);
    EXPECT_DOUBLE_EQ(DravikGetRef0Width(e), 0.6);
    EXPECT_DOUBLE_EQ(DravikGetRef0Depth(e), 0.45);
    DravikPutRef0RightHeight(e, 1.9);
    EXPECT_DOUBLE_EQ(DravikGetRef0RightHeight(e), 1.9);
    EXPECT_DOUBLE_EQ(DravikGetRef0LeftHeight(e), 1.1);
}

}  // namespace
