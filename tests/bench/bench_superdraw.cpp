// Precise drawing benchmarks (not tests), with 10,000 lines and 2,000 arcs in view of a hidden
// drawing window: a pointer move of the line tool with point snapping, over the drawing and in a
// corner where 200 line ends meet; a redraw of the typed-input panel; the build of the page; a
// rubber-band step of a line with point and angle snapping; the last step of each arc tool; a
// stretch step of a placed line's end handle; the end and rotation handles of an elliptic arc;
// then a save and a load of 50,000 lines (and of 100,000 and 200,000, and loads of 20,000 to
// 80,000 arcs, for their growth); a window and a curved window dragged along their walls
// among 2,000 wall lines and 500 windows, and that drawing loaded; the doubler's move step among
// 2,000 wall lines, a 100 by 100 m point grid's reshape and a snap request beside it; the shape
// property window's refill and an apply to 5,000 rectangles. The package starts as the program
// starts it, against a copy of the shipped installation; prints each time with its target.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/draw/drawpriv.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/common/refgrid.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line2.h"
#include "std/superdraw/line/meetline.h"
#include "std/superdraw/line/trim.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/popup/defaults.h"
#include "std/superdraw/popup/frame.h"
#include "std/superdraw/popup/housedefaults.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/surface/make.h"
#include "std/superdraw/wall.h"
#include "std/superdraw/window/curved.h"
#include "std/superdraw/window/door.h"
#include "std/superdraw/window/straight.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_superdraw.exe";

CanvasWindow* W() { return GetCurWindow(); }

// The window's own event slots, each event ending with the update step as the input dispatch
// ends it.
void Event(int32_t slot, PointValue p)
{
    reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue)>(GetWindowSlot(W()->klass, slot))(
        W(), ModelToScreen(GetCurView(), p));
    FlushUpdates();
}
void Move(PointValue p) { Event(kWinOnMove, p); }
void Click(PointValue p)
{
    Move(p);
    Event(kWinOnPress, p);
    Event(kWinOnClick, p);
}

// The tool's page entry chosen as a user chooses it, the pointer brought into the drawing.
Snapper* Choose(const char* tool, PointValue p)
{
    Snapper* entry = GetToolboxSelectObj(kSpdPkg, tool);
    if (!entry) return nullptr;
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(ObjClass(entry))[kSelSelect])(
        entry, MakePoint(0, 0));
    reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue, int32_t)>(
        GetWindowSlot(W()->klass, kWinOnEnter))(W(), ModelToScreen(GetCurView(), p), 0);
    FlushUpdates();
    return GetCursorObj(W());
}

void EndTool()
{
    if (GetCursorObj(W())) ReleaseCursorObj(W());
    CloseSpdInputPanel();
    FlushDeadpool();
}

// The model rectangle the canvas shows.
RectValue Shown()
{
    const PointValue a = ScreenToModel(GetCurView(), MakePoint(0, 0));
    const PointValue b = ScreenToModel(GetCurView(), MakePoint(800, 800));
    return MakeRect(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x),
                    std::fabs(b.y - a.y));
}

// 10,000 lines of 6 to 12 cm in a grid of 100 by 100 cells across the view, turned by 0 to 90
// degrees, then 2,000 arcs of the drawing package among them, and 200 lines whose ends meet at
// the view's lower left quarter: the corner.
PointValue gCorner;
void BuildScene()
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
    auto* arcClass = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Arc"));
    for (int i = 0; arcClass && i < 2000; i++) {
        Snapper* arc = NewSnapper(arcClass, 4);
        PutRealProp(arc, &zcp::radius, cell * 0.3);
        PutRealProp(arc, &zcp::angle1, 0);
        PutRealProp(arc, &zcp::angle2, 1.5 + (i % 5) * 0.3);
        CallReshape(arc);
        const int k = i * 5;
        InsertAndShow(GetCurView(), arc,
                      MakePoint(r.x + cell * (k % 100 + 0.5), r.y + cell * (k / 100 + 0.6)), 0);
    }
    gCorner = MakePoint(r.x + r.width / 4 + cell * 0.5, r.y + r.height / 4 + cell * 0.5);
    for (int i = 0; i < 200; i++) {
        const double a = i * 2 * 3.141592653589793 / 200;
        InsertLine(
            gCorner,
            MakePoint(gCorner.x + cell * 3 * std::cos(a), gCorner.y + cell * 3 * std::sin(a)),
            nullptr);
    }
    FlushUpdates();
}

// A point of a walk across the view as a hand moves the pointer: two pixels an event along rows
// nine pixels apart, over the lines and arcs.
PointValue Walk(int i)
{
    const RectValue r = Shown();
    const double px = ScreenToModelDist(GetCurView(), 1);
    return MakePoint(r.x + r.width * 0.1 + px * 2 * (i % 300),
                     r.y + r.height * 0.1 + px * 9 * (i / 300 % 60));
}

// The average of the runs, for the targets given as averages.
template <class Fn> double Average(int runs, Fn fn)
{
    auto start = bench::Clock::now();
    for (int i = 0; i < runs; i++) fn(i);
    return bench::Ms(start) / runs;
}

// A chain of n members of 0.5 m along y from (x, y), linked as the tool links them.
std::vector<Snapper*> MakeChain(int n, double x, double y)
{
    auto* klass = SpdClass("ContinuousMeasure");
    std::vector<Snapper*> chain;
    for (int i = 0; i < n && klass; i++) {
        Snapper* m = NewSnapper(klass, 9);
        PutRealProp(m, &zcs::width, 0.5);
        PutProp(m, &spd::BaseLine, i == 0 ? 1 : 0);
        PutProp(m, &zcp::dropped, 1);
        InsertAndShow(GetCurView(), m, MakePoint(x + 0.5 * i, y), 0);
        if (!chain.empty()) {
            for (Snap* s = GetObjSnaps(m); s; s = s->next)
                if (GetSnapName(s) == &spdzn::continMeasure) s->saveGroup = &spdzg::continMeasure;
            ConnectBoth(m, chain.back(), 3.141592653589793, &spdzg::continMeasure);
        }
        chain.push_back(m);
    }
    return chain;
}

void RemoveAll(const std::vector<Snapper*>& objs)
{
    for (Snapper* m : objs) {
        RemoveFromAllViews(m);
        DeleteSnapper(m);
    }
    FlushDeadpool();
}

