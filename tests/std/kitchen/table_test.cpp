// The kitchen table, its leaf and chairs, the fan, and what stands on tables: sizes and their
// steps, the leaf's shape from the pointer's side, the chair lines a leaf takes, the stretches a
// chair or leaf refuses, the size dialog's walk, stand-on heights, lights in the object's own
// frame, article lines and the 3D bodies.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/toolboxscale.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/acc/table.h"
#include "std/kitchen/acc/tableware.h"
#include "std/kitchen/cabinets/lights.h"
#include "std/kitchen/init.h"
#include "std/kitchen/popup/table.h"
#include "std/kitchen/symbols.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/std/kitchen/kitchenfixture.h"
#include "tests/std/kitchen/meshkit.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;
using namespace kitchentest;
constexpr double kPi = 3.141592653589793;

// Helpers for the tests below. Slots are called as soon as they are looked up, so a helper must be
// used on an object whose class fills that slot. Heights count downwards: what lies above the
// floor has a negative z.
class Table : public KitchenTest {
protected:
    // The object's snap put on the attach of the other at the attach's first angle, connected.
    static void Join(Snapper* obj, EnumSym snapName, Snapper* other, Attach* attach, PointValue at)
    {
        // A failed ASSERT leaves this helper, not the test that called it. The objects then stay
        // unconnected and the caller's next checks run on them, so the first failure reported is
        // the one to read.
        ASSERT_NE(attach, nullptr);
        Snap* snap = FindSnap(obj, snapName);
        ASSERT_NE(snap, nullptr);
        // The move runs between the begin and end of an animation, as a drag with the mouse would.
        // The connection is made afterwards, when the snap already lies on the attach, and in the
        // attach's own z group.
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        SnapToAttach(obj, snap, attach, GetAttachAngleOf(attach), at);
        EndAnimation(obj);
        ConnectSnap(obj, other, snap, GetAttachZGroup(attach));
    }
    static double GetAttachAngleOf(Attach* a)
    {
        // A line attach has one angle of its own, while a point attach carries a list, of which
        // the first is taken. The cast below is unchecked, so lines must have left before it.
        if (IsAttachLine(a)) return GetAttachLineAngle(a);
        auto* data = static_cast<AttachPointData*>(a->geometry);
        // A point without data or without angles counts as 0, so the object is then snapped
        // unturned.
        return data && data->snapAngles ? data->snapAngles->angle : 0;
    }
    static Attach* Point(Snapper* obj, EnumSym name)
    {
        // The first match wins, and a name that isn't there gives null, which Join turns into a
        // failure.
        for (Attach* a = obj->attach; a; a = a->next)
            if (AttachKindOf(a) == kAttachPoint && GetAttachName(a) == name) return a;
        return nullptr;
    }
    static Attach* Line(Snapper* obj, EnumSym name)
    {
        // Whatever is not a point attach counts as a line here. The two searches therefore never
        // return the same attach, even where a point and a line share a name.
        for (Attach* a = obj->attach; a; a = a->next)
            if (AttachKindOf(a) != kAttachPoint && GetAttachName(a) == name) return a;
        return nullptr;
    }
    static intptr_t Stretchable(Snapper* table, EnumSym snap)
    {
        // Zero means that the object refuses to be stretched at this snap, anything else that it
        // allows it. The tests compare with 0 for that reason and not with 1.
        return ObjSlot<intptr_t (*)(Snapper*, Snap*)>(table, kStdStretchable)(
            table, FindSnap(table, snap));
    }
    static double StandOn(Snapper* obj, PointValue local = {0, 0})
    {
        // The point is in the object's own frame and matters where the height varies over the
        // object, as in a bowl. The answer is a global z, so an object's own z is already in it.
        return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, local);
    }
    static void Drop(Snapper* obj)
    {
        // The slot wants a drawing position, so the object's origin is transformed first. The
        // object is dropped where it already stands and only its z is under test.
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDrop)(obj, TransformObjPos(obj, {0, 0}));
    }
};

// The surface hook's lambda captures nothing and reads the height from here, so a test sets the
// surface by assigning to this before the drop.
double gSurface = 0;

