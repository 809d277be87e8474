/*
 * Collects the areas of views that need drawing and draws them, and finds the objects under a
 * point. Redraw requests end as boxes in one queue, unless a hold or a gathering keeps them back;
 * FlushRedraw takes one view's boxes, joins those that touch, gathers the objects in them from the
 * grid and draws them through a z buffer from the bottom layer up. Picking fills a second z buffer
 * around the point and walks it from the top. Both share the set gGathered, which each clears
 * before and after use. Holds and gatherings nest and must be closed as often as opened.
 */
#include "kernel/core/layer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/layer");

namespace {

// A queue of exactly 256 boxes is still merged pairwise; from 257 on they become one box.
constexpr size_t kMaxMergedEntries = 256;

// A mode other than 0 asks for the area to be cleared before it is drawn. gone marks, during a
// flush, a box that another one has taken in; such entries are skipped rather than erased, so the
// indexes of the merge loops stay valid.
struct RedrawEntry {
    View* view;
    RectValue box;
    int32_t mode;
    bool gone;
};

// In the order of queueing; the queue's order is the reverse (newest first).
std::vector<RedrawEntry>* gQueue = nullptr;
// Set while FlushRedraw runs: drawing calls class code that may ask for a flush again, and that
// inner call returns at once.
bool gFlushing = false;
// Separate from gPickZ, so a pick made while objects draw does not empty the list being drawn.
ZBuf* gRedrawZ = nullptr;
ZBuf* gPickZ = nullptr;
// Scratch set shared by flushing and picking. Its content is copied out by ByAge, so nothing may
// rely on it between calls.
HashTable* gGathered = nullptr;

bool gShadowsOn = false;
double gShadowX = 1.0;
double gShadowY = 1.0;

// gPickFull is the hit list at the last reset, against which PickListChanged compares;
// gPickCurrent is the part of it that PickNext has not used up.
std::vector<Snapper*>* gPickFull = nullptr;
std::vector<Snapper*>* gPickCurrent = nullptr;
std::vector<std::pair<PickGraphFn, PickGraphBoxFn>>* gPickBoxes = nullptr;

// Creates the queue on first use. Functions that only read or empty the queue test gQueue
// themselves and so do not create it.
std::vector<RedrawEntry>& Queue()
{
    if (!gQueue) gQueue = new std::vector<RedrawEntry>;
    return *gQueue;
}

ZBuf* RedrawZ()
{
    if (!gRedrawZ) gRedrawZ = NewZBuf();
    return gRedrawZ;
}

ZBuf* PickZ()
{
    if (!gPickZ) gPickZ = NewZBuf();
    return gPickZ;
}

// A layer of kLayerCount or more falls into the top list, kLayerCount - 1. DrawZObject allows for
// this when it compares layers.
int32_t LayerOf(const Snapper* obj)
{
    int32_t layer = GetObjLayer(obj);
    return layer < kLayerCount ? layer : kLayerCount - 1;
}

// Only a view with a grid goes through the queue, because the flush finds its objects by the grid.
// Other views are drawn or refreshed at once.
bool Buffered(const View* view) { return view && view->grid; }

typedef void (*ZDrawSlot)(Snapper*, RectValue*);
// A class may leave the slot empty; then nothing is called.
void CallZSlot(Snapper* obj, int32_t slot, RectValue* rect)
{
    SnapperMethod m = ClassSlots(ObjClass(obj))[slot];
    if (m) reinterpret_cast<ZDrawSlot>(m)(obj, rect);
}

bool HasBoolProp(const Snapper* obj, EnumSym key) { return GetPropOrNil(obj, key) != 0; }

void ClearArea(View* view, PixWindowRec* px, RectValue box)
{
    if (!px) return;
    RectValue r = ModelToDeviceBox(view, box);
    ScrnClear(px, r.x, r.y, r.width, r.height);
}

bool Touch(const RectValue& a, const RectValue& b) { return IsRectOverlap(&a, &b) != 0; }

// Accepts a null set. fn must not change the set: the next link is read after fn returns.
template <class Fn> void ForEachInSet(HashTable* set, Fn fn)
{
    for (int b = 0; set && b <= set->mask; b++)
        for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next)
            fn(reinterpret_cast<Snapper*>(l->key));
}

