// The zoom window and the zoom history.
#include "std/common/select/scalerect.h"

#include <cmath>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"

namespace {

// Lets the user drag a rectangle that the view then zooms to, and keeps a list of earlier view
// rectangles for zooming back. InitScaleRectClass fills the class slots and StartScaleRect puts
// one cursor of that class into the current window. Select, Animate and DragRelease carry the drag
// from press to zoom, with gStretching telling them whether pointer moves follow or resize. After
// a completed zoom the rectangle is not reused: Restart hands it to the deadpool and starts a new
// one. DragRelease pushes the current view before it zooms, and Click2 returns to the newest
// entry.
constexpr const char* kPkg = "StdCommon";
constexpr double kBurstMs = 200;
constexpr size_t kKeptViews = 10;
constexpr double kMinDeviceExtent = 0.002;  // 2 mm on the output device
constexpr int32_t kDoubleClickDragRelease = 154;

struct ZoomEntry {
    RectValue rect;
    // When the entry was pushed; PushZoomHistory compares it with the clock to thin out bursts.
    double timeMs;
};
// Owned here. Null means no list yet: the readers test for that instead of creating one, and only
// History() allocates.
std::vector<ZoomEntry>* gHistory = nullptr;
// 0 while the rectangle follows the pointer, 1 while the pointer pulls its far corner. One flag
// serves the whole class, so each path that starts or ends a cursor resets it.
int32_t gStretching = 0;

std::vector<ZoomEntry>& History()
{
    if (!gHistory) {
        gHistory = new std::vector<ZoomEntry>;
        gHistory->reserve(4);
        // Registered with each new list, so a list made again after FreeZoomHistory is freed at
        // quit too.
        PutQuitCallback(&FreeZoomHistory);
    }
    return *gHistory;
}

// The slots set on ScaleRect replace the inherited ones, so Enter and Animate fetch the parent's
// versions from here and call them explicitly.
SnapperClass* Parent() { return GetObjCursorClass(); }

double Width(const Snapper* rect) { return GetRealPropOrZero(rect, &zcs::width); }
double Depth(const Snapper* rect) { return GetRealPropOrZero(rect, &zcs::depth); }

void Reshape(Snapper* rect) { ReshapeToolRect(rect, gStretching); }

// The rectangle as the one dragged object, at p when it first comes into the view: the tool
// may be chosen with the pointer already over the plan, where no enter reaches it, or another
// drag may have ended its own.
bool HoldDrag(Snapper* rect, PointValue p)
{
    if (!IsFullyAlive(rect)) return false;
    if (IsAnimating(rect)) return true;
    if (GetAnimation()) return false;  // another object's drag is not ours to end
    // Outside the view the rectangle is inserted at p; inside it the animation begins with no
    // offset and AnimatePos then moves it to p.
    if (!IsInView(rect)) {
        BeginInsertAnimation(rect, p, rect->rot, MakePoint(0, 0), rect->rot);
    } else {
        BeginAnimation_1(rect, MakePoint(0, 0), rect->rot);
        AnimatePos(rect, p);
    }
    // Read back rather than assumed: if the animation did not begin, Select leaves gStretching at
    // 0 and the rectangle is not stretched.
    return IsAnimating(rect) != 0;
}

void Select(Snapper* rect, PointValue p)
{
    // Stretching starts from the press corner only on a rectangle the drag can reshape.
    gStretching = HoldDrag(rect, p) ? 1 : 0;
}

void Animate(Snapper* rect, PointValue p)
{
    if (!gStretching) {
        if (auto follow =
                reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(Parent())[kStdAnimate]))
            follow(rect, p);
        return;
    }
    // When the drag can no longer be held, the flag drops and the next move goes to the parent's
    // follow handler.
    if (!HoldDrag(rect, p)) {
        gStretching = 0;
        return;
    }
    StretchToolRect(rect, p, gStretching);
}

void Enter(Snapper* rect, PointValue p, int32_t flag)
{
    gStretching = 0;
    if (auto enter = reinterpret_cast<void (*)(Snapper*, PointValue, int32_t)>(
            ClassSlots(Parent())[kStdEnter]))
        enter(rect, p, flag);
    // Tested after the parent's handler has run, so a rectangle that is gone by then gets no size.
    if (!IsFullyAlive(rect)) return;
    SetScaleRectDefaultSize(rect);
    // PushZoomHistory does not trim, so between two enters the list may hold more than the kept
    // number.
    TrimZoomHistory();
}

// A press and release without a drag, and the end of every zoom: a fresh rectangle under the
// pointer.
void Restart(Snapper* rect, PointValue p)
{
    if (GetAnimation()) EndAnimation(rect);
    PutInDeadpool(rect, 1);
    gStretching = 0;
    StartScaleRect();
    ReenterCursorObj(p);
}

