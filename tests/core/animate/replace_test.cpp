// The object being dragged in replaced by one of another class: the new object takes over the
// drag, the window's cursor object and selection, the old one's properties and layer, and sits
// with its snap on the candidate attach; a replacement does not re-enter itself, and a new
// object that fits no snap on the attach is reported and follows the drag where the old one was.
// A placed object replaced while it is moved comes back with the move's undo; one joined to
// others keeps its kind.
#include <cmath>
#include <vector>

#include "kernel/class/snapper/basic.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

Snapper* gInner = nullptr;
int gInnerCalls = 0;
int gDeselected = 0;
SnapperClass* gInnerClass = nullptr;

// An enter that tries to swap the object once more while the first swap is still running.
void ReenteringEnter(Snapper* obj, PointValue p)
{
    gInnerCalls++;
    gInner = ReplaceDraggedObject(obj, p, p, obj->snap, nullptr, gInnerClass);
}

void CountDeselected(Snapper*, Snap*) { gDeselected++; }

Snapper* gPlaced = nullptr;
int32_t IsPlaced(const Snapper* obj) { return obj == gPlaced ? 1 : 0; }

}  // namespace

class ReplaceTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gInner = nullptr;
        gInnerCalls = gDeselected = 0;
        gInnerClass = nullptr;
        // A point attach of a type of its own at (0.5, 0): only snaps of that type fit it.
        post_ = MakeClass("Post");
        Attach* hub = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::center);
        AttachAngleXY(hub, 0.5, 0, 0, nullptr);
        AttachAngleXY(hub, 0.5, 0, kPi, nullptr);
        PutClassSnaps(post_, nullptr, 0.5, hub);
    }
    void TearDown() override
    {
        // The class layer's own answer comes back, also after a failed check: the tests after
        // this one price and drag by it.
        SetDropStateSource(&IsDropped);
        gPlaced = nullptr;
        CurDrawingTest::TearDown();
    }

    // The new object the window drags in, as the toolbox's insert makes it.
    Snapper* DragIn(SnapperClass* klass, PointValue at, PointValue grab)
    {
        Snapper* obj = Make(klass, at.x - grab.x, at.y - grab.y, 0, 5);
        PutCursorObj(Win(), obj);
        BeginInsertAnimation(obj, obj->p, 0, grab, 0);
        return obj;
    }

    // A shelf class whose left snap sits at (x, 0) and takes the given type.
    SnapperClass* Shelf(const char* name, double leftX, EnumSym type)
    {
        SnapperClass* klass = MakeClass(name);
        Snap* left = NewSnapXY(kPkg, GetSnapPattern(), nullptr, leftX, 0, kPi, type, &zn::left);
        NewSnapXY(kPkg, GetSnapPattern(), left, leftX + 1, 0, 0, type, &zn::right);
        PutClassSnaps(klass, left, 0.5, nullptr);
        return klass;
    }

    CanvasWindow* Win() { return GetCurWindow(); }
    SnapperClass* post_ = nullptr;
};

TEST_F(ReplaceTest, TheNewObjectTakesTheDragTheRolesAndTheAttachInTheOldOnesPlace)
{
    Snapper* post = Place(post_, 2, 1);
    Attach* hub = FindAttach(post, &zn::center);
    SnapperClass* wire = Shelf("Wire", 0, &zt::any);
    // The corner kind's left snap lies 0.25 further in: its body moves back by that much.
    SnapperClass* corner = Shelf("Corner", 0.25, &zt::center);
    ClassSlots(wire)[kSlotSelectObjDeselected] = reinterpret_cast<SnapperMethod>(&CountDeselected);
    struct Case {
        bool selected;
        double rot;  // of the post
    } cases[] = {{true, 0}, {false, 0}, {false, kPi / 2}};
    for (const Case& c : cases) {
        SetObjRot(post, c.rot);
        gDeselected = 0;
        PointValue grab {0.3, 0.1};
        Snapper* old = DragIn(wire, MakePoint(2.4, 1.2), grab);
        PutRealProp(old, &zp::z, 7);
        if (c.selected) SetSelectObj(old, nullptr);
        PointValue hubAt = TransformObjPos(post, MakePoint(0.5, 0));
        Snapper* obj = ReplaceDraggedObject(old, MakePoint(2.4, 1.2), hubAt,
                                            FindSnap(old, &zn::left), hub, corner);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(ObjClass(obj), corner);
        EXPECT_EQ(IsInDeadpool(old), 1);
        EXPECT_EQ(IsInView(old), 0);
        EXPECT_EQ(IsAnimating(obj), 1);
        EXPECT_NE(GetObjViewLink(obj)->flags & kLinkDragged, 0u);
        EXPECT_EQ(GetCursorObj(Win()), obj);
        EXPECT_EQ(GetSelectObj(), obj);
        EXPECT_EQ(gDeselected, c.selected ? 1 : 0);
        EXPECT_EQ(GetDisplayLayer(obj), 5);
        EXPECT_EQ(GetRealProp(obj, &zp::z), 7);
        EXPECT_NEAR(GetAnimateOffset().x, grab.x, 1e-12);
        // Its left snap sits on the hub.
        Snap* left = FindSnap(obj, &zn::left);
        PointValue at = TransformObjPos(obj, left->p);
        EXPECT_NEAR(at.x, hubAt.x, 1e-9);
        EXPECT_NEAR(at.y, hubAt.y, 1e-9);
        EXPECT_EQ(GetAnimateSnap(), left);
        EXPECT_EQ(GetAnimateAttach(), hub);
        EXPECT_FALSE(Reported("changed obj did not snap"));
        CancelInsertAnimation(obj);
        FlushDeadpool();
    }
}

