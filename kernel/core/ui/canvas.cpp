#include "kernel/core/ui/canvas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/view.h"
#include "kernel/pkg/tblayout.h"

ZR_SOURCE_NAME("kernel/core/ui/canvas");

namespace {

constexpr char kViewSource[] = "kernel/core/view";

StrHash* gClasses = nullptr;
HashSet* gWindows = nullptr;
int32_t gClearing = 0;
PreviewHooks gPreview {};
// Draw modes saved by the redirections, parallel to the view's output stack.
std::vector<int32_t>* gModes = nullptr;
// The drag feedback pairs under way, and the object whose outline the outermost one took off.
int32_t gFeedbackDepth = 0;
Snapper* gFeedbackHidden = nullptr;

PixWindowRec* ViewPixWindow(CanvasWindow* w) { return w ? w->pixWin : nullptr; }

void ViewPixelSize(CanvasWindow* w, double* width, double* height)
{
    *width = GetWindowWidth(w);
    *height = GetWindowHeight(w);
}

void ViewRefresh(CanvasWindow* w) { RefreshWindow(w); }
int32_t ViewIsPanning(CanvasWindow* w) { return IsPanning(w); }
int32_t ViewIsPrinting() { return IsPrinting() ? 1 : 0; }
Snap* ViewSelectSnap() { return GetSelectSnap(); }

// The view asks its window through these; a real canvas window fills them when it is made.
void InstallViewHooks()
{
    const ViewWindowHooks& now = ViewHooks();
    if (now.pixWindow == ViewPixWindow) return;
    ViewWindowHooks hooks {};
    hooks.pixWindow = ViewPixWindow;
    hooks.pixelSize = ViewPixelSize;
    hooks.refresh = ViewRefresh;
    // A view without a grid keeps no redraw list: its window's class draws the area at once.
    hooks.redrawRect = [](CanvasWindow* w, RectValue, int32_t) {
        if (auto fn = reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinDrawRect))) fn(w);
    };
    hooks.forgetObj = ForgetObjInWindow;
    // What the window paints over its objects (the toolbox page's labels and choices) is painted
    // again over each box a flush redraws.
    hooks.afterRedrawBox = [](CanvasWindow* w, RectValue box) {
        auto fn = reinterpret_cast<WindowRectFn>(GetWindowSlot(w->klass, kWinInvalidateRect));
        if (fn && w->view) fn(w, ModelToDeviceBox(w->view, box));
    };
    hooks.isPanning = ViewIsPanning;
    hooks.isMovingOrSizing = [](CanvasWindow* w) {
        return w->pixWin ? ZrIsInSizeMove(GetPixWindowWidget(w->pixWin)) : 0;
    };
    // A wheel zoom pans after its step: the pending boxes are drawn in that pan.
    hooks.isPanRedraw = [](CanvasWindow*) { return IsWheelZooming(); };
    hooks.drawingView = GetCurView;
    hooks.toolboxView = GetCurToolboxView;
    hooks.isPrinting = ViewIsPrinting;
    hooks.currentSelectSnap = ViewSelectSnap;
    hooks.hideDragShape = HideDragFeedback;
    hooks.showDragShape = ShowDragFeedback;
    // The main window's edge of its toolbox is registered by the program before any canvas.
    hooks.toolboxRightEdge = now.toolboxRightEdge;
    SetViewWindowHooks(&hooks);
}

void FreeClass(WindowClass* klass)
{
    if (!klass) return;
    FreeProps(klass);
    std::free(klass->methods);
    std::free(klass->name);
    std::free(klass);
}

void NoteDead(const char* text) { ZrLogLine(kZrSourceName, __LINE__, text); }

}  // namespace

// ---- Classes ----

WindowClass* NewWindowClass(const char* name, int32_t value)
{
    auto* klass = static_cast<WindowClass*>(std::calloc(1, sizeof(WindowClass)));
    klass->methods =
        static_cast<WindowMethod*>(std::calloc(kWindowClassSlots, sizeof(WindowMethod)));
    klass->name = strdup(name ? name : "");
    klass->value = value;
    PutWindowClass(klass->name, klass);
    return klass;
}

