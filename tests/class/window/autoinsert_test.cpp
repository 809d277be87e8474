// Automatic insertion through the drawing window: the object is dropped at the point as a click
// would drop it, nested insertions hold the screen updates, an insertion with one snap connects
// only there, and a reference object is placed over its object's group.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/refplace.h"
#include "kernel/core/undo/undo.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// The tests insert objects by program and then check where they landed, what they are connected to
// and which drop callbacks ran. Plain functions put into class slots and the after-drop hook
// report through these globals, as they have no access to the fixture. SetUp resets the globals
// and makes a box class; each test creates its objects through the fixture, inserts them and reads
// position, connections and the insertion count. That count has to be 0 again after each outermost
// insertion.
int gStateChanges = 0;
int gAfterDrops = 0;
int32_t gNestedCount = -1;
bool gNestedUpdatesHeld = false;
// Null switches the nested insertion off, so a test must set it before it drops the outer object.
SnapperClass* gInner = nullptr;
// Lets a slot function, which is a plain pointer without the fixture, create objects in the
// running test.
std::function<Snapper*(SnapperClass*)> gMake;

void CountStateChange(Snapper*) { ++gStateChanges; }
void CountAfterDrop(Snapper*, PointValue) { ++gAfterDrops; }

// A drop that inserts a second object of its own, as a cabinet inserts its shelves.
void DropInsertingInner(Snapper* obj, PointValue)
{
    // Objects of the inner class insert nothing themselves, which keeps the nesting at one level.
    if (!gInner || ObjClass(obj) == gInner) return;
    Snapper* inner = gMake(gInner);
    AutoInsertObj(inner, MakePoint(obj->p.x + 2, obj->p.y));
    // Read after the inner insertion has returned and while the outer one is still running, so 1
    // is the outer one alone.
    gNestedCount = IsAutoInsert();
    gNestedUpdatesHeld = !IsScreenUpdateEnabled();
}

class AutoInsertWindowTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        ResetScreenUpdate();
        gStateChanges = gAfterDrops = 0;
        gNestedCount = -1;
        gNestedUpdatesHeld = false;
        gInner = nullptr;
        // The lambda holds the fixture's this pointer, so TearDown has to clear it before the
        // fixture is gone.
        gMake = [this](SnapperClass* klass) { return New(klass); };
        box_ = MakeClass("Box", GetObjCursorClass());
        PutClassGraphs(box_, NewGRect(0, 0, 0.6, 0.4, nullptr), NewGRect(0, 0, 0.6, 0.4, nullptr));
        ClassSlots(box_)[112] = reinterpret_cast<SnapperMethod>(&CountStateChange);
    }
    void TearDown() override
    {
        EndAnyAnimation();
        ResetDrawingWindowState();
        ResetSelectState();
        FreeSnapperHooks();
        gMake = nullptr;
        ResetScreenUpdate();
        CurDrawingTest::TearDown();
        FreePrefs();
    }

    Snapper* New(SnapperClass* klass)
    {
        Snapper* obj = Make(klass, 0, 0, 0, 4);
        // Objects are kept in the order they are made, which lets a test find one made inside a
        // drop callback.
        made_.push_back(obj);
        return obj;
    }

    // A bar 1 m long with a snap at each end, of the named snap type, and a point attach in its
    // middle taking snaps of type "any" from the left.
    SnapperClass* BarClass(const char* name, EnumSym snapType)
    {
        SnapperClass* klass = MakeClass(name, GetObjCursorClass());
        PutClassGraphs(klass, NewGRect(0, -0.05, 1, 0.1, nullptr),
                       NewGRect(0, -0.05, 1, 0.1, nullptr));
        SnapClass* pattern =
            NewSnapClass(kPkg, (std::string(name) + "Snap").c_str(), GetBasicSnapClass());
        // The left snap faces kPi and the right one 0, both outwards. The right one is linked
        // behind the left, so the left is the head of the list given to the class.
        Snap* left = NewSnapXY(kPkg, pattern, nullptr, 0, 0, kPi, snapType, &zn::left);
        NewSnapXY(kPkg, pattern, left, 1, 0, 0, snapType, &zn::right);
        Attach* middle = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::any);
        AttachAngleXY(middle, 0.5, 0, 0, nullptr);
        PutClassSnaps(klass, left, 0.5, middle);
        return klass;
    }

    // The model length of one screen pixel at the current view, used where a dropped position need
    // only match to the pixel.
    static double Tolerance() { return ScreenToModelDist(GetCurView(), 1); }

    SnapperClass* box_ = nullptr;
    std::vector<Snapper*> made_;
};