// The refresh of a chain writes each member's total once, reached from its head; the refresh of
// every measure text; an angle measure's feature snap among the scene's 10,000 lines.
void MeasureBenchmarks()
{
    const RectValue r = Shown();
    {
        // Chains of 25, 50 and 100, each refreshed from its middle member.
        std::vector<std::vector<Snapper*>> chains;
        for (int k = 0; k < 3; k++)
            chains.push_back(MakeChain(25 << k, r.x, r.y + r.height * (0.8 + 0.05 * k)));
        bench::Ladder("superdraw: refresh of a chain of 25", 25, 11, 2.5, [&](int n) {
            for (const std::vector<Snapper*>& chain : chains)
                if (int(chain.size()) == n) RefreshContinuousChain(chain[n / 2]);
        });
        for (const std::vector<Snapper*>& chain : chains) RemoveAll(chain);
    }
    std::vector<Snapper*> all;
    for (int c = 0; c < 20; c++) {
        std::vector<Snapper*> chain = MakeChain(50, r.x, r.y + r.height * (0.05 + 0.04 * c));
        all.insert(all.end(), chain.begin(), chain.end());
    }
    const char* kinds[] = {"AngleMeasure", "RadiusMeasure", "StraightMeasure", "LineMeasure"};
    for (int i = 0; i < 1000; i++) {
        Snapper* m = NewSnapper(SpdClass(kinds[i % 4]), 9);
        PutProp(m, &zcp::dropped, 1);
        PutRealProp(m, &zcs::width, 1 + 0.01 * i);
        PutRealProp(m, &spd::ArcA2, 0.5 + 0.001 * i);
        PutRealProp(m, &spd::ArcR, 0.4);
        InsertAndShow(GetCurView(), m,
                      MakePoint(r.x + r.width * (i % 40) / 40, r.y + r.height * (i / 40) / 25), 0);
        all.push_back(m);
    }
    const double refresh = bench::Median(5, [](int) { RefreshMeasureTexts(); });
    bench::Report("superdraw: refresh of 2,000 measure texts with 20 chains of 50", refresh, 100);
    RemoveAll(all);
    Snapper* angle = NewSnapper(SpdClass("AngleMeasure"), 9);
    PutProp(angle, &zcp::dropped, 1);
    InsertAndShow(GetCurView(), angle, MakePoint(r.x + r.width / 2, r.y + r.height / 2), 0);
    auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
        angle, kSpdFeatureSnap);
    const double step = Average(600, [&](int i) {
        PointValue p = Walk(i);
        if (snap) snap(angle, 1, angle->p, &p);
    });
    bench::Report("superdraw: angle measure's feature snap among 10,000 lines", step, 1);
    RemoveAll({angle});
}

