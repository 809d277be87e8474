#include "kernel/core/view.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/grid.h"
#include "kernel/core/hoverpick.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

ZR_SOURCE_NAME("kernel/core/view");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEightPi = 25.132741228718345;

ViewWindowHooks gWindow {};
std::unordered_map<CanvasWindow*, View*>* gWindowViews = nullptr;
std::vector<PixWindowRec*>* gOutput = nullptr;
// Pushes refused on a full view-point stack, per view; each is taken back by a pop that does
// nothing.
std::unordered_map<const View*, int32_t>* gRefused = nullptr;

std::unordered_map<CanvasWindow*, View*>& WindowViews()
{
    if (!gWindowViews) gWindowViews = new std::unordered_map<CanvasWindow*, View*>;
    return *gWindowViews;
}

PixWindowRec* WindowPixWin(const View* view)
{
    return view && view->window && gWindow.pixWindow ? gWindow.pixWindow(view->window) : nullptr;
}

ViewLink* FindLink(const Snapper* obj, const View* view)
{
    if (!obj->views) return nullptr;
    for (ViewLink* l = obj->views->next; l; l = l->next)
        if (l->entry && l->entry->view == view) return l;
    return nullptr;
}

void ForgetInWindow(CanvasWindow* w, Snapper* obj)
{
    if (w && gWindow.forgetObj) gWindow.forgetObj(w, obj);
}

void FreeLink(ViewLink* link)
{
    ViewEntry* entry = link->entry;
    if (entry) {
        *entry->prev = entry->next;
        if (entry->next) entry->next->prev = entry->prev;
        std::free(entry);
    }
    link->prev->next = link->next;
    if (link->next) link->next->prev = link->prev;
    std::free(link);
}

// Forgets the link in its window and, for a whole removal, its animation, mark and grid entry;
// answers whether a link was found.
bool RemoveLink(Snapper* obj, int32_t erase, bool whole)
{
    ViewLink* first = GetObjViewLink(obj);
    View* view = first ? GetLinkView(first) : nullptr;
    if (!view) ZR_ERROR("ASSERT", "nil arg");
    ViewLink* link = view ? FindLink(obj, view) : nullptr;
    if (!link) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return false;
    }
    if (whole) {
        if (IsAnimating(obj)) {
            ForgetAnimateMatch(obj);
            ForgetAnimation(obj);
        }
    }
    ForgetInWindow(view->window, obj);
    if (whole) {
        ForgetLinkMark(link);
        if (view->grid) FlushGridObj(obj);
        if (erase) {
            if (view->grid)
                EraseSnapper(obj);
            else
                EraseLink(link);
        }
    }
    FreeLink(link);
    return true;
}

}  // namespace

void SetViewWindowHooks(const ViewWindowHooks* hooks)
{
    gWindow = hooks ? *hooks : ViewWindowHooks {};
}
const ViewWindowHooks& ViewHooks() { return gWindow; }

// ---- Creation ----

View* NewView(CanvasWindow* w)
{
    auto* view = static_cast<View*>(std::calloc(1, sizeof(View)));
    view->window = w;
    view->objects = static_cast<ViewEntry*>(std::calloc(1, sizeof(ViewEntry)));
    view->marks = static_cast<MarkNode*>(std::calloc(1, sizeof(MarkNode)));
    view->zoom = 1.0;
    if (w) {
        View*& slot = WindowViews()[w];
        if (slot) ZR_ERROR("ASSERT", "call inconsistency");
        slot = view;
    }
    return view;
}

Grid* NewViewGrid(View* view) { return NewViewGridSized(view, 256, 128); }

Grid* NewViewGridSized(View* view, int32_t cells, int32_t big)
{
    if (view->grid) FreeGrid(view->grid);
    view->grid = NewGridSized(view, cells, big);
    return view->grid;
}

int32_t HasViewGrid(const View* view) { return view && view->grid ? 1 : 0; }

View* GetWindowView(CanvasWindow* w)
{
    if (!w || !gWindowViews) return nullptr;
    auto it = gWindowViews->find(w);
    return it == gWindowViews->end() ? nullptr : it->second;
}

