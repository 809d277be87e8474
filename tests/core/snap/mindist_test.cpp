// Placement on attaches: the priority rule between xpriority and ordinary attaches, the snap
// distance bound, the order of snaps, line steps, area curves, snap angles towards a point and the
// placement of a snap on an attach.
#include <deque>
#include <string>

#include "kernel/core/curve.h"
#include "tests/support/view_fixture.h"

namespace {

class MinDistTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view_ = MakeView(400, 400, 20);  // 1:189 on a 96 dpi screen: snap distances as given
    }

    // The dragged snapper: snaps at the given local x positions, facing pi, of type any.
    Snapper* Dragger(double distance, std::vector<double> xs = {0}, EnumSym type = &zt::any)
    {
        SnapperClass* klass = MakeClass(Name("Dragger"));
        Snap* first = nullptr;
        Snap* last = nullptr;
        for (double x : xs) {
            last = NewSnapXY(kPkg, GetSnapPattern(), last, x, 0, kPi, type, &zn::left);
            if (!first) first = last;
        }
        PutClassSnaps(klass, first, distance, nullptr);
        return Show(view_, klass, 20, 20);
    }

    // A target with one point attach at its origin.
    Snapper* PointTarget(double x, double y, bool priority)
    {
        SnapperClass* klass = MakeClass(Name("Target"));
        Attach* a = AttachPointXY(nullptr, &zn::center, 0, 0, &zt::any);
        AttachAngleXY(a, 0, 0, 0, nullptr);
        if (priority) PutAttachXPriority(a);
        PutClassSnaps(klass, nullptr, 0.5, a);
        return Show(view_, klass, x, y);
    }

    const char* Name(const char* base)
    {
        names_.push_back(std::string(base) + std::to_string(names_.size()));
        return names_.back().c_str();
    }

    View* view_ = nullptr;
    std::deque<std::string> names_;
};

TEST_F(MinDistTest, NothingNearGivesTheEmptyMatch)
{
    Snapper* d = Dragger(0.5);
    PointTarget(3, 3, false);
    AttachMatch m = FindSnapAttach(d, MakePoint(0, 0));
    EXPECT_EQ(m.snap, nullptr);
    EXPECT_EQ(m.attach, nullptr);
    EXPECT_EQ(m.distance, 1.7976931348623147e308);
}

TEST_F(MinDistTest, PriorityAttachesWinUnlessTheOtherIsExactOrMuchNearer)
{
    struct Case {
        double ox, oy;  // the ordinary attach; the priority one sits at squared distance 0.5
        bool priorityWins;
    } cases[] = {
        {0.1, 0, false},   // 0.5 / 0.01 = 50 > 44
        {0.1, 0.1, true},  // 0.5 / 0.02 = 25
        {0, 0, false},     // exact
        {0.6, 0.3, true},  // 0.45: both within reach, the priority one is kept
    };
    for (const Case& c : cases) {
        Snapper* d = Dragger(1);
        Snapper* pri = PointTarget(0.5, 0.5, true);
        Snapper* ord = PointTarget(c.ox, c.oy, false);
        AttachMatch m = FindSnapAttach(d, MakePoint(0, 0));
        ASSERT_NE(m.attach, nullptr);
        EXPECT_EQ(m.attach->obj, c.priorityWins ? pri : ord) << c.ox << " " << c.oy;
        EXPECT_EQ(m.snap, d->snap);
        double want = c.priorityWins ? 0.5 : c.ox * c.ox + c.oy * c.oy;
        EXPECT_NEAR(m.distance, want, 1e-15);
        RemoveFromView(d, 0);
        RemoveFromView(pri, 0);
        RemoveFromView(ord, 0);
    }
}

TEST_F(MinDistTest, ACandidateAtTheSnapDistanceIsRefused)
{
    Snapper* d = Dragger(0.5);
    Snapper* at = PointTarget(0.5, 0, false);
    EXPECT_EQ(FindSnapAttach(d, MakePoint(0, 0)).attach, nullptr);
    RemoveFromView(at, 0);
    PointTarget(0.49, 0, false);
    EXPECT_NE(FindSnapAttach(d, MakePoint(0, 0)).attach, nullptr);
}

