// Object model benchmarks (not tests): moving a connected chain of 10,000, 20,000 and 40,000
// objects with a turn, and deleting 1,000, 2,000 and 4,000 of 200,000 connected objects through
// the deletion pool. Prints the median of several runs at each size with its target and
// the growth exponent.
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
#include "tests/bench/bench.h"

namespace {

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

    // Chains of n, 2n and 4n, each moved and walked on its own.
    constexpr int kChain = 10000;
    std::vector<Snapper*> chains[3];
    for (int rung = 0; rung < 3; ++rung)
        chains[rung] = MakeChains(klass, kChain << rung, kChain << rung);
    auto chainOf = [&](int n) -> std::vector<Snapper*>& {
        return chains[n == kChain ? 0 : n == 2 * kChain ? 1 : 2];
    };
    bench::Ladder(
        "move a connected chain with a turn", kChain, 7, 20,
        [&](int n) {
            MoveConnected(chainOf(n).front(), PointValue {0.01, 0.02}, 0.001);
            ClearRotatedNotices();
        },
        1.3, 52);
    bench::Ladder(
        "move a connected chain", kChain, 7, 20,
        [&](int n) {
            MoveConnected(chainOf(n).front(), PointValue {0.01, 0.02}, 0);
        },
        1.3, 52);
    bench::Ladder(
        "  of which the connected set", kChain, 7, 20,
        [&](int n) { DeleteSeq(GetConnectedSet(chainOf(n).front(), 1, 0, 1, 0)); }, 1.3, 52);
    for (auto& chain : chains)
        for (Snapper* obj : chain) DeleteSnapper(obj);

    // n, 2n and 4n of a drawing of 200,000, spread over it: every 7th object of the run's slice;
    // each rung on a drawing made afresh. The drawing keeps its size: grown with n, each delete
    // would pay more for the larger tables the caches no longer hold, not for n.
    constexpr int kDeleted = 1000, kAll = 200000;
    std::vector<Snapper*> all;
    int run = 0;
    auto dropAll = [&] {
        for (Snapper* obj : all)
            if (IsAlive(obj)) DeleteSnapper(obj);
        all.clear();
        FreeDeadpool();
    };
    bench::LadderByRung(
        "delete objects through the pool", kDeleted, 7, 20,
        [&](int n) {
            for (int i = 0; i < n; ++i) PutInDeadpool(all[(run * n + i) * 7 % kAll], 0);
            FlushDeadpool();
            ++run;
        },
        [&](int) {
            dropAll();
            all = MakeChains(klass, kAll, 10);
            run = 0;
        },
        1.3, 52);
    dropAll();
    FreeSnapperModule();
    std::error_code ignored;
    std::filesystem::remove_all(logDir, ignored);
    return 0;
}
