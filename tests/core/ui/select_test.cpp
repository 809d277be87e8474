// Selection and the cursor object: the selection layer, the class notices and their order, dead
// objects dropped on read, and the cursor object released or kept.
#include <string>
#include <vector>

#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/layer.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Drives the selection and the cursor object of the current window through two shelf classes that
// differ in their select layer flag. The notice slots of both classes append a label to gCalls, so
// a test compares calls and their order as a list of strings. The list sits outside the fixture
// because the slot functions capture nothing and cannot reach a member; SetUp empties it for each
// test.
std::vector<std::string> gCalls;

}  // namespace

class SelectTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gCalls.clear();
        raising_ = Notifying("Raising");
        PutClassSelectLayer(raising_, 1);
        plain_ = Notifying("Plain");
        PutClassSelectLayer(plain_, 0);
    }

    SnapperClass* Notifying(const char* name)
    {
        SnapperClass* klass = MakeShelfClass(name);
        Graph* outline = NewGRect(0, -0.25, 1, 0.5);
        PutClassGraphs(klass, outline, outline);
        // The plus sign turns the lambda into an ordinary function pointer, which the cast to the
        // slot type needs. A capture would stop this from compiling, so the function can use only
        // gCalls and the static Label.
        ClassSlots(klass)[kSlotSelectObjSelected] =
            reinterpret_cast<SnapperMethod>(+[](Snapper* obj, Snap* snap) {
                gCalls.push_back("selected " + Label(obj, snap));
                return intptr_t {0};
            });
        ClassSlots(klass)[kSlotSelectObjDeselected] =
            reinterpret_cast<SnapperMethod>(+[](Snapper* obj, Snap* snap) {
                gCalls.push_back("deselected " + Label(obj, snap));
                return intptr_t {0};
            });
        return klass;
    }

    // The label is the whole part of the x position: 2 prints as "2.000000" and is cut to "2". The
    // object's first snap adds "/left", a different one "/right", a null snap nothing. Objects
    // within one test therefore need different whole x values.
    static std::string Label(Snapper* obj, Snap* snap)
    {
        std::string text = std::to_string(GetObjPos(obj).x);
        text = text.substr(0, text.find('.'));
        if (snap) text += snap == obj->snap ? "/left" : "/right";
        return text;
    }

    CanvasWindow* Win() { return GetCurWindow(); }

    SnapperClass* raising_ = nullptr;
    SnapperClass* plain_ = nullptr;
};

TEST_F(SelectTest, SelectionLayerFollowsTheClass)
{
    struct Case {
        bool raising;
        int layer, selected;
    };
    // The raising class reports layer 11 while selected, from layer 3 as well as 0; the plain
    // class stays on 3. The display layer keeps the object's own layer throughout, and clearing
    // the selection must bring the own layer back.
    for (const Case& c : {Case {true, 3, 11}, Case {false, 3, 3}, Case {true, 0, 11}}) {
        Snapper* obj = Place(c.raising ? raising_ : plain_, 1, 1, 0, c.layer);
        SetSelectObj(obj, nullptr);
        EXPECT_EQ(GetSelectObj(), obj);
        EXPECT_EQ(GetObjLayer(obj), c.selected);
        EXPECT_EQ(GetDisplayLayer(obj), c.layer);
        ClearSelectObj(Win());
        EXPECT_EQ(GetObjLayer(obj), c.layer);
        EXPECT_EQ(GetDisplayLayer(obj), c.layer);
        EXPECT_EQ(GetSelectObj(), nullptr);
    }
}

TEST_F(SelectTest, SameSelectionCallsNothingAnotherSnapCallsOnce)
{
    Snapper* obj = Place(plain_, 1, 1);
    Snap* left = obj->snap;
    Snap* right = left->next;
    SetSelectObj(obj, left);
    EXPECT_EQ(gCalls, (std::vector<std::string> {"selected 1/left"}));
    SetSelectObj(obj, left);
    EXPECT_EQ(gCalls.size(), 1u);
    // Empties the queue filled by the first selection, so the count below comes from the change of
    // snap alone.
    ClearRedraw();
    SetSelectObj(obj, right);
    EXPECT_EQ(gCalls, (std::vector<std::string> {"selected 1/left", "selected 1/right"}));
    EXPECT_EQ(GetSelectSnap(), right);
    EXPECT_GT(CountQueuedRedraws(), 0);
}

TEST_F(SelectTest, SecondObjectDeselectsTheFirstBefore)
{
    Snapper* a = Place(plain_, 1, 1);
    Snapper* b = Place(raising_, 2, 1, 0, 5);
    SetSelectObj(a, nullptr);
    SetSelectObj(b, b->snap);
    // The deselect notice of the first object must come before the select notice of the second.
    // Changing the snap within one object, by contrast, gives no deselect notice.
    EXPECT_EQ(gCalls, (std::vector<std::string> {"selected 1", "deselected 1", "selected 2/left"}));
    EXPECT_EQ(GetObjLayer(b), 11);
    EXPECT_EQ(GetDisplayLayer(a), 4);
}

