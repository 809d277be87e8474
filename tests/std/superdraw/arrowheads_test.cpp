// The arrow heads of lines, arcs, elliptic arcs and measures, read back from their graphs: each
// kind straight, bent along a circle of either orientation and along an ellipse in either
// direction, the drawn heads gone while extents are computed, the outlines kept, empty heads for
// no size or no radius, and the size fitted into the first half of an elliptic arc. Expected
// values come from the heads' geometry (tip at the origin, body towards +x), not from the builders.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "std/superdraw/measure/arrowhead.h"

// In a namespace of its own: the files of the test are compiled together.
namespace arrowheads {

namespace {

constexpr double kPi = 3.141592653589793;
const double kTan75 = std::tan(7.5 * kPi / 180);

// One drawing node of a head with its points in the head's frame.
struct Leaf {
    int kind;
    std::vector<PointValue> points;  // a vector's ends, a path's element ends, a circle's centre
    std::vector<int> elems;          // a path's element types
    double radius = 0;
    bool filled = false;
    rgb line {}, fill {};
    int weight = 0;
};

PointValue Place(PointValue p, PointValue at, double rot, double scale)
{
    const double c = std::cos(rot), s = std::sin(rot);
    return MakePoint(at.x + scale * (c * p.x - s * p.y), at.y + scale * (s * p.x + c * p.y));
}

void Walk(const Graph* g, PointValue at, double rot, double scale, std::vector<Leaf>* out)
{
    for (; g; g = g->next) {
        Leaf leaf;
        leaf.kind = g->kind;
        if (g->kind == kGCollection) {
            auto* c = static_cast<const GCollection*>(g);
            const double sc = c->scale == 0 ? 1 : c->scale;
            Walk(c->first, Place(c->position, at, rot, scale), rot + c->rotation, scale * sc, out);
            continue;
        }
        if (g->kind == kGVector) {
            auto* v = static_cast<const GVector*>(g);
            leaf.points = {Place(v->start, at, rot, scale), Place(v->end, at, rot, scale)};
            leaf.line = v->lineColor;
            leaf.weight = v->lineWeight;
        } else if (g->kind == kGPath) {
            auto* p = static_cast<const GPath*>(g);
            for (int i = 0; i < p->count; i++) {
                leaf.points.push_back(Place(p->elems[i].end, at, rot, scale));
                leaf.elems.push_back(p->elems[i].type);
            }
            leaf.filled = p->filled != 0;
            leaf.line = p->lineColor;
            leaf.fill = p->fillColor;
            leaf.weight = p->lineWeight;
        } else if (g->kind == kGCircle) {
            auto* c = static_cast<const GCircle*>(g);
            leaf.points = {Place(c->centre, at, rot, scale)};
            leaf.radius = c->radius * scale;
            leaf.line = c->lineColor;
            leaf.weight = c->lineWeight;
        }
        out->push_back(leaf);
    }
}

// The leaves of a graph; the graph is freed.
std::vector<Leaf> Leaves(Graph* graph)
{
    std::vector<Leaf> out;
    if (!graph) return out;
    if (graph->kind == kGCollection)
        Walk(static_cast<const GCollection*>(graph)->first, MakePoint(0, 0), 0, 1, &out);
    else
        Walk(graph, MakePoint(0, 0), 0, 1, &out);
    DeleteGraph(graph);
    return out;
}

bool Near(PointValue a, PointValue b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

bool Holds(const std::vector<PointValue>& points, PointValue p, double tol = 1e-9)
{
    for (const PointValue& q : points)
        if (Near(q, p, tol)) return true;
    return false;
}

bool SameRgb(rgb a, rgb b) { return a == b; }

const rgb kRed = MakeRgb(200, 10, 20);

// What a straight head of size s holds: its nodes, their points and whether filled.
struct StraightCase {
    int32_t type;
    int kind;  // of every node
    int nodes;
    bool filled;
    std::vector<PointValue> points;  // for s = 0.4
};

const double s4 = 0.4;
const std::vector<StraightCase> kStraight = {
    {kArrowOpen90, kGVector, 2, false, {{0, 0}, {0.2, 0.2}, {0.2, -0.2}}},
    {kArrowOpen15, kGVector, 2, false, {{0, 0}, {0.4, 0.4 * kTan75}, {0.4, -0.4 * kTan75}}},
    {kArrowFilled90, kGPath, 1, true, {{0, 0}, {0.2, 0.2}, {0.2, -0.2}}},
    {kArrowFilled15, kGPath, 1, true, {{0, 0}, {0.4, 0.4 * kTan75}, {0.4, -0.4 * kTan75}}},
    {kArrowSlash, kGVector, 2, false, {{0, 0}, {-0.2, 0.2}, {0.2, -0.2}}},
    {6, kGVector, 2, false, {{0, 0}, {0.2, 0.2}, {0.2, -0.2}}},
    {-7, kGVector, 2, false, {{0, 0}, {0.2, 0.2}, {0.2, -0.2}}},
};

}  // namespace

TEST(SpdArrowHeads, EachStraightKindHasItsLinesOrShapeInColour)
{
    for (const StraightCase& c : kStraight) {
        SCOPED_TRACE(c.type);
        const std::vector<Leaf> leaves = Leaves(BuildArrowHeadGraph(s4, kRed, c.type, 35));
        ASSERT_EQ(static_cast<int>(leaves.size()), c.nodes);
        std::vector<PointValue> all;
        for (const Leaf& l : leaves) {
            EXPECT_EQ(l.kind, c.kind);
            EXPECT_EQ(l.filled, c.filled);
            EXPECT_TRUE(SameRgb(l.line, kRed));
            if (c.filled) {
                EXPECT_TRUE(SameRgb(l.fill, kRed));
            }
            EXPECT_EQ(l.weight, 35);
            all.insert(all.end(), l.points.begin(), l.points.end());
        }
        for (const PointValue& p : c.points) EXPECT_TRUE(Holds(all, p)) << p.x << " " << p.y;
        for (const PointValue& p : all) EXPECT_TRUE(Holds(c.points, p)) << p.x << " " << p.y;
    }
    // The circle kind: radius s/2 round the tip, not filled; none: nothing.
    const std::vector<Leaf> ring = Leaves(BuildArrowHeadGraph(s4, kRed, kArrowCircle, 35));
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].kind, kGCircle);
    EXPECT_TRUE(Near(ring[0].points[0], MakePoint(0, 0)));
    EXPECT_DOUBLE_EQ(ring[0].radius, 0.2);
    EXPECT_TRUE(Leaves(BuildArrowHeadGraph(s4, kRed, kArrowNone, 35)).empty());
    // Size 0 keeps the elements, all at the tip.
    const std::vector<Leaf> zero = Leaves(BuildArrowHeadGraph(0, kRed, kArrowOpen90, 35));
    ASSERT_EQ(zero.size(), 2u);
    for (const Leaf& l : zero)
        for (const PointValue& p : l.points) EXPECT_TRUE(Near(p, MakePoint(0, 0)));
}

