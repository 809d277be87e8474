// The angle measure driven through the drawing window as the mouse drives it: vertex, first leg,
// second leg, then the arc. Every expected angle is worked out here from the clicked points alone
// (atan2 of the legs and of the arc's pointer), never read back from the measure's own helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/basic/decimal.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/graph.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/measure/measure.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace spdangletools {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

double Norm(double a)
{
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

double Dir(PointValue a, PointValue b) { return std::atan2(b.y - a.y, b.x - a.x); }

// The text a user reads for an angle in degrees: two decimals in the language's separator.
std::string DegreesText(double degrees)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", degrees);
    std::string s = number;
    for (char& c : s)
        if (c == '.') c = GetDecimalChar();
    return s + "\xB0";
}

std::string Text(const Snapper* s)
{
    const char* t = reinterpret_cast<const char*>(GetPropOrNil(s, &zp::Text));
    return t ? t : "";
}

int Count(const Graph* g, int kind)
{
    int n = 0;
    for (; g; g = g->next) {
        if (g->kind == kind) n++;
        if (g->kind == kGCollection) n += Count(static_cast<const GCollection*>(g)->first, kind);
    }
    return n;
}

class SpdAngles : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
        PutPrefREAL(kSpdPkg, "DefaultAngleStep", 0);
        PutPrefREAL(kSpdPkg, "DefaultLineLengthStep", 0);
    }
    // Vertex, first leg's end, second leg's end, the arc's pointer: four clicks.
    Snapper* DrawAngle(PointValue v, PointValue e1, PointValue e2, PointValue arc)
    {
        if (!Choose("AngleMeasure", v)) return nullptr;
        Click(v);
        Move(e1);
        Click(e1);
        Move(e2);
        Click(e2);
        Move(arc);
        Click(arc);
        Leave(MakePoint(40, 40));
        std::vector<Snapper*> placed = Placed("AngleMeasure");
        return placed.empty() ? nullptr : placed.back();
    }
    // A point of the drawn arc, the fraction of the way from its start: away from the handles at
    // its ends and middle.
    static PointValue OnArc(const Snapper* m, double fraction)
    {
        const double a1 = GetRealPropOrZero(m, &spd::ArcA1), a2 = GetRealPropOrZero(m, &spd::ArcA2);
        const bool ccw = HasProp(m, &spd::ArcCcw) && GetProp(m, &spd::ArcCcw);
        const double start = ccw ? a2 : a1, sweep = Norm(ccw ? a1 - a2 : a2 - a1);
        const double a = m->rot + start + fraction * sweep, r = GetRealPropOrZero(m, &spd::ArcR);
        return MakePoint(m->p.x + r * std::cos(a), m->p.y + r * std::sin(a));
    }
    // Where a user presses the handle's marker: its point, or a pixel or two beside it where the
    // marker's figure leaves the point on its edge.
    static PointValue OnHandle(Snapper* m, EnumSym name)
    {
        const PointValue h = GetSnapGlobalPos(m, name);
        for (double r : {0.0, 2.0, 4.0})
            for (int k = 0; k < 8; k++) {
                const PointValue q = MakePoint(h.x + Px(r) * std::cos(k * kPi / 4),
                                               h.y + Px(r) * std::sin(k * kPi / 4));
                Snap* s = PickSnapAt(m, q.x, q.y);
                if (s && GetSnapName(s) == name) return q;
            }
        return h;
    }
    // A click on the measure, then on its handle, which follows the pointer to the next click.
    void Stretch(Snapper* m, EnumSym name, PointValue to)
    {
        Click(OnArc(m, 0.25));
        ASSERT_EQ(GetSelectObj(), m);
        const PointValue h = OnHandle(m, name);
        Move(h);
        Press(h);
        Release(h);
        ASSERT_EQ(GetExtendStretchMode(), kSpdStretchFollow);
        Move(to);
        Click(to);
    }
    static void Remove(Snapper* m)
    {
        RemoveFromAllViews(m);
        DeleteSnapper(m);
        FlushDeadpool();
    }
};

}  // namespace

