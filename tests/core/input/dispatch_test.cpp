// Input dispatch and the update step: each event kind reaches its slot with its arguments, the
// points mapped to model coordinates by the slot at tiny and huge zooms, blocked input reaches
// nothing, and the update step runs its parts in their fixed order.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/core/deadpool.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/ui/status.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Sends made-up input events and update steps through the kernel and checks the trace they leave.
// The fixtures put recorders into window slots, object slots and hooks; each recorder appends a
// line to a global vector or bumps a counter, and a test compares that with the expected sequence.
// The trace is global because the recorders are plain functions and captureless lambdas, which
// cannot hold a fixture pointer. SetUp therefore clears it, and tests that send several events
// clear it again between them.
std::vector<std::string> gLog;

std::string Num(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Pt(PointValue p) { return Num(p.x) + "," + Num(p.y); }

// One template yields a separate function per slot, so the trace tells which slot was called. The
// number logged is the slot's, not the event kind's: kind 5 logs "15 10,20".
template <int Slot> intptr_t OnPoint(CanvasWindow*, PointValue p)
{
    gLog.push_back(std::to_string(Slot) + " " + Pt(p));
    return 0;
}

intptr_t OnEnter(CanvasWindow*, PointValue p, int32_t a)
{
    gLog.push_back("0 " + Pt(p) + " " + std::to_string(a));
    return 0;
}

intptr_t OnWheel(CanvasWindow*, PointValue p, int32_t delta)
{
    gLog.push_back("23 " + Pt(p) + " " + std::to_string(delta));
    return 0;
}

// Unlike the other recorders, the number comes before the point here, and the log keeps that
// order: "20 0 10,20".
intptr_t OnMenu(CanvasWindow*, int32_t a, PointValue p)
{
    gLog.push_back("20 " + std::to_string(a) + " " + Pt(p));
    return 0;
}

intptr_t OnKey(CanvasWindow*, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt)
{
    gLog.push_back("12 " + std::to_string(key) + " " + std::to_string(down) + " " +
                   std::to_string(shift) + " " + std::to_string(ctrl) + " " + std::to_string(alt));
    return 0;
}

// The slot maps the point to the model itself.
PointValue gModel;
// Converts with the view of the window it was called for, so the result depends on the zoom and
// origin at the time of the call.
intptr_t OnMoveModel(CanvasWindow* w, PointValue p)
{
    gModel = ScreenToModel(w->view, p);
    return 0;
}

int gUpdates = 0;

}  // namespace

class DispatchTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gLog.clear();
        gUpdates = 0;
        WindowClass* klass = FindWindowClass("DrawingWindowClass");
        SetWindowSlot(klass, kWinOnEnter, OnEnter);
        // The template argument is only the label in the trace. Nothing ties it to the slot
        // constant beside it, so the two must be changed together.
        SetWindowSlot(klass, kWinOnExit, OnPoint<1>);
        SetWindowSlot(klass, kWinOnMove, OnPoint<2>);
        SetWindowSlot(klass, kWinOnDrag, OnPoint<3>);
        SetWindowSlot(klass, kWinOnDragRelease, OnPoint<4>);
        SetWindowSlot(klass, kWinOnDragExit, OnPoint<5>);
        SetWindowSlot(klass, kWinOnPress, OnPoint<6>);
        SetWindowSlot(klass, kWinOnDoubleClick, OnPoint<9>);
        SetWindowSlot(klass, kWinOnClick, OnPoint<10>);
        SetWindowSlot(klass, kWinOnKey, OnKey);
        SetWindowSlot(klass, kWinOnDoubleClickRelease, OnPoint<13>);
        SetWindowSlot(klass, kWinOnDoubleDragRelease, OnPoint<14>);
        SetWindowSlot(klass, kWinOnDoubleDrag, OnPoint<15>);
        SetWindowSlot(klass, kWinOnRightPress, OnPoint<18>);
        SetWindowSlot(klass, kWinOnRightRelease, OnPoint<19>);
        SetWindowSlot(klass, kWinOnContextMenu, OnMenu);
        SetWindowSlot(klass, kWinOnWheel, OnWheel);
        SetWindowSlot(klass, kWinOnMiddlePress, OnPoint<24>);
        SetWindowSlot(klass, kWinOnMiddleRelease, OnPoint<25>);
        SetWindowSlot(klass, kWinOnMiddleDrag, OnPoint<26>);
        SetWindowSlot(klass, kWinOnMiddleDragRelease, OnPoint<27>);
        SetWindowSlot(klass, kWinOnMiddleDragExit, OnPoint<28>);
        // Counts update steps. The callback stays registered after it has run, so one registration
        // serves all the events a test sends.
        PutUpdateCallback([] { gUpdates++; });
    }

    ZrEvent Event(int32_t kind, double x = 10, double y = 20)
    {
        // Zeroing leaves the flags, key and wheel delta at 0 unless a test fills them in; the 0 in
        // the context menu's expected line relies on this.
        ZrEvent e {};
        e.kind = kind;
        e.window = DrawWidget();
        e.x = x;
        e.y = y;
        return e;
    }

    // Takes the event by value, so whatever the dispatcher does to it cannot reach the caller's
    // copy.
    void Send(ZrEvent e) { DispatchInputEvent(&e); }
};

