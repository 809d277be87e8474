// What hangs on a shape moves with it: the nine Draw attaches and the four corners carry their
// objects by each place's share of the growth turned by the owner; a rectangle's handles and a
// circle's attaches carry what sits on them; a turned band carries its end corners by the
// drawing vector, and the sides of a band's radius and width handles by the handle's move; a
// turned open arc carries what hangs on its ends to where the ends now are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/drawattach.h"
#include "std/draw/drawpriv.h"
#include "tests/std/draw/package_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

// v turned by a (y grows downward, as everywhere in the drawing).
PointValue Turned(double x, double y, double a)
{
    return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

class DrawCarrying : public DrawPackage {
protected:
    void TearDown() override
    {
        for (Snapper* obj : made_) DeleteSnapper(obj);
        made_.clear();
        DrawPackage::TearDown();
    }
    Snapper* Make(SnapperClass* klass, double x, double y, double rot)
    {
        Snapper* obj = NewSnapper(klass, 4);
        SetObjPos(obj, x, y);
        SetObjRot(obj, rot);
        made_.push_back(obj);
        return obj;
    }
    // A small line hung on the owner in the zgroup.
    Snapper* HangOn(Snapper* owner, EnumSym zgroup)
    {
        Snapper* f = Make(Line(), 10, 20, 0);
        ConnectBoth(owner, f, 0, zgroup);
        return f;
    }
    static SnapperClass* Line()
    {
        return static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Line"));
    }
    static void ExpectMovedBy(const Snapper* f, PointValue v)
    {
        EXPECT_NEAR(f->p.x, 10 + v.x, 1e-9);
        EXPECT_NEAR(f->p.y, 20 + v.y, 1e-9);
    }

private:
    std::vector<Snapper*> made_;
};

struct Hung {
    EnumSym group;
    double x, y;      // the share of a 0.4 by 0.2 growth, flag 0
    double yCentred;  // the same with a flag
};
const Hung kNine[] = {
    {&zg::DrawLeft, 0, 0.1, 0},       {&zg::DrawRight, 0.4, 0.1, 0},
    {&zg::DrawUp, 0.2, 0, -0.1},      {&zg::DrawDown, 0.2, 0.2, 0.1},
    {&zg::DrawUpLeft, 0, 0, -0.1},    {&zg::DrawDownLeft, 0, 0.2, 0.1},
    {&zg::DrawUpRight, 0.4, 0, -0.1}, {&zg::DrawDownRight, 0.4, 0.2, 0.1},
    {&zg::DrawCenter, 0.2, 0.1, 0},
};

TEST_F(DrawCarrying, NineAttachesMoveByTheirShareOfTheGrowthTurnedByTheOwner)
{
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        SnapperClass* box = NewSnapperClass("StdCommonDraw", flag ? "TestBoxC" : "TestBox", nullptr,
                                            nullptr, nullptr);
        PutClassSnaps(box, nullptr, 0.5, MakeDrawAttaches(flag, 2, 1));
        const double rot = 30 * kPi / 180;
        Snapper* owner = Make(box, 3, 4, rot);
        std::vector<Snapper*> hung;
        for (const Hung& h : kNine) hung.push_back(HangOn(owner, h.group));
        MoveDrawAttachConnected(owner, flag, 0.4, 0.2, 0);
        for (size_t i = 0; i < hung.size(); i++) {
            SCOPED_TRACE(GetEnumName(kNine[i].group));
            ExpectMovedBy(hung[i], Turned(kNine[i].x, flag ? kNine[i].yCentred : kNine[i].y, rot));
        }
        EXPECT_NEAR(owner->p.x, 3, 1e-12);
    }
}

TEST_F(DrawCarrying, CornersMoveByTheirOwnChangeTurnedByTheOwner)
{
    SnapperClass* box = NewSnapperClass("StdCommonDraw", "TestCorners", nullptr, nullptr, nullptr);
    PutClassSnaps(box, nullptr, 0.5, MakeCornerDrawAttaches(0, 0, 2, 1));
    const double rot = -kPi / 2;
    Snapper* owner = Make(box, 1, 1, rot);
    Snapper* ul = HangOn(owner, &zg::DrawUpLeft);
    Snapper* dl = HangOn(owner, &zg::DrawDownLeft);
    Snapper* ur = HangOn(owner, &zg::DrawUpRight);
    Snapper* dr = HangOn(owner, &zg::DrawDownRight);
    // The up-left corner moved by (0.1, -0.2), the rectangle 0.3 wider and 0.5 deeper.
    MoveCornerDrawAttachConnected(owner, 0.1, -0.2, 0.3, 0.5, 0);
    ExpectMovedBy(ul, Turned(0.1, -0.2, rot));
    ExpectMovedBy(dl, Turned(0.1, 0.3, rot));
    ExpectMovedBy(ur, Turned(0.4, -0.2, rot));
    ExpectMovedBy(dr, Turned(0.4, 0.3, rot));
}

