// The export of a plan of 1,000 objects (walls, each with its plan drawing and its body, the 3D
// kernel being the tests' scene kit) as DWG 2000: on the default route through velkdwg.dll in 2D
// and 3D within 3 s, in 2D only within 1 s; on the toolkit route in 2D and 3D faces within 3 s.
// Each at 1,000, 2,000 and 4,000 objects, growing no faster than n^1.3 (the toolkit route's
// blocks once completed the whole drawing each). Prints one line per measurement with its
// target. Each timed export starts on a fresh kit: the
// kit keeps every object it made for the tests to read back, where lads.dll frees them, and the
// thousands left by the exports before made the heap slow for the next one's bodies.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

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
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/acad/export.h"
#include "std/common/acad/zeropoint.h"
#include "std/common/classkit.h"
#include "std/common/dwg/export.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_dwgexport.exe";

// How many walls the current drawing holds.
int gWalls = 0;

// Walls up to count in the current drawing, rows of 40.
void Plan(int count)
{
    auto* wall = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    if (!wall) {
        std::fprintf(stderr, "bench_dwgexport: no wall class\n");
        return;
    }
    // Walls a metre long, 1.5 m apart: none joins another.
    for (int i = gWalls; i < count; i++) {
        Snapper* obj = NewSnapper(wall, 7);
        InsertAndShow(GetCurView(), obj, MakePoint(1 + (i % 40) * 1.5, 1 + (i / 40) * 1.5), 0);
        PutRealProp(obj, &zcs::width, 1);
        PutRealProp(obj, &zcs::depth, 0.2);
        ReshapeObj(obj);
    }
    gWalls = count;
    FlushUpdates();
}

// An empty drawing.
void Fresh()
{
    DeleteCurDrawing();
    CreateCurDrawing(GetDevicePixelsPerMeter() / 200);
    gWalls = 0;
}

void Export(const std::filesystem::path& dir)
{
    for (const auto& [with3D, name, target] :
         {std::tuple {1, "1,000 objects to DWG 2000 in 2D and 3D", 3000.0},
          std::tuple {0, "1,000 objects to DWG 2000 in 2D only", 1000.0}}) {
        DwgExportRequest r;
        r.path = (dir / "plan.dwg").string();
        r.with3D = with3D;
        r.frame.scale = 1000;
        int32_t flags = 0;
        DwgExportCounts counts;
        // A new drawing of 1,000 walls, then 2,000 and 4,000 (the ones more placed untimed).
        Fresh();
        bench::LadderByRungPutBack(
            name, 1000, 3, target, [&](int) { ExportDwgFile(r, &flags, &counts); },
            [&](int n) {
                if (counts.references != n || (with3D && counts.meshes < n) || flags)
                    std::fprintf(stderr, "bench_dwgexport: %d references, %d meshes, flags %#x\n",
                                 counts.references, counts.meshes, unsigned(flags));
                ResetSceneKit();
            },
            [](int n) {
                Plan(n);
                ResetSceneKit();
            });
    }
}

void ExportToolkit(const std::filesystem::path& dir)
{
    ACad3ExportOptions o;
    o.path = (dir / "plan-toolkit.dwg").string();
    o.kind = dwg::FileKind::Dwg;
    o.version = dwg::Version::AC1015;
    o.plan2D = true;
    o.faces3D = true;
    ACad3ExportReport report;
    int32_t ok = 0;
    // A new drawing of 1,000 walls, then 2,000 and 4,000 (the ones more placed untimed), with
    // the plan's own zero point placed before the clock runs (without one the export tells the
    // user and places it).
    Fresh();
    bench::LadderByRungPutBack(
        "1,000 objects to DWG 2000 on the toolkit route in 2D and 3D faces", 1000, 3, 3000,
        [&](int) {
            report = ACad3ExportReport();
            ok = ExportACad3Plan(o, &report);
        },
        [&](int n) {
            if (!ok || report.objects < n || report.faces.inserts < n)
                std::fprintf(stderr, "bench_dwgexport: toolkit route %d objects, %d bodies: %s\n",
                             report.objects, report.faces.inserts, report.error.c_str());
            ResetSceneKit();
        },
        [](int n) {
            Plan(n);
            if (!GetDefaultZeroPoint()) CreateDefaultZeroPoint();
            ResetSceneKit();
        });
}

}  // namespace

int main()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-dwgexport-" + std::to_string(GetCurrentProcessId()));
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
    ResetSceneKit();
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
    CreateCurDrawing(GetDevicePixelsPerMeter() / 200);

    Export(dir);
    ExportToolkit(dir);

    DeleteCurDrawing();
    DestroyWindow(top);
    RemoveSceneKit();
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