TEST(SpdArrowHeads, OutlinesAreFilledShapesThatPickInsideTheHead)
{
    struct Pick {
        int32_t type;
        PointValue inside, outside;
    };
    // For s = 0.4: the 90-degree triangle reaches x 0.2 at half width 0.2, the 15-degree one x
    // 0.4 at half width 0.053.
    const Pick picks[] = {
        {kArrowOpen90, {0.15, 0.1}, {0.25, 0}},    {kArrowFilled90, {0.15, -0.1}, {0.1, 0.15}},
        {kArrowOpen15, {0.35, 0.02}, {0.2, 0.05}}, {kArrowFilled15, {0.35, -0.02}, {0.45, 0}},
        {kArrowCircle, {0.1, 0.1}, {0.3, 0.3}},    {6, {0.15, 0.1}, {0.25, 0}},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.type);
        Graph* outline = BuildArrowHeadOutline(s4, p.type);
        EXPECT_TRUE(IsGraphHit(outline, p.inside, MakePoint(0, 0), MakePoint(0, 0), 0, 1));
        EXPECT_FALSE(IsGraphHit(outline, p.outside, MakePoint(0, 0), MakePoint(0, 0), 0, 1));
        DeleteGraph(outline);
    }
    const std::vector<Leaf> slash = Leaves(BuildArrowHeadOutline(s4, kArrowSlash));
    ASSERT_EQ(slash.size(), 1u);
    EXPECT_TRUE(slash[0].filled);
    for (PointValue q : {MakePoint(0, 0), MakePoint(-0.2, 0.2), MakePoint(0.2, -0.2)})
        EXPECT_TRUE(Holds(slash[0].points, q));
    EXPECT_TRUE(Leaves(BuildArrowHeadOutline(s4, kArrowNone)).empty());
}

