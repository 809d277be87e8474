// The case watchdog's decision, the thread time it is made from, and the guards that make any
// death of the program name itself.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "tests/mutation/runner.h"

namespace mutation {
namespace {

TEST(CaseWatch, OverdueOnTheThreadsOwnTimeOrALongWait)
{
    struct {
        double cpu, wall;
        bool overdue;
    } cases[] = {
        {2, 200, false},  // a loaded machine: the wall clock alone runs far
        {kCaseSeconds - 1, kCaseSeconds + 5, false},
        {kCaseSeconds + 1, kCaseSeconds + 1, true},  // a reader spinning
        {0.5, kCaseWallSeconds + 1, true},           // a reader waiting on something
        {0.5, kCaseWallSeconds - 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaseOverdue(c.cpu, c.wall), c.overdue) << c.cpu << " s, " << c.wall << " s";
}

// Read from another thread, as the watchdog reads it: a spinning thread's time grows, a
// sleeping one's does not.
TEST(CaseWatch, ThreadSecondsIsTheThreadsOwnWork)
{
    std::atomic<bool> stop {false};
    std::atomic<DWORD> spinnerId {0}, sleeperId {0};
    std::thread spinner([&] {
        spinnerId = GetCurrentThreadId();
        while (!stop) { }
    });
    std::thread sleeper([&] {
        sleeperId = GetCurrentThreadId();
        while (!stop) Sleep(20);
    });
    while (!spinnerId || !sleeperId) Sleep(1);
    HANDLE spinning = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, spinnerId);
    HANDLE sleeping = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, sleeperId);
    EXPECT_TRUE(spinning && sleeping) << "the threads cannot be opened";
    double spun0 = ThreadSeconds(spinning), slept0 = ThreadSeconds(sleeping);
    EXPECT_GE(spun0, 0);
    EXPECT_GE(slept0, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    double spun = spun0;
    while (spun >= 0 && spun - spun0 < 0.3 && std::chrono::steady_clock::now() < until) {
        Sleep(20);
        spun = ThreadSeconds(spinning);
    }
    double slept = ThreadSeconds(sleeping);
    stop = true;
    spinner.join();
    sleeper.join();
    if (spinning) CloseHandle(spinning);
    if (sleeping) CloseHandle(sleeping);
    EXPECT_GE(spun - spun0, 0.3) << "the spinning thread's time did not grow";
    EXPECT_LT(slept - slept0, 0.1) << "the sleeping thread's time grew";
    EXPECT_LT(ThreadSeconds(nullptr), 0);
}

// A death outside any case still names itself and the test it ended, on the error stream.
TEST(CaseWatch, ADeathOnAnyThreadNamesItsReason)
{
    EXPECT_EXIT(std::thread([] { *static_cast<volatile int*>(nullptr) = 1; }).join(),
                ::testing::ExitedWithCode(1),
                "MUTATION TEST FAILURE: another thread faulted: exception 0xc0000005 "
                "at .*\\(thread \\d+\\)\\s+test: CaseWatch\\.ADeathOnAnyThreadNamesItsReason");
    EXPECT_EXIT(std::thread([] { std::abort(); }).join(), ::testing::ExitedWithCode(1),
                "the program aborted \\(not on the reader's thread\\)");
    EXPECT_EXIT(std::thread([] { throw 1; }).join(), ::testing::ExitedWithCode(1),
                "std::terminate");
}

}  // namespace
}  // namespace mutation
