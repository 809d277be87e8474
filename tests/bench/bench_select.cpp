// Multi-selection benchmarks (not tests), on the real packages against a copy of the shipped
// installation: replicating a group of 5 objects 1,000, 2,000 and 4,000 times along a line with its
// undo step (and the one redraw the layout leaves queued), a rubber band over 10,000, 20,000 and
// 40,000 rectangles that takes 500, deleting a multi-selection of 5,000, 10,000 and 20,000 objects,
// making a multi-selection of 2,500, 5,000 and 10,000 objects one at a time and by one band and
// giving it up; on as many: the copy of a row of joined ones and its paste beside it, the move of a
// multi-selection, the undo of the paste, the move and a delete; and the Shift-click that adds the
// 1,000th object. Prints each time with its target.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/common/select/multisel.h"
#include "std/common/select/replicate.h"
#include "std/common/select/seltools.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_select.exe";

Snapper* Place(const char* pkg, const char* className, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(pkg, className));
    if (!klass) {
        std::fprintf(stderr, "bench_select: no class %s %s\n", pkg, className);
        std::exit(1);
    }
    Snapper* obj = NewSnapper(klass, 4);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    PutProp(obj, &zcp::dropped, 1);
    return obj;
}

std::vector<Snapper*> Pillars(int count, double x0, double y0, int row, double step)
{
    std::vector<Snapper*> out;
    for (int i = 0; i < count; i++)
        out.push_back(
            Place("StdCommonWall", "Pillar1", x0 + (i % row) * step, y0 + (i / row) * step));
    return out;
}

void NewEmptyDrawing()
{
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
}

// A ladder whose every run starts on a drawing made afresh, untimed: prepare(n) before the
// ladder and after each run (at the next rung's size after a rung's last run); check(n) looks at
// what the run left before it goes.
template <class Prepare, class Fn, class Check>
void FreshLadder(const char* name, int base, double target, Prepare prepare, Fn fn, Check check)
{
    constexpr int runs = 3;
    int done = 0;
    prepare(base);
    bench::LadderPutBack(
        name, base, runs, target, fn,
        [&](int n) {
            check(n);
            NewEmptyDrawing();
            if (++done == 3 * runs) return;
            prepare(done % runs == 0 ? 2 * n : n);
        },
        1.3, 72);
}

// n pillars in rows of 100, all taken into a multi-selection, the first one selected; no undo
// step left from making them.
std::vector<Snapper*> SelectedPillars(int n)
{
    std::vector<Snapper*> pillars = Pillars(n, 0, 0, 100, 0.5);
    for (Snapper* p : pillars) ToggleMultiSelectObj(p);
    FlushUpdates();
    SetSelectObj(pillars[0], nullptr);
    ClearUndoHistory();
    return pillars;
}

// n pillars in rows of 100 joined one to the next, the first one selected with them all.
std::vector<Snapper*> SelectedJoinedPillars(int n)
{
    std::vector<Snapper*> pillars = Pillars(n, 0, 0, 100, 0.5);
    for (int i = 1; i < n; i++) ConnectBoth(pillars[i - 1], pillars[i], 0, &zg::dflt);
    MarkGroup(pillars[0]);
    SetSelectObj(pillars[0], nullptr);
    FlushUpdates();
    ClearUndoHistory();
    return pillars;
}

void GiveUpSelection()
{
    UnmarkAll(GetCurWindow());
    FlushUpdates();
}

