// Snappers: creation from a class, the rotation rule, the refusal of NaN, transforms, layers,
// z-visibility and highlight, own graphs, and deletion with the 49 held records.
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "tests/support/model_fixture.h"

namespace {

using SnapperTest = ModelTest;

// Only addresses are kept and compared. The oldest of the deleted records is freed before the
// comparison, so an entry must not be followed from here.
std::vector<Snapper*> gHooked;
void NoteDelete(Snapper* obj) { gHooked.push_back(obj); }

TEST_F(SnapperTest, ANewObjectCopiesItsClassTemplates)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* obj = Make(klass, 0, 0, 0, 0x105);
    EXPECT_EQ(ObjClass(obj), klass);
    // The layer given was 0x105, of which the low byte is kept.
    EXPECT_EQ(GetObjLayer(obj), 5);
    EXPECT_EQ(GetObjLayer2(obj), 0xffff);
    EXPECT_EQ(IsZVisible(obj), -1);
    EXPECT_EQ(IsEdge(obj), 0);
    // No box has been computed yet; -1 is the mark for that.
    EXPECT_EQ(obj->boundBox.width, -1.0f);
    EXPECT_EQ(IsInView(obj), 0);
    EXPECT_EQ(GetObjViewLink(obj), nullptr);
    ASSERT_NE(obj->snap, nullptr);
    // The snaps are the object's own copies and point back to it. The attach record is a copy too,
    // but its info pointer is the one the class holds.
    EXPECT_NE(obj->snap, klass->snaps);
    EXPECT_EQ(obj->snap->obj, obj);
    ASSERT_NE(obj->attach, nullptr);
    EXPECT_EQ(obj->attach->obj, obj);
    EXPECT_EQ(obj->attach->info, klass->attaches->info);
    EXPECT_EQ(CountList(GetObjConnects(obj)), 0);
    EXPECT_EQ(IsFullyAlive(obj), 1);

    Snapper* edge = NewEdgeSnapper(klass, 0);
    EXPECT_EQ(IsEdge(edge), 1);
    EXPECT_EQ(IsEdge(nullptr), 0);
    DeleteSnapper(edge);

    // Without a class nothing is made: the caller gets nullptr and a report, so the result has to
    // be checked.
    EXPECT_EQ(NewSnapper(nullptr, 0), nullptr);
    EXPECT_TRUE(Reported("class not defined"));
}

TEST_F(SnapperTest, RotationIsNormalisedFromMinusEightPiOn)
{
    Snapper* obj = Make(MakeClass("Turn"));
    const double twoPi = 2 * kPi;
    // An angle outside the range gets 8 pi added and is then reduced by fmod with 2 pi. 100
    // becomes 125.13 and ends at about 5.752, and -0.5 ends at about 5.783.
    struct Case {
        double angle;
        double expected;
    } cases[] = {{7.0, 7.0 - twoPi}, {-0.5, twoPi - 0.5},
                 {twoPi, 0.0},       {-30, std::fmod(-30 + 8 * kPi, twoPi)},
                 {1.25, 1.25},       {100.0, std::fmod(100.0 + 8 * kPi, twoPi)}};
    for (const Case& c : cases) {
        SetObjRot(obj, c.angle);
        EXPECT_NEAR(GetObjRot(obj), c.expected, 1e-12) << c.angle;
    }
    // About -4.8673 stays negative below -8 pi.
    SetObjRot(obj, -30);
    EXPECT_NEAR(GetObjRot(obj), -30 + 8 * kPi, 1e-12);
    // fmod keeps the sign of its first operand, and -30 + 8 pi is still below zero. Code that
    // reads an angle cannot count on it being at least 0.
    EXPECT_LT(GetObjRot(obj), 0);

    // The same angle changes nothing, not even the box.
    SetObjRot(obj, 1.0);
    // A made-up width stands in for a cached box. It survives when the angle stays the same and is
    // replaced by -1 when the object really turns.
    obj->boundBox.width = 2.0f;
    SetObjRot(obj, 1.0);
    EXPECT_EQ(obj->boundBox.width, 2.0f);
    SetObjRot(obj, 1.5);
    EXPECT_EQ(obj->boundBox.width, -1.0f);
}

