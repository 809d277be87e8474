// Object model benchmarks (not tests): moving a connected chain of 10,000 objects with a turn,
// and deleting 1,000 of 50,000 connected objects through the deletion pool. Prints the median of
// several runs with its target.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double Median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void Report(const char* name, int count, double ms, double target)
{
    printf("%-52s %6d  %9.3f ms  (target %g ms) %s\n", name, count, ms, target,
           ms < target ? "ok" : "SLOW");
}

// count objects in chains of chainLength, each joined to the next unbroken.
std::vector<Snapper*> MakeChains(SnapperClass* klass, int count, int chainLength)
{
    std::vector<Snapper*> objs;
    objs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Snapper* obj = NewSnapper(klass, 0);
        SetObjPos(obj, (i % chainLength) * 1.0, (i / chainLength) * 2.0);
        if (i % chainLength) ConnectBoth(objs.back(), obj, 0, &zg::dflt);
        objs.push_back(obj);
    }
    return objs;
}

// A report is printed instead of waiting for a click.
const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* first, const char*, const char*)
{
    fprintf(stderr, "%s\n", text ? text : "");
    return first;
}

}  // namespace

int main()
{
    SetErrorNoticeFunction(&PrintReport);
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    // Reports are logged in a folder of the run's own, removed at the end.
    static const std::string logDir = (std::filesystem::temp_directory_path() /
                                       ("zr-bench-groups-" + std::to_string(GetCurrentProcessId())))
                                          .string() +
                                      "\\";
    std::filesystem::create_directories(logDir);
    SetErrorLogDir(logDir.c_str());
    InitKernelSymbols();
    SnapperClass* klass = NewSnapperClass("Bench", "Box", nullptr, nullptr, nullptr);

    constexpr int kChain = 10000;
    std::vector<Snapper*> chain = MakeChains(klass, kChain, kChain);
    std::vector<double> runs;
    for (int r = 0; r < 7; ++r) {
        auto start = Clock::now();
        MoveConnected(chain.front(), PointValue {0.01, 0.02}, 0.001);
        runs.push_back(Ms(start));
        ClearRotatedNotices();
    }
    Report("move a connected chain with a turn", kChain, Median(runs), 20);
    runs.clear();
    for (int r = 0; r < 7; ++r) {
        auto start = Clock::now();
        MoveConnected(chain.front(), PointValue {0.01, 0.02}, 0);
        runs.push_back(Ms(start));
    }
    Report("move a connected chain", kChain, Median(runs), 20);
    runs.clear();
    for (int r = 0; r < 7; ++r) {
        auto start = Clock::now();
        pseq* set = GetConnectedSet(chain.front(), 1, 0, 1, 0);
        runs.push_back(Ms(start));
        DeleteSeq(set);
    }
    Report("  of which the connected set", kChain, Median(runs), 20);
    for (Snapper* obj : chain) DeleteSnapper(obj);

    constexpr int kAll = 50000, kDeleted = 1000;
    std::vector<Snapper*> all = MakeChains(klass, kAll, 10);
    runs.clear();
    for (int r = 0; r < 7; ++r) {
        auto start = Clock::now();
        // Spread over the drawing: every 7th object of this run's slice.
        for (int i = 0; i < kDeleted; ++i) PutInDeadpool(all[(r * kDeleted + i) * 7 % kAll], 0);
        FlushDeadpool();
        runs.push_back(Ms(start));
    }
    Report("delete objects through the pool", kDeleted, Median(runs), 20);
    for (Snapper* obj : all)
        if (IsAlive(obj)) DeleteSnapper(obj);
    FreeDeadpool();
    FreeSnapperModule();
    std::error_code ignored;
    std::filesystem::remove_all(logDir, ignored);
    return 0;
}
