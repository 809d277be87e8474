// Runs a test in developer mode with the error dialog replaced by a recorder that answers its
// first button (Quit), so a report returns to the code under test; the error log goes to the
// test's own temporary folder. A fixture may put its own dialog in place of the recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "tests/support/temp_dir.h"

class ReportCapture : public ::testing::Test {
protected:
    // area names the temporary folder ("zr-<area>-...").
    explicit ReportCapture(const char* area = "report", ErrorNoticeFn notice = &RecordReport)
        : area_(area), notice_(notice)
    {
    }

    void SetUp() override
    {
        Reports().clear();
        dir_ = std::make_unique<TempDir>(area_);
        SetErrorLogDir(dir_->text().c_str());
        // The console log too: a test program has no App Paths entry, so finding the home
        // folder would itself be reported in whichever test first writes to the console.
        ZrSetConsoleLogDir(dir_->text().c_str());
        SetErrorNoticeFunction(notice_);
        SetDeveloperEnvSource(&NoDeveloperEnv);
        SetDeveloperMode(1, 0);
    }

    void TearDown() override
    {
        ResetRunMode();
        SetDeveloperEnvSource(nullptr);
        SetErrorNoticeFunction(nullptr);
        SetErrorLogDir(nullptr);
        ZrSetConsoleLogDir(nullptr);
        dir_.reset();
    }

    // The test's temporary folder, which also holds the error log.
    const std::filesystem::path& dir() const { return dir_->path(); }
    const std::string& dirText() const { return dir_->text(); }

    // Reports seen since the test began, as the dialog text ("ERROR: message\nFile: ...").
    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> reports;
        return reports;
    }

    // Some report contains the text.
    static bool Reported(const std::string& part)
    {
        for (const std::string& text : Reports())
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    // The report at the index names the message, source file and line.
    static bool ReportedAt(size_t index, const std::string& message, const std::string& file,
                           int line)
    {
        if (Reports().size() <= index) return false;
        const std::string& text = Reports()[index];
        return text.find("ERROR: " + message + "\n") == 0 &&
               text.find("File: \"" + file + "\", Line: " + std::to_string(line) + "\n") !=
                   std::string::npos;
    }

    // Exactly one report arrived and it names the message, source file and line.
    static bool ReportedOnce(const std::string& message, const std::string& file, int line)
    {
        return Reports().size() == 1 && ReportedAt(0, message, file, line);
    }

    static const char* RecordReport(const char*, const char*, const char* text, int32_t, int32_t,
                                    const char* label1, const char*, const char*)
    {
        Reports().push_back(text ? text : "");
        return label1;
    }

    // ZR_DEVELOPER is never set for a test: the run mode is what the test sets.
    static const char* NoDeveloperEnv(const char*) { return nullptr; }

private:
    const char* area_;
    ErrorNoticeFn notice_;
    std::unique_ptr<TempDir> dir_;
};