void PutWindowClass(const char* name, WindowClass* klass)
{
    if (!gClasses) gClasses = NewHash(8);
    auto* old = reinterpret_cast<WindowClass*>(GetStrHash(gClasses, name));
    if (old) {
        ZR_ERROR_AS(kViewSource, "ERROR", "PutWindowClass: Window class %s already defined", name);
        // The key may be the old record's own name: the entry goes before the record does.
        RemoveStrHash(gClasses, name);
        if (old != klass) FreeClass(old);
    }
    PutStrHash(gClasses, klass->name, reinterpret_cast<intptr_t>(klass));
}

WindowClass* FindWindowClass(const char* name)
{
    return gClasses && name ? reinterpret_cast<WindowClass*>(GetStrHash(gClasses, name)) : nullptr;
}

void InheritWindowSlots(WindowClass* klass, const WindowClass* parent)
{
    if (!klass || !parent) return;
    for (int32_t i = 0; i < kWindowClassSlots; i++)
        if (!klass->methods[i]) klass->methods[i] = parent->methods[i];
}

void FreeWindowClasses()
{
    if (!gClasses) return;
    std::vector<WindowClass*> all;
    for (int b = 0; b <= gClasses->mask; b++)
        for (auto* l = static_cast<StrHashEntry*>(gClasses->buckets[b]); l; l = l->next)
            all.push_back(reinterpret_cast<WindowClass*>(l->value));
    DeleteStrHash(gClasses);
    gClasses = nullptr;
    for (WindowClass* klass : all) FreeClass(klass);
}

void InitKernelWindowClasses()
{
    WindowClass* basic = FindWindowClass("BasicWindowClass");
    if (!basic) basic = NewWindowClass("BasicWindowClass", 0);
    for (const char* name : {"DrawingWindowClass", "ToolboxWindowClass"}) {
        WindowClass* klass = FindWindowClass(name);
        if (!klass) klass = NewWindowClass(name, 0);
        InheritWindowSlots(klass, basic);
    }
}

// ---- Windows ----

namespace {

// A window's pixel window belongs to the platform's pool, which deletes it when the window is
// destroyed (the main window's canvases go with the old main window in a rebuild): the canvas
// window lets go of it then, and must not delete it again later.
void ForgetReleasedPixWin(PixWindowRec* px)
{
    if (!gWindows || !px) return;
    for (int b = 0; b <= gWindows->mask; b++)
        for (auto* l = static_cast<HashLink*>(gWindows->buckets[b]); l; l = l->next) {
            auto* w = reinterpret_cast<CanvasWindow*>(l->key);
            if (w->pixWin != px) continue;
            RemoveCanvasWidget(GetPixWindowWidget(px));
            w->pixWin = nullptr;
        }
}

double CurWindowPixelsPerMeter()
{
    CanvasWindow* w = GetCurWindow();
    const int dpi = w && w->pixWin ? PixWindowLogPixelsX(w->pixWin) : 0;
    return (dpi > 0 ? dpi : 96) / 0.0254;
}

// Text measures take the drawing window's screen: they measure on its own pixel window even
// while output goes to a printer, and know when output is redirected.
void InstallGraphTextHooks()
{
    static constexpr GraphTextScreenHooks kHooks {&CurWindowPixelsPerMeter, &PushWindowOutput,
                                                  &PopOutputPixWinMode, &GetOutputDepth};
    if (GetGraphTextScreenHooks().pushToCurWindow != kHooks.pushToCurWindow)
        SetGraphTextScreenHooks(&kHooks);
}

}  // namespace

CanvasWindow* NewCanvasWindow(WindowClass* klass, CurDrawing* drawing, PixWindowRec* px)
{
    InstallViewHooks();
    InstallGraphTextHooks();
    ZrSetPxReleasedListener(ForgetReleasedPixWin);
    auto* w = static_cast<CanvasWindow*>(std::calloc(1, sizeof(CanvasWindow)));
    w->klass = klass;
    w->pixWin = px;
    w->drawing = drawing;
    w->savedLayer = -1;
    w->refPoint = MakePoint(0, 0);
    if (!gWindows) gWindows = NewHash(8);
    PutHashSet(gWindows, reinterpret_cast<intptr_t>(w));
    return w;
}