TEST_F(SelectTest, DeletedSelectionIsDroppedOnRead)
{
    Snapper* obj = Place(raising_, 1, 1);
    SetSelectObj(obj, obj->snap);
    PutInDeadpool(obj, 0);
    // The getter runs before the window's fields are looked at: the fields are expected to be null
    // once it has been called.
    EXPECT_EQ(GetSelectObj(), nullptr);
    EXPECT_EQ(Win()->selectObj, nullptr);
    EXPECT_EQ(Win()->selectSnap, nullptr);
    EXPECT_EQ(GetSelectSnap(), nullptr);
    FlushDeadpool();
    EXPECT_EQ(GetSelectObj(), nullptr);
}

TEST_F(SelectTest, DeletedSnapOwnerIsDroppedFromTheSnap)
{
    Snapper* obj = Place(plain_, 1, 1);
    SetSelectObj(obj, obj->snap);
    PutInDeadpool(obj, 0);
    // Here the snap getter is the first to read, and it must clear the selected object as well.
    EXPECT_EQ(GetSelectSnap(), nullptr);
    EXPECT_EQ(Win()->selectObj, nullptr);
}

TEST_F(SelectTest, NullObjectIsReported)
{
    EXPECT_EQ(SetSelectObj(nullptr, nullptr), 0);
    EXPECT_TRUE(Reported("SetSelectObj inconsistency"));
    EXPECT_EQ(GetSelectObj(), nullptr);
}

TEST_F(SelectTest, PutSelectSnapTellsNobody)
{
    Snapper* obj = Place(plain_, 1, 1);
    SetSelectObj(obj, nullptr);
    // The selection just made has logged a notice of its own, which would hide whether
    // PutSelectSnap sends one.
    gCalls.clear();
    PutSelectSnap(obj->snap);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(GetSelectSnap(), obj->snap);
}

TEST_F(SelectTest, GroupBoxOfTheSelection)
{
    RectValue box {};
    EXPECT_EQ(GetSelectionGroupBox(&box), 0);
    Snapper* obj = Place(plain_, 3, 2);
    SetSelectObj(obj, nullptr);
    EXPECT_EQ(GetSelectionGroupBox(&box), 1);
    RectValue own = GetObjBoundBox(obj);
    EXPECT_DOUBLE_EQ(box.x, own.x);
    EXPECT_DOUBLE_EQ(box.y, own.y);
}

TEST_F(SelectTest, NearestShownSnap)
{
    Snapper* obj = Place(plain_, 10, 5, kPi / 2);
    Snap* left = obj->snap;
    Snap* right = left->next;
    for (Snap* s = obj->snap; s; s = s->next) {
        // The snaps are marked as shown by hand, with their local position as draw position. The
        // points asked for below are in drawing coordinates: (10, 5.9) lies 0.9 along the object's
        // local x axis.
        s->flags |= kSnapShow;
        PutSnapDrawPos(s, s->p);
    }
    // Turned a quarter: local x runs along drawing y.
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(10, 5.1)), left);
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(10, 5.9)), right);
    // Distance has no limit here: points a million units away still give the nearer snap.
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(10, 1e6)), right);
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(-1e6, -1e6)), left);
    // Equal distance: the first wins.
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(10, 5.5)), left);
    // A snap without the show flag is passed over even when it is closest, so the same point now
    // gives the left one, and null once neither is shown.
    right->flags &= ~kSnapShow;
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(10, 5.9)), left);
    left->flags &= ~kSnapShow;
    EXPECT_EQ(PickNearestActiveSnap(obj, MakePoint(10, 5.9)), nullptr);
}

TEST_F(SelectTest, CursorObjectNeverDroppedIsDeleted)
{
    Snapper* loose = Make(plain_, 1, 1);
    PutCursorObj(Win(), loose);
    EXPECT_EQ(GetCursorObj(Win()), loose);
    Snapper* dropped = Make(plain_, 2, 1);
    PutCursorObj(Win(), dropped);
    // The first object was made but not inserted, so replacing it as cursor object sends it to the
    // dead pool. The second is inserted before the cursor is emptied and must survive.
    EXPECT_EQ(IsInDeadpool(loose), 1);
    InsertAndShow(GetCurView(), dropped, MakePoint(2, 1), 0);
    PutCursorObj(Win(), nullptr);
    EXPECT_EQ(IsInDeadpool(dropped), 0);
    EXPECT_EQ(GetCursorObj(Win()), nullptr);

    Snapper* third = Make(plain_, 3, 1);
    PutCursorObj(Win(), third);
    DropCursorObj(Win());
    EXPECT_EQ(IsInDeadpool(third), 0);
    EXPECT_EQ(GetCursorObj(Win()), nullptr);
    // DropCursorObj lets go of the object without deleting it, although it was never inserted, so
    // the test has to dispose of it itself.
    PutInDeadpool(third, 1);
}

TEST_F(SelectTest, DeadCursorObjectIsDroppedOnRead)
{
    Snapper* obj = Place(plain_, 1, 1);
    PutCursorObj(Win(), obj);
    PutInDeadpool(obj, 0);
    EXPECT_EQ(GetCursorObj(Win()), nullptr);
    EXPECT_EQ(Win()->cursorObj, nullptr);
}
