// Dialogs of the standard packages on a drawing, built from their shipped layout scripts: the
// shipped "std" folder installed in a temporary home that the program finds through its App
// Paths entry, a plain window standing in for the main window (controls forward their commands
// once it exists), and all of it gone afterwards, the windows of the dialogs the test named too.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/common/pref.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"

class ShippedDialogTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        std::filesystem::create_directories(dir() / "home");
        std::filesystem::copy(ZR_SHIPPED_HOME "/std", dir() / "home/std",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(WriteAppPaths(files_test::kAppPaths, {{"ZR_BASE", dirText()},
                                                          {"ZR_HOME", (dir() / "home").string()}}));
        // Folders and preferences an earlier test computed without an installation are dropped.
        FreePrefs();
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(files_test::kProgram);
        RegisterHomeDirs();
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
        FreePkgInfo();
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, files_test::kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, files_test::kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, files_test::kOwnKey);
        ZrFreeEnv();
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