void ToolBenchmarks()
{
    // The line tool waiting for its first point, following the pointer.
    if (!Choose("Line", Walk(0))) {
        std::printf("superdraw: no line tool on the page\n");
        return;
    }
    const double move = Average(1000, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: pointer move with snapping (average)", move, 1);
    const double px = ScreenToModelDist(GetCurView(), 1);
    const double dense = Average(400, [&](int i) {
        Move(MakePoint(gCorner.x + px * (i % 5 - 2), gCorner.y + px * (i % 3 - 1)));
    });
    if (GetSpdFeatureSnapResult() < 0) std::printf("superdraw: nothing snapped in the corner\n");
    bench::Report("superdraw: pointer move with snapping, 200 ends in a corner (average)", dense,
                  3);
    // Where a move's time goes: the search of the geometry near the pointer alone.
    Snapper* waiting = GetCursorObj(W());
    const double search = Average(1000, [&](int i) {
        PointValue p = Walk(i);
        SpdFeatureSnap(waiting, 0, p, &p);
    });
    const double denseSearch = Average(400, [&](int i) {
        PointValue p = MakePoint(gCorner.x + px * (i % 5 - 2), gCorner.y + px * (i % 3 - 1));
        SpdFeatureSnap(waiting, 0, p, &p);
    });
    std::printf("  of which the snap search: %.3f ms, in the corner %.3f ms\n", search,
                denseSearch);
    // A move whose point changes its kind takes the tip away and shows the new one.
    const double tip = Average(200, [](int) {
        ZrShowToolTipAtCursor("End point");
        ZrHideToolTip();
    });
    std::printf("  a kind's tip shown and taken away: %.3f ms\n", tip);
    // A shown tip given another kind's name takes it at the next message, placed once there.
    ZrShowToolTipAtCursor("End point");
    const double change = Average(200, [](int i) {
        ZrShowToolTipAtCursor(i % 2 ? "End point" : "Middle");
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    });
    ZrHideToolTip();
    std::printf("  a shown tip renamed, with the message that places it: %.3f ms\n", change);

    // The rubber band from a first point, each step snapping to points and to the angle step.
    PutPrefREAL(kSpdPkg, "DefaultAngleStep", 15);
    const PointValue first = MakePoint(Shown().x + Shown().width / 2 + px * 0.5,
                                       Shown().y + Shown().height / 2 + px * 0.5);
    Click(first);
    if (GetShapeState(GetCursorObj(W())) != kSpdFirstPlaced)
        std::printf("superdraw: the first click started no rubber band\n");
    const double band = bench::Median(401, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: rubber-band step of a line, point and angle snapping", band, 2);

    // The typed-input panel beside the rubber band, drawn again.
    Snapper* tool = GetCursorObj(W());
    SetSpdInputPanel(1, tool, nullptr, 1, Walk(3));
    const double panel = bench::Median(201, [&](int) { DrawSpdInputPanel(tool); });
    if (!GetSpdInputPanel()->drawn) std::printf("superdraw: the panel was not drawn\n");
    bench::Report("superdraw: typed-input panel redraw", panel, 2);
    EndTool();
    RemovePref(kSpdPkg, "DefaultAngleStep");

    // A placed line's end handle dragged a pixel further each step.
    const PointValue a = MakePoint(first.x, first.y + px * 40);
    Snapper* line = InsertLine(a, MakePoint(a.x + px * 200, a.y), nullptr);
    Snap* end = line ? FindSnap(line, &zn::right) : nullptr;
    if (!end) {
        std::printf("superdraw: no end handle on the placed line\n");
        return;
    }
    typedef void (*SnapPointFn)(Snap*, PointValue);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<SnapPointFn>(SnapClassSlots(end->snapClass)[n]);
    };
    ResetCursorMode();
    slot(kSnapBeginStretch)(end, GetLineEndPoint(line));
    const double stretch = bench::Median(401, [&](int i) {
        slot(kSnapStretch)(end, MakePoint(a.x + px * (200 + i % 40), a.y + px * (i % 9 - 4)));
    });
    slot(kSnapDragRelease)(end, GetLineEndPoint(line));
    bench::Report("superdraw: end-handle stretch step of a placed line", stretch, 1);
}

// The arc tools' pointer steps over the lines and arcs, snapping: the end step of an arc by
// radius, the third point of an arc through three points, the second line of an arc by two
// tangents; a placed arc's end handle dragged.
void ArcBenchmarks()
{
    const double px = ScreenToModelDist(GetCurView(), 1);
    const PointValue c = MakePoint(Shown().x + Shown().width / 2 + px * 0.5,
                                   Shown().y + Shown().height / 2 + px * 0.5);
    if (!Choose("ArcR", c)) {
        std::printf("superdraw: no arc tool on the page\n");
        return;
    }
    for (PointValue p : {c, MakePoint(c.x + px * 80, c.y), MakePoint(c.x + px * 60, c.y + px * 60)})
        Click(p);
    if (GetShapeState(GetCursorObj(W())) != 10)
        std::printf("superdraw: the arc by radius did not reach its end step\n");
    const double end = bench::Median(401, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: end step of an arc by radius, with snapping", end, 2);
    EndTool();
    Choose("Arc3P", c);
    Click(c);
    Click(MakePoint(c.x + px * 80, c.y));
    Move(MakePoint(c.x + px * 140, c.y + px * 20));
    if (GetPropOrNil(GetCursorObj(W()), &spd::EndPUndecided))
        std::printf("superdraw: the arc through three points did not decide its end\n");
    const double third = bench::Median(401, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: third-point step of an arc through three points, with snapping",
                  third, 2);
    EndTool();
    Choose("Arc2T", c);
    for (PointValue p :
         {c, MakePoint(c.x + px * 80, c.y), MakePoint(c.x + px * 120, c.y + px * 60)})
        Click(p);
    if (GetShapeState(GetCursorObj(W())) != 10)
        std::printf("superdraw: the arc by two tangents did not reach its last step\n");
    const double tangent = bench::Median(401, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: second-line step of an arc by two tangents, with snapping", tangent,
                  2);
    EndTool();
    Snapper* arc = InsertArcR(MakePoint(c.x, c.y + px * 150), px * 100, 0, 1.5, nullptr);
    Snap* handle = arc ? FindSnap(arc, &zn::right) : nullptr;
    if (!handle) {
        std::printf("superdraw: no end handle on the placed arc\n");
        return;
    }
    typedef void (*SnapPointFn)(Snap*, PointValue);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<SnapPointFn>(SnapClassSlots(handle->snapClass)[n]);
    };
    ResetCursorMode();
    const PointValue at = GetSnapGlobalPos(arc, &zn::right);
    slot(kSnapBeginStretch)(handle, at);
    const double stretch = bench::Median(401, [&](int i) {
        slot(kSnapStretch)(handle, GetPolarPoint(arc->p, 1.5 + 0.01 * (i % 60), px * 100));
    });
    slot(kSnapDragRelease)(handle, GetSnapGlobalPos(arc, &zn::right));
    bench::Report("superdraw: end-handle stretch step of a placed arc", stretch, 1);
}

// The move step of each other arc tool in its last step, the clicks before it laid out on a
// grid of 40 pixels from the view's middle (the tools' unit cases in pixels).
void OtherArcToolBenchmarks()
{
    const double px = ScreenToModelDist(GetCurView(), 1);
    const PointValue c = MakePoint(Shown().x + Shown().width / 2 + px * 0.5,
                                   Shown().y + Shown().height / 2 + px * 0.5);
    auto at = [&](double x, double y) {
        return MakePoint(c.x + px * 40 * (x - 1), c.y + px * 40 * (y - 1));
    };
    const PointValue tangentEnd = GetPolarPoint(MakePoint(1, 3), 3.141592653589793 / 180, 2);
    struct Tool {
        const char* name;
        const char* what;
        std::vector<PointValue> clicks;
    };
    const Tool tools[] = {
        {"ArcT", "end step of a tangent arc", {at(1, 1), at(3, 1), at(2, 1.5)}},
        {"EArcT",
         "fourth step of an arc by two tangents (elliptic entry)",
         {at(1, 1), at(2, 1), at(3, 3)}},
        {"ArcR2",
         "thickness step of a double arc by radius",
         {at(2, 2), at(3, 2), at(2.7, 2.7), at(2, 3)}},
        {"Arc3P2",
         "side step of a double arc through three points",
         {at(1, 1), at(2, 2), at(3, 1)}},
        {"Arc2T2",
         "side step of a double arc by two tangents",
         {at(1, 1), at(2, 1), at(3, 3), at(3, 4)}},
        {"ArcT2",
         "side step of a double tangent arc",
         {at(1, 1), at(3, 1), at(2, 1.5), at(tangentEnd.x, tangentEnd.y)}},
        {"ArcRefPoint3P", "third-point step of a reference arc", {at(1, 1), at(2, 2)}},
    };
    for (const Tool& t : tools) {
        if (!Choose(t.name, c)) {
            std::printf("superdraw: no %s tool on the page\n", t.name);
            continue;
        }
        for (PointValue p : t.clicks) Click(p);
        Snapper* tool = GetCursorObj(W());
        if (!tool || !IsSpdInstance(t.name, tool) || GetShapeState(tool) == kSpdWaiting)
            std::printf("superdraw: the %s tool did not reach its last step\n", t.name);
        const double step = bench::Median(401, [](int i) { Move(Walk(i)); });
        bench::Report(("superdraw: " + std::string(t.what) + ", with snapping").c_str(), step, 2);
        EndTool();
    }
}

void ClosedBenchmarks()
{
    const double px = ScreenToModelDist(GetCurView(), 1);
    const PointValue c = MakePoint(Shown().x + Shown().width / 2 + px * 0.5,
                                   Shown().y + Shown().height / 2 + px * 0.5);
    if (!Choose("EllipseR", c)) {
        std::printf("superdraw: no ellipse tool on the page\n");
        return;
    }
    Click(c);
    Click(MakePoint(c.x + px * 80, c.y + px * 10));
    if (GetShapeState(GetCursorObj(W())) != 7)
        std::printf("superdraw: the ellipse did not reach its radius-B step\n");
    const double ellipse = bench::Median(401, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: radius-B step of an ellipse, with snapping", ellipse, 2);
    EndTool();
    Choose("Rect", c);
    Click(c);
    Click(MakePoint(c.x + px * 80, c.y + px * 10));
    if (GetShapeState(GetCursorObj(W())) != 7)
        std::printf("superdraw: the rectangle did not reach its depth step\n");
    const double rect = bench::Median(401, [](int i) { Move(Walk(i)); });
    bench::Report("superdraw: depth step of a rectangle, with snapping", rect, 2);
    EndTool();
    Snapper* e = InsertEllipseAt(NewEllipseR(), MakePoint(c.x, c.y + px * 150), 0.3, px * 100,
                                 px * 50, nullptr);
    Snap* handle = e ? FindSnap(e, &zn::right) : nullptr;
    if (!handle) {
        std::printf("superdraw: no radius handle on the placed ellipse\n");
        return;
    }
    typedef void (*SnapPointFn)(Snap*, PointValue);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<SnapPointFn>(SnapClassSlots(handle->snapClass)[n]);
    };
    ResetCursorMode();
    slot(kSnapBeginStretch)(handle, GetSnapGlobalPos(e, &zn::right));
    const double stretch = bench::Median(401, [&](int i) {
        slot(kSnapStretch)(handle, GetPolarPoint(e->p, 0.3 + 0.01 * (i % 60), px * (90 + i % 20)));
    });
    slot(kSnapDragRelease)(handle, GetSnapGlobalPos(e, &zn::right));
    bench::Report("superdraw: radius handle stretch step of a placed ellipse", stretch, 1);
    // The far corner of a placed double rectangle, width and depth at once.
    Snapper* r = InsertSpdShapeAt(NewSnapper(SpdClass("Rect2"), 9),
                                  MakePoint(c.x + px * 200, c.y + px * 150), 0.2, px * 100, px * 60,
                                  nullptr);
    Snap* corner = r ? FindSnap(r, &zn::downRight) : nullptr;
    if (!corner) {
        std::printf("superdraw: no far-corner handle on the placed double rectangle\n");
        return;
    }
    auto rectSlot = [&](int32_t n) {
        return reinterpret_cast<SnapPointFn>(SnapClassSlots(corner->snapClass)[n]);
    };
    rectSlot(kSnapBeginStretch)(corner, GetSnapGlobalPos(r, &zn::downRight));
    const double depth = GetRealPropOrZero(r, &zcs::depth);
    const double step = bench::Median(401, [&](int i) {
        rectSlot(kSnapStretch)(corner,
                               GetPolarPoint(r->p, 0.6 + 0.01 * (i % 40), px * (110 + i % 30)));
    });
    rectSlot(kSnapDragRelease)(corner, GetSnapGlobalPos(r, &zn::downRight));
    if (GetRealPropOrZero(r, &zcs::depth) == depth)
        std::printf("superdraw: the far corner did not stretch the rectangle\n");
    bench::Report("superdraw: far-corner handle stretch step of a placed double rectangle", step,
                  1);
}

// A handle drag step of a placed elliptic arc: its end along the ellipse, its rotation handle
// round the centre.
void EArcBenchmarks()
{
    const double px = ScreenToModelDist(GetCurView(), 1);
    const PointValue c = MakePoint(Shown().x + Shown().width / 2 + px * 0.5,
                                   Shown().y + Shown().height / 2 + px * 0.5 - px * 150);
    Snapper* arc = CreateEArcR(c, px * 100, px * 50, 0.3, 0.2, 2.5, nullptr);
    if (!arc || !FindSnap(arc, &zn::down) || !FindSnap(arc, &zn::right2)) {
        std::printf("superdraw: no handles on the placed elliptic arc\n");
        return;
    }
    typedef void (*SnapPointFn)(Snap*, PointValue);
    ResetCursorMode();
    for (EnumSym name : {&zn::down, &zn::right2}) {
        Snap* handle = FindSnap(arc, name);
        auto slot = [&](int32_t n) {
            return reinterpret_cast<SnapPointFn>(SnapClassSlots(handle->snapClass)[n]);
        };
        slot(kSnapBeginStretch)(handle, GetSnapGlobalPos(arc, name));
        const double step = bench::Median(401, [&](int i) {
            slot(kSnapStretch)(handle, GetPolarPoint(arc->p, 2 + 0.01 * (i % 60), px * 120));
        });
        slot(kSnapDragRelease)(handle, GetSnapGlobalPos(arc, name));
        bench::Report(name == &zn::down ? "superdraw: end-handle drag step of an elliptic arc"
                                        : "superdraw: rotation-handle drag step of an elliptic arc",
                      step, 1);
    }
}

// A 200-point stroke of the trim tool across a grid of 100 by 100 crossing lines, away from the
// rest of the drawing: every line it crosses cut back to its neighbours.
void TrimBenchmark()
{
    const double x0 = 5e3, y0 = 5e3, step = 1, size = 101;
    // Everything in the grid's place: its lines and the pieces a stroke made of them.
    auto clear = [&] {
        HashSet* set = GetSpdSnapObjMap();
        ClearHashSet(set);
        GetGridObjsInRect(GetCurView(), set, MakeRect(x0 - 1, y0 - 1, size + 2, size + 2));
        std::vector<Snapper*> found;
        for (int b = 0; b <= set->mask; b++)
            for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
                found.push_back(reinterpret_cast<Snapper*>(e->key));
        for (Snapper* s : found)
            if (IsFullyAlive(s)) DeleteSpdObject(s);
        FlushDeadpool();
    };
    auto build = [&] {
        clear();
        for (int i = 0; i < 100; i++) {
            const double d = (i + 0.5) * step;
            InsertLine(MakePoint(x0, y0 + d), MakePoint(x0 + size, y0 + d), nullptr);
            InsertLine(MakePoint(x0 + d, y0), MakePoint(x0 + d, y0 + size), nullptr);
        }
    };
    std::vector<PointValue> stroke;
    for (int i = 0; i < 200; i++)
        stroke.push_back(MakePoint(x0 + 10 + 0.4 * i, y0 + 20 + 0.3 * i + 0.05 * (i % 3)));
    build();
    int32_t cut = 0;
    const double ms = bench::Median(
        3, [&](int) { cut = SketchTrim(stroke, nullptr); }, [&](int) { build(); });
    if (cut == 0) std::printf("superdraw: the stroke cut nothing\n");
    bench::Report("superdraw: 200-point trim stroke across a 100 by 100 line grid", ms, 300);
    // The guided trim's preview along one line of the grid: the shape under both ends found and
    // its hatching made, the end moving a little at each step.
    build();
    View* view = GetCurView();
    const double hatch = view ? ScreenToModelDist(view, 4) : 0.01;
    const PointValue p1 = MakePoint(x0 + 3, y0 + 50.5);
    size_t strokes = 0;
    const double preview = bench::Median(201, [&](int i) {
        const PointValue p2 = MakePoint(x0 + 20 + 0.05 * i, y0 + 50.5);
        const GuidedTrim trim = FindGuidedTrim(p1, p2, nullptr);
        strokes += GuidedTrimHatch(trim, p1, p2, hatch).size();
    });
    if (strokes == 0) std::printf("superdraw: the guided trim hatched nothing\n");
    bench::Report("superdraw: guided-trim preview step along a line in a 100 by 100 line grid",
                  preview, 2);
    // A meet of two lines that stop short of a corner, beside the grid.
    const PointValue a = MakePoint(x0 - 50, y0 - 50), corner = MakePoint(x0 - 40, y0 - 50);
    std::vector<Snapper*> pair;
    auto lines = [&] {
        for (Snapper* s : pair)
            if (IsFullyAlive(s)) DeleteSpdObject(s);
        FlushDeadpool();
        pair = {InsertLine(a, MakePoint(corner.x - 1, corner.y), nullptr),
                InsertLine(MakePoint(corner.x, corner.y + 10), MakePoint(corner.x, corner.y + 1),
                           nullptr)};
    };
    lines();
    int32_t met = 0;
    const double meet = bench::Median(
        21,
        [&](int) {
            met += MeetShapes(MakePoint(corner.x - 1, corner.y), MakePoint(corner.x, corner.y + 1),
                              corner, nullptr);
        },
        [&](int) { lines(); });
    if (met == 0) std::printf("superdraw: the meet changed nothing\n");
    bench::Report("superdraw: meet of two lines short of a corner", meet, 5);
    for (Snapper* s : pair)
        if (IsFullyAlive(s)) DeleteSpdObject(s);
    clear();
}

// The shape under the pointer among 10,000 closed shapes in view: circles, ellipses, rectangles
// and their walls on a grid, the pointer walking over them.
void DenseClosedPick()
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
    const RectValue r = Shown();
    const double cell = std::fmin(r.width, r.height) / 100;
    const char* walls[] = {"CircleR2", "EllipseR2", "Rect2", "Rect2ThreeSide"};
    for (int i = 0; i < 10000; i++) {
        const PointValue at = MakePoint(r.x + cell * (i % 100 + 0.5), r.y + cell * (i / 100 + 0.5));
        const double size = cell * (0.2 + 0.03 * (i % 5));
        switch (i % 8) {
        case 0:
            InsertCircleAt(NewCircleR(), at, size, nullptr);
            break;
        case 1:
            InsertEllipseAt(NewEllipseR(), at, 0.1 * (i % 13), size, size / 2, nullptr);
            break;
        case 2:
            InsertSpdShapeAt(NewSnapper(SpdClass("Rect"), 9), at, 0.2 * (i % 7), size, size / 2,
                             nullptr);
            break;
        case 3:
            InsertSpdShapeAt(NewSnapper(SpdClass("Square"), 9), at, 0, size, size, nullptr);
            break;
        default: {
            SnapperClass* klass = SpdClass(walls[i % 4]);
            Snapper* w = klass ? NewSnapper(klass, 9) : nullptr;
            if (i % 4 < 2)
                InsertEllipseAt(w, at, 0, size, size * (i % 4 == 0 ? 1 : 0.6), nullptr);
            else
                InsertSpdShapeAt(w, at, 0.3, size, size / 2, nullptr);
        }
        }
    }
    FlushUpdates();
    CanvasWindow* w = W();
    const double pick = bench::Median(401, [&](int i) {
        Snapper* obj = nullptr;
        Snap* snap = nullptr;
        PickInWindow(w, ModelToScreen(GetCurView(), Walk(i)), &obj, &snap);
    });
    bench::Report("superdraw: the shape under the pointer among 10,000 closed shapes", pick, 1);
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
}

