// The drawing package started as the program starts it, with a hidden drawing window: shapes
// are inserted into its view, joined, pressed, dragged and released by their handles.
#pragma once

#include <windows.h>

#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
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

class DrawWindow : public DrawPackage {
protected:
    typedef void (*SnapPointFn)(Snap*, PointValue);

    // The view's scale, 1:50 unless a fixture wants another.
    double scale_ = 50;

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
        CreateCurDrawing(GetDevicePixelsPerMeter() / scale_);
    }
    void TearDown() override
    {
        ResetCursorMode();
        FlushDeadpool();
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
    static SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommonDraw", name));
    }
    // A shape of the package of that length (and height) inserted into the view at (x, y).
    Snapper* Show(const char* klass, double x, double y, double rot, double width,
                  double height = 0)
    {
        Snapper* obj = NewSnapper(Class(klass), 4);
        if (!obj) return nullptr;
        PutRealProp(obj, &zcs::width, width);
        if (height > 0) PutRealProp(obj, &zcs::height, height);
        CallReshape(obj);
        InsertAndShow(GetCurView(), obj, MakePoint(x, y), rot);
        // A measure builds its text only in a view.
        CallReshape(obj);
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
    // The edge object at the rectangle's handle.
    static Snapper* EdgeAt(Snapper* rect, EnumSym handle)
    {
        return GetSnapConnectRaw(rect, FindSnap(rect, handle));
    }
    // The snap's end joined to the object, as a drop joins them.
    static void Connect(Snapper* obj, EnumSym snap, Snapper* other, EnumSym zgroup)
    {
        ConnectSnap(obj, other, FindSnap(obj, snap), zgroup);
        ReconnectSnaps(obj);
        EXPECT_EQ(GetSnapState(FindSnap(obj, snap)), 5);
    }
    static SnapPointFn SnapSlot(Snap* handle, int32_t n)
    {
        return reinterpret_cast<SnapPointFn>(SnapClassSlots(handle->snapClass)[n]);
    }
    // Press, drag through the points and release the handle, in the cursor mode. The release
    // comes away from the handle, as after a drag: on it, it would count as a click.
    static void Drag(Snap* handle, int32_t mode, std::vector<PointValue> path)
    {
        PutCursorMode(mode);
        SnapSlot(handle, kSnapBeginStretch)(handle, path.front());
        for (PointValue p : path) SnapSlot(handle, kSnapStretch)(handle, p);
        SnapSlot(handle, kSnapDragRelease)(handle, MakePoint(path.back().x + 5, path.back().y + 5));
    }

private:
    HWND top_ = nullptr;
    std::vector<Snapper*> made_;
};