void DeleteView(View* view)
{
    if (!view) return;
    if (view->grid) FreeGrid(view->grid);
    view->grid = nullptr;
    // The objects stay; their links to this view go with it.
    while (MarkNode* m = view->marks->next) {
        view->marks->next = m->next;
        m->link->mark = nullptr;
        std::free(m);
    }
    while (ViewEntry* e = view->objects->next) {
        ViewLink* link = e->link;
        e->link = nullptr;
        link->entry = nullptr;
        FreeLink(link);
        view->objects->next = e->next;
        if (e->next) e->next->prev = &view->objects->next;
        std::free(e);
    }
    if (view->window && gWindowViews) {
        auto it = gWindowViews->find(view->window);
        if (it != gWindowViews->end() && it->second == view) gWindowViews->erase(it);
    }
    if (gRefused) gRefused->erase(view);
    ForgetHeldRedraws(view);
    std::free(view->objects);
    std::free(view->marks);
    std::free(view);
}

// ---- Objects in a view ----

ViewLink* InsertInView(View* view, Snapper* obj, PointValue p, double rot)
{
    if (FindLink(obj, view)) ZR_ERROR("ERROR", "obj already inserted in view");
    auto* entry = static_cast<ViewEntry*>(std::calloc(1, sizeof(ViewEntry)));
    ViewLink* link = NewViewLink(obj, entry);
    entry->view = view;
    entry->link = link;
    entry->next = view->objects->next;
    entry->prev = &view->objects->next;
    if (entry->next) entry->next->prev = &entry->next;
    view->objects->next = entry;
    entry->age = ++view->ages;
    link->next = obj->views->next;
    link->prev = obj->views;
    if (link->next) link->next->prev = link;
    obj->views->next = link;
    SetObjPos(obj, p.x, p.y);
    if (std::isnan(rot) || rot < 0 || rot >= kTwoPi) rot = std::fmod(rot + kEightPi, kTwoPi);
    // A NaN angle is not stored; the object keeps its rotation.
    if (!std::isnan(rot)) obj->rot = rot;
    obj->boundBox.width = -1.0f;
    return link;
}

ViewLink* InsertAndShow(View* view, Snapper* obj, PointValue p, double rot)
{
    ViewLink* link = InsertInView(view, obj, p, rot);
    RefreshLinkVisibility(link);
    if (view->grid) {
        PutInGrid(obj);
        RedrawSnapper(obj, 0);
    }
    return link;
}

void RefreshLinkVisibility(ViewLink* link) { UpdateLinkDrawable(link); }

void RemoveFromView(Snapper* obj, int32_t erase) { RemoveLink(obj, erase, true); }
void RemoveFromViewErase(Snapper* obj) { RemoveFromView(obj, 1); }

void RemoveFromAllViews(Snapper* obj)
{
    while (ViewLink* link = GetObjViewLink(obj)) {
        View* view = GetLinkView(link);
        if (!RemoveLink(obj, 0, true)) break;
        ForgetInWindow(view ? view->window : nullptr, obj);
    }
}

void RemoveObjFromViews(Snapper* obj) { RemoveFromAllViews(obj); }

void UnlinkFromView(Snapper* obj) { RemoveLink(obj, 0, false); }

void TakeViewPlaceOf(Snapper* obj, const Snapper* old)
{
    ViewLink* link = obj ? GetObjViewLink(obj) : nullptr;
    ViewLink* oldLink = old ? GetObjViewLink(old) : nullptr;
    ViewEntry* e = link ? link->entry : nullptr;
    ViewEntry* at = oldLink ? oldLink->entry : nullptr;
    if (!e || !at || e == at || e->view != at->view) return;
    *e->prev = e->next;
    if (e->next) e->next->prev = e->prev;
    e->next = at;
    e->prev = at->prev;
    *at->prev = e;
    at->prev = &e->next;
    e->view->agesStale = 1;
}

std::vector<Snapper*> ViewOrder(const View* view)
{
    std::vector<Snapper*> objs;
    if (!view || !view->objects) return objs;
    for (ViewEntry* e = view->objects->next; e; e = e->next) objs.push_back(e->link->obj);
    return objs;
}