CanvasWindow* NewDrawingWindow(CurDrawing* drawing, PixWindowRec* px)
{
    CanvasWindow* w = NewCanvasWindow(FindWindowClass("DrawingWindowClass"), drawing, px);
    w->view = NewView(w);
    NewViewGridSized(w->view, 256, 128);
    SetViewScale(w->view, 50, 0);
    PutScaleStatusText(50);
    // The status bar shows the scale from the start, not only after the first change.
    SetScaleStatusText(50);
    SetViewOrigin(w->view, 0, 0);
    if (drawing) drawing->drawingWindow = w;
    PutCanvasWindow(w);
    return w;
}

CanvasWindow* NewToolboxWindow(CurDrawing* drawing, PixWindowRec* px, double toolboxZoom)
{
    CanvasWindow* w = NewCanvasWindow(FindWindowClass("ToolboxWindowClass"), drawing, px);
    if (drawing) drawing->toolboxWindow = w;
    PutCanvasWindow(w);
    w->view = NewView(w);
    NewViewGridSized(w->view, 128, 4);
    if (toolboxZoom > 0) SetViewScale(w->view, toolboxZoom / GetToolboxScale(), 0);
    SetToolboxScaleListener(ApplyToolboxScale);
    return w;
}

void ApplyToolboxScale()
{
    View* view = GetCurToolboxView();
    double scale = GetToolboxScale();
    if (view && GetToolboxZoom() > 0 && scale > 0) SetViewScale(view, GetToolboxZoom() / scale, 0);
}

void DeleteCanvasWindow(CanvasWindow* w)
{
    if (!w) return;
    // A cursor object never dropped is released into the pool, not forgotten: nobody else
    // holds it.
    ReleaseCursorObj(w);
    w->selectObj = nullptr;
    w->selectSnap = nullptr;
    ClearTarget(w);
    ClearWindow(w);
    // No event may find the record once it is gone.
    if (w->pixWin) {
        RemoveCanvasWidget(GetPixWindowWidget(w->pixWin));
        ZrClearPixWindow(w->pixWin);
    }
    w->pixWin = nullptr;
    DeleteView(w->view);
    w->view = nullptr;
    ClearSelectObj(w);
    ReleaseCursorObj(w);
    RemoveHashSet(gWindows, reinterpret_cast<intptr_t>(w));
    if (gWindows->count == 0) {
        DeleteHash(gWindows);
        gWindows = nullptr;
    }
    std::free(w);
}

void RebindCanvasWindow(void*, CanvasWindow* w, ZrWidget widget)
{
    if (!w) return;
    ZrWidget old = w->pixWin ? GetPixWindowWidget(w->pixWin) : nullptr;
    PixWindowRec* px = widget ? PixWindow(nullptr, widget) : nullptr;
    if (w->pixWin) ZrClearPixWindow(w->pixWin);
    w->pixWin = px;
    ReplaceCanvasWidget(old, w);
}

// ---- Accessors ----

CurDrawing* GetWindowDrawing(const CanvasWindow* w) { return w ? w->drawing : nullptr; }

ViewEntry* GetViewObjects(const CanvasWindow* w)
{
    return w && w->view ? w->view->objects->next : nullptr;
}

int32_t HasLiveViewObjects(const CanvasWindow* w)
{
    for (ViewEntry* e = GetViewObjects(w); e; e = e->next)
        if (IsAlive(e->link->obj) && e->link->obj->klass) return 1;
    return 0;
}

PixWindowRec* GetWindowPixWin(const CanvasWindow* w)
{
    if (GetOutputDepth() > 0) return GetViewPixWin(w ? w->view : nullptr);
    return w ? w->pixWin : nullptr;
}

double GetWindowWidth(const CanvasWindow* w)
{
    PixWindowRec* px = GetWindowPixWin(w);
    return px ? PixWindowWidth(px) : 0;
}

double GetWindowHeight(const CanvasWindow* w)
{
    PixWindowRec* px = GetWindowPixWin(w);
    return px ? PixWindowHeight(px) : 0;
}

int32_t IsPanning(const CanvasWindow* w) { return w ? w->panning : 0; }
void SetPanning(CanvasWindow* w, int32_t flag) { w->panning = flag ? 1 : 0; }

