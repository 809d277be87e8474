// The solids and the flow arrows: the heights other objects stand on, the torus's radii (the outer
// always beyond the inner), boxes numbered up a stack and following a slope, article lines, the
// 3D bodies read back from the scene kit (standing at their elevation, turned, in their surface),
// and the arrows' side, length and line type.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/layer.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/flowarrow.h"
#include "std/common/solids/solid.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

// Checks pure geometry helpers against tables of worked values, then places real objects in a
// drawing and reads back their properties, levels and 3D bodies. The table tests need no drawing;
// the rest run on the Solids fixture, whose helpers place a solid, connect two objects and call a
// class slot directly. Connected objects get their elevation when the test calls
// UpdateBox3DElevation, after the joining. Bodies are asked for through the class's 3D slot, which
// returns a handle that is looked up in the scene kit. The kernel's z points down, so a higher top
// is a more negative number.
constexpr double kPi = 3.141592653589793;

TEST(Torus3D, TheOuterRadiusAlwaysLiesBeyondTheInner)
{
    // With a real gap the ring's radius is the mean and its depth the difference: 0.1 and 0.4 give
    // 0.25 and 0.3. Otherwise the gap becomes 0.001. An outer radius of 0.3 is kept and the inner
    // pulled in to 0.299, giving 0.2995; at an outer radius of 0.05 the inner is kept and the
    // outer pushed out, so 0.2 and 0.05 give 0.2005. A gap of 5e-11 counts as none.
    const struct {
        double in, out, radius, depth;
    } cases[] = {
        {0.3, 0.3, 0.2995, 0.001},
        {0.05, 0.05, 0.0505, 0.001},
        {0.1, 0.4, 0.25, 0.3},
        {0.5, 0.3, 0.2995, 0.001},
        {0.2, 0.05, 0.2005, 0.001},
        {0.052, 0.052, 0.0515, 0.001},
        {0.3, 0.3 + 5e-11, 0.2995, 0.001},
    };
    for (const auto& c : cases) {
        double radius = 0, depth = 0;
        TorusFromRadii(c.in, c.out, &radius, &depth);
        EXPECT_NEAR(radius, c.radius, 1e-9) << c.in << " " << c.out;
        EXPECT_NEAR(depth, c.depth, 1e-9) << c.in << " " << c.out;
        EXPECT_GT(depth, 0);
    }
}

TEST(FlowArrows, TheLineTypeFollowsTheScale)
{
    // Type 4 starts at 1000 and type 1 at 100, with 6 below that. The values 5e-11 short of a
    // limit must still fall on its upper side, so rounding in a computed scale does not change the
    // line.
    const struct {
        double scale;
        int32_t type;
    } cases[] = {{5000, 4},        {1000, 4}, {1000 - 5e-11, 4}, {999, 1}, {100, 1},
                 {100 - 5e-11, 1}, {99.9, 6}, {50, 6},           {1, 6}};
    for (const auto& c : cases) EXPECT_EQ(GetFlowArrowLineType(c.scale), c.type) << c.scale;
}

