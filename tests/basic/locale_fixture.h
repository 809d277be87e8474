// Tests of resource strings, resource files and language settings run under a program name of
// their own ("zrlocaletest.exe"): each test writes that program's App Paths entry pointing
// ZR_HOME and ZR_BASE at a temporary folder, starts the string tables and settings caches
// afresh, and removes everything afterwards. Reports are recorded (developer mode, the dialog
// answers its first button) and the debug console is quiet (automatic test).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/env.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/common/home.h"

namespace locale_test {

inline const char kProgram[] = "C:\\zrtest\\zrlocaletest.exe";
inline const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrlocaletest.exe";

// A folder of the source tree as the Windows side sees it.
inline std::filesystem::path SourceFolder(const char* unixPath) {
    std::string text = unixPath;
    if (!text.empty() && text[0] == '/') text = "Z:" + text;
    return std::filesystem::path(text);
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Starts every table of strings and settings afresh.
inline void ResetLocaleState() {
    SetRsLanguage("");
    FreeRsTables();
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

class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reports().clear();
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zr-locale-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(home());
        dirText_ = dir_.string();
        homeText_ = home().string();
        SetErrorLogDir(dirText_.c_str());
        SetErrorNoticeFunction(&Record);
        SetDeveloperEnvSource(&NoEnv);
        SetDeveloperMode(1, 0);
        SetAutoTestRunning(1);
        WritePathVars();
        ResetLocaleState();
    }

    void TearDown() override {
        ResetLocaleState();
        FreeRsTables();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        SetAutoTestRunning(0);
        ResetRunMode();
        SetDeveloperEnvSource(nullptr);
        SetErrorNoticeFunction(nullptr);
        SetErrorLogDir(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path home() const { return dir_ / "home"; }
    std::filesystem::path languageFolder(const std::string& language) const {
        return home() / "zrdat" / "language" / language;
    }
    // The per-user language folder of the settings search.
    std::filesystem::path userLanguageFolder(const std::string& language) const {
        return std::filesystem::path(GetUserDataDir()) / "language" / language;
    }

    // Writes the settings files of a language: decimal, money, sort, time and metrics texts.
    void WriteLanguage(const std::string& language, const std::string& decimal,
                       const std::string& money, const std::string& sort,
                       const std::string& time, const std::string& metrics) {
        const std::filesystem::path folder = languageFolder(language);
        if (!decimal.empty()) WriteBytes(folder / "decimal.res", decimal);
        if (!money.empty()) WriteBytes(folder / "money.res", money);
        if (!sort.empty()) WriteBytes(folder / "sort.res", sort);
        if (!time.empty()) WriteBytes(folder / "time.res", time);
        if (!metrics.empty()) WriteBytes(folder / "metrics.res", metrics);
    }

    // The shipped language folders copied into the test's installation.
    void InstallShippedLanguages() {
        std::filesystem::copy(SourceFolder(ZR_SHIPPED_HOME) / "zrdat",
                              home() / "zrdat",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
    static bool Reported(const std::string& message) {
        for (const std::string& text : Reports())
            if (text.find(message) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::string dirText_;
    std::string homeText_;

private:
    void WritePathVars() {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::string base = (dir_ / "base").string();
        const std::pair<const char*, std::string> values[] = {{"ZR_HOME", home().string()},
                                                              {"ZR_BASE", base}};
        for (const auto& [name, value] : values)
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
    }

    static const char* Record(const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        Reports().push_back(text ? text : "");
        return label1;
    }
    static const char* NoEnv(const char*) { return nullptr; }
};

}  // namespace locale_test
