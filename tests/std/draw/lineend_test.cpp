// An end of a line or measure dragged in a hidden drawing window, through its handle's press,
// drag and release: what hangs on the held end stays where it is and stays joined, what hangs on
// the dragged end goes with that end without turning.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/draw/drawpriv.h"
#include "tests/std/draw/package_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

typedef void (*SnapPointFn)(Snap*, PointValue);

class LineEndDrag : public DrawPackage {
protected:
    void SetUp() override
    {
        DrawPackage::SetUp();
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitWidgetRegistry();
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        HWND draw = Child(130, 400), toolbox = Child(0, 120);
        ZrPutWidget("ZR", "Main", "DrawCanvas", reinterpret_cast<ZrWidget>(draw));
        ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(toolbox));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    }
    void TearDown() override
    {
        ResetCursorMode();
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsAlive(*it) && (*it)->klass) {
                RemoveEdges(*it);
                RemoveFromAllViews(*it);
                DeleteSnapper(*it);
            }
        made_.clear();
        DeleteCurDrawing();
        DestroyWindow(top_);
        ZrFreeWidgetRegistry();
        DrawPackage::TearDown();
    }
    HWND Child(int x, int w)
    {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 300, top_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    Snapper* Show(const char* klass, double x, double y, double rot, double width, double height = 0)
    {
        Snapper* obj = NewSnapper(static_cast<SnapperClass*>(GetClass("StdCommonDraw", klass)), 4);
        if (!obj) return nullptr;
        PutRealProp(obj, &zcs::width, width);
        if (height > 0) PutRealProp(obj, &zcs::height, height);
        CallReshape(obj);
        InsertAndShow(GetCurView(), obj, MakePoint(x, y), rot);
        made_.push_back(obj);
        return obj;
    }
    // A rectangle 1.2 by 0.8 at (x, y) with its edge objects; the one at its lower middle.
    Snapper* RectWithEdges(double x, double y, Snapper** lowerMiddle)
    {
        Snapper* rect = Show("Rect", x, y, 0, 1.2, 0.8);
        InsertEdges(rect);
        *lowerMiddle = GetSnapConnectRaw(rect, FindSnap(rect, &zn::down));
        return rect;
    }
    // The snap's end joined to the object, as a drop joins them.
    static void Connect(Snapper* obj, EnumSym snap, Snapper* other, EnumSym zgroup)
    {
        ConnectSnap(obj, other, FindSnap(obj, snap), zgroup);
        ReconnectSnaps(obj);
        EXPECT_EQ(GetSnapState(FindSnap(obj, snap)), 5);
    }
    // Press, drag through the points and release the handle, in the cursor mode. The release
    // comes away from the handle, as after a drag: on it, it would count as a click.
    static void Drag(Snap* handle, int32_t mode, std::vector<PointValue> path)
    {
        auto slot = [&](int32_t n) {
            return reinterpret_cast<SnapPointFn>(SnapClassSlots(handle->snapClass)[n]);
        };
        PutCursorMode(mode);
        slot(kSnapBeginStretch)(handle, path.front());
        for (PointValue p : path) slot(kSnapStretch)(handle, p);
        slot(kSnapDragRelease)(handle, MakePoint(path.back().x + 5, path.back().y + 5));
    }

private:
    HWND top_ = nullptr;
    std::vector<Snapper*> made_;
};

// A measure whose start sits on a rectangle's lower middle, its other end pulled round by 45
// degrees with a stretch: the rectangle stays.
TEST_F(LineEndDrag, TheObjectOnTheHeldEndStaysWhenTheOtherEndTurns)
{
    const struct {
        int32_t mode;
        const char* name;
    } modes[] = {{3, "stretch"}, {6, "turn"}, {7, "stretch and turn"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        Snapper* edge = nullptr;
        Snapper* rect = RectWithEdges(1, 1, &edge);
        ASSERT_NE(edge, nullptr);
        ASSERT_NEAR(edge->p.x, 1.6, 1e-12);
        ASSERT_NEAR(edge->p.y, 1.8, 1e-12);
        Snapper* measure = Show("Measure", 1.6, 1.8, 0, 1.0);
        Connect(measure, &zn::left, edge, &zg::DrawRight);
        Snap* right = FindSnap(measure, &zn::right);
        Drag(right, m.mode, {MakePoint(2.6, 1.8), MakePoint(2.4, 2.2), MakePoint(2.6, 2.8)});
        EXPECT_NEAR(rect->p.x, 1, 1e-9);
        EXPECT_NEAR(rect->p.y, 1, 1e-9);
        EXPECT_NEAR(rect->rot, 0, 1e-9);
        // The measure still starts there; turned, it points down and right.
        EXPECT_NEAR(measure->p.x, 1.6, 1e-9);
        EXPECT_NEAR(measure->p.y, 1.8, 1e-9);
        if (m.mode != 3) {
            EXPECT_NEAR(measure->rot, kPi / 4, 1e-9);
        }
        // Still hung there: the held end's link is whole again.
        EXPECT_EQ(GetUnbrokenSnapConnect(measure, FindSnap(measure, &zn::left)), edge);
    }
}

// A line from a rectangle's lower middle to a circle's upper attach, its right end turned by 90
// degrees about the other: the circle goes with that end, by the end's move, without turning;
// the rectangle stays.
TEST_F(LineEndDrag, TheObjectOnTheDraggedEndGoesWithItUnturned)
{
    Snapper* edge = nullptr;
    Snapper* rect = RectWithEdges(0, 0, &edge);
    ASSERT_NE(edge, nullptr);
    // A circle 0.6 across whose upper attach, at (0.3, -0.3) in its axes, lies at (2.6, 0.8).
    Snapper* circle = Show("Circle", 2.3, 1.1, 0, 0.6);
    Snapper* line = Show("Line", 0.6, 0.8, 0, 2.0);
    Connect(line, &zn::left, edge, &zg::DrawRight);
    Connect(line, &zn::right, circle, &zg::up);
    // The right end from (2.6, 0.8) to (0.6, 2.8).
    Drag(FindSnap(line, &zn::right), 6,
         {MakePoint(2.6, 0.8), MakePoint(2.0, 2.0), MakePoint(0.6, 2.8)});
    ASSERT_NEAR(line->rot, kPi / 2, 1e-9);
    EXPECT_NEAR(circle->p.x, 0.3, 1e-9);
    EXPECT_NEAR(circle->p.y, 3.1, 1e-9);
    EXPECT_NEAR(circle->rot, 0, 1e-9);
    EXPECT_NEAR(rect->p.x, 0, 1e-9);
    EXPECT_NEAR(rect->p.y, 0, 1e-9);
    EXPECT_NEAR(rect->rot, 0, 1e-9);
    EXPECT_EQ(GetUnbrokenSnapConnect(line, FindSnap(line, &zn::left)), edge);
    EXPECT_EQ(GetUnbrokenSnapConnect(line, FindSnap(line, &zn::right)), circle);
}

}  // namespace
