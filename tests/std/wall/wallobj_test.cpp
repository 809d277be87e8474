// Walls as objects: a new wall from the class is a closed rectangle; two walls joined at a
// corner through the snapper model's connections mitre both ways; a wall end on another wall's
// side line shows no end line and cuts a gap into that side line.
#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

class WallObject : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        Reports().clear();
    }
    Snapper* NewWall(double x, double y, double rot, double width, double depth)
    {
        Snapper* w = Make(klass_, x, y, rot, 7);
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, depth);
        ReshapeObj(w);
        return w;
    }
    // What a drop makes: the snap of one on the attach of the other, and the other way round
    // for the snap the other wall has standing on the first one's attach.
    void Join(Snapper* a, EnumSym snapA, Snapper* b, EnumSym attachB)
    {
        Attach* at = FindAttach(b, attachB);
        ASSERT_NE(at, nullptr);
        Snap* snap = FindSnap(a, snapA);
        ConnectSnap(a, b, snap, GetAttachZGroup(at));
        SetStateOfSnapsAt(snap, 5);
    }
    void Connected(Snapper* obj, Snapper* other)
    {
        ObjSlot<void (*)(Snapper*, Snapper*)>(obj, 18)(obj, other);
    }
    SnapperClass* klass_ = nullptr;
};

// The vectors of a graph and its sub-collections, in local coordinates.
void CollectVectors(const Graph* g, std::vector<LineValue>* out)
{
    for (const Graph* n = static_cast<const GCollection*>(g)->first; n; n = n->next) {
        if (n->kind == kGVector) {
            auto* v = static_cast<const GVector*>(n);
            out->push_back({v->start, v->end});
        } else if (n->kind == kGCollection) {
            CollectVectors(n, out);
        }
    }
}

TEST_F(WallObject, NewWallIsAClosedRectangle)
{
    ASSERT_NE(klass_, nullptr);
    Snapper* w = NewWall(0, 0, 0, 0.9, 0.3);
    std::vector<LineValue> lines;
    CollectVectors(w->graph, &lines);
    ASSERT_EQ(lines.size(), 4u);  // two side lines, two end lines
    EXPECT_NEAR(GetRealProp(w, &zcs::UpThick), 0.15, 1e-12);
    EXPECT_NEAR(GetSnapPos(w, &zn::right).x, 0.9, 1e-12);
    EXPECT_NEAR(GetSnapPos(w, &zn::right).y, 0.15, 1e-12);
    EXPECT_NEAR(GetAttachLinePos(w, &StdWallZname::upLine).p1.x, 0.9, 1e-12);
    // Drawing shapes hang on its corners, which follow its size.
    PutRealProp(w, &zcs::width, 2);
    ReshapeObj(w);
    EXPECT_NEAR(GetAttachPos(w, &zn::DrawDownRight).x, 2, 1e-12);
    EXPECT_NEAR(GetAttachPos(w, &zn::DrawDownRight).y, 0.3, 1e-12);
    EXPECT_NEAR(GetAttachLinePos(w, &StdWallZname::downLine).p1.x, 2, 1e-12);
}