TEST_F(AutoInsertWindowTest, InsertsDroppedAtThePointInOneUndoStep)
{
    PutAfterDropHook(&CountAfterDrop);
    Snapper* obj = New(box_);
    const PointValue at = MakePoint(3.5, 1.25);
    EXPECT_EQ(AutoInsertObj(obj, at), 0);
    EXPECT_EQ(IsAutoInsert(), 0);
    EXPECT_TRUE(IsScreenUpdateEnabled());
    EXPECT_TRUE(IsDropped(obj));
    EXPECT_TRUE(IsInViewOf(GetCurView(), obj));
    EXPECT_NEAR(obj->p.x, at.x, Tolerance());
    EXPECT_NEAR(obj->p.y, at.y, Tolerance());
    EXPECT_EQ(gStateChanges, 1);
    EXPECT_EQ(gAfterDrops, 1);
    // The object must not be left in the window's hand once it has been dropped.
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    // The step is ended, the dead objects flushed and the step committed, in this order, before
    // undo is asked for.
    EndUndoStep();
    FlushDeadpool();
    CommitUndoStep();
    ASSERT_EQ(HasUndo(), 1);
    Undo();
    // Undo may kill the object or only take it out of the view; either passes.
    EXPECT_FALSE(IsFullyAlive(obj) && IsInViewOf(GetCurView(), obj));
}

TEST_F(AutoInsertWindowTest, PlainInsertionRunsNoDropHooks)
{
    PutAfterDropHook(&CountAfterDrop);
    Snapper* obj = New(box_);
    AutoInsertObjPlain(obj, MakePoint(2, 2));
    EXPECT_TRUE(IsDropped(obj));
    EXPECT_TRUE(IsInViewOf(GetCurView(), obj));
    EXPECT_NEAR(obj->p.x, 2, Tolerance());
    // The after-drop hook is installed but must stay silent here, while the state change below
    // still comes once.
    EXPECT_EQ(gAfterDrops, 0);
    EXPECT_EQ(gStateChanges, 1);
    EXPECT_EQ(IsAutoInsert(), 0);
}

TEST_F(AutoInsertWindowTest, NestedInsertionHoldsUpdatesUntilTheOutermostEnds)
{
    SnapperClass* outer = MakeClass("Cabinet", box_);
    // Only the derived class gets this drop slot, so the box inserted inside drops without a
    // further insertion.
    ClassSlots(outer)[15] = reinterpret_cast<SnapperMethod>(&DropInsertingInner);
    gInner = box_;
    Snapper* obj = New(outer);
    EXPECT_EQ(AutoInsertObj(obj, MakePoint(1, 1)), 0);
    EXPECT_EQ(gNestedCount, 1) << "the inner insertion ended the outer one's count";
    EXPECT_TRUE(gNestedUpdatesHeld) << "screen updates ran inside the outer insertion";
    EXPECT_EQ(IsAutoInsert(), 0);
    EXPECT_TRUE(IsScreenUpdateEnabled());
    ASSERT_EQ(made_.size(), 2u);
    EXPECT_TRUE(IsDropped(made_[1]));
    // The outer object goes to x = 1 and the callback adds 2. Index 1 is the inner object, as the
    // outer was made first.
    EXPECT_NEAR(made_[1]->p.x, 3, Tolerance());
}

