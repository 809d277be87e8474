// Object-model benchmarks (not tests): the redraw of one changed object in drawings of 5,000 and
// 50,000 objects (it must not grow with the drawing), one placement search with 7,000 attaches
// near the pointer, and a joined group of 10, 100 and 1,000 following the pointer: its start and
// one step of it (the drag shapes off, the move, the shapes on again), which must not grow with
// the group. Prints each median with its target.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "tests/bench/bench.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::Report;

struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    PixWindowRec* px;
    uint32_t* bits = nullptr;
    int width = 1000, height = 800;
};
Canvas gCanvas;

Canvas MakeCanvas()
{
    Canvas c;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = c.width;
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    c.dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    c.bitmap = CreateDIBSection(c.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    c.bits = static_cast<uint32_t*>(bits);
    SelectObject(c.dc, c.bitmap);
    c.px = NewPixWindow(nullptr, nullptr, c.dc, nullptr, 0);
    return c;
}

SnapperClass* Cabinet(const char* name)
{
    SnapperClass* klass = NewSnapperClass("Bench", name, nullptr, nullptr, nullptr);
    Graph* g = NewGraph();
    Graph* r = AddGRect(g, 0, 0, 0.6, 0.4, nullptr);
    SetGraphFillColor(r, MakeRgb(200, 50, 50));
    AddGVector(g, 0, 0, 0.6, 0.4, nullptr);
    SnapClass* pattern = NewSnapClass("Bench", "BenchSnap", nullptr);
    Snap* left = NewSnapXY("Bench", pattern, nullptr, 0, 0, 3.141592653589793, &zt::any, &zn::left);
    NewSnapXY("Bench", pattern, left, 0.6, 0, 0, &zt::any, &zn::right);
    Attach* a = AttachPointXY(nullptr, &zn::center, 0.3, 0, &zt::any);
    AttachAngleXY(a, 0.3, 0, 0, nullptr);
    PutClassSnaps(klass, left, 0.5, a);
    PutClassGraphs(klass, g, g);
    return klass;
}

View* MakeDrawing(SnapperClass* klass, int count)
{
    static char windows[4];
    static int windowId = 0;
    View* view = NewView(reinterpret_cast<CanvasWindow*>(&windows[windowId++]));
    NewViewGrid(view);
    SetViewZoom(view, 20);
    // Rows of 250 cabinets, 0.8 m apart, 0.6 m between rows.
    for (int i = 0; i < count; i++) {
        Snapper* obj = NewSnapper(klass, 4);
        InsertAndShow(view, obj, MakePoint((i % 250) * 0.8, (i / 250) * 0.6), 0);
    }
    return view;
}

constexpr int kRuns = 200;
int gDrawn = 0;
void CountDrawn(Snapper*, RectValue*) { gDrawn++; }

double RedrawOne(View* view)
{
    FlushRedraw(view);
    Snapper* changed = view->objects->next->next->link->obj;
    gDrawn = 0;
    // The one in view: move it a little each time, as an edit would.
    return Median(kRuns, [&](int i) {
        FlushGridObj(changed);
        EraseSnapper(changed);
        SetObjPos(changed, 10 + (i % 2) * 0.1, 10);
        PutInGrid(changed);
        RedrawSnapper(changed, 0);
        FlushRedraw(view);
        GdiFlush();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    int scale = argc > 1 ? atoi(argv[1]) : 10;
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);

    ZrInitNotices();
    // A report is printed, never waits for a click.
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    SetErrorNoticeFunction([](const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        fprintf(stderr, "report: %s\n", text ? text : "");
        return label1;
    });
    InitKernelSymbols();
    gCanvas = MakeCanvas();
    ViewWindowHooks hooks {};
    hooks.pixWindow = [](CanvasWindow*) { return gCanvas.px; };
    hooks.pixelSize = [](CanvasWindow*, double* w, double* h) {
        *w = gCanvas.width;
        *h = gCanvas.height;
    };
    SetViewWindowHooks(&hooks);
    SnapperClass* klass = Cabinet("Cabinet");

    auto t0 = Clock::now();
    ClassSlots(klass)[kSlotBeforeZDraw] = reinterpret_cast<SnapperMethod>(&CountDrawn);
    View* small = MakeDrawing(klass, 500 * scale);
    printf("made a drawing of %d objects in %.1f ms\n", 500 * scale, Ms(t0));
    Report("redraw one changed object among 5,000 (median)", RedrawOne(small), 2);
    printf("  objects drawn per redraw: %.1f\n", gDrawn / double(kRuns));
    t0 = Clock::now();
    View* large = MakeDrawing(klass, 5000 * scale);
    printf("made a drawing of %d objects in %.1f ms\n", 5000 * scale, Ms(t0));
    Report("redraw one changed object among 50,000 (median)", RedrawOne(large), 2);
    printf("  objects drawn per redraw: %.1f\n", gDrawn / double(kRuns));

    // 7,000 attaches within the snap distance of the pointer: cabinets stacked on one spot.
    static char denseWindow;
    View* dense = NewView(reinterpret_cast<CanvasWindow*>(&denseWindow));
    NewViewGrid(dense);
    SetViewZoom(dense, 20);
    for (int i = 0; i < 7000; i++) {
        Snapper* obj = NewSnapper(klass, 4);
        InsertAndShow(dense, obj, MakePoint(50 + (i % 70) * 0.005, 50 + (i / 70) * 0.005), 0);
    }
    Snapper* dragged = NewSnapper(klass, 4);
    InsertAndShow(dense, dragged, MakePoint(60, 60), 0);
    int found = 0;
    double ms = Median(100, [&](int i) {
        AttachMatch m = FindSnapAttach(dragged, MakePoint(50.4 + (i % 3) * 0.01, 50.2));
        found += m.attach != nullptr;
    });
    Report("placement search with 7,000 attaches near (median)", ms, 2);
    if (found != 100) printf("the search missed the attaches near (%d of 100)\n", found);

    // A joined row following the pointer: its own shape and the group's box go off and on at each
    // step, whatever the size of the group.
    double steps[3] = {};
    const int sizes[3] = {10, 100, 1000};
    for (int k = 0; k < 3; ++k) {
        static char groupWindows[3];
        View* view = NewView(reinterpret_cast<CanvasWindow*>(&groupWindows[k]));
        NewViewGrid(view);
        SetViewZoom(view, 20);
        std::vector<Snapper*> row;
        for (int i = 0; i < sizes[k]; i++) {
            Snapper* obj = NewSnapper(klass, 4);
            InsertAndShow(view, obj, MakePoint((i % 50) * 0.6, (i / 50) * 0.4), 0);
            if (!row.empty()) ConnectBoth(row.back(), obj, 0, &zg::dflt);
            row.push_back(obj);
        }
        FlushRedraw(view);
        Snapper* held = row.front();
        const auto start = Clock::now();
        BeginAnimation(held, MakePoint(0, 0), 0);
        ShowDragShapes();
        GdiFlush();
        const double begun = Ms(start);
        steps[k] = Median(kRuns, [&](int i) {
            AnimatePos(held, MakePoint(5 + (i % 7) * 0.05, 5 + (i % 5) * 0.05));
            ShowDragShapes();
            GdiFlush();
        });
        // What the shapes ink: drawn once more they are off, and the canvas differs there.
        std::vector<uint32_t> on(gCanvas.bits, gCanvas.bits + gCanvas.width * gCanvas.height);
        EndAnimation(held);
        size_t inked = 0;
        for (size_t i = 0; i < on.size(); ++i) inked += on[i] != gCanvas.bits[i];
        char name[80];
        std::snprintf(name, sizeof name, "a joined group of %d following the pointer: start",
                      sizes[k]);
        Report(name, begun, 50);
        std::snprintf(name, sizeof name, "  one step (median)");
        Report(name, steps[k], 1);
        printf("  pixels the shapes inked: %zu%s\n", inked, inked ? "" : " (NOTHING DRAWN)");
    }
    const double floor = 0.02;
    const double exponent =
        std::log(std::max(steps[2], floor) / std::max(steps[0], floor)) / std::log(100.0);
    printf("%-60s %9.2f     (10 to 1,000 objects, at most 0.2) %s\n",
           "  growth exponent of the step", exponent, exponent <= 0.2 ? "ok" : "SLOW");
    return 0;
}
