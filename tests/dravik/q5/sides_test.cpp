// The side rules of the series on small rows of sections: wall flags and upright types of both
// ends, the end snaps after a start, the upright line a point lies on along a row (a cycle of a
// damaged file included), the gable-height limit of a wall end, the article key and text of the
// gable at each end, the class tests and whether a neighbour stands in line.
#include <gtest/gtest.h>

#include <cstring>

#include "dravik/main/drawdata.h"
#include "dravik/main/preview.h"
#include "dravik/main/q5hooks.h"
#include "dravik/q5/common.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "tests/dravik/q5/sides_fixture.h"

namespace {

using Q5Sides = Q5SidesTest;

TEST_F(Q5Sides, WallFlagsAndUprightTypesOfBothEnds)
{
    // B lies turned, its left end against A's left end; C stands at A's right.
    Snapper* a = Section(0.6);
    Snapper* b = Section(0.6);
    SetObjRot(b, kPi);
    Snapper* c = Section(1.2);
    Join(a, &zn::left, b, &zn::left);
    Join(a, &zn::right, c, &zn::left);
    Snapper* lone = Section(5);
    PutProp(a, &DravikProp::LeftIsWand, 0);
    PutProp(a, &DravikProp::RightIsWand, 1);
    PutProp(a, &DravikProp::LeftUprightType, 1);
    PutProp(a, &DravikProp::RightUprightType, 3);
    PutProp(b, &DravikProp::LeftIsWand, 1);
    PutProp(b, &DravikProp::LeftUprightType, 3);
    PutProp(c, &DravikProp::LeftUprightType, 1);
    PutProp(lone, &DravikProp::LeftIsWand, 1);
    PutProp(lone, &DravikProp::LeftUprightType, 3);
    struct Case {
        Snapper* section;
        int32_t ownLeft, ownRight;
        int32_t wallL, wallR, upL, upR;
    } const cases[] = {
        {a, 1, 1, 0, 1, 1, 3},
        // The left end touches B's left end: B's left values.
        {a, 0, 1, 1, 1, 3, 3},
        // The right end meets C's left end, which is not wall-hung.
        {a, 1, 0, 0, 0, 1, 1},
        {lone, 1, 1, 1, 0, 3, 0},
        // Without neighbours an end asked of its neighbour is 0.
        {lone, 0, 0, 0, 0, 0, 0},
        {nullptr, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        int32_t wl = -1, wr = -1, ul = -1, ur = -1;
        DravikQ5GetWandSides(k.section, k.ownLeft, k.ownRight, &wl, &wr);
        DravikQ5GetUprightTypes(k.section, k.ownLeft, k.ownRight, &ul, &ur);
        const std::string trace = (k.section == a ? "a "
                                   : k.section    ? "lone "
                                                  : "null ") +
                                  std::to_string(k.ownLeft) + std::to_string(k.ownRight);
        EXPECT_EQ(wl, k.wallL) << trace;
        EXPECT_EQ(wr, k.wallR) << trace;
        EXPECT_EQ(ul, k.upL) << trace;
        EXPECT_EQ(ur, k.upR) << trace;
    }
    EXPECT_EQ(DravikQ5GetSideNeighbour(a, 1), b);
    EXPECT_EQ(DravikQ5GetSideNeighbour(a, 0), c);
    EXPECT_EQ(DravikQ5IsSideNeighbourOf(a, b, 1), 1);
    EXPECT_EQ(DravikQ5IsSideNeighbourOf(a, c, 0), 0);
    EXPECT_EQ(DravikQ5IsSideNeighbourOf(a, c, 1), 1);
    // A section that owns both its gables stands on no neighbour.
    EXPECT_EQ(DravikQ5GetSideNeighbourRef(lone, 1), nullptr);
    EXPECT_EQ(DravikQ5StandsOnAnySideNeighbour(a), 0);
}

TEST_F(Q5Sides, AfterAStartTheEndSnapsAreTheCurrentVersions)
{
    // No drawing read yet, and a new drawing: the current version, not 0 or an old file's.
    EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
    EXPECT_EQ(DravikQ5EndSnapName(1), &DravikZname::LeftShelf);
    EXPECT_EQ(DravikQ5EndSnapName(0), &DravikZname::RightShelf);
    DravikResetDrawingData();
    EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
    EXPECT_EQ(DravikQ5EndSnapName(1), &DravikZname::LeftShelf);
}

TEST_F(Q5Sides, TheUprightLineAlongARow)
{
    // Three elevation objects in a row, each 2 m of line above its foot at y = 5, 8 and 11.
    Snapper* p[3];
    Snapper* e[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = Section(0.6 * i);
        e[i] = RefOf(p[i]);
        SetObjPos(e[i], 0.6 * i, 5 + 3 * i);
    }
    Join(e[0], &zn::right, e[1], &zn::left);
    Join(e[1], &zn::right, e[2], &zn::left);
    struct Case {
        double shallower;  // of the middle section
        PointValue point;
        int32_t found;
        Snapper* owner;
        EnumSym line;
    } const cases[] = {
        {0, MakePoint(0.6, 4), 1, e[0], &DravikZname::RightVert},
        {0, MakePoint(1.2, 10), 1, e[2], &DravikZname::LeftVert},
        {0, MakePoint(0.6, 7), 1, e[1], &DravikZname::LeftVert},
        {0, MakePoint(1.2, 20), 0, nullptr, nullptr},
        // The walk stops at a shallower section.
        {0.01, MakePoint(1.2, 10), 0, nullptr, nullptr},
        {0.01, MakePoint(0.6, 4), 1, e[0], &DravikZname::RightVert},
    };
    for (const Case& c : cases) {
        PutRealProp(p[1], &zcs::depth, 0.383 - c.shallower);
        Attach* line = nullptr;
        EXPECT_EQ(DravikQ5FindVertLine(e[0], c.point, &line), c.found)
            << c.point.y << " " << c.shallower;
        if (c.found) {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->obj, c.owner) << c.point.y;
            EXPECT_EQ(GetAttachName(line), c.line) << c.point.y;
        }
    }
    // A damaged file whose row closes on itself: the walk ends where it began.
    PutRealProp(p[1], &zcs::depth, 0.383);
    Join(e[2], &zn::right, e[0], &zn::left);
    Attach* line = nullptr;
    EXPECT_EQ(DravikQ5FindVertLine(e[0], MakePoint(0, 50), &line), 0);

    // Both ends of a line's span are on it, and nothing beyond.
    struct OnLine {
        double y;
        int32_t on;
    } const spans[] = {{5, 1}, {3, 1}, {4, 1}, {2.999, 0}, {5.001, 0}};
    for (const OnLine& s : spans) {
        EXPECT_EQ(DravikQ5IsOnRightVert(e[0], MakePoint(0.6, s.y)), s.on) << s.y;
        EXPECT_EQ(DravikQ5IsOnLeftVert(e[0], MakePoint(0, s.y)), s.on) << s.y;
    }
}

TEST_F(Q5Sides, AWallEndAllowsItsHoldersAboveTheGable)
{
    Snapper* plan = Section(0, 0.383, 1.172, 1.172);
    PutProp(plan, &DravikProp::LeftIsWand, 1);
    Snapper* elev = RefOf(plan);
    Attach* left = FindAttach(elev, &DravikZname::LeftVert);
    Attach* right = FindAttach(elev, &DravikZname::RightVert);
    struct Case {
        Attach* line;
        double above;  // over the foot
        int32_t oneSide;
        int32_t beyond;
    } const cases[] = {
        {left, 1.172 + 0.09, 1, 0}, {left, 1.172 + 0.1, 1, 1},  {right, 1.172 + 0.09, 1, 1},
        {right, 1.172, 1, 0},       {left, 1.172 + 0.09, 0, 1}, {left, 1.0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DravikQ5IsBeyondGable(c.line, MakePoint(0, 5 - c.above), c.oneSide), c.beyond)
            << (c.line == left ? "left " : "right ") << c.above << " " << c.oneSide;
    // Below the right gable less its clearance, with a margin.
    EXPECT_EQ(DravikQ5FitsRightGable(right, MakePoint(0.6, 5 - 1.29), 0), 1);
    EXPECT_EQ(DravikQ5FitsRightGable(right, MakePoint(0.6, 5 - 1.30), 0), 0);
    EXPECT_EQ(DravikQ5FitsRightGable(right, MakePoint(0.6, 5 - 1.30), -0.02), 1);
}

TEST_F(Q5Sides, TheGableKeyAndTextOfEachEnd)
{
    SnapperClass* anti = PlanClass("DravikQ5", "Q5AntiGable");
    struct Case {
        const char* name;
        int32_t left;
        int32_t leftWall, leftUpright;
        double leftHeight;
        int32_t antiPos;     // 0: an ordinary section
        bool deepNeighbour;  // a deeper section at the right end owns the gable there
        const char* key;
        const char* text;  // null: the buffer is left as it was
    } const cases[] = {
        {"ordinary", 1, 0, 1, 1.172, 0, false, "Q5 GableH117x38Chrome", "421.117.31 Gable 38x117"},
        {"light", 1, 0, 3, 1.172, 0, false, "Q5 GableLightH117x38Chrome",
         "422.117.31 Light upright 38x117"},
        {"wall", 1, 1, 3, 2.0, 0, false, "Q5 WandW200", "425.200.00 Wall upright 200"},
        {"right end", 0, 1, 3, 2.0, 0, false, "Q5 GableH117x38Chrome", "421.117.31 Gable 38x117"},
        // An extra end gable at position 1 names its right end for the left flag too.
        {"anti 1", 1, 1, 3, 2.0, 1, false, "Q5 GableH117x38Chrome", "421.117.31 Gable 38x117"},
        {"anti 2 right", 0, 0, 1, 1.172, 2, false, "", nullptr},
        {"anti 2 left", 1, 0, 1, 1.172, 2, false, "Q5 GableH117x38Chrome",
         "421.117.31 Gable 38x117"},
        {"neighbour's", 0, 0, 1, 1.172, 0, true, "Q5 GableH190x52Chrome",
         "421.190.51 Gable 52x190"},
        // A height without a code: a key without a row, no text.
        {"no code", 1, 0, 1, 0.5, 0, false, "Q5 Gablex38Chrome", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* s = Section(0);
        if (c.antiPos) {
            Snapper* old = RefOf(s);
            s = Plan(0, 0.383, 1.172, 1.172, anti);
            DravikQ5PutStdColor(s, &DravikProp::FrameColor, "Chrome");
            PutProp(s, &DravikProp::AntiGablePos, c.antiPos);
            PutObjProp(old, &zp::ref0, s);
            PutObjProp(s, &zp::ref, old);
        }
        PutProp(s, &DravikProp::LeftIsWand, c.leftWall);
        PutProp(s, &DravikProp::LeftUprightType, c.leftUpright);
        PutRealProp(s, &DravikProp::LeftHeight, c.leftHeight);
        if (c.deepNeighbour) {
            Snapper* n = Section(0.6, 0.52, 1.904, 1.904);
            Join(s, &zn::right, n, &zn::left);
        }
        char key[256] = "x";
        DravikQ5GetGableKey(RefOf(s), c.left, key, sizeof key);
        EXPECT_STREQ(key, c.key);
        char text[256] = "kept";
        DravikQ5GetGableText(RefOf(s), text, sizeof text, c.left);
        EXPECT_STREQ(text, c.text ? c.text : "kept");
    }
    // The text is cut to the caller's buffer.
    Snapper* s = Section(10);
    char small[12];
    std::memset(small, '#', sizeof small);
    DravikQ5GetGableText(RefOf(s), small, 8, 1);
    EXPECT_STREQ(small, "421.117");
    EXPECT_EQ(small[8], '#');
    Reports().clear();
    // Without a main object there is nothing to tell.
    char none[8] = "kept";
    DravikQ5GetGableText(s, none, sizeof none, 1);
    EXPECT_STREQ(none, "kept");
}

TEST_F(Q5Sides, ClassTestsAnswerForSubclassesUnlessExact)
{
    SnapperClass* corner1 = PlanClass("DravikQ5", "Q5Corner1");
    SnapperClass* corner2 = NewSnapperClass("DravikQ5", "Q5Corner2", corner1, nullptr, nullptr);
    SnapperClass* base = Q5ElevClass("Q5Shelf_25D");
    SnapperClass* deep38 = NewSnapperClass("DravikQ5", "Q5Shelf_25D_38", base, nullptr, nullptr);
    SnapperClass* deep52 = NewSnapperClass("DravikQ5", "Q5Shelf_25D_52", base, nullptr, nullptr);
    SnapperClass* wall =
        NewSnapperClass("DravikQ5", "Q5Shelf_25D_38_WallMount", base, nullptr, nullptr);
    SnapperClass* deskClass = PlanClass("DravikQ5", "Q5Desk");
    Snapper* c1 = Make(corner1);
    Snapper* c2 = Make(corner2);
    Snapper* plain = Make(base);
    Snapper* d38 = Make(deep38);
    Snapper* d52 = Make(deep52);
    Snapper* w = Make(wall);
    Snapper* desk = Make(deskClass);
    using Test = int32_t (*)(const Snapper*);
    struct Case {
        const char* name;
        Test test;
        Snapper* obj;
        int32_t answer;
    } const cases[] = {
        {"corner1 of corner1", &DravikQ5IsCorner1, c1, 1},
        {"corner1 of corner2", &DravikQ5IsCorner1, c2, 1},
        {"corner2 of corner1", &DravikQ5IsCorner2, c1, 0},
        {"corner2 of corner2", &DravikQ5IsCorner2, c2, 1},
        {"corner1 of null", &DravikQ5IsCorner1, nullptr, 0},
        {"25D of 38", &DravikQ5IsShelf25DAny, d38, 1},
        {"25D of 52", &DravikQ5IsShelf25DAny, d52, 1},
        {"25D of the plain class", &DravikQ5IsShelf25DAny, plain, 0},
        {"25D of the wall mount", &DravikQ5IsShelf25DAny, w, 0},
        {"wall mount of the wall mount", &DravikQ5IsShelf25DWallMount, w, 1},
        {"wall mount of 52", &DravikQ5IsShelf25DWallMount, d52, 0},
        {"wall mount of null", &DravikQ5IsShelf25DWallMount, nullptr, 0},
        {"desk of the desk", &DravikQ5IsDesk, desk, 1},
        {"desk of corner", &DravikQ5IsDesk, c1, 0},
        // Classes whose part of the series is not built answer 0 for everything.
        {"cabinet", &DravikQ5IsCabinet, c1, 0},
        {"support", &DravikQ5IsSupport, d38, 0},
        {"straight shelf", &DravikQ5IsStraightShelf, nullptr, 0},
        {"anti gable", &DravikQ5IsAntiGable, c2, 0},
        {"exact corner 25D", &DravikQ5IsShelfCorner25DExact, c1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.test(c.obj), c.answer) << c.name;
    // A desk without connections holds no section, whatever lies over it.
    Snapper* s = Section(0);
    EXPECT_EQ(DravikQ5IsSectionOnDesk(s, desk), 0);
    EXPECT_EQ(DravikQ5IsSectionOnDesk(s, c1), 0);
    EXPECT_EQ(DravikQ5IsWithinDesk(s), 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Q5Sides, ANeighbourInLine)
{
    struct Case {
        double y;
        int32_t inLine;
    } const cases[] = {{0, 1}, {1e-11, 1}, {0.1, 0}, {-0.001, 0}};
    for (const Case& c : cases) {
        Snapper* s = Section(0);
        Snapper* n = Section(0.6);
        SetObjPos(n, 0.6, c.y);
        Join(s, &zn::right, n, &zn::left);
        EXPECT_EQ(DravikQ5IsInLineWithNeighbour(s, 0), c.inLine) << c.y;
        EXPECT_EQ(DravikQ5IsInLineWithNeighbour(s, 1), 1) << "no neighbour at the left";
    }
    EXPECT_EQ(DravikQ5IsInLineWithNeighbour(nullptr, 1), 1);
}

}  // namespace

namespace {

std::string Heights(const Snapper* obj)
{
    const auto* s = reinterpret_cast<const fseq*>(GetPropOrNil(obj, &DravikProp::Heights));
    std::string out;
    char number[32];
    for (int i = s ? s->first : 0; s && i <= s->last; ++i) {
        std::snprintf(number, sizeof number, "%s%.4g", out.empty() ? "" : " ", s->cells[i]);
        out += number;
    }
    return out;
}

TEST_F(Q5Sides, TheHeightsOfAnEndFollowItsWall)
{
    Snapper* s = Section(0);
    PutProp(s, &DravikProp::LeftIsWand, 1);
    PutProp(s, &DravikProp::RightUprightType, 1);
    // A wall end: the wall heights, once; a second call keeps what is there.
    DravikQ5UpdateWandHeights(s, 1);
    EXPECT_EQ(Heights(s), "1.24 2");
    EXPECT_EQ(GetPropOrNil(s, &DravikProp::IsWandHeights), 1);
    fseq* marked = NewFSeq(1);
    AppendFSeq(marked, 9);
    PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(marked));
    DravikQ5UpdateWandHeights(s, 1);
    EXPECT_EQ(Heights(s), "9");
    // The other end stands on the floor: its heights are rebuilt every time.
    for (int i = 0; i < 2; ++i) {
        DravikQ5UpdateWandHeights(s, 0);
        EXPECT_EQ(Heights(s), "1.172 1.904");
        EXPECT_EQ(GetPropOrNil(s, &DravikProp::IsWandHeights), 0);
    }
}

// The press on a height handle prepares the plan section through the product's base classes: the
// series' own answer gives the end on the wall its wall heights.
TEST_F(Q5Sides, AHeightStretchPreparesTheHeightsOfItsEnd)
{
    DravikQ5RegisterHooks();
    Snapper* s = Section(0);
    PutProp(s, &DravikProp::LeftIsWand, 1);
    PutProp(s, &DravikProp::RightUprightType, 1);
    DravikQ5PrepareGableHeights(s, 1);
    EXPECT_EQ(Heights(s), "1.24 2");
    EXPECT_EQ(GetPropOrNil(s, &DravikProp::IsWandHeights), 1);
    DravikQ5PrepareGableHeights(s, 0);
    EXPECT_EQ(Heights(s), "1.172 1.904");
    EXPECT_EQ(GetPropOrNil(s, &DravikProp::IsWandHeights), 0);
    SetDravikQ5Hooks({});
    SetQ5ArrangementHooks({});
}

}  // namespace