void PutViewOrder(View* view, const std::vector<Snapper*>& newestFirst)
{
    if (!view || !view->objects) return;
    std::unordered_map<const Snapper*, size_t> place;
    for (size_t i = 0; i < newestFirst.size(); i++) place.emplace(newestFirst[i], i);
    std::vector<ViewEntry*> fresh, known(newestFirst.size(), nullptr);
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        auto it = place.find(e->link->obj);
        if (it == place.end())
            fresh.push_back(e);
        else
            known[it->second] = e;
    }
    ViewEntry** at = &view->objects->next;
    auto append = [&at](ViewEntry* e) {
        *at = e;
        e->prev = at;
        at = &e->next;
    };
    for (ViewEntry* e : fresh) append(e);
    for (ViewEntry* e : known)
        if (e) append(e);
    *at = nullptr;
    view->agesStale = 1;
}

uint64_t GetViewAge(View* view, const Snapper* obj)
{
    ViewLink* link = view && obj ? FindLink(obj, view) : nullptr;
    if (!link) return 0;
    if (view->agesStale) {
        uint64_t n = 0;
        for (ViewEntry* e = view->objects->next; e; e = e->next) n++;
        view->ages = n;
        for (ViewEntry* e = view->objects->next; e; e = e->next) e->age = n--;
        view->agesStale = 0;
    }
    return link->entry->age;
}

void UnlinkFromViewForget(Snapper* obj)
{
    UnlinkFromView(obj);
    if (View* view = GetObjView(obj)) ForgetInWindow(view->window, obj);
}

int32_t IsInViewOf(const View* view, const Snapper* obj) { return FindLink(obj, view) ? 1 : 0; }

View* GetLinkView(const ViewLink* link)
{
    return link && link->entry ? link->entry->view : nullptr;
}

View* GetObjView(const Snapper* obj) { return GetLinkView(GetObjViewLink(obj)); }

CanvasWindow* GetObjWindow(const Snapper* obj)
{
    View* view = GetObjView(obj);
    return view ? view->window : nullptr;
}

void NotifyDrawingTypeChanged(View* view)
{
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        auto fn = reinterpret_cast<intptr_t (*)(Snapper*)>(
            ClassSlots(ObjClass(obj))[kSlotDrawingTypeChanged]);
        if (fn) fn(obj);
    }
}

int32_t CountViewObjects(const View* view)
{
    int32_t n = 0;
    for (ViewEntry* e = view->objects->next; e; e = e->next) n++;
    return n;
}

// ---- Drawing ----

PixWindowRec* GetViewPixWin(const View* view)
{
    if (gOutput && !gOutput->empty()) return gOutput->back();
    return WindowPixWin(view);
}

void DrawGraphInViewFlags(View* view, const Graph* graph, PointValue p, double rot, int32_t mode,
                          int32_t flags)
{
    if (!IsScreenUpdateEnabled() || !graph) return;
    PixWindowRec* px = GetViewPixWin(view);
    if (!px) return;
    ZrAcquirePxDC(px);
    DrawGraph(px, graph, MakePoint(view->originX, view->originY), p, rot, view->zoom, mode, flags);
    ZrReleasePxDC(px);
}

void DrawGraphInView(View* view, const Graph* graph, PointValue p, double rot, int32_t mode)
{
    DrawGraphInViewFlags(view, graph, p, rot, mode, -1);
}

void DrawGraphInViewOutline(View* view, const Graph* graph, PointValue p, double rot, int32_t mode)
{
    if (!IsScreenUpdateEnabled() || !graph) return;
    PixWindowRec* px = GetViewPixWin(view);
    if (!px) return;
    ZrAcquirePxDC(px);
    DrawGraphOutline(px, graph, MakePoint(view->originX, view->originY), p, rot, view->zoom, mode);
    ZrReleasePxDC(px);
}

void ResetViewClip(View* view)
{
    if (PixWindowRec* px = GetViewPixWin(view)) ScrnResetClip(px);
}

RectValue GetGraphScreenBounds(const View* view, const Graph* graph, PointValue p, double rot)
{
    return GetGraphBoundsAt(graph, MakePoint(view->originX, view->originY), p, rot, view->zoom);
}

int32_t IsGraphHitInView(const View* view, const Graph* graph, PointValue p, PointValue pick,
                         double rot)
{
    return IsGraphHit(graph, pick, MakePoint(view->originX, view->originY), p, rot, view->zoom);
}

