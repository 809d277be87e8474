// The drawing aids along the walls, driven from the page as the mouse and the keyboard drive
// them: the doubler's copies of lines, arcs and elliptic arcs at 1 mm, 1 m and 10 km on both
// sides (the expected places worked out here from the normal of the line and the radii), the
// arrow key's flip, a refused inner copy and a doubler that finds nothing; the reference point
// grid's dots, its cap and its snap points, hidden with the drawing help; the surface tool's tip;
// copies and pastes of shapes that came with a room take no room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/units.h"
#include "kernel/core/binload.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/select/symbols.h"
#include "kernel/custom/shake.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/basictooltipselect.h"
#include "std/superdraw/common/border.h"
#include "std/superdraw/common/doubler.h"
#include "std/superdraw/common/refgrid.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/surface/sloping.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kAidPi = 3.141592653589793;
const double kAidScales[] = {1e-3, 1, 5e3};

int CountNodes(const Graph* g, int kind)
{
    int n = 0;
    for (; g; g = g->next) {
        if (g->kind == kind) n++;
        if (g->kind == kGCollection)
            n += CountNodes(static_cast<const GCollection*>(g)->first, kind);
    }
    return n;
}

class SpdAids : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
    void TearDown() override
    {
        RemovePref(kSpdPkg, "DefaultThickness");
        SetDrawingHelpVisible(1);
        SpdWindow::TearDown();
    }
    static double R(const Snapper* s, property& p) { return GetRealPropOrZero(s, &p); }
    // The doubler from the page at distance d: pressed at the pick point, then placed at the side
    // point; with flip an arrow key first turns the side round.
    static Snapper* Double(PointValue pick, PointValue side, double d, bool flip = false)
    {
        // The moves of the doubler before, a few milliseconds ago at a test's pace, would count as
        // a shake of the pointer with these, which clears the distance typed.
        ResetShake();
        SetSpdDefaultThickness(d);
        Snapper* tool = Choose("Doubler", pick);
        EXPECT_NE(tool, nullptr);
        if (!tool) return nullptr;
        Click(pick);
        Move(side);
        if (flip) Key(259);
        Move(side);
        Click(side);
        return tool;
    }
    static void Near(PointValue got, PointValue want, double k, const std::string& what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-9 * k) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9 * k) << what;
    }
};

// A line along (3, 4) from (1, 2)k: its left normal is (-4, 3)/5.
TEST_F(SpdAids, TheDoublerCopiesALineOnEitherSideAtEveryScale)
{
    for (double k : kAidScales)
        for (int side : {1, 0, 2}) {
            // 2: the pointer on the left, the arrow key turns the copy to the right.
            const PointValue p0 = MakePoint(1 * k, 2 * k), p1 = MakePoint(4 * k, 6 * k);
            Snapper* wall = InsertLine(p0, p1, nullptr);
            ASSERT_NE(wall, nullptr);
            const double d = 0.3 * k;
            const PointValue n = MakePoint(-0.8, 0.6);
            const PointValue mid = MakePoint(2.5 * k, 4 * k);
            const double s = side == 0 ? -1 : 1;
            const PointValue pick = mid;
            const PointValue at = MakePoint(mid.x + s * n.x * 0.5 * k, mid.y + s * n.y * 0.5 * k);
            const size_t before = Placed("Line").size();
            Double(pick, at, d, side == 2);
            std::vector<Snapper*> lines = Placed("Line");
            ASSERT_EQ(lines.size(), before + 1) << k << " " << side;
            const double e = side == 1 ? 1 : -1;
            const LineValue got = GetLineSegment(lines.back());
            const std::string what = std::to_string(k) + " side " + std::to_string(side);
            Near(got.p1, MakePoint(p0.x + e * n.x * d, p0.y + e * n.y * d), k, what);
            Near(got.p2, MakePoint(p1.x + e * n.x * d, p1.y + e * n.y * d), k, what);
            EXPECT_TRUE(Placed("Doubler").empty()) << "the tool is gone";
            // A fresh doubler waits for the next line.
            ASSERT_NE(Cursor(), nullptr);
            EXPECT_TRUE(IsSpdInstance("Doubler", Cursor())) << what;
            EXPECT_EQ(GetShapeState(Cursor()), kSpdWaiting) << what;
            Leave(MakePoint(0, 0));
            for (Snapper* l : Placed("Line")) DeleteSpdObject(l);
            FlushDeadpool();
        }
}

TEST_F(SpdAids, TheDoublerCopiesAHelpLineAsAHelpLine)
{
    ASSERT_NE(InsertHelpLine(MakePoint(0, 0), MakePoint(2, 0), nullptr), nullptr);
    const size_t lines = Placed("Line").size();
    Double(MakePoint(1, 0), MakePoint(1, 1), 0.25);
    std::vector<Snapper*> help = Placed("HelpLine");
    ASSERT_EQ(help.size(), 2u);
    const LineValue s = GetLineSegment(help.back());
    Near(s.p1, MakePoint(0, 0.25), 1, "start");
    Near(s.p2, MakePoint(2, 0.25), 1, "end");
    EXPECT_EQ(Placed("Line").size(), lines);
}