void DragRelease(Snapper* rect, PointValue p)
{
    const double w = Width(rect), d = Depth(rect);
    View* view = GetObjView(rect);
    const double extent = GetRectDeviceExtent(rect, w, d);
    // No stretch or no view means no rectangle to zoom to. The tool ends here, without the new
    // cursor that the normal path starts.
    if (gStretching != 1 || !view) {
        PutInDeadpool(rect, 1);
        gStretching = 0;
        return;
    }
    ClearStatusText();
    // A smaller rectangle counts as a click: no zoom and no history entry, but the tool still
    // restarts below.
    if (extent > kMinDeviceExtent) {
        const RectValue zoom = MakePositiveRect(rect->p, w, d);
        // The zoom changes the model point under the pointer. Its screen position is kept and
        // converted back afterwards, so that the new rectangle appears where the pointer is.
        const PointValue sp = ModelToScreen(view, p);
        // Must come before ZoomToRect, because it records the view as it is at the time of the
        // call.
        PushZoomHistory();
        ZoomToRect(zoom);
        p = ScreenToModel(view, sp);
    }
    Restart(rect, p);
    gStretching = 0;
}

void Click2(Snapper* rect, PointValue p)
{
    gStretching = 0;
    View* view = GetObjView(rect);
    // Zooming back needs a rectangle in hand, a stored view and a window view; if one is lacking,
    // the double click puts the tool away.
    if (!IsAnimating(rect) || !gHistory || gHistory->empty() || !view) {
        PutInDeadpool(rect, 1);
        return;
    }
    const PointValue sp = ModelToScreen(view, p);
    ZoomBack();
    CanvasWindow* w = GetCurWindow();
    Snapper* cursor = w ? GetCursorObj(w) : nullptr;
    if (cursor && IsFullyAlive(cursor)) {
        CallObjPoint(cursor, kObjAnimate, ScreenToModel(view, sp));
        // The size depends on the zoom, so it is worked out again to keep the same extent on the
        // device.
        SetScaleRectDefaultSize(cursor);
    }
}

// Adapter for the slots that also pass a point.
void RemoveOnPoint(Snapper* rect, PointValue) { RemoveToolCursor(rect); }

}  // namespace

// ---- History ----

void PushZoomHistory()
{
    View* view = GetCurView();
    if (!view) return;
    std::vector<ZoomEntry>& history = History();
    const double now = GetTimeMs();
    // An empty list counts as exactly 200 ms, so the first push is kept. Time runs from the last
    // kept entry, not from the last call: pushes at 0, 50, 100, 150 and 200 ms keep those at 0 and
    // 200.
    const double elapsed = history.empty() ? kBurstMs : now - history.back().timeMs;
    if (elapsed < kBurstMs && kBurstMs - elapsed > 1e-10) return;
    const double w = GetViewPixelWidth(view), h = GetViewPixelHeight(view);
    const double t = ViewHooks().toolboxRightEdge ? ViewHooks().toolboxRightEdge() : 0;
    const double zoom = GetViewZoom(view);
    if (zoom <= 0) return;
    const PointValue corner = ScreenToModel(view, MakePoint(t, 0));
    // Only the part right of the toolbox is stored. With a view of 1000 by 600 pixels, t = 200 and
    // zoom 100, the entry is 8 by 6 model units from the point under pixel (200, 0).
    history.push_back({MakeRect(corner.x, corner.y, (w - t) / zoom, h / zoom), now});
}

void ZoomBack()
{
    if (!gHistory || gHistory->empty()) return;
    // Copied before the pop, which destroys the entry.
    const RectValue rect = gHistory->back().rect;
    gHistory->pop_back();
    ZoomToRect(rect);
}

int32_t CountZoomHistory() { return gHistory ? static_cast<int32_t>(gHistory->size()) : 0; }

RectValue GetZoomHistoryRect(int32_t index)
{
    if (!gHistory || index < 0 || index >= CountZoomHistory()) return NullRect();
    return (*gHistory)[static_cast<size_t>(index)].rect;
}

void TrimZoomHistory()
{
    // The oldest entries are at the front: of 13, the first 3 go.
    if (gHistory && gHistory->size() > kKeptViews)
        gHistory->erase(gHistory->begin(),
                        gHistory->begin() + static_cast<long>(gHistory->size() - kKeptViews));
}

void FreeZoomHistory()
{
    delete gHistory;
    // Back to null, so that later readers see an empty history and History() can build a new list.
    gHistory = nullptr;
}

// ---- The rectangle ----

Graph* NewScaleRectGraph(double width, double depth, int32_t lineType)
{
    Graph* graph = NewGraph();
    Graph* rect = AddGRect(graph, 0, 0, width, depth, &gd::None);
    SetGraphLineType(rect, lineType);
    SetGraphLineColorIndex(rect, 6);
    return graph;
}

Graph* NewToolRectPickGraph(double width, double depth)
{
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, width, depth, &gd::None);
    return graph;
}