TEST(SpdArrowHeads, DrawnHeadsVanishWhileExtentsAreComputedButOutlinesStay)
{
    SetGraphExporting(1);
    const size_t straight = Leaves(BuildArrowHeadGraph(s4, kRed, kArrowFilled15, 18)).size();
    const size_t arc = Leaves(BuildArcArrowHeadGraph(s4, kRed, kArrowFilled15, 18, 1)).size();
    const size_t ellipse =
        Leaves(BuildEllipseArrowHeadGraph(s4, kRed, kArrowFilled15, 18, 0, 2, 1, 0)).size();
    const size_t outline = Leaves(BuildArrowHeadOutline(s4, kArrowFilled15)).size();
    const size_t arcOutline = Leaves(BuildArcArrowHeadOutline(s4, kArrowFilled15, 1)).size();
    SetGraphExporting(0);
    EXPECT_EQ(straight, 0u);
    EXPECT_EQ(arc, 0u);
    EXPECT_EQ(ellipse, 0u);
    EXPECT_EQ(outline, 1u);
    EXPECT_EQ(arcOutline, 1u);
}

TEST(SpdArrowHeads, HeadsAlongACircleFollowItOnTheSideOfTheCentre)
{
    struct ArcCase {
        int32_t type;
        double size, radius;
        double half, length;  // expected half width and length along the circle
    };
    const ArcCase cases[] = {
        {kArrowOpen90, 0.4, 1, 0.2, 0.2},
        {kArrowFilled90, 0.4, -1, 0.2, 0.2},
        {kArrowOpen15, 0.4, 2, 0.4 * kTan75, 0.4},
        {kArrowFilled15, 0.4, -2, 0.4 * kTan75, 0.4},
        // Larger than the circle: the half width stops at |R| / 2, the narrow length stays s.
        {kArrowOpen90, 0.4, 0.1, 0.05, 0.05},
        {kArrowFilled15, 0.4, -0.1, 0.05, 0.4},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " R " << c.radius);
        const PointValue centre = MakePoint(0, c.radius);
        const double r = std::fabs(c.radius);
        // The back of the head: the circle's point the length from the tip towards +x, and the
        // corners the half width inside and outside it on the ray from the centre.
        const double a = c.length / r;
        const PointValue back =
            MakePoint(r * std::sin(a), c.radius - (c.radius > 0 ? 1 : -1) * r * std::cos(a));
        const PointValue out = MakePoint((back.x - centre.x) / r, (back.y - centre.y) / r);
        const PointValue inner = MakePoint(back.x - c.half * out.x, back.y - c.half * out.y);
        const PointValue outer = MakePoint(back.x + c.half * out.x, back.y + c.half * out.y);
        const bool open = c.type == kArrowOpen90 || c.type == kArrowOpen15;
        const std::vector<Leaf> leaves =
            Leaves(BuildArcArrowHeadGraph(c.size, kRed, c.type, 18, c.radius));
        ASSERT_EQ(leaves.size(), open ? 2u : 1u);
        std::vector<PointValue> all;
        for (const Leaf& l : leaves) {
            EXPECT_EQ(l.kind, kGPath);
            EXPECT_EQ(l.filled, !open);
            EXPECT_TRUE(Near(l.points.front(), MakePoint(0, 0))) << "each starts at the tip";
            all.insert(all.end(), l.points.begin(), l.points.end());
        }
        EXPECT_TRUE(Holds(all, inner)) << inner.x << " " << inner.y;
        EXPECT_TRUE(Holds(all, outer)) << outer.x << " " << outer.y;
        // Open heads are two arcs; filled ones run arc, line, arc.
        int arcs = 0;
        for (const Leaf& l : leaves)
            for (int e : l.elems) arcs += e == kGPathArc;
        EXPECT_EQ(arcs, 2);
        // The outline is the filled form with the same corners.
        const std::vector<Leaf> outline =
            Leaves(BuildArcArrowHeadOutline(c.size, c.type, c.radius));
        ASSERT_EQ(outline.size(), 1u);
        EXPECT_TRUE(outline[0].filled);
        EXPECT_TRUE(Holds(outline[0].points, inner));
        EXPECT_TRUE(Holds(outline[0].points, outer));
    }
}