TEST_F(DrawCarrying, RectangleHandlesCarryWhatSitsOnThem)
{
    auto* rectClass = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Rect"));
    ASSERT_NE(rectClass, nullptr);
    const double rot = 30 * kPi / 180;
    Snapper* rect = Make(rectClass, 1, 2, rot);
    const struct {
        EnumSym snap;
        double x, y;  // the share of a growth of (0.4, 0.2)
    } handles[] = {{&zn::downRight, 0.4, 0.2}, {&zn::right, 0.4, 0.1}, {&zn::down, 0.2, 0.2},
                   {&zn::up, 0.2, 0},          {&zn::upRight, 0.4, 0}, {&zn::downLeft, 0, 0.2},
                   {&zn::left, 0, 0.1}};
    std::vector<Snapper*> hung;
    for (const auto& h : handles) {
        Snapper* f = Make(Line(), 10, 20, 0);
        ConnectSnap(rect, f, FindSnap(rect, h.snap), &zg::dflt);
        hung.push_back(f);
    }
    Snapper* centre = HangOn(rect, &zg::center);
    auto move =
        ClassSlotOf<void (*)(Snapper*, PointValue, double, EnumSym)>(rectClass, kDsMoveNeighbors);
    ASSERT_NE(move, nullptr);
    move(rect, Turned(0.4, 0.2, rot), 0, &zn::downRight);
    for (size_t i = 0; i < hung.size(); i++) {
        SCOPED_TRACE(GetEnumName(handles[i].snap));
        ExpectMovedBy(hung[i], Turned(handles[i].x, handles[i].y, rot));
    }
    ExpectMovedBy(centre, Turned(0.2, 0.1, rot));
}

TEST_F(DrawCarrying, TurnedCircleCarriesWhatHangsOnItByTheGrowthOfItsRadius)
{
    auto* circleClass = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Circle"));
    ASSERT_NE(circleClass, nullptr);
    const double rot = 30 * kPi / 180;
    Snapper* circle = Make(circleClass, 1, 2, rot);
    // Grown 0.4 across: the radius by e = 0.2, the diagonal places by f = e / sqrt(2).
    const double f = 0.1414213562373095;
    const struct {
        EnumSym group;
        double x, y;
    } attaches[] = {{&zg::down, 0.2, 0.2},       {&zg::up, 0.2, -0.2},
                    {&zg::center, 0.2, 0},       {&zg::downRight, 0.2 + f, f},
                    {&zg::upRight, 0.2 + f, -f}, {&zg::downLeft, 0.2 - f, f},
                    {&zg::upLeft, 0.2 - f, -f}};
    std::vector<Snapper*> hung;
    for (const auto& a : attaches) hung.push_back(HangOn(circle, a.group));
    Snapper* onRight = Make(Line(), 10, 20, 0);
    ConnectSnap(circle, onRight, FindSnap(circle, &zn::right), &zg::dflt);
    auto move =
        ClassSlotOf<void (*)(Snapper*, PointValue, double, EnumSym)>(circleClass, kDsMoveNeighbors);
    ASSERT_NE(move, nullptr);
    move(circle, Turned(0.4, 0, rot), 0, &zn::right);
    for (size_t i = 0; i < hung.size(); i++) {
        SCOPED_TRACE(GetEnumName(attaches[i].group));
        ExpectMovedBy(hung[i], Turned(attaches[i].x, attaches[i].y, rot));
    }
    ExpectMovedBy(onRight, Turned(0.4, 0, rot));
    // No growth, no move.
    move(circle, {0, 0}, 0, &zn::right);
    ExpectMovedBy(onRight, Turned(0.4, 0, rot));
}