TEST_F(AutoInsertWindowTest, InsertionWithOneSnapConnectsOnlyThroughIt)
{
    SnapperClass* bar = BarClass("Bar", &zt::any);
    Snapper* fixed = Place(bar, 2, 2);
    PutInGrid(fixed);
    Attach* middle = FindAttach(fixed, &zn::center);
    ASSERT_NE(middle, nullptr);
    const PointValue target = TransformObjPos(fixed, GetAttachPointPos(middle));

    // The right snap faces 0 like the attach; a bar of another type is placed but not joined.
    SnapperClass* other = BarClass("OtherBar", &zt::Draw);
    const struct {
        SnapperClass* klass;
        bool connects;
    } cases[] = {{bar, true}, {other, false}};
    for (const auto& c : cases) {
        Snapper* obj = New(c.klass);
        Snap* snap = FindSnap(obj, &zn::right);
        ASSERT_NE(snap, nullptr);
        AutoInsertSnapAtAttach(snap, middle);
        EXPECT_EQ(IsAutoInsert(), 0);
        EXPECT_TRUE(IsDropped(obj));
        // Both bars have the snap, so the connection alone tells whether the types matched.
        const bool joined = GetSnapNameConnect(obj, &zn::right) == fixed;
        EXPECT_EQ(joined, c.connects);
        EXPECT_EQ(GetSnapNameConnect(obj, &zn::left), nullptr);
        if (c.connects) {
            const PointValue end = TransformObjPos(obj, snap->p);
            EXPECT_NEAR(end.x, target.x, 1e-6);
            EXPECT_NEAR(end.y, target.y, 1e-6);
        } else {
            // Without a connection it is the object's own origin that lies on the target, not the
            // right snap as in the joined case.
            EXPECT_NEAR(obj->p.x, target.x, Tolerance());
            EXPECT_NEAR(obj->p.y, target.y, Tolerance());
        }
        // Afterwards every snap of the object snaps again.
        for (Snap* s = GetObjSnaps(obj); s; s = s->next)
            EXPECT_TRUE(s->flags & kSnapEnabled) << c.connects;
        // Frees the attach again, so that the next bar is refused for its snap type and not
        // because the place is taken.
        if (c.connects) DisconnectPair(obj, fixed);
    }
}

TEST_F(AutoInsertWindowTest, ReferencePlacedAtThePointOrOverTheGroup)
{
    Snapper* obj = Place(box_, 4, 1);
    PutInGrid(obj);
    const RectValue box = GetGroupBoundBox(obj);
    // The far side of the group's box in y. It is measured once, so the expected values hold only
    // while references placed by earlier rows don't enlarge the group.
    const double farY = box.y + box.height;
    struct Case {
        int32_t overGroup;
        PointValue point;
        double offset;
        PointValue expected;
    };
    // With overGroup set the point is ignored: the second and third rows pass different points,
    // yet both expect x = 4 from the object and a y that depends on the offset alone.
    const Case cases[] = {
        {0, {7, -2}, 2.8, {7, -2}},
        {1, {7, -2}, 2.8, {4, farY + 2.8}},
        {1, {0, 0}, 0.5, {4, farY + 0.5}},
    };
    for (const Case& c : cases) {
        Snapper* ref = New(box_);
        PlaceRefObj(obj, ref, c.overGroup, c.point, c.offset);
        EXPECT_TRUE(IsDropped(ref)) << c.offset;
        EXPECT_NEAR(ref->p.x, c.expected.x, Tolerance()) << c.overGroup << " " << c.offset;
        EXPECT_NEAR(ref->p.y, c.expected.y, Tolerance()) << c.overGroup << " " << c.offset;
        EXPECT_EQ(IsAutoInsert(), 0);
    }
}

}  // namespace
