// The workers of a run: kept for the next run (a thread started for every run costs more than a
// preview frame's work), a run inside a worker's item done on threads of its own, and none left
// once the kit has ended.
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libs/lads/lads.h"
#include "libs/lads/render/crew.h"

namespace {

// A number of its own for every thread that asks (the system may give a new thread the id of
// one that has ended).
std::atomic<int> gThreads {0};
int ThreadNumber()
{
    thread_local const int number = ++gThreads;
    return number;
}

// Every item once, and the threads that did them.
std::set<int> RunItems(size_t count)
{
    std::mutex lock;
    std::set<int> threads;
    std::vector<std::atomic<int>> done(count);
    lads::Crew crew(0);
    EXPECT_EQ(crew.Run(0, count,
                       [&](size_t i) {
                           // Long enough for every worker to take some.
                           std::this_thread::sleep_for(std::chrono::microseconds(100));
                           done[i]++;
                           std::lock_guard<std::mutex> hold(lock);
                           threads.insert(ThreadNumber());
                       }),
              LI_STATUS_OK);
    for (size_t i = 0; i < count; i++) EXPECT_EQ(done[i].load(), 1) << i;
    return threads;
}

TEST(LadsCrew, TheNextRunIsDoneByTheWorkersOfTheLast)
{
    lads::Crew::ReleaseWorkers();
    // More runs than workers: new threads for each run would be more than there are workers.
    const size_t workers = lads::Crew::Workers();
    std::set<int> all;
    for (size_t run = 0; run <= workers; run++) {
        const std::set<int> threads = RunItems(32);
        EXPECT_EQ(threads.count(ThreadNumber()), 0u) << "the items are the workers'";
        all.insert(threads.begin(), threads.end());
    }
    EXPECT_LE(all.size(), workers) << "every run, one set of workers";
    lads::Crew::ReleaseWorkers();
}

TEST(LadsCrew, ARunInsideAnItemAndRunsAfterTheEndAreDoneWhole)
{
    std::atomic<int> inner {0};
    lads::Crew outer(0);
    EXPECT_EQ(outer.Run(0, 6,
                        [&](size_t) {
                            lads::Crew crew(0);
                            EXPECT_EQ(crew.Run(0, 10, [&](size_t) { inner++; }), LI_STATUS_OK);
                        }),
              LI_STATUS_OK);
    EXPECT_EQ(inner.load(), 60);
    // Ended twice, then used again: new workers.
    lads::Crew::ReleaseWorkers();
    lads::Crew::ReleaseWorkers();
    EXPECT_FALSE(RunItems(16).empty());
    lads::Crew::ReleaseWorkers();
}

}  // namespace