// Drawings of 20,000, 40,000 and 80,000 arcs saved, and each read back into an empty drawing.
void LoadArcs(const std::filesystem::path& dir)
{
    auto empty = [](int) {
        ClearDrawing();
        ClearUndoHistory();
        FlushUpdates();
    };
    std::map<int, std::string> paths;
    int objects = 0;
    for (int n : {20000, 40000, 80000}) {
        empty(0);
        for (int i = 0; i < n; i++)
            InsertArcR(MakePoint(0.25 * (i % 200), 0.25 * (i / 200)), 0.1 + 0.01 * (i % 5),
                       0.3 * (i % 7), 0.3 * (i % 7) + 1 + 0.1 * (i % 11), nullptr);
        FlushUpdates();
        if (n == 20000) objects = CountViewObjects(GetCurView());
        paths[n] = (dir / ("arcs" + std::to_string(n) + ".zr")).string();
        SaveDrawingFile(paths[n].c_str(), 1);
    }
    empty(0);
    bench::LadderPutBack(
        "superdraw: load 20,000 arcs", 20000, 3, 500,
        [&](int n) { LoadDrawingFile(paths[n].c_str(), 0); }, empty);
    LoadDrawingFile(paths[20000].c_str(), 0);
    FlushUpdates();
    if (CountViewObjects(GetCurView()) != objects)
        std::printf("superdraw: %d of %d arcs read back\n", CountViewObjects(GetCurView()),
                    objects);
    empty(0);
}

