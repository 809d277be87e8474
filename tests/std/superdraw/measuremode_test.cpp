// The information bar's measure mode driven through the drawing window: a measuring line follows
// the mouse under the measure cursor, two clicks measure, leaving the window or the toolbox ends
// it, and only the cursor the mode pushed is taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/rs.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/toolbox.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/undo/undo.h"
#include "kernel/ui/main/menus.h"
#include "std/common/measuremode.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

class MeasureMode : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        savedWindow_ = WindowHooks();
        savedBasic_ = GetBasicClassHooks();
        ZrInitCursors();
        RegisterMeasureMode();
    }
    void TearDown() override
    {
        SetMeasureMode(0);
        ZrPopAllCursors();
        ZrExitCursors();
        ClearToolboxWindowHooks();
        FreeMenuCommands();
        SetWindowClassHooks(&savedWindow_);
        SetBasicClassHooks(savedBasic_);
        SpdWindow::TearDown();
    }
    // The kind on the stack below one pushed now.
    static CursorKind CursorBelow()
    {
        if (!ZrPushCursor(ZR_CURSOR_ARROW)) return -1;
        return ZrPopCursor();
    }
    WindowClassHooks savedWindow_ {};
    BasicClassHooks savedBasic_ {};
};

bool IsMeasureLine(Snapper* obj)
{
    return obj && ObjClass(obj) == SpdClass("MeasureLine") && IsFullyAlive(obj);
}

// Pressed twice, one line follows the mouse; two clicks measure the distance, the status text
// shows it in millimetres, nothing is placed and no undo step is left; a new line follows.
TEST_F(MeasureMode, TwoClicksMeasureTheDistanceAndPlaceNothing)
{
    ASSERT_TRUE(IsMenuCommandEnabled("InfoMeasureButton")) << "the button is no longer greyed";
    const PointValue a = MakePoint(1, 1.2), b = MakePoint(3.345, 2.1);
    Move(a);
    RunMenuCommand("InfoMeasureButton");
    Snapper* first = Cursor();
    ASSERT_TRUE(IsMeasureLine(first));
    RunMenuCommand("InfoMeasureButton");
    EXPECT_EQ(Cursor(), first) << "a second press keeps the one line";
    EXPECT_EQ(GetMeasureModeLine(), first);
    EXPECT_EQ(CursorBelow(), ZR_CURSOR_MEASURE);
    ClearUndoHistory();
    Click(a);
    EXPECT_EQ(IsMeasureFirstPoint(), 1);
    Move(b);
    Click(b);
    EXPECT_EQ(IsMeasureFirstPoint(), 0);
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    EXPECT_NEAR(GetMeasuredDistance(), d, 1e-9);
    const std::string expected = std::string(GetRs("StdCommon", "MeasuredDistance")) + " " +
                                 std::to_string(static_cast<long>(std::lround(d * 1000))) + " mm";
    EXPECT_EQ(GetMeasuredText(), expected);
    // It stays in the status bar while the next line waits.
    Move(MakePoint(2, 2));
    EXPECT_EQ(std::string(GetShownStatusMessage()), expected);
    Move(MakePoint(2.5, 2));
    EXPECT_EQ(std::string(GetShownStatusMessage()), expected);
    EXPECT_TRUE(Placed("MeasureLine").empty()) << "measuring places nothing";
    EXPECT_FALSE(HasUndo()) << "measuring is no undo step";
    EXPECT_TRUE(IsMeasureLine(Cursor()));
    EXPECT_NE(Cursor(), first) << "a fresh line for the next measurement";
    EXPECT_EQ(IsMeasureMode(), 1);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Clicked a few pixels off a wall's ends, the line snaps onto them: the distance measured is the
// wall's length, not the clicks'.
TEST_F(MeasureMode, TheClicksMeasureBetweenThePointsTheLineSnapsOnto)
{
    const PointValue a = MakePoint(1, 1), b = MakePoint(7, 1);
    ASSERT_NE(InsertLine(a, b, nullptr), nullptr);
    const PointValue nearA = MakePoint(a.x + Px(2), a.y - Px(1));
    const PointValue nearB = MakePoint(b.x - Px(1), b.y + Px(2));
    Move(nearA);
    RunMenuCommand("InfoMeasureButton");
    ASSERT_TRUE(IsMeasureLine(Cursor()));
    Click(nearA);
    Move(nearB);
    Click(nearB);
    EXPECT_NEAR(GetMeasuredDistance(), 6, 1e-9);
    EXPECT_EQ(GetMeasuredText(), std::string(GetRs("StdCommon", "MeasuredDistance")) + " 6000 mm");
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Each way out ends the mode between the clicks, clears the first point, drops the line and
// gives back the cursor that was there before.
TEST_F(MeasureMode, LeavingTheWindowTheToolboxOrAnotherButtonEndsIt)
{
    ZrPushCursor(ZR_CURSOR_HAND);
    const struct {
        const char* way;
        void (*end)();
    } ways[] = {
        {"the window left", [] { Exit(MakePoint(2, 2)); }},
        {"the toolbox entered", [] { StopMeasureMode(); }},
        {"another button", [] { WindowHooks().setMeasureMode(0); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Move(MakePoint(1, 1));
        RunMenuCommand("InfoMeasureButton");
        ASSERT_TRUE(IsMeasureLine(Cursor()));
        Click(MakePoint(1, 1));
        ASSERT_EQ(IsMeasureFirstPoint(), 1);
        Snapper* line = GetMeasureModeLine();
        way.end();
        FlushUpdates();
        EXPECT_EQ(IsMeasureMode(), 0);
        EXPECT_EQ(IsMeasureFirstPoint(), 0);
        EXPECT_EQ(GetMeasureModeLine(), nullptr);
        EXPECT_FALSE(IsMeasureLine(line));
        EXPECT_FALSE(IsMeasureLine(Cursor()));
        EXPECT_EQ(CursorBelow(), ZR_CURSOR_HAND);
    }
}

// Switching off when it is off takes away no other tool's cursor.
TEST_F(MeasureMode, OffWhenOffKeepsAnotherToolsCursor)
{
    ASSERT_EQ(ZrPushCursor(ZR_CURSOR_HAND), 1);
    SetMeasureMode(0);
    SetMeasureMode(0);
    EXPECT_EQ(CursorBelow(), ZR_CURSOR_HAND);
    EXPECT_EQ(ZrPopCursor(), ZR_CURSOR_ARROW);
}

}  // namespace