// The default table, the table's steps through the size dialog's limits (depth in steps of 0.2
// from 0.4, width in centimetres, held between its minimum and maximum), and a table dropped on a
// drawn floor surface or on the floor.
TEST_F(Table, SizesGoByTheTablesStepsAndLimits)
{
    Snapper* t = Put("Table1");
    EXPECT_NEAR(GetRealProp(t, &zcs::width), 1.2, 1e-12);
    EXPECT_NEAR(GetRealProp(t, &zcs::depth), 0.8, 1e-12);
    EXPECT_NEAR(StandOn(t), -0.75, 1e-12);
    // Depths halfway between two steps are pinned as they come out: 0.9 goes up to 1.0 and 1.1 up
    // to 1.2, but 0.5 goes down to 0.4. Width 1.234 becomes 1.23, while 0.5 and 2.5 end at the
    // limits 0.8 and 2.0. A size of zero gives the smallest table, 0.8 by 0.4.
    const struct {
        double w, d, wantW, wantD;
    } cases[] = {
        {1.2, 0.9, 1.2, 1.0}, {1.2, 0.5, 1.2, 0.4}, {1.234, 0.8, 1.23, 0.8}, {0.5, 0.8, 0.8, 0.8},
        {2.5, 1.3, 2.0, 1.2}, {1.5, 1.1, 1.5, 1.2}, {0.0, 0.0, 0.8, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.d);
        // A new table for each case, so that no result leans on the size the case before left
        // behind.
        Snapper* table = Put("Table1");
        ApplyKitchenTableSize(table, c.w, c.d);
        EXPECT_NEAR(GetRealProp(table, &zcs::width), c.wantW, 1e-9);
        EXPECT_NEAR(GetRealProp(table, &zcs::depth), c.wantD, 1e-9);
        // The handles went with the size.
        EXPECT_NEAR(FindSnap(table, &zn::right)->p.x, c.wantW, 1e-9);
        // The snaps are in the table's own frame with its origin at a corner, so the right one's x
        // is the width and the lower one's y the depth.
        EXPECT_NEAR(FindSnap(table, &zn::down)->p.y, c.wantD, 1e-9);
    }
    // First a surface level with the floor, then one 0.15 above it. The dropped object must take
    // the surface's height as its z.
    for (double surface : {0.0, -0.15}) {
        gSurface = surface;
        SetSurfaceBelowHooks(SurfaceBelowHooks {[](Snapper*, PointValue) { return gSurface; }});
        for (const char* name : {"Table1", "Chair1"}) {
            Snapper* obj = Put(name, 1, 1);
            Drop(obj);
            EXPECT_NEAR(GetRealPropOrZero(obj, &zp::z), surface, 1e-12) << name;
        }
    }
}