// 2,000 wall lines in rows across the view with 400 windows on them and 100 arc walls with a
// curved window of 20 panes each: a placed window dragged along its wall a pixel a step, a
// curved one along its arc; then the drawing saved and loaded.
void WindowBenchmarks(const std::filesystem::path& dir)
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
    const RectValue r = Shown();
    const double step = r.width / 50, rowGap = r.height / 45;
    std::vector<Snapper*> straight, curved;
    for (int row = 0; row < 40; row++)
        for (int i = 0; i < 50; i++) {
            const PointValue a = MakePoint(r.x + i * step, r.y + rowGap * (row + 2));
            InsertLine(a, MakePoint(a.x + step, a.y), nullptr);
            if (i % 5 == 2)
                straight.push_back(superdraw::InsertStraightWindow(
                    "DividedWindow", MakePoint(a.x + step * 0.2, a.y), 0, step * 0.5, step * 0.1,
                    nullptr));
        }
    const double radius = rowGap * 0.4;
    for (int i = 0; i < 100; i++) {
        const PointValue c =
            MakePoint(r.x + (i % 20 + 0.5) * r.width / 20, r.y + rowGap * (42.5 + (i / 20) * 0.5));
        InsertArcR(c, radius, 0, 3, nullptr);
        Snapper* w = superdraw::InsertCurvedWindow("CurvedDividedWindow", c, 0,
                                                   {radius, 0.5, 1.5, radius * 0.2}, nullptr);
        if (w) {
            PutRealProp(w, &spd::VerticalDivisions, 20);
            SpdReshape(w);
            curved.push_back(w);
        }
    }
    FlushUpdates();
    if (straight.size() != 400 || !straight.back() || curved.size() != 100) {
        std::printf("superdraw: the windows were not all placed\n");
        return;
    }
    const double px = ScreenToModelDist(GetCurView(), 1);
    auto drag = [&](Snapper* w, PointValue grab, auto along, int steps) {
        const PointValue p0 = w->p;
        const double a0 = GetRealPropOrZero(w, &spd::ArcA1);
        Move(grab);
        Event(kWinOnPress, grab);
        Event(kWinOnDrag, along(0));
        const double ms = bench::Median(steps, [&](int i) { Event(kWinOnDrag, along(i + 1)); });
        Event(kWinOnDragRelease, along(steps + 1));
        if (!IsDropped(w)) std::printf("superdraw: the dragged window is not in the drawing\n");
        if (std::fabs(w->p.x - p0.x) + std::fabs(w->p.y - p0.y) +
                std::fabs(GetRealPropOrZero(w, &spd::ArcA1) - a0) <
            1e-9)
            std::printf("superdraw: the dragged window did not move\n");
        return ms;
    };
    Snapper* w = straight[200];
    const PointValue grab = MakePoint(w->p.x + step * 0.25, w->p.y + step * 0.05);
    const double line = drag(
        w, grab, [&](int i) { return MakePoint(grab.x + px * (i % 60), grab.y); }, 301);
    bench::Report("superdraw: drag step of a window along its wall line, 400 windows on 2,000 "
                  "lines",
                  line, 1);
    Snapper* bay = curved[50];
    const double a0 = 1.0, rr = radius * 0.9;
    const double arc = drag(
        bay, MakePoint(bay->p.x + rr * std::cos(a0), bay->p.y + rr * std::sin(a0)),
        [&](int i) {
            const double a = a0 + 0.005 * (i % 60);
            return MakePoint(bay->p.x + rr * std::cos(a), bay->p.y + rr * std::sin(a));
        },
        301);
    bench::Report("superdraw: drag step of a curved window of 20 panes along its arc wall", arc, 1);
    const int objects = CountViewObjects(GetCurView());
    const std::string path = (dir / "windows.zr").string();
    SaveDrawingFile(path.c_str(), 1);
    auto empty = [](int) {
        ClearDrawing();
        ClearUndoHistory();
        FlushUpdates();
    };
    empty(0);
    const double load = bench::Median(
        3, [&](int) { LoadDrawingFile(path.c_str(), 0); }, empty);
    LoadDrawingFile(path.c_str(), 0);
    FlushUpdates();
    if (CountViewObjects(GetCurView()) != objects)
        std::printf("superdraw: %d of %d shapes read back\n", CountViewObjects(GetCurView()),
                    objects);
    bench::Report("superdraw: load 2,000 wall lines with 500 windows", load, 150);
    empty(0);
}

