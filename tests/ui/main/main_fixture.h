// The main window's tests run under the files fixture's own program name (their preferences and
// folders are temporary), with fresh resource strings, the menus' tables and the kernel's user
// level taken from the preference "UserLevel"; every menu, command, hook and route a test made is
// gone afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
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
    }
    void TearDown() override
    {
        if (bar_) ZrDestroyMenu(bar_);
        for (const char* name : {"MenuBar", "FileMenu", "EditMenu", "SystemMenu", "CompanyMenu",
                                 "ArrangeMenu", "ViewMenu", "ScaleMenu", "AngleMenu", "HelpMenu",
                                 "ImportMenuItem", "ExportMenuItem", "RecentFilesMenuItem"})
            ZrRemoveWidget("ZR", "Main", name);
        FreeMenuCommands();
        FreeMenuHooks();
        FreeDropRoutes();
        FreeRecentFiles();
        RemovePref("ZR", "UserLevel");
        FilesTest::TearDown();
    }

    void BuildMenus(int level)
    {
        PutPrefINT("ZR", "UserLevel", level);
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
            out.push_back(std::string(text) + ((info.fState & MFS_GRAYED) ? "~" : ""));
        }
        return out;
    }

    // The menu bar's drop-downs by their labels.
    std::vector<std::string> BarEntries() const { return Entries(bar_); }

    ZrWidget bar_ = nullptr;
};