TEST_F(MinDistTest, TheSelectedSnapIsTriedFirstElseTheListOrder)
{
    Snapper* d = Dragger(1, {-0.1, 0.1});
    PointTarget(0.2, 0, false);
    EXPECT_EQ(FindSnapAttach(d, MakePoint(0, 0)).snap, d->snap);
    static Snap* selected = nullptr;
    selected = d->snap->next;
    ViewWindowHooks hooks = ViewHooks();
    hooks.currentSelectSnap = [] { return selected; };
    SetViewWindowHooks(&hooks);
    EXPECT_EQ(FindSnapAttach(d, MakePoint(0, 0)).snap, d->snap->next);
    // A snap switched off for dragging takes no part.
    PutSnapNoDrag(d->snap->next, 1);
    EXPECT_EQ(FindSnapAttach(d, MakePoint(0, 0)).snap, d->snap);
    selected = nullptr;
}

TEST_F(MinDistTest, LineStepsMoveThePointNotTheDistance)
{
    Snapper* d = Dragger(0.5);
    Snapper* shelf = Show(view_, MakeShelfClass(), 10, 10);
    // The "top" line runs from (10, 10.4) to (11, 10.4) in steps of 0.25.
    AttachMatch m = FindSnapAttach(d, MakePoint(10.35, 10.5));
    ASSERT_NE(m.attach, nullptr);
    EXPECT_EQ(m.attach, FindAttach(shelf, &zn::top));
    EXPECT_NEAR(m.distance, 0.01, 1e-12);
    EXPECT_NEAR(m.point.x, 10.25, 1e-12);
    EXPECT_NEAR(m.point.y, 10.4, 1e-12);
    EXPECT_NEAR(m.angle, kPi / 2, 1e-15);
    SnapAngle sa = GetMatchSnapAngle(d, MakePoint(10.35, 10.5), m.snap, m.attach, m.point, m.angle);
    EXPECT_EQ(sa.snap, m.snap);
    EXPECT_NEAR(sa.angle, kPi / 2, 1e-15);
    EXPECT_NEAR(sa.point.x, 10.25, 1e-12);
}

TEST_F(MinDistTest, AreaCurvesTakeAPointerInside)
{
    Curve* square = NewCurve(5, 0.1);
    AddCurvePoint(square, 0, 0);
    AddCurvePoint(square, 2, 0);
    AddCurvePoint(square, 2, 2);
    AddCurvePoint(square, 0, 2);
    AddCurvePoint(square, 0, 0);
    struct Case {
        int relative;
        double px, py;
        double mx, my, angle;  // expected match point and angle
        double distance;
    } cases[] = {
        {0, 1, 0.8, 1, 0.8, 1.25, 0},
        // The bottom edge ends at (2, 0) with tangent 0: its normal is 3 pi / 2, turned by 1.25.
        {1, 1, 0.8, 1, 0.8, std::fmod(1.5 * kPi + 1.25, 2 * kPi), 0.64},
    };
    for (const Case& c : cases) {
        SnapperClass* klass = MakeClass(Name("Area"));
        Attach* area =
            AttachCurve(nullptr, &zn::center, square, 0, 0, 1, c.relative, 1.25, &zt::any);
        PutClassSnaps(klass, nullptr, 0.5, area);
        Snapper* target = Show(view_, klass, 0, 0);
        Snapper* d = Dragger(2);
        AttachMatch m = FindSnapAttach(d, MakePoint(c.px, c.py));
        ASSERT_NE(m.attach, nullptr) << c.relative;
        EXPECT_EQ(m.attach->obj, target);
        EXPECT_NEAR(m.distance, c.distance, 1e-12) << c.relative;
        EXPECT_NEAR(m.point.x, c.mx, 1e-12);
        EXPECT_NEAR(m.point.y, c.my, 1e-12);
        EXPECT_NEAR(m.angle, c.angle, 1e-12) << c.relative;
        RemoveFromView(target, 0);
        RemoveFromView(d, 0);
    }
    DeleteCurve(square);
}

TEST_F(MinDistTest, CurveStepsFollowTheLength)
{
    Curve* bend = NewCurve(3, 0.1);
    AddCurvePoint(bend, 0, 0);
    AddCurvePoint(bend, 1, 0);
    AddCurvePoint(bend, 1, 1);
    SnapperClass* klass = MakeClass("Bend");
    Attach* a = AttachCurve(nullptr, &zn::center, bend, 0, 0.4, 0, 0, 0, &zt::any);
    PutClassSnaps(klass, nullptr, 0.5, a);
    Snapper* target = Show(view_, klass, 5, 5);
    Snapper* d = Dragger(0.5);
    // Near (1, 0.5) of the curve: length 1.5 rounds to 1.6, the point (1, 0.6).
    AttachMatch m = FindSnapAttach(d, MakePoint(6.1, 5.5));
    ASSERT_EQ(m.attach, target->attach);
    EXPECT_NEAR(m.distance, 0.01, 1e-12);
    EXPECT_NEAR(m.point.x, 6, 1e-12);
    EXPECT_NEAR(m.point.y, 5.6, 1e-12);
    // The normal of the second edge (tangent pi / 2) is 0.
    EXPECT_NEAR(m.angle, 0, 1e-12);
    DeleteCurve(bend);
}

