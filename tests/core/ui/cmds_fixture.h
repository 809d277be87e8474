// The drawing window's commands on the current drawing of real, hidden windows, run under a
// program name of their own ("zrcmdtest-<process>.exe") whose App Paths entry points ZR_BASE and
// ZR_HOME at the test's temporary folder, so pref.dat, the test drawings and the registry values
// are the test's. A main package of the package base class with the commands' defaults, scripted
// file dialogs, notices answered from a script (each key asked is recorded) and a recorded
// quit. Everything, registry keys included, is removed when the test ends.
#pragma once

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/filefilter.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/pkg/basicpkg.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"

namespace cmds_test {

// The kernel's and the program's tests run side by side in one prefix and both use these
// commands: the process's number keeps one's entry from being rewritten or removed by the other.
inline const std::string& ProgramBaseName()
{
    static const std::string name = "zrcmdtest-" + std::to_string(GetCurrentProcessId());
    return name;
}
inline const std::string kProgramText = "C:\\zrtest\\" + ProgramBaseName() + ".exe";
inline const std::string kAppPathsText =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + ProgramBaseName() + ".exe";
inline const std::string kOwnKeyText = "Software\\Ostravend\\" + ProgramBaseName();
inline const char* const kProgram = kProgramText.c_str();
inline const char* const kAppPaths = kAppPathsText.c_str();
inline const char* const kOwnKey = kOwnKeyText.c_str();
inline const char kMainPkg[] = "CmdsTestMain";

struct Script {
    std::deque<std::string> answers;  // notice answers in order; "-" closes the box (null)
    std::vector<std::string> asked;   // the keys of the notices shown
    std::deque<std::string> files;    // file dialog answers; "" cancels
    std::vector<std::string> proposed;
    std::vector<std::vector<std::string>> filters;  // the descriptions each dialog listed
    std::vector<std::string> dialogs;               // "open", "save", "folder"
    std::vector<bool> previewHooks;
    int quits = 0;
};
inline Script gScript;

inline std::vector<std::string> Descriptions(const strpseq* list)
{
    std::vector<std::string> out;
    for (int i = list ? list->first : 0; list && i <= list->last; i++)
        out.push_back(list->cells[i]->key ? list->cells[i]->key : "");
    return out;
}

inline char* AnswerFile(char* path, const char* kind, const strpseq* filters)
{
    gScript.dialogs.push_back(kind);
    gScript.proposed.push_back(path ? path : "");
    gScript.filters.push_back(Descriptions(filters));
    if (gScript.files.empty()) return nullptr;
    std::string a = gScript.files.front();
    gScript.files.pop_front();
    if (a.empty()) return nullptr;
    std::strcpy(path, a.c_str());
    return path;
}

inline const PlatformDialogs kScriptedDialogs = {
    [](char* path, ZrWidget, const strpseq* filters, int*, const char*, FileDialogHook* hook) {
        gScript.previewHooks.push_back(hook != nullptr);
        return AnswerFile(path, "open", filters);
    },
    [](char* path, ZrWidget, const strpseq* filters, int*, const char*, const char*) {
        return AnswerFile(path, "save", filters);
    },
    [](char* path, ZrWidget, const char*, const char*) {
        return AnswerFile(path, "folder", nullptr);
    },
    nullptr,
};

inline const char* Answer(const char*, const char* key, int32_t, int32_t, const char* label1,
                          const char*, const char*)
{
    gScript.asked.push_back(key);
    if (gScript.answers.empty()) return label1;
    static std::string answer;
    answer = gScript.answers.front();
    gScript.answers.pop_front();
    return answer == "-" ? nullptr : answer.c_str();
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cmds_test

class CmdsTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitUndo();
        using namespace cmds_test;
        gScript = Script();
        std::filesystem::create_directories(dir() / "home");
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        FreePrefs();
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
        SetAutoTestRunning(1);
        std::filesystem::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
        savedNotices_ = GetNoticeFunctions();
        NoticeFunctions notices = savedNotices_;
        notices.resource = &Answer;
        SetNoticeFunctions(notices);
        SetPlatformDialogs(&kScriptedDialogs);
        SetQuitFunction([] { gScript.quits++; });
        SetRecentDocsSink([](const char*) {});
        RegisterKernelPkgDefaults();
        InitBasicPkgClass();
        InstallFileCommandDefaults();
        PkgObject* pkg = NewPkg(NewPkgClass(kMainPkg, GetBasicPkgClass()));
        PutPkg(kMainPkg, pkg);
        // The product stores its name once per run: the test's own goes back to it after.
        savedMainPkg_ = GetStoredMainPkgName();
        PutMainPkgName(kMainPkg);
        shelf_ = MakeShelfClass();
        Reports().clear();
    }

    void TearDown() override
    {
        using namespace cmds_test;
        FreeUiState();
        SetQuitFunction(nullptr);
        SetRecentDocsSink(nullptr);
        FreeRecentFiles();
        SetSendToMailer(nullptr);
        SetPlatformDialogs(nullptr);
        SetNoticeFunctions(savedNotices_);
        SetZoomCommandHooks({});
        SetExportRoutes({});
        SetArrangeHooks({});
        SetMultiSelectDeletable(nullptr);
        SetMinScaleForTest(0);
        ResetPasteOffset();
        PutMainPkgName(savedMainPkg_.c_str());
        FreeExternalFileRegistry();
        FreeAllFileLocations();
        CurDrawingTest::TearDown();
        ClearKernelPkgCommands();
        SetBasicPkgCompletion({});
        FreeControlPanelTabs();
        FreePkgInfo();
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
        ZrFreeEnv();
        SetAutoTestRunning(0);
    }

    std::string File(const char* name) const { return (dir() / name).string(); }

    // A shelf placed in the drawing as the user would: the drawing counts a change.
    Snapper* PlaceChanged(double x, double y)
    {
        Snapper* obj = Place(shelf_, x, y);
        SetDrawingModified(1);
        return obj;
    }

    int CountShown() const { return CountViewObjects(GetCurView()); }

    static bool Asked(const std::string& key)
    {
        for (const std::string& k : cmds_test::gScript.asked)
            if (k == key) return true;
        return false;
    }

    SnapperClass* shelf_ = nullptr;
    NoticeFunctions savedNotices_ {};
    std::string savedMainPkg_;
};
