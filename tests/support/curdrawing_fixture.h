// The current drawing on real, hidden windows: a top-level window with the two canvases the
// record looks up ("ZR" "Main" "DrawCanvas", 400 by 300 pixels, and "ToolboxControl", 120 by 300),
// the record made on them, and everything released when the test ends: the record with its
// windows and views, the window classes, the update callbacks and hooks, the widgets.
#pragma once

#include <windows.h>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/pkg/tblayout.h"
#include "tests/support/model_fixture.h"

class CurDrawingTest : public ModelTest {
protected:
    static constexpr int kDrawWidth = 400;
    static constexpr int kDrawHeight = 300;

    void SetUp() override
    {
        ModelTest::SetUp();
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitWidgetRegistry();
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        draw_ = Child(130, kDrawWidth, kDrawHeight);
        toolbox_ = Child(0, 120, kDrawHeight);
        ZrPutWidget("ZR", "Main", "DrawCanvas", W(draw_));
        ZrPutWidget("ZR", "Main", "ToolboxControl", W(toolbox_));
        if (createDrawing_) CreateCurDrawing(ToolboxZoom());
        Reports().clear();
    }

    void TearDown() override
    {
        DeleteCurDrawing();
        FreeWindowClasses();
        FreeInputLists();
        ResetUpdateStepHooks();
        ResetInputBlock();
        SetRedoClearer(nullptr);
        SetActiveToolboxPkgSource(nullptr);
        SetCanvasChoicePress(nullptr, nullptr);
        SetPreviewHooks(nullptr);
        SetToolboxScaleListener(nullptr);
        SetClearingWindow(0);
        ClearStatusText();
        ZrFreeEventHandlers();
        DestroyWindow(top_);
        ZrFreeWidgetRegistry();
        // Empty again, as the controls' one start per process left it for the tests after this.
        ZrInitWidgetRegistry();
        ModelTest::TearDown();
    }

    // The toolbox view then shows 30 pixels per model metre at toolbox scale 1.
    static double ToolboxZoom() { return GetDevicePixelsPerMeter() / 30; }

    static ZrWidget W(HWND h) { return reinterpret_cast<ZrWidget>(h); }
    ZrWidget DrawWidget() const { return W(draw_); }
    ZrWidget ToolboxWidget() const { return W(toolbox_); }

    // An object of the class shown in the drawing view at p.
    Snapper* Place(SnapperClass* klass, double x, double y, double rot = 0, int layer = 4)
    {
        Snapper* obj = Make(klass, x, y, rot, layer);
        InsertAndShow(GetCurView(), obj, MakePoint(x, y), rot);
        return obj;
    }

    bool createDrawing_ = true;

private:
    HWND Child(int x, int w, int h)
    {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, h, top_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    HWND top_ = nullptr;
    HWND draw_ = nullptr;
    HWND toolbox_ = nullptr;
};
