// The basic and drawing window classes driven by scripted input events on the hidden drawing
// canvas: picking, selecting and dragging objects, panning, wheel zoom, keys, double clicks and
// the tooltip.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/hoverpick.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// The tests send input events to the drawing window and compare what comes out: object slots
// called, commands run, or the view moved. Recorder functions fill the slots of one test class and
// log each call here with its point or key, while command and hook lambdas append to global lists.
// Send builds an event in screen pixels and passes it to the dispatcher, and most objects are
// picked by their model position converted with Screen. Selection, target, object in hand and held
// keys carry over from one event to the next, so the order of the events is part of each test.
struct Call {
    std::string slot;
    PointValue p;
    int32_t key;
};
std::vector<Call> gCalls;
std::vector<int32_t> gCommands;
int gPops = 0;

// Each slot needs a function of its own, since a slot function isn't told its number; the template
// makes one per number and looks up the name to log.
template <int Slot> intptr_t Record(Snapper* obj, PointValue p)
{
    static const char* names[200] = {};
    names[0] = "drag", names[1] = "dragRelease", names[3] = "select", names[6] = "deselect",
    names[9] = "click2", names[10] = "release", names[11] = "enter", names[12] = "exit",
    names[13] = "move", names[160] = "rightSelect", names[161] = "rightRelease";
    // A slot without a name in the table is logged as "?", so a wrongly wired number shows up in
    // the comparison.
    gCalls.push_back({names[Slot] ? names[Slot] : "?", p, 0});
    // Like a real object, select takes the selection.
    if (Slot == 3) SetSelectObj(obj, nullptr);
    return 0;
}

// Takes no point, unlike the recorded slots above, and really clears the selection: the tests
// expect the window to have none after this slot ran.
intptr_t RecordDeselect(Snapper*)
{
    gCalls.push_back({"deselect", MakePoint(0, 0), 0});
    ClearSelectObj(GetCurWindow());
    return 0;
}

// The enter slot has one argument more than the other pointer slots, so the template doesn't fit
// it.
intptr_t RecordEnter(Snapper*, PointValue p, int32_t)
{
    gCalls.push_back({"enter", p, 0});
    return 0;
}

std::vector<std::string> gStarted;
std::vector<std::string> gRan;
int gToolboxCleared = 0;

intptr_t ToolboxClear(CanvasWindow*)
{
    gToolboxCleared++;
    return 0;
}

// Replaces the key state of the calling thread as a whole: 0x80 is the bit for "down", and keys
// not listed are up. An empty list therefore releases everything.
void HoldKeys(std::initializer_list<int> keys)
{
    BYTE state[256] = {};
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

std::vector<std::string> Slots()
{
    std::vector<std::string> names;
    for (const Call& c : gCalls) names.push_back(c.slot);
    return names;
}

// Keeps only the key code; the zero point is there just to fill the record.
intptr_t RecordKey(Snapper*, int32_t key, int32_t, int32_t, int32_t, int32_t)
{
    gCalls.push_back({"key", MakePoint(0, 0), key});
    return 0;
}

intptr_t Tip(Snapper*, PointValue, char* text)
{
    std::strcpy(text, "a shelf");
    return 0;
}

// A positive step halves the scale and any other doubles it: 40 becomes 20, and 20 becomes 40
// again on the way back.
double Ladder(double scale, int32_t steps) { return steps > 0 ? scale / 2 : scale * 2; }

}  // namespace

class DrawingWindowTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        gCalls.clear();
        gCommands.clear();
        gStarted.clear();
        gRan.clear();
        gToolboxCleared = 0;
        gPops = 0;
        // Zeroed first, so that commands not set here are null.
        DrawingCommands commands = {};
        // Lambdas without a capture turn into plain function pointers, which is why they write to
        // globals and not to members.
        commands.group = [] { gRan.push_back("group"); };
        commands.newDrawing = [] { gRan.push_back("new"); };
        commands.open = [] { gRan.push_back("open"); };
        commands.print = [] { gRan.push_back("print"); };
        commands.save = [] { gRan.push_back("save"); };
        commands.unGroup = [] { gRan.push_back("ungroup"); };
        commands.paste = [] { gRan.push_back("paste"); };
        commands.redo = [] { gRan.push_back("redo"); };
        commands.undo = [] { gRan.push_back("undo"); };
        SetDrawingCommands(&commands);
        WindowClassHooks hooks = {};
        hooks.startMultiSelectRect = [] { gStarted.push_back("multi"); };
        hooks.startScaleRect = [] { gStarted.push_back("scale"); };
        hooks.popZoomHistory = [] { gPops++; };
        hooks.stepScale = Ladder;
        SetWindowClassHooks(&hooks);
        klass_ = MakeShelfClass("Box");
        // The cast drops the real signature, so each function must have the arguments with which
        // the window calls that slot.
        ClassSlots(klass_)[0] = reinterpret_cast<SnapperMethod>(Record<0>);
        ClassSlots(klass_)[1] = reinterpret_cast<SnapperMethod>(Record<1>);
        ClassSlots(klass_)[3] = reinterpret_cast<SnapperMethod>(Record<3>);
        ClassSlots(klass_)[6] = reinterpret_cast<SnapperMethod>(RecordDeselect);
        ClassSlots(klass_)[9] = reinterpret_cast<SnapperMethod>(Record<9>);
        ClassSlots(klass_)[10] = reinterpret_cast<SnapperMethod>(Record<10>);
        ClassSlots(klass_)[kObjEnter] = reinterpret_cast<SnapperMethod>(RecordEnter);
        ClassSlots(klass_)[kObjExit] = reinterpret_cast<SnapperMethod>(Record<12>);
        ClassSlots(klass_)[kObjMove] = reinterpret_cast<SnapperMethod>(Record<13>);
        ClassSlots(klass_)[kObjRightSelect] = reinterpret_cast<SnapperMethod>(Record<160>);
        ClassSlots(klass_)[kObjRightRelease] = reinterpret_cast<SnapperMethod>(Record<161>);
        ClassSlots(klass_)[kObjKey] = reinterpret_cast<SnapperMethod>(RecordKey);
        ClassSlots(klass_)[kObjToolTip] = reinterpret_cast<SnapperMethod>(Tip);
        // The box reaches from x 0 to 1 and y -0.25 to 0.25. An object at the origin is thus hit
        // at (0.5, 0), while (30, 30) is far outside.
        Graph* outline = NewGRect(0, -0.25, 1, 0.5);
        PutClassGraphs(klass_, outline, outline);
    }

    void TearDown() override
    {
        ResetDrawingWindowState();
        // The key state belongs to the thread, so a held Shift would reach into the next test.
        HoldKeys({});
        SetWindowClassHooks(nullptr);
        SetDrawingCommands(nullptr);
        FreeSnapperHooks();
        FreeDrawingWindowHooks();
        CurDrawingTest::TearDown();
        FreePrefs();
    }

    // Coordinates are screen pixels from the window's corner, and the event is dispatched
    // directly, so its effects can be checked as soon as this returns.
    void Send(int32_t kind, double x, double y, int32_t key = 0, int32_t flags = 0,
              int32_t delta = 0)
    {
        ZrEvent e = {};
        e.window = DrawWidget();
        e.kind = static_cast<ZrEventKind>(kind);
        e.x = x;
        e.y = y;
        e.key = key;
        e.flags = flags;
        e.wheelDelta = delta;
        DispatchInputEvent(&e);
    }

    View* V() { return GetCurView(); }
    // The answer depends on scale and origin at the time of the call, so it must be asked after
    // the view is set.
    PointValue Screen(double x, double y) { return ModelToScreen(V(), MakePoint(x, y)); }

    SnapperClass* klass_ = nullptr;
};

TEST_F(DrawingWindowTest, PressSelectsAndDragReachesObjectInModelCoordinates)
{
    for (double scale : {0.02, 1.0, 5000.0}) {
        SetViewScale(V(), scale, 0);
        SetViewOrigin(V(), 0, 0);
        Snapper* obj = Place(klass_, 0, 0);
        SetObjPos(obj, 0, 0);
        PointValue at = Screen(0.5, 0);
        gCalls.clear();
        Send(ZR_EV_DOWN, at.x, at.y);
        ASSERT_FALSE(gCalls.empty()) << scale;
        EXPECT_EQ(gCalls[0].slot, "select") << scale;
        EXPECT_EQ(GetTargetKind(GetCurWindow()), kTargetObj);
        Send(ZR_EV_DRAG, at.x + 3, at.y + 2);
        EXPECT_FALSE(IsPanning(GetCurWindow()));
        ASSERT_EQ(gCalls.back().slot, "drag");
        PointValue expect = ScreenToModel(V(), MakePoint(at.x + 3, at.y + 2));
        // The allowed error grows with the value, because a small scale gives large model numbers;
        // the added 1e-12 covers values near zero.
        EXPECT_NEAR(gCalls.back().p.x, expect.x, std::fabs(expect.x) * 1e-12 + 1e-12);
        EXPECT_NEAR(gCalls.back().p.y, expect.y, std::fabs(expect.y) * 1e-12 + 1e-12);
        Send(ZR_EV_DRAG_UP, at.x + 3, at.y + 2);
        EXPECT_EQ(gCalls.back().slot, "dragRelease");
        // Key 27 is Escape. It clears the target, and removing the box afterwards leaves the next
        // scale with just one box to pick.
        Send(ZR_EV_KEY, 0, 0, 27, ZR_EVF_KEYDOWN);
        EXPECT_EQ(GetTargetKind(GetCurWindow()), kTargetNone);
        RemoveFromView(obj, 0);
    }
}

