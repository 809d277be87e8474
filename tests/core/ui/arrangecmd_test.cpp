// Arrange and step-move commands: the step directions and their key codes, grouping with a
// room-clearing marker among the members.
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/ui/popup/objmove.h"
#include "tests/core/ui/cmds_fixture.h"

namespace {

std::vector<std::string> gCalls;

}  // namespace

class ArrangeCmdTest : public CmdsTest {
protected:
    void SetUp() override
    {
        CmdsTest::SetUp();
        gCalls.clear();
        ClassSlots(shelf_)[78] = reinterpret_cast<SnapperMethod>(
            +[](Snapper*, int32_t key, int32_t a, int32_t b, int32_t c, int32_t d) {
                gCalls.push_back("key " + std::to_string(key) + " " + std::to_string(a) +
                                 std::to_string(b) + std::to_string(c) + std::to_string(d));
                return intptr_t {0};
            });
        ArrangeHooks hooks {};
        hooks.makeGroup = [] { gCalls.push_back("group"); };
        hooks.dissolveGroup = [](Snapper*) { gCalls.push_back("dissolve"); };
        hooks.align = [](int32_t kind) { gCalls.push_back("align " + std::to_string(kind)); };
        hooks.openDialog = [](const char* name) { gCalls.push_back(name); };
        hooks.updateNoPosGroup = [](Snapper* holder) {
            gCalls.push_back("marks of " + std::to_string(int(GetObjPos(holder).x)));
        };
        SetArrangeHooks(hooks);
    }
};

TEST_F(ArrangeCmdTest, StepDirectionsBecomeKeyCodes)
{
    const int32_t keys[] = {0, 256, 257, 258, 261, 264, 263, 262, 259, 0};
    SetSelectObj(Place(shelf_, 0, 0), nullptr);
    for (int32_t direction = 0; direction <= 9; direction++) {
        gCalls.clear();
        StepSelection(direction);
        if (keys[direction])
            EXPECT_EQ(gCalls,
                      std::vector<std::string> {"key " + std::to_string(keys[direction]) + " 1000"})
                << direction;
        else
            EXPECT_TRUE(gCalls.empty()) << direction;
    }
    // The object-move dialog's buttons reach the same slot.
    RegisterArrangeCommands();
    gCalls.clear();
    MoveSelectionStep(4);
    EXPECT_EQ(gCalls, std::vector<std::string> {"key 261 1000"});
    ClearSelectObj(GetCurWindow());
    gCalls.clear();
    StepSelection(2);
    EXPECT_TRUE(gCalls.empty());
    SetObjectMoveHooks({});
}

// A group with a member cleared from rooms: its clearing marker marks the group again, once.
TEST_F(ArrangeCmdTest, GroupingLetsTheClearingMarkerMarkTheGroup)
{
    Snapper* a = Place(shelf_, 0, 0);
    Snapper* b = Place(shelf_, 1, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    SetSelectObj(a, nullptr);
    GroupCmd();  // no marked member: the multi-selection only
    UnGroupCmd();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"group", "dissolve"}));
    EXPECT_TRUE(Reports().empty()) << Reports().front();  // an unset NoPos is no fault
    Snapper* marker = Place(shelf_, 9, 9);
    PutObjProp(b, &zp::NoPos, marker);
    gCalls.clear();
    GroupCmd();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"group", "marks of 9"}));
    gCalls.clear();
    UnGroupCmd();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"dissolve", "marks of 9"}));
    gCalls.clear();
    AlignLeftCmd();
    AlignDownCmd();
    DistributeCmd();
    ReplicateCmd();
    EXPECT_EQ(gCalls, (std::vector<std::string> {"align 0", "align 3", "Distribute", "Replicate"}));
}

// The tools' own undo and redo: a step is undone and done again, but not while input is
// blocked, and nothing happens with no step to take.
TEST_F(ArrangeCmdTest, UndoAndRedoUnlessBusy)
{
    Snapper* obj = Place(shelf_, 1, 1);
    ClearUndoHistory();
    ClearRedoHistory();
    UndoUnlessBusy();
    RedoUnlessBusy();
    EXPECT_EQ(GetObjPos(obj).x, 1);
    UndoMoveObj(obj);
    SetObjPos(obj, 5, 5);
    EndUndoStep();
    FlushUpdates();
    ASSERT_TRUE(HasUndo());
    BlockInput();
    UndoUnlessBusy();
    EXPECT_EQ(GetObjPos(obj).x, 5) << "blocked: nothing undone";
    UnblockInput();
    UndoUnlessBusy();
    EXPECT_EQ(GetObjPos(obj).x, 1);
    BlockInput();
    RedoUnlessBusy();
    EXPECT_EQ(GetObjPos(obj).x, 1) << "blocked: nothing done again";
    UnblockInput();
    RedoUnlessBusy();
    EXPECT_EQ(GetObjPos(obj).x, 5);
    RedoUnlessBusy();
    EXPECT_EQ(GetObjPos(obj).x, 5);
}
