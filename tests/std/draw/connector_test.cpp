// The connector dialog's settings without the dialog: the quadrant of a length and angle, and the
// end set by X and Y, carrying the object connected there by the end's move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/draw/conector/popup.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"
#include "tests/std/draw/package_fixture.h"

namespace {

// Each test builds real connectors from the package's classes and checks both what the calls
// return and what the objects hold afterwards. The work takes two calls: PutConnectorQuadrant
// turns a length and angle into unsigned X and Y distances and stores their directions in the
// connector's Quadrant property, then MoveConnectorEnd takes such distances and moves one end. Y
// grows downward, so an end moved up gets a smaller y. The fixture keeps the objects it makes and
// deletes them after each test.
constexpr double kPi = 3.141592653589793;

class ConnectorEnd : public DrawPackage {
protected:
    // The objects go before the base fixture's tear-down, which releases the packages and item
    // classes they were made from.
    void TearDown() override
    {
        for (Snapper* obj : made_) DeleteSnapper(obj);
        made_.clear();
        DrawPackage::TearDown();
    }
    // Gives null when the class or the object can't be made. Only objects that exist enter made_,
    // so the tear-down deletes each of them once and a test must not delete them itself.
    Snapper* Make(const char* klass, double x, double y, double rot)
    {
        auto* c = static_cast<SnapperClass*>(GetClass("StdCommonDraw", klass));
        Snapper* obj = c ? NewSnapper(c, 4) : nullptr;
        if (!obj) return nullptr;
        SetObjPos(obj, x, y);
        SetObjRot(obj, rot);
        made_.push_back(obj);
        return obj;
    }
    // A connector 0.6 long from (1, 1) to the right whose right end holds a rectangle.
    Snapper* ConnectorWithRect(const char* klass, Snapper** rect)
    {
        Snapper* conn = Make(klass, 1, 1, 0);
        PutRealProp(conn, &zcs::width, 0.6);
        // The new width is only a property until the reshape; the right end has to lie at 1 + 0.6
        // = 1.6 before the rectangle is joined to it.
        CallReshape(conn);
        *rect = Make("Rect", 1.6, 0.8, 0);
        ConnectSnap(conn, *rect, FindSnap(conn, &zn::right), &zg::DrawLeft);
        return conn;
    }

private:
    std::vector<Snapper*> made_;
};

TEST_F(ConnectorEnd, LengthAndAngleGiveTheQuadrantAndTheDistances)
{
    Snapper* conn = Make("Connector", 0, 0, 0);
    const struct {
        int32_t left;
        double length, degrees;
        int32_t quadrant;
        double x, y;
    } cases[] = {{0, 1, 90, 9, 0, 1},
                 {0, 2, 0, 9, 2, 0},
                 {0, 1, 135, 5, 0.7071067811865476, 0.7071067811865476},
                 {0, 1, 225, 6, 0.7071067811865476, 0.7071067811865476},
                 {0, 0.5, 300, 10, 0.25, 0.4330127018922193},
                 {1, 1, 90, 6, 0, 1},
                 {1, 1, 0, 5, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.degrees));
        // The distances carry no sign: 0.5 at 300 degrees gives 0.25 and 0.433, and the direction
        // is left to quadrant 10. For the left end the expected codes are those of the angle plus
        // half a turn: 90 counts as 270 and gives 6, 0 counts as 180 and gives 5.
        PointValue v = PutConnectorQuadrant(conn, c.left, c.length, c.degrees);
        EXPECT_EQ(GetPropOrNil(conn, &sdp::Quadrant), c.quadrant);
        EXPECT_NEAR(v.x, c.x, 1e-12);
        EXPECT_NEAR(v.y, c.y, 1e-12);
    }
}