// The set's objects oldest first: within a layer the younger lie on top, whatever their
// addresses (the set's own order) are.
std::vector<Snapper*> ByAge(View* view, HashTable* set)
{
    std::vector<std::pair<uint64_t, Snapper*>> aged;
    ForEachInSet(set, [&](Snapper* obj) { aged.emplace_back(GetViewAge(view, obj), obj); });
    // The address decides between equal ages, so the order is definite and does not hang on the
    // bucket order.
    std::sort(aged.begin(), aged.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    std::vector<Snapper*> out;
    out.reserve(aged.size());
    for (const auto& a : aged) out.push_back(a.second);
    return out;
}

ViewWindowHooks const& Win() { return ViewHooks(); }

// While a drawing is read, the redraws that its objects ask for are held: each view asked is
// redrawn whole once the objects are complete. A read of thousands of objects spent much of its
// time measuring and queueing their boxes, object by object and several times each.
int32_t gRedrawHold = 0;
std::vector<View*>* gHeldViews = nullptr;

// True tells the caller to drop its request, as the view is now noted, once, for the release.
// Callers ask this before they measure a box, which is where the time is saved.
bool Held(View* view)
{
    if (!gRedrawHold) return false;
    if (!gHeldViews) gHeldViews = new std::vector<View*>;
    if (std::find(gHeldViews->begin(), gHeldViews->end(), view) == gHeldViews->end())
        gHeldViews->push_back(view);
    return true;
}

// While redraws are gathered, the boxes queued for a view in one mode are joined into one box,
// clipped and queued when the gathering ends: a change to thousands of objects queues a few
// boxes instead of measuring the view and queueing a box per object.
struct GatheredBox {
    // Boxes with different modes stay apart, so that an area asked for without clearing is not
    // cleared because of a neighbour.
    View* view;
    int32_t mode;
    RectValue box;
};
int32_t gGatherDepth = 0;
std::vector<GatheredBox>* gGatheredBoxes = nullptr;

// The joined box covers the gap between its parts as well: boxes spanning x 0 to 10 and 20 to 30
// become 0 to 30. The box is kept unclipped here.
bool Gathered(View* view, RectValue box, int32_t mode)
{
    if (gGatherDepth == 0) return false;
    if (!gGatheredBoxes) gGatheredBoxes = new std::vector<GatheredBox>;
    for (GatheredBox& g : *gGatheredBoxes)
        if (g.view == view && g.mode == mode) {
            ExtendRect(&g.box, box);
            return true;
        }
    gGatheredBoxes->push_back({view, mode, box});
    return true;
}

bool ClearingWindow() { return IsClearingWindow() != 0; }

}  // namespace

// ---- Queueing ----

void HoldObjRedraws() { gRedrawHold++; }

// Only the release that closes the outermost hold acts; one without a hold is ignored.
void ReleaseObjRedraws()
{
    if (gRedrawHold == 0 || --gRedrawHold > 0 || !gHeldViews) return;
    std::vector<View*> views;
    // The list is emptied before anything is redrawn, and the count is already 0, so the requests
    // made below pass Held and are not noted again.
    views.swap(*gHeldViews);
    for (View* view : views)
        if (Buffered(view))
            QueueRedraw(view, GetViewModelRect(view), 0);
        else
            RefreshViewWindow(view);
}

// Takes the view out of both waiting lists, so that neither ReleaseObjRedraws nor EndGatherRedraws
// uses its pointer afterwards.
void ForgetHeldRedraws(View* view)
{
    if (gHeldViews) std::erase(*gHeldViews, view);
    if (gGatheredBoxes)
        std::erase_if(*gGatheredBoxes, [view](const GatheredBox& g) { return g.view == view; });
}

void GatherRedraws() { gGatherDepth++; }

// The depth reaches 0 before the boxes are passed on; otherwise QueueRedraw would gather them
// again. If redraws are still held at that moment, QueueRedraw notes the view instead of queueing
// the box.
void EndGatherRedraws()
{
    if (gGatherDepth == 0 || --gGatherDepth > 0 || !gGatheredBoxes) return;
    std::vector<GatheredBox> boxes;
    boxes.swap(*gGatheredBoxes);
    for (const GatheredBox& g : boxes) QueueRedraw(g.view, g.box, g.mode);
}

// The hold is asked first, then the gathering, and only then is the box clipped to the visible
// part of the view. A box that lies outside, or is left with no width or no height, is dropped.
void QueueRedraw(View* view, RectValue box, int32_t mode)
{
    if (Held(view) || Gathered(view, box, mode)) return;
    IntersectRect(&box, GetViewModelRect(view));
    if (box.width > 0 && box.height > 0) Queue().push_back({view, box, mode, false});
}

// Neither gathered nor clipped: the box enters the queue as given, even when it is empty or
// outside the view.
void QueueRedrawUnclipped(View* view, RectValue box, int32_t mode)
{
    if (Held(view)) return;
    if (!Buffered(view)) {
        if (view && view->window && Win().redrawRect) Win().redrawRect(view->window, box, mode);
        return;
    }
    Queue().push_back({view, box, mode, false});
}

void RedrawViewRect(View* view, RectValue box, int32_t mode)
{
    if (Held(view)) return;
    if (Buffered(view))
        QueueRedraw(view, box, mode);
    else if (view && view->window && Win().redrawRect)
        Win().redrawRect(view->window, box, mode);
}

// Differs from RedrawViewRect for a view without a grid: the whole window is refreshed, not only
// the box.
void RedrawViewRectLayer(View* view, RectValue box, int32_t mode, int32_t)
{
    if (Held(view)) return;
    if (Buffered(view))
        QueueRedraw(view, box, mode);
    else
        RefreshViewWindow(view);
}