// 2,000 wall lines with 400 doors: a placed door dragged along its wall line; and the door tool's
// leaf step (the fourth click's pointer turning the leaf) on one of the lines, snapping among all.
void DoorBenchmarks()
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
    const RectValue r = Shown();
    const double step = r.width / 50, rowGap = r.height / 45;
    std::vector<Snapper*> doors;
    for (int row = 0; row < 40; row++)
        for (int i = 0; i < 50; i++) {
            const PointValue a = MakePoint(r.x + i * step, r.y + rowGap * (row + 2));
            InsertLine(a, MakePoint(a.x + step, a.y), nullptr);
            if (i % 5 == 2)
                doors.push_back(superdraw::InsertDoor("StandardDoor",
                                                      MakePoint(a.x + step * 0.2, a.y), 0,
                                                      step * 0.5, step * 0.1, nullptr));
        }
    FlushUpdates();
    if (doors.size() != 400 || !doors.back()) {
        std::printf("superdraw: the doors were not all placed\n");
        return;
    }
    const double px = ScreenToModelDist(GetCurView(), 1);
    Snapper* d = doors[200];
    const PointValue p0 = d->p;
    const PointValue grab = MakePoint(d->p.x + step * 0.25, d->p.y + step * 0.05);
    Move(grab);
    Event(kWinOnPress, grab);
    Event(kWinOnDrag, grab);
    const double drag = bench::Median(
        301, [&](int i) { Event(kWinOnDrag, MakePoint(grab.x + px * ((i + 1) % 60), grab.y)); });
    Event(kWinOnDragRelease, MakePoint(grab.x + px * 7, grab.y));
    if (std::fabs(d->p.x - p0.x) + std::fabs(d->p.y - p0.y) < 1e-9)
        std::printf("superdraw: the dragged door did not move\n");
    bench::Report("superdraw: drag step of a door along its wall line, 400 doors on 2,000 lines",
                  drag, 1);
    BuildPkgToolbox(kSpdHousePkg);
    Snapper* entry = GetToolboxSelectObj(kSpdHousePkg, "StraightDoor");
    if (!entry) {
        std::printf("superdraw: no door entry on the house page\n");
        return;
    }
    const PointValue s = MakePoint(r.x + step * 10.3, r.y + rowGap * 21);
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(ObjClass(entry))[kSelSelect])(
        entry, MakePoint(0, 0));
    reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue, int32_t)>(
        GetWindowSlot(W()->klass, kWinOnEnter))(W(), ModelToScreen(GetCurView(), s), 0);
    FlushUpdates();
    Click(s);
    Click(MakePoint(s.x + step * 0.4, s.y));
    Click(MakePoint(s.x + step * 0.2, s.y + rowGap * 0.2));
    Snapper* cursor = GetCursorObj(W());
    const PointValue hinge = MakePoint(s.x, s.y + rowGap * 0.2);
    const double leaf = bench::Median(301, [&](int i) {
        const double a = (10 + (i * 7) % 160) * 3.141592653589793 / 180;
        Move(MakePoint(hinge.x + step * 0.3 * std::cos(a), hinge.y + step * 0.3 * std::sin(a)));
    });
    if (!cursor || GetRealPropOrZero(cursor, &spd::DoorAngle) < 1e-6)
        std::printf("superdraw: the leaf did not turn\n");
    bench::Report("superdraw: leaf step of the door tool among 2,000 wall lines", leaf, 0.5);
    if (GetAnimation()) EndAnyAnimation();
    EndTool();
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
}

// A corner of a 50-segment double polyline dragged: the segment turned a little each step, its
// corner with the one before mitred again and both shapes rebuilt.
void MitreBenchmark()
{
    SnapperClass* klass = SpdClass("PolyLine2");
    if (!klass) {
        std::printf("superdraw: no double polyline class\n");
        return;
    }
    const RectValue r = Shown();
    std::vector<Snapper*> chain;
    PointValue at = MakePoint(r.x + r.width * 0.2, r.y + r.height * 0.2);
    for (int i = 0; i < 50; i++) {
        Snapper* s = NewSnapper(klass, 9);
        AutoInsertObjPlain(s, at);
        FlushGridObj(s);
        SetObjPos(s, at.x, at.y);
        SetObjRot(s, (i % 4) * 3.141592653589793 / 2 + 0.1);
        PutRealProp(s, &zcs::width, 0.5);
        PutRealProp(s, &spd::thick, 0.2);
        PolyLine2Link* link = NewPolyLine2Link(chain.empty() ? s : chain.back());
        PutStructProp(s, &spd::PolyLine2, reinterpret_cast<intptr_t>(link));
        FreeIfNotNull(link);
        chain.push_back(s);
        PutInGrid(s);
        at = GetLineEndPoint(s);
    }
    Snapper* k = chain[25];
    const double base = k->rot;
    const double step = bench::Median(401, [&](int i) {
        FlushGridObj(k);
        SetObjRot(k, base + 0.001 * (i % 40));
        MitrePolyLine2Corner(k);
        SpdRedrawInPlace(k);
        SpdRedrawInPlace(chain[24]);
    });
    if (std::fabs(GetPolyLine2Link(k)->startOffset) < 1e-6)
        std::printf("superdraw: the corner was not mitred\n");
    bench::Report("superdraw: mitre update dragging a corner of a 50-segment double polyline", step,
                  2);
    // The 3D faces of a house of 200 double-line segments (the chain four times over), each
    // segment's two lines with both their sides.
    const double faces = bench::Median(5, [&](int) {
        int made = 0;
        for (int round = 0; round < 4; round++)
            for (Snapper* s : chain) {
                const auto body = static_cast<Obj3D>(GetSpdWall3D(s, 0));
                if (body) {
                    made++;
                    DestroyPrimNow3D(body);
                }
            }
        if (made != 200) std::printf("superdraw: %d of 200 segments gave faces\n", made);
    });
    bench::Report("superdraw: 3D faces of a 200-segment double-line house", faces, 150);
    for (Snapper* s : chain) DeleteSpdObject(s);
    FlushUpdates();
}

// The 3D body of a net wall 10 m long and 3 m high, default spacing: 99 upright and 29 lying
// wires in their frame.
void NetWallBenchmark()
{
    Snapper* wall = PlaceLine(MakePoint(0, 0), MakePoint(10, 0), nullptr);
    if (!wall) {
        std::printf("superdraw: no line for the net wall\n");
        return;
    }
    PutStrProp(wall, &spd::Wall3DType, "Net");
    PutRealProp(wall, &zcs::height, 3);
    const double build = bench::Median(21, [&](int) {
        const auto body = static_cast<Obj3D>(GetSpdWall3D(wall, 0));
        if (!body) std::printf("superdraw: the net wall gave no body\n");
        DestroyPrimNow3D(body);
    });
    bench::Report("superdraw: 3D body of a 10 x 3 m net wall", build, 20);
    DeleteSpdObject(wall);
    FlushUpdates();
}