TEST(FlowArrows, TheHeadTurnsToTheSideOfTheLineThePointerIsOn)
{
    // What counts is the pointer's direction relative to the line, after the attach angle is taken
    // off and whole turns are dropped. Strictly between 0 and pi is side 0; the rest, including
    // exactly along the line at 0 or pi, is side 1. For example, pi/2 + 1 with attach 1 leaves
    // pi/2, so side 0, while 0.2 against a line at pi leaves 0.2 - pi, so side 1.
    const struct {
        double pointer, attach, angle;
        int32_t side;
    } cases[] = {
        {kPi / 2, 0, 0, 0},     {3 * kPi / 2, 0, 0, 1}, {0, 0, 0, 1},
        {kPi, 0, 0, 1},         {kPi / 2 + 1, 1, 0, 0}, {0.2, 0, kPi, 1},
        {kPi + 0.2, 0, kPi, 0}, {-kPi / 2, 0, 0, 1},    {5 * kPi / 2, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlowArrowSide(c.pointer, c.attach, c.angle), c.side) << c.pointer;
}

TEST(FlowArrows, AnArrowTakesHalfANarrowOwnersWidthAndOneMetreFromTwo)
{
    // The owner's width decides unless it is negative: 1.99 gives 0.995, and from 2 on the length
    // stays at 1. A width of -1 leaves the arrow its own 0.8, whereas a width of 0 is taken
    // literally and gives length 0.
    const struct {
        double own, owner, length;
    } cases[] = {{0.8, 1.2, 0.6}, {0.8, 1.99, 0.995}, {0.8, 2, 1},
                 {0.8, 6, 1},     {0.8, -1, 0.8},     {0.8, 0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(FlowArrowLength(c.own, c.owner), c.length, 1e-12) << c.owner;
}

class Solids : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
    }
    void TearDown() override
    {
        // The base tears the drawing down first, while the scene kit is still in place; the kit is
        // removed last.
        Std3DTest::TearDown();
        RemoveSceneKit();
    }
    // The solid is reshaped here with its default sizes; properties that a test puts afterwards
    // are not followed by another reshape.
    Snapper* Solid(const char* name, double x = 0, double y = 0, double rot = 0)
    {
        Snapper* solid = Place(Class(name), x, y, rot, 4);
        ReshapeObj(solid);
        return solid;
    }
    static double StandOn(Snapper* obj)
    {
        // Goes through the slot of the object's own class, so each kind of solid answers with its
        // own rule. The point is (0, 0), and the result is an elevation with z down.
        return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, MakePoint(0, 0));
    }
    static void Join(Snapper* a, EnumSym snapName, Snapper* b, EnumSym zgroup)
    {
        // The handle is looked up on a and the connection is made to b in the given z-group; the
        // state is set on that same handle once it is connected.
        Snap* snap = FindSnap(a, snapName);
        ConnectSnap(a, b, snap, zgroup);
        SetStateOfSnapsAt(snap, 5);
    }
};

TEST_F(Solids, OtherObjectsStandOnTheTopOfEachSolid)
{
    // The top is z less the solid's upward reach: a box at -0.3 with height 0.5 gives -0.8.
    // RotateY is in degrees and changes that reach: the cylinder reaches 0.75 upright but 0.25
    // turned by 90, so at z -0.2 its top is -0.45.
    const struct {
        const char* klass;
        double z, rotateY;
        double top;
    } cases[] = {
        {"Box3D", 0, 0, -0.5},           {"Box3D", -0.3, 0, -0.8}, {"Cylinder3D", 0, 0, -0.75},
        {"Cylinder3D", -0.2, 90, -0.45}, {"Sphere3D", 0, 0, -0.5}, {"Sphere3D", -1, 0, -1.5},
        {"Torus3D", 0, 0, -0.1},         {"Torus3D", 0, 90, -0.3}, {"Cone3D", 0, 0, -0.55},
        {"Cone3D", 0, 90, -0.25},
    };
    for (const auto& c : cases) {
        Snapper* solid = Solid(c.klass);
        PutRealProp(solid, &zp::z, c.z);
        PutRealProp(solid, &sp::RotateY, c.rotateY);
        EXPECT_NEAR(StandOn(solid), c.top, 1e-9) << c.klass << " " << c.z << " " << c.rotateY;
        // The cases share one place in the drawing, so each solid is taken away before the next is
        // put there.
        RemoveFromAllViews(solid);
    }
}

TEST_F(Solids, ANewBoxIsSeventyByFiftyByFiftyAndSaysSoInItsArticleLine)
{
    // Box3D gets a component row here and Sphere3D does not, so both kinds of article line are
    // covered.
    PutStdComponents({"Box3D", "Cylinder3D"});
    Snapper* box = Solid("Box3D");
    EXPECT_EQ(Real(box, &zcs::width), 0.7);
    EXPECT_EQ(Real(box, &zcs::depth), 0.5);
    EXPECT_EQ(Real(box, &zcs::height), 0.5);
    EXPECT_EQ(Real(box, &zcs::UpThick), 0.35);
    EXPECT_EQ(Real(box, &zcs::DownThick), 0.35);
    // Differs from the first box in position alone, so the two must merge into one line with count
    // 2.
    Snapper* twin = Solid("Box3D", 3, 0);
    Snapper* sphere = Solid("Sphere3D", 6, 0);  // no row: its line kept, for the list to name
    const auto lines = ArticleLines({box, twin, sphere});
    ASSERT_EQ(lines.size(), 2u);
    // Lengths as the user's unit writes them: metres with their trailing zeros left off.
    int boxes = 0;
    for (const auto& [key, count] : lines)
        if (key.find("Box3D") != std::string::npos) {
            EXPECT_NE(key.find("_0.7x0.5x0.5 m_"), std::string::npos) << key;
            EXPECT_EQ(count, 2);
            boxes++;
        } else {
            EXPECT_NE(key.find("Sphere3D"), std::string::npos) << key;
            EXPECT_EQ(count, 1);
        }
    // Without this count, two sphere lines would satisfy the loop's checks.
    EXPECT_EQ(boxes, 1);
}