TEST_F(SnapperTest, ANaNPositionOrAngleIsRefusedAndThePreviousValueKept)
{
    Snapper* obj = Make(MakeClass("Steady"), 2, 3, 0.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One NaN coordinate refuses the whole move: the valid 1 beside it is not taken either, and
    // both old values stay.
    SetObjPos(obj, nan, 1);
    SetObjPos(obj, 1, nan);
    EXPECT_EQ(GetObjPos(obj).x, 2);
    EXPECT_EQ(GetObjPos(obj).y, 3);
    EXPECT_TRUE(Reported("SetObjPos: "));
    EXPECT_TRUE(Reported(" Steady to (NaN, NaN)"));
    // Emptied so that the next check can be met only by the report on the angle.
    Reports().clear();
    SetObjRot(obj, nan);
    EXPECT_EQ(GetObjRot(obj), 0.5);
    EXPECT_TRUE(Reported(" Steady to NaN"));
}

TEST_F(SnapperTest, TransformsBetweenLocalAndDrawingCoordinates)
{
    Snapper* obj = Make(MakeClass("Frame"), 1, 2, kPi / 2);
    // The object stands at (1, 2) with a quarter turn, which takes (x, y) to (-y, x). The local
    // point (2, -1) turns to (1, 2) and lands at (2, 4).
    struct Case {
        PointValue local;
        PointValue drawing;
    } cases[] = {{{1, 0}, {1, 3}}, {{0, 1}, {0, 2}}, {{0, 0}, {1, 2}}, {{2, -1}, {2, 4}}};
    for (const Case& c : cases) {
        PointValue d = TransformObjPos(obj, c.local);
        EXPECT_NEAR(d.x, c.drawing.x, 1e-12);
        EXPECT_NEAR(d.y, c.drawing.y, 1e-12);
        PointValue back = InverseTransformObjPos(obj, c.drawing);
        EXPECT_NEAR(back.x, c.local.x, 1e-12);
        EXPECT_NEAR(back.y, c.local.y, 1e-12);
        PointValue f =
            TransformObjFPos(obj, static_cast<float>(c.local.x), static_cast<float>(c.local.y));
        // The float variant is held to 1e-6 only, because its arguments have passed through single
        // precision.
        EXPECT_NEAR(f.x, c.drawing.x, 1e-6);
        EXPECT_NEAR(f.y, c.drawing.y, 1e-6);
    }
    // A vector is turned but not moved, so the object's position must not show up in the result.
    PointValue v = RotateObjFVector(obj, 1, 0);
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 1, 1e-12);
    // Turning to pi about (1, 1): the position (1, 2) seen at rotation pi/2 is (1, 0) from the
    // fixed point in the object's frame, which at pi lands at (0, 1).
    PointValue q = GetRotatedPosAboutPoint(obj, kPi, MakePoint(1, 1));
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
}

TEST_F(SnapperTest, TransformsHoldAtTinyAndHugeScales)
{
    // A quarter turn maps (x, y) to (-y, x): the expected points need no trigonometry.
    struct Case {
        PointValue position;
        PointValue local;
    } cases[] = {{{1e7, -3e7}, {2.5e-9, 1e-9}},
                 {{-4e-9, 7e-9}, {1e-9, -3e-9}},
                 {{1e12, 1e12}, {1e6, 2e6}},
                 {{0, 0}, {1e-300, 1e-300}}};
    Snapper* obj = Make(MakeClass("Scale"));
    for (const Case& c : cases) {
        SetObjPos(obj, c.position.x, c.position.y);
        SetObjRot(obj, kPi / 2);
        PointValue d = TransformObjPos(obj, c.local);
        // Rounding errors grow with the largest number involved, so the tolerance does too. In the
        // first case the sum is about 4e7 and allows 4e-8, more than the local point itself; a
        // fixed tolerance would be too strict there and meaningless at 1e-300.
        double scale = std::fabs(c.position.x) + std::fabs(c.position.y) + std::fabs(c.local.x) +
                       std::fabs(c.local.y);
        EXPECT_NEAR(d.x, c.position.x - c.local.y, scale * 1e-15) << c.position.x;
        EXPECT_NEAR(d.y, c.position.y + c.local.x, scale * 1e-15) << c.position.x;
        // The inverse starts from the computed point, so this measures the whole round trip.
        PointValue back = InverseTransformObjPos(obj, d);
        EXPECT_NEAR(back.x, c.local.x, scale * 1e-15);
        EXPECT_NEAR(back.y, c.local.y, scale * 1e-15);
    }
}

