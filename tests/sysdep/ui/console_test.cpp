// The debug console (c.log and the window's history) and the unattended answers of notices.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/console.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/timer.h"
#include "tests/support/core_fixture.h"

class Console : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ZrSetConsoleLogDir(Dir().c_str());
    }
    void TearDown() override
    {
        // The console opens once in a program's life: its exit gives that back for the next test.
        ZrExitConsole();
        ZrSetConsoleLogDir(nullptr);
        CoreTest::TearDown();
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
};

TEST_F(Console, UserModeWritesNothing)
{
    SetDeveloperMode(0, 0);
    EXPECT_EQ(zprintf("hidden %d\n", 1), 0);
    EXPECT_FALSE(Exists("c.log"));
}

// The console opens once per process, so its whole life is one test.
TEST_F(Console, LinesLogAndHistory)
{
    WriteFile("c.log", "previous run\n");
    ZrOpenConsole(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNOACTIVATE);
    ASSERT_NE(ZrGetConsoleWindow(), nullptr);
    EXPECT_FALSE(Exists("c.log"));  // each run starts a new log
    HWND window = reinterpret_cast<HWND>(ZrGetConsoleWindow());
    char className[64] = "";
    GetClassNameA(window, className, sizeof(className));
    EXPECT_EQ(std::string(className).rfind("Console", 0), 0u);

    zprintf("abc");
    EXPECT_EQ(ZrCountConsoleLines(), 0);  // nothing shown before a newline
    zprintf("def\n");
    ASSERT_EQ(ZrCountConsoleLines(), 1);
    EXPECT_EQ(std::string(ZrGetConsoleLine(0)), "abcdef" + std::string(20, ' '));

    for (int i = 1; i <= 91; ++i) zprintf("line %d\n", i);
    Pump();
    ASSERT_EQ(ZrCountConsoleLines(), 90);
    EXPECT_EQ(std::string(ZrGetConsoleLine(0)), "line 2" + std::string(20, ' '));
    EXPECT_EQ(std::string(ZrGetConsoleLine(89)), "line 91" + std::string(20, ' '));

    std::string expected = "abcdef\n";
    for (int i = 1; i <= 91; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(ReadFile("c.log"), expected);

    // Closed by the user: c.log goes on, the console is not opened again.
    DestroyWindow(window);
    Pump();
    EXPECT_EQ(zprintf("after\n"), 0);
    EXPECT_EQ(ReadFile("c.log"), expected + "after\n");
    ZrOpenConsole(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNOACTIVATE);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(ZrGetConsoleWindow())));
}

using Notices = CoreTest;

TEST_F(Notices, UnattendedDuringAnAutomaticTest)
{
    SetAutoTestRunning(1);
    std::set<std::string> answers;
    for (int i = 0; i < 200; ++i) {
        const char* a = ZrDoNotice("ZR", nullptr, "Caption", "Text", kNoticeIconQuestion, 1, "Yes",
                                   "No", "Cancel");
        ASSERT_NE(a, nullptr);
        answers.insert(a);
    }
    EXPECT_EQ(answers, (std::set<std::string> {"Yes", "No", "Cancel"}));
    const char* only = "Quit";
    EXPECT_EQ(ZrDoNotice("ZR", nullptr, "C", "T", 1, 1, only, "_nil", "Other"), only);
    SetAutoTestRunning(0);
}

TEST_F(Notices, NullArgumentsAreReported)
{
    EXPECT_EQ(ZrDoNotice(nullptr, nullptr, "C", "T", 0, 0, "Yes", nullptr, nullptr), nullptr);
    EXPECT_EQ(ZrDoNotice("ZR", nullptr, "C", nullptr, 0, 0, "Yes", nullptr, nullptr), nullptr);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text.rfind("ASSERT: (sysdep) nil ptr in ZrDoNotice\n", 0), 0u);
}
