// The zoom history on an injected clock (a step 199 ms after the last entry leaves one entry, at
// 200 ms a second), trimming to the 10 newest and ZoomBack; the 2 mm test of the zoom window and
// the rubber band, both ways; the band's crossing test against a group's handle, and the locked
// and hidden objects it leaves out; the zoom window driven through the drawing window's events in
// the orders a user reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/select/scalerect.h"
#include "std/common/select/seltools.h"
#include "tests/std/select/select_fixture.h"

namespace {

double gNow = 0;
double FakeClock() { return gNow; }

constexpr const char* kStdCommon = "StdCommon";

class ZoomTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        FreeZoomHistory();
        SetClockSource(&FakeClock);
        gNow = 0;
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        FreeZoomHistory();
        SelectTest::TearDown();
    }
};

TEST_F(ZoomTest, BurstsOfZoomStepsLeaveOneEntry)
{
    struct Step {
        double at;
        int32_t entries;
    };
    const Step steps[] = {{0, 1}, {199, 1}, {200, 2}, {350, 2}, {399.9, 2}, {400, 3}};
    for (const Step& s : steps) {
        gNow = s.at;
        PushZoomHistory();
        EXPECT_EQ(CountZoomHistory(), s.entries) << s.at;
    }
    // The history grows past 10 between uses of the tool; the tool's rectangle entering the
    // window keeps the 10 newest.
    for (int i = 0; i < 12; i++) {
        gNow += 300;
        SetDrawingScale(20 + i);
        PushZoomHistory();
    }
    EXPECT_EQ(CountZoomHistory(), 15);
    const RectValue fifth = GetZoomHistoryRect(5);
    TrimZoomHistory();
    EXPECT_EQ(CountZoomHistory(), 10);
    const RectValue oldest = GetZoomHistoryRect(0);
    EXPECT_TRUE(IsSameRect(&fifth, &oldest));
}

TEST_F(ZoomTest, ZoomBackReturnsToTheViewBeforeTheLastZoom)
{
    View* view = GetCurView();
    SetDrawingScale(100);
    const double before = GetViewScale(view);
    PushZoomHistory();
    SetDrawingScale(25);
    EXPECT_NEAR(GetViewScale(view), 25, 1e-6);
    ZoomBack();
    EXPECT_NEAR(GetViewScale(view), before, 1e-6);
    EXPECT_EQ(CountZoomHistory(), 0);
    ZoomBack();  // an empty history does nothing
    EXPECT_NEAR(GetViewScale(view), before, 1e-6);
}

TEST_F(ZoomTest, TheTwoMillimetreTestTakesTheLargerMagnitude)
{
    SetDrawingScale(50);
    Snapper* probe = Box(0, 0);
    struct Case {
        double w, d;  // metres in the drawing, 1:50
        bool zooms;
    };
    const Case cases[] = {
        {0.5, 0.05, true},     // 10 mm by 1 mm on the device
        {-0.5, -0.05, true},   // to the upper left
        {-0.5, 0.05, true},    // to the left with a hair downward: its width counts
        {-0.05, 0.05, false},  // 1 mm each way
        {0.1, -0.1, false},    // exactly 2 mm is not beyond
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRectDeviceExtent(probe, c.w, c.d) > 0.002, c.zooms) << c.w << " " << c.d;
    const RectValue r = MakePositiveRect(MakePoint(5, 5), -2, -1);
    EXPECT_NEAR(r.x, 3, kTol);
    EXPECT_NEAR(r.y, 4, kTol);
    EXPECT_NEAR(r.width, 2, kTol);
    EXPECT_NEAR(r.height, 1, kTol);
}