TEST_F(ConnectorEnd, AngleNinetyAndLengthOnePutTheEndOneMetreUpAndCarryTheObject)
{
    Snapper* rect = nullptr;
    Snapper* conn = ConnectorWithRect("Connector", &rect);
    ASSERT_NE(conn, nullptr);
    PointValue before = GetSnapGlobalPos(conn, &zn::right);
    ASSERT_NEAR(before.x, 1.6, 1e-12);
    PointValue v = PutConnectorQuadrant(conn, 0, 1, 90);
    // Null means the move was accepted; a refusal gives a text instead. The end goes from (1.6, 1)
    // to (1 + 0, 1 - 1) = (1, 0).
    EXPECT_EQ(MoveConnectorEnd(conn, 0, v.x, v.y), nullptr);
    EXPECT_NEAR(GetRealPropOrZero(conn, &zcs::width), 1, 1e-12);
    EXPECT_NEAR(conn->p.x, 1, 1e-12);
    EXPECT_NEAR(conn->p.y, 1, 1e-12);
    PointValue after = GetSnapGlobalPos(conn, &zn::right);
    EXPECT_NEAR(after.x, 1, 1e-9);
    EXPECT_NEAR(after.y, 0, 1e-9);
    // The rectangle moved with the end: by (-0.6, -1).
    EXPECT_NEAR(rect->p.x, 1.0, 1e-9);
    EXPECT_NEAR(rect->p.y, -0.2, 1e-9);

    // X 0.3 and Y 0.4 in the same quadrant (right, up).
    EXPECT_EQ(MoveConnectorEnd(conn, 0, 0.3, 0.4), nullptr);
    // The quadrant stored for the first move still holds, so the end lies at (1 + 0.3, 1 - 0.4).
    // That is (0.3, 0.6) from its last place, and the rectangle goes from (1, -0.2) to (1.3, 0.4).
    after = GetSnapGlobalPos(conn, &zn::right);
    EXPECT_NEAR(after.x, 1.3, 1e-9);
    EXPECT_NEAR(after.y, 0.6, 1e-9);
    EXPECT_NEAR(rect->p.x, 1.3, 1e-9);
    EXPECT_NEAR(rect->p.y, 0.4, 1e-9);
}

TEST_F(ConnectorEnd, TheLeftEndMovesAndTheRightStays)
{
    Snapper* rect = nullptr;
    Snapper* conn = ConnectorWithRect("Connector", &rect);
    // For the left end the angle is seen from the right end, which is held: 180 degrees points
    // left, to 1.6 - 0.5 = 1.1. The connector's own position is its left end, so p itself changes
    // here.
    PointValue v = PutConnectorQuadrant(conn, 1, 0.5, 180);
    EXPECT_EQ(MoveConnectorEnd(conn, 1, v.x, v.y), nullptr);
    // The left end 0.5 left of the right one, which stays at (1.6, 1) with its rectangle.
    EXPECT_NEAR(conn->p.x, 1.1, 1e-9);
    EXPECT_NEAR(conn->p.y, 1, 1e-9);
    PointValue right = GetSnapGlobalPos(conn, &zn::right);
    EXPECT_NEAR(right.x, 1.6, 1e-9);
    EXPECT_NEAR(right.y, 1, 1e-9);
    EXPECT_NEAR(rect->p.x, 1.6, 1e-12);
}

TEST_F(ConnectorEnd, TheDiodesFixedStartIsRefusedAndNothingChanges)
{
    Snapper* rect = nullptr;
    Snapper* diode = ConnectorWithRect("ConnectorDiode", &rect);
    ASSERT_NE(diode, nullptr);
    // The refusal has to come before any change, since the width and position are checked against
    // their starting values below.
    const char* refused = MoveConnectorEnd(diode, 1, 0.3, 0.4);
    ASSERT_NE(refused, nullptr);
    EXPECT_STREQ(refused, "ControlDiodeLeftDisallowed");
    EXPECT_NEAR(GetRealPropOrZero(diode, &zcs::width), 0.6, 1e-12);
    EXPECT_NEAR(diode->p.x, 1, 1e-12);
}

}  // namespace