TEST(SpdArrowHeads, HeadsWithoutSizeOrRadiusAreEmptyAndOtherKindsStayStraight)
{
    EXPECT_TRUE(Leaves(BuildArcArrowHeadGraph(0, kRed, kArrowFilled15, 18, 1)).empty());
    EXPECT_TRUE(Leaves(BuildArcArrowHeadGraph(-0.1, kRed, kArrowFilled15, 18, 1)).empty());
    EXPECT_TRUE(Leaves(BuildArcArrowHeadGraph(0.4, kRed, kArrowFilled15, 18, 1e-11)).empty());
    EXPECT_TRUE(Leaves(BuildArcArrowHeadOutline(0.4, kArrowFilled15, -1e-11)).empty());
    EXPECT_TRUE(
        Leaves(BuildEllipseArrowHeadGraph(0, kRed, kArrowFilled15, 18, 0, 2, 1, 0)).empty());
    // The slash and circle are the straight ones; an unknown code the straight open head.
    for (int32_t type : {int32_t(kArrowSlash), int32_t(kArrowCircle), int32_t(6)}) {
        SCOPED_TRACE(type);
        const size_t straight = Leaves(BuildArrowHeadGraph(0.4, kRed, type, 18)).size();
        EXPECT_EQ(Leaves(BuildArcArrowHeadGraph(0.4, kRed, type, 18, 1)).size(), straight);
        EXPECT_EQ(Leaves(BuildEllipseArrowHeadGraph(0.4, kRed, type, 18, 0, 2, 1, 1)).size(),
                  straight);
    }
    const std::vector<Leaf> six = Leaves(BuildArcArrowHeadGraph(0.4, kRed, 6, 18, 1));
    ASSERT_EQ(six.size(), 2u);
    EXPECT_EQ(six[0].kind, kGVector);
}

TEST(SpdArrowHeads, AnEllipseWithoutRadiiGivesAnEmptyHeadAndTheWalkEnds)
{
    for (double r : {0.0, 1e-12}) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(
            Leaves(BuildEllipseArrowHeadGraph(0.4, kRed, kArrowFilled15, 18, 0, r, r, 0)).empty());
        EXPECT_TRUE(
            Leaves(BuildEllipseArrowHeadGraph(0.4, kRed, kArrowOpen90, 18, 1, 2, r, 1)).empty());
        EXPECT_TRUE(Leaves(BuildEllipseArrowHeadOutline(0.4, kArrowFilled90, 0, r, 1, 0)).empty());
        // The walk itself is bounded: it comes back at once with a point of the flat ellipse.
        const PointValue p = GetEllipsePointAtLength(0.4, 0, r, r, 0);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_EQ(FitEllipseArrowSize(0.4, 0, 1, r, 1), 0.4);
    }
}

