// Snapping and dragging benchmarks (not tests): one stationary snap search with 7,000 attaches
// near the snap, and one mouse-move step while dragging the first of a 50-object connected row
// among 10,000 objects (the snap search, the move and the drag shapes), each step onto another
// attach. Prints each median with its target.
#include <windows.h>

#include <algorithm>
#include <chrono>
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
#include "kernel/core/snap/stat.h"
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
constexpr double kPi = 3.141592653589793;

PixWindowRec* gPx;
constexpr int kWidth = 1000, kHeight = 800;

// The view draws into it to the program's end.
void MakeCanvas() { gPx = (new bench::MemoryCanvas(kWidth, kHeight))->Px(); }

Graph* Shape(Snapper*) { return NewGRect(0, 0, 0.6, 0.4, nullptr); }

// A 0.6 m cabinet: snaps left (0, 0) facing pi and right (0.6, 0) facing 0; a point attach
// "center" at (0.3, 0) taking snaps at pi (a right snap facing 0 meets it).
SnapperClass* Cabinet(const char* name)
{
    SnapperClass* klass = NewSnapperClass("Bench", name, nullptr, nullptr, nullptr);
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, 0.6, 0.4, nullptr);
    SnapClass* pattern = NewSnapClass("Bench", "BenchSnap", nullptr);
    Snap* left = NewSnapXY("Bench", pattern, nullptr, 0, 0, kPi, &zt::any, &zn::left);
    NewSnapXY("Bench", pattern, left, 0.6, 0, 0, &zt::any, &zn::right);
    Attach* a = AttachPointXY(nullptr, &zn::center, 0.3, 0, &zt::any);
    AttachAngleXY(a, 0.3, 0, kPi, nullptr);
    PutClassSnaps(klass, left, 0.5, a);
    PutClassGraphs(klass, g, g);
    ClassSlots(klass)[56] = reinterpret_cast<SnapperMethod>(&Shape);
    return klass;
}

View* NewBenchView(char* window)
{
    View* view = NewView(reinterpret_cast<CanvasWindow*>(window));
    NewViewGrid(view);
    SetViewZoom(view, 20);
    return view;
}

}  // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    ZrInitNotices();
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    SetErrorNoticeFunction([](const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        fprintf(stderr, "report: %s\n", text ? text : "");
        return label1;
    });
    InitKernelSymbols();
    MakeCanvas();
    ViewWindowHooks hooks {};
    hooks.pixWindow = [](CanvasWindow*) { return gPx; };
    hooks.pixelSize = [](CanvasWindow*, double* w, double* h) {
        *w = kWidth;
        *h = kHeight;
    };
    SetViewWindowHooks(&hooks);
    SnapperClass* klass = Cabinet("Cabinet");

    // 7,000 attaches within the snap distance of one snap: cabinets stacked on one spot.
    static char denseWindow;
    View* dense = NewBenchView(&denseWindow);
    for (int i = 0; i < 7000; i++)
        InsertAndShow(dense, NewSnapper(klass, 4),
                      MakePoint(50 + (i % 70) * 0.005, 50 + (i / 70) * 0.005), 0);
    Snapper* probe = NewSnapper(klass, 4);
    InsertAndShow(dense, probe, MakePoint(49.9, 50.1), 0);
    Snap* right = FindSnap(probe, &zn::right);
    int found = 0;
    double ms = Median(100, [&](int i) {
        // Alternately on an attach and just beside one.
        SetObjPos(probe, 49.9 + (i % 2) * 0.0001, 50.1 - 0.1);
        StatMatch m = FindCurrentMatch(probe, right, nullptr);
        found += m.attach != nullptr;
    });
    Report("stationary snap search with 7,000 attaches near (median)", ms, 2);
    printf("  matches found: %d of 100\n", found);

    // 10,000 cabinets in rows; the first 50 of one row connected; drag the row's first.
    static char rowsWindow;
    View* rows = NewBenchView(&rowsWindow);
    std::vector<Snapper*> all;
    for (int i = 0; i < 10000; i++) {
        Snapper* obj = NewSnapper(klass, 4);
        InsertAndShow(rows, obj, MakePoint((i % 100) * 0.6, (i / 100) * 1.0), 0);
        all.push_back(obj);
    }
    for (int i = 0; i + 1 < 50; i++) ConnectBoth(all[i], all[i + 1], 0, &zg::dflt);
    Snapper* head = all[0];
    BeginAnimationConnected(head, MakePoint(0.3, 0.2), 0);
    ms = Median(200, [&](int i) {
        PointValue pointer = MakePoint(20.3 + (i % 40) * 0.6, 50.1 + (i % 7) * 0.03);
        AttachMatch m = FindSnapAttach(head, pointer);
        if (m.attach) {
            SnapAngle sa = GetMatchSnapAngle(head, pointer, m.snap, m.attach, m.point, m.angle);
            PointValue p;
            double rot;
            PlaceOnAttach(head, sa.snap, m.attach, sa.point.x, sa.point.y, sa.angle, &p, &rot);
            PutAnimateSnapAttach(sa.snap, m.attach);
            AnimatePosRotOffset(head, p, rot);
        } else {
            AnimatePosRotOffset(head, pointer, head->rot);
        }
        ShowDragShapes();
        GdiFlush();
    });
    EndAnimation(head);
    Report("drag step of a 50-object group among 10,000 (median)", ms, 2);
    return 0;
}