// The leaf's radius is half the edge it joins; raised with the pointer beyond the edge farther
// than two thirds of the radius (also straight out from it), folded nearer or on the table's
// side; the same on a turned table.
TEST_F(Table, TheLeafTakesItsRadiusAndSideFromTheEdgeAndPointer)
{
    Snapper* t = Put("Table1", 2, 1);
    // The left and right edges run along the depth, 0.8 / 2 = 0.4, the upper and lower ones along
    // the width, 1.2 / 2 = 0.6.
    const struct {
        EnumSym name;
        double radius;
    } edges[] = {{&zn::left2, 0.4}, {&zn::right2, 0.4}, {&zn::up2, 0.6}, {&zn::down2, 0.6}};
    for (const auto& e : edges) EXPECT_NEAR(GetTableEdgeRadius(Point(t, e.name)), e.radius, 1e-12);
    // No attach at all is allowed and gives a radius of 0.
    EXPECT_EQ(GetTableEdgeRadius(nullptr), 0);
    // The edge faces outwards at rot + phi, and with radius 0.4 the limit is 0.267 from the edge's
    // point. The distance is the full one, not just its outward share: (0.01, 0.3) is 0.3002 away
    // and raises the leaf though it is barely past the edge, (-0.01, 0.3) is as far but on the
    // table's side. (0.2, 0.1) is 0.224 away, so the leaf stays folded.
    const struct {
        double rot, phi, dx, dy;
        int32_t up;
    } cases[] = {
        {0, 0, 0.3, 0, 1},       {0, 0, 0.25, 0, 0},       {0, 0, -0.5, 0, 0},
        {0, 0, 0.3, 0.25, 1},    {0, kPi, -0.3, 0, 1},     {0, kPi, 0.3, 0, 0},
        {kPi / 2, 0, 0, 0.3, 1}, {kPi / 2, 0, 0.3, 0, 0},  {kPi / 2, 3 * kPi / 2, 0.3, 0, 1},
        {0, kPi / 2, 0, 0.3, 1}, {0, kPi / 2, 0, -0.3, 0}, {0, 0, 0.2, 0.1, 0},
        {0, 0, 0.3, 0.31, 1},    {0, 0, 0.01, 0.3, 1},     {0, 0, -0.01, 0.3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rot << " " << c.phi << " " << c.dx << "," << c.dy);
        // Away from the origin, so that an answer worked out from the pointer alone, without the
        // difference to P, would fail.
        const PointValue P {3, 4};
        EXPECT_EQ(IsLeafRaisedAt(P, {P.x + c.dx, P.y + c.dy}, c.rot, c.phi, 0.4), c.up);
    }
}

// A leaf on a side takes that side's chair line; a folded leaf offers no chair curve; a raised
// one does, round its rim.
TEST_F(Table, ALeafTakesTheChairLineOfItsSide)
{
    Snapper* t = Put("Table1");
    // Before any leaf is joined the four chair lines are active, so an inactive one further down
    // is the leaf's doing.
    for (EnumSym side : {&zn::left, &zn::right, &zn::up, &zn::down})
        EXPECT_TRUE(IsAttachActive(Line(t, side)));
    Snapper* leaf = Put("Table1Edge", 2, 0.4);
    // (1.2, 0.4) is the middle of the right edge of a table 1.2 by 0.8 standing at the origin.
    Join(leaf, &zn::left, t, Point(t, &zn::right2), MakePoint(1.2, 0.4));
    EXPECT_EQ(GetAttachNameConnect(t, &zn::right2), leaf);
    // This must follow the joining: the lines are switched by what is connected at the time of the
    // call.
    UpdateTableAttaches(t);
    const struct {
        EnumSym side;
        bool active;
    } want[] = {{&zn::left, true}, {&zn::right, false}, {&zn::up, true}, {&zn::down, true}};
    for (const auto& w : want) EXPECT_EQ(IsAttachActive(Line(t, w.side)) != 0, w.active);
    Attach* rim = Line(leaf, &zn::right);
    ASSERT_NE(rim, nullptr);
    EXPECT_TRUE(IsAttachActive(rim));
    // The property alone is not enough, the leaf is reshaped before its rim is looked at again.
    // The same attach pointer is read before and after, so the test also counts on reshaping to
    // keep that attach.
    PutProp(leaf, &zp::IsUp, 0);
    ReshapeObj(leaf);
    EXPECT_FALSE(IsAttachActive(rim));
}

// A chair holds the table at its size; a leaf on the left holds the depth, not the width.
TEST_F(Table, ChairsAndLeavesBlockTheirStretches)
{
    Snapper* free = Put("Table1");
    // The free table is the measure for the two others: it can be stretched at the same four
    // snaps.
    for (EnumSym s : {&zn::left, &zn::right, &zn::up, &zn::down})
        EXPECT_NE(Stretchable(free, s), 0);
    Snapper* seated = Put("Table1", 3, 0);
    Snapper* chair = Put("Chair1", 3.5, -1);
    // One chair on one side is enough to hold the table on all four, since either size would move
    // a chair line or its ends.
    Join(chair, &zn::center, seated, Line(seated, &zn::up), MakePoint(3.6, -0.05));
    for (EnumSym s : {&zn::left, &zn::right, &zn::up, &zn::down})
        EXPECT_EQ(Stretchable(seated, s), 0);
    Snapper* leafed = Put("Table1", 6, 0);
    Snapper* leaf = Put("Table1Edge", 5, 0.4);
    Join(leaf, &zn::left, leafed, Point(leafed, &zn::left2), MakePoint(6, 0.4));
    // The upper and lower snaps change the depth, which is the length of the edge the leaf hangs
    // on and sets its radius. The left and right ones change the width and leave that edge as long
    // as it was.
    EXPECT_EQ(Stretchable(leafed, &zn::up), 0);
    EXPECT_EQ(Stretchable(leafed, &zn::down), 0);
    EXPECT_NE(Stretchable(leafed, &zn::left), 0);
    EXPECT_NE(Stretchable(leafed, &zn::right), 0);
    EXPECT_EQ(Stretchable(leaf, &zn::left), 0) << "a connected leaf stretched";
}