void RedrawGroupArea(Snapper* obj, int32_t mode)
{
    View* view = GetObjView(obj);
    if (!view || Held(view)) return;
    if (!Buffered(view)) {
        RefreshViewWindow(view);
        return;
    }
    HashTable* (*gather)(Snapper*) = ModelHooks().groupSet;
    RectValue box;
    if (gather) {
        // The hook hands over the set, which is deleted here once its bounding box is known.
        // Without a hook the object's own box has to do.
        HashTable* set = gather(obj);
        box = GetSetBoundBox(set);
        DeleteHash(set);
    } else {
        box = GetObjBoundBox(obj);
    }
    QueueRedraw(view, box, mode);
}

// Returns 0 only when the object is in no view. 1 does not mean that something was queued: a
// hidden object or a held view gives 1 as well.
int32_t RedrawSnapper(Snapper* obj, int32_t mode)
{
    View* view = GetObjView(obj);
    if (!view) return 0;
    if (!IsZVisible(obj) || Held(view)) return 1;
    if (!Buffered(view)) {
        DrawObjLinks(obj);
        return 1;
    }
    // Both size tests below are written as a negated "<=", so a width or height that is NaN is
    // reported too; a plain ">" would let it pass. The limit is the diameter of the largest
    // circle, 2 * 40000.
    RectValue box = GetObjBoundBox(obj);
    if (!IsAlive(obj)) ZR_ERROR("ASSERT", "RedrawSnapper");
    // The largest an object may be kept is a circle or an arc of radius 40000: anything wider is
    // damage.
    if (!(box.width <= 80000 + 1e-10) || !(box.height <= 80000 + 1e-10))
        ZR_ERROR("ASSERT", "RedrawSnapper");
    QueueRedraw(view, box, mode);
    return 1;
}

// For what is drawn outside the bounding box: the box is grown by margin before it is queued. The
// size is not checked here.
void RedrawSnapperGrown(Snapper* obj, double margin, int32_t mode)
{
    View* view = GetObjView(obj);
    if (!view || !IsZVisible(obj) || Held(view)) return;
    if (!Buffered(view)) {
        DrawObjLinks(obj);
        return;
    }
    QueueRedraw(view, GrowRect(GetObjBoundBox(obj), margin), mode);
}

// With the snap's symbol shown the mode is -1, which like every mode other than 0 has the area
// cleared first; otherwise the object is drawn over what is there.
void RedrawSnapOwner(Snap* snap)
{
    if (snap && snap->obj) RedrawSnapper(snap->obj, (snap->flags & kSnapShowSymbol) ? -1 : 0);
}

// Mode 1 clears the object's box. The flush then draws whatever the grid still finds there, which
// brings back neighbours that the clearing touched.
void EraseSnapper(Snapper* obj)
{
    View* view = GetObjView(obj);
    if (!view || !IsZVisible(obj) || Held(view)) return;
    if (!Buffered(view)) {
        EraseObjLinks(obj);
        return;
    }
    QueueRedraw(view, GetObjBoundBox(obj), 1);
}

void ClearRedraw()
{
    if (gQueue) gQueue->clear();
}

int32_t CountQueuedRedraws() { return gQueue ? static_cast<int32_t>(gQueue->size()) : 0; }

// Newest first, the order in which FlushRedraw takes them.
std::vector<RectValue> GetQueuedRedraws(const View* view)
{
    std::vector<RectValue> out;
    if (!gQueue) return out;
    for (auto it = gQueue->rbegin(); it != gQueue->rend(); ++it)
        if (it->view == view && !it->gone) out.push_back(it->box);
    return out;
}