TEST_F(DrawCarrying, TurnedBandCarriesItsEndCornersByTheDrawingVector)
{
    auto* band = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Arc2"));
    ASSERT_NE(band, nullptr);
    const double rot = kPi / 2;
    Snapper* arc = Make(band, 5, 5, rot);
    PutPointProp(arc, &zcp::basePoint, 0, 0);
    PutRealProp(arc, &zcp::radius, 1);
    PutRealProp(arc, &zcs::depth, 0.2);
    // The start moved from 0 to 90 degrees, the end from 180 to 270.
    PutRealProp(arc, &zcp::saveAngle1, 0);
    PutRealProp(arc, &zcp::angle1, kPi / 2);
    PutRealProp(arc, &zcp::saveAngle2, kPi);
    PutRealProp(arc, &zcp::angle2, 3 * kPi / 2);
    Snapper* innerStart = HangOn(arc, &zg::DrawDownLeft);
    Snapper* outerStart = HangOn(arc, &zg::DrawUpLeft);
    Snapper* innerEnd = HangOn(arc, &zg::DrawDownRight);
    Snapper* outerEnd = HangOn(arc, &zg::DrawUpRight);
    auto move =
        ClassSlotOf<void (*)(Snapper*, PointValue, double, EnumSym)>(band, kDsMoveNeighbors);
    ASSERT_NE(move, nullptr);
    move(arc, {0, 0}, 0, &zcn::extendAngle1);
    // Locally the inner corner goes from (0.9, 0) to (0, 0.9); turned by 90 degrees.
    ExpectMovedBy(innerStart, Turned(-0.9, 0.9, rot));
    ExpectMovedBy(outerStart, Turned(-1.1, 1.1, rot));
    ExpectMovedBy(innerEnd, {0, 0});
    move(arc, {0, 0}, 0, &zcn::extendAngle2);
    // Locally from (-0.9, 0) to (0, -0.9).
    ExpectMovedBy(innerEnd, Turned(0.9, -0.9, rot));
    ExpectMovedBy(outerEnd, Turned(1.1, -1.1, rot));
}

// A band turned by 60 degrees whose radius or width handle is let go: what hangs on the side of
// that handle goes to where its corner (or its end's middle) now lies, each along its own
// direction from the centre, not along the handle's; the other side stays. The handle's move is
// the one the kernel hands over: the growth along the handle's direction.
TEST_F(DrawCarrying, BandRadiusAndWidthHandlesCarryTheirSideToItsNewPlace)
{
    auto* band = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Arc2"));
    ASSERT_NE(band, nullptr);
    auto move =
        ClassSlotOf<void (*)(Snapper*, PointValue, double, EnumSym)>(band, kDsMoveNeighbors);
    ASSERT_NE(move, nullptr);
    const double rot = kPi / 3;
    const struct {
        EnumSym handle;
        double radius, depth;  // after the drag; before: 1 and 0.2
        bool start, end;       // the sides that follow
    } cases[] = {
        {&zcn::extendRadius, 1.3, 0.2, true, false},
        {&zcn::extendRadius2, 1.3, 0.2, false, true},
        {&zcn::extendDepth, 1, 0.5, true, false},
        {&zcn::extendDepth2, 1, 0.5, false, true},
        // No handle of a band: reported, nothing moves.
        {&zn::left, 1.3, 0.5, false, false},
    };
    struct Place {
        bool snap;  // the object at an end handle, else on a corner attach
        EnumSym name;
        bool start;
    };
    const Place places[] = {
        {true, &zcn::extendAngle1, true},   {false, &zn::DrawDownLeft, true},
        {false, &zn::DrawUpLeft, true},     {true, &zcn::extendAngle2, false},
        {false, &zn::DrawDownRight, false}, {false, &zn::DrawUpRight, false},
    };
    auto where = [](Snapper* arc, const Place& p) {
        return p.snap ? GetSnapGlobalPos(arc, p.name) : TransformAttach(arc, p.name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(c.handle));
        Snapper* arc = Make(band, 5, 5, rot);
        PutRealProp(arc, &zcp::radius, 1);
        PutRealProp(arc, &zcs::depth, 0.2);
        // The end directions as the kernel's handle keeps them from its press.
        PutRealProp(arc, &zcp::saveAngle1, GetRealPropOrZero(arc, &zcp::angle1));
        PutRealProp(arc, &zcp::saveAngle2, GetRealPropOrZero(arc, &zcp::angle2));
        CallReshape(arc);
        std::vector<Snapper*> hung;
        std::vector<PointValue> before;
        for (const Place& p : places) {
            Snapper* f = Make(Line(), 0, 0, 0);
            if (p.snap)
                ConnectSnap(arc, f, FindSnap(arc, p.name), &zg::dflt);
            else
                ConnectBoth(arc, f, 0, GetAttachZGroup(FindAttach(arc, p.name)));
            before.push_back(where(arc, p));
            SetObjPos(f, before.back().x, before.back().y);
            hung.push_back(f);
        }
        PutRealProp(arc, &zcp::radius, c.radius);
        PutRealProp(arc, &zcs::depth, c.depth);
        CallReshape(arc);
        // The handle moved by its growth along its direction, the band's middle turned.
        const double growth = c.radius != 1 ? c.radius - 1 : (c.depth - 0.2) / 2;
        const double dir = GetRealPropOrZero(arc, &zcp::radiusExtendDir) + rot;
        Reports().clear();
        move(arc, {growth * std::cos(dir), growth * std::sin(dir)}, 0, c.handle);
        for (size_t i = 0; i < std::size(places); i++) {
            SCOPED_TRACE(GetEnumName(places[i].name));
            const bool follows = places[i].start ? c.start : c.end;
            const PointValue want = follows ? where(arc, places[i]) : before[i];
            EXPECT_NEAR(hung[i]->p.x, want.x, 1e-9);
            EXPECT_NEAR(hung[i]->p.y, want.y, 1e-9);
        }
        if (c.handle == &zn::left) {
            ASSERT_EQ(Reports().size(), 1u);
            EXPECT_NE(Reports()[0].find("logically impossible"), std::string::npos) << Reports()[0];
        } else {
            EXPECT_TRUE(Reports().empty()) << FirstReport();
        }
        Reports().clear();
    }
}