// The dialog's walk over the drawing: only tables without connections change.
TEST_F(Table, TheSizeGoesToTheUnconnectedTablesOnly)
{
    Snapper* a = Put("Table1", 0, 0);
    Snapper* b = Put("Table1", 3, 0);
    Snapper* seated = Put("Table1", 6, 0);
    Snapper* chair = Put("Chair1", 6.5, -1);
    Join(chair, &zn::center, seated, Line(seated, &zn::up), MakePoint(6.6, -0.05));
    Snapper* leafed = Put("Table1", 9, 0);
    Join(Put("Table1Edge", 8, 0.4), &zn::left, leafed, Point(leafed, &zn::left2),
         MakePoint(9, 0.4));
    Snapper* notTable = Put("Chair1", 12, 0);
    // Both sizes lie on a step and within the limits, so they must arrive unchanged and any other
    // value in a table means it was passed over.
    ApplyKitchenTableSizeToArea("All", 1.5, 1.0);
    // The seated and the leafed table keep the default size, and the chair, which has a width and
    // depth too, keeps its own.
    const struct {
        Snapper* obj;
        double w, d;
    } want[] = {{a, 1.5, 1.0},
                {b, 1.5, 1.0},
                {seated, 1.2, 0.8},
                {leafed, 1.2, 0.8},
                {notTable, 0.4, 0.35}};
    for (const auto& w : want) {
        EXPECT_NEAR(GetRealProp(w.obj, &zcs::width), w.w, 1e-9);
        EXPECT_NEAR(GetRealProp(w.obj, &zcs::depth), w.d, 1e-9);
    }
    EXPECT_EQ(IsTable1(a), 1);
    EXPECT_EQ(IsTable1(chair), 0);
    // Null is a valid question and is answered with no.
    EXPECT_EQ(IsTable1(nullptr), 0);
}

