// The exchange model tests' fixture: logs to nowhere, a user's run.
#pragma once

#include <process.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"

// The damaged models' stream reports and console lines go to a folder that does not exist:
// writing them is not what is tested here.
class QuietLogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string none = (std::filesystem::temp_directory_path() /
                                  ("zr-dwgmodel-no-log-" + std::to_string(_getpid())))
                                     .string();
        SetErrorLogDir(none.c_str());
        ZrSetConsoleLogDir(none.c_str());
        // A user's run: the console lines have no developer's folder to go to.
        SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
        ResetRunMode();
    }
    void TearDown() override
    {
        SetErrorLogDir(nullptr);
        ZrSetConsoleLogDir(nullptr);
        SetDeveloperEnvSource(nullptr);
        ResetRunMode();
    }
};