TEST_F(SpdAngles, TheAngleOnTheArcsSideIsMeasuredInEveryQuadrantAndShownInDegrees)
{
    struct Case {
        const char* name;
        PointValue e1, e2, arc;  // about the vertex (5, 5)
    };
    const Case cases[] = {
        {"first quadrant", {8, 5.5}, {6.5, 8}, {7, 7}},
        {"second quadrant", {4, 8}, {2, 6.2}, {2.5, 7.5}},
        {"third quadrant", {2, 4.5}, {3.8, 2}, {3, 3}},
        {"fourth quadrant", {5.6, 2}, {8, 3.6}, {7, 3}},
        {"across the x axis", {8, 6.4}, {8, 3.3}, {8, 5}},
        {"reflex, the arc on the far side", {8, 6}, {6, 8}, {3, 3}},
        {"straight", {8, 5}, {2, 5}, {5, 7}},
        {"straight, other side", {8, 5}, {2, 5}, {5, 3}},
        {"clockwise drawing", {6.5, 8}, {8, 5.5}, {7, 7}},
    };
    const PointValue v = MakePoint(5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* m = DrawAngle(v, c.e1, c.e2, c.arc);
        ASSERT_NE(m, nullptr);
        const double a1 = Dir(v, c.e1), a2 = Dir(v, c.e2), phi = Dir(v, c.arc);
        const double ccw = Norm(a2 - a1);
        const bool onCcw = Norm(phi - a1) <= ccw + 1e-9;
        const double expected = onCcw ? ccw : 2 * kPi - ccw;
        EXPECT_NEAR(GetMeasuredAngle(m), expected, 1e-9);
        EXPECT_EQ(Text(m), DegreesText(expected / kDeg));
        EXPECT_NEAR(m->p.x, v.x, 1e-9);
        EXPECT_NEAR(m->p.y, v.y, 1e-9);
        EXPECT_NEAR(GetRealPropOrZero(m, &spd::ArcR), std::hypot(c.arc.x - v.x, c.arc.y - v.y),
                    1e-9);
        // The arc's middle lies on the pointer's side of the legs.
        const PointValue mid = GetAngleTextAnchor(m, 0, 0, 0, 1);
        const double midDir = Norm(std::atan2(mid.y, mid.x) + m->rot);
        const double fromA1 = Norm(midDir - a1);
        EXPECT_EQ(fromA1 < ccw, onCcw);
        // Drawn as one arc with a bent head at each end and its text.
        const Graph* g = GetObjGraph(m);
        EXPECT_EQ(Count(g, kGArc), 1);
        EXPECT_EQ(Count(g, kGPath), 2);
        EXPECT_EQ(Count(g, kGRText), 1);
        Remove(m);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdAngles, LegsInOneDirectionShowAFullTurnAndItsHandlesStayApart)
{
    const PointValue v = MakePoint(5, 5);
    Snapper* m = DrawAngle(v, MakePoint(8, 6), MakePoint(7, 5.67), MakePoint(6, 7));
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(GetMeasuredAngle(m), 0, 1e-9);
    EXPECT_EQ(Text(m), DegreesText(360));
    const PointValue top = GetSnapGlobalPos(m, &zn::top);
    const PointValue left = GetSnapGlobalPos(m, &zn::left);
    const PointValue right = GetSnapGlobalPos(m, &zn::right);
    EXPECT_GT(std::hypot(top.x - left.x, top.y - left.y), 1e-3);
    EXPECT_GT(std::hypot(top.x - right.x, top.y - right.y), 1e-3);
    Remove(m);
}

TEST_F(SpdAngles, TheArcRadiusKeepsItsMinimumAndTakesTheLengthStep)
{
    struct Case {
        double step, distance, radius;
    };
    const Case cases[] = {
        {0, 0.1, 0.2},    {0, 0.2, 0.2},    {0, 1.37, 1.37},
        {0.5, 0.74, 0.5}, {0.5, 0.76, 1.0}, {0.5, 0.2, 0.5},
    };
    const PointValue v = MakePoint(5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " distance " << c.distance);
        PutPrefREAL(kSpdPkg, "DefaultLineLengthStep", c.step);
        const double a = 40 * kDeg;
        Snapper* m =
            DrawAngle(v, MakePoint(8, 5.3), MakePoint(5.4, 8),
                      MakePoint(v.x + c.distance * std::cos(a), v.y + c.distance * std::sin(a)));
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(GetRealPropOrZero(m, &spd::ArcR), c.radius, 1e-9);
        Remove(m);
    }
}

