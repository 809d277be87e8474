// Benchmarks of the walls' settings over a whole drawing (not tests): a change of the drawing
// lock over 10,000, 20,000 and 40,000 floors, each taking its own copy of the value, and the coving
// and skirting dialog's "All" over 2,000, 4,000 and 8,000 walls, each recorded, rebuilt and
// written. Prints each size's time with its target and the growth exponent.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/wall/dialog/coving.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_walllock.exe";

Snapper* Place(const char* className, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", className));
    Snapper* obj = NewSnapper(klass, 4);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    return obj;
}

// Floors added in rows of 100 up to n, and walls in rows of 50 beyond them up to n.
void FloorsUpTo(int n, int& placed)
{
    for (; placed < n; placed++) Place("Floor", (placed % 100) * 1.5, (placed / 100) * 1.5);
    FlushUpdates();
}

void WallsUpTo(int n, int& placed, Snapper*& first)
{
    for (; placed < n; placed++) {
        Snapper* w = Place("Wall", (placed % 50) * 2.0, 1000 + (placed / 50) * 2.0);
        if (!first) first = w;
    }
    SetSelectObj(first, nullptr);
    FlushUpdates();
}

void LockChange()
{
    // Each change writes every floor; the undo history is cleared between runs, untimed, so that
    // it measures the change, not the growing history.
    int floors = 0, runs = 0;
    bench::LadderByRungPutBack(
        "drawing lock change over n floors", 10000, 5, 20,
        [&](int) { SetSuperDrawLocked(runs++ % 2 == 0 ? 1 : 0); }, [](int) { ClearUndoHistory(); },
        [&](int n) { FloorsUpTo(n, floors); });
    SetSuperDrawLocked(0);
    ClearUndoHistory();
}

void CovingAll()
{
    // Beside 10,000 floors, as the walls of a large plan stand beside its floors.
    ClearDrawing();
    ClearUndoHistory();
    int floors = 0, walls = 0, runs = 0;
    Snapper* first = nullptr;
    FloorsUpTo(10000, floors);
    // The history is cleared between runs, untimed: the apply does not clear it.
    bench::LadderByRungPutBack(
        "coving and skirting \"All\" over n walls", 2000, 5, 50,
        [&](int) {
            const int i = runs++;
            ApplyListsToArea("All", {i % 2 ? 2.4 : 2.7, i % 2, 1});
        },
        [](int) { ClearUndoHistory(); }, [&](int n) { WallsUpTo(n, walls, first); });
}

}  // namespace

int main()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-walllock-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);  // a run that was stopped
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

    LockChange();
    CovingAll();

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
