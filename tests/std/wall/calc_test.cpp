// Joined walls: corner offsets against lines intersected here by their own normal forms, end
// lines, the one-level update of neighbours, damaged chains that loop, T-junction gaps in a
// side line and the turn of a wall about its far end.
#include "std/wall/wall/calc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct FakeWall {
    WallFrame f;
    WallJoinState s;
    bool pillar = false;
    int rebuilds = 0;
};

// A table of walls and their connections, as a drawing file states them (links need not be
// symmetric: a damaged file may say anything).
class FakeGraph : public WallJoinGraph {
public:
    FakeWall* Add(PointValue pos, double rot, double width, double depth)
    {
        walls_.push_back(std::make_unique<FakeWall>());
        walls_.back()->f = WallFrame {pos, rot, width, depth};
        return walls_.back().get();
    }
    void JoinCorners(FakeWall* a, int32_t ca, FakeWall* b, int32_t cb)
    {
        corners_[{a, ca}] = b;
        corners_[{b, cb}] = a;
    }
    void Link(FakeWall* a, int32_t ca, FakeWall* b) { corners_[{a, ca}] = b; }
    void JoinEnds(FakeWall* a, int32_t la, FakeWall* b, int32_t lb)
    {
        ends_[{a, la}] = b;
        ends_[{b, lb}] = a;
    }
    void StandOnSide(FakeWall* a, int32_t left, FakeWall* through)
    {
        ends_[{a, left}] = through;
        onSide_[{a, left}] = true;
    }
    int32_t calls = 0;

    void* WallAtCorner(void* wall, int32_t corner) override
    {
        // A walk that never ends would hang the test: give up loudly instead.
        if (++calls > 1000) return nullptr;
        auto it = corners_.find({static_cast<FakeWall*>(wall), corner});
        return it == corners_.end() ? nullptr : it->second;
    }
    int32_t IsCornerConnected(void* wall, int32_t corner) override
    {
        return corners_.count({static_cast<FakeWall*>(wall), corner}) ? 1 : 0;
    }
    int32_t IsCornerOnLine(void*, int32_t) override { return 0; }
    int32_t IsPillar(void* obj) override { return static_cast<FakeWall*>(obj)->pillar; }
    void* ObjectAtEnd(void* wall, int32_t left) override
    {
        auto it = ends_.find({static_cast<FakeWall*>(wall), left});
        return it == ends_.end() ? nullptr : it->second;
    }
    int32_t IsEndOnSideLine(void* wall, int32_t left) override
    {
        return onSide_.count({static_cast<FakeWall*>(wall), left}) ? 1 : 0;
    }
    double GetDepth(void* obj) override { return static_cast<FakeWall*>(obj)->f.depth; }
    WallFrame GetFrame(void* wall) override { return static_cast<FakeWall*>(wall)->f; }
    WallJoinState GetJoin(void* wall) override { return static_cast<FakeWall*>(wall)->s; }
    void PutJoin(void* wall, const WallJoinState& s) override
    {
        static_cast<FakeWall*>(wall)->s = s;
    }
    void Rebuild(void* wall) override { static_cast<FakeWall*>(wall)->rebuilds++; }

private:
    std::vector<std::unique_ptr<FakeWall>> walls_;
    std::map<std::pair<FakeWall*, int32_t>, FakeWall*> corners_;
    std::map<std::pair<FakeWall*, int32_t>, FakeWall*> ends_;
    std::map<std::pair<FakeWall*, int32_t>, bool> onSide_;
};