// ---- Output redirection ----

void InitOutputStack()
{
    if (!gOutput) gOutput = new std::vector<PixWindowRec*>;
}

void PushOutputPixWin(PixWindowRec* px)
{
    InitOutputStack();
    gOutput->push_back(px);
}

void PopOutputPixWin()
{
    if (gOutput && !gOutput->empty()) gOutput->pop_back();
}

int32_t GetOutputDepth() { return gOutput ? static_cast<int32_t>(gOutput->size()) : 0; }

void FreeOutputStack()
{
    delete gOutput;
    gOutput = nullptr;
    delete gWindowViews;
    gWindowViews = nullptr;
    delete gRefused;
    gRefused = nullptr;
}

double GetDevicePixelsPerMeter()
{
    if (GetOutputDepth() > 0) return 1440 / 0.0254;
    return GetGraphTextScreenPixelsPerMeter();
}

// ---- Coordinates ----

PointValue ScreenToModel(const View* view, PointValue sp)
{
    return MakePoint(sp.x / view->zoom + view->originX, sp.y / view->zoom + view->originY);
}

double ScreenToModelDist(const View* view, double d) { return d / view->zoom; }

PointValue ModelToScreen(const View* view, PointValue p)
{
    return MakePoint((p.x - view->originX) * view->zoom, (p.y - view->originY) * view->zoom);
}

double ModelToScreenDist(const View* view, double d) { return d * view->zoom; }

double DeviceLengthToModel(double x)
{
    View* view = gWindow.drawingView ? gWindow.drawingView() : nullptr;
    double zoom = view ? view->zoom : 1.0;
    return x * GetDevicePixelsPerMeter() / zoom;
}

RectValue ScreenRectToModel(const View* view, PointValue sp, double w, double h)
{
    PointValue p = ScreenToModel(view, sp);
    return MakeRect(p.x, p.y, w / view->zoom, h / view->zoom);
}

RectValue ModelRectToScreen(const View* view, PointValue p, double w, double h)
{
    PointValue s = ModelToScreen(view, p);
    return MakeRect(s.x - 2, s.y - 2, w * view->zoom + 4, h * view->zoom + 4);
}

RectValue ModelToDeviceBox(const View* view, RectValue box)
{
    return ModelRectToScreen(view, MakePoint(box.x, box.y), box.width, box.height);
}

namespace {

PointValue PixelSize(const View* view)
{
    if (view && view->window && gWindow.pixelSize) {
        PointValue size {0, 0};
        gWindow.pixelSize(view->window, &size.x, &size.y);
        return size;
    }
    PixWindowRec* px = WindowPixWin(view);
    if (!px) px = GetViewPixWin(view);
    return px ? MakePoint(PixWindowWidth(px), PixWindowHeight(px)) : MakePoint(0, 0);
}

}  // namespace

double GetViewPixelWidth(const View* view) { return PixelSize(view).x; }
double GetViewPixelHeight(const View* view) { return PixelSize(view).y; }

RectValue GetViewModelRect(const View* view)
{
    return MakeRect(view->originX, view->originY, GetViewPixelWidth(view) / view->zoom,
                    GetViewPixelHeight(view) / view->zoom);
}

PointValue GetViewHalfExtent(const View* view)
{
    return MakePoint(GetViewPixelWidth(view) / 2 / view->zoom,
                     GetViewPixelHeight(view) / 2 / view->zoom);
}

PointValue GetViewOrigin(const View* view) { return MakePoint(view->originX, view->originY); }
double GetViewZoom(const View* view) { return view->zoom; }
double GetViewScale(const View* view) { return GetDevicePixelsPerMeter() / view->zoom; }

// ---- Boxes of view contents ----

void ExtendRectIgnoringEmpty(RectValue* rect, RectValue box)
{
    if (std::fabs(box.width) < 1e-10 && std::fabs(box.height) < 1e-10) return;
    ExtendRect(rect, box);
}