static int32_t gWheelZooming = 0;
int32_t IsWheelZooming() { return gWheelZooming; }
void SetWheelZooming(int32_t flag) { gWheelZooming = flag ? 1 : 0; }
PointValue GetPanStart(const CanvasWindow* w) { return w->panStart; }

void StartPan(CanvasWindow* w, PointValue p)
{
    w->panning = 1;
    w->panStart = p;
}

PointValue GetWindowRefPoint(const CanvasWindow* w) { return w ? w->refPoint : MakePoint(0, 0); }

PointValue GetViewWindowRefPoint(const View* view)
{
    return view ? GetWindowRefPoint(view->window) : MakePoint(0, 0);
}

void PutWindowRefPoint(CanvasWindow* w, PointValue p) { w->refPoint = p; }

// ---- Target ----

int32_t GetTargetKind(const CanvasWindow* w) { return w ? w->targetKind : kTargetNone; }

void SetTargetObj(CanvasWindow* w, Snapper* obj)
{
    w->targetKind = kTargetObj;
    w->target = obj;
}

void SetTargetSnap(CanvasWindow* w, Snap* snap)
{
    w->targetKind = kTargetSnap;
    w->target = snap;
}

void ClearTarget(CanvasWindow* w)
{
    w->targetKind = kTargetNone;
    w->target = nullptr;
}

Snapper* GetTargetObj(CanvasWindow* w)
{
    if (!w || w->targetKind != kTargetObj) return nullptr;
    auto* obj = static_cast<Snapper*>(w->target);
    if (IsAlive(obj) && obj->klass) return obj;
    ClearTarget(w);
    NoteDead("Obj not alive");
    return nullptr;
}

Snap* GetTargetSnap(CanvasWindow* w)
{
    if (!w || w->targetKind != kTargetSnap) return nullptr;
    auto* snap = static_cast<Snap*>(w->target);
    // A snap lives in its owner; the owner is checked before the snap is read.
    if (snap && IsAlive(snap->obj) && snap->obj->klass) return snap;
    ClearTarget(w);
    NoteDead("Owner obj not alive");
    return nullptr;
}

void ForgetObjInWindow(CanvasWindow* w, Snapper* obj)
{
    if (!w || !obj) return;
    switch (w->targetKind) {
    case kTargetNone:
        break;
    case kTargetObj:
        if (w->target == obj) ClearTarget(w);
        break;
    case kTargetSnap: {
        // The snap may already be freed with its owner: only its address is compared.
        bool ofObj = false;
        for (Snap* s = IsAlive(obj) ? obj->snap : nullptr; s && !ofObj; s = s->next)
            ofObj = s == w->target;
        if (ofObj) ClearTarget(w);
        break;
    }
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        break;
    }
    if (w->selectObj == obj) ClearSelectObj(w);
    if (w->cursorObj == obj) PutCursorObj(w, nullptr);
}

int32_t IsCanvasWindow(const CanvasWindow* w)
{
    return w && gWindows && IsInHashSet(gWindows, reinterpret_cast<intptr_t>(w)) ? 1 : 0;
}

void ForgetDeletedObj(Snapper* obj)
{
    CanvasWindow* windows[2] = {GetCurWindow(), GetObjWindow(obj)};
    for (CanvasWindow* w : windows) {
        if (!IsCanvasWindow(w)) continue;
        if (w->targetKind == kTargetObj && w->target == obj) ClearTarget(w);
        // Target snaps are forgotten as their snaps are freed; a snap of the object goes here.
        if (w->targetKind == kTargetSnap && w->target && static_cast<Snap*>(w->target)->obj == obj)
            ClearTarget(w);
        if (w->selectObj == obj) {
            w->selectObj = nullptr;
            w->selectSnap = nullptr;
            w->savedLayer = -1;
        }
        if (w->cursorObj == obj) w->cursorObj = nullptr;
        if (w->activeCamera == obj) w->activeCamera = nullptr;
    }
}

void ForgetSnapInWindows(Snap* snap)
{
    if (!gWindows || !snap) return;
    for (int b = 0; b <= gWindows->mask; b++)
        for (auto* l = static_cast<HashLink*>(gWindows->buckets[b]); l; l = l->next) {
            auto* w = reinterpret_cast<CanvasWindow*>(l->key);
            if (w->selectSnap == snap) w->selectSnap = nullptr;
            if (w->targetKind == kTargetSnap && w->target == snap) ClearTarget(w);
        }
}

