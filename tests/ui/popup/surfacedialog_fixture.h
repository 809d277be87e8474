// The surface dialogs on the current drawing: the surfaces' fixture with the widgets' controls,
// the named colours of StdCommon, the resource strings starting afresh, and every dialog's
// window destroyed at the end. Buttons are pressed through the command a click sends.
#pragma once

#include <windows.h>

#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/undo/undo.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/surface.h"
#include "tests/custom/surface/surface_fixture.h"

class SurfaceDialogTest : public surface_test::SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        ZrInitControls();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        SetAutoTestRunning(1);
        // The dialogs belong to the main window: a plain one here, since the program's own
        // ends the widgets with it.
        main_ = reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "Surfaces",
                                                           WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                                           nullptr, nullptr, nullptr, nullptr));
        ZrPutWidget("ZR", "Main", "Window", main_);
        const char* table = "SurfaceRGBColor";
        DefineDbTable("StdCommon", table, 4, 4);
        AddDbAttribute("StdCommon", table, "key", DB_STR);
        for (const char* a : {"r", "g", "b"}) AddDbAttribute("StdCommon", table, a, DB_INT);
        AddDbAttribute("StdCommon", table, "explanation", DB_STR);
        const struct {
            const char* key;
            int r, g, b;
        } colours[] = {{"White", 255, 255, 255}, {"Red", 200, 30, 30}};
        for (const auto& c : colours) {
            NewDbTuple("StdCommon", table, c.key, 4);
            PutTupleINT("StdCommon", table, c.key, "r", c.r);
            PutTupleINT("StdCommon", table, c.key, "g", c.g);
            PutTupleINT("StdCommon", table, c.key, "b", c.b);
            PutTupleSTR("StdCommon", table, c.key, "explanation", c.key);
        }
    }
    void TearDown() override
    {
        for (const char* popup : {"Surface", "SurfaceTextureSpace", "SurfaceSelectRGB",
                                  "BrowseTexture", "ExternalFiles", "DefaultColor"}) {
            if (IsPopupCalled("ZR", popup)) CancelPopup("ZR", popup);
            if (ZrWidget window = ZrGetWidgetExact("ZR", popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
        }
        ClearPopupRegistry();
        FreeReloadPopups();
        ZrPutWidget("ZR", "Main", "Window", nullptr);
        if (main_) DestroyWindow(reinterpret_cast<HWND>(main_));
        SetAutoTestRunning(0);
        SurfaceTest::TearDown();
    }

    static ZrWidget W(const char* popup, const char* name)
    {
        return ZrGetWidgetExact("ZR", popup, name);
    }
    static ZrWidget S(const char* name) { return W("Surface", name); }
    // What a click on the button comes to (the end-to-end test clicks for real).
    static void Press(ZrWidget button) { ZrButtonCommand(button); }
    static bool Enabled(ZrWidget w) { return ZrIsWidgetEnabled(w) != 0; }
    static bool Visible(const char* popup)
    {
        ZrWidget w = W(popup, "Window");
        return w && ZrIsPopupVisible(w);
    }
    static void Select(Snapper* obj) { SetWindowSelectObj(GetCurWindow(), obj, nullptr); }
    static std::string Field(ZrWidget w)
    {
        const char* text = ZrTextFieldInput(w);
        return text ? text : "";
    }

private:
    ZrWidget main_ = nullptr;
};