TEST_F(DrawingWindowTest, DragInEmptySpacePansAndKeepsGrabbedPointUnderPointer)
{
    SetViewScale(V(), 50, 0);
    PointValue start = MakePoint(200, 150);
    PointValue grabbed = ScreenToModel(V(), start);
    Send(ZR_EV_DOWN, start.x, start.y);
    // The first drag event is still at the start point: it switches panning on without moving the
    // view.
    Send(ZR_EV_DRAG, start.x, start.y);
    EXPECT_TRUE(IsPanning(GetCurWindow()));
    Send(ZR_EV_DRAG, start.x + 30, start.y - 20);
    Send(ZR_EV_DRAG, start.x + 50, start.y - 10);
    // The view is measured only after several moves, so an error that adds up from event to event
    // would show.
    PointValue now = ScreenToModel(V(), MakePoint(start.x + 50, start.y - 10));
    EXPECT_NEAR(now.x, grabbed.x, 1e-9);
    EXPECT_NEAR(now.y, grabbed.y, 1e-9);
    Send(ZR_EV_DRAG_UP, start.x + 50, start.y - 10);
    EXPECT_FALSE(IsPanning(GetCurWindow()));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DrawingWindowTest, WheelZoomKeepsModelPointUnderPointer)
{
    for (double scale : {0.4, 50.0, 20000.0}) {
        SetViewScale(V(), scale, 0);
        SetViewOrigin(V(), 3.25, -7.5);
        PointValue sp = MakePoint(321, 47);
        PointValue before = ScreenToModel(V(), sp);
        Send(ZR_EV_WHEEL, sp.x, sp.y, 0, 0, 120);
        // A wheel delta of 120 is one positive step, so the ladder halves the scale: 50 gives 25
        // and 20000 gives 10000.
        EXPECT_NEAR(GetViewScale(V()), RoundZoomScale(scale / 2), 1e-9) << scale;
        PointValue after = ScreenToModel(V(), sp);
        // The tolerance is widened by the size of the coordinates, as small scales put the point
        // far from the origin.
        double tol = 1e-9 * (1 + std::fabs(before.x) + std::fabs(before.y));
        EXPECT_NEAR(after.x, before.x, tol) << scale;
        EXPECT_NEAR(after.y, before.y, tol) << scale;
    }
}

TEST_F(DrawingWindowTest, ZoomScaleRounding)
{
    struct {
        // Scales above 1 go to whole numbers with halves going up, so 2.5 gives 3 and 37.4 gives
        // 37. Smaller ones keep a decimal, 0.55 giving 0.6, and 0.04 is not rounded down to
        // nothing.
        double in, out;
    } cases[] = {{0.55, 0.6}, {0.99999999999, 1}, {37.8, 38}, {37.4, 37}, {0.04, 0.04}, {2.5, 3}};
    for (auto& c : cases) EXPECT_DOUBLE_EQ(RoundZoomScale(c.in), c.out) << c.in;
}