TEST_F(ZoomTest, TheBandTakesWhatItMeetsButLockedAndHiddenObjects)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(2, 0);
    Snapper* locked = Box(4, 0);
    Snapper* hidden = Box(6, 0);
    Snapper* outside = Box(20, 0);
    PutProp(locked, &zp::LockedOnDrawing, 1);
    PutZVisible(hidden, 0);
    // A band touching a's right edge and reaching into the hidden box.
    EXPECT_EQ(SelectInBand(GetCurView(), MakeRect(1, 0.5, 5.5, 0.2), nullptr), 2);
    Snapper* multi = GetMultiSelectObj();
    ASSERT_NE(multi, nullptr);
    const std::vector<Snapper*> m = GetMultiSelectMembers(multi);
    EXPECT_TRUE(Has(m, a) && Has(m, b));
    EXPECT_FALSE(Has(m, locked) || Has(m, hidden) || Has(m, outside));
}

TEST_F(ZoomTest, AGroupIsTakenByItsHandleOnly)
{
    SetDrawingScale(50);
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    ToggleMultiSelectObj(a);
    ToggleMultiSelectObj(b);
    Snapper* group = GetMultiSelectObj();
    ASSERT_NE(group, nullptr);
    GroupMultiSelect();
    FlushUpdates();
    // The frame runs -0.04..4.04 by -0.04..1.04; the handle is 0.25 by 0.5 at its right side.
    const RectValue frame = GetRectPropOrZero(group, &StdCommonProp::PermanentGroupBound);
    const RectValue h = GetGroupHandleRect(frame, 50);
    const double hx = group->p.x + h.x, hy = group->p.y + h.y;
    struct Case {
        RectValue band;
        int32_t taken;
    };
    const Case cases[] = {
        {MakeRect(hx - 0.1, hy - 0.1, 0.5, 0.8), 1},    // encloses the handle
        {MakeRect(hx + 0.1, hy - 1, 0.05, 3), 1},       // crosses it
        {MakeRect(1.5, 0.2, 0.5, 0.5), 0},              // inside the frame only
        {MakeRect(hx + 0.05, hy + 0.05, 0.1, 0.1), 0},  // inside the handle: no edge met
    };
    for (const Case& c : cases) EXPECT_EQ(IsTakenByBand(group, c.band), c.taken);
    EXPECT_EQ(IsTakenByBand(a, MakeRect(1, 0, 1, 1)), 1);  // a box by its bound box, touching
    EXPECT_EQ(IsTakenByBand(a, MakeRect(1.01, 0, 1, 1)), 0);
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts) all += "[" + t + "] ";
    return all;
}

class ZoomWindowTest : public ZoomTest {
protected:
    void SetUp() override
    {
        ZoomTest::SetUp();
        // The tool's status hint is looked up in the package's texts; its class is defined on
        // the first lookup, which also reads the package's files (not installed here).
        RegisterCustomSymbols();  // the rectangle's width and depth
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg(kStdCommon, "ZR");
        ASSERT_NE(GetClass(kStdCommon, "ScaleRect"), nullptr);
        Reports().clear();
    }

public:
    SnapperClass* BoxClass() const { return box_; }
    void Send(ZrEventKind kind, double x, double y, int32_t key = 0, int32_t flags = 0)
    {
        ZrEvent e = {};
        e.window = DrawWidget();
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.key = key;
        e.flags = flags;
        DispatchInputEvent(&e);
        FlushUpdates();
    }
    // A press at (x, y), a drag to the far corner and the release there.
    void Stretch(double x, double y, double toX, double toY)
    {
        Send(ZR_EV_DOWN, x, y);
        Send(ZR_EV_DRAG, (x + toX) / 2, (y + toY) / 2);
        Send(ZR_EV_DRAG, toX, toY);
        Send(ZR_EV_DRAG_UP, toX, toY);
        Send(ZR_EV_UP, toX, toY);
    }
    static bool HoldsScaleRect()
    {
        Snapper* cursor = GetCursorObj(GetCurWindow());
        return cursor && IsFullyAlive(cursor) && IsAnimating(cursor) &&
               ObjClass(cursor) == GetClass(kStdCommon, "ScaleRect");
    }
};