// Draws the queued boxes of one view. Returns 0 only while screen updates are off, and then the
// queue is kept for later; an empty queue, a null view or a call from within a flush gives 1
// without drawing.
int32_t FlushRedraw(View* view)
{
    if (!IsScreenUpdateEnabled()) return 0;
    if (gFlushing || !gQueue || gQueue->empty() || !view) return 1;
    gFlushing = true;
    // Asked once and remembered, so that hiding the drag shape here and showing it at the end stay
    // paired.
    bool clearing = ClearingWindow();
    if (!clearing && Win().hideDragShape) Win().hideDragShape(view);
    PixWindowRec* px = GetViewPixWin(view);

    // Only this view's areas are drawn now; other views keep theirs for their own flush.
    std::vector<RedrawEntry> mine;
    std::vector<RedrawEntry> others;
    // Walked from the back, so both lists are newest first.
    for (auto it = gQueue->rbegin(); it != gQueue->rend(); ++it)
        (it->view == view ? mine : others).push_back(*it);
    // Emptied before drawing starts: whatever is in the queue at the end was added by the drawing
    // itself.
    gQueue->clear();

    // Pairwise merging grows with the square of the queue: a long queue (a drawing read, a
    // group deleted) is drawn as the one area that holds all of it.
    if (mine.size() > kMaxMergedEntries) {
        // A mode other than 0 from any entry is kept for the joined box; with 300 entries of which
        // one asks for clearing, the whole area is cleared.
        RedrawEntry all = mine.front();
        for (const RedrawEntry& e : mine) {
            ExtendRect(&all.box, e.box);
            if (e.mode) all.mode = e.mode;
        }
        mine.assign(1, all);
    }

    CanvasWindow* w = view->window;
    // While the window is panned, moved or sized the boxes are not joined, except during the
    // redraw that belongs to the pan itself. Unjoined boxes are cleared in the gathering loop
    // further down.
    bool merge = (w && Win().isPanRedraw && Win().isPanRedraw(w)) ||
                 !((w && Win().isPanning && Win().isPanning(w)) ||
                   (w && Win().isMovingOrSizing && Win().isMovingOrSizing(w)));
    if (merge)
        for (size_t s = 0; s < mine.size(); s++) {
            if (mine[s].gone) continue;
            // Clears the box before it grows, so only areas that asked for it are cleared, not the
            // gaps that joining adds. The mode is then 0, which keeps the later loop from clearing
            // again.
            if (mine[s].mode) {
                ClearArea(view, px, mine[s].box);
                mine[s].mode = 0;
            }
            // Runs over the whole list, not just the entries behind s, because a grown box may
            // touch one already passed. With spans 0-10, 19-30 and 8-20 the first grows to 0-20
            // without the second; then the second takes in the first and becomes 0-30.
            for (size_t c = 0; c < mine.size(); c++) {
                if (c == s || mine[c].gone || !Touch(mine[s].box, mine[c].box)) continue;
                if (mine[c].mode) ClearArea(view, px, mine[c].box);
                ExtendRect(&mine[s].box, mine[c].box);
                mine[c].gone = true;
            }
        }

    if (!gGathered) gGathered = NewHash(128);
    ClearHashSet(gGathered);
    std::vector<RectValue> clip;
    RectValue all = MakeRect(0, 0, 0, 0);
    for (RedrawEntry& e : mine) {
        if (e.gone) continue;
        if (e.mode) {
            ClearArea(view, px, e.box);
            e.mode = 0;
        }
        // All boxes fill the same set, so an object lying in several of them is gathered once.
        GetGridObjsInRect(view, gGathered, e.box);
        RectValue r = ModelToDeviceBox(view, e.box);
        // clip keeps each box in device units for the clipping; all is the one box around them,
        // handed to the class slots by FlushZBuf.
        if (clip.empty())
            all = r;
        else
            ExtendRect(&all, r);
        clip.push_back(r);
    }

    if (px) ZrAcquirePxDC(px);
    if (px && !clip.empty()) ScrnSetClip(px, clip.data(), static_cast<int>(clip.size()));
    ZBuf* z = RedrawZ();
    ClearZBuf(z);
    bool toolbox = Win().toolboxView && Win().toolboxView() == view;
    // In the toolbox view every gathered object is erased before the first one is drawn; erasing
    // one by one in between would damage objects already drawn.
    if (toolbox) ForEachInSet(gGathered, [&](Snapper* obj) { EraseObjLinks(obj); });
    for (Snapper* obj : ByAge(view, gGathered))
        if (IsZVisible(obj)) ZBufAdd(z, obj);
    // The z buffer holds the objects now. The set is released before any object draws, since a
    // pick made from there would fill it anew.
    ClearHashSet(gGathered);
    for (RedrawEntry& e : mine)
        if (!e.gone && w && Win().afterRedrawBox) Win().afterRedrawBox(w, e.box);
    // Set a second time because the window hooks above have run in between and may have changed
    // the clip. The objects must stay within the cleared boxes.
    if (px && !clip.empty()) ScrnSetClip(px, clip.data(), static_cast<int>(clip.size()));
    {
        // The objects draw through the pixel window.
        PxStateHold held(px);
        FlushZBuf(view, z, all);
    }
    // Undoes the clip and the acquired DC in reverse order; both must happen on every path that
    // acquired them.
    if (px) {
        ScrnResetClip(px);
        ZrReleasePxDC(px);
    }
    if (!clearing && Win().showDragShape) Win().showDragShape(view);
    // What was queued meanwhile (by the class slots) stays for the next flush, behind the others.
    std::vector<RedrawEntry> later;
    // The queue is stored oldest first. others was filled newest first, so walking it backwards
    // restores its order, and the new requests follow.
    later.swap(*gQueue);
    for (auto it = others.rbegin(); it != others.rend(); ++it) gQueue->push_back(*it);
    for (RedrawEntry& e : later) gQueue->push_back(e);
    gFlushing = false;
    return 1;
}

// ---- Z buffer ----

ZBuf* NewZBuf() { return new ZBuf {}; }

// Empties the lists but keeps the layer2 cells and their memory for the next round.
// FreeZBufContents drops the cells as well.
void ClearZBuf(ZBuf* zbuf)
{
    zbuf->count = 0;
    for (int l = 0; l < kLayerCount; l++) {
        zbuf->plain[l].clear();
        for (auto& cell : zbuf->byLayer2[l]) cell.second.clear();
    }
    zbuf->outline.clear();
}