TEST_F(SnapperTest, LayersVisibilityAndHighlight)
{
    Snapper* obj = Make(MakeClass("Layered"));
    // The second layer keeps 16 bits and the first layer 8. Writing the first must leave the
    // second as it was.
    PutObjLayer2(obj, 0x12345);
    EXPECT_EQ(GetObjLayer2(obj), 0x2345);
    PutObjLayer(obj, 0x10b);
    EXPECT_EQ(GetObjLayer(obj), 0x0b);
    EXPECT_EQ(GetObjRealLayer(obj), 0x0b);
    EXPECT_EQ(GetObjLayer2(obj), 0x2345);

    // What the change queues for redraw is tested with the views.
    PutZVisible(obj, 0);
    EXPECT_EQ(IsZVisible(obj), 0);
    PutZVisible(obj, 1);
    PutZVisible(obj, 1);
    EXPECT_EQ(IsZVisible(obj), -1);

    SnapperClass* hidden = MakeClass("Hidden");
    SetClassHidden(hidden);
    Snapper* ghost = Make(hidden);
    EXPECT_EQ(IsZVisible(ghost), 0);
    // The class's hidden flag wins over the object's own setting: the object stays invisible after
    // being told to show.
    PutZVisible(ghost, 1);
    EXPECT_EQ(IsZVisible(ghost), 0);
    EXPECT_EQ(IsObjClassHidden(ghost), -1);
    EXPECT_EQ(IsObjClassShown(ghost), 0);

    obj->boundBox.width = 3.0f;
    // 2 has a zero low bit, so nothing changes and the cached box stays. 1 turns the highlight on,
    // which widens the box, so the cache must become stale.
    PutObjHighlight(obj, 2);
    EXPECT_EQ(IsObjHighlight(obj), 0);
    EXPECT_EQ(obj->boundBox.width, 3.0f);
    PutObjHighlight(obj, 1);
    EXPECT_EQ(IsObjHighlight(obj), -1);
    EXPECT_EQ(obj->boundBox.width, -1.0f);
}

TEST_F(SnapperTest, OwnGraphsAreCopiedReplacedAndFreedWithTheObject)
{
    Graph* shape = NewGRect(0, 0, 1, 2, &gd::Rect);
    SnapperClass* plain = NewSnapperClass(kPkg, "Plain", nullptr, shape, shape);
    Snapper* a = Make(plain);
    // A class without own graphs shares its nodes: the object answers with the very pointer the
    // class holds.
    EXPECT_EQ(GetObjGraph(a), shape);
    EXPECT_EQ(GetObjGraph2(a), shape);
    EXPECT_EQ(GetObjGraphNode(a, &gd::Rect), shape);
    EXPECT_EQ(GetObjGraphNode(a, &gd::Line), nullptr);

    SnapperClass* own = NewSnapperClass(kPkg, "Own", nullptr, CopyGraph(shape), nullptr);
    own->graph2 = own->graph;
    // The flag has to be set before Make, because the graphs are copied when the object is
    // created.
    SetClassOwnGraphs(own);
    Snapper* b = Make(own);
    ASSERT_NE(b->graph, nullptr);
    EXPECT_NE(b->graph, own->graph);
    EXPECT_NE(b->graph2, b->graph);  // two copies even of one node
    Graph* replacement = NewGRect(0, 0, 3, 3, &gd::Rect);
    PutObjGraphs(b, replacement, nullptr);
    EXPECT_EQ(GetObjGraph(b), replacement);
    // With no second graph of its own the object falls back to the one of its class.
    EXPECT_EQ(GetObjGraph2(b), own->graph2);
    // The swap hands the old graph to the caller, who has to delete it.
    Graph* taken = SwapObjGraph(b, nullptr);
    EXPECT_EQ(taken, replacement);
    DeleteGraph(taken);
}