TEST_F(SpdAngles, TheSideIsDecidedByTheFirstMouseFarEnoughFromTheFirstLeg)
{
    struct Case {
        double degrees;
        int32_t side;
    };
    const Case cases[] = {{5, 0},   {9, 0},   {10.5, 2},  {170, 2}, {179.9, 2},
                          {180, 1}, {190, 1}, {349.5, 1}, {351, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DecideSideFromMouse(c.degrees * kDeg), c.side) << c.degrees;
    // On a measure: once decided, a later mouse changes nothing; clockwise marks the arc.
    ASSERT_NE(Choose("AngleMeasure", MakePoint(5, 5)), nullptr);
    Snapper* m = Cursor();
    SetShapeState(m, kSpdSecondPlaced);
    SetAngleSideDecision(0);
    const PointValue v = MakePoint(5, 5), leg = MakePoint(7, 5);
    DecideAngleSide(m, v, MakePoint(7, 5.2), leg);
    EXPECT_EQ(GetAngleSideDecision(), 0);
    DecideAngleSide(m, v, MakePoint(7, 4), leg);
    EXPECT_EQ(GetAngleSideDecision(), 1);
    EXPECT_EQ(GetProp(m, &spd::ArcCcw), 1);
    EXPECT_EQ(GetProp(m, &spd::Reverse), 1);
    DecideAngleSide(m, v, MakePoint(7, 6), leg);
    EXPECT_EQ(GetAngleSideDecision(), 1);
    SetAngleSideDecision(0);
    Leave(MakePoint(40, 40));
}

TEST_F(SpdAngles, ALegDraggedByItsHandleTakesTheAngleStepOrTheAxes)
{
    // The first leg along +x from (5, 5); the second leg's handle dragged to the pointer's
    // direction d: the angle between the legs goes to the step's multiple within half a step,
    // or without a step to an axis within 3 degrees.
    struct Case {
        double step, pointer, angle;  // degrees
    };
    const Case cases[] = {
        {0, 44, 44},  {0, 88, 90},    {0, 80, 80},  {0, 183, 180}, {15, 44, 45},  {15, 51, 45},
        {15, 53, 60}, {15, 128, 135}, {45, 60, 45}, {45, 70, 90},  {45, 100, 90}, {45, 300, 315},
    };
    const PointValue v = MakePoint(5, 5);
    Snapper* m = DrawAngle(v, MakePoint(12, 5), MakePoint(5, 12), MakePoint(8, 8));
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " pointer " << c.pointer);
        PutPrefREAL(kSpdPkg, "DefaultAngleStep", c.step);
        const PointValue to = MakePoint(v.x + 2.2 * std::cos(c.pointer * kDeg),
                                        v.y + 2.2 * std::sin(c.pointer * kDeg));
        Stretch(m, &zn::right, to);
        const double a2 = Norm(GetRealPropOrZero(m, &spd::ArcA2) + m->rot);
        EXPECT_NEAR(std::remainder(a2 - c.angle * kDeg, 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(m->p.x, v.x, 1e-9) << "the vertex stays";
        // The shown value is that of the measured side.
        EXPECT_EQ(Text(m), DegreesText(GetMeasuredAngle(m) / kDeg));
    }
    // The vertex handle moves the measure and keeps its angle.
    const double before = GetMeasuredAngle(m);
    Stretch(m, &zn::center, MakePoint(9.25, 3.5));
    EXPECT_NEAR(m->p.x, 9.25, 1e-9);
    EXPECT_NEAR(m->p.y, 3.5, 1e-9);
    EXPECT_NEAR(GetMeasuredAngle(m), before, 1e-12);
    Leave(MakePoint(40, 40));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdAngles, ALockedTextStaysAndTheRefreshRewritesAnUnlockedOne)
{
    const PointValue v = MakePoint(5, 5);
    Snapper* m = DrawAngle(v, MakePoint(8, 5.5), MakePoint(6.5, 8), MakePoint(7, 7));
    ASSERT_NE(m, nullptr);
    const std::string shown = Text(m);
    PutStrProp(m, &zp::Text, "kept");
    PutProp(m, &spd::LockText, 1);
    RefreshMeasureTexts();
    EXPECT_EQ(Text(m), "kept");
    PutProp(m, &spd::LockText, 0);
    GetControlPanelHooks().UpdateMeasures();
    EXPECT_EQ(Text(m), shown);
    // Leaving the window while the arc is placed leaves a measure of radius 0.4.
    ASSERT_NE(Choose("AngleMeasure", v), nullptr);
    Click(MakePoint(2, 2));
    Move(MakePoint(4, 2.2));
    Click(MakePoint(4, 2.2));
    Move(MakePoint(2.3, 4));
    Click(MakePoint(2.3, 4));
    Move(MakePoint(3.9, 3.8));
    Leave(MakePoint(40, 40));
    std::vector<Snapper*> placed = Placed("AngleMeasure");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(GetRealPropOrZero(placed.back(), &spd::ArcR), 0.4, 1e-12);
    EXPECT_NEAR(placed.back()->p.x, 2, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdAngles, TheTwoStepToolPutsTheVertexWhereTheEdgesCrossAndAgreesWithTheAngleTool)
{
    // Two edges, a point picked on each and the arc's pointer; the vertex is where the edge lines
    // cross, worked out here by Cramer's rule.
    struct Case {
        const char* name;
        PointValue a0, a1, b0, b1;  // the edges
        double ta, tb;              // where on each edge the pointer picks it
        PointValue arc;
    };
    const Case cases[] = {
        {"crossing", {1, 1}, {7, 4}, {2, 6}, {6, 0.5}, 0.8, 0.15, {6.5, 4.5}},
        {"meeting at a corner", {2, 2}, {8, 2}, {2, 2}, {5, 7}, 0.7, 0.6, {4.5, 3.5}},
        {"meeting only on their extensions", {4, 1}, {9, 2}, {1, 3}, {2, 8}, 0.5, 0.5, {3, 2.5}},
        {"reflex side", {1, 1}, {7, 4}, {2, 6}, {6, 0.5}, 0.8, 0.15, {1.5, 3}},
        {"a corner picked the other way round",
         {2, 2},
         {5, 7},
         {2, 2},
         {8, 2},
         0.6,
         0.7,
         {4.5, 3.5}},
        {"a corner below the vertex", {2, 6}, {8, 6}, {2, 6}, {5, 1}, 0.7, 0.6, {4.5, 4.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* la = InsertLine(c.a0, c.a1, nullptr);
        Snapper* lb = InsertLine(c.b0, c.b1, nullptr);
        ASSERT_TRUE(la && lb);
        const PointValue pa =
            MakePoint(c.a0.x + c.ta * (c.a1.x - c.a0.x), c.a0.y + c.ta * (c.a1.y - c.a0.y));
        const PointValue pb =
            MakePoint(c.b0.x + c.tb * (c.b1.x - c.b0.x), c.b0.y + c.tb * (c.b1.y - c.b0.y));
        ASSERT_NE(Choose("TwoStepAngleMeasure", MakePoint(9, 9)), nullptr);
        Click(pa);
        Click(pb);
        Move(c.arc);
        Click(c.arc);
        Leave(MakePoint(40, 40));
        std::vector<Snapper*> two = Placed("TwoStepAngleMeasure");
        ASSERT_EQ(two.size(), 1u);
        const double dx1 = c.a1.x - c.a0.x, dy1 = c.a1.y - c.a0.y;
        const double dx2 = c.b1.x - c.b0.x, dy2 = c.b1.y - c.b0.y;
        const double det = dx1 * dy2 - dy1 * dx2;
        const double t = ((c.b0.x - c.a0.x) * dy2 - (c.b0.y - c.a0.y) * dx2) / det;
        const PointValue x = MakePoint(c.a0.x + t * dx1, c.a0.y + t * dy1);
        EXPECT_NEAR(two[0]->p.x, x.x, 1e-9);
        EXPECT_NEAR(two[0]->p.y, x.y, 1e-9);
        // The angle tool with its vertex there and its legs through the picked points.
        Snapper* one = DrawAngle(x, pa, pb, c.arc);
        ASSERT_NE(one, nullptr);
        EXPECT_NEAR(GetMeasuredAngle(two[0]), GetMeasuredAngle(one), 1e-9);
        EXPECT_EQ(Text(two[0]), Text(one));
        const double a1 = Dir(x, pa), a2 = Dir(x, pb), phi = Dir(x, c.arc);
        const double ccw = Norm(a2 - a1);
        const double expected = Norm(phi - a1) <= ccw ? ccw : 2 * kPi - ccw;
        EXPECT_NEAR(GetMeasuredAngle(two[0]), expected, 1e-9);
        // Its text reads upright: turned over where it would run from 70 to 240 degrees in the
        // drawing, as every measure's text is.
        const double runs = Norm(two[0]->rot + GetRealPropOrZero(two[0], &spd::TextRot) +
                                 (GetProp(two[0], &spd::UpSideDown) ? kPi : 0));
        EXPECT_FALSE(runs >= 70 * kDeg - 1e-9 && runs <= 240 * kDeg + 1e-9) << runs / kDeg;
        for (Snapper* s : {two[0], one, la, lb}) Remove(s);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Two parallel lines half a metre apart and a line at 60 degrees crossing both: each first pick
// on the crossing line, the nearer the crossing the surer it snaps onto it, measures the edge's
// own direction, whatever side of the crossing it lies on.
TEST_F(SpdAngles, APickSnappedOntoTheCrossingTakesTheLegAlongItsEdge)
{
    const PointValue x = MakePoint(3, 2);
    const double up = 60 * kDeg;
    Snapper* low = InsertLine(MakePoint(0, 2), MakePoint(7, 2), nullptr);
    Snapper* high = InsertLine(MakePoint(0, 2.5), MakePoint(7, 2.5), nullptr);
    Snapper* slant = InsertLine(MakePoint(x.x - 1.5 * std::cos(up), x.y - 1.5 * std::sin(up)),
                                MakePoint(x.x + 2 * std::cos(up), x.y + 2 * std::sin(up)), nullptr);
    ASSERT_TRUE(low && high && slant);
    for (double along : {0.1, 0.02, 0.001}) {
        SCOPED_TRACE(along);
        // Below the crossing on the slant, then the lower line to the right; the arc between.
        const PointValue pick = MakePoint(x.x - along * std::cos(up), x.y - along * std::sin(up));
        ASSERT_NE(Choose("TwoStepAngleMeasure", MakePoint(9, 9)), nullptr);
        Move(pick);
        Click(pick);
        Move(MakePoint(5.5, 2));
        Click(MakePoint(5.5, 2));
        const PointValue arc = MakePoint(x.x + 0.3, x.y - 0.8);
        Move(arc);
        Click(arc);
        Leave(MakePoint(40, 40));
        std::vector<Snapper*> two = Placed("TwoStepAngleMeasure");
        ASSERT_EQ(two.size(), 1u);
        EXPECT_NEAR(two[0]->p.x, x.x, 1e-9);
        EXPECT_NEAR(two[0]->p.y, x.y, 1e-9);
        EXPECT_NEAR(GetMeasuredAngle(two[0]), 120 * kDeg, 1e-9);
        EXPECT_EQ(Text(two[0]), DegreesText(120));
        Remove(two[0]);
    }
    for (Snapper* s : {low, high, slant}) Remove(s);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdAngles, ParallelOrMissingEdgesRestartTheTwoStepToolAndRectangleSidesCount)
{
    Snapper* la = InsertLine(MakePoint(1, 1), MakePoint(7, 1), nullptr);
    Snapper* lb = InsertLine(MakePoint(1, 3), MakePoint(7, 3), nullptr);
    ASSERT_TRUE(la && lb);
    struct Case {
        const char* name;
        PointValue first, second;
    };
    const Case cases[] = {
        {"parallel edges", {3, 1}, {5, 3}},
        {"second click on empty space", {3, 1}, {5, 8}},
        {"first click on empty space", {5, 8}, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Choose("TwoStepAngleMeasure", MakePoint(9, 9)), nullptr);
        Click(c.first);
        Click(c.second);
        // Started again: the cursor is a fresh measure waiting for its first edge.
        ASSERT_NE(Cursor(), nullptr);
        EXPECT_EQ(GetShapeState(Cursor()), c.name[0] == 'f' ? kSpdFirstPlaced : kSpdWaiting);
        Leave(MakePoint(40, 40));
        EXPECT_TRUE(Placed("TwoStepAngleMeasure").empty());
    }
    // A rectangle's side is an edge: the lower side of the rectangle at (2, 5), 4 by 2, and the
    // line at 45 degrees from (8, 4) to (11, 7) meet on their extensions at (9, 5).
    Snapper* rect = NewSnapper(Spd("Rect"), 9);
    ASSERT_NE(InsertSpdShapeAt(rect, MakePoint(2, 5), 0, 4, 2, nullptr), nullptr);
    Snapper* diag = InsertLine(MakePoint(8, 4), MakePoint(11, 7), nullptr);
    ASSERT_NE(diag, nullptr);
    // The pointer first passes over the upper line, then moves onto the rectangle's lower side:
    // the edge of the shape now under it counts.
    ASSERT_NE(Choose("TwoStepAngleMeasure", MakePoint(9, 9)), nullptr);
    Move(MakePoint(4, 3));
    Click(MakePoint(3.5, 5));
    Click(MakePoint(10, 6));
    Move(MakePoint(8, 5.5));
    Click(MakePoint(8, 5.5));
    Leave(MakePoint(40, 40));
    std::vector<Snapper*> two = Placed("TwoStepAngleMeasure");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_NEAR(two[0]->p.x, 9, 1e-9);
    EXPECT_NEAR(two[0]->p.y, 5, 1e-9);
    // The rays go back along the side (180 degrees) and up the line (45 degrees).
    EXPECT_NEAR(GetMeasuredAngle(two[0]), 3 * kPi / 4, 1e-9);
    EXPECT_EQ(Text(two[0]), DegreesText(135));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace spdangletools
