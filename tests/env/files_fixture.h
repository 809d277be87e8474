// Tests of files, folders, the App Paths variables and the preferences run under a program
// name of their own ("zrenvtest.exe"): each test writes that program's App Paths entry and
// Ostravend keys itself, points ZR_BASE and ZR_HOME at a temporary folder and removes all of it
// afterwards, so neither the installed entry nor the real user's pref.dat is touched. Reports
// are recorded (developer mode, the dialog answers Quit) and notices answer by themselves.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/env.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/common/home.h"
#include "kernel/common/pref.h"

namespace files_test {

inline const char kProgram[] = "C:\\zrtest\\zrenvtest.exe";
inline const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\zrenvtest.exe";
inline const char kOwnKey[] = "Software\\Ostravend\\zrenvtest";

inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

inline bool Reported(const std::string& message) {
    for (const std::string& text : Reports())
        if (text.find(message) != std::string::npos) return true;
    return false;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reports().clear();
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zr-files-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "home");
        dirText_ = dir_.string();
        SetErrorLogDir(dirText_.c_str());
        SetErrorNoticeFunction(&RecordReport);
        SetDeveloperEnvSource(&NoEnv);
        SetDeveloperMode(1, 0);
        SetAutoTestRunning(1);
        SetPathVars({{"ZR_BASE", dirText_}, {"ZR_HOME", (dir_ / "home").string()}});
    }

    void TearDown() override {
        FreePrefs();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kOwnKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kOwnKey);
        ZrFreeEnv();
        SetAutoTestRunning(0);
        ResetRunMode();
        SetDeveloperEnvSource(nullptr);
        SetErrorNoticeFunction(nullptr);
        SetErrorLogDir(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Rewrites the test program's App Paths entry with exactly these values and starts the
    // program's names and caches afresh.
    void SetPathVars(const std::map<std::string, std::string>& values) {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, value] : values)
            RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
        Restart();
    }

    void Restart() {
        FreePrefs();
        FreeHomeDirs();
        ZrFreeEnv();
        ZrSplitCommandLineText(kProgram);
        RegisterHomeDirs();
    }

    std::filesystem::path dir_;
    std::string dirText_;

private:
    static const char* RecordReport(const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        Reports().push_back(text ? text : "");
        return label1;
    }
    static const char* NoEnv(const char*) { return nullptr; }
};

}  // namespace files_test