// What stands on each thing: dropped on it, an object takes its answer as its z.
TEST_F(Table, EachThingAnswersWhereWhatIsPutOnItStands)
{
    // The answer is the object's z less the height of the place things stand on: the leaf at -0.1
    // gives -0.1 - 0.75 = -0.85. A bowl's depends on the point, 0.02 up at 0.15 from the middle
    // and 0.01 at 0.1. The bottles give back their own z, as nothing stands on top of them.
    const struct {
        const char* name;
        double z, local, want;
    } cases[] = {
        {"Table1", 0, 0, -0.75},
        {"Table1Edge", -0.1, 0, -0.85},
        {"Chair1", 0, 0, -0.5},
        {"MicroMachine", 0, 0, -0.235},
        {"MicroMachine", -0.93, 0, -1.165},
        {"SmallCoffeeCup", -0.8, 0, -0.85},
        {"SmallCoffeeCupPlate", -0.8, 0, -0.803},
        {"KitchenTray", -0.75, 0, -0.755},
        {"Bowl", -0.75, 0.15, -0.77},
        {"Bowl", -0.75, 0.1, -0.76},
        {"Bowl2", 0, 0, -0.003 * std::cos(10 * kPi / 180)},
        {"BeerBottle", -0.75, 0, -0.75},
        {"SodaBottle", -0.2, 0, -0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.local);
        Snapper* obj = Put(c.name, 20, 20);
        // The z is set directly and not by a drop, so that the answer is tested apart from
        // whatever lies below.
        PutRealProp(obj, &zp::z, c.z);
        EXPECT_NEAR(StandOn(obj, {c.local, 0}), c.want, 1e-12);
    }
    // Dropped on what is under them.
    Snapper* table = Put("Table1", 0, 0);
    // The order counts from here on: a thing must be in place before what is to stand on it is
    // dropped. The glass has both table and tray beneath it and must take the tray's -0.755, not
    // the table's -0.75.
    Snapper* tray = Put("KitchenTray", 0.3, 0.2);
    Drop(tray);
    EXPECT_NEAR(GetRealProp(tray, &zp::z), -0.75, 1e-12);
    Snapper* glass = Put("VessaRedWineGlass", 0.45, 0.35);
    Drop(glass);
    EXPECT_NEAR(GetRealProp(glass, &zp::z), -0.755, 1e-12) << "the glass is not on the tray";
    Snapper* saucer = Put("SmallCoffeeCupPlate", 0.9, 0.5);
    Drop(saucer);
    // The saucer settles 0.001 above the table top, and its own 0.003 then puts the cup at -0.751
    // - 0.003 = -0.754.
    EXPECT_NEAR(GetRealProp(saucer, &zp::z), -0.751, 1e-12);
    Snapper* cup = Put("SmallCoffeeCup", 0.9, 0.5);
    Drop(cup);
    EXPECT_NEAR(GetRealProp(cup, &zp::z), -0.754, 1e-12) << "the cup is not on its saucer";
    Snapper* micro = Put("MicroMachine", 5, 5);
    PutRealProp(micro, &zp::z, -0.93);
    Snapper* onMicro = Put("CoffeeCup", 5.2, 4.9);
    Drop(onMicro);
    EXPECT_NEAR(GetRealProp(onMicro, &zp::z), -0.93 - 0.235, 1e-12);
    (void)table;
}

TEST_F(Table, BowlsHaveTwoSizes)
{
    // The middle, 0.25, goes to the larger bowl, and so does a value short of it by a mere 1e-11,
    // so rounding noise can't tip the choice. The radii are compared exactly because one of two
    // constants comes back.
    const struct {
        double wanted, radius;
    } cases[] = {{0.24, 0.2}, {0.2, 0.2}, {0.25, 0.3}, {0.25 - 1e-11, 0.3},
                 {0.26, 0.3}, {0.1, 0.2}, {0.4, 0.3}};
    for (const auto& c : cases) EXPECT_EQ(LimitBowlRadius(c.wanted), c.radius) << c.wanted;
    Snapper* bowl = Put("Bowl");
    double r = 0.26;
    // The slot works in place: the wanted radius goes in through the pointer and the allowed one
    // comes back in the same variable.
    ObjSlot<void (*)(Snapper*, double*)>(bowl, kStdLimitRadius)(bowl, &r);
    EXPECT_EQ(r, 0.3);
}