void FreeZBufContents(ZBuf* zbuf)
{
    for (int l = 0; l < kLayerCount; l++) {
        zbuf->plain[l].clear();
        zbuf->byLayer2[l].clear();
    }
    zbuf->outline.clear();
    zbuf->count = 0;
}

// A layer out of range, below 0 included, goes to the top layer. The cell for layer2 is made on
// first use.
void ZBufAddLayer2(ZBuf* zbuf, Snapper* obj, int32_t layer, int32_t layer2)
{
    if (layer < 0 || layer >= kLayerCount) layer = kLayerCount - 1;
    zbuf->byLayer2[layer][layer2].push_back(obj);
    zbuf->count++;
}

namespace {

void AddPlain(ZBuf* zbuf, int32_t layer, Snapper* obj)
{
    zbuf->plain[layer].push_back(obj);
    zbuf->count++;
}

}  // namespace

// One object can enter several lists, and count grows with each entry. Which part of it is drawn
// from which entry is decided later by DrawZObject, so the two must be changed together.
void ZBufAdd(ZBuf* zbuf, Snapper* obj)
{
    int32_t layer = LayerOf(obj);
    int32_t layer2 = GetObjLayer2(obj);
    auto* layers = IsObjMultiLayer2(obj)
                       ? static_cast<seq*>(GetObjPropOrNil(obj, &zp::GraphLayers2))
                       : nullptr;
    if (layers) {
        if (layer2 > 32766)
            AddPlain(zbuf, layer, obj);
        else
            ZBufAddLayer2(zbuf, obj, layer, layer2);
        // An object with layer2 3 and the further layers 7 and 9 gets three entries, in the cells
        // 3, 7 and 9, and each cell draws its own part.
        int n = CountSeq(layers);
        for (int i = 0; i < n; i++) ZBufAddLayer2(zbuf, obj, layer, GetSeq(layers, i));
    } else {
        if (layer2 == kNoLayer2Value)
            AddPlain(zbuf, layer, obj);
        else
            ZBufAddLayer2(zbuf, obj, layer, layer2);
        if (HasBoolProp(obj, &zp::TopLayerOutLine)) {
            zbuf->outline.push_back(obj);
            zbuf->count++;
        }
    }
    SnapperClass* klass = ObjClass(obj);
    // A highlighted object gets an extra entry in the bottom layer, where its shifted copy lies
    // beneath the rest. It gets no shadow entry, even with shadows on.
    if (obj->flags & kObjHighlight)
        AddPlain(zbuf, 0, obj);
    else if (gShadowsOn && (klass->flags & kClassSecondLayer)) {
        int32_t shadow = GetClassShadowLayer(klass);
        AddPlain(zbuf, shadow < kLayerCount ? shadow : kLayerCount - 1, obj);
    }
}

namespace {

using Clock = std::chrono::steady_clock;

// Limits drawing during a pan. When on is false it does not expire; otherwise 100 whole
// milliseconds still pass and 101 stop the list.
struct FlushTimer {
    bool on;
    Clock::time_point start;
    bool Expired() const
    {
        return on &&
               std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() >
                   100;
    }
};

// Answers false when the list must stop (a dead object).
bool DrawZObject(Snapper* obj, int32_t layer, bool inCell, int32_t k, RectValue* rect)
{
    // An object without a class is dead and has no slots to call. The message tells by its layer2
    // value, 1 or 0, whether it came from a cell or a plain list. Returning false ends this list
    // only; FlushZBuf goes on with the next.
    if (!obj->klass) {
        if (inCell)
            ZR_ERROR("ERROR",
                     "FlushZBuf: dead snapper in mMapZBufBottomup layer %d, layer2 %d, obj %#x",
                     layer, 1, static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)));
        else
            ZR_ERROR("ERROR",
                     "FlushZBuf: dead snapper in mMapZBufBottomup layer %d, layer2 %d, obj %#x",
                     layer, 0, static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)));
        return false;
    }
    SnapperClass* klass = ObjClass(obj);
    CallZSlot(obj, kSlotBeforeZDraw, rect);
    // The shifted copy: with shadows on, drawn at the class's offset when this is the class's
    // shadow layer; with shadows off, a highlighted object is drawn 0.1 aside in layer 0.
    if (gShadowsOn) {
        if ((klass->flags & kClassSecondLayer) && GetClassShadowLayer(klass) == layer)
            DrawObjLinksAt(obj, klass->offset);
    } else if ((obj->flags & kObjHighlight) && layer == 0) {
        DrawObjLinksAt(obj, MakePoint(0.1, 0.1));
    }
    if (!inCell) {
        // A plain list also holds objects that are there just for their shadow or highlight. Those
        // are drawn in full only in the list of their own layer, or in the top list when their
        // layer is beyond the range.
        if (GetObjLayer(obj) == layer || (layer == kLayerCount - 1 && LayerOf(obj) == layer))
            DrawObjLinks(obj);
    } else if (klass->flags & kClassMultiLayer2) {
        // The part without a layer2 is drawn once, in the cell of the object's own layer2; each
        // cell k then adds the part meant for k.
        if (GetObjLayer2(obj) == k) DrawObjLinksLayer2(obj, kNoLayer2Value);
        DrawObjLinksLayer2(obj, k);
    } else {
        DrawObjLinks(obj);
    }
    CallZSlot(obj, kSlotAfterZDraw, rect);
    return true;
}