TEST_F(WallObject, RightAngleCornerMitresBothWalls)
{
    Snapper* a = NewWall(0, 0, 0, 4, 0.3);
    Snapper* b = NewWall(4, 0, kPiValue / 2, 3, 0.3);
    Join(b, &zn::upLeft, a, &zn::upRight);
    Join(a, &zn::upRight, b, &zn::upLeft);
    Connected(b, a);
    Connected(a, b);
    EXPECT_NEAR(GetRealProp(a, &StdWallProp::xRightDown), 0.3, 1e-9);
    EXPECT_NEAR(GetRealProp(a, &StdWallProp::xRightUp), 0, 1e-9);
    EXPECT_NEAR(GetRealProp(b, &StdWallProp::xLeftDown), 0.3, 1e-9);
    EXPECT_EQ(GetProp(a, &StdWallProp::rightSideOn), 0);
    EXPECT_EQ(GetProp(b, &StdWallProp::leftSideOn), 0);
    EXPECT_EQ(GetProp(a, &StdWallProp::leftSideOn), 1);
    // A joined end offers no corner to a third wall.
    EXPECT_FALSE(IsAttachActive(FindAttach(a, &zn::upRight)));
    EXPECT_TRUE(IsAttachActive(FindAttach(a, &zn::upLeft)));
    // A's outline lost its right end line.
    std::vector<LineValue> lines;
    CollectVectors(a->graph, &lines);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(WallObject, EndOnASideLineCutsAGap)
{
    // B's left end stands on A's up side 1.5 from A's right end.
    Snapper* a = NewWall(0, 0, 0, 4, 0.3);
    Snapper* b = NewWall(2.5, 0, 3 * kPiValue / 2, 2, 0.3);
    b->p = TransformPoint({0, -0.15}, {2.5, 0}, 3 * kPiValue / 2);
    Join(b, &zn::left, a, &StdWallZname::upLine);
    Connected(b, a);
    Connected(a, b);
    EXPECT_EQ(GetProp(b, &StdWallProp::leftSideOn), 0);
    ReshapeObj(a);
    std::vector<LineValue> lines;
    CollectVectors(a->graph, &lines);
    std::vector<std::pair<double, double>> up;
    for (const LineValue& l : lines)
        if (std::fabs(l.p1.y) < 1e-12 && std::fabs(l.p2.y) < 1e-12) up.push_back({l.p1.x, l.p2.x});
    ASSERT_EQ(up.size(), 2u);
    EXPECT_NEAR(up[0].second, 2.35, 1e-9);
    EXPECT_NEAR(up[1].first, 2.65, 1e-9);
}

TEST_F(WallObject, DraggedWallAtACornerTurnsTowardThePointerByItsStep)
{
    Snapper* a = NewWall(1, 1, kPiValue / 6, 4, 0.3);
    Snapper* b = NewWall(10, 10, 0, 3, 0.3);
    Attach* corner = FindAttach(a, &zn::upRight);
    PointValue at = TransformObjPos(a, {4, 0});
    const double step = kPiValue / 4;
    for (double degrees : {50.0, 80.0, 100.0, 200.0, 340.0}) {
        SCOPED_TRACE(degrees);
        double r = degrees * kPiValue / 180;
        double got =
            GetWallCornerAngle(b, corner, at, {at.x + 2 * std::cos(r), at.y + 2 * std::sin(r)});
        // Toward the pointer seen from A, on the nearest 45 degrees.
        double want = std::fmod(std::floor((r - kPiValue / 6 + 2 * kPiValue) / step + 0.5) * step,
                                2 * kPiValue);
        EXPECT_NEAR(std::fmod(got + 2 * kPiValue, 2 * kPiValue), want, 1e-9);
    }
}

TEST_F(WallObject, WallThickerThanASideLineDoesNotStandOnIt)
{
    Snapper* a = NewWall(0, 0, 0, 0.25, 0.3);
    Snapper* b = NewWall(10, 10, kPiValue / 2, 3, 0.3);
    SnapAngle placement {
        FindSnap(b, &zn::left), 0, FindAttach(a, &StdWallZname::upLine), {0.12, 0}};
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(b, 47);
    EXPECT_EQ(doSnap(b, {0.12, -1}, &placement), 0);
    // On a side line long enough it stands.
    Snapper* c = NewWall(0, 3, 0, 4, 0.3);
    SnapAngle onLong {FindSnap(b, &zn::left), 0, FindAttach(c, &StdWallZname::upLine), {1.5, 3}};
    EXPECT_NE(doSnap(b, {1.5, 2}, &onLong), 0);
}

TEST_F(WallObject, OldCornerConnectionsTurnWithTheirSnaps)
{
    Snapper* a = NewWall(0, 0, 0, 4, 0.3);
    Snapper* b = NewWall(4, 0, 0, 2, 0.3);
    Snap* upLeft = FindSnap(b, &zn::upLeft);
    upLeft->saveGroup = &zg::upRight;
    // As a drawing before version 228 stored it: the up-left corner at 225 degrees.
    AddConnect(b, a, 225 * kPiValue / 180, &zg::upRight);
    AddConnect(b, a, 135 * kPiValue / 180, &zg::dflt);
    auto verify = ObjSlot<int32_t (*)(Snapper*, int32_t)>(b, 80);
    ASSERT_EQ(verify(b, 228), 1);
    EXPECT_EQ(FindConnectByAngle(b, kPiValue, &zg::upRight), nullptr);
    ASSERT_EQ(verify(b, 227), 1);
    EXPECT_EQ(FindConnectByAngle(b, kPiValue, &zg::upRight), a);
    // Another group at an old angle of another corner is left as it is.
    EXPECT_EQ(FindConnectByAngle(b, 135 * kPiValue / 180, &zg::dflt), a);
}

}  // namespace