// A line and an arc that came with a room, as drawings of older versions hold them (the tools
// themselves never give one), copied by the doubler: the copies copy every property, yet take
// no room. Each of the four copied and pasted: no pasted shape has a room, and the room's members
// stay the line and the arc.
TEST_F(SpdAids, CopiesAndPastesOfShapesInARoomTakeNoRoom)
{
    // The room's record: any object holding the set of its members.
    Snapper* room = InsertLine(MakePoint(-6, -6), MakePoint(-5, -6), nullptr);
    Snapper* line = InsertLine(MakePoint(0, 0), MakePoint(2, 0), nullptr);
    Snapper* arc = InsertArcR(MakePoint(0, 4), 1, 0, kAidPi / 2, nullptr);
    ASSERT_TRUE(room && line && arc);
    HashSet* members = NewHash(4);
    for (Snapper* m : {line, arc}) {
        PutObjProp(m, &zp::Room, room);
        PutHashSet(members, reinterpret_cast<intptr_t>(m));
    }
    PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
    auto membersStay = [&] {
        auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(room, &zp::RoomSet));
        return set && set->count == 2 && IsInHashSet(set, reinterpret_cast<intptr_t>(line)) &&
               IsInHashSet(set, reinterpret_cast<intptr_t>(arc));
    };
    Double(MakePoint(1, 0), MakePoint(1, 1), 0.25);
    Leave(MakePoint(-3, -3));
    Double(GetPolarPoint(MakePoint(0, 4), kAidPi / 4, 1),
           GetPolarPoint(MakePoint(0, 4), kAidPi / 4, 2), 0.25);
    Leave(MakePoint(-3, -3));
    const std::vector<Snapper*> lines = Placed("Line"), arcs = Placed("ArcR");
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(arcs.size(), 2u);
    Snapper* lineCopy = lines.back();
    Snapper* arcCopy = arcs.back();
    ASSERT_TRUE(lineCopy != line && lineCopy != room && arcCopy != arc);
    for (Snapper* copy : {lineCopy, arcCopy})
        EXPECT_EQ(GetPropOrNil(copy, &zp::Room), 0) << ObjClass(copy)->name << " copied its room";
    EXPECT_TRUE(membersStay());
    const std::string path = (dir() / "in-room.zrg").string();
    for (Snapper* copied : {line, arc, lineCopy, arcCopy}) {
        SCOPED_TRACE(copied == line       ? "line"
                     : copied == arc      ? "arc"
                     : copied == lineCopy ? "line copy"
                                          : "arc copy");
        ASSERT_TRUE(WriteGroupFile(copied, path.c_str(), 1, 0));
        PasteFile(path.c_str(), MakePoint(0.5, 0.5), 1, 0);
        Snapper* pasted = GetLastPasteRoot();
        ASSERT_NE(pasted, nullptr);
        ASSERT_NE(pasted, copied);
        EXPECT_EQ(ObjClass(pasted), ObjClass(copied));
        EXPECT_EQ(GetPropOrNil(pasted, &zp::Room), 0) << "the paste took the room";
        EXPECT_TRUE(membersStay());
    }
    std::filesystem::remove(path);
}

// A quarter arc of radius 2k about (1, 1)k: inside gives 2k - d, outside 2k + d, same angles.
TEST_F(SpdAids, TheDoublerCopiesArcsInsideAndOutside)
{
    for (double k : kAidScales)
        for (bool inside : {true, false}) {
            const PointValue c = MakePoint(k, k);
            const double r = 2 * k, d = 0.5 * k;
            ASSERT_NE(InsertArcR(c, r, 0, kAidPi / 2, nullptr), nullptr);
            const PointValue pick = GetPolarPoint(c, kAidPi / 4, r);
            const PointValue at = GetPolarPoint(c, kAidPi / 4, inside ? 0.5 * r : 1.5 * r);
            Double(pick, at, d);
            std::vector<Snapper*> arcs = Placed("ArcR");
            ASSERT_EQ(arcs.size(), 2u) << k << inside;
            Snapper* copy = arcs.back();
            EXPECT_NEAR(copy->p.x, c.x, 1e-9 * k);
            EXPECT_NEAR(copy->p.y, c.y, 1e-9 * k);
            EXPECT_NEAR(R(copy, spd::ArcR), inside ? r - d : r + d, 1e-9 * k) << k << inside;
            EXPECT_NEAR(R(copy, spd::ArcA1), 0, 1e-9);
            EXPECT_NEAR(R(copy, spd::ArcA2), kAidPi / 2, 1e-9);
            for (Snapper* a : arcs) DeleteSpdObject(a);
            FlushDeadpool();
        }
}