TEST_F(MinDistTest, SnapAnglesTowardsAPoint)
{
    Snapper* d = Dragger(1, {0}, &zt::left);
    SnapperClass* klass = MakeClass("Post");
    Attach* a = AttachPointXY(nullptr, &zn::center, 0, 0, &zt::left);
    AttachAngleXY(a, 0, 0, 0, &zt::chair);
    AttachAngleXY(a, 0, 0, kPi, &zt::chair);
    PutClassSnaps(klass, nullptr, 0.5, a);
    Snapper* post = Show(view_, klass, 3, 3);
    SnapAngle sa = GetPointAttachAngle(d, MakePoint(4, 3), post->attach);
    EXPECT_EQ(sa.snap, nullptr);

    SnapperClass* ring = MakeClass("Ring");
    Attach* b = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::left);
    AttachAngleXY(b, 0.5, 0, 2 * kPi - 1e-12, nullptr);
    AttachAngleXY(b, 0.5, 0, kPi, nullptr);
    PutClassSnaps(ring, nullptr, 0.5, b);
    Snapper* r = Show(view_, ring, 3, 3, kPi / 2);
    // The pointer lies in direction 0 from the attach point (3, 3.5): the first record, whose
    // angle turned by the owner points up, and the second, pointing down, are equally far.
    sa = GetPointAttachAngle(d, MakePoint(4, 3.5), r->attach);
    EXPECT_EQ(sa.snap, d->snap);
    EXPECT_EQ(sa.angle, 0);
    EXPECT_NEAR(sa.point.x, 3, 1e-12);
    EXPECT_NEAR(sa.point.y, 3.5, 1e-12);
    // Pointing down picks the record at pi (pi + pi / 2 = 3 pi / 2).
    sa = GetPointAttachAngle(d, MakePoint(3, 2), r->attach);
    EXPECT_NEAR(sa.angle, kPi, 1e-15);

    // A carrying attach takes the direction itself.
    PutAttachCarry(b);
    sa = GetSnapAngleTowards(d, MakePoint(0, 0), r->attach, 1.0);
    EXPECT_EQ(sa.angle, 1.0);
    EXPECT_EQ(sa.snap, d->snap);
}

TEST_F(MinDistTest, PlaceOnAttachTurnsTheSnapToFaceTheAttach)
{
    SnapperClass* klass = MakeClass("Placed");
    Snap* s = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 1, 0, 0, &zt::any, &zn::right);
    PutClassSnaps(klass, s, 0.5, nullptr);
    Snapper* obj = Show(view_, klass, 0, 0);
    struct Case {
        double ownerRot, angle, x, y;
        double wantRot, wantX, wantY;  // worked out by hand
    } cases[] = {
        {0, 0, 5, 5, kPi, 6, 5},
        {kPi / 2, 0, 5, 5, 3 * kPi / 2, 5, 6},
        {0, kPi / 2, -2, 1, 3 * kPi / 2, -2, 2},
    };
    for (const Case& c : cases) {
        Snapper* owner = PointTarget(9, 9, false);
        SetObjRot(owner, c.ownerRot);
        PointValue p;
        double rot;
        PlaceOnAttach(obj, obj->snap, owner->attach, c.x, c.y, c.angle, &p, &rot);
        EXPECT_NEAR(rot, c.wantRot, 1e-12);
        EXPECT_NEAR(p.x, c.wantX, 1e-12);
        EXPECT_NEAR(p.y, c.wantY, 1e-12);
    }
    PutAnimateOffset(MakePoint(0.25, -0.5));
    PointValue p;
    double rot;
    PlaceOnAttach(obj, obj->snap, PointTarget(9, 9, false)->attach, 5, 5, 0, &p, &rot);
    PutAnimateOffset(MakePoint(0, 0));
    EXPECT_NEAR(p.x, 6.25, 1e-12);
    EXPECT_NEAR(p.y, 4.5, 1e-12);
}

TEST_F(MinDistTest, NoGridFindsNothing)
{
    View* bare = MakeBareView(false);
    SnapperClass* klass = MakeShelfClass("Loose");
    Snapper* obj = Make(klass);
    InsertInView(bare, obj, MakePoint(0, 0), 0);
    EXPECT_EQ(FindSnapAttach(obj, MakePoint(0, 0)).attach, nullptr);
    EXPECT_TRUE(Reported("no grid"));
}

}  // namespace