// The fan's two lights a quarter of its width either side of its middle and a quarter of its
// depth towards the front; the candlestick's seven over its bar: both in the object's own frame.
TEST_F(Table, LightsSitInTheObjectsOwnFrame)
{
    for (double rot : {0.0, kPi / 2}) {
        SCOPED_TRACE(rot);
        Snapper* fan = Put("CabinetFan1", 2, 3, rot);
        CabinetLight l[2] = {};
        ASSERT_EQ(GetCabinetLights(fan, l, 2), 2);
        // The fan is 0.6 wide and 0.38 deep, so (0.3, 0.19) is its middle, and 0.15 and 0.095 are
        // the quarters.
        const PointValue c = TransformObjPos(fan, {0.3, 0.19});
        const double c0 = std::cos(rot), s0 = std::sin(rot);
        const double along[2] = {-0.15, 0.15};
        for (int i = 0; i < 2; i++) {
            // The offset is turned with the fan: (-0.15, 0.095) stays as it is at rot 0 and
            // becomes (-0.095, -0.15) after a quarter turn.
            EXPECT_NEAR(l[i].x, c.x + along[i] * c0 - 0.095 * s0, 1e-9);
            EXPECT_NEAR(l[i].y, c.y + along[i] * s0 + 0.095 * c0, 1e-9);
            EXPECT_NEAR(l[i].z, -1.49, 1e-12);
            EXPECT_NEAR(l[i].tz, 3.13, 1e-12);
            EXPECT_NEAR(l[i].cone, 100 * kPi / 180, 1e-12);
            EXPECT_NEAR(l[i].intensity, 0.3, 1e-12);
        }
        Snapper* candles = Put("CandleStick", 1, 1, rot);
        CandleLight cl[7] = {};
        // A candlestick that is off gives no lights, even with room for seven. It is asked again
        // once LightOn and its z are set.
        EXPECT_EQ(GetCandleLights(candles, cl, 7), 0) << "lit while off";
        PutProp(candles, &zp::LightOn, 1);
        PutRealProp(candles, &zp::z, -0.75);
        ASSERT_EQ(GetCandleLights(candles, cl, 7), 7);
        // Heights over the candlestick's z, subtracted below because up is negative. They mirror
        // about the middle flame, which is lower than its two neighbours. Six decimals are given,
        // hence the wider 1e-6 in the z check.
        const double below[7] = {0.153324, 0.205649, 0.257973, 0.180824,
                                 0.257973, 0.205649, 0.153324};
        for (int i = 0; i < 7; i++) {
            // The flames are 0.055 apart, from -0.165 to 0.165, with the fourth at x = 0.
            const double x = -0.22 + (i + 1) * 0.055, y = -0.015;
            EXPECT_NEAR(cl[i].x, 1 + x * c0 - y * s0, 1e-9);
            EXPECT_NEAR(cl[i].y, 1 + x * s0 + y * c0, 1e-9);
            EXPECT_NEAR(cl[i].z, -0.75 - below[i], 1e-6);
            EXPECT_NEAR(cl[i].intensity, 0.3, 1e-12);
        }
    }
}

// The toolbox pictures: enlarged at 800 pixels, as built at 801; the cups always doubled.
TEST_F(Table, ToolboxPicturesGrowOnSmallScreens)
{
    // The screen width only decides whether to enlarge. The factor is used as given and not worked
    // out from the width: 640 with 4 gives 4.
    const struct {
        int width;
        double scale, want;
    } cases[] = {{800, 1.5, 1.5}, {801, 1.5, 1.0}, {800, 2, 2}, {801, 2, 1.0}, {640, 4, 4}};
    for (const auto& c : cases) {
        Graph* g = ScaleToolboxShapeForScreen(NewGraph(), c.scale, c.width);
        EXPECT_EQ(GetGraphScale(g), c.want) << c.width << " " << c.scale;
        // The graph handed back is the test's to delete, here as well as with the toolbox slot
        // below.
        DeleteGraph(g);
    }
    for (const char* name : {"SmallCoffeeCup", "SmallCoffeeCupPlate"}) {
        Snapper* cup = Put(name);
        Graph* g = ObjSlot<Graph* (*)(Snapper*)>(cup, kStdToolboxShape)(cup);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(GetGraphScale(g), 2.0) << name;
        DeleteGraph(g);
    }
}

// The components listed, their notes left out.
std::map<std::string, double> Components(const std::vector<Snapper*>& objs)
{
    std::map<std::string, double> out;
    // The component is the part of the key before the first '|'; a key without one is taken whole.
    // Adding up joins lines that differ in their notes alone.
    for (const auto& [key, n] : Parts(objs)) out[key.substr(0, key.find('|'))] += n;
    return out;
}

// Class names, not component names. Both listing tests place each of these once, so a new entry
// here needs its row in the map wanted below.
const char* const kListed[] = {"Table1",
                               "Table1Edge",
                               "Chair1",
                               "CabinetFan1",
                               "FruitBowl",
                               "DrinkGlas",
                               "CoffeeCup",
                               "SilverCup",
                               "CoffeeMachine",
                               "MicroMachine",
                               "PlateWithForkAndKnife",
                               "VessaShotGlass",
                               "VessaWhiteWineGlass",
                               "VessaRedWineGlass",
                               "VessaBeerGlass",
                               "VessaCognacGlass",
                               "VessaChampagneGlass",
                               "VessaMartiniGlass",
                               "VessaBeerMugGlass",
                               "WineBottle",
                               "BeerBottle",
                               "SodaBottle",
                               "CandleStick",
                               "SmallCoffeeCup",
                               "SmallCoffeeCupPlate",
                               "Bowl",
                               "Bowl2",
                               "KitchenTray"};