TEST_F(SpdAids, TheDoublerCopiesAnEllipticArcWithBothRadiiMoved)
{
    for (double k : kAidScales) {
        const PointValue c = MakePoint(0, 0);
        ASSERT_NE(CreateEArcR(c, 3 * k, 2 * k, 0, 0, kAidPi, nullptr), nullptr);
        // At the top of the ellipse its radius is the B radius.
        Double(MakePoint(0, 2 * k), MakePoint(0, 3 * k), 0.4 * k);
        std::vector<Snapper*> arcs = Placed("EArcR");
        ASSERT_EQ(arcs.size(), 2u) << k;
        EXPECT_NEAR(R(arcs.back(), spd::EArcRA), 3.4 * k, 1e-9 * k) << k;
        EXPECT_NEAR(R(arcs.back(), spd::EArcRB), 2.4 * k, 1e-9 * k) << k;
        for (Snapper* a : arcs) DeleteSpdObject(a);
        FlushDeadpool();
    }
}

// An inner copy as far in as the radius would be no arc: the press is refused, the tool stays.
TEST_F(SpdAids, AnInnerCopyReachingTheCentreIsRefused)
{
    const PointValue c = MakePoint(0, 0);
    ASSERT_NE(InsertArcR(c, 0.2, 0, kAidPi, nullptr), nullptr);
    Snapper* tool = Double(MakePoint(0, 0.2), MakePoint(0, 0.05), 0.3);
    EXPECT_EQ(Placed("ArcR").size(), 1u) << "no copy";
    ASSERT_EQ(Cursor(), tool) << "the tool stays";
    EXPECT_EQ(GetShapeState(tool), kSpdFirstPlaced);
    // Its preview holds the arc and the outer copy only, in red.
    const Graph* g = GetObjGraph(tool);
    EXPECT_EQ(CountNodes(g, kGArc), 2);
    Leave(MakePoint(5, 5));
    EXPECT_EQ(Placed("ArcR").size(), 1u);
    // The same arc doubled outwards is made.
    Double(MakePoint(0, 0.2), MakePoint(0, 0.6), 0.3);
    ASSERT_EQ(Placed("ArcR").size(), 2u);
    EXPECT_NEAR(R(Placed("ArcR").back(), spd::ArcR), 0.5, 1e-12);
}

TEST_F(SpdAids, ADoublerThatFindsNothingLeavesNothing)
{
    ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(1, 0), nullptr), nullptr);
    Snapper* tool = Choose("Doubler", MakePoint(30, 30));
    ASSERT_NE(tool, nullptr);
    Move(MakePoint(30, 30));
    // The default direction at the pointer: a segment of length 1 and its copies.
    EXPECT_EQ(CountNodes(GetObjGraph(tool), kGVector), 3);
    Click(MakePoint(30, 30));
    EXPECT_EQ(GetShapeState(tool), kSpdWaiting) << "the press is ignored";
    Leave(MakePoint(30, 30));
    EXPECT_EQ(Placed("Line").size(), 1u);
    EXPECT_TRUE(Placed("Doubler").empty());
}

TEST(SpdAidGeometry, OffsetSegmentsByTheirNormal)
{
    struct Case {
        LineValue s;
        double d;
        int left;
        LineValue want;
    } cases[] = {
        {MakeLine(0, 0, 1, 0), 1, 1, MakeLine(0, 1, 1, 1)},
        {MakeLine(0, 0, 1, 0), 1, 0, MakeLine(0, -1, 1, -1)},
        {MakeLine(0, 0, 0, 2), 0.5, 1, MakeLine(-0.5, 0, -0.5, 2)},
        {MakeLine(1, 1, -2, -3), 5, 1, MakeLine(5, -2, 2, -6)},
        {MakeLine(1e4, 0, 2e4, 0), 1e-3, 0, MakeLine(1e4, -1e-3, 2e4, -1e-3)},
    };
    for (const Case& c : cases) {
        const LineValue got = OffsetSegment(c.s.p1, c.s.p2, c.d, c.left);
        EXPECT_NEAR(got.p1.x, c.want.p1.x, 1e-9);
        EXPECT_NEAR(got.p1.y, c.want.p1.y, 1e-9);
        EXPECT_NEAR(got.p2.x, c.want.p2.x, 1e-9);
        EXPECT_NEAR(got.p2.y, c.want.p2.y, 1e-9);
    }
}

// ---- Borders ----

PointValue ToWorld(const Snapper* s, PointValue local)
{
    return AddPoint(s->p, RotatePoint(local, MakePoint(0, 0), s->rot));
}