// Each way an object changes (its place, turn, properties, shape and connections) gives it a stamp
// no object had before, and the other object of a connection too; a turn to the angle it has
// changes nothing. A copy made from it has a stamp of its own.
TEST_F(SnapperTest, EveryChangeOfAnObjectGivesItANewStamp)
{
    static property width, name;
    PutPropType(&width, PROP_REAL);
    PutPropType(&name, PROP_STR);
    SnapperClass* klass = MakeShelfClass();
    Snapper* a = Make(klass, 0, 0);
    Snapper* b = Make(klass, 1, 0);
    EXPECT_NE(GetChangeStamp(a), 0u);
    EXPECT_NE(GetChangeStamp(a), GetChangeStamp(b));
    struct Case {
        const char* change;
        std::function<void()> apply;
        // bothChange says whether b must get a new stamp as well; changes is false only for the
        // row that must leave the stamp of a alone.
        bool bothChange;
        bool changes = true;
    };
    // The rows run in order and build on each other: the removal needs the property put before it,
    // the turn to the same angle needs the turn to 1, and the disconnection needs the connection.
    const Case cases[] = {
        {"moved", [&] { SetObjPos(a, 0.5, 0.2); }, false},
        {"moved to where it is", [&] { SetObjPos(a, 0.5, 0.2); }, false},
        {"turned", [&] { SetObjRot(a, 1); }, false},
        {"turned to its angle", [&] { SetObjRot(a, 1); }, false, false},
        {"a property", [&] { PutRealProp(a, &width, 0.8); }, false},
        {"a property removed", [&] { RemoveProp(a, &width); }, false},
        {"its shape", [&] { PutObjGraphs(a, NewGRect(0, 0, 1, 1, &gd::Rect), nullptr); }, false},
        {"connected", [&] { ConnectBoth(a, b, 0, &zg::dflt); }, true},
        {"its connections turned", [&] { ReangleConnections(a, 0, 1, &zg::dflt); }, false},
        {"disconnected", [&] { DisconnectPair(a, b); }, true},
    };
    // Holds the stamps seen so far. An insert that reports false means a stamp came back, even one
    // from several changes ago, which a comparison with the last value would miss.
    std::set<uint64_t> seen {GetChangeStamp(a), GetChangeStamp(b)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t aBefore = GetChangeStamp(a), bBefore = GetChangeStamp(b);
        c.apply();
        if (!c.changes) {
            EXPECT_EQ(GetChangeStamp(a), aBefore);
            continue;
        }
        EXPECT_TRUE(seen.insert(GetChangeStamp(a)).second);
        if (c.bothChange) {
            EXPECT_TRUE(seen.insert(GetChangeStamp(b)).second);
        } else {
            EXPECT_EQ(GetChangeStamp(b), bBefore);
        }
    }
    // Gives the object a property to copy, as the table has removed the width again. Copying gives
    // the receiver a new stamp and leaves the source's alone.
    PutStrProp(a, &name, "left");
    const uint64_t original = GetChangeStamp(a);
    Snapper* copy = Make(klass);
    CopyProps(copy, a);
    EXPECT_TRUE(seen.insert(GetChangeStamp(copy)).second);
    EXPECT_EQ(GetChangeStamp(a), original);
    // Takes back the graph put by the shape row and frees it.
    DeleteGraph(SwapObjGraph(a, nullptr));
}

// The living are told from the deleted among thousands made and deleted in a scattered order,
// as a large drawing has them.
TEST_F(SnapperTest, LivingObjectsAreToldFromDeletedOnesAmongThousands)
{
    SnapperClass* klass = MakeShelfClass();
    std::vector<Snapper*> objs;
    for (int i = 0; i < 3000; i++) objs.push_back(Make(klass));
    std::vector<bool> gone(objs.size(), false);
    for (size_t k = 0; k < objs.size(); k++) {
        size_t i = (k * 1237) % objs.size();  // 1237 and 3000 share no factor: each once
        // Every third index stays alive, so 1000 objects remain and 2000 go. The order jumps
        // about: 1237, 2474, then 711, which is a multiple of 3 and is kept.
        if (i % 3 == 0) continue;
        DeleteSnapper(objs[i]);
        gone[i] = true;
    }
    // No object is made between the deletions and this check; a new one could take over a freed
    // address and make a deleted pointer look alive.
    for (size_t i = 0; i < objs.size(); i++) EXPECT_EQ(IsAlive(objs[i]), gone[i] ? 0 : 1) << i;
    for (size_t i = 0; i < objs.size(); i++)
        if (!gone[i]) DeleteSnapper(objs[i]);
    for (Snapper* obj : objs) EXPECT_EQ(IsAlive(obj), 0);
}

TEST_F(SnapperTest, DeletionRunsHooksHoldsFortyNineRecordsAndRefusesASecondTime)
{
    SnapperClass* klass = MakeShelfClass();
    gHooked.clear();
    AddDeleteHook(&NoteDelete);
    std::vector<Snapper*> deleted;
    for (int i = 0; i < 50; i++) {
        Snapper* obj = Make(klass);
        DeleteSnapper(obj);
        deleted.push_back(obj);
        EXPECT_EQ(IsAlive(obj), 0);
        // The count rises to 49 and stays there: the 50th deletion adds its record and frees the
        // oldest.
        EXPECT_EQ(CountHeldSnappers(), std::min(i + 1, 49));
    }
    EXPECT_EQ(gHooked, deleted);
    // The 50th deletion freed the first record; the other 49 stay readable with no class.
    for (int i = 1; i < 50; i++) {
        EXPECT_EQ(deleted[i]->klass, nullptr);
        EXPECT_EQ(deleted[i]->snap, nullptr);
        EXPECT_EQ(deleted[i]->attach, nullptr);
        EXPECT_EQ(deleted[i]->connect, nullptr);
    }
    // The last record is still held, so passing it again reads valid memory. The hook runs once
    // more, giving 51 calls, but the deletion is refused and the held count does not change.
    DeleteSnapper(deleted[49]);
    EXPECT_TRUE(Reported("DeleteSnapper: obj already deleted"));
    EXPECT_EQ(CountHeldSnappers(), 49);
    EXPECT_EQ(gHooked.size(), 51u);
}

}  // namespace
