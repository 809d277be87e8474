// Popups built from their shipped layout scripts: a home folder of the test program's own holds
// copies of the scripts (the program keeps its path variables for the run, so there is one for
// all tests, removed at exit), the resource strings start afresh and the notices answer by
// themselves. Every popup the test built is destroyed at the end.
#pragma once

#include <windows.h>

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

class PopupFixture : public ReportCapture {
protected:
    PopupFixture(const char* area, std::initializer_list<const char*> popups)
        : ReportCapture(area), popups_(popups)
    {
    }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_ui.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        const std::string& home = Home().text();
        ASSERT_TRUE(WriteAppPaths(kAppPaths, {{"ZR_HOME", home}, {"ZR_BASE", home}}));
        // The home folders of an earlier test are cached with the environment.
        ZrFreeEnv();
        FreeHomeDirs();
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        SetAutoTestRunning(1);
    }
    void TearDown() override
    {
        for (const char* popup : popups_) {
            if (IsPopupCalled("ZR", popup)) CancelPopup("ZR", popup);
            if (ZrWidget window = ZrGetWidget("ZR", popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
        }
        FreeReloadPopups();
        SetAutoTestRunning(0);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        FreeHomeDirs();
        ReportCapture::TearDown();
    }
    static TempDir& Home()
    {
        namespace fs = std::filesystem;
        static TempDir home("popuphome");
        [[maybe_unused]] static bool copied =
            (fs::create_directories(home.path() / "res/draw/popup"),
             fs::copy(fs::path(ZR_SHIPPED_HOME) / "res/draw/popup", home.path() / "res/draw/popup",
                      fs::copy_options::recursive),
             // The cursors a popup's wait or pointer shape loads on first use.
             fs::create_directories(home.path() / "res/draw/zrdib/cursors"),
             fs::copy(fs::path(ZR_SHIPPED_HOME) / "res/draw/zrdib/cursors",
                      home.path() / "res/draw/zrdib/cursors", fs::copy_options::recursive),
             true);
        return home;
    }
    static ZrWidget W(const char* popup, const char* name)
    {
        return ZrGetWidget("ZR", popup, name);
    }

private:
    std::vector<const char*> popups_;
};