PointValue Turned(double x, double y, double a)
{
    return PointValue {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

// The x where the line through p along angle a crosses the line y = c (normal form).
double CrossingX(PointValue p, double a, double c)
{
    double t = (c - p.y) / std::sin(a);
    return p.x + t * std::cos(a);
}

struct CornerCase {
    const char* name;
    double turn;  // B's rotation; A lies along +x from the origin, 4 long
    bool atUp;    // joined at the up corners (else the down corners)
    double depthA;
    double depthB;
};

// The offsets at A's right end and B's left end from the intersection of the sides
// A does not share with B.
void ExpectedOffsets(const CornerCase& c, double* aUp, double* aDown, double* bUp, double* bDown)
{
    const double len = 4;
    PointValue bPos = c.atUp ? PointValue {len, 0}
                             : PointValue {len - Turned(0, c.depthB, c.turn).x,
                                           c.depthA - Turned(0, c.depthB, c.turn).y};
    // The other side of B: through B's other left corner along B's direction.
    double bSide = c.atUp ? c.depthB : 0;
    PointValue bSideStart {bPos.x + Turned(0, bSide, c.turn).x,
                           bPos.y + Turned(0, bSide, c.turn).y};
    double aSide = c.atUp ? c.depthA : 0;
    double x = CrossingX(bSideStart, c.turn, aSide);
    double aOffset = len - x;
    // On B: the same crossing measured along B's side from its left end.
    double bOffset =
        (x - bSideStart.x) * std::cos(c.turn) + (aSide - bSideStart.y) * std::sin(c.turn);
    *aUp = c.atUp ? 0 : aOffset;
    *aDown = c.atUp ? aOffset : 0;
    *bUp = c.atUp ? 0 : bOffset;
    *bDown = c.atUp ? bOffset : 0;
}

TEST(WallMitre, CornersMeetWhereTheOuterAndInnerSidesCross)
{
    const CornerCase cases[] = {
        {"90 up", kPi / 2, true, 0.3, 0.3},         {"90 down", kPi / 2, false, 0.3, 0.3},
        {"30 up", kPi / 6, true, 0.3, 0.3},         {"15 up", kPi / 12, true, 0.3, 0.3},
        {"150 up", 5 * kPi / 6, true, 0.3, 0.3},    {"150 down", 5 * kPi / 6, false, 0.3, 0.3},
        {"90 unequal up", kPi / 2, true, 0.3, 0.2}, {"60 unequal down", kPi / 3, false, 0.2, 0.36},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGraph g;
        FakeWall* a = g.Add({0, 0}, 0, 4, c.depthA);
        PointValue bPos = c.atUp ? PointValue {4, 0}
                                 : PointValue {4 - Turned(0, c.depthB, c.turn).x,
                                               c.depthA - Turned(0, c.depthB, c.turn).y};
        FakeWall* b = g.Add(bPos, c.turn, 4, c.depthB);
        if (c.atUp)
            g.JoinCorners(a, kWallUpRight, b, kWallUpLeft);
        else
            g.JoinCorners(a, kWallDownRight, b, kWallDownLeft);
        WallJoiner joiner(g);
        joiner.UpdateWallJoin(a, nullptr);
        double aUp, aDown, bUp, bDown;
        ExpectedOffsets(c, &aUp, &aDown, &bUp, &bDown);
        EXPECT_NEAR(a->s.xRightUp, aUp, 1e-9);
        EXPECT_NEAR(a->s.xRightDown, aDown, 1e-9);
        EXPECT_NEAR(b->s.xLeftUp, bUp, 1e-9);
        EXPECT_NEAR(b->s.xLeftDown, bDown, 1e-9);
        EXPECT_FALSE(a->s.rightSideOn);
        EXPECT_FALSE(b->s.leftSideOn);
        EXPECT_TRUE(a->s.leftSideOn);
        EXPECT_FALSE(a->s.suppressRightUp || a->s.suppressRightDown);
        EXPECT_FALSE(b->s.suppressLeftUp || b->s.suppressLeftDown);
        if (c.depthA == c.depthB) {
            double t = c.depthA * std::tan(c.turn / 2);
            EXPECT_NEAR(c.atUp ? a->s.xRightDown : -a->s.xRightUp, t, 1e-9);
        }
    }
}

TEST(WallMitre, RightAngleExamplesGiveTheThickness)
{
    FakeGraph g;
    FakeWall* a = g.Add({0, 0}, 0, 4, 0.3);
    FakeWall* b = g.Add({4, 0}, kPi / 2, 3, 0.3);
    g.JoinCorners(a, kWallUpRight, b, kWallUpLeft);
    WallJoiner(g).UpdateWallJoin(a, nullptr);
    EXPECT_NEAR(a->s.xRightUp, 0, 1e-12);
    EXPECT_NEAR(a->s.xRightDown, 0.3, 1e-12);
    EXPECT_NEAR(b->s.xLeftUp, 0, 1e-12);
    EXPECT_NEAR(b->s.xLeftDown, 0.3, 1e-12);
    // The areas meet along the diagonal from (4, 0) to (3.7, 0.3).
    PointValue bDownLeft = TransformPoint({b->s.xLeftDown, 0.3}, b->f.pos, b->f.rot);
    EXPECT_NEAR(bDownLeft.x, 3.7, 1e-12);
    EXPECT_NEAR(bDownLeft.y, 0.3, 1e-12);
}

TEST(WallMitre, CornerPastTheFarEndFailsLikeAParallelOne)
{
    // Folded back to 170 degrees: the inner corner would lie 0.3 tan 85 = 3.43 in, beyond the
    // 2 m wall's far end.
    FakeGraph g;
    FakeWall* a = g.Add({0, 0}, 0, 2, 0.3);
    FakeWall* b = g.Add({2, 0}, 170 * kPi / 180, 2, 0.3);
    g.JoinCorners(a, kWallUpRight, b, kWallUpLeft);
    WallJoiner(g).UpdateWallJoin(a, nullptr);
    EXPECT_EQ(a->s.xRightDown, 0);
    EXPECT_TRUE(a->s.suppressRightDown);
    EXPECT_EQ(b->s.xLeftDown, 0);
    EXPECT_TRUE(b->s.suppressLeftDown);
    // The same angle on walls long enough is mitred.
    FakeGraph g2;
    FakeWall* c = g2.Add({0, 0}, 0, 5, 0.3);
    FakeWall* d = g2.Add({5, 0}, 170 * kPi / 180, 5, 0.3);
    g2.JoinCorners(c, kWallUpRight, d, kWallUpLeft);
    WallJoiner(g2).UpdateWallJoin(c, nullptr);
    EXPECT_NEAR(c->s.xRightDown, 0.3 * std::tan(85 * kPi / 180), 1e-9);
    EXPECT_FALSE(c->s.suppressRightDown);
}

TEST(WallMitre, CollinearAndParallelJoints)
{
    struct Case {
        const char* name;
        double depthB;
        double rotB;
        bool joinEnds;
        bool suppressed;
    };
    const Case cases[] = {
        {"in line, equal", 0.3, 0, true, false},
        {"in line, 0.3 and 0.2 on the up side", 0.2, 0, true, true},
        {"folded back, parallel", 0.3, kPi, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGraph g;
        FakeWall* a = g.Add({0, 0}, 0, 2, 0.3);
        FakeWall* b = g.Add({2, 0}, c.rotB, 2, c.depthB);
        g.JoinCorners(a, kWallUpRight, b, kWallUpLeft);
        if (c.depthB == 0.3 && c.rotB == 0) g.JoinCorners(a, kWallDownRight, b, kWallDownLeft);
        if (c.joinEnds) g.JoinEnds(a, 0, b, 1);
        WallJoiner(g).UpdateWallJoin(a, nullptr);
        EXPECT_EQ(a->s.xRightUp, 0);
        EXPECT_EQ(a->s.xRightDown, 0);
        EXPECT_EQ(b->s.xLeftUp, 0);
        EXPECT_EQ(b->s.xLeftDown, 0);
        EXPECT_FALSE(a->s.rightSideOn);
        EXPECT_EQ(a->s.suppressRightUp && a->s.suppressRightDown, c.suppressed);
        EXPECT_EQ(b->s.suppressLeftUp && b->s.suppressLeftDown, c.suppressed);
    }
}

TEST(WallMitre, JoinTurnsOneWayOrTheOther)
{
    // The offset is signed: positive inward, negative beyond the end.
    int32_t failed = 0;
    EXPECT_NEAR(MitreOffset({4, 0.3}, {0, 0.3}, {3.7, 0}, {3.7, 4}, {4, 0.3}, &failed), 0.3, 1e-12);
    EXPECT_NEAR(MitreOffset({4, 0}, {0, 0}, {4.3, 0.3}, {4.3, -4}, {4, 0}, &failed), -0.3, 1e-12);
    EXPECT_EQ(failed, 0);
    // Collinear, ends 0.4 apart: minus half of it.
    EXPECT_NEAR(MitreOffset({4, 0}, {0, 0}, {4.4, 0}, {8, 0}, {4, 0}, &failed), -0.2, 1e-12);
    EXPECT_EQ(failed, 0);
}

TEST(WallJoin, TJunctionEndShowsNoLineAndNoMitre)
{
    FakeGraph g;
    FakeWall* a = g.Add({0, 0}, 0, 4, 0.3);
    FakeWall* b = g.Add({2.5, 0}, kPi / 2, 3, 0.2);
    b->s.xLeftUp = 0.7;
    b->s.xLeftDown = -0.1;
    b->s.suppressLeftUp = true;
    g.StandOnSide(b, 1, a);
    WallJoiner(g).UpdateWallJoin(b, a);
    EXPECT_FALSE(b->s.leftSideOn);
    EXPECT_EQ(b->s.xLeftUp, 0);
    EXPECT_EQ(b->s.xLeftDown, 0);
    EXPECT_FALSE(b->s.suppressLeftUp);
    EXPECT_TRUE(b->s.rightSideOn);
    EXPECT_EQ(b->rebuilds, 1);
}

TEST(WallJoin, FreeEndShowsItsLineWithSquareCorners)
{
    FakeGraph g;
    FakeWall* a = g.Add({0, 0}, 0, 4, 0.3);
    a->s.xRightDown = 0.3;
    a->s.rightSideOn = false;
    WallJoiner(g).UpdateWallJoin(a, nullptr);
    EXPECT_TRUE(a->s.leftSideOn);
    EXPECT_TRUE(a->s.rightSideOn);
    EXPECT_EQ(a->s.xRightDown, 0);
}

TEST(WallJoin, NeighboursAreUpdatedOneLevelDeep)
{
    // A - B - C - D in a zig-zag of right angles: updating B from A updates C once, not A and
    // not D.
    FakeGraph g;
    FakeWall* a = g.Add({0, 0}, 0, 4, 0.3);
    FakeWall* b = g.Add({4, 0}, kPi / 2, 4, 0.3);
    FakeWall* c = g.Add({4, 4}, kPi, 4, 0.3);
    FakeWall* d = g.Add({0, 4}, 3 * kPi / 2, 4, 0.3);
    g.JoinCorners(a, kWallUpRight, b, kWallUpLeft);
    g.JoinCorners(b, kWallUpRight, c, kWallUpLeft);
    g.JoinCorners(c, kWallUpRight, d, kWallUpLeft);
    WallJoiner(g).UpdateWallJoin(b, a);
    EXPECT_EQ(a->rebuilds, 0);
    EXPECT_EQ(b->rebuilds, 1);
    EXPECT_EQ(c->rebuilds, 1);
    EXPECT_EQ(d->rebuilds, 0);
    EXPECT_NEAR(c->s.xLeftDown, 0.3, 1e-12);
}

TEST(WallJoin, ChainsThatLoopFromADamagedFileEnd)
{
    // W leads into X and Y, which point at each other and never back to W.
    FakeGraph g;
    FakeWall* w = g.Add({0, 0}, 0, 1, 0.3);
    FakeWall* x = g.Add({1, 0}, 0, 1, 0.3);
    FakeWall* y = g.Add({2, 0}, 0, 1, 0.3);
    g.Link(w, kWallUpLeft, x);
    g.Link(x, kWallDownRight, y);
    g.Link(y, kWallUpLeft, x);
    g.Link(x, kWallUpLeft, y);
    g.Link(y, kWallDownRight, x);
    WallJoiner joiner(g);
    EXPECT_EQ(joiner.FollowWallChain(w, kWallUpLeft), y);
    EXPECT_LT(g.calls, 1000);
    g.calls = 0;
    int32_t sense = 1;
    // From W's down-right corner, which has no wall, the walk goes through up-left.
    g.Link(w, kWallUpLeft, x);
    EXPECT_NE(joiner.FindCornerNeighbour(w, kWallDownRight, kWallUpLeft, &sense), nullptr);
    EXPECT_LT(g.calls, 1000);
}

TEST(WallJoin, EndChainsUpdateEachOther)
{
    // A square room: after a thickness change the walls at the chain's ends join again.
    FakeGraph g;
    FakeWall* a = g.Add({0, 0}, 0, 4, 0.3);
    FakeWall* b = g.Add({4, 0}, kPi / 2, 4, 0.3);
    g.JoinCorners(a, kWallUpRight, b, kWallUpLeft);
    a->f.depth = 0.2;
    WallJoiner(g).UpdateWallEndChains(a);
    EXPECT_GE(b->rebuilds, 1);
    EXPECT_NEAR(b->s.xLeftDown, 0.2, 1e-12);
}

TEST(WallSideLine, TJunctionsCutGapsOnlyWhereTheyCover)
{
    struct Case {
        const char* name;
        double x0, x1;
        std::vector<SideLineItem> items;
        std::vector<SideSegment> want;
    };
    const Case cases[] = {
        {"4.0 wall, joined 1.5 from its right end",
         0,
         4,
         {{1.5, 0.15, 0.15, true}},
         {{0, 2.35}, {2.65, 4}}},
        {"gap begins before the mitred corner", 0.3, 4, {{3.8, 0.15, 0.15, true}}, {{0.35, 4}}},
        {"gap wholly outside the side", 0.3, 4, {{4.2, 0.15, 0.15, true}}, {{0.3, 4}}},
        {"openings cut nothing", 0, 4, {{1.5, 0.45, 0.45, false}}, {{0, 4}}},
        {"two walls, unequal halves",
         0,
         4,
         {{1, 0.1, 0.2, true}, {3, 0.15, 0.15, true}},
         {{0, 0.85}, {1.15, 2.8}, {3.1, 4}}},
        {"gap covering the whole side", 1, 1.2, {{2.9, 0.15, 0.15, true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SideSegment> got = CutSideLine(c.x0, c.x1, 4, c.items);
        ASSERT_EQ(got.size(), c.want.size());
        std::sort(got.begin(), got.end(), [](auto& p, auto& q) { return p.x0 < q.x0; });
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_NEAR(got[i].x0, c.want[i].x0, 1e-12);
            EXPECT_NEAR(got[i].x1, c.want[i].x1, 1e-12);
        }
    }
}

TEST(WallTurn, PivotsAndTheTurnedWall)
{
    const double rot = kPi / 6;
    WallFrame w {{1, 1}, rot, 3, 0.3};
    // Left end of a free wall: pivot on the down-right corner; the down-left corner lands on
    // the pointer.
    PointValue pivot = GetLeftTurnPivot(w, 0);
    EXPECT_NEAR(pivot.x, 1 + Turned(3, 0.3, rot).x, 1e-12);
    EXPECT_NEAR(pivot.y, 1 + Turned(3, 0.3, rot).y, 1e-12);
    PointValue pointer {-1, 2};
    WallTurn t = TurnLeftEnd(w, pivot, pointer, nullptr);
    EXPECT_NEAR(t.width, std::hypot(pivot.x + 1, pivot.y - 2), 1e-12);
    PointValue downLeft = TransformPoint({0, 0.3}, t.pos, t.rot);
    EXPECT_NEAR(downLeft.x, pointer.x, 1e-9);
    EXPECT_NEAR(downLeft.y, pointer.y, 1e-9);
    PointValue downRight = TransformPoint({t.width, 0.3}, t.pos, t.rot);
    EXPECT_NEAR(downRight.x, pivot.x, 1e-9);
    EXPECT_NEAR(downRight.y, pivot.y, 1e-9);
    // Joined at up-right: the pivot is that corner.
    PointValue upRight = GetLeftTurnPivot(w, 1);
    EXPECT_NEAR(upRight.x, 1 + Turned(3, 0, rot).x, 1e-12);

    // Right end of a free wall: pivot on the position, which stays.
    EXPECT_EQ(GetRightTurnPivot(w, 0, 0).x, 1);
    PointValue ahead {1 + 4 * std::cos(kPi / 3), 1 + 4 * std::sin(kPi / 3)};
    t = TurnRightEnd(w, w.pos, 0, ahead, nullptr);
    EXPECT_NEAR(t.width, 4, 1e-12);
    EXPECT_NEAR(t.rot, kPi / 3, 1e-12);
    EXPECT_EQ(t.pos.x, 1);
    // Only down-left joined: turn about that corner, which stays where it is.
    PointValue dl = GetRightTurnPivot(w, 0, 1);
    t = TurnRightEnd(w, dl, 1, {dl.x, dl.y + 2}, nullptr);
    EXPECT_NEAR(t.rot, kPi / 2, 1e-12);
    PointValue dlAfter = TransformPoint({0, 0.3}, t.pos, t.rot);
    EXPECT_NEAR(dlAfter.x, dl.x, 1e-12);
    EXPECT_NEAR(dlAfter.y, dl.y, 1e-12);

    // The limits round the width to the step and the angle to 45 degrees.
    WallTurnLimits limits {[](double x) { return std::floor(x / 0.1 + 0.5) * 0.1; },
                           [](double a) { return std::floor(a / (kPi / 4) + 0.5) * kPi / 4; }};
    t = TurnRightEnd(w, w.pos, 0, {1 + 2.04, 1 + 0.3}, &limits);
    EXPECT_NEAR(t.width, 2.1, 1e-12);
    EXPECT_NEAR(t.rot, 0, 1e-12);
}

TEST(WallTurn, OffsetIsTheSignedDistanceFromTheAxis)
{
    WallFrame w {{0, 0}, kPi / 2, 3, 0.3};
    // The right end's pivot is the position; a pointer 0.5 to the axis's left (-x).
    EXPECT_NEAR(GetRightTurnOffset(w, {0, 0}, {-0.5, 2}), 0.5, 1e-12);
    EXPECT_NEAR(GetRightTurnOffset(w, {0, 0}, {0.5, 2}), -0.5, 1e-12);
    // The left end measures from the up-right corner back toward the pointer.
    EXPECT_NEAR(GetLeftTurnOffset(w, {0, 3}, {-0.5, 1}), -0.5, 1e-12);
}

}  // namespace

TEST(WallTurn, AWallOfKeptLengthTurnsAboutItsStayingEnd)
{
    WallFrame w {{1, 1}, 0, 2, 0.3};
    // The right end moving: the up-left corner stays and the axis points at the pointer, left
    // included; the length stays.
    WallTurn t = TurnKeepingLength(w, {0, 0}, 1, {-4, 1}, nullptr);
    EXPECT_NEAR(t.rot, kPi, 1e-12);
    EXPECT_NEAR(t.pos.x, 1, 1e-12);
    EXPECT_NEAR(t.pos.y, 1, 1e-12);
    EXPECT_EQ(t.width, 2);
    PointValue end = TransformPoint({t.width, 0}, t.pos, t.rot);
    EXPECT_NEAR(end.x, -1, 1e-12);
    // The left end moving about the down-right corner: that corner stays, the axis runs from the
    // pointer toward it.
    const PointValue downRight = TransformPoint({2, 0.3}, w.pos, w.rot);
    t = TurnKeepingLength(w, {2, 0.3}, 0, {downRight.x, downRight.y - 5}, nullptr);
    EXPECT_NEAR(t.rot, kPi / 2, 1e-12);
    PointValue kept = TransformPoint({2, 0.3}, t.pos, t.rot);
    EXPECT_NEAR(kept.x, downRight.x, 1e-12);
    EXPECT_NEAR(kept.y, downRight.y, 1e-12);
    // The angle goes through the limit; a pointer on the staying point changes nothing.
    WallTurnLimits limits {nullptr,
                           [](double a) { return std::floor(a / (kPi / 4) + 0.5) * kPi / 4; }};
    t = TurnKeepingLength(w, {0, 0}, 1, {1 + 3, 1 + 0.4}, &limits);
    EXPECT_NEAR(t.rot, 0, 1e-12);
    t = TurnKeepingLength(w, {0, 0}, 1, {1, 1}, &limits);
    EXPECT_EQ(t.rot, 0);
    EXPECT_EQ(t.pos.x, 1);
}