// The doubler's move step over 2,000 wall lines (it picks the nearest and follows it); the
// reshape of a 100 by 100 m point grid; one feature-snap request of a line's start beside it.
void AidBenchmarks()
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
    const RectValue r = Shown();
    const double step = r.width / 50, rowGap = r.height / 45;
    for (int row = 0; row < 40; row++)
        for (int i = 0; i < 50; i++) {
            const PointValue a = MakePoint(r.x + i * step, r.y + rowGap * (row + 2));
            InsertLine(a, MakePoint(a.x + step, a.y), nullptr);
        }
    FlushUpdates();
    const double px = ScreenToModelDist(GetCurView(), 1);
    const PointValue start = MakePoint(r.x + step * 10.3, r.y + rowGap * 20 + px);
    if (!Choose("Doubler", start)) {
        std::printf("superdraw: no doubler on the page\n");
        return;
    }
    const double move = bench::Median(301, [&](int i) {
        Move(MakePoint(start.x + px * (i % 60), start.y + px * ((i / 60) % 5)));
    });
    bench::Report("superdraw: doubler move step among 2,000 wall lines", move, 1);
    EndTool();
    ClearDrawing();
    FlushUpdates();
    SnapperClass* klass = SpdClass("ReferencePointGrid");
    Snapper* grid = klass ? NewSnapper(klass, 9) : nullptr;
    if (!grid || !InsertSpdShapeAt(grid, MakePoint(0, 0), 0, 100, 100, nullptr)) {
        std::printf("superdraw: no point grid placed\n");
        return;
    }
    Snapper* placed = nullptr;
    for (Snapper* obj : ViewOrder(GetCurView()))
        if (IsFullyAlive(obj) && ObjClass(obj) == klass) placed = obj;
    if (!placed) {
        std::printf("superdraw: no point grid placed\n");
        return;
    }
    const double reshape = bench::Median(51, [&](int) { SpdReshape(placed); });
    bench::Report("superdraw: reshape of a 100 by 100 m point grid", reshape, 5);
    Snapper* line = Choose("Line", MakePoint(50.3, 50.2));
    if (!line) return;
    const double tol = GetSpdSnapTolerance(line);
    int snapped = 0;
    const double snap = bench::Median(301, [&](int i) {
        PointValue q = MakePoint(50 + tol * 0.3 + (i % 7) * 1e-4, 50 - tol * 0.2);
        snapped += SpdFeatureSnap(line, 0, q, &q);
    });
    if (snapped == 0) std::printf("superdraw: the line's start never snapped onto the grid\n");
    bench::Report("superdraw: feature-snap request beside a 100 by 100 m point grid", snap, 1);
    EndTool();
    ClearDrawing();
    FlushUpdates();
}

// 50,000 lines saved, and read back into an empty drawing; then 100,000 and 200,000.
void SaveAndLoad(const std::filesystem::path& dir)
{
    auto empty = [](int) {
        ClearDrawing();
        ClearUndoHistory();
        FlushUpdates();
    };
    empty(0);
    // The drawing grown to k lines, those it has kept.
    int drawn = 0;
    auto grow = [&](int k) {
        for (int i = drawn; i < k; i++) {
            const double x = 0.25 * (i % 250), y = 0.25 * (i / 250);
            InsertLine(MakePoint(x, y), MakePoint(x + 0.2, y + 0.05 * (i % 4)), nullptr);
        }
        drawn = std::max(drawn, k);
        FlushUpdates();
    };
    grow(50000);
    const int objects = CountViewObjects(GetCurView());
    auto pathOf = [&](int n) { return (dir / ("lines" + std::to_string(n) + ".zr")).string(); };
    // After a rung's last save the drawing grows to the next rung's size, untimed.
    const int runs = 3;
    int done = 0;
    bench::LadderPutBack(
        "superdraw: save 50,000 lines", 50000, runs, 1000,
        [&](int n) { SaveDrawingFile(pathOf(n).c_str(), 1); },
        [&](int n) {
            if (++done % runs == 0 && n < 200000) grow(2 * n);
        });
    empty(0);
    bench::LadderPutBack(
        "superdraw: load 50,000 lines", 50000, runs, 1000,
        [&](int n) { LoadDrawingFile(pathOf(n).c_str(), 0); }, empty);
    LoadDrawingFile(pathOf(50000).c_str(), 0);
    FlushUpdates();
    if (CountViewObjects(GetCurView()) != objects)
        std::printf("superdraw: %d of %d objects read back\n", CountViewObjects(GetCurView()),
                    objects);
    empty(0);
}

// A surface dropped in the middle room of grids of about 100, 1,000 and 10,000 wall lines (each
// room 1 m, each side its own line), then in a room with 100 square columns inside: each drop
// from the page, the surface taken away again between the runs.
void SurfaceBenchmarks()
{
    auto empty = [] {
        ClearDrawing();
        ClearUndoHistory();
        FlushUpdates();
    };
    auto drop = [](PointValue p) {
        if (!Choose("Surface", p)) return;
        Click(p);
        EndTool();
    };
    auto takeAway = [](int) {
        int made = 0;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && IsSpdInstance("Surface", obj)) {
                made += IsDropped(obj) ? 1 : 0;
                DeleteSpdObject(obj);
            }
        if (made != 1) std::printf("superdraw: %d surfaces made by a drop\n", made);
        FlushDeadpool();
        ClearUndoHistory();
    };
    struct Grid {
        int rooms;
        double target;
    };
    double first = 0;
    for (const Grid g : {Grid {7, 10}, Grid {22, 50}, Grid {70, 300}}) {
        empty();
        int lines = 0;
        for (int i = 0; i <= g.rooms; i++)
            for (int j = 0; j < g.rooms; j++) {
                InsertLine(MakePoint(j, i), MakePoint(j + 1, i), nullptr);
                InsertLine(MakePoint(i, j), MakePoint(i, j + 1), nullptr);
                lines += 2;
            }
        FlushUpdates();
        const PointValue p = MakePoint(g.rooms / 2 + 0.3, g.rooms / 2 + 0.4);
        const double ms = bench::Median(
            5, [&](int) { drop(p); }, takeAway);
        char what[120];
        std::snprintf(what, sizeof what, "superdraw: surface drop in a grid of %d lines", lines);
        bench::Report(what, ms, g.target);
        if (first == 0) first = ms;
        std::printf("superdraw: surface drop growth from the smallest grid: %.1f times\n",
                    ms / first);
    }
    empty();
    for (int k = 0; k < 4; k++) {
        const double a[4][4] = {{0, 0, 31, 0}, {31, 0, 31, 31}, {31, 31, 0, 31}, {0, 31, 0, 0}};
        InsertLine(MakePoint(a[k][0], a[k][1]), MakePoint(a[k][2], a[k][3]), nullptr);
    }
    for (int c = 0; c < 100; c++) {
        const double x = 2 + 3 * (c % 10), y = 2 + 3 * (c / 10);
        const PointValue q[4] = {MakePoint(x, y), MakePoint(x + 1, y), MakePoint(x + 1, y + 1),
                                 MakePoint(x, y + 1)};
        for (int k = 0; k < 4; k++) InsertLine(q[k], q[(k + 1) % 4], nullptr);
    }
    FlushUpdates();
    const double islands = bench::Median(
        3, [&](int) { drop(MakePoint(0.5, 0.7)); }, takeAway);
    bench::Report("superdraw: surface drop around 100 islands", islands, 200);
    empty();
}

}  // namespace

// Each defaults dialog: its first opening (built, read), a later one (read again), and OK with
// every page checked and stored and pref.dat written.
void DialogBenchmarks()
{
    for (const SpdDefaultsDialog* d : {&SpdDefaultsDialogSpec(), &SpdHouseDefaultsDialogSpec()}) {
        const std::string name = d->window;
        auto start = bench::Clock::now();
        ShowSpdDefaultsFrame(*d);
        bench::Report(("superdraw: first opening of " + name).c_str(), bench::Ms(start), 150);
        ZrWidget window = SpdDialogWidget(*d, "Window");
        const double later = bench::Median(
            11, [&](int) { ShowSpdDefaultsFrame(*d); }, [&](int) { ZrPopupHide(window); });
        bench::Report(("superdraw: later opening of " + name).c_str(), later, 30);
        const double ok = bench::Median(
            11, [&](int) { ApplySpdDefaultsFrame(*d); }, [&](int) { ShowSpdDefaultsFrame(*d); });
        bench::Report(("superdraw: OK of " + name + " with all pages").c_str(), ok, 20);
        ZrPopupHide(window);
    }
}

