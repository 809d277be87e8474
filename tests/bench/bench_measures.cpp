// Superdraw dimension benchmarks (not tests), in a hidden drawing window at 1:50: a zoom step with
// 2,000 measures in view; then beside 10,000 wall lines the control panel's update of 2,000
// measure texts after a change of unit, one step of an object dragged over the lines snapping onto
// them, and one A4 page with 5,000 measures printed into a PDF file. The package starts as the
// program starts it, against a copy of the shipped installation in a folder of the benchmark's
// own; prints each time with its target.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/printzoom.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "std/draw/drawpriv.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/snap.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_measures.exe";

// The model rectangle the canvas shows.
RectValue Shown()
{
    const PointValue a = ScreenToModel(GetCurView(), MakePoint(0, 0));
    const PointValue b = ScreenToModel(GetCurView(), MakePoint(800, 800));
    return MakeRect(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x),
                    std::fabs(b.y - a.y));
}

// 10,000 wall lines of 40 to 70 % of a cell in a grid of 100 by 100 cells across the view.
void BuildLines()
{
    const RectValue r = Shown();
    const double cell = std::fmin(r.width, r.height) / 100;
    for (int i = 0; i < 10000; i++) {
        const double x = r.x + cell * (i % 100 + 0.2), y = r.y + cell * (i / 100 + 0.2);
        const double a = (i * 37 % 90) * 3.141592653589793 / 180;
        const double len = cell * (0.4 + 0.05 * (i % 7));
        InsertLine(MakePoint(x, y), MakePoint(x + len * std::cos(a), y + len * std::sin(a)),
                   nullptr);
    }
    FlushUpdates();
}

// n placed measures of the straight kinds, the angle and the radius measure, spread over the
// view, their texts in millimetres.
std::vector<Snapper*> PlaceMeasures(int n)
{
    const RectValue r = Shown();
    const char* kinds[] = {"LineMeasure",     "StraightMeasure", "HorizontalMeasure",
                           "VerticalMeasure", "AngleMeasure",    "RadiusMeasure"};
    std::vector<Snapper*> all;
    const int columns = 50, rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; i++) {
        Snapper* m = NewSnapper(SpdClass(kinds[i % 6]), 9);
        // The defaults a placed measure takes: its texts and arrows of static size.
        SpdCallVoid(m, kSpdApplyDefaults);
        PutProp(m, &zcp::dropped, 1);
        PutRealProp(m, &zcs::width, r.width / columns * (0.5 + 0.001 * (i % 300)));
        PutRealProp(m, &spd::ArcA2, 0.5 + 0.001 * i);
        PutRealProp(m, &spd::ArcR, r.width / columns * 0.3);
        PutRealProp(m, &zcp::radius, 0.5 + 0.01 * (i % 50));
        InsertAndShow(GetCurView(), m,
                      MakePoint(r.x + r.width * (i % columns) / columns,
                                r.y + r.height * (i / columns + 0.5) / rows),
                      0);
        all.push_back(m);
    }
    SetDistUnit(kUnitMillimetre);
    RefreshMeasureTexts();
    FlushUpdates();
    return all;
}

void RemoveAll(const std::vector<Snapper*>& objs)
{
    for (Snapper* m : objs) {
        RemoveFromAllViews(m);
        DeleteSnapper(m);
    }
    FlushDeadpool();
    FlushUpdates();
}

// The unit switched between metres and millimetres, then the control panel's update button:
// every text is written anew and its measure rebuilt (the window's repaint after it, which
// draws the 10,000 lines too, is not counted).
void UpdateBenchmark()
{
    // Its ladder over 4,000 and 8,000 measures, each rung's placed untimed.
    std::vector<Snapper*> all = PlaceMeasures(2000);
    const int runs = 9;
    int done = 0, unit = 0;
    bench::LadderPutBack(
        "measures: update of 2,000 measure texts after a change of unit", 2000, runs, 50,
        [&](int) {
            SetDistUnit(unit++ % 2 ? kUnitMillimetre : kUnitMetre);
            GetControlPanelHooks().UpdateMeasures();
        },
        [&](int n) {
            FlushUpdates();
            if (++done % runs != 0 || n >= 8000) return;
            RemoveAll(all);
            all = PlaceMeasures(2 * n);
        });
    RemoveAll(all);
}