namespace {

// The length of the ellipse (rx cos u, ry sin u) from a to b, by Simpson's rule.
double EllipseLength(double a, double b, double rx, double ry)
{
    const int n = 2000;
    const double h = (b - a) / n;
    auto speed = [&](double u) { return std::hypot(rx * std::sin(u), ry * std::cos(u)); };
    double sum = speed(a) + speed(b);
    for (int i = 1; i < n; i++) sum += speed(a + i * h) * (i % 2 ? 4 : 2);
    return std::fabs(sum * h / 3);
}

double ParamOf(PointValue p, double rx, double ry) { return std::atan2(p.y / ry, p.x / rx); }

}  // namespace

TEST(SpdArrowHeads, TheWalkAlongAnEllipseCoversTheLengthWithinTwoSteps)
{
    struct Walk {
        double length, t, rx, ry;
        int32_t clockwise;
    };
    const Walk walks[] = {
        {0.4, 0, 1, 1, 0},   {0.4, 0, 1, 1, 1},      {0.3, 0.5, 2, 1, 0},
        {0.3, 0.5, 2, 1, 1}, {0.05, 2.0, 0.5, 3, 0}, {2.0, -1.0, 3, 0.5, 1},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(testing::Message() << w.length << " t " << w.t << " " << w.rx << "x" << w.ry
                                        << (w.clockwise ? " cw" : " ccw"));
        const PointValue p = GetEllipsePointAtLength(w.length, w.t, w.rx, w.ry, w.clockwise);
        EXPECT_NEAR(p.x * p.x / (w.rx * w.rx) + p.y * p.y / (w.ry * w.ry), 1, 1e-9) << "on it";
        double u = ParamOf(p, w.rx, w.ry);
        // The parameter reached, unwrapped next to the start in the walk's direction.
        while (w.clockwise ? u > w.t : u < w.t) u += w.clockwise ? -2 * kPi : 2 * kPi;
        while (w.clockwise ? u < w.t - 2 * kPi : u > w.t + 2 * kPi)
            u += w.clockwise ? 2 * kPi : -2 * kPi;
        const double walked = EllipseLength(w.t, u, w.rx, w.ry);
        // Past the length, by at most two steps of about length / 20 each (chords, not arcs).
        EXPECT_GE(walked, w.length * (1 - 1e-6));
        const double step = GetEllipseWalkStep(w.length, w.t, w.rx, w.ry);
        EXPECT_LE(walked, w.length + 2.5 * step * std::fmax(w.rx, w.ry));
    }
    // The step: one degree for short ellipses, else a degree scaled to length / 20.
    // (a degree of a circle of radius 10 is 0.175 long, more than 0.4 / 10; of radius 1, 0.017).
    const double c = 10 * std::hypot(std::cos(kPi / 180) - 1, std::sin(kPi / 180));
    EXPECT_NEAR(GetEllipseWalkStep(0.4, 0, 10, 10), kPi / 180 * 0.4 / (20 * c), 1e-12);
    EXPECT_NEAR(GetEllipseWalkStep(0.4, 0, 1, 1), kPi / 180, 1e-12);
}