void DrawList(const std::vector<Snapper*>& list, int32_t layer, bool inCell, int32_t k,
              RectValue* rect, const FlushTimer& timer)
{
    // The objects lie scattered in memory: each is asked for a few objects ahead, its views two.
    const size_t n = list.size();
    for (size_t i = 0; i < n; i++) {
        if (i + 4 < n) __builtin_prefetch(list[i + 4]);
        // Reading list[i + 2] here is cheap because that object was itself asked for two rounds
        // earlier.
        if (i + 2 < n) __builtin_prefetch(list[i + 2]->views);
        if (!DrawZObject(list[i], layer, inCell, k, rect)) return;
        // Tested after drawing, so each list that is not empty draws at least one object even when
        // the time is already up.
        if (timer.Expired()) return;
    }
}

}  // namespace

// Draws from layer 0 up, in each layer the plain list before the layer2 cells, then empties the
// buffer. While screen updates are off nothing is drawn and the buffer keeps its content.
// ZBufBottomUp follows the same order.
void FlushZBuf(View* view, ZBuf* zbuf, RectValue rect)
{
    if (!IsScreenUpdateEnabled() || zbuf->count == 0) return;
    FlushTimer timer {view->window && Win().isPanning && Win().isPanning(view->window),
                      Clock::now()};
    for (int32_t l = 0; l < kLayerCount; l++) {
        DrawList(zbuf->plain[l], l, false, 0, &rect, timer);
        for (auto& cell : zbuf->byLayer2[l])
            DrawList(cell.second, l, true, cell.first, &rect, timer);
    }
    // Outlines come after all layers and so lie on top of everything, whatever layer their objects
    // have.
    for (Snapper* obj : zbuf->outline) {
        if (!obj->klass) {
            ZR_ERROR("ERROR",
                     "FlushZBuf: dead snapper in mMapZBufBottomup layer %d, layer2 %d, obj %#x",
                     kLayerCount, 0, static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)));
            break;
        }
        CallZSlot(obj, kSlotBeforeZDraw, &rect);
        DrawObjLinksOutline(obj);
        CallZSlot(obj, kSlotAfterZDraw, &rect);
        if (timer.Expired()) break;
    }
    ClearZBuf(zbuf);
}

std::vector<Snapper*> ZBufBottomUp(const ZBuf* zbuf)
{
    std::vector<Snapper*> out;
    for (int l = 0; l < kLayerCount; l++) {
        out.insert(out.end(), zbuf->plain[l].begin(), zbuf->plain[l].end());
        for (auto& cell : zbuf->byLayer2[l])
            out.insert(out.end(), cell.second.begin(), cell.second.end());
    }
    out.insert(out.end(), zbuf->outline.begin(), zbuf->outline.end());
    return out;
}

// Outlined objects have a second entry in their layer, so with withOutline set they come up twice
// in the result.
std::vector<Snapper*> ZBufTopDown(const ZBuf* zbuf, int32_t withOutline)
{
    std::vector<Snapper*> out;
    if (withOutline) out.insert(out.end(), zbuf->outline.begin(), zbuf->outline.end());
    for (int l = kLayerCount - 1; l >= 0; l--) {
        for (auto it = zbuf->byLayer2[l].rbegin(); it != zbuf->byLayer2[l].rend(); ++it)
            out.insert(out.end(), it->second.begin(), it->second.end());
        out.insert(out.end(), zbuf->plain[l].rbegin(), zbuf->plain[l].rend());
    }
    return out;
}

// ---- Picking ----

namespace {

// Building a pick graph costs far more than this test: among dense shapes most lie nowhere near
// the point. The box grows by a margin of its size, so a point the graph's own test would still
// take at its edge is never turned away here.
bool IsOutsidePickBox(Snapper* obj, PickGraphFn pickGraph, PointValue point)
{
    // False means "not known to be outside": without a registered box function the full graph test
    // decides.
    if (!gPickBoxes || !pickGraph) return false;
    PickGraphBoxFn fn = nullptr;
    for (const auto& e : *gPickBoxes)
        if (e.first == pickGraph) {
            fn = e.second;
            break;
        }
    if (!fn) return false;
    const RectValue b = fn(obj);
    // The point is turned back by the object's rotation, so it can be compared with the unrotated
    // box.
    const PointValue q = RotateOffset(point, obj->p, -obj->rot);
    // Grows with position and size, as rounding errors do: for a box at (1000, 2000) of 500 by 300
    // it is 1e-9 * 3801, about 0.0000038.
    const double margin = 1e-9 * (1 + std::fabs(b.x) + std::fabs(b.y) + b.width + b.height);
    return q.x < b.x - margin || q.x > b.x + b.width + margin || q.y < b.y - margin ||
           q.y > b.y + b.height + margin;
}

}  // namespace