TEST_F(Solids, BoxesStackedOnBoxesAreNumberedFromTheBottomUp)
{
    Snapper* bottom = Solid("Box3D");
    Snapper* middle = Solid("Box3D");
    Snapper* top = Solid("Box3D");
    // Each box's left handle meets the left attach of the box below.
    const EnumSym group = GetAttachZGroup(FindAttach(bottom, &zn::left));
    // The z-group taken from the bottom box serves both joins, as all three boxes are of the same
    // class.
    Join(middle, &zn::left, bottom, group);
    Join(top, &zn::left, middle, group);
    ASSERT_EQ(GetSnapNameConnect(middle, &zn::left), bottom);
    ASSERT_EQ(GetAttachNameConnect(bottom, &zn::left), middle);
    // Called on the top box, yet it must number the whole chain: the bottom gets 1, however many
    // boxes are above it.
    OrderBox3DStack(top);
    EXPECT_EQ(GetObjLayer2(bottom), 1);
    EXPECT_EQ(GetObjLayer2(middle), 2);
    EXPECT_EQ(GetObjLayer2(top), 3);
    // Each stands on the one below.
    UpdateBox3DElevation(middle);
    EXPECT_NEAR(Real(middle, &zp::z), -0.5, 1e-12);
    UpdateBox3DElevation(top);
    EXPECT_NEAR(Real(top, &zp::z), -1.0, 1e-12);
    EXPECT_EQ(Real(top, &sp::VRotY), 0);
}

TEST_F(Solids, ABoxFollowsTheSlopeItIsConnectedTo)
{
    SnapperClass* rampClass =
        NewSnapperClass("ModelTest", "Ramp", nullptr, NewGRect(0, 0, 2, 1), nullptr);
    // The ramp's height under the box is interpolated between its edges and negated, as z points
    // down: for 0.2 to 1.0 over width 4, at 2 along, 0.2 + 0.8 * 2 / 4 = 0.6, so z is -0.6. The
    // tilt is the arctangent of rise over width, here 0.8 / 4, in radians, and turns negative when
    // the left edge is the higher.
    const struct {
        double left, right, width, along;
        double z, tilt;
    } cases[] = {
        {0, 1, 2, 0.5, -0.25, std::atan(0.5)},
        {0.2, 1.0, 4, 2, -0.6, std::atan(0.2)},
        {1, 0, 2, 1, -0.5, std::atan(-0.5)},
    };
    for (const auto& c : cases) {
        Snapper* ramp = Place(rampClass, 0, 0, 0, 4);
        PutRealProp(ramp, &sp::LeftTopZ, c.left);
        PutRealProp(ramp, &sp::RightTopZ, c.right);
        PutRealProp(ramp, &zcs::width, c.width);
        PutRealProp(ramp, &zcs::depth, 1);
        // The box's centre 'along' from the ramp's left-edge middle (0, 0.5).
        Snapper* box = Solid("Box3D", c.along - 0.35, 0.5 - 0.25);
        Join(box, &zn::center2, ramp, &zg::center);
        UpdateBox3DElevation(box);
        EXPECT_NEAR(Real(box, &zp::z), c.z, 1e-9) << c.left << " " << c.right;
        EXPECT_NEAR(Real(box, &sp::VRotY), c.tilt, 1e-12);
        RemoveFromAllViews(box);
        RemoveFromAllViews(ramp);
    }
    // Nothing connected: the elevation stays, the tilt goes.
    Snapper* box = Solid("Box3D");
    // Both values start away from zero, so keeping the one and clearing the other can be told
    // apart.
    PutRealProp(box, &zp::z, -0.4);
    PutRealProp(box, &sp::VRotY, 0.3);
    UpdateBox3DElevation(box);
    EXPECT_EQ(Real(box, &zp::z), -0.4);
    EXPECT_EQ(Real(box, &sp::VRotY), 0);
}