// The corner where the strips of two pieces meeting at c meet: the crossing of the two lines
// 8 mm to the left of the pieces.
PointValue StripCorner(PointValue c, double a1, double a2)
{
    const PointValue u1 = MakePoint(std::cos(a1), std::sin(a1)),
                     u2 = MakePoint(std::cos(a2), std::sin(a2));
    const PointValue o1 = MakePoint(c.x - u1.y * kBorderDepth, c.y + u1.x * kBorderDepth);
    const PointValue o2 = MakePoint(c.x - u2.y * kBorderDepth, c.y + u2.x * kBorderDepth);
    // o1 + t u1 = o2 + s u2
    const double det = u1.x * (-u2.y) - u1.y * (-u2.x);
    const double dx = o2.x - o1.x, dy = o2.y - o1.y;
    const double t = (dx * (-u2.y) - dy * (-u2.x)) / det;
    return MakePoint(o1.x + t * u1.x, o1.y + t * u1.y);
}

TEST_F(SpdAids, BorderLinesMeetingAtACornerAreMitredOnTheBisector)
{
    struct Case {
        double turnDeg;
        bool mitred;
    } cases[] = {{90, true}, {30, true}, {150, true}, {-60, true}, {0, false}};
    for (const Case& c : cases) {
        const PointValue a = MakePoint(2, 1), corner = MakePoint(3, 1);
        const double turn = c.turnDeg * kAidPi / 180;
        const PointValue b = GetPolarPoint(corner, turn, 1.5);
        Snapper* first = NewBorderLine(a, corner);
        Snapper* second = NewBorderLine(corner, b);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        PointValue f[4], g[4];
        BorderLineCorners(GetRealPropOrZero(first, &zcs::width),
                          GetRealPropOrZero(first, &spd::SpdBorderEndAngL),
                          GetRealPropOrZero(first, &spd::SpdBorderEndAngR), f);
        BorderLineCorners(GetRealPropOrZero(second, &zcs::width),
                          GetRealPropOrZero(second, &spd::SpdBorderEndAngL),
                          GetRealPropOrZero(second, &spd::SpdBorderEndAngR), g);
        const std::string what = std::to_string(c.turnDeg);
        if (c.mitred) {
            const PointValue want = StripCorner(corner, 0, turn);
            Near(ToWorld(first, f[2]), want, 1e3, what + " first's end corner");
            Near(ToWorld(second, g[3]), want, 1e3, what + " second's start corner");
        } else {
            EXPECT_FALSE(HasProp(first, &spd::SpdBorderEndAngR)) << what;
            EXPECT_FALSE(HasProp(second, &spd::SpdBorderEndAngL)) << what;
            Near(ToWorld(first, f[2]), MakePoint(3, 1 + kBorderDepth), 1e3, what);
        }
        // The far ends stay square.
        Near(ToWorld(first, f[3]), MakePoint(2, 1 + kBorderDepth), 1e3, what + " first's start");
        DeleteSpdObject(first);
        DeleteSpdObject(second);
        FlushDeadpool();
    }
    // The corner (0, 0)-(1, 0)-(1, 1): the angles themselves.
    Snapper* first = NewBorderLine(MakePoint(0, 0), MakePoint(1, 0));
    Snapper* second = NewBorderLine(MakePoint(1, 0), MakePoint(1, 1));
    EXPECT_NEAR(GetRealPropOrZero(second, &spd::SpdBorderEndAngL), 3 * kAidPi / 4, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(first, &spd::SpdBorderEndAngR), 5 * kAidPi / 4, 1e-12);
}

TEST_F(SpdAids, OneClickLaysABorderOnThePointersSideAndRefusesEllipsesAndBorders)
{
    ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(4, 0), nullptr), nullptr);
    ASSERT_NE(InsertArcR(MakePoint(10, 0), 2, 0, kAidPi, nullptr), nullptr);
    ASSERT_NE(CreateEArcR(MakePoint(20, 0), 3, 2, 0, 0, kAidPi, nullptr), nullptr);
    auto lay = [&](PointValue at) {
        ASSERT_NE(Choose("Border", at), nullptr);
        Click(at);
        Leave(MakePoint(50, 50));
    };
    // Below the line: the strip on the right of (0, 0) -> (4, 0), so the line runs backwards.
    lay(MakePoint(2, -Px(2)));
    std::vector<Snapper*> lines = Placed("BorderLine");
    ASSERT_EQ(lines.size(), 1u);
    const LineValue s = GetLineSegment(lines[0]);
    Near(s.p1, MakePoint(4, 0), 1, "start");
    Near(s.p2, MakePoint(0, 0), 1, "end");
    // Inside the arc: a border arc against it, its strip inside.
    lay(GetPolarPoint(MakePoint(10, 0), kAidPi / 2, 2 - Px(2)));
    std::vector<Snapper*> arcs = Placed("BorderArc");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(R(arcs[0], spd::ArcR), 2, 1e-12);
    EXPECT_EQ(GetPropOrNil(arcs[0], &spd::LeftThick), 1);
    EXPECT_EQ(GetPropOrNil(arcs[0], &spd::BorderSelection), 4) << "cornice and baseboard";
    // An ellipse and a border with no wall under it: nothing.
    lay(MakePoint(20, 2 + Px(2)));
    ASSERT_NE(NewBorderLine(MakePoint(0, 10), MakePoint(4, 10)), nullptr);
    lay(MakePoint(2, 10 + kBorderDepth / 2));
    EXPECT_EQ(Placed("BorderLine").size(), 2u);
    EXPECT_EQ(Placed("BorderArc").size(), 1u);
    EXPECT_TRUE(Placed("Border").empty());
}

