// The drawing lock: a change writes the value into the drawing's objects that carry the lock,
// runs the listeners in their order and joins its writes to the undo step before; an unchanged
// value does nothing, and without a drawing window the value and the listeners still change.
#include <string>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// What the listeners heard, while a test records.
std::vector<std::string>* gHeard = nullptr;
void ListenerA(int32_t v)
{
    if (gHeard) gHeard->push_back("A" + std::to_string(v));
}
void ListenerB(int32_t v)
{
    if (gHeard) gHeard->push_back("B" + std::to_string(v));
}
// The listener list lives with the process: A, B, A once for every test.
void RegisterListeners()
{
    static const bool done = [] {
        AddSuperDrawLockListener(ListenerA);
        AddSuperDrawLockListener(ListenerB);
        AddSuperDrawLockListener(ListenerA);
        return true;
    }();
    (void)done;
}

class DrawLockTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitUndo();
        RegisterListeners();
        gHeard = &heard_;
        lockable_ = MakeClass("Floorish");
        PutProp(lockable_, &zp::LockedOnDrawing, 0);
        plain_ = MakeClass("Plain");
    }
    void TearDown() override
    {
        gHeard = nullptr;
        SetSuperDrawLocked(0);
        CurDrawingTest::TearDown();
    }
    std::vector<std::string> heard_;
    SnapperClass* lockable_ = nullptr;
    SnapperClass* plain_ = nullptr;
};

TEST_F(DrawLockTest, ChangeWritesOwnCopiesAndLeavesOthersAlone)
{
    Snapper* byClass = Place(lockable_, 1, 1);
    Snapper* own = Place(plain_, 2, 1);
    PutProp(own, &zp::LockedOnDrawing, 0);
    Snapper* plain = Place(plain_, 3, 1);
    Snapper* dying = Place(lockable_, 4, 1);
    PutInDeadpool(dying, 0);

    SetSuperDrawLocked(1);
    EXPECT_EQ(IsSuperDrawLocked(), 1);
    ASSERT_TRUE(HasOwnProp(byClass, &zp::LockedOnDrawing));
    EXPECT_EQ(GetProp(byClass, &zp::LockedOnDrawing), 1);
    EXPECT_EQ(GetProp(lockable_, &zp::LockedOnDrawing), 0);  // the class default stays
    EXPECT_EQ(GetProp(own, &zp::LockedOnDrawing), 1);
    EXPECT_FALSE(HasProp(plain, &zp::LockedOnDrawing));
    EXPECT_FALSE(HasOwnProp(dying, &zp::LockedOnDrawing));
}

TEST_F(DrawLockTest, UnchangedValueWritesNothingAndRunsNoListener)
{
    Snapper* obj = Place(lockable_, 1, 1);
    const size_t steps = GetUndoList().size();
    SetSuperDrawLocked(0);
    EXPECT_TRUE(heard_.empty());
    EXPECT_FALSE(HasOwnProp(obj, &zp::LockedOnDrawing));
    EXPECT_EQ(GetUndoList().size(), steps);
    SetSuperDrawLocked(1);
    heard_.clear();
    SetSuperDrawLocked(1);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(DrawLockTest, ListenersRunInOrderWithTheNewValueStoredFirst)
{
    static int32_t seen = -1;
    static const bool peek =
        (AddSuperDrawLockListener([](int32_t) { seen = IsSuperDrawLocked(); }), true);
    (void)peek;
    SetSuperDrawLocked(1);
    EXPECT_EQ(seen, 1);
    SetSuperDrawLocked(0);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(heard_, (std::vector<std::string> {"A1", "B1", "A1", "A0", "B0", "A0"}));
}

TEST_F(DrawLockTest, WritesJoinTheStepBeforeAndUndoWithIt)
{
    Snapper* obj = Place(lockable_, 1, 1);
    UndoMoveObj(obj);
    SetObjPos(obj, 5, 5);
    EndUndoStep();
    FlushUpdates();
    ASSERT_EQ(GetUndoList().size(), 1u);

    SetSuperDrawLocked(1);
    ASSERT_EQ(GetUndoList().size(), 2u);
    EXPECT_EQ(GetUndoList()[0]->chained, 0);
    EXPECT_EQ(GetUndoList()[1]->chained, 1);

    Undo();
    FlushUpdates();
    EXPECT_EQ(GetUndoList().size(), 0u);
    // Undo puts a rebuilt copy in the changed object's place.
    std::vector<Snapper*> shown;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
        if (e->link && e->link->obj && IsFullyAlive(e->link->obj)) shown.push_back(e->link->obj);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0]->p.x, 1);
    EXPECT_FALSE(HasOwnProp(shown[0], &zp::LockedOnDrawing));
}

class DrawLockWithoutDrawingTest : public DrawLockTest {
protected:
    DrawLockWithoutDrawingTest() { createDrawing_ = false; }
};

TEST_F(DrawLockWithoutDrawingTest, ValueIsStoredAndListenersRun)
{
    SetSuperDrawLocked(1);
    EXPECT_EQ(IsSuperDrawLocked(), 1);
    EXPECT_EQ(heard_, (std::vector<std::string> {"A1", "B1", "A1"}));
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