TEST_F(DrawingWindowTest, ControlKeysRunCommandsOnlyWithoutSelection)
{
    struct {
        // The codes are ASCII control characters, the letter's place in the alphabet: 7 is Ctrl+G,
        // 22 is Ctrl+V and 26 is Ctrl+Z.
        int32_t key;
        const char* command;
    } cases[] = {{7, "group"},    {14, "new"},   {15, "open"}, {16, "print"}, {19, "save"},
                 {21, "ungroup"}, {22, "paste"}, {25, "redo"}, {26, "undo"}};
    for (auto& c : cases) {
        gRan.clear();
        Send(ZR_EV_KEY, 0, 0, c.key, 0);  // key up runs nothing
        EXPECT_TRUE(gRan.empty()) << c.key;
        Send(ZR_EV_KEY, 0, 0, c.key, ZR_EVF_KEYDOWN);
        EXPECT_EQ(gRan, std::vector<std::string> {c.command}) << c.key;
    }
    Snapper* obj = Place(klass_, 0, 0);
    // From here on the same keys go to the selected object's key slot, once each, and no command
    // runs.
    SetSelectObj(obj, nullptr);
    for (auto& c : cases) {
        gRan.clear();
        gCalls.clear();
        Send(ZR_EV_KEY, 0, 0, c.key, ZR_EVF_KEYDOWN);
        EXPECT_TRUE(gRan.empty()) << c.key;
        ASSERT_EQ(gCalls.size(), 1u) << c.key;
        EXPECT_EQ(gCalls[0].slot, "key");
        EXPECT_EQ(gCalls[0].key, c.key);
    }
}

TEST_F(DrawingWindowTest, PlusAndMinusStepTheScale)
{
    SetViewScale(V(), 40, 0);
    Send(ZR_EV_KEY, 0, 0, '+', ZR_EVF_KEYDOWN);
    // Plus is a positive step, so the scale goes from 40 to 20; minus then doubles it back to 40.
    EXPECT_NEAR(GetViewScale(V()), Ladder(40, 1), 1e-9);
    Send(ZR_EV_KEY, 0, 0, '-', ZR_EVF_KEYDOWN);
    EXPECT_NEAR(GetViewScale(V()), 40, 1e-9);
}

TEST_F(DrawingWindowTest, WheelOnTheSameScaleRecordsNoHistory)
{
    int pushes = 0;
    // The hook is a plain function pointer and can't capture the local count, so it reaches it
    // through this static pointer.
    static int* counter;
    counter = &pushes;
    // Starts from the hooks already set, so only the two fields changed below differ.
    WindowClassHooks hooks = WindowHooks();
    hooks.pushZoomHistory = [] { (*counter)++; };
    // Adds far less than any visible zoom step, which has to count as no change: no history entry
    // and no shift of the origin.
    hooks.stepScale = [](double scale, int32_t) { return scale + 1e-12; };
    SetWindowClassHooks(&hooks);
    SetViewScale(V(), 20, 0);
    PointValue origin = GetViewOrigin(V());
    Send(ZR_EV_WHEEL, 100, 100, 0, 0, 120);
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(GetViewOrigin(V()).x, origin.x);
    EXPECT_EQ(GetViewOrigin(V()).y, origin.y);
    hooks.stepScale = Ladder;
    SetWindowClassHooks(&hooks);
    Send(ZR_EV_WHEEL, 100, 100, 0, 0, 120);
    EXPECT_EQ(pushes, 1);
    EXPECT_NEAR(GetViewScale(V()), 10, 1e-9);
}

TEST_F(DrawingWindowTest, DragInEmptySpaceStartsRubberBandByModifier)
{
    struct {
        // With both keys held, Shift wins and the selection rectangle starts, not the scale
        // rectangle.
        std::initializer_list<int> keys;
        const char* started;
    } cases[] = {{{VK_SHIFT}, "multi"}, {{VK_CONTROL}, "scale"}, {{VK_SHIFT, VK_CONTROL}, "multi"}};
    for (auto& c : cases) {
        gStarted.clear();
        HoldKeys(c.keys);
        Send(ZR_EV_DOWN, 200, 150);
        Send(ZR_EV_DRAG, 210, 160);
        EXPECT_EQ(gStarted, std::vector<std::string> {c.started});
        EXPECT_FALSE(IsPanning(GetCurWindow()));
        // Ends this drag, so that the next row begins a new one.
        Send(ZR_EV_DRAG_UP, 210, 160);
    }
    // With a selection the drag goes to the selection and starts nothing.
    HoldKeys({VK_SHIFT});
    Snapper* obj = Place(klass_, 0, 0);
    SetSelectObj(obj, nullptr);
    // No press comes before the drag below, so the target that a press would have set is put in by
    // hand.
    SetTargetObj(GetCurWindow(), obj);
    gStarted.clear();
    gCalls.clear();
    Send(ZR_EV_DRAG, 210, 160);
    EXPECT_TRUE(gStarted.empty());
    EXPECT_EQ(Slots(), std::vector<std::string> {"drag"});
}

