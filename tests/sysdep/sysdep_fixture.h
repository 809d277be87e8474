// A test of the platform layer in developer mode, with error reports recorded instead of shown,
// the log in a temporary folder, and a plain top-level window to hang widgets and handlers on.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/sysdep.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"

class SysdepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reports().clear();
        logDir_ = std::filesystem::temp_directory_path() /
                  ("zr-sysdep-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(logDir_);
        logDirText_ = logDir_.string();
        SetErrorLogDir(logDirText_.c_str());
        SetErrorNoticeFunction(&RecordReport);
        SetDeveloperEnvSource(&NoEnv);
        SetDeveloperMode(1, 0);
        top_ = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(top_);
        ResetRunMode();
        SetDeveloperEnvSource(nullptr);
        SetErrorNoticeFunction(nullptr);
        SetErrorLogDir(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(logDir_, ignored);
    }

    HWND Child(HWND parent, int x, int y, int w, int h)
    {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    static ZrWidget W(HWND h) { return reinterpret_cast<ZrWidget>(h); }

    // The dialog texts of the reports made since the test began.
    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> texts;
        return texts;
    }

    HWND top_ = nullptr;

private:
    static const char* RecordReport(const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*)
    {
        Reports().push_back(text ? text : "");
        return label1;
    }
    static const char* NoEnv(const char*) { return nullptr; }

    std::filesystem::path logDir_;
    std::string logDirText_;
};
