// The random test's switch on the command line: "rand" as the first argument arms it in developer
// and in debug-user mode, and nowhere else.
#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/devmode.h"
#include "kernel/prog/draw/randtest.h"

namespace {

TEST(RandomTestSwitch, RandArmsTheTestInDeveloperAndDebugUserModeOnly)
{
    const int32_t developer = IsDeveloperMode(), debugUser = IsDebugUser();
    struct Case {
        const char* line;
        int32_t developer, debugUser;
        bool armed;
    } cases[] = {
        {"zr.exe rand", 1, 0, true},    {"zr.exe rand", 0, 1, true},
        {"zr.exe rand", 0, 0, false},   {"zr.exe dev rand", 1, 0, false},
        {"zr.exe random", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ZrSetStartupCallback(nullptr);
        SetDeveloperMode(c.developer, c.debugUser);
        ZrSplitCommandLineText(c.line);
        StartRandomTestFromCommandLine();
        EXPECT_EQ(ZrGetStartupCallback() != nullptr, c.armed);
    }
    ZrSetStartupCallback(nullptr);
    SetDeveloperMode(developer, debugUser);
    ZrSplitCommandLineText(GetCommandLineA());
}

}  // namespace