TEST_F(DrawingWindowTest, ObjectInHandGetsEventsAndLeavesWithThePointer)
{
    CanvasWindow* tb = GetCurToolboxWindow();
    ASSERT_NE(tb, nullptr);
    WindowClass* tbClass = NewWindowClass("ToolboxTestClass", 0);
    // The class has just this one slot filled, which is enough to see that the toolbox is told
    // when the insertion is given up.
    SetWindowSlot(tbClass, kWinOnCancelInsert, ToolboxClear);
    WindowClass* saved = tb->klass;
    // The toolbox window borrows the test class until the end of the test and must get its own
    // back there.
    tb->klass = tbClass;
    Snapper* obj = Place(klass_, 0, 0);
    PutCursorObj(GetCurWindow(), obj);
    Send(ZR_EV_ENTER, 50, 60);
    Send(ZR_EV_MOVE, 55, 60);
    Send(ZR_EV_DOWN, 55, 60);
    Send(ZR_EV_DRAG, 58, 61);
    Send(ZR_EV_DRAG_UP, 58, 61);
    Send(ZR_EV_UP, 58, 61);
    Send(ZR_EV_RIGHT_DOWN, 58, 61);  // without the property a right press does nothing
    std::vector<std::string> expect = {"enter", "move", "select", "drag", "dragRelease", "release"};
    EXPECT_EQ(Slots(), expect);
    // Index 3 is the drag. The events after it have the same position, so the last drawing point
    // must still equal it.
    EXPECT_EQ(GetLastDrawingPoint().x, gCalls[3].p.x);
    gCalls.clear();
    // Leaving the window calls the object's exit slot, empties the hand and informs the toolbox
    // window once.
    Send(ZR_EV_EXIT, 0, 0);
    EXPECT_EQ(Slots(), std::vector<std::string> {"exit"});
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    EXPECT_EQ(gToolboxCleared, 1);
    tb->klass = saved;
}

TEST_F(DrawingWindowTest, EscapeDropsTheObjectInHandAndTheSelection)
{
    Snapper* held = Place(klass_, 0, 0);
    PutCursorObj(GetCurWindow(), held);
    Send(ZR_EV_KEY, 0, 0, ZR_KEY_ESCAPE, ZR_EVF_KEYDOWN);
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    Snapper* obj = Place(klass_, 5, 0);
    SetSelectObj(obj, nullptr);
    // Forgets what the first Escape recorded, so the list below holds only the second one's call.
    gCalls.clear();
    Send(ZR_EV_KEY, 0, 0, ZR_KEY_ESCAPE, ZR_EVF_KEYDOWN);
    EXPECT_EQ(GetWindowSelectObj(GetCurWindow()), nullptr);
    EXPECT_EQ(Slots(), std::vector<std::string> {"deselect"});
}

TEST_F(DrawingWindowTest, RightPressSelectsForTheMenuOrClears)
{
    Snapper* obj = Place(klass_, 0, 0);
    Snapper* other = Place(klass_, 5, 0);
    SetSelectObj(other, nullptr);
    PointValue at = Screen(0.5, 0);
    Send(ZR_EV_RIGHT_DOWN, at.x, at.y);
    // The old selection is given up before the object under the pointer gets the right press.
    EXPECT_EQ(Slots(), (std::vector<std::string> {"deselect", "rightSelect"}));
    EXPECT_EQ(GetTargetKind(GetCurWindow()), kTargetObj);
    EXPECT_EQ(GetTargetObj(GetCurWindow()), obj);
    Send(ZR_EV_RIGHT_UP, at.x, at.y);
    EXPECT_EQ(gCalls.back().slot, "rightRelease");
    SetSelectObj(obj, nullptr);
    PointValue away = Screen(30, 30);
    // A right press that hits nothing clears both selection and target, although an object was
    // selected.
    Send(ZR_EV_RIGHT_DOWN, away.x, away.y);
    EXPECT_EQ(GetWindowSelectObj(GetCurWindow()), nullptr);
    EXPECT_EQ(GetTargetKind(GetCurWindow()), kTargetNone);
}

TEST_F(DrawingWindowTest, DoubleClickInEmptySpace)
{
    Send(ZR_EV_DOUBLE, 10, 10);
    // Without a selection the double click goes one step back in the zoom history; with one it
    // goes to the selected object, and the count stays at 1.
    EXPECT_EQ(gPops, 1);
    Snapper* obj = Place(klass_, 0, 0);
    SetSelectObj(obj, nullptr);
    Send(ZR_EV_DOUBLE, 10, 10);
    EXPECT_EQ(gPops, 1);
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.back().slot, "click2");
}

