// Benchmarks of the stairs family (not tests): the new-stairs dialog's "All" over 200 groups of
// flight, landing, flight and two banisters, each flight rewritten and its group carried to the
// new elevation; and one drag step of a landing onto a flight's top (its snap: level, widening
// and the group carried). Prints one line per measurement with its target.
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
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/wallsyms.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_stairs.exe";

Snapper* Place(const char* className, double x, double y, double z)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", className));
    Snapper* obj = NewSnapper(klass, 4);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    PutRealProp(obj, &zp::z, z);
    ReshapeObj(obj);
    return obj;
}

void Join(Snapper* obj, EnumSym snap, Snapper* other, EnumSym attach)
{
    ConnectSnap(obj, other, FindSnap(obj, snap), nullptr);
    AddConnect(other, obj, 0, GetAttachZGroup(FindAttach(other, attach)));
}

NewStairsValues gValues {};

void ApplyValues(Snapper* obj) { SetNewStairsValues(obj, gValues); }

double NewStairsAll()
{
    for (int i = 0; i < 200; i++) {
        const double x = (i % 20) * 4.0, y = (i / 20) * 8.0;
        Snapper* flight = Place("NewStairs", x, y + 3.2, 0);
        Snapper* landing = Place("Landing", x, y + 2, -2.52);
        Snapper* second = Place("NewStairs", x, y, -2.52);
        Join(flight, &zn::up, landing, &StdWallZname::downLine);
        Join(second, &zn::down, landing, &StdWallZname::upLine);
        Join(Place("Banister", x - 0.1, y + 3.2, 0), &zn::right, flight, &zn::left);
        Join(Place("Banister", x - 0.1, y, -2.52), &zn::right, second, &zn::left);
    }
    FlushUpdates();
    // As OK does: every flight of the drawing in one undo step; the elevation alternates so
    // that every run moves every group. The history is cleared between runs, untimed.
    return bench::Median(
        5,
        [](int i) {
            gValues = {2.7, 0.18, 2.0, 1.2, i % 2 ? 0.0 : 0.5, 0, 0};
            BeginApplyUndo();
            ApplyToAll(&ApplyValues);
            FlushUpdates();
            InvalidatePrice();
            EndApplyUndo();
        },
        [](int) { ClearUndoHistory(); });
}

double LandingDragStep()
{
    Snapper* flight = Place("NewStairs", 200, 0, 0);
    Snapper* landing = Place("Landing", 210, 10, 0);
    // The flight's top is a point attach facing up the flight.
    Attach* a = FindAttach(flight, &StdWallZname::upLine);
    Snap* s = FindSnap(landing, &zn::down);
    BeginAnimation(landing, MakePoint(0, 0), landing->rot);
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(landing, kStdDoSnap);
    const PointValue top = TransformObjPos(flight, GetAttachPointPos(a));
    // The pointer slides across the flight's top, from one side to the other.
    const int steps = 2000;
    const double perRun = bench::Median(5, [&](int) {
        for (int i = 0; i < steps; i++) {
            const PointValue p = MakePoint(top.x - 0.6 + 1.2 * (i % 100) / 100.0, top.y - 0.6);
            SnapAngle c {s, 3 * 3.141592653589793 / 2, a, top};
            doSnap(landing, p, &c);
        }
    });
    EndAnyAnimation();
    return perRun / steps;
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-stairs-" + std::to_string(GetCurrentProcessId()));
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

    bench::Report("new-stairs dialog \"All\" over 200 groups of five", NewStairsAll(), 100);
    bench::Report("a landing's drag step onto a flight", LandingDragStep(), 1);

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
