// Round walls as objects: a new one is a quarter ring with both end lines and its ends facing
// along the arc; an end line hides where a wall of the same thickness is joined, and stays for
// another thickness; connections of an end turn with it.
#include <cmath>

#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/draw/init.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

// Looks up the two wall classes once, after registration, so that tests can make round and
// straight walls from them. The tests then join, part or turn these objects and read back their
// graph, attaches, side properties and connections.
class RoundWalls : public ViewTest {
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
        round_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "RoundWall"));
        wall_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        Reports().clear();
    }
    // Null until SetUp has run; the fixture does not delete either class.
    SnapperClass* round_ = nullptr;
    SnapperClass* wall_ = nullptr;
};

// Adds to the counters without resetting them, so the caller starts them at zero. The graph must
// be a collection, and only its top level is walked.
void Count(const Graph* g, int* arcs, int* vectors, std::vector<double>* radii)
{
    for (const Graph* n = static_cast<const GCollection*>(g)->first; n; n = n->next) {
        if (n->kind == kGArc) {
            (*arcs)++;
            radii->push_back(static_cast<const GArc*>(n)->radius);
        }
        *vectors += n->kind == kGVector;
    }
}

TEST_F(RoundWalls, NewRoundWallIsAQuarterRingWithBothEndLines)
{
    ASSERT_NE(round_, nullptr);
    Snapper* w = Make(round_, 0, 0, 0, 7);
    ReshapeObj(w);
    int arcs = 0, vectors = 0;
    std::vector<double> radii;
    Count(w->graph, &arcs, &vectors, &radii);
    EXPECT_EQ(arcs, 2);
    EXPECT_EQ(vectors, 2);
    ASSERT_EQ(radii.size(), 2u);
    // Radius 0.9 less and plus half the 0.3 thickness: 0.75 and 1.05. The order matters too, as
    // radii are collected in list order and the inner arc comes first.
    EXPECT_NEAR(radii[0], 0.75, 1e-12);
    EXPECT_NEAR(radii[1], 1.05, 1e-12);
    // The ends on the centre line at 270 and 360 degrees.
    EXPECT_NEAR(GetAttachPos(w, &zn::left).y, -0.9, 1e-9);
    EXPECT_NEAR(GetAttachPos(w, &zn::right).x, 0.9, 1e-9);
    EXPECT_NEAR(GetSnapPos(w, &zcn::extendAngle2).x, 0.9, 1e-6);
    EXPECT_NE(GetAttachPos(w, &zn::DrawUpRight).x, 0);
}

TEST_F(RoundWalls, EndLineHidesForAJoinedWallOfTheSameThickness)
{
    Snapper* w = Make(round_, 0, 0, 0, 7);
    ReshapeObj(w);
    for (double depth : {0.3, 0.2}) {
        SCOPED_TRACE(depth);
        // Placed on the round wall's 360 degree end and turned by a right angle, so it carries on
        // along the arc's tangent.
        Snapper* straight = Make(wall_, 0.9, 0, kPiValue / 2, 7);
        PutRealProp(straight, &zcs::depth, depth);
        ReshapeObj(straight);
        ConnectSnap(straight, w, FindSnap(straight, &zn::left),
                    GetAttachZGroup(FindAttach(w, &zn::right)));
        // Calls the object's slot 112 directly, after which the side properties must reflect the
        // current connections; it is called again after the walls are parted.
        ObjSlot<void (*)(Snapper*)>(w, 112)(w);
        // Only the 0.3 wall matches the ring's thickness and hides the line. The exact comparison
        // is sound because depth comes from the same literal.
        EXPECT_EQ(GetProp(w, &StdWallProp::rightSideOn), depth == 0.3 ? 0 : 1);
        EXPECT_EQ(GetProp(w, &StdWallProp::leftSideOn), 1);
        // Frees the end, so the line must return and the next thickness starts unjoined.
        DisconnectPair(straight, w);
        ObjSlot<void (*)(Snapper*)>(w, 112)(w);
        EXPECT_EQ(GetProp(w, &StdWallProp::rightSideOn), 1);
    }
}

TEST_F(RoundWalls, ConnectionsOfAnEndTurnWithIt)
{
    Snapper* w = Make(round_, 0, 0, 0, 7);
    Snapper* other = Make(wall_, 3, 3, 0, 7);
    AddConnect(w, other, 1.0, &zg::right);
    // Same partner and same angle as the line above, so only the group tells the two connections
    // apart.
    AddConnect(w, other, 1.0, &zg::left);
    // Passes the old angle 1.0 and the new angle 1.5. The right connection must move while the
    // left one stays at 1.0.
    ObjSlot<void (*)(Snapper*, double, double)>(w, 43)(w, 1.0, 1.5);
    EXPECT_EQ(FindConnectByAngle(w, 1.5, &zg::right), other);
    EXPECT_EQ(FindConnectByAngle(w, 1.0, &zg::left), other);
}

}  // namespace