TEST_F(DispatchTest, EachKindReachesItsSlot)
{
    // Kinds and slots are numbered differently: kind 6 arrives at slot 4 and kind 10 at slot 9.
    // Kinds 13 and 17 are left out because the key and wheel tests below cover them with their
    // extra arguments.
    struct Case {
        int32_t kind;
        const char* call;
    };
    const Case cases[] = {
        {1, "0 10,20 1"}, {2, "1 10,20"},   {3, "2 10,20"},   {4, "3 10,20"},   {5, "15 10,20"},
        {6, "4 10,20"},   {7, "14 10,20"},  {8, "5 10,20"},   {9, "6 10,20"},   {10, "9 10,20"},
        {11, "10 10,20"}, {12, "13 10,20"}, {14, "18 10,20"}, {15, "19 10,20"}, {16, "20 0 10,20"},
        {18, "24 10,20"}, {19, "25 10,20"}, {20, "26 10,20"}, {21, "27 10,20"}, {22, "28 10,20"},
    };
    for (const Case& c : cases) {
        gLog.clear();
        int before = gUpdates;
        Send(Event(c.kind));
        // Must stop the test on failure, since the next line reads the first entry. It also shows
        // that no second slot was called.
        ASSERT_EQ(gLog.size(), 1u) << c.kind;
        EXPECT_EQ(gLog[0], c.call) << c.kind;
        EXPECT_EQ(gUpdates, before + 1) << c.kind;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DispatchTest, WheelPassesItsDelta)
{
    // Both signs pass unchanged, and 240 arrives as one call rather than being split into two of
    // 120.
    for (int32_t delta : {-120, 240}) {
        gLog.clear();
        ZrEvent e = Event(17, 3, 4);
        e.wheelDelta = delta;
        Send(e);
        EXPECT_EQ(gLog, (std::vector<std::string> {"23 3,4 " + std::to_string(delta)}));
    }
}

TEST_F(DispatchTest, KeysPassHeldModifiersAsMinusOne)
{
    // The logged numbers after the key are down, shift, ctrl and alt, each -1 when its flag is set
    // and 0 otherwise. Key down with alt and ctrl gives "-1 0 -1 -1"; without the key-down flag
    // the same slot is called with 0 for down.
    struct Case {
        int32_t flags;
        const char* call;
    };
    const Case cases[] = {
        {ZR_EVF_KEYDOWN | ZR_EVF_SHIFT, "12 65 -1 -1 0 0"},
        {ZR_EVF_CTRL, "12 65 0 0 -1 0"},
        {ZR_EVF_KEYDOWN | ZR_EVF_ALT | ZR_EVF_CTRL, "12 65 -1 0 -1 -1"},
        {0, "12 65 0 0 0 0"},
    };
    for (const Case& c : cases) {
        gLog.clear();
        ZrEvent e = Event(13);
        e.key = 65;
        e.flags = c.flags;
        Send(e);
        EXPECT_EQ(gLog, (std::vector<std::string> {c.call}));
    }
}

TEST_F(DispatchTest, SlotsMapPointsAtTinyAndHugeZooms)
{
    // Replaces the fixture's move recorder, so this test reads gModel and not the log.
    SetWindowSlot(FindWindowClass("DrawingWindowClass"), kWinOnMove, OnMoveModel);
    View* view = GetCurView();
    struct Case {
        double zoom, ox, oy, sx, sy;
    };
    const Case cases[] = {
        {0.02, -5000, 250, 399, 0},     // 1:n with n in the hundred thousands
        {9.9e7, 1e-6, -2e-6, 1, 299},   // a fraction of a micrometre per pixel
        {3780, 12.5, -7.25, 200, 150},  // about 1:1 on a screen
    };
    for (const Case& c : cases) {
        SetViewZoom(view, c.zoom);
        SetViewOrigin(view, c.ox, c.oy);
        // The zoom must be stored exactly. If it were limited to some range, the expected values
        // below would belong to another zoom.
        ASSERT_EQ(GetViewZoom(view), c.zoom);
        Send(Event(3, c.sx, c.sy));
        // Model = screen / zoom + origin. In the first case x is 399 / 0.02 - 5000 = 14950, and y
        // is 0 / 0.02 + 250 = 250.
        EXPECT_DOUBLE_EQ(gModel.x, c.sx / c.zoom + c.ox);
        EXPECT_DOUBLE_EQ(gModel.y, c.sy / c.zoom + c.oy);
        // Mapping back gathers rounding from both directions, so this is compared within a
        // millionth of a pixel and not for near-exact equality.
        PointValue back = ModelToScreen(view, gModel);
        EXPECT_NEAR(back.x, c.sx, 1e-6);
        EXPECT_NEAR(back.y, c.sy, 1e-6);
    }
}

TEST_F(DispatchTest, PressGoesToTheChoicesAfterTheSlot)
{
    // Both functions run after the press slot, the first one given the same screen point as the
    // slot. A click, sent below, reaches its slot alone.
    SetCanvasChoicePress(
        [](void*, double x, double y) { gLog.push_back("h " + Num(x) + "," + Num(y)); },
        [](void*, double, double) { gLog.push_back("c"); });
    Send(Event(9, 7, 8));
    EXPECT_EQ(gLog, (std::vector<std::string> {"6 7,8", "h 7,8", "c"}));
    gLog.clear();
    Send(Event(11, 7, 8));
    EXPECT_EQ(gLog, (std::vector<std::string> {"10 7,8"}));
}

TEST_F(DispatchTest, BlockedInputReachesNothing)
{
    // Blocks are counted: two calls need two unblocks, so the event sent after the first unblock
    // is still dropped.
    BlockInput();
    BlockInput();
    EXPECT_EQ(IsInputBlocked(), 1);
    // Cleared first, so a set flag afterwards could only come from the blocked event.
    SetRecalcInterrupted(0);
    Send(Event(11));
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(gUpdates, 0);
    EXPECT_EQ(IsRecalcInterrupted(), 0);
    UnblockInput();
    Send(Event(11));
    EXPECT_TRUE(gLog.empty());
    UnblockInput();
    EXPECT_EQ(IsInputBlocked(), 0);
    Send(Event(11));
    EXPECT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gUpdates, 1);
    UnblockInput();  // never below zero
    // A count that had sunk to -1 would swallow the next block and let input through.
    EXPECT_EQ(GetInputBlockCount(), 0);
    for (int i = 0; i < 3; i++) BlockInput();
    // Drops all three levels at once, where UnblockInput takes off one.
    ResetInputBlock();
    EXPECT_EQ(IsInputBlocked(), 0);
    EXPECT_EQ(GetInputBlockCount(), 0);
}