void ReshapeToolRect(Snapper* rect, int32_t stretching)
{
    const double w = Width(rect), d = Depth(rect);
    PutObjGraphs(rect, NewScaleRectGraph(w, d, stretching ? 4 : 3), NewToolRectPickGraph(w, d));
    InvalidateBoundBox(rect);
}

void StretchToolRect(Snapper* rect, PointValue p, int32_t stretching)
{
    AnimateReshaped(rect);
    // Width and depth are signed and the press corner stays put: from (2, 5) to a pointer at (1,
    // 7) they become -1 and 2. MakePositiveRect sorts this out on release.
    PutRealProp(rect, &zcs::width, p.x - rect->p.x);
    PutRealProp(rect, &zcs::depth, p.y - rect->p.y);
    ReshapeToolRect(rect, stretching);
}

void SetToolRectStartSize(Snapper* rect, double aspect)
{
    View* view = GetObjView(rect);
    const double zoom = view ? GetViewZoom(view) : 0;
    if (zoom <= 0) return;
    // At 4000 device pixels per metre, 6.5 mm is 26 pixels; with zoom 100 the width is 0.26, and
    // with aspect 1.1 the depth is about 0.236.
    const double width = GetDevicePixelsPerMeter() * 0.0065 / zoom;
    PutRealProp(rect, &zcs::width, width);
    PutRealProp(rect, &zcs::depth, width / aspect);
    ReshapeObj(rect);
}

void SetScaleRectDefaultSize(Snapper* rect) { SetToolRectStartSize(rect, 1.1); }

double GetRectDeviceExtent(Snapper* rect, double width, double depth)
{
    View* view = GetObjView(rect);
    // 0 lies below the drag threshold, so without a view nothing is zoomed or selected.
    if (!view) return 0;
    // The larger magnitude: a rectangle dragged to the left with a slight downward tilt counts
    // by its width, not by its small positive depth.
    const double larger = std::fmax(std::fabs(width), std::fabs(depth));
    return std::fabs(ModelToScreenDist(view, larger) / GetDevicePixelsPerMeter());
}

RectValue MakePositiveRect(PointValue corner, double width, double depth)
{
    // Corner (5, 5) with width -2 and depth 3 gives x 3, y 5, width 2, height 3: the same area,
    // described from its low corner.
    RectValue r = MakeRect(corner.x, corner.y, width, depth);
    if (width < 0) {
        r.x += width;
        r.width = static_cast<float>(-width);
    }
    if (depth < 0) {
        r.y += depth;
        r.height = static_cast<float>(-depth);
    }
    return r;
}

void ScaleRectDrag(Snapper* rect, PointValue p)
{
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(GetBasicClass())[kBasicDrag])(rect,
                                                                                              p);
}

void RemoveToolCursor(Snapper* rect)
{
    // A cursor that has already gone is left alone, so the slots sharing this may fire one after
    // another.
    if (IsFullyAlive(rect)) PutInDeadpool(rect, 1);
}

void StartScaleRect()
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "ScaleRect"));
    // The package may not be set up yet: it is initialised on demand and the class looked up once
    // more.
    if (!klass) {
        InitPkg(kPkg);
        klass = static_cast<SnapperClass*>(GetClass(kPkg, "ScaleRect"));
    }
    CanvasWindow* w = GetCurWindow();
    if (!klass || !w) return;
    // An object still in hand leaves as it does with the pointer: chosen from a menu the pointer
    // may never have left the plan, and a rectangle of an earlier start would keep the drag.
    Snapper* held = GetCursorObj(w);
    if (held && IsFullyAlive(held) && IsInView(held) && !IsDroppedObj(held) && IsAnimating(held))
        CallObjPoint(held, kObjExit, held->p);
    // Given up as well is the toolbox entry it came from, or the entry would still look chosen.
    CancelSelect();
    ReleaseCursorObj(w);
    gStretching = 0;
    Snapper* rect = NewSnapper(klass, 0);
    if (!rect) return;
    PutProp(rect, &zcp::dropped, 0);
    PutCursorObj(w, rect);
    PutStatusText(GetRs(kPkg, "ScaleRectInfo"));
}

void InitScaleRectClass()
{
    SnapperClass* klass =
        NewSnapperClass(kPkg, "ScaleRect", Parent(), NewScaleRectGraph(0.282, 0.2, 3),
                        NewToolRectPickGraph(0.282, 0.2));
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 0, 0, MakePoint(0.1, 0.1));
    SetStdSlot(klass, kStdDrag, &ScaleRectDrag);
    SetStdSlot(klass, kStdDragRelease, &DragRelease);
    SetStdSlot(klass, kStdDragExit, &RemoveOnPoint);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdRelease, &Restart);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdAnimate, &Animate);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &RemoveToolCursor);
    SetStdSlot(klass, kDoubleClickDragRelease, &RemoveOnPoint);
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
    // The same size as the class graphs above; change them together.
    PutRealProp(klass, &zcs::width, 0.282);
    PutRealProp(klass, &zcs::depth, 0.2);
    History();
    gStretching = 0;
}