// One box function per pick graph function; registering again replaces the earlier one. The box
// must enclose the whole graph, or IsOutsidePickBox turns real hits away.
void SetPickGraphBox(PickGraphFn pickGraph, PickGraphBoxFn box)
{
    if (!gPickBoxes) gPickBoxes = new std::vector<std::pair<PickGraphFn, PickGraphBoxFn>>;
    for (auto& e : *gPickBoxes)
        if (e.first == pickGraph) {
            e.second = box;
            return;
        }
    gPickBoxes->emplace_back(pickGraph, box);
}

// An object without a view, or locked by either property, cannot be hit.
int32_t HitTestObj(Snapper* obj, PointValue point)
{
    View* view = GetObjView(obj);
    if (!view) return 0;
    if (HasBoolProp(obj, &zp::LockedOnDrawing) || HasBoolProp(obj, &zp::TmpLockedOnDrawing))
        return 0;
    auto m = reinterpret_cast<PickGraphFn>(ClassSlots(ObjClass(obj))[kSlotPickGraph]);
    if (IsOutsidePickBox(obj, m, point)) return 0;
    // A graph built by the class slot belongs to this function and is deleted below. The fallback
    // from GetObjGraph2 is not deleted here.
    Graph* own = m ? m(obj) : nullptr;
    Graph* graph = own ? own : GetObjGraph2(obj);
    int32_t hit = graph ? IsGraphHitInView(view, graph, obj->p, point, obj->rot) : 0;
    if (own) DeleteGraph(own);
    return hit;
}

// A marked object can be picked by one of its snaps even where the point misses its shape. hitObj
// and hitSnap are written only on a hit, so callers must not read them after a 0.
int32_t HitTestForPick(Snapper* obj, PointValue point, Snapper** hitObj, Snap** hitSnap)
{
    if (!IsFullyAlive(obj)) return 0;
    Snap* snap = IsMarked(obj) ? PickSnapAt(obj, point.x, point.y) : nullptr;
    if (!snap && !HitTestObj(obj, point)) return 0;
    *hitObj = obj;
    *hitSnap = snap;
    return 1;
}

namespace {

// The objects of the 2 by 2 metre square around the point in z order; only hits when asked.
void FillPickBuffer(View* view, PointValue point, bool hitsOnly)
{
    ZBuf* z = PickZ();
    ClearZBuf(z);
    if (!gGathered) gGathered = NewHash(128);
    ClearHashSet(gGathered);
    GetGridObjsInRect(view, gGathered, MakeRectAround(point, 1));
    for (Snapper* obj : ByAge(view, gGathered)) {
        if (!IsZVisible(obj)) continue;
        Snapper* o;
        Snap* s;
        // o and s only receive the answer here; what counts is whether there was a hit.
        if (hitsOnly && !HitTestForPick(obj, point, &o, &s)) continue;
        // Unlike ZBufAdd this makes one entry per object, plus one for an outline: shadows,
        // highlights and further layer2 cells matter for drawing, not for picking. A layer2 of
        // 65535 or more goes to the plain list.
        int32_t layer2 = GetObjLayer2(obj);
        if (layer2 > 0xfffe)
            AddPlain(z, LayerOf(obj), obj);
        else
            ZBufAddLayer2(z, obj, LayerOf(obj), layer2);
        if (HasBoolProp(obj, &zp::TopLayerOutLine)) {
            z->outline.push_back(obj);
            z->count++;
        }
    }
    ClearHashSet(gGathered);
}

std::vector<Snapper*> PickListAt(View* view, PointValue point)
{
    FillPickBuffer(view, point, true);
    std::vector<Snapper*> list = ZBufTopDown(PickZ(), 1);
    ClearZBuf(PickZ());
    return list;
}

}  // namespace

void PickObjOrSnap(View* view, PointValue point, Snapper** obj, Snap** snap)
{
    *obj = nullptr;
    *snap = nullptr;
    // Filled without hit tests, because the walk below tests the objects itself and stops at the
    // first that will do.
    FillPickBuffer(view, point, false);
    std::vector<Snapper*> order = ZBufTopDown(PickZ(), 1);
    ClearZBuf(PickZ());
    // The first hit of a class that would rather be picked by a handle, should nothing else be
    // hit: one walk over the objects answers both.
    Snapper* fallbackObj = nullptr;
    Snap* fallbackSnap = nullptr;
    for (Snapper* o : order) {
        Snapper* h;
        Snap* s;
        if (!HitTestForPick(o, point, &h, &s)) continue;
        // Such an object hit on its shape alone is only remembered, and just the first one; hit by
        // a snap it is taken at once.
        if (ClassSlots(ObjClass(o))[kSlotPrefersSnapPick] && !s) {
            if (!fallbackObj) {
                fallbackObj = h;
                fallbackSnap = s;
            }
            continue;
        }
        *obj = h;
        *snap = s;
        return;
    }
    *obj = fallbackObj;
    *snap = fallbackSnap;
}

