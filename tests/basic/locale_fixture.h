// Tests of resource strings, resource files and language settings run under a program name of
// their own ("zrlocaletest.exe"): each test writes that program's App Paths entry pointing
// ZR_HOME and ZR_BASE at a temporary folder, starts the string tables and settings caches
// afresh, and removes everything afterwards. Reports are recorded (developer mode, the dialog
// answers its first button) and the debug console is quiet (automatic test).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

namespace locale_test {

inline const char kProgram[] = "C:\\zrtest\\zrlocaletest.exe";
inline const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrlocaletest.exe";

// A folder of the source tree as the Windows side sees it.
inline std::filesystem::path SourceFolder(const char* unixPath)
{
    std::string text = unixPath;
    if (!text.empty() && text[0] == '/') text = "Z:" + text;
    return std::filesystem::path(text);
}

// Starts every table of strings and settings afresh.
inline void ResetLocaleState()
{
    SetRsLanguage("");
    FreeRsTables();
    FreeResFileList();
    FreeDecimalCache();
    FreeMoneyCache();
    FreeSortCache();
    FreeTimeCache();
    FreeMetricsCache();
    SetResCompile(0);
    SetRsPkgLoadHook(nullptr);
    SetUnitScreenWidth(1024);
    InitRs();
}

class LocaleTest : public ReportCapture {
protected:
    LocaleTest() : ReportCapture("locale") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        std::filesystem::create_directories(home());
        homeText_ = home().string();
        SetAutoTestRunning(1);
        WritePathVars();
        ResetLocaleState();
    }

    void TearDown() override
    {
        ResetLocaleState();
        FreeRsTables();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        SetAutoTestRunning(0);
        ReportCapture::TearDown();
    }

    std::filesystem::path home() const { return dir() / "home"; }
    std::filesystem::path languageFolder(const std::string& language) const
    {
        return home() / "zrdat" / "language" / language;
    }
    // The per-user language folder of the settings search.
    std::filesystem::path userLanguageFolder(const std::string& language) const
    {
        return std::filesystem::path(GetUserDataDir()) / "language" / language;
    }

    // Writes the settings files of a language: decimal, money, sort, time and metrics texts.
    void WriteLanguage(const std::string& language, const std::string& decimal,
                       const std::string& money, const std::string& sort, const std::string& time,
                       const std::string& metrics)
    {
        const std::filesystem::path folder = languageFolder(language);
        if (!decimal.empty()) WriteBytes(folder / "decimal.res", decimal);
        if (!money.empty()) WriteBytes(folder / "money.res", money);
        if (!sort.empty()) WriteBytes(folder / "sort.res", sort);
        if (!time.empty()) WriteBytes(folder / "time.res", time);
        if (!metrics.empty()) WriteBytes(folder / "metrics.res", metrics);
    }

    // The shipped language folders copied into the test's installation.
    void InstallShippedLanguages()
    {
        std::filesystem::copy(SourceFolder(ZR_SHIPPED_HOME) / "zrdat", home() / "zrdat",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    std::string homeText_;

private:
    void WritePathVars()
    {
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_HOME", home().string()}, {"ZR_BASE", (dir() / "base").string()}}));
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
    }
};

}  // namespace locale_test