// An open arc turned by 60 degrees whose end or radius handle is let go: what hangs on an end
// goes to where that end is now, whatever the arc's turn; the other end's objects stay. An end
// handle hands over the end's own move, the radius handle its growth along its direction, once
// for each end.
TEST_F(DrawCarrying, TurnedArcCarriesWhatHangsOnItsEndsToTheirNewPlaces)
{
    auto* arcClass = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Arc"));
    ASSERT_NE(arcClass, nullptr);
    auto move =
        ClassSlotOf<void (*)(Snapper*, PointValue, double, EnumSym)>(arcClass, kDsMoveNeighbors);
    ASSERT_NE(move, nullptr);
    const double rot = kPi / 3;
    const struct {
        EnumSym handle;
        EnumSym end;       // the end attach that follows
        double a1, a2, r;  // the arc after the drag (before: 3 pi / 2 to 0, radius 1)
    } cases[] = {
        {&zcn::extendAngle1, &zn::DrawLeft, 5 * kPi / 4, 0, 1},
        {&zcn::extendAngle2, &zn::DrawRight, 3 * kPi / 2, kPi / 4, 1},
        {&zcn::extendRadius, &zn::DrawLeft, 3 * kPi / 2, 0, 1.5},
        {&zcn::extendRadius2, &zn::DrawRight, 3 * kPi / 2, 0, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(c.handle));
        Snapper* arc = Make(arcClass, 2, 3, rot);
        PutRealProp(arc, &zcp::radius, 1);
        PutRealProp(arc, &zcp::angle1, 3 * kPi / 2);
        PutRealProp(arc, &zcp::angle2, 0);
        CallReshape(arc);
        const EnumSym otherEnd = c.end == &zn::DrawLeft ? &zn::DrawRight : &zn::DrawLeft;
        Snapper* onEnd = HangOn(arc, GetAttachZGroup(FindAttach(arc, c.end)));
        Snapper* onOther = HangOn(arc, GetAttachZGroup(FindAttach(arc, otherEnd)));
        const PointValue was = TransformAttach(arc, c.end);
        SetObjPos(onEnd, was.x, was.y);
        PutRealProp(arc, &zcp::radius, c.r);
        PutRealProp(arc, &zcp::angle1, c.a1);
        PutRealProp(arc, &zcp::angle2, c.a2);
        CallReshape(arc);
        const PointValue now = TransformAttach(arc, c.end);
        PointValue v {};
        if (c.r == 1) {
            // The end's move worked out from its angles, turned by the arc.
            const double from = c.end == &zn::DrawLeft ? 3 * kPi / 2 : 0;
            const double to = c.end == &zn::DrawLeft ? c.a1 : c.a2;
            v = Turned(std::cos(to) - std::cos(from), std::sin(to) - std::sin(from), rot);
            ASSERT_NEAR(now.x - was.x, v.x, 1e-12);
            ASSERT_NEAR(now.y - was.y, v.y, 1e-12);
        } else {
            const double dir = GetRealPropOrZero(arc, &zcp::radiusExtendDir) + rot;
            v = {(c.r - 1) * std::cos(dir), (c.r - 1) * std::sin(dir)};
        }
        move(arc, v, 0, c.handle);
        EXPECT_NEAR(onEnd->p.x, now.x, 1e-9);
        EXPECT_NEAR(onEnd->p.y, now.y, 1e-9);
        ExpectMovedBy(onOther, {0, 0});
    }
}

}  // namespace