TEST_F(ZoomWindowTest, EveryWayToTheToolZoomsToTheDraggedRectangle)
{
    struct Case {
        const char* name;
        std::function<void(ZoomWindowTest*)> before;
    };
    const Case cases[] = {
        // The menu chosen with the pointer already over the plan: no enter reaches the rectangle.
        {"menu", [](ZoomWindowTest*) { StartScaleRect(); }},
        {"entered",
         [](ZoomWindowTest* t) {
             StartScaleRect();
             t->Send(ZR_EV_ENTER, 60, 60);
             t->Send(ZR_EV_MOVE, 70, 70);
         }},
        {"chosen twice",
         [](ZoomWindowTest* t) {
             StartScaleRect();
             t->Send(ZR_EV_ENTER, 60, 60);
             StartScaleRect();
         }},
        {"click first",
         [](ZoomWindowTest* t) {
             StartScaleRect();
             t->Send(ZR_EV_DOWN, 60, 60);
             t->Send(ZR_EV_UP, 60, 60);
         }},
        {"double click",
         [](ZoomWindowTest* t) {
             StartScaleRect();
             t->Send(ZR_EV_ENTER, 60, 60);
             t->Send(ZR_EV_DOWN, 60, 60);
             t->Send(ZR_EV_UP, 60, 60);
             t->Send(ZR_EV_DOUBLE, 60, 60);
             t->Send(ZR_EV_DOUBLE_UP, 60, 60);
             StartScaleRect();
         }},
        {"escape while stretching",
         [](ZoomWindowTest* t) {
             StartScaleRect();
             t->Send(ZR_EV_DOWN, 60, 60);
             t->Send(ZR_EV_DRAG, 90, 80);
             t->Send(ZR_EV_KEY, 0, 0, ZR_KEY_ESCAPE, ZR_EVF_KEYDOWN);
             t->Send(ZR_EV_DRAG_UP, 90, 80);
             StartScaleRect();
         }},
        {"drag entering without a press",
         [](ZoomWindowTest* t) {
             StartScaleRect();
             t->Send(ZR_EV_ENTER, 5, 60);
             t->Send(ZR_EV_DRAG, 40, 60);
             t->Send(ZR_EV_DRAG_UP, 40, 60);
             StartScaleRect();
         }},
        {"another object in hand",
         [](ZoomWindowTest* t) {
             Snapper* held = NewSnapper(t->BoxClass(), 4);
             PutCursorObj(GetCurWindow(), held);
             t->Send(ZR_EV_ENTER, 60, 60);
             t->Send(ZR_EV_MOVE, 70, 70);
             StartScaleRect();
         }},
    };
    for (const Case& c : cases) {
        SetDrawingScale(100);
        SetViewOrigin(GetCurView(), 0, 0);
        gNow += 1000;
        c.before(this);
        const double before = GetViewScale(GetCurView());
        Stretch(100, 80, 220, 160);
        EXPECT_TRUE(Reports().empty()) << c.name << ": " << Joined(Reports());
        EXPECT_LT(GetViewScale(GetCurView()), before * 0.6) << c.name;
        EXPECT_TRUE(HoldsScaleRect()) << c.name << ": the tool re-arms under the pointer";
        // The re-armed tool zooms again, as the context menu's entry starts it afresh.
        const double zoomed = GetViewScale(GetCurView());
        gNow += 1000;
        StartScaleRect();
        Stretch(120, 90, 200, 150);
        EXPECT_TRUE(Reports().empty()) << c.name << " again: " << Joined(Reports());
        EXPECT_LT(GetViewScale(GetCurView()), zoomed * 0.8) << c.name << ": again";
        Send(ZR_EV_KEY, 0, 0, ZR_KEY_ESCAPE, ZR_EVF_KEYDOWN);
        ReleaseCursorObj(GetCurWindow());
        EndAnyAnimation();
        FlushUpdates();
        Reports().clear();
    }
}

}  // namespace