TEST_F(ReplaceTest, AReplacementDoesNotReEnterItself)
{
    Snapper* post = Place(post_, 2, 1);
    SnapperClass* wire = Shelf("Wire", 0, &zt::any);
    SnapperClass* corner = Shelf("Corner", 0, &zt::any);
    gInnerClass = wire;
    ClassSlots(corner)[kSlotEnter] = reinterpret_cast<SnapperMethod>(&ReenteringEnter);
    Snapper* old = DragIn(wire, MakePoint(2.4, 1.2), MakePoint(0, 0));
    Snapper* obj =
        ReplaceDraggedObject(old, MakePoint(2.4, 1.2), MakePoint(2.5, 1), FindSnap(old, &zn::left),
                             FindAttach(post, &zn::center), corner);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(gInnerCalls, 1);
    EXPECT_EQ(gInner, nullptr);
    EXPECT_EQ(ObjClass(obj), corner);
    EXPECT_EQ(IsAnimating(obj), 1);
    // Once it is over, a replacement runs again.
    gInnerClass = nullptr;
    ClassSlots(corner)[kSlotEnter] = nullptr;
    Snapper* back =
        ReplaceDraggedObject(obj, MakePoint(2.4, 1.2), MakePoint(2.5, 1), FindSnap(obj, &zn::left),
                             FindAttach(post, &zn::center), wire);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ObjClass(back), wire);
    CancelInsertAnimation(back);
}

TEST_F(ReplaceTest, ANewObjectThatFitsNoSnapIsReportedAndStaysWhereTheOldOneWas)
{
    Snapper* post = Place(post_, 2, 1);
    SnapperClass* wire = Shelf("Wire", 0, &zt::any);
    SnapperClass* picky = Shelf("Picky", 0, &zt::left);
    Snapper* old = DragIn(wire, MakePoint(2.4, 1.2), MakePoint(0.2, 0));
    PointValue was = old->p;
    PutAnimateSnapAttach(FindSnap(old, &zn::left), FindAttach(post, &zn::center));
    Snapper* obj =
        ReplaceDraggedObject(old, MakePoint(2.4, 1.2), MakePoint(2.5, 1), FindSnap(old, &zn::left),
                             FindAttach(post, &zn::center), picky);
    EXPECT_TRUE(Reported("changed obj did not snap"));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(IsAnimating(obj), 1);
    EXPECT_EQ(IsInDeadpool(old), 1);
    EXPECT_NEAR(obj->p.x, was.x, 1e-12);
    EXPECT_NEAR(obj->p.y, was.y, 1e-12);
    EXPECT_EQ(GetAnimateSnap(), nullptr);
    CancelInsertAnimation(obj);
}

TEST_F(ReplaceTest, AnObjectThatIsNotDraggedIsLeftAlone)
{
    Snapper* post = Place(post_, 2, 1);
    SnapperClass* wire = Shelf("Wire", 0, &zt::any);
    Snapper* still = Place(wire, 4, 1);
    Reports().clear();
    EXPECT_EQ(ReplaceDraggedObject(still, MakePoint(4, 1), MakePoint(2.5, 1), still->snap,
                                   FindAttach(post, &zn::center), post_),
              nullptr);
    EXPECT_EQ(IsInView(still), 1);
    EXPECT_EQ(IsInDeadpool(still), 0);
    EXPECT_EQ(Reports().size(), 1u);
}

