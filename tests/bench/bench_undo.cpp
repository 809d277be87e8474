// Undo benchmark (not a test): undoing the move of a connected group of 1,000 objects, and the
// same at 1,000, 2,000 and 4,000 objects as a ladder. Prints the median of several runs with its
// target.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "tests/bench/bench.h"

namespace {

using bench::Clock;
using bench::Ms;

const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* first, const char*, const char*)
{
    fprintf(stderr, "%s\n", text ? text : "");
    return first;
}

// count objects in a row at height y, each connected to the one before.
std::vector<Snapper*> Chain(SnapperClass* klass, int count, double y)
{
    std::vector<Snapper*> objs;
    for (int i = 0; i < count; ++i) {
        Snapper* obj = NewSnapper(klass, 0);
        SetObjPos(obj, i * 1.0, y);
        if (i) ConnectBoth(objs.back(), obj, 0, &zg::dflt);
        objs.push_back(obj);
    }
    return objs;
}

// The group's move as one committed undo step.
void MoveAsOneStep(Snapper* first)
{
    UndoMoveGroup(first);
    MoveGroup(first, MakePoint(0.25, 0.5), 0.1);
    EndUndoStep();
    CommitUndoStep();
}

}  // namespace

int main()
{
    ZrInitNotices();
    SetErrorNoticeFunction(&PrintReport);
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    // Reports are logged in a folder of the run's own, removed at the end.
    static const std::string logDir = (std::filesystem::temp_directory_path() /
                                       ("zr-bench-undo-" + std::to_string(GetCurrentProcessId())))
                                          .string() +
                                      "\\";
    std::filesystem::create_directories(logDir);
    SetErrorLogDir(logDir.c_str());
    InitKernelSymbols();
    SnapperClass* klass = NewSnapperClass("Bench", "Box", nullptr, nullptr, nullptr);
    constexpr int kCount = 1000;
    std::vector<Snapper*> objs = Chain(klass, kCount, 0);
    std::vector<double> runs;
    for (int r = 0; r < 7; ++r) {
        MoveAsOneStep(objs[0]);
        auto start = Clock::now();
        Undo();
        runs.push_back(Ms(start));
        if (objs[kCount - 1]->p.x != kCount - 1.0) fprintf(stderr, "undo did not restore\n");
    }
    std::sort(runs.begin(), runs.end());
    double ms = runs[runs.size() / 2];
    printf("%-52s %6d  %9.3f ms  (target %g ms) %s\n", "undo of a group move", kCount, ms, 20.0,
           ms < 20.0 ? "ok" : "SLOW");
    // The ladder: a group of its own for each size, each run's move made untimed before it (the
    // next rung's after a rung's last run).
    {
        constexpr int runsPerRung = 3;
        std::vector<std::vector<Snapper*>> chains;
        for (int rung = 0; rung < 3; ++rung)
            chains.push_back(Chain(klass, kCount << rung, 10.0 * (rung + 1)));
        auto chainOf = [&](int n) -> std::vector<Snapper*>& {
            return chains[n == kCount ? 0 : n == 2 * kCount ? 1 : 2];
        };
        int done = 0;
        MoveAsOneStep(chainOf(kCount)[0]);
        bench::LadderPutBack(
            "undo of a group move", kCount, runsPerRung, 20.0, [](int) { Undo(); },
            [&](int n) {
                const std::vector<Snapper*>& chain = chainOf(n);
                if (chain.back()->p.x != n - 1.0) fprintf(stderr, "undo did not restore %d\n", n);
                if (++done == 3 * runsPerRung) return;
                MoveAsOneStep(chainOf(done % runsPerRung == 0 ? 2 * n : n)[0]);
            },
            1.3, 52);
    }
    ClearUndoHistory();
    FreeUndo();
    std::error_code ignored;
    std::filesystem::remove_all(logDir, ignored);
    return 0;
}
