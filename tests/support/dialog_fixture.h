// Dialogs of the standard packages on a drawing, built from their shipped layout scripts: the
// shipped "std" folder installed in a temporary home that the program finds through its App
// Paths entry, a plain window standing in for the main window (controls forward their commands
// once it exists), and all of it gone afterwards, the windows of the dialogs the test named too.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/shipped_home.h"

class ShippedDialogTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        ASSERT_TRUE(InstallShippedStd(dir()));
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        ZrSetMainWindow(reinterpret_cast<ZrWidget>(main_));
    }
    void TearDown() override
    {
        for (const auto& [pkg, popup] : dialogs_) {
            if (ZrWidget window = ZrGetWidgetExact(pkg.c_str(), popup.c_str(), "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
            ZrRemoveWidget(pkg.c_str(), popup.c_str(), "Window");
        }
        ZrSetMainWindow(nullptr);
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        FreePkgInfo();
        RemoveShippedStd();
        CurDrawingTest::TearDown();
        // The dialogs' tests after this one find the widget registry as a run starts with it.
        ZrInitWidgetRegistry();
    }

    // A dialog whose window the test ends.
    void EndsDialog(const char* pkg, const char* popup) { dialogs_.emplace_back(pkg, popup); }

    // A press on the button, sent to its parent as a click is.
    static void PressButton(ZrWidget widget)
    {
        HWND button = reinterpret_cast<HWND>(widget);
        SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }

    HWND main_ = nullptr;

private:
    std::vector<std::pair<std::string, std::string>> dialogs_;
};