// A right click lays the border at once on the pointer's side; with the distance typed free,
// the press puts the band out, the pointer takes the distance and an arrow key turns the side.
TEST_F(SpdAids, TheBorderTakesARightClickAndTurnsItsSideOnAnArrowKey)
{
    ASSERT_NE(InsertLine(MakePoint(0, 0), MakePoint(4, 0), nullptr), nullptr);
    const PointValue below = MakePoint(2, -Px(2));
    ASSERT_NE(Choose("Border", below), nullptr);
    RightRelease(below);
    std::vector<Snapper*> lines = Placed("BorderLine");
    ASSERT_EQ(lines.size(), 1u) << "a right click lays the border";
    Near(GetLineSegment(lines[0]).p1, MakePoint(4, 0), 1, "right click's start");
    EXPECT_TRUE(Placed("Border").empty());
    Leave(MakePoint(50, 50));
    DeleteSpdObject(lines[0]);
    FlushDeadpool();
    // The distance unlocked: press and release on the line, the pointer below it, an arrow key.
    ASSERT_NE(Choose("Border", below), nullptr);
    UnlockSpdInput(0);
    Click(below);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(GetShapeState(Cursor()), kSpdFirstPlaced);
    const PointValue away = MakePoint(2, -0.2);
    Move(away);
    Key(259);
    Move(away);
    Click(away);
    lines = Placed("BorderLine");
    ASSERT_EQ(lines.size(), 1u);
    // Turned from below the line to above it: the strip on the left of (0, 0) -> (4, 0).
    Near(GetLineSegment(lines[0]).p1, MakePoint(0, 0), 1, "turned start");
    Near(GetLineSegment(lines[0]).p2, MakePoint(4, 0), 1, "turned end");
    Leave(MakePoint(50, 50));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// ---- The reference point grid ----

TEST(SpdGridGeometry, DotsFromTheSmallerCornerAndTheCap)
{
    struct Case {
        double extent;
        std::vector<double> want;
    } cases[] = {
        {2.5, {0, 1, 2}},
        {-2.5, {-2.5, -1.5, -0.5}},
        {0, {0}},
        {1, {0, 1}},
        {3 - 1e-11, {0, 1, 2, 3}},
        {1e-11, {0}},
        {NAN, {}},
        {INFINITY, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = GridAxisPositions(c.extent);
        ASSERT_EQ(got.size(), c.want.size()) << c.extent;
        for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.extent;
    }
    EXPECT_EQ(CountGridDots(2.5, 1), 6);
    // 316 x 316 dots are drawn, 317 x 317 only the mark.
    auto circles = [](double w) {
        Graph* g = BuildGridGraph(w, w, 0, 0.04);
        const int n = CountNodes(g, kGCircle);
        DeleteGraph(g);
        return n;
    };
    EXPECT_EQ(circles(315), 316 * 316);
    EXPECT_EQ(circles(316), 0);
    EXPECT_EQ(CountGridDots(40000, 40000), 40001LL * 40001LL);
    EXPECT_EQ(circles(40000), 0) << "a grid of a drawing's size is no runaway";
    // Snap points: only those in the box, for the largest grid too.
    std::vector<PointValue> in = GridDotsInBox(40000, 40000, MakeRect(99.5, 199.5, 1.6, 1));
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].x, 100);
    EXPECT_EQ(in[0].y, 200);
    EXPECT_EQ(in[1].x, 101);
    EXPECT_TRUE(GridDotsInBox(2.5, 1, MakeRect(3, 0, 1, 1)).empty());
    EXPECT_EQ(GridDotsInBox(-2.5, 1, MakeRect(-3, -1, 3, 3)).size(), 6u);
}

