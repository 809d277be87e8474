// Automatic insertion: the nesting count and the screen updates it holds back, the unpaired end,
// an insertion at a position that one Undo takes back, and the compression setting.
#include <gtest/gtest.h>

#include "kernel/basic/timer.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/undo/undo.h"
#include "tests/support/drawing_fixture.h"

namespace {

int32_t InDrawing(const Snapper* obj)
{
    auto& list = drawing_test::Objects();
    return std::find(list.begin(), list.end(), obj) != list.end() ? 1 : 0;
}

// Stands in for the program's flush hook: it empties the deadpool and then commits the undo step,
// except while an undo is itself running.
void Flush()
{
    FlushDeadpool();
    if (!IsUndoing()) CommitUndoStep();
}

}  // namespace

class AutoInsertTest : public DrawingTest {
protected:
    // The drawing hooks are read, changed in one slot and put back, so the base fixture's other
    // hooks survive. The screen update state outlives a test, so it is reset here and in TearDown.
    void SetUp() override
    {
        DrawingTest::SetUp();
        ResetScreenUpdate();
        DrawingHooks hooks = DrawingSlots();
        hooks.flushUpdates = Flush;
        SetDrawingHooks(hooks);
        ObjectModelHooks model {};
        model.isInCurWindow = InDrawing;
        SetObjectModelHooks(model);
    }
    void TearDown() override
    {
        ResetScreenUpdate();
        DrawingTest::TearDown();
    }
};

TEST_F(AutoInsertTest, NestedInsertionsHoldScreenUpdatesUntilTheOutermostEnds)
{
    EXPECT_EQ(IsAutoInsert(), 0);
    BeginAutoInsert();
    BeginAutoInsert();
    EXPECT_EQ(IsAutoInsert(), 2);
    EXPECT_EQ(ModelHooks().isAutoInsert(), 2);
    // Returns the depth that is left, so only the outermost end gives 0 and lets the screen update
    // again.
    EXPECT_EQ(ResetAutoInsert(), 1);
    EXPECT_NE(IsAutoInsert(), 0);
    EXPECT_FALSE(IsScreenUpdateEnabled());
    EXPECT_EQ(ResetAutoInsert(), 0);
    EXPECT_EQ(IsAutoInsert(), 0);
    EXPECT_TRUE(IsScreenUpdateEnabled());
}

TEST_F(AutoInsertTest, AnUnpairedEndReportsAndStaysAtZero)
{
    EXPECT_EQ(ResetAutoInsert(), 0);
    EXPECT_EQ(IsAutoInsert(), 0);
    EXPECT_TRUE(Reported("ResetAutoInsert called to many times"));
    // The surplus end must not release a screen block that it never took.
    EXPECT_FALSE(Reported("too many UnblockScreenUpdate"));
    BeginAutoInsert();
    EXPECT_EQ(IsAutoInsert(), 1);
    ResetAutoInsert();
    EXPECT_TRUE(IsScreenUpdateEnabled());
}

TEST_F(AutoInsertTest, InsertAtPositionIsOneUndoStep)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* obj = Make(klass);
    // Opens and closes its own insertion, so the depth is back at 0 afterwards.
    AutoInsertAtPos(obj, MakePoint(2, 3), 1.5);
    EXPECT_EQ(InDrawing(obj), 1);
    EXPECT_DOUBLE_EQ(obj->p.x, 2);
    EXPECT_DOUBLE_EQ(obj->rot, 1.5);
    EXPECT_EQ(IsAutoInsert(), 0);
    EndUndoStep();
    // The step becomes undoable only when the flush commits it.
    Flush();
    ASSERT_EQ(HasUndo(), 1);
    Undo();
    EXPECT_FALSE(IsFullyAlive(obj));
    EXPECT_TRUE(Drawing().empty());
}

TEST_F(AutoInsertTest, CompressionSetting)
{
    EXPECT_EQ(GetCompress(), 1);
    SetCompress(0);
    EXPECT_EQ(GetCompress(), 0);
    // Any non-zero value is stored as 1.
    SetCompress(5);
    EXPECT_EQ(GetCompress(), 1);
}
