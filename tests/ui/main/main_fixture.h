// The main window's tests run under the files fixture's own program name (their preferences and
// folders are temporary), with fresh resource strings and a user level of the test's choosing;
// every menu, command, hook and route a test made is gone afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/recentfiles.h"
#include "kernel/ui/main/drop.h"
#include "kernel/ui/main/menus.h"
#include "tests/support/files_fixture.h"

class MainTest : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("ZRMain", "ZR");
        // The controls miss their cursor files in the temporary home; that is not under test.
        Reports().clear();
    }
    void TearDown() override
    {
        // Nothing here reports: a report is a fault (a bad buffer, a missing widget).
        EXPECT_TRUE(Reports().empty()) << Reports().front();
        DestroyMenus();
        for (const char* name : {"MenuBar", "FileMenu", "EditMenu", "SystemMenu", "CompanyMenu",
                                 "ArrangeMenu", "ViewMenu", "ScaleMenu", "AngleMenu", "HelpMenu",
                                 "ImportMenuItem", "ExportMenuItem", "RecentFilesMenuItem"})
            ZrRemoveWidget("ZR", "Main", name);
        FreeMenuCommands();
        FreeMenuHooks();
        FreeDropRoutes();
        FreeRecentFiles();
        SetMainWindowLevelCheck(nullptr);
        FilesTest::TearDown();
    }

    // The entries leave the menu tables before the menus go.
    void DestroyMenus()
    {
        if (!bar_) return;
        for (const char* name : {"FileMenu", "EditMenu", "SystemMenu", "CompanyMenu", "ArrangeMenu",
                                 "ViewMenu", "ScaleMenu", "AngleMenu", "HelpMenu"})
            if (ZrWidget menu = Menu(name)) ZrClearMenu(menu);
        ZrDestroyMenu(bar_);
        bar_ = nullptr;
    }

    // The menus and the strip as a user of the level sees them.
    static void UseLevel(int level)
    {
        Level() = level;
        SetMainWindowLevelCheck([](int32_t kind) { return IsLevelAllowing(Level(), kind); });
    }
    static int& Level()
    {
        static int level = 3;
        return level;
    }

    void BuildMenus(int level)
    {
        UseLevel(level);
        bar_ = BuildMainMenus(nullptr);
    }

    static ZrWidget Menu(const char* name) { return ZrGetWidgetExact("ZR", "Main", name); }

    // The entries as the system menu holds them: "---" for a separator, a trailing "~" for a
    // greyed entry.
    static std::vector<std::string> Entries(ZrWidget menu)
    {
        std::vector<std::string> out;
        HMENU m = reinterpret_cast<HMENU>(menu);
        const int n = GetMenuItemCount(m);
        for (int i = 0; i < n; ++i) {
            char text[300] = "";
            MENUITEMINFOA info {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE;
            info.dwTypeData = text;
            info.cch = sizeof text;
            GetMenuItemInfoA(m, i, TRUE, &info);
            if (info.fType & MFT_SEPARATOR) {
                out.push_back("---");
                continue;
            }
            // The label without the shortcut shown after its tab.
            std::string label = text;
            label = label.substr(0, label.find('\t'));
            out.push_back(label + ((info.fState & MFS_GRAYED) ? "~" : ""));
        }
        return out;
    }

    // A top-level window to hold controls; not the program's main window, whose end would end
    // the widget registry.
    static ZrWidget PlainWindow(int width, int height)
    {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "main window test",
                                                          WS_OVERLAPPEDWINDOW, 0, 0, width, height,
                                                          nullptr, nullptr, nullptr, nullptr));
    }

    // The menu bar's drop-downs by their labels.
    std::vector<std::string> BarEntries() const { return Entries(bar_); }

    ZrWidget bar_ = nullptr;
};