namespace {

// The empty rectangle at the origin is replaced by the first box.
struct BoxUnion {
    RectValue rect;
    bool any = false;
    explicit BoxUnion(const View* view) : rect(MakeRect(view->originX, view->originY, 0, 0)) { }
    void Add(RectValue box)
    {
        if (std::fabs(box.width) < 1e-10 && std::fabs(box.height) < 1e-10) return;
        if (!any)
            rect = box;
        else
            ExtendRect(&rect, box);
        any = true;
    }
};

RectValue FreshBoundBox(Snapper* obj)
{
    RectValue saved = obj->boundBox;
    obj->boundBox.width = -1.0f;
    RectValue box = GetObjBoundBox(obj);
    obj->boundBox = saved;
    obj->boundBox.width = -1.0f;
    return box;
}

}  // namespace

RectValue GetObjSetBox(CanvasWindow* w, HashTable* set)
{
    View* view = GetWindowView(w);
    if (!view) return MakeRect(0, 0, 0, 0);
    BoxUnion u(view);
    for (int b = 0; set && b <= set->mask; b++)
        for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next) {
            auto* obj = reinterpret_cast<Snapper*>(l->key);
            if (IsZVisible(obj)) u.Add(GetObjBoundBox(obj));
        }
    return u.rect;
}

RectValue GetViewObjectsBoxMode(CanvasWindow* w, int32_t mode)
{
    View* view = GetWindowView(w);
    if (!view) return MakeRect(0, 0, 0, 0);
    BoxUnion u(view);
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (IsZVisible(obj)) u.Add(mode == 1 ? FreshBoundBox(obj) : GetObjBoundBox(obj));
    }
    return u.rect;
}

RectValue GetViewObjectsBox(CanvasWindow* w) { return GetViewObjectsBoxMode(w, 0); }

// ---- Origin, zoom and scale ----

void RefreshViewWindow(View* view)
{
    if (view && view->window && gWindow.refresh && IsScreenUpdateEnabled())
        gWindow.refresh(view->window);
}

void SetViewOrigin(View* view, double x, double y)
{
    if (std::isnan(x) || std::isnan(y)) {
        zprintf("warning: tried to pan to (%g %g)\n", x, y);
        return;
    }
    view->originX = x;
    view->originY = y;
}

void PanView(View* view, PointValue p, int32_t redraw)
{
    SetViewOrigin(view, p.x, p.y);
    if (redraw) RefreshViewWindow(view);
}

void MoveViewOrigin(View* view, PointValue d)
{
    SetViewOrigin(view, view->originX + d.x, view->originY + d.y);
}

void PanViewBy(View* view, PointValue d, int32_t redraw)
{
    MoveViewOrigin(view, d);
    if (redraw) RefreshViewWindow(view);
}

void SetViewZoom(View* view, double zoom)
{
    if (zoom < 0 || std::isnan(zoom)) ZR_ERROR("ERROR", "negative zoom (%g)", zoom);
    if (std::isnan(zoom) || zoom < 0.02) {
        zprintf("warning: tried to zoom to %g\n", zoom);
        return;
    }
    if (zoom >= 1e8) {
        zprintf("error: tried to zoom to scale %g, did nothing.\n",
                GetDevicePixelsPerMeter() / zoom);
        return;
    }
    view->zoom = zoom;
}

void ZoomViewScale(View* view, double n)
{
    if (!(n >= 0.001)) {
        zprintf("warning: tried to zoom with scale %g\n", n);
        return;
    }
    SetViewZoom(view, GetDevicePixelsPerMeter() / n);
}

void SetViewScale(View* view, double n, int32_t redraw)
{
    ZoomViewScale(view, n);
    if (redraw) RefreshViewWindow(view);
}

void ZoomViewToRect(View* view, RectValue rect, double n, PointValue offset, int32_t redraw)
{
    PointValue c = GetRectCenter(rect);
    View* drawing = gWindow.drawingView ? gWindow.drawingView() : nullptr;
    bool printing = gWindow.isPrinting && gWindow.isPrinting();
    if (view == drawing && !printing && gWindow.toolboxRightEdge)
        c.x -= gWindow.toolboxRightEdge() / (GetDevicePixelsPerMeter() / n) / 2;
    SetViewOrigin(view, c.x, c.y);
    ZoomViewScale(view, n);
    PointValue half = GetViewHalfExtent(view);
    SetViewOrigin(view, c.x, c.y);
    MoveViewOrigin(view, MakePoint(-half.x - offset.x, -half.y - offset.y));
    if (redraw) RefreshViewWindow(view);
}