// The drawing's scale stepped in and out with 2,000 measures in view and nothing else: each step
// rebuilds every measure for its text and arrow sizes and draws the window again.
void ZoomBenchmark()
{
    // Its ladder over 4,000 and 8,000 measures, each rung's placed untimed at the first scale.
    std::vector<Snapper*> all = PlaceMeasures(2000);
    const int runs = 21;
    int done = 0, step = 0;
    bench::LadderPutBack(
        "measures: zoom step with 2,000 measures in view, reshapes included", 2000, runs, 50,
        [&](int) { StepScale(step++ % 2 ? -1 : 1); },
        [&](int n) {
            if (++done % runs != 0 || n >= 8000) return;
            SetDrawingScale(50);
            step = 0;
            RemoveAll(all);
            all = PlaceMeasures(2 * n);
        });
    SetDrawingScale(50);
    RemoveAll(all);
}

// A line dragged over the 10,000 wall lines, 50 of them within reach of its path: each step's
// search onto the nearest line or end.
void SnapBenchmark()
{
    const RectValue r = Shown();
    const double cell = std::fmin(r.width, r.height) / 100;
    Snapper* dragged =
        InsertLine(MakePoint(r.x + r.width * 0.5, r.y + r.height * 0.5),
                   MakePoint(r.x + r.width * 0.5 + cell, r.y + r.height * 0.5), nullptr);
    FlushUpdates();
    BeginAnimation_1(dragged, MakePoint(0, 0), 0);
    int found = 0;
    const double step = bench::Median(1001, [&](int i) {
        // Along a row of 50 cells, a few pixels a step.
        const PointValue p =
            MakePoint(r.x + cell * (25 + 50.0 * (i % 500) / 500), r.y + cell * (40.5 + (i % 3)));
        PointValue at = p;
        double angle = 0;
        int32_t isPoint = 0;
        Snapper* owner = nullptr;
        found += SnapToSpdGeometry(dragged, p, &at, &angle, &isPoint, &owner) ? 1 : 0;
    });
    EndAnyAnimation();
    bench::Report("measures: a drag step snapping onto 10,000 wall lines", step, 1);
    if (found == 0) std::printf("measures: the drag snapped nowhere\n");
    RemoveAll({dragged});
}

// 5,000 measures printed at 1:50 onto one A4 page of a PDF file, the measures rebuilt for the
// print's scale as printing does.
void PrintBenchmark(const std::filesystem::path& dir)
{
    std::vector<Snapper*> all = PlaceMeasures(5000);
    const std::string path = (dir / "measures.pdf").string();
    const double ms = bench::Median(3, [&](int) {
        if (!ZrPdfOpen(path.c_str(), 0)) return;
        const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
        ZrPdfSetRealPageSize(a4w, a4h);
        ZrPdfSetPageWidth(a4w);
        ZrPdfSetPageHeight(a4h);
        ZrPdfSetPageMargins(0, 0);
        PixWindowRec* px = ZrPdfNewPixWindow();
        ZrPdfBeginPage();
        PrintDrawing(nullptr, px, 50, MakePoint(0, 0), nullptr, nullptr);
        ZrPdfEndPage();
        ZrPdfDeletePixWindow(px);
        ZrPdfCloseCountPages();
    });
    std::error_code size;
    bench::Report("measures: an A4 page with 5,000 measures printed to PDF", ms, 2000);
    if (std::filesystem::file_size(path, size) < 10000)
        std::printf("measures: the printed page holds nothing\n");
    RemoveAll(all);
}

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-measures-" + std::to_string(GetCurrentProcessId()));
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
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(top));
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(top));
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    if (!LoadLangMetricsSettings("default")) std::printf("measures: no length units\n");

    ZoomBenchmark();
    BuildLines();
    UpdateBenchmark();
    SnapBenchmark();
    PrintBenchmark(dir);

    FreeMetricsCache();
    DeleteCurDrawing();
    ZrSetMainWindow(nullptr);
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