TEST_F(DrawingWindowTest, ToolTipAsksTheObjectUnderThePointer)
{
    Place(klass_, 0, 0);
    PointValue at = Screen(0.5, 0);
    // The old content shows that the hook overwrites the buffer; the second buffer starts empty
    // and has to stay so where no object is hit.
    char text[kToolTipTextSize] = "stale";
    WindowToolTipHook(DrawWidget(), at.x, at.y, text);
    EXPECT_STREQ(text, "a shelf");
    PointValue away = Screen(30, 30);
    char none[kToolTipTextSize] = "";
    WindowToolTipHook(DrawWidget(), away.x, away.y, none);
    EXPECT_STREQ(none, "");
}

std::vector<int32_t> gHoverSeen;
// Sits in the pick slot, so it runs in the middle of picking, when the hover state can be
// observed.
Graph* NoteHover(Snapper*)
{
    gHoverSeen.push_back(IsHoverPicking());
    return nullptr;  // the object's own graph is picked
}

// The tip picks as the pointer's rest (objects slow to pick may let it pass), a press as a press.
TEST_F(DrawingWindowTest, TheTipPicksAsThePointersRestAndAPressAsAPress)
{
    ClassSlots(klass_)[kSlotPickGraph] = reinterpret_cast<SnapperMethod>(NoteHover);
    Snapper* box = Place(klass_, 0, 0);
    const PointValue at = Screen(0.5, 0);
    char text[kToolTipTextSize] = "";
    gHoverSeen.clear();
    WindowToolTipHook(DrawWidget(), at.x, at.y, text);
    EXPECT_STREQ(text, "a shelf");
    ASSERT_FALSE(gHoverSeen.empty());
    // How often the slot is asked isn't fixed, so the list is compared with one of equal length
    // full of ones. The check above is needed because two empty lists would be equal too.
    EXPECT_EQ(gHoverSeen, std::vector<int32_t>(gHoverSeen.size(), 1));
    // The hover state must end with the tip, or a later press would be picked as hover.
    EXPECT_EQ(IsHoverPicking(), 0);
    gHoverSeen.clear();
    Snapper* pressed = nullptr;
    Snap* snap = nullptr;
    PickAtModelPoint(GetCurView(), MakePoint(0.5, 0), &pressed, &snap);
    EXPECT_EQ(pressed, box);
    ASSERT_FALSE(gHoverSeen.empty());
    EXPECT_EQ(gHoverSeen, std::vector<int32_t>(gHoverSeen.size(), 0));
}

// While an object follows the pointer its own tip stays: the rest of the pointer answers the tip
// on show (a tool's name of the point it snaps to), not the object under the pointer.
TEST_F(DrawingWindowTest, ToolTipKeepsTheTipOfAToolFollowingThePointer)
{
    Place(klass_, 0, 0);
    Snapper* tool = Place(klass_, 5, 5);
    // The tool is at (5, 5) while the box lies under the pointer, so an answer of "a shelf" would
    // mean that the wrong object was asked.
    BeginAnimation(tool, MakePoint(0, 0), 0);
    PointValue at = Screen(0.5, 0);
    char text[kToolTipTextSize] = "stale";
    WindowToolTipHook(DrawWidget(), at.x, at.y, text);
    EXPECT_STREQ(text, "") << "no tip on show";
    // Tips show in the program's main window.
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(main));
    ZrShowToolTipAtCursor("End point");
    EXPECT_STREQ(ZrGetShownToolTipText(), "End point");
    WindowToolTipHook(DrawWidget(), at.x, at.y, text);
    EXPECT_STREQ(text, "End point");
    // With the animation ended, the second half depends on the cursor object alone.
    EndAnyAnimation();
    // So while a tool waits for its first point, following the pointer as the cursor object.
    PutCursorObj(GetCurWindow(), tool);
    ZrHideToolTip();
    ZrShowToolTipAtCursor("Middle point");
    WindowToolTipHook(DrawWidget(), at.x, at.y, text);
    EXPECT_STREQ(text, "Middle point");
    DropCursorObj(GetCurWindow());
    ZrHideToolTip();
    EXPECT_STREQ(ZrGetShownToolTipText(), "");
    // The main window is unset before it is destroyed, so that no tip refers to a dead handle.
    ZrSetMainWindow(nullptr);
    DestroyWindow(main);
}
