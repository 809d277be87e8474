// Openings on a wall: the face the glass keeps to, whole on the wall, the door's quarter and
// symbol, the gaps; and the round wall's ends and handles, checked against tangents and
// vectors worked out here.
#include "std/wall/window/place.h"

#include <cmath>
#include <vector>

#include "std/wall/wall/roundcalc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

PointValue Polar(double a, double r) { return PointValue {r * std::cos(a), r * std::sin(a)}; }

TEST(OpeningPlacement, PointerChoosesTheFaceOfTheGlass)
{
    // A wall along +x: its centre line attach has the angle 3pi/2 and its down face lies
    // toward +y.
    struct Case {
        const char* name;
        double wallRot;
        double dir;  // of the pointer from the snap point, in the drawing
        double dist;
        int32_t want;
    };
    const Case cases[] = {
        {"near the centre line", 0, kPi / 2, 0.24, 0},
        {"out of the down face", 0, kPi / 2, 1, 2},
        {"44 degrees off the down normal", 0, kPi / 2 + 44 * kPi / 180, 1, 2},
        {"46 degrees off the down normal", 0, kPi / 2 + 46 * kPi / 180, 1, 1},
        {"out of the up face", 0, 3 * kPi / 2, 1, 1},
        {"along the wall", 0, 0, 1, 1},
        {"turned wall, down face", 2.0, 2.0 + kPi / 2, 0.5, 2},
        {"turned wall, up face", 2.0, 2.0 - kPi / 2, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointValue snap {1, 1};
        PointValue p = Polar(c.dir, c.dist);
        EXPECT_EQ(GetWantedWindowAlignment(snap, {1 + p.x, 1 + p.y}, c.wallRot, 3 * kPi / 2),
                  c.want);
    }
}

TEST(OpeningPlacement, BoundsOfTheDownFaceAreExclusive)
{
    // With no turn of wall or attach, phi is the pointer's direction itself.
    PointValue snap {0, 0};
    ASSERT_EQ(GetPointAngle(snap, {-1, 1}), 3 * kPi / 4);
    EXPECT_EQ(GetWantedWindowAlignment(snap, {-1, 1}, 0, 0), 1);
    ASSERT_EQ(GetPointAngle(snap, {-1, -1}), 5 * kPi / 4);
    EXPECT_EQ(GetWantedWindowAlignment(snap, {-1, -1}, 0, 0), 1);
    EXPECT_EQ(GetWantedWindowAlignment(snap, {-1, 0.99}, 0, 0), 2);
}

TEST(OpeningPlacement, OpeningStaysWholeOnItsWall)
{
    struct Case {
        const char* name;
        double len;  // the line runs from (len, 0) to (0, 0)
        double u, d;
        double at;  // distance of the snap point from the line's start
        int32_t ok;
        double want;
    };
    const Case cases[] = {
        {"0.9 on 0.9, centred", 0.9, 0.45, 0.45, 0.45, 1, 0.45},
        {"0.9 on 0.89", 0.89, 0.45, 0.45, 0.445, 0, 0},
        {"near the start: held d from it", 3, 0.3, 0.5, 0.1, 1, 0.5},
        {"near the end: held u from it", 3, 0.3, 0.5, 2.9, 1, 2.7},
        {"inside: untouched", 3, 0.3, 0.5, 1.7, 1, 1.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointValue s {c.len, 0}, e {0, 0};
        PointValue p {c.len - c.at, 0};
        ASSERT_EQ(KeepOpeningOnLine(s, e, c.u, c.d, &p), c.ok);
        if (c.ok) {
            EXPECT_NEAR(c.len - p.x, c.want, 1e-12);
            EXPECT_NEAR(p.y, 0, 1e-12);
        }
    }
}

TEST(OpeningPlacement, DoorSwingFollowsThePointerQuarterByQuarter)
{
    const double rot = kPi / 6;
    struct Case {
        double dir;
        int32_t up, left;
    };
    const Case cases[] = {
        {kPi / 4, 0, 0}, {3 * kPi / 4, 0, 1}, {5 * kPi / 4, 1, 1}, {7 * kPi / 4, 1, 0}};
    for (const Case& c : cases) {
        PointValue p = Polar(rot + c.dir, 2);
        int32_t up = -1, left = -1;
        GetDoorSwing({3, 4}, rot, {3 + p.x, 4 + p.y}, &up, &left);
        EXPECT_EQ(up, c.up) << c.dir;
        EXPECT_EQ(left, c.left) << c.dir;
    }
}

TEST(OpeningPlacement, GapsToTheEndsAndBetweenOpenings)
{
    // A 4 m wall; the line starts at its right end.
    std::vector<OpeningOnLine> items {{1, 0.45, 0.45}, {3, 0.5, 0.5}};
    double g1, g2;
    GetOpeningGaps(items, 0, 4, &g1, &g2);
    EXPECT_NEAR(g1, 0.55, 1e-12);  // to the right end
    EXPECT_NEAR(g2, 1.05, 1e-12);  // to the other opening
    GetOpeningGaps(items, 1, 4, &g1, &g2);
    EXPECT_NEAR(g1, 1.05, 1e-12);
    EXPECT_NEAR(g2, 0.5, 1e-12);
    GetOpeningGaps({}, 0, 4, &g1, &g2);
    EXPECT_EQ(g1, 0);
    EXPECT_EQ(g2, 0);
}

TEST(OpeningSymbol, WindowPaneKeepsToItsFace)
{
    EXPECT_EQ(GetWindowPaneLine(0.15, 0.15, 0), 0);
    EXPECT_NEAR(GetWindowPaneLine(0.15, 0.15, 1), -0.1, 1e-12);
    // 0.0375 and 0.0625 inside the down face, for the pane 0.025 thick.
    EXPECT_NEAR(0.15 - (GetWindowPaneLine(0.15, 0.15, 2) + 0.0125), 0.0375, 1e-12);
    EXPECT_NEAR(0.15 - (GetWindowPaneLine(0.15, 0.15, 2) - 0.0125), 0.0625, 1e-12);
    EXPECT_EQ(GetWindowPaneLine(0.15, 0.15, 7), 0);
}

TEST(OpeningSymbol, DoorInEveryOrientationAndAngle)
{
    const double l = 0.5, r = 0.4, u = 0.12, d = 0.18;
    const double t = l + r - 0.1;
    for (int32_t angle : {0, 1, 2, 3}) {
        for (int32_t isUp : {0, 1}) {
            for (int32_t isLeft : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << "angle " << angle << " up " << isUp << " left " << isLeft);
                DoorSymbolShape s = GetDoorSymbolShape(l, r, u, d, isUp, isLeft, angle);
                EXPECT_NEAR(s.closedY, isUp ? 0.05 - u : d - 0.05, 1e-12);
                EXPECT_EQ(s.open, angle != 0);
                if (!angle) continue;
                // The hinge on the jamb, the closed leaf pointing to the other jamb, the open
                // leaf out of the chosen face.
                PointValue hinge {isLeft ? r - 0.05 : 0.05 - l, s.closedY};
                EXPECT_NEAR(s.hinge.x, hinge.x, 1e-12);
                EXPECT_NEAR(s.hinge.y, hinge.y, 1e-12);
                PointValue closed {isLeft ? -1.0 : 1.0, 0};
                PointValue open {0, isUp ? -1.0 : 1.0};
                double w = angle == 1 ? std::sqrt(0.5) : 0;
                PointValue leaf {angle == 1 ? w * (closed.x + open.x) : open.x,
                                 angle == 1 ? w * (closed.y + open.y) : open.y};
                EXPECT_NEAR(s.leafEnd.x, hinge.x + t * leaf.x, 1e-12);
                EXPECT_NEAR(s.leafEnd.y, hinge.y + t * leaf.y, 1e-12);
                EXPECT_NEAR(s.radius, t, 1e-12);
                // The arc runs counter-clockwise between the closed and the open leaf.
                EXPECT_NEAR(s.arcEnd - s.arcStart, angle == 1 ? kPi / 4 : kPi / 2, 1e-12);
                PointValue a = Polar(s.arcStart, 1), b = Polar(s.arcEnd, 1);
                PointValue leafDir {leaf.x / std::hypot(leaf.x, leaf.y),
                                    leaf.y / std::hypot(leaf.x, leaf.y)};
                bool closedFirst = std::hypot(a.x - closed.x, a.y - closed.y) < 1e-9;
                PointValue first = closedFirst ? closed : leafDir,
                           second = closedFirst ? leafDir : closed;
                EXPECT_NEAR(a.x, first.x, 1e-9);
                EXPECT_NEAR(a.y, first.y, 1e-9);
                EXPECT_NEAR(b.x, second.x, 1e-9);
                EXPECT_NEAR(b.y, second.y, 1e-9);
                EXPECT_GE(s.arcStart, 0);
                EXPECT_LE(s.arcEnd, 2 * kPi + 1e-12);
            }
        }
    }
    // The worked example: 0.9 wide, opened 90 degrees, up and left.
    DoorSymbolShape s = GetDoorSymbolShape(0.45, 0.45, 0.15, 0.15, 1, 1, 2);
    EXPECT_NEAR(s.hinge.x, 0.4, 1e-12);
    EXPECT_NEAR(s.hinge.y, -0.1, 1e-12);
    EXPECT_NEAR(s.leafEnd.y, -0.9, 1e-12);
    EXPECT_NEAR(s.arcStart, kPi, 1e-12);
    EXPECT_NEAR(s.arcEnd, 3 * kPi / 2, 1e-12);
}

TEST(RoundWallShape, EdgesHandlesAndEndsFaceAlongTheArc)
{
    struct Case {
        double r, d, a1, a2;
    };
    const Case cases[] = {{0.9, 0.3, 3 * kPi / 2, 0}, {2.5, 0.2, 0.3, 2.0}, {1.2, 0.4, 5.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        RoundWallShape s = GetRoundWallShape(c.r, c.d, c.a1, c.a2);
        EXPECT_NEAR(s.inner, c.r - c.d / 2, 1e-12);
        EXPECT_NEAR(s.outer, c.r + c.d / 2, 1e-12);
        // The middle angle halves the counter-clockwise extent.
        double extent = c.a2 - c.a1;
        while (extent <= 0) extent += 2 * kPi;
        PointValue mid = Polar(c.a1 + extent / 2, 1);
        EXPECT_NEAR(std::cos(s.mid), mid.x, 1e-12);
        EXPECT_NEAR(std::sin(s.mid), mid.y, 1e-12);
        EXPECT_NEAR(s.depthHandle.x, s.inner * mid.x, 1e-12);
        EXPECT_NEAR(s.radiusHandle.y, s.outer * mid.y, 1e-12);
        // The radius handle faces the centre, the depth handle away from it.
        EXPECT_NEAR(std::cos(s.radiusHandleAngle), -mid.x, 1e-12);
        EXPECT_NEAR(std::cos(s.depthHandleAngle), mid.x, 1e-12);
        // The ends face out of the wall along the arc: backward at angle1, forward at angle2.
        PointValue back1 {std::sin(c.a1), -std::cos(c.a1)};
        PointValue fwd2 {-std::sin(c.a2), std::cos(c.a2)};
        EXPECT_NEAR(std::cos(s.end1Angle), back1.x, 1e-12);
        EXPECT_NEAR(std::sin(s.end1Angle), back1.y, 1e-12);
        EXPECT_NEAR(std::cos(s.end2Angle), fwd2.x, 1e-12);
        EXPECT_NEAR(std::sin(s.end2Angle), fwd2.y, 1e-12);
        EXPECT_NEAR(s.end1.x, c.r * std::cos(c.a1), 1e-12);
        EXPECT_NEAR(s.end2.y, c.r * std::sin(c.a2), 1e-12);
    }
    // The class default: a quarter ring from 270 to 360 degrees, edges 0.75 and 1.05.
    RoundWallShape q = GetRoundWallShape(0.9, 0.3, 3 * kPi / 2, 0);
    EXPECT_NEAR(q.mid, 7 * kPi / 4, 1e-12);
    EXPECT_NEAR(q.end1Angle, kPi, 1e-12);
    EXPECT_NEAR(q.end2Angle, kPi / 2, 1e-12);
}

TEST(RoundWallShape, EndSwapFollowsThePointersSide)
{
    PointValue m {2, 1};
    const double rot = 0.7, wanted = 0.4;
    struct Case {
        double g;
        int32_t want;
    };
    const Case cases[] = {{0.5, 1}, {kPi - 0.01, 1}, {kPi + 0.01, 2}, {5.5, 2}};
    for (const Case& c : cases) {
        PointValue p = Polar(c.g + rot + wanted, 1);
        EXPECT_EQ(ChooseRoundWallEnd(m, {m.x + p.x, m.y + p.y}, rot, wanted), c.want) << c.g;
    }
    // On the line through the matched point along the wanted angle: the second end.
    EXPECT_EQ(ChooseRoundWallEnd({0, 0}, {1, 0}, 0, 0), 2);
}

TEST(RoundWallShape, EndAngleAndEndLines)
{
    EXPECT_NEAR(GetRoundWallEndAngle(3 * kPi / 2, 180), kPi / 2, 1e-12);
    EXPECT_NEAR(GetRoundWallEndAngle(3 * kPi / 2, 90), 0, 1e-12);
    EXPECT_NEAR(GetRoundWallEndAngle(0.5, 360), 0.5, 1e-12);
    EXPECT_EQ(IsRoundWallEndLineOn(1, 0.3, 0.3), 0);
    EXPECT_EQ(IsRoundWallEndLineOn(1, 0.2, 0.3), 1);
    EXPECT_EQ(IsRoundWallEndLineOn(0, 0.3, 0.3), 1);
}

}  // namespace
