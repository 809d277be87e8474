// Benchmarks of the building levels (not tests), on the real packages: the redraw of an upper
// storey showing the outline of a lower storey of 2,000 objects, the outline offered to feature
// snapping per pointer move over that storey, and the drop of a dragged three-storey building
// of 3,000 objects up to the redraw. Prints one line per measurement with its target.
#include <algorithm>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/common/level/contents.h"
#include "std/common/level/level.h"
#include "std/common/stdsyms.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_levels.exe";

SnapperClass* Class(const char* pkg, const char* name)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(pkg, name));
    if (!klass) {
        std::fprintf(stderr, "bench_levels: no class %s %s\n", pkg, name);
        std::exit(1);
    }
    return klass;
}

Snapper* Place(SnapperClass* klass, double x, double y, int layer)
{
    Snapper* obj = NewSnapper(klass, layer);
    InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
    ReshapeObj(obj);
    PutProp(obj, &zcp::dropped, 1);
    return obj;
}

// The ground storey of a building, 60 by 40 m at (x, y), labelled as its first drop leaves it.
Snapper* Ground(const char* name, double x, double y)
{
    Snapper* level = Place(Class("StdCommon", "StandardLevel"), x, y, 1);
    LevelRecord* r = NewLevelRecord(name, 60, 40, 0, 2.7, 1, nullptr);
    PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(r));
    FreeLevelRecord(r);
    ReshapeLevel(level);
    AttachLevelText(level);
    return level;
}

// Pillars standing on the level in rows of 50, 1 m apart; more than 2,000 stand closer, so that
// all of them stand on it.
void Furnish(Snapper* level, int count)
{
    SnapperClass* pillar = Class("StdCommonWall", "Pillar");
    const double step = 0.9 * std::min(1.0, 2000.0 / count);
    for (int i = 0; i < count; i++)
        Place(pillar, level->p.x + 1 + (i % 50) * 1.1, level->p.y + 1 + (i / 50) * step, 4);
}

void NewEmptyDrawing()
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
}

// A ground storey of `count` objects and the storey above it, in a new drawing.
Snapper* Storeys(int count)
{
    NewEmptyDrawing();
    Snapper* ground = Ground("Bench", 0, 0);
    Furnish(ground, count);
    Snapper* upper = AddLevelAbove(ground);
    FlushUpdates();
    return upper;
}

void UpperStorey()
{
    Snapper* upper = Storeys(2000);
    View* view = GetCurView();
    // The upper storey's drawing step: the outline of the storey below, drawn into the view; its
    // ladder over 4,000 and 8,000 objects below, each rung's storeys made untimed.
    RectValue box = GetObjBoundBox(upper);
    const int runs = 21;
    int done = 0;
    bench::LadderPutBack(
        "upper storey redraw over a 2,000-object storey below", 2000, runs, 20,
        [&](int) {
            LevelBeforeDraw(upper, &box);
            GdiFlush();
        },
        [&](int n) {
            if (++done % runs != 0 || n >= 8000) return;
            upper = Storeys(2 * n);
            box = GetObjBoundBox(upper);
        });
    upper = Storeys(2000);
    const double snap = bench::Median(101, [&](int i) {
        const PointValue p = ModelToScreen(
            view, MakePoint(upper->p.x + 1 + (i % 50) * 1.1, upper->p.y + 1 + (i / 50) * 0.9));
        Graph* g = MakeBelowOutlineGraph(upper, GetLevelRecord(upper), upper->p,
                                         MakeRect(p.x - 25, p.y - 25, 50, 50));
        DeleteGraph(g);
    });
    bench::Report("featureSnapShape per move over the storey below", snap, 2);
    const double slot = bench::Median(101, [&](int) { LevelFeatureSnapShape(upper); });
    bench::Report("featureSnapShape slot at the last pointer", slot, 2);
}

void DropBuilding()
{
    NewEmptyDrawing();
    Snapper* ground = Ground("Tower", 0, 0);
    Snapper* first = AddLevelAbove(ground);
    Snapper* second = AddLevelAbove(first);
    for (Snapper* level : {ground, first, second}) Furnish(level, 1000);
    FlushUpdates();
    // Each run drops the building dragged 2 m further; the drag itself is untimed.
    double x = 0;
    auto drag = [&] {
        UndoMoveGroup(ground);
        BeginAnimation(ground, MakePoint(0, 0), 0);
        x += 2;
        AnimatePos(ground, MakePoint(x, 0));
    };
    drag();
    const double drop = bench::Median(
        9,
        [&](int) {
            EndAnimation(ground);
            EndUndoStep();
            FlushUpdates();
        },
        [&](int) {
            CommitUndoStep();
            drag();
        });
    EndAnimation(ground);
    EndUndoStep();
    CommitUndoStep();
    FlushUpdates();
    bench::Report("drop of a dragged three-storey building of 3,000 objects", drop, 150);
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-levels-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    NoticeFunctions notices {};
    notices.resource = &AnswerBenchNotice;
    SetNoticeFunctions(notices);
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
    // Shown: a hidden canvas draws nothing.
    ShowWindow(top, SW_SHOWNOACTIVATE);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    // 1:1000: the whole 60 m storey in the window.
    CreateCurDrawing(GetDevicePixelsPerMeter() / 1000);

    UpperStorey();
    DropBuilding();

    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
