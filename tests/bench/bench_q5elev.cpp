// The series' elevation sections (a benchmark, not a test): 2,000 plan sections as 100 runs of
// 20, each with its elevation section of the series' own classes. Measured: the full redraw of
// the 2,000 elevations shown together in a drawing window, and the full rebuild of every
// elevation from its plan section (pictures, snaps and attaches in place) with the renumbering
// of the runs, as opening a drawing asks it; then the copy's group file of a plan row of 1, 10 and
// 100 such runs with their elevations, whose growth over the hundredfold shows a walk that grows
// with the square.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"
#include "tests/support/product_classes.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kRuns = 100, kPerRun = 20;

SnapperClass* gPlan = nullptr;

void MakePlanClass()
{
    gPlan = NewSnapperClass("DravikQ5", "BenchQ5Plan",
                            static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D")), nullptr,
                            nullptr);
    SnapClass* ps = NewSnapClass("DravikQ5", "BenchQ5PlanSnap",
                                 static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
    Snap* left = NewSnapXY("DravikQ5", ps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    Snap* right = NewSnapXY("DravikQ5", ps, left, 0.65, 0, 0, &zt::any, &zn::right);
    Snap* top = NewSnapXY("DravikQ5", ps, right, 0.325, -0.1915, 3 * kPi / 2, &zt::any, &zn::top);
    // The second side snaps the series asks of its sections.
    Snap* left2 = NewSnapXY("DravikQ5", ps, top, 0, 0.1, kPi, &zt::any, &zn::left2);
    NewSnapXY("DravikQ5", ps, left2, 0.65, 0.1, 0, &zt::any, &zn::right2);
    PutClassSnaps(gPlan, left, 0.1, nullptr);
}

void Join(Snapper* a, Snapper* b)
{
    ConnectSnap(a, b, FindSnap(a, &zn::right), &zg::dflt);
    FindSnap(b, &zn::left)->saveGroup = &zg::dflt;
}

// The group file a copy writes (no preview) of one plan row of `runs` runs of sections, each
// run's elevations joined among themselves: the median of five, and the file's size.
double GroupFile(SnapperClass* elevClass, int runs, const std::filesystem::path& file,
                 uintmax_t* bytes)
{
    Snapper* root = nullptr;
    Snapper* prevPlan = nullptr;
    for (int r = 0; r < runs; ++r) {
        Snapper* prevElev = nullptr;
        for (int i = 0; i < kPerRun; ++i) {
            const double x = (r * kPerRun + i) * 0.65, y = -20.0 - runs;
            Snapper* plan = NewSnapper(gPlan, 2);
            SetObjPos(plan, x, y);
            PutRealProp(plan, &zcs::width, 0.65);
            PutRealProp(plan, &zcs::depth, 0.383);
            PutRealProp(plan, &DravikProp::LeftHeight, 1.172);
            PutRealProp(plan, &DravikProp::RightHeight, 1.904);
            PutProp(plan, &DravikProp::CommonGableL, 1);
            PutProp(plan, &DravikProp::CommonGableR, 1);
            DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
            Snapper* elev = NewSnapper(elevClass, 4);
            SetObjPos(elev, x, y + 2.8);
            PutObjProp(elev, &zp::ref0, plan);
            PutObjProp(plan, &zp::ref, elev);
            if (prevPlan) Join(prevPlan, plan);
            if (prevElev) Join(prevElev, elev);
            ReshapeObj(elev);
            if (!root) root = plan;
            prevPlan = plan;
            prevElev = elev;
        }
    }
    DravikFlushRefLayer2Queue();
    const std::string path = file.string();
    const double ms = bench::Median(5, [&](int) {
        if (!WriteGroupFile(root, path.c_str(), 2, 0))
            std::printf("bench: the group file of %d runs was not written\n", runs);
    });
    std::error_code error;
    *bytes = std::filesystem::file_size(file, error);
    std::filesystem::remove(file, error);
    return ms;
}

}  // namespace

int main()
{
    bench::SetUpSeriesProgram();
    PutLazyClassInit("DravikQ5", "DravikQ5Shelf25DClass", &InitDravikQ5Shelf25DClass);
    PutLazyClassInit("DravikQ5", "Q5Shelf_25D", &InitQ5Shelf25DClass);
    PutLazyClassInit("DravikQ5", "Q5Shelf_25D_38", &InitQ5Shelf25D38Class);
    MakePlanClass();
    auto* elevClass = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
    if (!elevClass) {
        std::printf("bench: no elevation class\n");
        return 1;
    }
    // Runs up to count, in rows of ten columns; the redraw's ladder adds more.
    std::vector<Snapper*> elevs;
    auto addRuns = [&](int count) {
        for (int r = int(elevs.size()) / kPerRun; r < count; ++r) {
            Snapper* prevPlan = nullptr;
            Snapper* prevElev = nullptr;
            for (int i = 0; i < kPerRun; ++i) {
                // Ten columns of ten runs: all of them fit in one window.
                const double x = (r % 10) * 14.0 + i * 0.65, y = (r / 10) * 6.0;
                Snapper* plan = NewSnapper(gPlan, 2);
                SetObjPos(plan, x, y);
                PutRealProp(plan, &zcs::width, 0.65);
                PutRealProp(plan, &zcs::depth, 0.383);
                PutRealProp(plan, &DravikProp::LeftHeight, 1.172);
                PutRealProp(plan, &DravikProp::RightHeight, 1.904);
                PutProp(plan, &DravikProp::CommonGableL, 1);
                PutProp(plan, &DravikProp::CommonGableR, 1);
                DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
                Snapper* elev = NewSnapper(elevClass, 4);
                SetObjPos(elev, x, y + 2.8);
                PutObjProp(elev, &zp::ref0, plan);
                PutObjProp(plan, &zp::ref, elev);
                if (prevPlan) {
                    Join(prevPlan, plan);
                    Join(prevElev, elev);
                }
                prevPlan = plan;
                prevElev = elev;
                elevs.push_back(elev);
            }
        }
    };
    addRuns(kRuns);
    DravikInitRefLayer2Queue();
    const double ms = bench::Median(5, [&](int) {
        for (Snapper* e : elevs) ReshapeObj(e);
        DravikFlushRefLayer2Queue();
    });
    std::printf("2,000 elevation sections (100 runs of 20) rebuilt and renumbered: %.1f ms\n", ms);
    // Its parts: the rebuild alone, and the renumbering of the queued runs.
    const double rebuild = bench::Median(
        5,
        [&](int) {
            for (Snapper* e : elevs) ReshapeObj(e);
        },
        [&](int) { DravikFlushRefLayer2Queue(); });
    std::printf("  of which the rebuild %.1f ms\n", rebuild);

    // The redraw: every elevation in one drawing window, all in sight.
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    View* view = GetCurView();
    for (Snapper* e : elevs) InsertAndShow(view, e, e->p, e->rot);
    // At 2,000, 4,000 and 8,000 sections, all in sight: the rows more shown, rebuilt and
    // renumbered untimed, the view zoomed out to hold them.
    bench::LadderByRung(
        "a full redraw of the 2,000 elevation sections in sight", kRuns * kPerRun, 9, 150,
        [&](int) {
            QueueRedraw(view, GetViewModelRect(view), 0);
            FlushRedraw(view);
            GdiFlush();
        },
        [&](int n) {
            const size_t had = elevs.size();
            addRuns(n / kPerRun);
            for (size_t i = had; i < elevs.size(); ++i) {
                Snapper* e = elevs[i];
                ReshapeObj(e);
                InsertAndShow(view, e, e->p, e->rot);
            }
            DravikFlushRefLayer2Queue();
            const int rows = (n / kPerRun + 9) / 10;
            SetViewZoom(view, 800 / std::max(145.0, rows * 6.0 + 5));
            SetViewOrigin(view, -2, -2);
            FlushUpdates();
        },
        1.3, 66);
    DeleteCurDrawing();

    // The group files: 1, 10 and 100 runs, the sizes a hundredfold apart so that a walk growing
    // with the square would show as an exponent near 2.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-q5elev-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
    // The properties by name, as the program has them, so that the files hold them.
    RegisterCustomSymbols();
    DravikRegisterSymbols();
    double times[3] = {};
    uintmax_t sizes[3] = {};
    const int counts[3] = {1, 10, 100};
    for (int k = 0; k < 3; ++k)
        times[k] = GroupFile(elevClass, counts[k], dir / "group.zr", &sizes[k]);
    for (int k = 0; k < 3; ++k) {
        const std::string name =
            k ? "" : "the copy's group file of a plan row of runs with their elevations";
        std::printf("%-66s %9.3f ms  (n = %d sections, %d runs, %ju bytes)\n", name.c_str(),
                    times[k], counts[k] * kPerRun, counts[k], sizes[k]);
        if (k && sizes[k] <= sizes[k - 1])
            std::printf("bench: the larger group file is no larger\n");
    }
    const double exponent =
        std::log(std::max(times[2], 0.02) / std::max(times[0], 0.02)) / std::log(100.0);
    const double target = 10;
    std::printf("%-66s %9.2f     (target %g ms at n = %d, growth at most 1.3) %s\n",
                "  growth exponent", exponent, target, kPerRun,
                times[0] < target && exponent <= 1.3 ? "ok" : "SLOW");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    return 0;
}
