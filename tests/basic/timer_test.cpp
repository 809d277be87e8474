// The timer queue on a real window's timer, idle rounds, screen-update blocking, random numbers
// and rounding.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kernel/arch/win32/sysdep/draw/rect.h"
#include "kernel/arch/win32/sysdep/ui/wtimer.h"
#include "kernel/basic/timer.h"
#include "tests/support/core_fixture.h"

namespace {

std::string gRan;

LRESULT CALLBACK TimerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER) {
        ZrGuardCallback<int>(0, [] {
            ZrTimerEvent();
            return 0;
        });
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Timers : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        FreeTimers();
        gRan.clear();
        WNDCLASSA wc {};
        wc.lpfnWndProc = TimerWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "zr-core-timer";
        RegisterClassA(&wc);
        window_ = CreateWindowA("zr-core-timer", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        FreeTimers();
        DestroyWindow(window_);
        CoreTest::TearDown();
    }
    ZrWidget Window() const { return reinterpret_cast<ZrWidget>(window_); }

    // Dispatches messages until done() or the time is up.
    template <class Done> bool PumpUntil(Done done, DWORD timeoutMs = 2000)
    {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeoutMs) return false;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(1);
        }
        return true;
    }

    HWND window_ = nullptr;
};

int32_t RunA() { return gRan += "A", 0; }
int32_t RunB() { return gRan += "B", 0; }
int32_t RunC() { return gRan += "C", 0; }
int32_t RunOnceWithOne() { return gRan += "1", 1; }
int32_t RunThrice()
{
    gRan += "T";
    return gRan.size() < 3 ? 2 : 0;
}
int32_t RemovesItself()
{
    gRan += "R";
    RemoveTimer(RemovesItself);
    return 5;
}

}  // namespace

double gNow = 0;

TEST_F(Timers, OverdueEntriesRunInDueOrderWhenAWindowIsBound)
{
    gNow = 5000;
    SetClockSource([] { return gNow; });
    PutTimer(RunA, 40);
    PutTimer(RunB, 10);
    PutTimer(RunC, 10);
    gNow += 60;
    EXPECT_EQ(gRan, "");  // no window yet: they wait
    InitTimers(Window());
    SetClockSource(nullptr);
    EXPECT_EQ(gRan, "BCA");
    EXPECT_EQ(CountTimers(), 0);
}

TEST_F(Timers, AnswerAboveOneRunsAgain)
{
    InitTimers(Window());
    PutTimer(RunThrice, 5);
    EXPECT_TRUE(PumpUntil([] { return gRan.size() == 3; }));
    EXPECT_EQ(gRan, "TTT");
    EXPECT_EQ(CountTimers(), 0);

    gRan.clear();
    PutTimer(RunOnceWithOne, 2);
    EXPECT_TRUE(PumpUntil([] { return !gRan.empty(); }));
    // Answering 1 took it off the queue: nothing is left to run it again.
    EXPECT_EQ(CountTimers(), 0);
    EXPECT_EQ(gRan, "1");
}

TEST_F(Timers, RemovedWhileRunningIsNotArmedAgain)
{
    InitTimers(Window());
    PutTimer(RemovesItself, 2);
    EXPECT_TRUE(PumpUntil([] { return !gRan.empty(); }));
    EXPECT_EQ(CountTimers(), 0);
}

TEST_F(Timers, RemovedBeforeDueNeverRuns)
{
    InitTimers(Window());
    // Wide margins: an entry already due when the next one is put runs at once.
    PutTimer(RunA, 300);
    PutTimer(RunB, 350);
    RemoveTimer(RunA);
    EXPECT_TRUE(PumpUntil([] { return CountTimers() == 0; }));
    EXPECT_EQ(gRan, "B");
}

TEST_F(Timers, DurationBelowOneIsReportedAndArmed)
{
    PutTimer(RunA, 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text.rfind("ASSERT: Timer installed with duration less than 1ms\n", 0),
              0u);
    InitTimers(Window());
    EXPECT_EQ(gRan, "A");
}

TEST_F(Timers, NullWindowIsReported)
{
    MDSetITimer(nullptr, 5);
    MDResetITimer(nullptr);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_NE(Shown()[0].text.find("(sysdep) nil ptr in MDSetITimer"), std::string::npos);
    EXPECT_NE(Shown()[1].text.find("(sysdep) nil ptr in MDResetITimer"), std::string::npos);
}

TEST(RectConversion, Values)
{
    ZrRect r = ZrRectFromXYWH(0.5, 0.5, 1.0, 1.0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1);
    EXPECT_EQ(r.bottom, 1);
    r = ZrRectFromXYWH(0.6, 1.7, 0.6, 0.6);  // right is the truncated sum
    EXPECT_EQ(r.right, 1);
    EXPECT_EQ(r.bottom, 2);
    RectValue v = ZrRectValueFromRect(10, 20, 30, 60);
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.y, 20);
    EXPECT_EQ(v.width, 20.0f);
    EXPECT_EQ(v.height, 40.0f);
    r = ZrRectFromRectValue(v);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 60);
}

// ---- Idle rounds ----

