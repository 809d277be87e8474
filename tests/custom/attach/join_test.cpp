// Chains of line attaches: which ends join and in which order, the reversed flags, the chain line
// in drawing coordinates at tiny and huge scales, hole counts, conflicts and repeated joins.
#include <cmath>
#include <string>

#include "tests/custom/attach/line_fixture.h"

namespace {

using JoinTest = LineTest;

int32_t Never(Snapper*, Attach*, Snapper*, Attach*) { return 0; }

// Two lines a and b (drawing coordinates, owners unturned at the origin, connected), joined with
// the simple flag; then the chain order, the reversed flags and the chain line.
TEST_F(JoinTest, TheCommonEndDecidesOrderAndDirection)
{
    struct Case {
        const char* what;
        double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
        int32_t simple;
        int order;  // 1: a before b, -1: b before a, 0: not linked
        int aRev, bRev;
        double sx, sy, ex, ey;  // chain start and end
    } cases[] = {
        // Vertical: the side arc of a vertical line is the upper half turn.
        {"end to start", 0, 0, 0, 1, 0, 1, 0, 2, 0, 1, 0, 0, 0, 0, 0, 2},
        {"start to end", 0, 1, 0, 2, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 0, 2},
        {"end to end", 0, 0, 0, 1, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 0, 2},
        {"start to start", 0, 1, 0, 2, 0, 1, 0, 0, 0, -1, 0, 1, 0, 0, 0, 2},
        // Horizontal: the side arc looks towards smaller x, so a chain runs right to left unless
        // the lines are simple.
        {"horizontal", 0, 0, 1, 0, 1, 0, 2, 0, 0, -1, 1, 1, 2, 0, 0, 0},
        {"horizontal simple", 0, 0, 1, 0, 1, 0, 2, 0, 1, 1, 0, 0, 0, 0, 2, 0},
        {"gap", 0, 0, 0, 1, 0, 1.01, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1},
        {"overlap", 0, 0, 0, 1, 0, 0.5, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1},
        {"folds back", 0, 0, 0, 1, 0, 1, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, 1},
        {"folds back within 0.1", 0, 0, 0, 1, 0, 1, 0.05, 0.3, 0, 0, 0, 0, 0, 0, 0, 1},
        {"kinked", 0, 0, 0, 1, 0, 1, 1, 2, 0, 1, 0, 0, 0, 0, 1, 2},
    };
    for (const Case& c : cases) {
        Snapper* oa = Owner(0, 0, 0, {{c.ax0, c.ay0, c.ax1, c.ay1, kPi, 0.25, &zt::left}});
        Snapper* ob = Owner(0, 0, 0, {{c.bx0, c.by0, c.bx1, c.by1, kPi, 0.25, &zt::left}});
        ConnectBoth(oa, ob, 0, &zg::dflt);
        JoinAttachLines(oa, Types({&zt::left}), c.simple);
        Attach* a = Line(oa);
        Attach* b = Line(ob);
        int order = GetJoinedNext(a) == b ? 1 : GetJoinedNext(b) == a ? -1 : 0;
        EXPECT_EQ(order, c.order) << c.what;
        Attach* back = order == 1 ? GetJoinedPrev(b) : order == -1 ? GetJoinedPrev(a) : nullptr;
        EXPECT_EQ(back, order == 1 ? a : order == -1 ? b : nullptr) << c.what;
        EXPECT_EQ(IsAttachLineReversed(a), c.aRev) << c.what;
        EXPECT_EQ(IsAttachLineReversed(b), c.bRev) << c.what;
        LineValue chain = JoinedAttachLineGlobal(a);
        EXPECT_TRUE(Near(chain.p1, c.sx, c.sy)) << c.what;
        EXPECT_TRUE(Near(chain.p2, c.ex, c.ey)) << c.what;
        if (order) {
            LineValue other = JoinedAttachLineGlobal(b);
            EXPECT_TRUE(Near(other.p1, c.sx, c.sy)) << c.what;
            EXPECT_TRUE(Near(other.p2, c.ex, c.ey)) << c.what;
        }
        DisconnectPair(oa, ob);
    }
    // Only the simple end-to-end pair with both lines pointing at each other is reported.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(JoinTest, GablesSideBySideChainAtEveryScaleAndTurn)
{
    // Gables of height h stacked at an offset, turned as a whole: the chain runs from the first
    // gable's foot to the last one's top, both turned about the group's origin.
    struct Case {
        double offset, h, rot;
    } cases[] = {
        {0, 0.8, 0}, {1e6, 2.5, 0}, {-3e5, 1e-4, 0}, {12.5, 0.4, kPi / 2}, {1e5, 1.0, 1.0}};
    for (const Case& c : cases) {
        std::vector<Snapper*> gables;
        for (int i = 0; i < 3; i++) {
            // Each gable's foot is at i * h along the turned vertical.
            double fx = c.offset - std::sin(c.rot) * i * c.h;
            double fy = c.offset + std::cos(c.rot) * i * c.h;
            gables.push_back(Owner(fx, fy, c.rot, {{0, 0, 0, c.h, kPi, 0, &zt::left}}));
            if (i) ConnectBoth(gables[i - 1], gables[i], kPi / 2, &zg::dflt);
        }
        JoinAttachLines(gables[1], Types({&zt::left}), 1);
        for (Snapper* g : gables) {
            LineValue chain = JoinedAttachLineGlobal(Line(g));
            double tol = 1e-12 + 4e-15 * std::fabs(c.offset);
            EXPECT_TRUE(Near(chain.p1, c.offset, c.offset, tol)) << c.offset;
            EXPECT_TRUE(Near(chain.p2, c.offset - std::sin(c.rot) * 3 * c.h,
                             c.offset + std::cos(c.rot) * 3 * c.h, tol))
                << c.offset;
        }
        EXPECT_EQ(GetJoinedNext(Line(gables[0])), Line(gables[1]));
        EXPECT_EQ(GetJoinedNext(Line(gables[1])), Line(gables[2]));
        EXPECT_TRUE(IsInSameChain(Line(gables[2]), Line(gables[0])));
        EXPECT_TRUE(IsInSameChain(Line(gables[0]), Line(gables[2])));
        for (int i = 1; i < 3; i++) DisconnectPair(gables[i - 1], gables[i]);
    }
}

TEST_F(JoinTest, DifferentDirectionsOrTypesOrARefusingClassStayApart)
{
    Snapper* a = Gable(0, 0, 1);
    Snapper* turned = Owner(0, 1, 0, {{0, 0, 0, 1, 0, 0.032, &zt::left}});
    Snapper* other = Owner(0, 1, 0, {{0, 0, 0, 1, kPi, 0.032, &zt::right}});
    ConnectBoth(a, turned, 0, &zg::dflt);
    ConnectBoth(a, other, 0, &zg::dflt);
    JoinAttachLines(a, Types({&zt::left}), 1);
    EXPECT_EQ(GetJoinedNext(Line(a)), nullptr);
    EXPECT_EQ(GetJoinedPrev(Line(turned)), nullptr);
    EXPECT_EQ(GetJoinedPrev(Line(other)), nullptr);
    // The same direction reached by turning the owner instead of the line.
    Snapper* rotated = Owner(0, 2, kPi, {{0, 0, 0, -1, kPi, 0.032, &zt::left}});
    ConnectBoth(turned, rotated, 0, &zg::dflt);
    JoinAttachLines(a, Types({&zt::left}), 1);
    EXPECT_EQ(GetJoinedNext(Line(turned)), Line(rotated));

    Snapper* b = Gable(5, 1, 2);
    Snapper* c = Gable(5, 0, 1);
    ConnectBoth(b, c, 0, &zg::dflt);
    ClassSlots(owner_)[119] = reinterpret_cast<SnapperMethod>(&Never);
    JoinAttachLines(b, Types({&zt::left}), 1);
    EXPECT_EQ(GetJoinedNext(Line(c)), nullptr);
    ClassSlots(owner_)[119] = nullptr;
    JoinAttachLines(b, Types({&zt::left}), 1);
    EXPECT_EQ(GetJoinedNext(Line(c)), Line(b));
}

TEST_F(JoinTest, RepeatedJoinsAgreeAndAConflictLeavesNothingLinked)
{
    Snapper* a = Gable(0, 0, 1);
    Snapper* b = Gable(0, 1, 2);
    ConnectBoth(a, b, 0, &zg::dflt);
    JoinAttachLines(a, Types({&zt::left}), 1);
    JoinAttachLines(b, Types({&zt::left}), 1);
    EXPECT_EQ(GetJoinedNext(Line(a)), Line(b));
    EXPECT_EQ(GetJoinedPrev(Line(b)), Line(a));
    EXPECT_EQ(GetJoinedPrev(Line(a)), nullptr);
    EXPECT_EQ(GetJoinedNext(Line(b)), nullptr);

    // A third line that also starts at a's top: a's next slot is taken by one of them.
    Snapper* c = Owner(0, 1, 0, {{0, 0, 0, 3, kPi, 0.032, &zt::left}});
    ConnectBoth(a, c, 0, &zg::dflt);
    JoinAttachLines(a, Types({&zt::left}), 1);
    for (Snapper* s : {a, b, c}) {
        EXPECT_EQ(GetJoinedNext(Line(s)), nullptr);
        EXPECT_EQ(GetJoinedPrev(Line(s)), nullptr);
        EXPECT_EQ(IsAttachLineReversed(Line(s)), 0);
    }
    // Unlinking by type leaves other types' chains alone.
    DisconnectPair(a, c);
    JoinAttachLines(a, Types({&zt::left}), 1);
    UnlinkAttachLines(a, Types({&zt::right}));
    EXPECT_EQ(GetJoinedNext(Line(a)), Line(b));
    UnlinkAttachLines(b, Types({&zt::left}));
    EXPECT_EQ(GetJoinedNext(Line(a)), nullptr);
}

TEST_F(JoinTest, LinesOfOneOwnerJoinAndFreedLinesLeaveTheChain)
{
    Snapper* post = Owner(0, 0, 0,
                          {{0, 0, 0, 1, kPi, 0.1, &zt::left},
                           {0, 1, 0, 2.5, kPi, 0.1, &zt::left},
                           {0, 2.5, 0, 3, kPi, 0.1, &zt::right}});
    JoinAttachLines(post, Types({&zt::left, &zt::right}), 1);
    EXPECT_EQ(GetJoinedNext(Line(post, 0)), Line(post, 1));
    EXPECT_EQ(GetJoinedNext(Line(post, 1)), Line(post, 2));
    LineValue same = JoinedAttachLineGlobalSameType(Line(post, 1));
    EXPECT_TRUE(Near(same.p1, 0, 0));
    EXPECT_TRUE(Near(same.p2, 0, 2.5));
    LineValue whole = JoinedAttachLineGlobal(Line(post, 1));
    EXPECT_TRUE(Near(whole.p2, 0, 3));

    // Hole counts: each line's rounded length over its step, summed from the line on.
    auto holes = [](double length, double step) {
        return static_cast<int32_t>(std::floor(length / step + 0.5));
    };
    EXPECT_EQ(JoinedHoleCount(Line(post, 0)), holes(1, 0.1) + holes(1.5, 0.1) + holes(0.5, 0.1));
    EXPECT_EQ(JoinedHoleCount(Line(post, 2)), holes(0.5, 0.1));

    Snapper* bare =
        Owner(5, 0, 0, {{0, 0, 0, 1, kPi, 0, &zt::left}, {0, 1, 0, 2, kPi, 0.5, &zt::left}});
    JoinAttachLines(bare, Types({&zt::left}), 1);
    EXPECT_EQ(JoinedHoleCount(Line(bare, 0)), holes(1, 0.5));
    Snapper* free = Owner(9, 0, 0, {{0, 0, 0, 1, kPi, 0, &zt::left}});
    EXPECT_EQ(JoinedHoleCount(Line(free)), -1);

    // Freeing the middle line's owner record clears the links that point to it.
    Attach* middle = Line(post, 1);
    Line(post, 0)->next = Line(post, 2);
    middle->next = nullptr;
    DeleteAttaches(middle);
    EXPECT_EQ(GetJoinedNext(Line(post, 0)), nullptr);
    EXPECT_EQ(GetJoinedPrev(Line(post, 1)), nullptr);
}

TEST_F(JoinTest, SimpleLinesMeetingEndToEndAreReported)
{
    Snapper* a = Gable(0, 0, 1);
    Snapper* b = Owner(0, 0, 0, {{0, 2, 0, 1, kPi, 0.032, &zt::left}});
    ConnectBoth(a, b, 0, &zg::dflt);
    JoinAttachLines(a, Types({&zt::left}), 1);
    EXPECT_TRUE(Reported("LinkAdjoiningPair: simpleP1P2 inconsitency"));
    EXPECT_EQ(GetJoinedNext(Line(a)), Line(b));
}

TEST_F(JoinTest, DeadOrPooledSnappersAreNotJoined)
{
    Snapper* a = Gable(0, 0, 1);
    Snapper* b = Gable(0, 1, 2);
    ConnectBoth(a, b, 0, &zg::dflt);
    PutInDeadpool(b, 1);
    JoinAttachLines(b, Types({&zt::left}), 1);
    EXPECT_EQ(GetJoinedPrev(Line(b)), nullptr);
    EXPECT_TRUE(Reports().empty());
    int junk = 0;
    JoinAttachLines(reinterpret_cast<Snapper*>(&junk), Types({&zt::left}), 1);
    EXPECT_TRUE(Reported("JoinAttachLines: dead obj"));
    EXPECT_EQ(CountPendingJoins(), 0);
}

}  // namespace