// The user's steps on n pillars: the copy of n joined ones and its paste beside them, the move of
// a multi-selection, and the undo of the paste, the move and a delete.
void MeasureSelectionSteps()
{
    const int base = 2500;
    std::vector<Snapper*> pillars;
    auto shown = [] { return CountViewObjects(GetCurView()); };
    auto complain = [](const char* what, int n, int found) {
        std::printf("select: %s of %d pillars left %d objects\n", what, n, found);
    };
    auto move = [] {
        Snapper* multi = GetMultiSelectObj();
        UndoMoveGroup(multi);
        MoveGroup(multi, MakePoint(0.25, 0.5), 0);
        EndUndoStep();
        FlushUpdates();
    };
    auto paste = [] {
        PasteGroupAt(0, 1, 60, 0);
        FlushUpdates();
    };
    auto copied = [&](int n) {
        pillars = SelectedJoinedPillars(n);
        CopyCmd();
        FlushUpdates();
        GiveUpSelection();
        ClearUndoHistory();
    };
    auto undo = [] {
        Undo();
        FlushUpdates();
    };
    FreshLadder(
        "select: copy n joined objects", base, 150,
        [&](int n) { pillars = SelectedJoinedPillars(n); },
        [](int) {
            CopyCmd();
            FlushUpdates();
        },
        [&](int n) {
            if (!ZrIsGroupOnClipboard())
                complain("the copy (nothing on the clipboard)", n, shown());
        });
    FreshLadder(
        "select: paste n joined objects beside them", base, 100, copied, [&](int) { paste(); },
        [&](int n) {
            if (shown() < 2 * n) complain("the paste", n, shown());
        });
    FreshLadder(
        "select: undo the paste of n joined objects", base, 50,
        [&](int n) {
            copied(n);
            paste();
        },
        [&](int) { undo(); },
        [&](int n) {
            if (shown() != n) complain("the paste's undo", n, shown());
        });
    FreshLadder(
        "select: move a multi-selection", base, 50, [&](int n) { pillars = SelectedPillars(n); },
        [&](int) { move(); },
        [&](int n) {
            if (pillars[0]->p.x != 0.25) complain("the move (the first not moved)", n, shown());
        });
    FreshLadder(
        "select: undo the move of a multi-selection", base, 100,
        [&](int n) {
            pillars = SelectedPillars(n);
            move();
        },
        [&](int) { undo(); },
        [&](int n) {
            const PointValue p = GetObjPos(pillars[0]);
            if (!IsFullyAlive(pillars[0]) || p.x != 0 || p.y != 0)
                complain("the move's undo (the first not back)", n, shown());
        });
    FreshLadder(
        "select: undo the delete of a multi-selection", base, 100,
        [&](int n) {
            pillars = SelectedPillars(n);
            DeleteCmd();
            FlushUpdates();
        },
        [&](int) { undo(); },
        [&](int n) {
            if (shown() < n) complain("the delete's undo", n, shown());
        });
}