void ReplaceObjInWindow(Snapper* old, Snapper* replacement)
{
    CanvasWindow* w = GetObjWindow(old);
    if (!IsCanvasWindow(w)) return;
    switch (w->targetKind) {
    case kTargetNone:
        break;
    case kTargetObj:
        if (w->target == old) SetTargetObj(w, replacement);
        break;
    case kTargetSnap: {
        auto* snap = static_cast<Snap*>(w->target);
        if (snap && snap->obj == old) SetTargetObj(w, replacement);
        break;
    }
    default:
        NoteDead("Bad type call");
        return;
    }
    if (w->selectObj == old) SetWindowSelectObj(w, replacement, nullptr);
    if (w->cursorObj == old) w->cursorObj = replacement;
}

// ---- Window services ----

intptr_t RefreshWindow(CanvasWindow* w)
{
    if (!w || !IsScreenUpdateEnabled()) return 0;
    auto fn = reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnRedraw));
    return fn ? fn(w) : 0;
}

void ClearWindowBackground(CanvasWindow* w)
{
    if (!IsScreenUpdateEnabled()) return;
    if (PixWindowRec* px = GetWindowPixWin(w))
        ScrnClear(px, 0, 0, PixWindowWidth(px), PixWindowHeight(px));
}

void AcquireWindowDC(CanvasWindow* w)
{
    if (PixWindowRec* px = GetWindowPixWin(w)) ZrAcquirePxDC(px);
}

void ReleaseWindowDC(CanvasWindow* w)
{
    if (PixWindowRec* px = GetWindowPixWin(w)) ZrReleasePxDC(px);
}

void HideDragFeedback(View* view)
{
    if (gFeedbackDepth++ > 0) return;
    CanvasWindow* w = view ? view->window : nullptr;
    Snapper* held = w ? GetCursorObj(w) : nullptr;
    if (!held && w) held = GetWindowSelectObj(w);
    if (!held || !IsAnimating(held) || !IsDragShapeShown()) return;
    HideDragShape(held);
    gFeedbackHidden = held;
}

void ShowDragFeedback(View*)
{
    if (gFeedbackDepth == 0 || --gFeedbackDepth > 0) return;
    Snapper* held = gFeedbackHidden;
    gFeedbackHidden = nullptr;
    if (held && IsAnimating(held) && !IsDragShapeShown()) ShowDragShape(held);
}

void PushOutputPixWin(int32_t mode, PixWindowRec* px)
{
    if (View* view = GetCurView()) PushViewPoint(view);
    if (!gModes) gModes = new std::vector<int32_t>;
    gModes->push_back(px ? px->drawMode : 0);
    if (px) ScrnSetDrawMode(px, mode);
    PushOutputPixWin(px);
}

void PopOutputPixWinMode()
{
    if (GetOutputDepth() == 0) return;
    PixWindowRec* px = GetViewPixWin(nullptr);
    PopOutputPixWin();
    if (gModes && !gModes->empty()) {
        if (px) ScrnSetDrawMode(px, gModes->back());
        gModes->pop_back();
    }
    if (View* view = GetCurView()) PopViewPoint(view, 0);
}

void PushWindowOutput()
{
    CanvasWindow* w = GetCurWindow();
    PushOutputPixWin(0, w ? w->pixWin : nullptr);
}

int32_t IsClearingWindow() { return gClearing; }
void SetClearingWindow(int32_t flag) { gClearing = flag ? 1 : 0; }

void ClearWindow(CanvasWindow* w)
{
    if (!w) return;
    if (IsQuitting()) gClearing = 1;
    FlushUpdates();
    gClearing = 1;
    ClearTarget(w);
    ClearSelectObj(w);
    PutCursorObj(w, nullptr);
    ClearRotatedNotices();
    int32_t removed = 0;
    if (w->view)
        for (ViewEntry* e = w->view->objects->next; e; e = e->next) {
            Snapper* obj = e->link->obj;
            if (IsFullyAlive(obj)) {
                PutInDeadpool(obj, 0);
                removed++;
            }
        }
    FlushUpdates();
    gClearing = 0;
    if (w->view && w->view->grid) ClearGrid(w->view->grid);
    if (removed > 0) RefreshWindow(w);
}