TEST_F(SpdAids, TheGridOffersItsDotsUntilTheDrawingHelpIsOff)
{
    ASSERT_NE(Choose("ReferencePointGrid", MakePoint(0, 0)), nullptr);
    // The base edge, then the depth, as a rectangle is drawn.
    Click(MakePoint(0, 0));
    Move(MakePoint(3.5, 0));
    Click(MakePoint(3.5, 0));
    Move(MakePoint(3.5, 2.2));
    Click(MakePoint(3.5, 2.2));
    Leave(MakePoint(9, 9));
    std::vector<Snapper*> grids = Placed("ReferencePointGrid");
    ASSERT_EQ(grids.size(), 1u);
    Snapper* grid = grids[0];
    EXPECT_NEAR(GetRealPropOrZero(grid, &zcs::width), 3.5, 1e-9);
    EXPECT_NE(GetPropOrNil(grid, &zp::DTNotOnPrinter), 0) << "never printed";
    EXPECT_EQ(CountNodes(GetObjGraph(grid), kGCircle), 4 * 3);
    // A line's start near a dot lands on it.
    ASSERT_NE(Choose("Line", MakePoint(2.02, 1.01)), nullptr);
    Snapper* line = Cursor();
    PointValue p = MakePoint(2 + Px(2), 1 - Px(2));
    ASSERT_EQ(SpdFeatureSnap(line, 0, p, &p), 1);
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    // A print hides it whatever the drawing help; after the print it shows again.
    SetPrinting(1);
    NotifyDrawingTypeChanged(GetCurView());
    EXPECT_FALSE(IsZVisible(grid)) << "printed";
    SetPrinting(0);
    NotifyDrawingTypeChanged(GetCurView());
    EXPECT_TRUE(IsZVisible(grid)) << "hidden after the print";
    // The drawing help off: the grid is hidden and nothing snaps onto it.
    SetDrawingHelpVisible(0);
    NotifyDrawingTypeChanged(GetCurView());
    EXPECT_FALSE(IsZVisible(grid));
    p = MakePoint(2 + Px(2), 1 - Px(2));
    EXPECT_EQ(SpdFeatureSnap(line, 0, p, &p), 0);
    Leave(MakePoint(9, 9));
}

// ---- The sloping surface ----

TEST_F(SpdAids, ASlopingSurfaceInFourClicksKeepsItsCornersAndHeightsThroughAFile)
{
    // Offered in developer mode only.
    const int32_t developer = IsDeveloperMode();
    SetDeveloperMode(1, 0);
    BuildPkgToolbox(kSpdPkg);
    Snapper* shape = Choose("SlopingSurface", MakePoint(1, 1));
    SetDeveloperMode(developer, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(GetPropOrNil(shape, &spd::SlopeSnapState), 1) << "waiting for its first corner";
    for (PointValue p : {MakePoint(1, 1), MakePoint(4, 1), MakePoint(4, 3), MakePoint(1, 3.5)})
        Click(p);
    std::vector<Snapper*> placed = Placed("SlopingSurface");
    ASSERT_EQ(placed.size(), 1u);
    Snapper* s = placed[0];
    SlopingSurfData* d = GetSlopingSurfData(s);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->count, 3);
    EXPECT_NEAR(s->rot, 0, 1e-12) << "side 1 along x";
    Near(d->points[0], MakePoint(3, 0), 1, "corner 2");
    Near(d->points[1], MakePoint(3, 2), 1, "corner 3");
    Near(d->points[2], MakePoint(0, 2.5), 1, "corner 4");
    EXPECT_EQ(CountNodes(GetObjGraph(s), kGText), 2) << "Side 1 and Side 2";
    Leave(MakePoint(9, 9));
    d->height1 = 2.718281828459045;
    d->height2 = -1.4142135623730951;
    const SlopingSurfData drawn = *d;
    const std::string path = (dir() / "sloping.zr").string();
    ASSERT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr));
    // Kept for the python reader (slopingref.py), which reads the corners and heights back.
    std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
    std::filesystem::copy_file(path, std::string(ZR_SPD_ARTIFACTS) + "/superdraw-sloping.zr",
                               std::filesystem::copy_options::overwrite_existing);
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    EXPECT_FALSE(HadLoadDamage());
    placed = Placed("SlopingSurface");
    ASSERT_EQ(placed.size(), 1u);
    const SlopingSurfData* back = GetSlopingSurfData(placed[0]);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 3);
    for (int i = 0; i < 3; i++) Near(back->points[i], drawn.points[i], 1e-3, "corner read back");
    EXPECT_EQ(back->height1, 2.718281828459045);
    EXPECT_EQ(back->height2, -1.4142135623730951);
    // The count before the corners damaged to 4 or -1: the load fails as for any damage.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto be = [](double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        std::string out(8, '\0');
        for (int i = 0; i < 8; i++) out[i] = static_cast<char>(bits >> (56 - 8 * i));
        return out;
    };
    const size_t heights = bytes.find(be(2.718281828459045) + be(-1.4142135623730951));
    ASSERT_NE(heights, std::string::npos);
    const size_t count = heights - 6 * 8 - 4;
    ASSERT_EQ(bytes.substr(count, 4), std::string("\0\0\0\3", 4));
    for (uint32_t bad : {4u, 0xFFFFFFFFu}) {
        std::string damaged = bytes;
        for (int i = 0; i < 4; i++) damaged[count + i] = static_cast<char>(bad >> (24 - 8 * i));
        const std::string broken = (dir() / "sloping-broken.zr").string();
        {
            std::ofstream out(broken, std::ios::binary);
            out << damaged;
        }
        ClearDrawing();
        const int32_t code = LoadDrawingFile(broken.c_str(), 0);
        EXPECT_TRUE(code != kLoadOk || IsLoadAborted() || HadLoadDamage()) << bad;
        for (Snapper* l : Placed("SlopingSurface")) {
            const SlopingSurfData* r = GetSlopingSurfData(l);
            EXPECT_TRUE(r && r->count >= 0 && r->count <= 3) << bad;
        }
    }
}