void Measure()
{
    // Replicate: the time of the layout, its one redraw and the update step that commits it, for
    // 1,000, 2,000 and 4,000 copies of the group.
    {
        int queued = 0;
        FreshLadder(
            "select: replicate a group of 5 n times along a line", 1000, 1000,
            [](int) {
                std::vector<Snapper*> group = Pillars(5, 0, 1, 5, 0.5);
                for (size_t i = 1; i < group.size(); i++)
                    ConnectBoth(group[i - 1], group[i], 0, &zg::dflt);
                SetSelectObj(group[0], nullptr);
                FlushUpdates();
            },
            [&](int n) {
                RunReplicateLayout([n] { return ReplicateLine(0, 3, n + 1); }, 0);
                queued = CountQueuedRedraws();
                FlushUpdates();
            },
            [&](int n) {
                if (CountViewObjects(GetCurView()) < 5 * (n + 1))
                    std::printf("select: the replicate made %d objects\n",
                                CountViewObjects(GetCurView()));
                if (queued != 1)
                    std::printf("select: %d redraws queued after the layout, not 1\n", queued);
            });
    }
    // The band: 10,000, 20,000 and 40,000 rectangles in rows of 100, a band over 20 by 25 of
    // them; each rung adds rows to the drawing of the rung before.
    {
        int placed = 0, taken = 0;
        bench::LadderByRungPutBack(
            "select: rubber band over n rectangles taking 500", 10000, 5, 50,
            [&](int) {
                taken = SelectInBand(GetCurView(), MakeRect(10.2, 10.2, 19.5, 24.5), nullptr);
                DissolveSingleMultiSelect();
            },
            [&](int) {
                UnmarkAll(GetCurWindow());
                FlushUpdates();
                if (taken != 500)
                    std::printf("select: the band took %d rectangles, not 500\n", taken);
            },
            [&](int n) {
                for (; placed < n; placed++)
                    Place("StdCommonDraw", "Rect", (placed % 100) * 1.0, (placed / 100) * 1.0);
                FlushUpdates();
            },
            1.3, 72);
        NewEmptyDrawing();
    }
    // Delete: a multi-selection of 5,000, 10,000 and 20,000 pillars, each made untimed before
    // its run (the first before the ladder, the others after the run before).
    {
        const int base = 5000, runs = 3;
        auto make = [](int n) {
            std::vector<Snapper*> pillars = Pillars(n, 0, 0, 100, 0.5);
            for (Snapper* p : pillars) ToggleMultiSelectObj(p);
            FlushUpdates();
            SetSelectObj(pillars[0], nullptr);
        };
        int done = 0;
        make(base);
        bench::LadderPutBack(
            "select: delete a multi-selection", base, runs, 200,
            [](int) {
                DeleteCmd();
                FlushUpdates();
            },
            [&](int n) {
                if (CountViewObjects(GetCurView()) != 0)
                    std::printf("select: %d objects left after the delete\n",
                                CountViewObjects(GetCurView()));
                NewEmptyDrawing();
                if (++done == 3 * runs) return;
                make(done % runs == 0 ? 2 * n : n);
            },
            1.3, 72);
    }
    // Making the selection: n pillars taken one at a time (as Shift-clicks take them) and by one
    // band, at n, 2n and 4n; the selection given back between runs.
    {
        const int base = 2500;
        std::vector<Snapper*> pillars = Pillars(4 * base, 0, 0, 100, 0.5);
        FlushUpdates();
        auto putBack = [](int) {
            UnmarkAll(GetCurWindow());
            FlushUpdates();
            ClearUndoHistory();
            if (GetMultiSelectObj())
                std::printf("select: a multi-selection left after unmarking\n");
        };
        auto check = [](int n) {
            Snapper* multi = GetMultiSelectObj();
            const int members = multi ? static_cast<int>(GetMultiSelectMembers(multi).size()) : 0;
            if (members != n) std::printf("select: %d members, not %d\n", members, n);
        };
        bench::LadderPutBack(
            "select: make a multi-selection one object at a time", base, 3, 250,
            [&](int n) {
                for (int i = 0; i < n; i++) ToggleMultiSelectObj(pillars[i]);
                FlushUpdates();
                check(n);
            },
            putBack, 1.3, 72);
        // Giving the selection up (a click elsewhere), the selection made untimed before each run.
        auto make = [&](int n) {
            for (int i = 0; i < n; i++) ToggleMultiSelectObj(pillars[i]);
            FlushUpdates();
        };
        int done = 0;
        make(base);
        bench::LadderPutBack(
            "select: give up a multi-selection of n objects", base, 3, 100,
            [&](int) {
                UnmarkAll(GetCurWindow());
                FlushUpdates();
            },
            [&](int n) {
                putBack(n);
                if (++done == 9) return;
                make(done % 3 == 0 ? 2 * n : n);
            },
            1.3, 72);
        // The band's rows lie between the pillars' rows: n / 100 rows of 100.
        bench::LadderPutBack(
            "select: rubber band taking n objects", base, 3, 250,
            [&](int n) {
                SelectInBand(GetCurView(), MakeRect(-0.25, -0.25, 50, n / 100 * 0.5), nullptr);
                FlushUpdates();
                check(n);
            },
            putBack, 1.3, 72);
        NewEmptyDrawing();
    }
    MeasureSelectionSteps();
    // The Shift-click that adds the 1,000th object.
    {
        std::vector<Snapper*> pillars = Pillars(1100, 0, 0, 100, 0.5);
        for (int i = 0; i < 999; i++) ToggleMultiSelectObj(pillars[i]);
        FlushUpdates();
        double ms = bench::Median(
            21, [&](int i) { ToggleMultiSelectObj(pillars[999 + i]); },
            [&](int i) { ToggleMultiSelectObj(pillars[999 + i]); });
        Snapper* multi = GetMultiSelectObj();
        if (!multi || GetMultiSelectMembers(multi).size() != 999)
            std::printf("select: %d members\n",
                        multi ? static_cast<int>(GetMultiSelectMembers(multi).size()) : 0);
        bench::Report("select: Shift-click adding the 1,000th object", ms, 5, 72);
        NewEmptyDrawing();
    }
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-select-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    // As the program's start does: the copies go to the clipboard in the program's own format.
    ZrRegisterClipboardFormats();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    DefineAllLazyClasses();

    Measure();

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
