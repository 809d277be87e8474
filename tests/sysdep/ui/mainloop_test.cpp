// The main loop: one idle round after each message, highest priority first, and WM_QUIT's code
// as the result; the peek-only pumps report a WM_QUIT they meet.
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/timer.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

std::string gOrder;
HWND gWindow;
int gLowRuns;

int32_t High()
{
    gOrder += "H";
    PostMessageA(gWindow, WM_NULL, 0, 0);
    return 0;  // done after one run
}

int32_t Low()
{
    gOrder += "L";
    if (++gLowRuns == 2) {
        PostQuitMessage(5);
        return 0;
    }
    PostMessageA(gWindow, WM_NULL, 0, 0);
    return 1;
}

int gQuitCode = -1;
void OnQuit(int code) { gQuitCode = code; }

class MainLoopTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        gWindow = top_;
        gOrder.clear();
        gLowRuns = 0;
        gQuitCode = -1;
    }
    void TearDown() override
    {
        FreeIdleQueue();
        FreeTimers();
        SysdepTest::TearDown();
    }
};

}  // namespace

TEST_F(MainLoopTest, IdleRoundsFollowMessagesByPriorityAndQuitCodeIsTheResult)
{
    ZrPutIdleWork(Low, 1, "Low");
    ZrPutIdleWork(High, 2, "High");
    ZrPutIdleWork(nullptr, 9, "Nothing");  // ignored
    PostMessageA(top_, WM_NULL, 0, 0);
    EXPECT_EQ(ZrNotifyMainLoop(W(top_)), 5);
    // The higher priority ran alone in the first round; the lower waited for it to leave.
    EXPECT_EQ(gOrder, "HLL");
    EXPECT_EQ(ZrIsMainLoopRunning(), 0);
}

TEST_F(MainLoopTest, PumpsMeetingWmQuitCallTheirQuitCallback)
{
    PostQuitMessage(12);
    ZrPumpMessages(OnQuit);
    EXPECT_EQ(gQuitCode, 12);
    EXPECT_EQ(ZrIsMainLoopRunning(), 0);

    // With nothing waiting the one-message pump returns at once.
    gQuitCode = -1;
    ZrPumpOneMessage(OnQuit);
    EXPECT_EQ(gQuitCode, -1);
}

TEST_F(MainLoopTest, NullMainWindowIsReportedAndAnswersZero)
{
    EXPECT_EQ(ZrNotifyMainLoop(nullptr), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("(sysdep) nil ptr in ZrNotifyMainLoop"), std::string::npos);
}

TEST_F(MainLoopTest, StartupCallbackRunsOnceAfterPendingMessages)
{
    static int pendingSeen;
    static int runs;
    pendingSeen = runs = 0;
    PostMessageA(top_, WM_NULL, 0, 0);
    ZrSetStartupCallback([] {
        runs++;
        MSG msg;
        // The waiting message was dispatched before the callback.
        pendingSeen = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        PostQuitMessage(9);
    });
    EXPECT_EQ(ZrNotifyMainLoop(W(top_)), 9);
    ZrSetStartupCallback(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(pendingSeen, 0);
}