void ZoomToObject(Snapper* obj, double n, int32_t redraw)
{
    View* view = GetObjView(obj);
    if (!view) return;
    ZoomViewToRect(view, GetObjBoundBox(obj), n, MakePoint(0, 0), redraw);
}

void ZoomToFitAll(View* view, PointValue offset, double n, int32_t redraw)
{
    RectValue rect = MakeRect(0, 0, 0, 0);
    bool any = false;
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (!IsZVisible(obj) || GetPropOrNil(obj, &zp::DTNotOnPrinter)) continue;
        RectValue box = FreshBoundBox(obj);
        if (!any)
            rect = box;
        else
            ExtendRect(&rect, box);
        any = true;
    }
    ZoomViewToRect(view, rect, n, offset, redraw);
}

void PushViewPoint(View* view)
{
    // A full stack refuses the push in every mode, and its matching pop does nothing: the pops of
    // the saved points still restore them, and nothing is written past the stack.
    if (view->depth >= kMaxViewPoints) {
        if (!gRefused) gRefused = new std::unordered_map<const View*, int32_t>;
        (*gRefused)[view]++;
        if (IsDeveloper())
            ZR_ERROR("ERROR", "PushViewPoint: view stack bounds error");
        else
            ZrLogLine(kZrSourceName, __LINE__, "PushViewPoint: view stack bounds error");
        return;
    }
    view->viewPoints[view->depth] = {view->originX, view->originY, view->zoom};
    view->depth++;
}

void PopViewPoint(View* view, int32_t redraw)
{
    if (gRefused) {
        auto it = gRefused->find(view);
        if (it != gRefused->end()) {
            if (--it->second == 0) gRefused->erase(it);
            return;
        }
    }
    if (view->depth <= 0) return;
    view->depth--;
    const ViewPoint& vp = view->viewPoints[view->depth];
    view->originX = vp.originX;
    view->originY = vp.originY;
    view->zoom = vp.zoom;
    if (redraw) RefreshViewWindow(view);
}

// ---- Picking ----

namespace {

void PickLinear(View* view, PointValue p, Snapper** obj, Snap** snap)
{
    for (ViewEntry* e = view->objects->next; e; e = e->next) {
        Snapper* o = e->link->obj;
        if (!e->link->mark) continue;
        if (Snap* s = PickSnapAt(o, p.x, p.y)) {
            *obj = o;
            *snap = s;
            return;
        }
    }
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (HitTestObj(e->link->obj, p)) {
            *obj = e->link->obj;
            return;
        }
}

void PickAt(View* view, PointValue p, Snapper** obj, Snap** snap, bool alt)
{
    *obj = nullptr;
    *snap = nullptr;
    if (!view) return;
    if (view->grid) {
        if (alt)
            PickTop(view, p, obj, snap);
        else
            PickObjOrSnap(view, p, obj, snap);
        return;
    }
    PickLinear(view, p, obj, snap);
}

}  // namespace

void PickInWindow(CanvasWindow* w, PointValue sp, Snapper** obj, Snap** snap)
{
    View* view = GetWindowView(w);
    PickAt(view, view ? ScreenToModel(view, sp) : sp, obj, snap, false);
}

void PickInWindowAlt(CanvasWindow* w, PointValue sp, Snapper** obj, Snap** snap)
{
    View* view = GetWindowView(w);
    PickAt(view, view ? ScreenToModel(view, sp) : sp, obj, snap, true);
}

void PickAtModelPoint(View* view, PointValue p, Snapper** obj, Snap** snap)
{
    PickAt(view, p, obj, snap, false);
}

void PickAtModelPointAlt(View* view, PointValue p, Snapper** obj, Snap** snap)
{
    PickAt(view, p, obj, snap, true);
}

namespace {
int32_t gHoverPicking = 0;
}

void PickAtModelPointHovering(View* view, PointValue p, Snapper** obj, Snap** snap)
{
    struct Hovering {
        Hovering() { gHoverPicking++; }
        ~Hovering() { gHoverPicking--; }
    } hovering;
    PickAt(view, p, obj, snap, false);
}

int32_t IsHoverPicking() { return gHoverPicking > 0 ? 1 : 0; }