TEST_F(DispatchTest, UnknownWidgetOnlyMarksActivity)
{
    SetRecalcInterrupted(0);
    double before = GetLastInputTime();
    ZrEvent e = Event(11);
    // The desktop window is a real handle that belongs to no drawing, so the event finds no canvas
    // window to go to.
    e.window = reinterpret_cast<ZrWidget>(GetDesktopWindow());
    Send(e);
    EXPECT_EQ(IsRecalcInterrupted(), 1);
    // Not strictly greater, because the clock may not have advanced between the two readings.
    EXPECT_GE(GetLastInputTime(), before);
    EXPECT_GT(GetLastInputTime(), 0);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(gUpdates, 0);
}

TEST_F(DispatchTest, KindOutsideTheTableIsReported)
{
    // 23 and 0 lie just outside the kinds 1 to 22 used above. No slot is called, yet the update
    // step still runs for each.
    Send(Event(23));
    Send(Event(0));
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(gUpdates, 2);
    // The recorder answers Quit, so the site reports each time.
    ASSERT_EQ(Reports().size(), 2u);
    for (const std::string& text : Reports())
        EXPECT_NE(text.find("logically impossible"), std::string::npos);
}

// ---- The update step ----

namespace {

std::vector<std::string> gOrder;
int32_t gUndoingNow = 0;
// Lets the callback register the late one a single time, however often a test flushes.
bool gAdded = false;

void Note(const char* step) { gOrder.push_back(step); }

}  // namespace

class UpdateTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gOrder.clear();
        gUndoingNow = 0;
        gAdded = false;
        klass_ = MakeClass("Noted");
        // The unary plus turns the captureless lambda into a function pointer, which the cast
        // needs; a lambda object itself cannot be cast this way.
        ClassSlots(klass_)[kSlotDeleteObj] =
            reinterpret_cast<SnapperMethod>(+[](Snapper*, int32_t) {
                Note("delete");
                return intptr_t {0};
            });
        ClassSlots(klass_)[kSlotRotated] = reinterpret_cast<SnapperMethod>(+[](Snapper* obj) {
            Note("rotated");
            // A deletion queued by the notice is flushed in the same step.
            PutInDeadpool(obj, 0);
            return intptr_t {0};
        });
        PutUpdateCallback([] {
            Note("callback");
            if (!gAdded) {
                gAdded = true;
                // Registered while callbacks are running. The expected orders show that it still
                // runs in the same step, before anything else.
                PutUpdateCallback([] { Note("late callback"); });
            }
        });
        UpdateStepHooks hooks {};
        hooks.toolboxAutoHideTick = [] { Note("autohide"); };
        hooks.drawDragFeedback = [] { Note("drag"); };
        hooks.updateDisplayField = [] { Note("display"); };
        hooks.commitUndoStep = [] { Note("commit"); };
        hooks.refreshInfoControl = [] {
            Note("info");
            // FlushUpdates hands this value back when it gets as far as the info control, so 7
            // marks a step that ran to its end.
            return intptr_t {7};
        };
        SetUpdateStepHooks(hooks);
        PreviewHooks preview {};
        preview.refresh = [] { Note("preview"); };
        preview.requestRebuild = [] { Note("rebuild"); };
        SetPreviewHooks(&preview);
        ObjectModelHooks model {};
        model.isUndoing = [] { return gUndoingNow; };
        SetObjectModelHooks(model);
    }

    SnapperClass* klass_ = nullptr;
};

TEST_F(UpdateTest, PartsRunInTheirOrder)
{
    Snapper* pooled = Place(klass_, 1, 1);
    Snapper* turned = Place(klass_, 2, 1);
    PutInDeadpool(pooled, 0);
    NotifyRotatedLater(turned);
    ShowPriceStatus(5, 1);
    // Read after the price was set, so the difference checked below is the flush's own doing.
    int shows = CountPriceShows();
    EXPECT_EQ(FlushUpdates(), 7);
    // The first "delete" is the pooled object. The second is the turned one, which its own rotated
    // notice put in the pool, so the pool is emptied again after the notices.
    EXPECT_EQ(gOrder, (std::vector<std::string> {"callback", "late callback", "delete", "rotated",
                                                 "delete", "autohide", "drag", "display", "preview",
                                                 "commit", "info"}));
    EXPECT_EQ(CountPriceShows(), shows + 1);
    EXPECT_EQ(CountDeadpool(), 0);
}

TEST_F(UpdateTest, ClearingSkipsNoticesAndDrawing)
{
    Snapper* turned = Place(klass_, 2, 1);
    NotifyRotatedLater(turned);
    SetClearingWindow(1);
    FlushUpdates();
    SetClearingWindow(0);
    // No "delete" appears because the skipped notice is what would have queued one; the order says
    // nothing about how pooled objects fare while clearing.
    EXPECT_EQ(gOrder, (std::vector<std::string> {"callback", "late callback", "commit", "info"}));
}

TEST_F(UpdateTest, UndoingRedrawsButCommitsNothing)
{
    gUndoingNow = 3;
    // The undo state is returned in place of the info control's 7, as the step ends before the
    // commit and the info control.
    EXPECT_EQ(FlushUpdates(), 3);
    EXPECT_EQ(gOrder, (std::vector<std::string> {"callback", "late callback", "autohide", "drag",
                                                 "display", "preview"}));
}

TEST_F(UpdateTest, CameraAndAnotherSelectionAskForARebuild)
{
    Snapper* camera = Place(klass_, 0, 0);
    Snapper* other = Place(klass_, 3, 0);
    PutActiveCamera(camera);
    // Selecting the active camera itself asks for no rebuild; selecting another object while a
    // camera is active does.
    SetSelectObj(camera, nullptr);
    FlushUpdates();
    EXPECT_EQ(std::count(gOrder.begin(), gOrder.end(), "rebuild"), 0);
    SetSelectObj(other, nullptr);
    // Without this the second count would cover both flushes.
    gOrder.clear();
    FlushUpdates();
    EXPECT_EQ(std::count(gOrder.begin(), gOrder.end(), "rebuild"), 1);
    EXPECT_EQ(GetActiveCamera(), camera);
    PutInDeadpool(camera, 0);
    // The camera is dropped as soon as it enters the pool, with no flush needed.
    EXPECT_EQ(GetActiveCamera(), nullptr);
}
