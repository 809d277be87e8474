// Drawing-package benchmarks (not tests): a stretch step of a circle with a line hung on each of
// its seven attaches, a line-end drag step searching 2,000 shapes for features and a zoom step
// with 2,000 measures in view. The package starts as the program starts it, against a copy of the
// shipped installation in a folder of the benchmark's own; prints each time with its target.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/draw/drawpriv.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_stddraw.exe";

SnapperClass* Class(const char* name)
{
    return static_cast<SnapperClass*>(GetClass("StdCommonDraw", name));
}

typedef void (*SnapPointFn)(Snap*, PointValue);
SnapPointFn SnapSlot(Snap* snap, int32_t slot)
{
    return reinterpret_cast<SnapPointFn>(SnapClassSlots(snap->snapClass)[slot]);
}

// A circle of 1 m with a line on each of its seven attaches, its right handle dragged out and
// back by a millimetre a step: the median of the steps.
double CircleStretchStep()
{
    Snapper* circle = NewSnapper(Class("Circle"), 4);
    SetObjPos(circle, 0, 0);
    PutRealProp(circle, &zcs::width, 1.0);
    PutRealProp(circle, &zcs::height, 1.0);
    // Millimetre steps, as with the page's smallest length step.
    PutRealProp(circle, &zcs::stepWidth, 0.001);
    PutRealProp(circle, &zcs::stepHeight, 0.001);
    CallReshape(circle);
    InsertAndShow(GetCurView(), circle, circle->p, 0);
    std::vector<Snapper*> lines;
    for (EnumSym group : {&zg::downRight, &zg::downLeft, &zg::upLeft, &zg::upRight, &zg::up,
                          &zg::down, &zg::center}) {
        Snapper* line = NewSnapper(Class("Line"), 4);
        SetObjPos(line, 0.5, 0.5);
        CallReshape(line);
        InsertAndShow(GetCurView(), line, line->p, 0);
        ConnectBoth(circle, line, 0, group);
        lines.push_back(line);
    }
    Snap* right = FindSnap(circle, &zn::right);
    ResetCursorMode();  // the stretch mode, as while a handle is dragged
    SnapSlot(right, kSnapBeginStretch)(right, MakePoint(1, 0));
    double ms = bench::Median(399, [&](int i) {
        SnapSlot(right, kSnapStretch)(right, MakePoint(1 + 0.001 * ((i + 1) % 20), 0));
    });
    // The steps did stretch it: the last one left it 19 mm wider.
    const double width = GetRealProp(circle, &zcs::width);
    if (std::fabs(width - 1.019) > 1e-6) std::printf("the circle was not stretched: %g\n", width);
    SnapSlot(right, kSnapDragRelease)(right, MakePoint(1, 0));
    for (Snapper* obj : lines) {
        RemoveFromAllViews(obj);
        DeleteSnapper(obj);
    }
    RemoveFromAllViews(circle);
    DeleteSnapper(circle);
    return ms;
}

// 2,000 rectangles of 30 by 20 cm half a metre apart in the drawing; a line's right end dragged
// among them, each step searching the shapes near the pointer for features to land on: the
// median of the steps.
double LineEndFeatureStep()
{
    std::vector<Snapper*> shapes;
    for (int i = 0; i < 2000; i++) {
        Snapper* rect = NewSnapper(Class("Rect"), 4);
        PutRealProp(rect, &zcs::width, 0.3);
        PutRealProp(rect, &zcs::height, 0.2);
        SetObjPos(rect, 0.5 * (i % 45), 0.5 * (i / 45));
        CallReshape(rect);
        InsertAndShow(GetCurView(), rect, rect->p, 0);
        shapes.push_back(rect);
    }
    Snapper* line = NewSnapper(Class("Line"), 4);
    SetObjPos(line, 5.1, 5.1);
    PutRealProp(line, &zcs::width, 1.0);
    CallReshape(line);
    InsertAndShow(GetCurView(), line, line->p, 0);
    Snap* right = FindSnap(line, &zn::right);
    ResetCursorMode();
    SnapSlot(right, kSnapBeginStretch)(right, MakePoint(6.1, 5.1));
    double ms = bench::Median(401, [&](int i) {
        SnapSlot(right, kSnapStretchUnsnapped)(
            right, MakePoint(6.1 + 0.01 * (i % 40), 5.1 + 0.005 * (i % 7)));
    });
    SnapSlot(right, kSnapDragRelease)(right, MakePoint(6.1, 5.1));
    shapes.push_back(line);
    for (Snapper* obj : shapes) {
        RemoveFromAllViews(obj);
        DeleteSnapper(obj);
    }
    return ms;
}

// 2,000 measures of 1.2 m in view; the scale stepped in and out, each step reshaping every
// measure for its new text height: the median of the steps.
double ZoomStepWithMeasures()
{
    std::vector<Snapper*> measures;
    for (int i = 0; i < 2000; i++) {
        Snapper* measure = NewSnapper(Class("Measure"), 4);
        PutRealProp(measure, &zcs::width, 1.2);
        SetObjPos(measure, 1.5 * (i % 40), 0.4 * (i / 40));
        CallReshape(measure);
        InsertAndShow(GetCurView(), measure, measure->p, 0);
        measures.push_back(measure);
    }
    SetDrawingScale(100);
    double ms = bench::Median(21, [&](int i) { StepScale(i % 2 ? -1 : 1); });
    for (Snapper* obj : measures) {
        RemoveFromAllViews(obj);
        DeleteSnapper(obj);
    }
    return ms;
}

}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-stddraw-" + std::to_string(GetCurrentProcessId()));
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
    // The drawing window the shapes are shown in, hidden.
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(top));  // where the feature tips measure text
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);

    bench::Report("stretch step of a circle with lines on its seven attaches", CircleStretchStep(),
                  1);
    bench::Report("line-end drag step, features searched among 2,000 shapes", LineEndFeatureStep(),
                  2);
    bench::Report("zoom step with 2,000 measures in view, reshapes included",
                  ZoomStepWithMeasures(), 50);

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