// Without the shipped component table nothing is listed.
TEST_F(Table, NoComponentRowNoArticleLine)
{
    std::vector<Snapper*> objs;
    for (const char* name : kListed) objs.push_back(Put(name, 30, 30));
    EXPECT_TRUE(Components(objs).empty());
}

using TableParts = KitchenPartsTest;

// With it, one line per component, equal things counted on one line.
TEST_F(TableParts, EachThingListsItsComponent)
{
    std::vector<Snapper*> objs;
    for (const char* name : kListed) objs.push_back(Put(name, 30, 30));
    // A second chair, so that one line has to count to 2.
    objs.push_back(Put("Chair1"));
    // Some components have a name other than their class: Chair1 is listed as Chair, DrinkGlas as
    // Glas, SmallCoffeeCup as CupSmall.
    const std::map<std::string, double> want = {{"Table1", 1},
                                                {"Table1Edge", 1},
                                                {"Chair", 2},
                                                {"CabinetFan1", 1},
                                                {"FruitBowl", 1},
                                                {"Glas", 1},
                                                {"Cup", 1},
                                                {"SilverCup", 1},
                                                {"CoffeeMachine", 1},
                                                {"MicroMachine", 1},
                                                {"Plate", 1},
                                                {"VessaShotGlass", 1},
                                                {"VessaWhiteWineGlass", 1},
                                                {"VessaRedWineGlass", 1},
                                                {"VessaBeerGlass", 1},
                                                {"VessaCognacGlass", 1},
                                                {"VessaChampagneGlass", 1},
                                                {"VessaMartiniGlass", 1},
                                                {"VessaBeerMugGlass", 1},
                                                {"WineBottle", 1},
                                                {"BeerBottle", 1},
                                                {"SodaBottle", 1},
                                                {"CandleStick", 1},
                                                {"CupSmall", 1},
                                                {"CupPlate", 1},
                                                {"Bowl", 1},
                                                {"Bowl2", 1},
                                                {"KitchenTray", 1}};
    // The whole maps are compared, so a component too many fails the test just like one missing.
    EXPECT_EQ(Components(objs), want);
}

// ---- bodies ----

class TableBodies : public Table {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and the scene kit on top of it; TearDown takes them away
        // the other way round.
        Table::SetUp();
        ResetSceneKit();
        UseRealKit();
        SetExportFaceting3D();
        std::filesystem::create_directories(kOut);
    }
    void TearDown() override
    {
        RemoveSceneKit();
        Table::TearDown();
    }
    const std::filesystem::path kOut = std::filesystem::path(ZR_KITCHEN_ARTIFACTS) / "kitchen3d";
};

