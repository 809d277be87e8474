// A user-interface rebuild with a drawing loaded: the drawing's canvas windows move to the new
// main window's canvases, and each pixel window is deleted exactly once.
#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// A main window as the rebuild sees it: a top-level window with the two canvases.
struct MainWindows {
    HWND top = nullptr;
    ZrWidget draw = nullptr;
    ZrWidget toolbox = nullptr;
};

MainWindows BuildMain()
{
    MainWindows m;
    m.top = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ZrWidget top = reinterpret_cast<ZrWidget>(m.top);
    m.toolbox = ZrCreateCanvas(top, 0, 0, 120, 300, nullptr, 0, 0, nullptr, nullptr, nullptr,
                               nullptr, 0, 0);
    m.draw = ZrCreateCanvas(top, 130, 0, 400, 300, nullptr, 0, 0, nullptr, nullptr, nullptr,
                            nullptr, 0, 0);
    ZrPutWidget("ZR", "Main", "Window", top);
    ZrPutWidget("ZR", "Main", "DrawCanvas", m.draw);
    ZrPutWidget("ZR", "Main", "ToolboxControl", m.toolbox);
    return m;
}

MainWindows gRebuilt;

ZrWidget BoundWidget(CanvasWindow* w)
{
    PixWindowRec* px = GetWindowPixWin(w);
    return px ? GetPixWindowWidget(px) : nullptr;
}

class ReloadCanvasTest : public CurDrawingTest {
protected:
    ReloadCanvasTest() { createDrawing_ = false; }
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        ZrInitControls();
        ZrInitPxPool();
        ClearReloadUISteps();
        FreeReloadPopups();
        gRebuilt = MainWindows();
    }
    void TearDown() override
    {
        DeleteCurDrawing();
        if (gRebuilt.top) DestroyWindow(gRebuilt.top);
        ZrRemoveWidget("ZR", "Main", "Window");
        ClearReloadUISteps();
        CurDrawingTest::TearDown();
    }
};

TEST_F(ReloadCanvasTest, DrawingMovesToTheNewCanvasesAndEachPixelWindowGoesOnce)
{
    MainWindows old = BuildMain();
    CreateCurDrawing(ToolboxZoom());
    ASSERT_EQ(BoundWidget(GetCurWindow()), old.draw);
    ASSERT_EQ(BoundWidget(GetCurToolboxWindow()), old.toolbox);

    ReloadUISteps steps {};
    steps.rebuildMainWindow = [](RectValue) { gRebuilt = BuildMain(); };
    SetReloadUISteps(steps);
    ReloadUserInterface();

    EXPECT_FALSE(IsWindow(old.top));
    ASSERT_NE(gRebuilt.draw, nullptr);
    EXPECT_EQ(BoundWidget(GetCurWindow()), gRebuilt.draw);
    EXPECT_EQ(BoundWidget(GetCurToolboxWindow()), gRebuilt.toolbox);
    EXPECT_EQ(FindCanvasWindow(gRebuilt.draw), GetCurWindow());
    EXPECT_EQ(FindCanvasWindow(gRebuilt.toolbox), GetCurToolboxWindow());
    EXPECT_EQ(FindCanvasWindow(old.draw), nullptr);
    EXPECT_EQ(ZrGetPxWindow(gRebuilt.draw), GetWindowPixWin(GetCurWindow()));

    // At quit the main window goes before the drawing: its canvases take their pixel windows
    // with them, and the drawing's windows let go of them.
    DestroyWindow(gRebuilt.top);
    gRebuilt = MainWindows();
    EXPECT_EQ(GetWindowPixWin(GetCurWindow()), nullptr);
    EXPECT_EQ(GetWindowPixWin(GetCurToolboxWindow()), nullptr);
    DeleteCurDrawing();
    EXPECT_FALSE(Reported("already deleted")) << Reports()[0];
}

}  // namespace