// The bounds of a body in the kit: its vertices through its own transform.
void BodyBounds(LtHandle h, Vec3* lo, Vec3* hi)
{
    *lo = {1e9, 1e9, 1e9};
    *hi = {-1e9, -1e9, -1e9};
    KitObject* body = Scene().Find(h);
    ASSERT_NE(body, nullptr);
    const Mat4 m = Scene().MatrixOf(h);
    for (const auto& v : body->vertices) {
        const Vec3 p = Apply(m, {v[0], v[1], v[2]});
        for (int i = 0; i < 3; i++) {
            (*lo)[i] = std::min((*lo)[i], p[i]);
            (*hi)[i] = std::max((*hi)[i], p[i]);
        }
    }
}

TEST_F(Solids, EachSolidGivesItsBodyAtItsElevation)
{
    // With z down, lo[2] is the top of the body and hi[2] its underside: at z -0.3 the box spans
    // -0.8 to -0.3. In the plan it grows from its placed corner, from 1 to 1.7 and from 2 to 2.5.
    const struct {
        const char* klass;
        double x, y, z;
        Vec3 lo, hi;  // the body's box in the kernel's frame (z down)
    } cases[] = {
        {"Box3D", 1, 2, 0, {1, 2, -0.5}, {1.7, 2.5, 0}},
        {"Box3D", 1, 2, -0.3, {1, 2, -0.8}, {1.7, 2.5, -0.3}},
    };
    for (const auto& c : cases) {
        Snapper* solid = Solid(c.klass, c.x, c.y);
        PutRealProp(solid, &zp::z, c.z);
        const auto h = static_cast<LtHandle>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(solid, kSlotGet3D)(solid, 4));
        // A zero handle means no body, and the bounds below cannot be read without one, so this
        // stops the test.
        ASSERT_NE(h, 0u) << c.klass;
        Vec3 lo, hi;
        BodyBounds(h, &lo, &hi);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5) << c.klass << " " << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5) << c.klass << " " << i;
        }
        RemoveFromAllViews(solid);
    }
    // Every solid gives a body, dressed in its surface.
    for (const char* name : {"Box3D", "Cylinder3D", "Sphere3D", "Torus3D", "Cone3D"}) {
        Snapper* solid = Solid(name);
        const auto h = static_cast<LtHandle>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(solid, kSlotGet3D)(solid, 4));
        // A solid without a body is reported by name, and the remaining kinds are still tried.
        EXPECT_NE(h, 0u) << name;
        RemoveFromAllViews(solid);
    }
}

TEST_F(Solids, ATurnedBoxTurnsItsBody)
{
    // Turned 90 degrees about its long axis the 0.5 high box lies 0.5 deep and 0.5 high.
    Snapper* box = Solid("Box3D");
    PutRealProp(box, &sp::RotateX, 90);
    const auto h =
        static_cast<LtHandle>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(box, kSlotGet3D)(box, 4));
    Vec3 lo, hi;
    BodyBounds(h, &lo, &hi);
    // Extents are compared rather than positions, so the point the body turns about does not
    // matter. Turning about X leaves the 0.7 side along X; a turn about Y or Z would move it to
    // another axis.
    EXPECT_NEAR(hi[0] - lo[0], 0.7, 1e-5);
    EXPECT_NEAR(hi[1] - lo[1], 0.5, 1e-5);
    EXPECT_NEAR(hi[2] - lo[2], 0.5, 1e-5);
    // The X turn is undone first, so the next body shows the Z turn alone: 0.7 and 0.5 change
    // places in the plan and the height stays.
    PutRealProp(box, &sp::RotateX, 0);
    PutRealProp(box, &sp::RotateZ, 90);
    // The body is asked for again after the change, and the bounds are read from this new handle.
    const auto turned =
        static_cast<LtHandle>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(box, kSlotGet3D)(box, 4));
    BodyBounds(turned, &lo, &hi);
    EXPECT_NEAR(hi[0] - lo[0], 0.5, 1e-5);
    EXPECT_NEAR(hi[1] - lo[1], 0.7, 1e-5);
    EXPECT_NEAR(hi[2] - lo[2], 0.5, 1e-5);
}

}  // namespace