TEST_F(SpdAids, TheSetupDialogFollowsTheSelectionAndAppliesHeightsWithinTheirLimits)
{
    const int32_t developer = IsDeveloperMode();
    SetDeveloperMode(1, 0);
    BuildPkgToolbox(kSpdPkg);
    ASSERT_NE(Choose("SlopingSurface", MakePoint(1, 1)), nullptr);
    SetDeveloperMode(developer, 0);
    for (PointValue p : {MakePoint(1, 1), MakePoint(3, 1), MakePoint(3, 2), MakePoint(1, 2)})
        Click(p);
    Leave(MakePoint(9, 9));
    ASSERT_EQ(Placed("SlopingSurface").size(), 1u);
    Snapper* s = Placed("SlopingSurface")[0];
    GetSlopingSurfData(s)->height1 = 1.5;
    GetSlopingSurfData(s)->height2 = 0.25;
    Snapper* line = InsertLine(MakePoint(0, 5), MakePoint(2, 5), nullptr);
    ASSERT_NE(line, nullptr);
    SetSelectObj(s, nullptr);
    OpenSlopingSurfaceSetup();
    auto w = [](const char* name) {
        return ZrGetWidgetExact(kSpdPkg, "SlopingSurfaceSetupPopup", name);
    };
    ASSERT_NE(w("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(w("Window")));
    EXPECT_NEAR(ZrDistFieldInput(w("Height1DF")), 1.5, 1e-9);
    EXPECT_NEAR(ZrDistFieldInput(w("Height2DF")), 0.25, 1e-9);
    EXPECT_FALSE(ZrIsWidgetEnabled(w("ApplyButton"))) << "nothing to apply yet";
    // 60 and -12 m are taken to the limits as the fields accept them.
    ZrSetDistFieldInput(w("Height1DF"), 60);
    ZrSetDistFieldInput(w("Height2DF"), -12);
    CheckSlopingSurfaceHeights();
    EXPECT_NEAR(ZrDistFieldInput(w("Height1DF")), 50, 1e-9);
    EXPECT_NEAR(ZrDistFieldInput(w("Height2DF")), -10, 1e-9);
    EXPECT_TRUE(ZrIsWidgetEnabled(w("ApplyButton")));
    ApplySlopingSurfaceSetup();
    EXPECT_EQ(GetSlopingSurfData(s)->height1, 50);
    EXPECT_EQ(GetSlopingSurfData(s)->height2, -10);
    // A wall line selected: only Cancel stays; nothing selected: nothing.
    SetSelectObj(line, nullptr);
    EXPECT_FALSE(ZrIsWidgetEnabled(w("Height1DF")));
    EXPECT_FALSE(ZrIsWidgetEnabled(w("OkButton")));
    EXPECT_TRUE(ZrIsWidgetEnabled(w("CancelButton")));
    ClearSelectObj(W());
    EXPECT_FALSE(ZrIsWidgetEnabled(w("CancelButton")));
    // Selected again: its heights, every control enabled.
    SetSelectObj(s, nullptr);
    EXPECT_NEAR(ZrDistFieldInput(w("Height1DF")), 50, 1e-9);
    EXPECT_TRUE(ZrIsWidgetEnabled(w("ApplyButton")));
    ZrPopupHide(w("Window"));
    ClearSelectObj(W());
}

TEST(SpdSlopeHeights, TheDialogKeepsHeightsWithinTheirLimits)
{
    struct Case {
        double in, want;
    } cases[] = {{-10.001, -10}, {50.001, 50}, {-10, -10},   {50, 50},
                 {60, 50},       {-12, -10},   {3.25, 3.25}, {-10 - 1e-11, -10 - 1e-11},
                 {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(ClampSlopeHeight(c.in), c.want) << c.in;
}

// ---- The surface tool's tip ----

TEST_F(SpdAids, TheSurfaceTipShowsTheThicknessAndElevationOfNewSurfaces)
{
    Snapper* entry = GetToolboxSelectObj(kSpdPkg, "Surface");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ObjClass(entry)->parent, static_cast<void*>(Spd("SurfaceToolTipSelectClass")));
    auto tip = SpdObjSlot<void (*)(Snapper*, PointValue, char*)>(entry, kSpdToolTip);
    ASSERT_NE(tip, nullptr);
    const int32_t unit = GetDistUnit();
    SetDistUnit(kUnitMetre);
    SetUnitScreenWidth(1024);
    struct Case {
        bool stored;
        double height, elevation;
        const char* want;
    } cases[] = {
        {false, 0, 0, "\nThickness 0.001 m  Elevation 0 m"},
        {true, 0.05, 0.4, "\nThickness 0.05 m  Elevation 0.4 m"},
    };
    for (const Case& c : cases) {
        RemovePref(kSpdPkg, "DefaultSurfaceHeight");
        RemovePref(kSpdPkg, "DefaultSurfaceElevation");
        if (c.stored) {
            PutPrefREAL(kSpdPkg, "DefaultSurfaceHeight", c.height);
            PutPrefREAL(kSpdPkg, "DefaultSurfaceElevation", c.elevation);
        }
        std::string text(4000, '\0');
        tip(entry, MakePoint(0, 0), text.data());
        EXPECT_EQ(std::string(text.c_str()), std::string(SpdText("SurfaceInfo")) + c.want);
    }
    RemovePref(kSpdPkg, "DefaultSurfaceHeight");
    RemovePref(kSpdPkg, "DefaultSurfaceElevation");
    SetDistUnit(unit);
    SetUnitScreenWidth(0);
}

}  // namespace

namespace spdaidsurfaces {

// The shipped "StdCommonSuperDraw_Border" surface file holds the borders' declared Beech
// defaults (ZR_WRITE_SPD_BORDER_SURFACES names a file to make it again); read over a changed
// table it brings the Beech back, for the tool and, by their shared name, for the borders.
TEST_F(SpdAids, TheShippedBorderSurfaceFileHoldsTheBeechDefaults)
{
    const std::filesystem::path shipped =
        std::filesystem::path(ZR_SHIPPED_HOME) / "zrdat/surfaces/StdCommonSuperDraw_Border.srf";
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    SnapperClass* tool = SpdClass("Border");
    SnapperClass* line = SpdClass("BorderLine");
    ASSERT_TRUE(tool && line);
    char path[260], linePath[260];
    GetUserSurfaceFile(tool, path, sizeof path);
    GetUserSurfaceFile(line, linePath, sizeof linePath);
    EXPECT_STREQ(path, linePath) << "one file for the tool and the borders";
    ASSERT_FALSE(std::filesystem::exists(path)) << "the test's user folder starts empty";
    ASSERT_EQ(WriteSurfaceFile(tool, GetOwnSurfaces(tool)), 1);
    const std::string made = bytes(path);
    if (const char* out = std::getenv("ZR_WRITE_SPD_BORDER_SURFACES"))
        std::filesystem::copy_file(path, out, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(bytes(shipped), made) << shipped.string();
    std::filesystem::copy_file(shipped, path, std::filesystem::copy_options::overwrite_existing);
    for (SnapperClass* klass : {tool, line}) {
        SurfaceTable* table = GetOwnSurfaces(klass);
        for (const char* name : {"BaseBoard", "Cornice"})
            SetSurfaceState(GetSurface(table, name), NewSurfaceMaterialName("Oak"));
        LoadClassSurfaces(klass);
        for (const char* name : {"BaseBoard", "Cornice"}) {
            const SurfaceRecord* s = GetSurface(GetOwnSurfaces(klass), name);
            ASSERT_NE(s, nullptr) << name;
            ASSERT_NE(s->state, nullptr) << name;
            EXPECT_STREQ(s->state->name, "Beech") << klass->name << " " << name;
        }
        EXPECT_NE(GetSurface(GetOwnSurfaces(klass), "LineFace"), nullptr);
    }
    std::filesystem::remove(path);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace spdaidsurfaces
// The doubler on a wall of the sample room as it is read from the shipped file: the wall opposite
// the chain (y = 4, 6 m long, a window in it) doubled 0.3 m into the room, picked far from the
// wall's start (a read wall was found only near the first metre of it).
TEST_F(SpdAids, TheDoublerCopiesAWallOfTheSampleRoomAsRead)
{
    const std::filesystem::path home(ZR_SHIPPED_HOME);
    ASSERT_EQ(LoadDrawingFile((home / "std/samples/measured-room.zr").string().c_str(), 0),
              kLoadOk);
    const size_t before = Placed("Line").size();
    Double(MakePoint(2.5, 4), MakePoint(2.5, 3.5), 0.3);
    std::vector<Snapper*> lines = Placed("Line");
    ASSERT_EQ(lines.size(), before + 1);
    const LineValue got = GetLineSegment(lines.back());
    EXPECT_NEAR(std::fmin(got.p1.x, got.p2.x), 0, 1e-9);
    EXPECT_NEAR(std::fmax(got.p1.x, got.p2.x), 6, 1e-9);
    EXPECT_NEAR(got.p1.y, 3.7, 1e-9);
    EXPECT_NEAR(got.p2.y, 3.7, 1e-9);
    Leave(MakePoint(0, 0));
}