TEST(SpdArrowHeads, HeadsAlongAnEllipseLeaveTheTipAlongPlusXAndOpenToTheirHalfWidth)
{
    struct EllipseCase {
        int32_t type;
        double t, rx, ry;
        int32_t clockwise;
    };
    const EllipseCase cases[] = {
        {kArrowFilled15, 0, 1, 1, 0},      {kArrowFilled15, 0, 1, 1, 1},
        {kArrowOpen15, 0.7, 2, 1, 0},      {kArrowFilled90, 2.5, 1.5, 0.8, 1},
        {kArrowOpen90, -1.2, 0.6, 2.4, 0},
    };
    const double s = 0.3;
    for (const EllipseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " t " << c.t << (c.clockwise ? " cw" : ""));
        const bool narrow = c.type == kArrowOpen15 || c.type == kArrowFilled15;
        const bool open = c.type == kArrowOpen15 || c.type == kArrowOpen90;
        const double h = std::fmin(narrow ? s * kTan75 : s / 2, std::fmin(c.rx, c.ry) / 2);
        const double length = narrow ? s : h;
        const std::vector<Leaf> leaves =
            Leaves(BuildEllipseArrowHeadGraph(s, kRed, c.type, 18, c.t, c.rx, c.ry, c.clockwise));
        ASSERT_EQ(leaves.size(), open ? 2u : 1u);
        std::vector<PointValue> all;
        for (const Leaf& l : leaves) {
            EXPECT_EQ(l.kind, kGPath);
            EXPECT_EQ(l.filled, !open);
            ASSERT_GE(l.points.size(), 4u);
            all.insert(all.end(), l.points.begin(), l.points.end());
        }
        // The head runs along +x from the tip; no point lies behind it or wider than h.
        double far = 0;
        for (const PointValue& p : all) {
            EXPECT_GT(p.x, -1e-9);
            far = std::fmax(far, std::hypot(p.x, p.y));
        }
        EXPECT_GT(far, length * 0.5);
        EXPECT_LT(far, length * 1.3 + h);
        // The wings open to the half width: their last points lie h either side of the curve.
        if (open) {
            const PointValue a = leaves[0].points.back(), b = leaves[1].points.back();
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 2 * h, 0.15 * h);
        }
    }
    // On a circle, counter-clockwise from (1, 0): the head bends towards the centre, +y.
    const std::vector<Leaf> ccw =
        Leaves(BuildEllipseArrowHeadGraph(s, kRed, kArrowFilled15, 18, 0, 1, 1, 0));
    double sumY = 0;
    for (const PointValue& p : ccw[0].points) sumY += p.y;
    EXPECT_GT(sumY, 0);
    // Clockwise from the same point the centre lies on -y.
    const std::vector<Leaf> cw =
        Leaves(BuildEllipseArrowHeadGraph(s, kRed, kArrowFilled15, 18, 0, 1, 1, 1));
    sumY = 0;
    for (const PointValue& p : cw[0].points) sumY += p.y;
    EXPECT_LT(sumY, 0);
}

TEST(SpdArrowHeads, TheSizeShrinksByTenthsUntilTheHeadFitsTheFirstHalfOfTheArc)
{
    struct Fit {
        double size, a1, a2, rx, ry;
    };
    const Fit fits[] = {
        {1.0, 0, 0.5, 1, 1},
        {0.3, 0, 0.5, 1, 1},
        {2.0, 1, 1.4, 3, 1},
        {0.5, 5.5, 0.5, 1, 2},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(testing::Message() << f.size << " " << f.a1 << ".." << f.a2);
        const double got = FitEllipseArrowSize(f.size, f.a1, f.a2, f.rx, f.ry);
        double a2 = f.a2 < f.a1 ? f.a2 + 2 * kPi : f.a2;
        const double half = EllipseLength(f.a1, (f.a1 + a2) / 2, f.rx, f.ry);
        // A whole number of tenths off the size.
        const double k = std::log(got / f.size) / std::log(0.9);
        EXPECT_NEAR(k, std::round(k), 1e-9);
        if (half >= f.size * 1.2) {
            EXPECT_EQ(got, f.size) << "fits as it is";
            continue;
        }
        // It fits (a walk of the size overshoots by less than a tenth) and a tenth more would not.
        EXPECT_LE(got, half);
        EXPECT_GT(got / 0.9 * 1.1, half);
    }
    // Equal angles: the whole ellipse, which takes any head.
    EXPECT_EQ(FitEllipseArrowSize(0.7, 1, 1, 2, 1), 0.7);
}

}  // namespace arrowheads
