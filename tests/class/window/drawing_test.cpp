// The basic and drawing window classes driven by scripted input events on the hidden drawing
// canvas: picking, selecting and dragging objects, panning, wheel zoom, keys, double clicks and
// the tooltip.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/core/graph/def.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

struct Call {
    std::string slot;
    PointValue p;
    int32_t key;
};
std::vector<Call> gCalls;
std::vector<int32_t> gCommands;
int gPops = 0;

template <int Slot> intptr_t Record(Snapper*, PointValue p)
{
    static const char* names[200] = {};
    names[0] = "drag", names[1] = "dragRelease", names[3] = "select", names[6] = "deselect",
    names[9] = "click2", names[10] = "release", names[160] = "rightSelect";
    gCalls.push_back({names[Slot] ? names[Slot] : "?", p, 0});
    return 0;
}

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

double Ladder(double scale, int32_t steps) { return steps > 0 ? scale / 2 : scale * 2; }

}  // namespace

class DrawingWindowTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitBasicWindowClass();
        InitDrawingWindowClass();
        gCalls.clear();
        gCommands.clear();
        gPops = 0;
        WindowClassHooks hooks = {};
        hooks.menuCommand = [](int32_t key) { gCommands.push_back(key); };
        hooks.popZoomHistory = [] { gPops++; };
        hooks.stepScale = Ladder;
        SetWindowClassHooks(&hooks);
        klass_ = MakeShelfClass("Box");
        ClassSlots(klass_)[0] = reinterpret_cast<SnapperMethod>(Record<0>);
        ClassSlots(klass_)[1] = reinterpret_cast<SnapperMethod>(Record<1>);
        ClassSlots(klass_)[3] = reinterpret_cast<SnapperMethod>(Record<3>);
        ClassSlots(klass_)[6] = reinterpret_cast<SnapperMethod>(Record<6>);
        ClassSlots(klass_)[9] = reinterpret_cast<SnapperMethod>(Record<9>);
        ClassSlots(klass_)[10] = reinterpret_cast<SnapperMethod>(Record<10>);
        ClassSlots(klass_)[kObjKey] = reinterpret_cast<SnapperMethod>(RecordKey);
        ClassSlots(klass_)[kObjToolTip] = reinterpret_cast<SnapperMethod>(Tip);
        Graph* outline = NewGRect(0, -0.25, 1, 0.5);
        PutClassGraphs(klass_, outline, outline);
    }

    void TearDown() override
    {
        ResetDrawingWindowState();
        SetWindowClassHooks(nullptr);
        ZrSetToolTipHook(nullptr);
        CurDrawingTest::TearDown();
    }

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
    PointValue Screen(double x, double y) { return ModelToScreen(V(), MakePoint(x, y)); }

    SnapperClass* klass_ = nullptr;
};

TEST_F(DrawingWindowTest, PressSelectsAndDragReachesObjectInModelCoordinates)
{
    for (double scale : {0.02, 1.0, 5000.0}) {
        SetViewScale(V(), scale, 0);
        // A shelf scaled with the view so that its middle is a few pixels from the pointer.
        double unit = ScreenToModelDist(V(), 40);
        SetViewOrigin(V(), 0, 0);
        Snapper* obj = Place(klass_, 0, 0);
        SetObjPos(obj, 0, 0);
        PointValue at = Screen(0.5, 0);
        (void)unit;
        gCalls.clear();
        Send(ZR_EV_DOWN, at.x, at.y);
        ASSERT_FALSE(gCalls.empty()) << scale;
        EXPECT_EQ(gCalls[0].slot, "select") << scale;
        EXPECT_EQ(GetTargetKind(GetCurWindow()), kTargetObj);
        Send(ZR_EV_DRAG, at.x + 3, at.y + 2);
        ASSERT_EQ(gCalls.back().slot, "drag");
        PointValue expect = ScreenToModel(V(), MakePoint(at.x + 3, at.y + 2));
        EXPECT_NEAR(gCalls.back().p.x, expect.x, std::fabs(expect.x) * 1e-12 + 1e-12);
        EXPECT_NEAR(gCalls.back().p.y, expect.y, std::fabs(expect.y) * 1e-12 + 1e-12);
        Send(ZR_EV_DRAG_UP, at.x + 3, at.y + 2);
        EXPECT_EQ(gCalls.back().slot, "dragRelease");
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
    Send(ZR_EV_DRAG, start.x, start.y);
    EXPECT_TRUE(IsPanning(GetCurWindow()));
    Send(ZR_EV_DRAG, start.x + 30, start.y - 20);
    Send(ZR_EV_DRAG, start.x + 50, start.y - 10);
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
        EXPECT_NEAR(GetViewScale(V()), RoundZoomScale(scale / 2), 1e-9) << scale;
        PointValue after = ScreenToModel(V(), sp);
        double tol = 1e-9 * (1 + std::fabs(before.x) + std::fabs(before.y));
        EXPECT_NEAR(after.x, before.x, tol) << scale;
        EXPECT_NEAR(after.y, before.y, tol) << scale;
    }
}

TEST_F(DrawingWindowTest, ZoomScaleRounding)
{
    struct {
        double in, out;
    } cases[] = {{0.55, 0.6}, {0.99999999999, 1}, {37.8, 38}, {37.4, 37}, {0.04, 0.04}, {2.5, 3}};
    for (auto& c : cases) EXPECT_DOUBLE_EQ(RoundZoomScale(c.in), c.out) << c.in;
}

TEST_F(DrawingWindowTest, ControlKeysRunCommandsOnlyWithoutSelection)
{
    Send(ZR_EV_KEY, 0, 0, 19, ZR_EVF_KEYDOWN);
    EXPECT_EQ(gCommands, std::vector<int32_t> {19});
    Send(ZR_EV_KEY, 0, 0, 19, 0);  // key up
    EXPECT_EQ(gCommands.size(), 1u);
    Snapper* obj = Place(klass_, 0, 0);
    SetSelectObj(obj, nullptr);
    Send(ZR_EV_KEY, 0, 0, 19, ZR_EVF_KEYDOWN);
    EXPECT_EQ(gCommands.size(), 1u);
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.back().slot, "key");
    EXPECT_EQ(gCalls.back().key, 19);
}

TEST_F(DrawingWindowTest, DoubleClickInEmptySpace)
{
    Send(ZR_EV_DOUBLE, 10, 10);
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
    char text[kToolTipTextSize] = "stale";
    WindowToolTipHook(DrawWidget(), at.x, at.y, text);
    EXPECT_STREQ(text, "a shelf");
    PointValue away = Screen(30, 30);
    char none[kToolTipTextSize] = "";
    WindowToolTipHook(DrawWidget(), away.x, away.y, none);
    EXPECT_STREQ(none, "");
}
