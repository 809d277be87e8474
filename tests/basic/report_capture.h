// Runs a test in developer mode with the error dialog replaced by a recorder that answers Quit,
// so a report returns to the code under test; the log goes to a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"

class ReportCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Texts().clear();
        logDir_ = std::filesystem::temp_directory_path() /
                  ("zr-basic-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(logDir_);
        logDirText_ = logDir_.string();
        SetErrorLogDir(logDirText_.c_str());
        SetErrorNoticeFunction(&Record);
        SetDeveloperEnvSource(&NoEnv);
        SetDeveloperMode(1, 0);
    }

    void TearDown() override
    {
        ResetRunMode();
        SetDeveloperEnvSource(nullptr);
        SetErrorNoticeFunction(nullptr);
        SetErrorLogDir(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(logDir_, ignored);
    }

    // Reports seen since the test began, as the dialog text ("ERROR: message\nFile: ...").
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

    // 1 when exactly one report arrived and it names the message, source file and line.
    static bool ReportedOnce(const std::string& message, const std::string& file, int line)
    {
        if (Texts().size() != 1)
            return false;
        const std::string& text = Texts()[0];
        return text.find("ERROR: " + message + "\n") == 0 &&
               text.find("File: \"" + file + "\"") != std::string::npos &&
               text.find("Line: " + std::to_string(line) + "\n") != std::string::npos;
    }

private:
    static const char* Record(const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*)
    {
        Texts().push_back(text ? text : "");
        return label1;
    }
    static const char* NoEnv(const char*) { return nullptr; }

    std::filesystem::path logDir_;
    std::string logDirText_;
};
