// Tests of files, folders, the App Paths variables and the preferences run under a program
// name of their own ("zrenvtest.exe"): each test writes that program's App Paths entry and
// Ostravend keys itself, points ZR_BASE and ZR_HOME at a temporary folder and removes all of it
// afterwards, so neither the installed entry nor the real user's pref.dat is touched. Reports
// are recorded (developer mode, the dialog answers Quit) and notices answer by themselves.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

namespace files_test {

inline const char kProgram[] = "C:\\zrtest\\zrenvtest.exe";
inline const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrenvtest.exe";
inline const char kOwnKey[] = "Software\\Ostravend\\zrenvtest";

// For fixtures of other kinds: the test program's App Paths entry with ZR_BASE the folder and
// ZR_HOME its "home" (made), and the program's names and folders started afresh; LeaveHome takes
// the entry and the names away again. A test executable that does not take turns with the others
// on "zrenvtest" (ctest's resource lock) names a program of its own: the entry is one per name.
inline std::string& HomeProgram()
{
    static std::string program = kProgram;
    return program;
}

inline std::string AppPathsOf(const std::string& program)
{
    return "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" +
           program.substr(program.find_last_of('\\') + 1);
}

inline bool UseHomeIn(const std::filesystem::path& dir, const char* program = kProgram)
{
    HomeProgram() = program;
    std::filesystem::create_directories(dir / "home");
    if (!WriteAppPaths(AppPathsOf(program).c_str(),
                       {{"ZR_BASE", dir.string()}, {"ZR_HOME", (dir / "home").string()}}))
        return false;
    FreeHomeDirs();
    ZrFreeEnv();
    ZrSplitCommandLineText(program);
    RegisterHomeDirs();
    return true;
}

inline void LeaveHome()
{
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, AppPathsOf(HomeProgram()).c_str());
    ZrFreeEnv();
}

class FilesTest : public ReportCapture {
protected:
    FilesTest() : ReportCapture("files") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        std::filesystem::create_directories(dir() / "home");
        SetAutoTestRunning(1);
        SetPathVars({{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}});
    }

    void TearDown() override
    {
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
        ZrFreeEnv();
        SetAutoTestRunning(0);
        ReportCapture::TearDown();
    }

    // Rewrites the test program's App Paths entry with exactly these values and starts the
    // program's names and caches afresh.
    void SetPathVars(const std::map<std::string, std::string>& values)
    {
        ASSERT_TRUE(WriteAppPaths(kAppPaths, values));
        Restart();
    }

    void Restart()
    {
        FreePrefs();
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
    }
};

}  // namespace files_test
