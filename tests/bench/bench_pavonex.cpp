// The free-standing series' wings (a benchmark, not a test): 100 wings dropped in a drawing
// window, each labelled on its drop with its elevation and the five boards the elevation's first
// drop stands on its centre line. Measured: one such drop, one stretch step of a wing with its
// label and elevation following, and a full redraw of the 100 elevations with their 500 boards.
// (Nothing of the series stands on the boards yet: the holders are not built.)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "tests/bench/bench.h"
#include "tests/bench/q5bench.h"

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr int kWings = 100;

SnapperClass* Class(const char* name) { return static_cast<SnapperClass*>(GetClass(kPkg, name)); }

// The wing let go at the point: its drop labels it and makes its elevation with its boards.
Snapper* Drop(double x, double y)
{
    Snapper* wing = NewSnapper(Class("Wing"), 4);
    ReshapeObj(wing);
    InsertAndShow(GetCurView(), wing, MakePoint(x, y), 0);
    ObjSlot<void (*)(Snapper*, PointValue)>(wing, kStdDrop)(wing, MakePoint(x, y));
    return wing;
}

}  // namespace

int main()
{
    bench::SetUpSeriesProgram(true);
    DravikInitPavonexPkg();
    PutLazyPkgParent(kPkg, "DravikMain");
    PutRs("DravikPavonexPvnRefText", "default", strdup("P"));
    int32_t n = 0;
    const PvnClassEntry* list = PvnClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit(kPkg, list[i].name, list[i].init);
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
    InitRefTabs();
    DravikInitRefLayer2Queue();
    if (!Class("Wing")) {
        std::printf("bench: no wing class\n");
        return 1;
    }

    // Ten rows of ten wings, each row's elevations 2 m beyond it.
    std::vector<Snapper*> wings;
    std::vector<double> drops;
    for (int i = 0; i < kWings; ++i) {
        const auto from = bench::Clock::now();
        wings.push_back(Drop((i % 10) * 1.5, (i / 10) * 6.0));
        DravikFlushRefLayer2Queue();
        drops.push_back(bench::Ms(from));
    }
    std::sort(drops.begin(), drops.end());
    bench::Report("a wing dropped with its label, its elevation and five boards",
                  drops[drops.size() / 2], 10);

    // A stretch step, as the drag's width animation makes it: the new width drawn, the label
    // and the elevation following.
    Snapper* wing = wings[kWings / 2];
    if (!PvnGetProductRef(wing)) {
        std::printf("bench: the wing has no elevation\n");
        return 1;
    }
    const double step = bench::Median(9, [&](int i) {
        PutRealProp(wing, &zcs::width, i % 2 ? 1.0 : 2.0);
        ReshapeObj(wing);
        CallObjSlot(PvnGetProductRef(wing), kStdUpdateStateChange);
    });
    bench::Report("a stretch step of a wing with its label and elevation", step, 2);

    View* view = GetCurView();
    // All 100 in sight: ten rows 6 m apart, their elevations above them.
    SetViewZoom(view, 800 / 64.0);
    SetViewOrigin(view, -2, -4);
    FlushUpdates();
    const double redraw = bench::Median(9, [&](int) {
        QueueRedraw(view, GetViewModelRect(view), 0);
        FlushRedraw(view);
        GdiFlush();
    });
    bench::Report("a full redraw of the 100 wings' elevations with their 500 boards", redraw, 50);
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    return 0;
}