// The shape property window in a drawing of its own with 5,000 rectangles: a refill when the
// selection changes between a rectangle and a line, and a width applied to all rectangles with
// its undo step.
void PropertyBenchmarks()
{
    DeleteCurDrawing();
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    auto* rectClass = static_cast<SnapperClass*>(GetClass(kSpdPkg, "Rect"));
    std::vector<Snapper*> rects;
    // Rows of 100 rectangles, up to count.
    auto addRects = [&](int count) {
        for (int i = int(rects.size()); rectClass && i < count; i++) {
            Snapper* r = NewSnapper(rectClass, 9);
            AutoInsertObjPlain(r, MakePoint(0.3 * (i % 100), 0.3 * (i / 100)));
            PutRealProp(r, &zcs::width, 0.2);
            PutRealProp(r, &zcs::depth, 0.1);
            SpdRedrawInPlace(r);
            rects.push_back(r);
        }
    };
    addRects(5000);
    Snapper* line = InsertLine(MakePoint(-1, -1), MakePoint(-2, -1), nullptr);
    FlushUpdates();
    ShowSpdProperties();
    const double refill = bench::Median(51, [&](int i) {
        Snapper* s = i % 2 ? line : rects[0];
        SetSelectObj(s, nullptr);
        FillSpdProperties(s);
    });
    bench::Report("superdraw: property window refilled on a selection change", refill, 20);
    // A window's kind changed on its page and applied: the window replaced in its wall, the new
    // one selected and the window filled for it, in one undo step.
    InsertLine(MakePoint(-10, -5), MakePoint(-4, -5), nullptr);
    Snapper* window =
        superdraw::InsertStraightWindow("DividedWindow", MakePoint(-9, -5), 0, 1.2, 0.2, nullptr);
    FlushUpdates();
    SetSelectObj(window, nullptr);
    FillSpdProperties(window);
    ZrSelectDropDownListBoxStr2(SpdPropWidget("AreaListDropDown"), "SelectObj");
    int changed = 0;
    const double windowKind = bench::Median(
        21,
        [&](int i) {
            ZrWidget kinds = SpdPropWidget("StraightWindowTypeDropDown");
            ZrSelectDropDownListBoxStr2(kinds, i % 2 ? "DividedWindow" : "EllipticalWindow");
            AddSpdChangedWidget(kinds);
            ApplySpdProperties();
        },
        [&](int i) {
            Snapper* now = GetSelectObj();
            if (now && IsSpdInstance(i % 2 ? "DividedWindow" : "EllipticalWindow", now)) ++changed;
            ClearUndoHistory();
        });
    if (changed != 21) std::printf("superdraw: only %d of 21 kind changes took place\n", changed);
    bench::Report("superdraw: a window's kind changed by Apply", windowKind, 10);
    // A door's kind changed on its page: the new door in the old one's place, in one step.
    Snapper* door = superdraw::InsertDoor("StandardDoor", MakePoint(-5, -5), 0, 0.9, 0.2, nullptr);
    const char* kinds[] = {"MirrorDoor", "StandardDoor"};
    auto show = [&] {
        SetSelectObj(door, nullptr);
        FillSpdProperties(door);
        ZrSelectDropDownListBoxStr2(SpdPropWidget("AreaListDropDown"), "SelectObj");
    };
    show();
    const double kind = bench::Median(
        21,
        [&](int i) {
            ZrSelectDropDownListBoxStr2(SpdPropWidget("StraightDoorTypeDropDown"), kinds[i % 2]);
            AddSpdChangedWidget(SpdPropWidget("StraightDoorTypeDropDown"));
            ApplySpdProperties();
        },
        [&](int) {
            door = GetSelectObj();
            ClearUndoHistory();
            show();
        });
    bench::Report("superdraw: a door's kind changed by Apply on its page", kind, 10);
    // The share of the replacement itself, without the window's refill for the new door.
    const double own = bench::Median(
        21,
        [&](int i) {
            Snapper* made = superdraw::InsertDoor(kinds[i % 2], door->p, door->rot,
                                                  GetRealPropOrZero(door, &zcs::width),
                                                  GetRealPropOrZero(door, &zcs::depth), door);
            DeleteSpdObject(door);
            door = made;
            SetSelectObj(door, nullptr);
            FlushUpdates();
        },
        [&](int) { ClearUndoHistory(); });
    bench::Report("superdraw: a door replaced by one of another kind, without the window", own, 10);
    // Last, as its ladder adds rectangles: 5,000, 10,000 and 20,000 given the width.
    auto toAll = [&](int count) {
        addRects(count);
        FlushUpdates();
        SetSelectObj(rects[0], nullptr);
        FillSpdProperties(rects[0]);
        ZrSelectDropDownListBoxStr2(SpdPropWidget("AreaListDropDown"), "All");
    };
    int applied = 0;
    bench::LadderByRungPutBack(
        "superdraw: a width applied to all of 5,000 rectangles, undo step included", 5000, 3, 500,
        [&](int) {
            ZrSetTextFieldInput(SpdPropWidget("RectWidthDF"), applied++ % 2 ? "0.2" : "0.25");
            AddSpdChangedWidget(SpdPropWidget("RectWidthDF"));
            ApplySpdProperties();
        },
        [&](int) { ClearUndoHistory(); }, toAll);
    int widened = 0;
    for (Snapper* r : rects) widened += GetRealPropOrZero(r, &zcs::width) == 0.25;
    if (widened != 20000)
        std::printf("superdraw: the last width reached %d of %zu rectangles\n", widened,
                    rects.size());
    DestroySpdProperties();
}

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("zr-bench-superdraw-" + std::to_string(GetCurrentProcessId()));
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
    // The drawing window the shapes are shown in, hidden, with a toolbox beside it.
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrSetMainWindow(reinterpret_cast<ZrWidget>(top));  // where the tips measure their text
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(top));  // the dialogs' owner
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    ResetSpdStretch();
    ToolboxFieldHooks fields {};
    fields.putWidget = &PutToolboxWidget;
    SetToolboxFieldHooks(fields);

    const double page = bench::Median(11, [](int) { BuildPkgToolbox(kSpdPkg); });
    bench::Report("superdraw: page build", page, 60);
    BuildScene();
    MeasureBenchmarks();
    ToolBenchmarks();
    ArcBenchmarks();
    OtherArcToolBenchmarks();
    ClosedBenchmarks();
    EArcBenchmarks();
    TrimBenchmark();
    MitreBenchmark();
    NetWallBenchmark();
    AidBenchmarks();
    SaveAndLoad(dir);
    LoadArcs(dir);
    WindowBenchmarks(dir);
    DenseClosedPick();
    SurfaceBenchmarks();
    DialogBenchmarks();
    DoorBenchmarks();
    PropertyBenchmarks();

    SetToolboxFieldHooks({});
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