// The first hit in z order wins, with no regard to classes that prefer a snap, and outlined
// objects count at their layer only.
void PickTop(View* view, PointValue point, Snapper** obj, Snap** snap)
{
    *obj = nullptr;
    *snap = nullptr;
    FillPickBuffer(view, point, false);
    std::vector<Snapper*> order = ZBufTopDown(PickZ(), 0);
    ClearZBuf(PickZ());
    for (Snapper* o : order)
        if (HitTestForPick(o, point, obj, snap)) return;
    *obj = nullptr;
    *snap = nullptr;
}

// PickListAt has tested the objects already; the second test yields the object to return. An
// outlined object can appear twice.
std::vector<Snapper*> PickAllAt(View* view, PointValue point)
{
    std::vector<Snapper*> hit;
    for (Snapper* o : PickListAt(view, point)) {
        Snapper* h = nullptr;
        Snap* s = nullptr;
        if (HitTestForPick(o, point, &h, &s) && h) hit.push_back(h);
    }
    return hit;
}

void ResetPickLists(View* view, PointValue point)
{
    if (!gPickFull) gPickFull = new std::vector<Snapper*>;
    if (!gPickCurrent) gPickCurrent = new std::vector<Snapper*>;
    *gPickFull = PickListAt(view, point);
    *gPickCurrent = *gPickFull;
}

// Compares the hits without regard to order: A, B against B, A is unchanged, A, C is a change. A
// change also resets both lists, so a second call at the same point gives 0.
int32_t PickListChanged(View* view, PointValue point)
{
    if (!gPickFull) {
        ResetPickLists(view, point);
        return 1;
    }
    std::vector<Snapper*> now = PickListAt(view, point);
    bool same = now.size() == gPickFull->size();
    for (size_t i = 0; same && i < gPickFull->size(); i++) {
        bool found = false;
        for (Snapper* o : now) found = found || o == (*gPickFull)[i];
        same = found;
    }
    if (same) return 0;
    ResetPickLists(view, point);
    return 1;
}

// Steps through the objects lying on top of each other at a point. The first call there, or one
// that finds other hits than before, only sets up the lists and answers null for both.
void PickNext(View* view, PointValue point, Snapper*, Snapper** obj, Snap** snap)
{
    *obj = nullptr;
    *snap = nullptr;
    if (!gPickCurrent || PickListChanged(view, point)) {
        if (!gPickCurrent) ResetPickLists(view, point);
        return;
    }
    if (!gPickCurrent->empty()) gPickCurrent->erase(gPickCurrent->begin());
    if (gPickCurrent->empty()) {
        ResetPickLists(view, point);
        if (!gPickCurrent->empty()) gPickCurrent->erase(gPickCurrent->begin());
    }
    for (Snapper* o : *gPickCurrent) {
        // The list outlives single calls, so an object in it may have died since. The rest of the
        // list is then given up and the answer is null.
        if (!IsAlive(o) || !IsFullyAlive(o)) {
            gPickCurrent->clear();
            return;
        }
        if (HitTestForPick(o, point, obj, snap)) return;
    }
    *obj = nullptr;
    *snap = nullptr;
}

// ---- Shadows ----

int32_t IsShadowsOn() { return gShadowsOn ? 1 : 0; }
void SetShadowsOn(int32_t on) { gShadowsOn = on != 0; }
// In hundredths, rounded, while SetShadowX takes the factor itself: a factor of 1.5 is read here
// as 150.
int32_t GetShadowX() { return static_cast<int32_t>(std::lround(gShadowX * 100)); }
int32_t GetShadowY() { return static_cast<int32_t>(std::lround(gShadowY * 100)); }
void SetShadowX(double x) { gShadowX = x; }
void SetShadowY(double y) { gShadowY = y; }
double GetShadowFactorX() { return gShadowX; }
double GetShadowFactorY() { return gShadowY; }

// ---- Module ----

void InitLayers()
{
    // Makes the buffers ahead of the first use. The accessors would also make them on demand.
    RedrawZ();
    PickZ();
    if (!gGathered) gGathered = NewHash(128);
}

// Each pointer is set to null after its object is deleted, so that the functions which create on
// demand start afresh if the module is used again.
void FreeLayerModule()
{
    delete gRedrawZ;
    gRedrawZ = nullptr;
    delete gPickZ;
    gPickZ = nullptr;
    if (gGathered) DeleteHash(gGathered);
    gGathered = nullptr;
    delete gQueue;
    gQueue = nullptr;
    delete gPickFull;
    gPickFull = nullptr;
    delete gPickCurrent;
    gPickCurrent = nullptr;
    delete gPickBoxes;
    gPickBoxes = nullptr;
    gShadowsOn = false;
    gShadowX = gShadowY = 1.0;
    gFlushing = false;
}