namespace {
std::string gIdleRan;
int gTopLeft = 0;
int32_t IdleA() { return gIdleRan += "a", 0; }
int32_t IdleB() { return gIdleRan += "b", 0; }
int32_t IdleC() { return gIdleRan += "c", 0; }
int32_t IdleTop()
{
    gIdleRan += "P";
    return --gTopLeft > 0;
}
int32_t IdleQueuesMore()
{
    gIdleRan += "q";
    PutIdleWork(IdleC, 1, "late");
    return 0;
}
int32_t IdleRemovesB()
{
    gIdleRan += "r";
    RemoveIdleWork(IdleB);
    return 0;
}
int32_t IdleStays() { return gIdleRan += "s", 1; }
int32_t IdleRemovesItselfButStays()
{
    gIdleRan += "x";
    RemoveIdleWork(IdleRemovesItselfButStays);
    return 1;
}
}  // namespace

class IdleRounds : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        FreeIdleQueue();
        gIdleRan.clear();
    }
    void TearDown() override
    {
        FreeIdleQueue();
        CoreTest::TearDown();
    }
};

TEST_F(IdleRounds, TopPriorityRunsAloneUntilItLeaves)
{
    gTopLeft = 2;
    PutIdleWork(IdleA, 1, "a");
    PutIdleWork(IdleB, 1, "b");
    PutIdleWork(IdleTop, 5, "top");
    PutIdleWork(IdleC, 1, "c");
    EXPECT_EQ(RunIdleRound(), 1);
    EXPECT_EQ(gIdleRan, "P");
    EXPECT_EQ(RunIdleRound(), 1);
    EXPECT_EQ(gIdleRan, "PP");
    EXPECT_EQ(RunIdleRound(), 1);
    EXPECT_EQ(gIdleRan, "PPabc");
    EXPECT_EQ(CountIdleWork(), 0);
    EXPECT_EQ(RunIdleRound(), 0);
}

TEST_F(IdleRounds, NewWorkEndsTheRound)
{
    PutIdleWork(IdleQueuesMore, 1, "q");
    PutIdleWork(IdleA, 1, "a");
    RunIdleRound();
    EXPECT_EQ(gIdleRan, "q");  // a waits: work arrived
    RunIdleRound();
    EXPECT_EQ(gIdleRan, "qac");
}

TEST_F(IdleRounds, RemovalOutsideAndInsideARound)
{
    PutIdleWork(IdleRemovesB, 1, "r");
    PutIdleWork(IdleB, 1, "b");  // in the same round: only marked, then removed after running
    RunIdleRound();
    EXPECT_EQ(gIdleRan, "rb");
    EXPECT_EQ(CountIdleWork(), 0);

    gIdleRan.clear();
    PutIdleWork(IdleRemovesItselfButStays, 1, "x");
    PutIdleWork(IdleStays, 1, "s");
    RunIdleRound();
    EXPECT_EQ(gIdleRan, "xs");
    EXPECT_EQ(CountIdleWork(), 1);  // x left despite its answer, s stays

    PutIdleWork(IdleStays, 1, "s again");  // a job is queued at most once
    EXPECT_EQ(CountIdleWork(), 1);
    RemoveIdleWork(IdleStays);
    EXPECT_EQ(CountIdleWork(), 0);
}

// ---- Screen updates, random numbers, rounding ----

using ScreenUpdate = CoreTest;

TEST_F(ScreenUpdate, UnbalancedUnblockIsReportedAndClampedAtZero)
{
    ResetScreenUpdate();
    BlockScreenUpdate();
    BlockScreenUpdate();
    EXPECT_EQ(IsScreenUpdateEnabled(), 0);
    UnblockScreenUpdate();
    UnblockScreenUpdate();
    EXPECT_EQ(IsScreenUpdateEnabled(), 1);
    EXPECT_TRUE(Shown().empty());
    UnblockScreenUpdate();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text.rfind("ERROR: too many UnblockScreenUpdate() calls\n", 0), 0u);
    EXPECT_EQ(IsScreenUpdateEnabled(), 1);
    BlockScreenUpdate();  // the counter stood at 0, so one block holds refreshes back again
    EXPECT_EQ(IsScreenUpdateEnabled(), 0);
    ResetScreenUpdate();
    EXPECT_EQ(IsScreenUpdateEnabled(), 1);
}

TEST(Numbers, RandomRanges)
{
    SeedRandom();
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(RandomInt(3, 3), 3);
        int32_t n = RandomInt(1, 3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        sawLo |= n == 1;
        sawHi |= n == 3;
        double r = RandomReal(0, 1);
        ASSERT_GE(r, 0.0);
        ASSERT_LE(r, 1.0);
    }
    EXPECT_TRUE(sawLo && sawHi);
}

TEST(Numbers, RoundingHalvesUp)
{
    struct Case {
        double x;
        int32_t expected;
    };
    for (Case c : {Case {-0.5, 0}, Case {0.5, 1}, Case {-2.5, -2}, Case {2.5, 3}, Case {-2.6, -3},
                   Case {1.49, 1}}) {
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
        EXPECT_EQ(RoundReal(c.x), static_cast<double>(c.expected)) << c.x;
    }
}

TEST(Numbers, MoveAndZero)
{
    char bytes[] = "abcdefgh";
    MoveBytes(bytes, bytes + 2, 5);  // overlapping, source first
    EXPECT_STREQ(bytes, "ababcdeh");
    ZeroMem(bytes + 1, 6);
    EXPECT_EQ(bytes[0], 'a');
    for (int i = 1; i < 7; ++i) EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(bytes[7], 'h');
    double s = 0, c = 0;
    SinCos(0.0, &s, &c);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
    EXPECT_DOUBLE_EQ(Pow10(3), 1000.0);
}