// A placed object moved onto the hub and replaced there: the move's undo step takes the new
// object away and brings the old kind back where the move began, the only object beside the
// post.
TEST_F(ReplaceTest, APlacedObjectReplacedWhileMovedComesBackWithOneUndo)
{
    InitUndo();
    Snapper* post = Place(post_, 2, 1);
    Attach* hub = FindAttach(post, &zn::center);
    SnapperClass* wire = Shelf("Wire", 0, &zt::any);
    SnapperClass* corner = Shelf("Corner", 0.25, &zt::center);
    Snapper* placed = Place(wire, 4, 3);
    gPlaced = placed;
    SetDropStateSource(&IsPlaced);
    FlushDeadpool();
    CommitUndoStep();
    // The move as a drag begins it: its undo record, then the animation.
    UndoMoveGroup(placed);
    PutCursorObj(Win(), placed);
    BeginAnimation(placed, MakePoint(0, 0), 0);
    AnimatePos(placed, MakePoint(2.4, 1.2));
    const PointValue hubAt = TransformObjPos(post, MakePoint(0.5, 0));
    Snapper* obj = ReplaceDraggedObject(placed, MakePoint(2.4, 1.2), hubAt,
                                        FindSnap(placed, &zn::left), hub, corner);
    ASSERT_NE(obj, nullptr);
    EndAnimation(obj);
    EndUndoStep();
    FlushDeadpool();
    CommitUndoStep();
    ASSERT_EQ(HasUndo(), 1);
    Undo();
    FlushDeadpool();
    std::vector<Snapper*> others;
    for (Snapper* s : ViewOrder(GetWindowView(Win())))
        if (s != post) others.push_back(s);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(ObjClass(others[0]), wire);
    EXPECT_NEAR(others[0]->p.x, 4, 1e-12);
    EXPECT_NEAR(others[0]->p.y, 3, 1e-12);
    FreeUndo();
}

// Over the hub an object that is still joined to a neighbour, a placed one moved with its group or
// a pasted one dragged in with its arrangement, stays the object it is: a new one in its place
// would leave the neighbour joined to an object that is gone.
TEST_F(ReplaceTest, AnObjectJoinedToANeighbourKeepsItsKind)
{
    Snapper* post = Place(post_, 2, 1);
    Attach* hub = FindAttach(post, &zn::center);
    SnapperClass* wire = Shelf("Wire", 0, &zt::any);
    SnapperClass* corner = Shelf("Corner", 0.25, &zt::center);
    for (bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "placed and moved" : "dragged in");
        Reports().clear();
        Snapper* obj = nullptr;
        if (placed) {
            obj = Place(wire, 4, 3);
            gPlaced = obj;
            SetDropStateSource(&IsPlaced);
            PutCursorObj(Win(), obj);
            BeginAnimation(obj, MakePoint(0, 0), 0);
        } else {
            obj = DragIn(wire, MakePoint(4, 3), MakePoint(0, 0));
        }
        Snapper* neighbour = Place(wire, 5, 3);
        ConnectSnap(neighbour, obj, FindSnap(neighbour, &zn::left), &zg::dflt);
        AnimatePos(obj, MakePoint(2.4, 1.2));
        const PointValue hubAt = TransformObjPos(post, MakePoint(0.5, 0));
        EXPECT_EQ(ReplaceDraggedObject(obj, MakePoint(2.4, 1.2), hubAt, FindSnap(obj, &zn::left),
                                       hub, corner),
                  nullptr);
        EXPECT_FALSE(Reported("bad call"));
        EXPECT_EQ(IsFullyAlive(obj), 1);
        EXPECT_EQ(IsInView(obj), 1);
        EXPECT_EQ(IsInDeadpool(obj), 0);
        EXPECT_EQ(IsAnimating(obj), 1);
        EXPECT_EQ(ObjClass(obj), wire);
        EXPECT_EQ(GetSnapConnect(neighbour, FindSnap(neighbour, &zn::left)), obj);
        EXPECT_EQ(GetAnimateAttach(), nullptr);
        EndAnimation(obj);
        DisconnectPair(neighbour, obj);
        gPlaced = nullptr;
        SetDropStateSource(&IsDropped);
    }
}