// Table, leaf and chair fill their plan outlines from the floor to their heights, closed; the
// table's volume is its top and four legs.
TEST_F(TableBodies, TableLeafAndChairStandInTheirOutlines)
{
    // The legs are 0.72 long, the table's 0.75 less the 0.03 of its top, so they end at its
    // underside and nothing is counted twice: 0.0288 + 0.0072 = 0.036.
    const double top = 1.2 * 0.8 * 0.03, legs = 4 * 0.05 * 0.05 * 0.72;
    struct Case {
        const char* name;
        double lo[3], hi[3], volume;
    };
    // A volume of 0 means that none is worked out: the check is skipped and the measured volume
    // goes to the file. The lower z is the top of the body, as up is negative. The chair reaches a
    // little past its origin in x and y.
    const Case cases[] = {
        {"Table1", {2, 3, -0.75}, {3.2, 3.8, 0}, top + legs},
        {"Chair1", {2 - 0.0175, 3 - 0.035, -1.0}, {2.4, 3.35, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Put(c.name, 2, 3);
        const Mesh m = Export(obj, 0);
        // An export that fails gives a mesh without faces, which doesn't count as watertight and
        // so fails here too.
        EXPECT_TRUE(Watertight(m));
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(m.lo[i], c.lo[i], 1e-6) << i;
            EXPECT_NEAR(m.hi[i], c.hi[i], 1e-6) << i;
        }
        if (c.volume > 0) {
            EXPECT_NEAR(Volume(m), c.volume, 1e-7);
        }
        WriteFiles(kOut, c.name, m, c.volume > 0 ? c.volume : Volume(m));
    }
    // The raised leaf: a half disc of its radius at the table's height, 24 chords.
    Snapper* leaf = Put("Table1Edge", 0, 0);
    const Mesh m = Export(leaf, 0);
    EXPECT_TRUE(Watertight(m));
    // 24 triangles from the centre, each r^2 / 2 * sin(pi / 24) with r^2 = 0.16, make 0.2506; the
    // true half disc would be 0.2513.
    const double halfDisc = 24 * 0.5 * 0.16 * std::sin(kPi / 24) + 0;
    EXPECT_NEAR(Volume(m), halfDisc * 0.03, 1e-7);
    EXPECT_NEAR(m.hi[0], 0.4, 1e-6);
    EXPECT_NEAR(m.hi[1], 0.8, 1e-6);
    EXPECT_NEAR(m.lo[2], -0.75, 1e-6);
    WriteFiles(kOut, "Table1Edge", m, halfDisc * 0.03);
}

// Surfaces of revolution: closed, standing on their z, a cup's body a frustum of 24 sides
// (k h / 3 (r1^2 + r1 r2 + r2^2) with k = 12 sin(2 pi / 24)) within 1 % of the round one.
TEST_F(TableBodies, VesselsAreClosedSurfacesOfRevolution)
{
    Snapper* cup = Put("SmallCoffeeCupPlate", 1, 1);
    PutRealProp(cup, &zp::z, -0.75);
    const Mesh m = Export(cup, 0);
    EXPECT_TRUE(Watertight(m));
    const double r1 = 0.025, r2 = 0.05, h = 0.003;
    // 12 sin(15 degrees) is 3.1058 against pi, a ratio of 0.9886. The facets thus lose about 1.1 %
    // of the round volume, which the 0.012 below leaves room for.
    const double k = 12 * std::sin(2 * kPi / 24);
    const double polygonal = k * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2);
    const double round = kPi * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2);
    // The export keeps floats.
    EXPECT_NEAR(Volume(m) / polygonal, 1, 1e-5);
    // Ratios and not differences, because the volume is only about 1.4e-5 and an absolute
    // tolerance would have to be tiny to mean anything.
    EXPECT_NEAR(Volume(m) / round, 1, 0.012);
    EXPECT_NEAR(m.hi[2], -0.75, 1e-6);
    EXPECT_NEAR(m.lo[2], -0.753, 1e-6);
    WriteFiles(kOut, "SmallCoffeeCupPlate", m, polygonal);
    for (const char* name :
         {"VessaRedWineGlass", "VessaBeerGlass", "WineBottle", "BeerBottle", "SmallCoffeeCup",
          "Bowl2", "KitchenTray", "MicroMachine", "CandleStick", "CabinetFan1"}) {
        SCOPED_TRACE(name);
        Snapper* obj = Put(name, 4, 4);
        // The fan keeps the z it was made with, so the check of its lowest point is left out below
        // as well.
        if (std::string(name) != "CabinetFan1") PutRealProp(obj, &zp::z, -0.75);
        const Mesh v = Export(obj, 0);
        EXPECT_TRUE(Watertight(v));
        // Watertight can't tell a body turned inside out as a whole, since its edges still pair
        // up. The sign of the volume does.
        EXPECT_GT(Volume(v), 0);
        if (std::string(name) != "CabinetFan1") {
            EXPECT_NEAR(v.hi[2], -0.75, 1e-6);
        }
        WriteFiles(kOut, name, v, Volume(v));
    }
}

}  // namespace