void RegridViewObjects(CanvasWindow* w)
{
    if (!w || !w->view) return;
    for (ViewEntry* e = w->view->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        FlushGridObj(obj);
        obj->boundBox.width = -1.0f;
        PutInGrid(obj);
    }
}

// ---- The object model's view of the drawing window ----

namespace {

HashTable* SetOf(pseq* members)
{
    HashTable* set = NewHash(16);
    for (int i = members ? members->first : 0; members && i <= members->last; i++)
        PutHashSet(set, reinterpret_cast<intptr_t>(GetPSeq(members, i)));
    if (members) DeleteSeq(members);
    return set;
}

}  // namespace

void RegisterModelSlots()
{
    // Text is measured where it is drawn: the current drawing window, or the redirected output.
    ZrSetTextMeasurePixWindowFn([] { return GetWindowPixWin(GetCurWindow()); });
    ObjectModelHooks hooks {};
    hooks.objBoundBox = [](const Snapper* obj, RectValue* box) {
        *box = GetObjBoundBox(const_cast<Snapper*>(obj));
    };
    hooks.objGraphBox = [](const Snapper* obj, int32_t graphOnly, RectValue* box) {
        *box = GetObjGraphBox(const_cast<Snapper*>(obj), graphOnly);
    };
    hooks.redrawViewRect = [](Snapper* obj, RectValue box, int32_t mode) {
        View* view = GetObjView(obj);
        if (!view) return int32_t {0};
        RedrawViewRect(view, box, mode);
        return int32_t {1};
    };
    hooks.flushGridObj = FlushGridObj;
    hooks.putInGrid = PutInGrid;
    hooks.invalidate3DObj = Invalidate3DObj;
    hooks.unmarkConnected = UnmarkConnected;
    hooks.setSelectObj = [](Snapper* obj, Snap* snap) { SetSelectObj(obj, snap); };
    hooks.clearSelectObj = [](Snapper* obj) {
        if (CanvasWindow* w = FindSelectingWindow(obj)) ClearSelectObj(w);
    };
    hooks.insertEdges = InsertEdges;
    hooks.forEachViewObj = [](void (*fn)(Snapper*, void*), void* data) {
        View* view = GetCurView();
        for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
            fn(e->link->obj, data);
    };
    hooks.isInCurWindow = [](const Snapper* obj) {
        CanvasWindow* w = GetObjWindow(obj);
        return w && w == GetCurWindow() ? int32_t {1} : int32_t {0};
    };
    hooks.groupSet = [](Snapper* obj) { return GetGroupHashSet(obj, 16); };
    hooks.connectedSet = [](Snapper* obj) { return SetOf(GetConnectedSet(obj, 1, 0, 1, 1)); };
    SetObjectModelHooks(hooks);
}

// ---- Camera and 3D preview ----

void PutActiveCamera(Snapper* obj)
{
    if (CanvasWindow* w = GetCurWindow()) w->activeCamera = obj;
}

Snapper* GetActiveCamera()
{
    CanvasWindow* w = GetCurWindow();
    if (!w || !w->activeCamera) return nullptr;
    if (IsFullyAlive(w->activeCamera)) return w->activeCamera;
    w->activeCamera = nullptr;
    return nullptr;
}

void SetPreviewHooks(const PreviewHooks* hooks) { gPreview = hooks ? *hooks : PreviewHooks {}; }
const PreviewHooks& GetPreviewHooks() { return gPreview; }

void Invalidate3DView()
{
    if (gClearing || IsQuitting()) return;
    if (GetActiveCamera() && gPreview.invalidate) gPreview.invalidate();
}

void Invalidate3DObj(Snapper* obj)
{
    if (gClearing || IsQuitting() || !gPreview.invalidate) return;
    int32_t (*autoInsert)() = ModelHooks().isAutoInsert;
    if (autoInsert && autoInsert()) {
        gPreview.invalidate();
        return;
    }
    if (!GetActiveCamera()) return;
    if (gPreview.isInvalid && gPreview.isInvalid()) return;
    if (gPreview.showsIn3D && !gPreview.showsIn3D(obj)) return;
    gPreview.invalidate();
}
