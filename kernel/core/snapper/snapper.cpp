/*
 * Builds placed objects from their class, takes them apart again and changes their state in
 * between. NewSnapper copies the class's snaps and attaches, adds the list heads and registers the
 * object as alive last. DeleteSnapper first lets hooks and other modules forget the object while
 * it is whole, then takes it out of its views, frees its parts and clears its class. The emptied
 * record goes into a queue and is freed by a later deletion or by FreeSnapperModule. Setters that
 * replace graphs, snaps or attaches take over what they are given.
 */
#include "kernel/core/snapper/snapper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/snapper/snapper");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEightPi = 25.132741228718345;
constexpr size_t kHeldRecords = 49;

std::vector<SnapperDeleteHook>* gDeleteHooks = nullptr;
// Deleted records, the oldest at the front.
std::deque<Snapper*>* gHeld = nullptr;

ViewLink* NewViewLinkHead() { return static_cast<ViewLink*>(std::calloc(1, sizeof(ViewLink))); }

void FreeOwnGraphs(Snapper* obj)
{
    if (obj->graph) DeleteGraph(obj->graph);
    // Both fields may name the same graph, which must be freed once.
    if (obj->graph2 && obj->graph2 != obj->graph) DeleteGraph(obj->graph2);
    obj->graph = nullptr;
    obj->graph2 = nullptr;
}

void ReloadDragShape(Snapper* obj)
{
    if (IsAnimating(obj)) ReloadAnimateShape(obj);
}

// True for an object in a view whose class asks for the selection layer; for others the layer bits
// are the real layer and no window is searched.
int SelectLayerApplies(const Snapper* obj)
{
    return IsInView(obj) && (ObjClass(obj)->flags & kClassSelectLayer);
}

void HoldDeleted(Snapper* obj)
{
    if (!gHeld) gHeld = new std::deque<Snapper*>;
    // Room is made before the push, so the queue never exceeds 49: a record is freed by the 49th
    // deletion after its own.
    if (gHeld->size() >= kHeldRecords) {
        std::free(gHeld->front());
        gHeld->pop_front();
    }
    gHeld->push_back(obj);
}

// The developer's look at what a deleted object still holds.
void CheckDeletedInDeveloperMode(Snapper* obj)
{
    const ObjectModelHooks& hooks = ModelHooks();
    // Nothing is reported while a window is cleared, an undo runs or a drawing is read. The checks
    // only report; the deletion goes on either way.
    if (!IsDeveloper() || IsClearingWindow() || (hooks.isUndoing && hooks.isUndoing()) ||
        (hooks.isReadingDrawing && hooks.isReadingDrawing()))
        return;
    for (Attach* a = obj->attach; a; a = a->next)
        if (a->gridEntries)
            zprintf("  attach grid %d %s, %d %s\n",
                    static_cast<int>(reinterpret_cast<intptr_t>(obj)), ObjClass(obj)->name,
                    static_cast<int>(reinterpret_cast<intptr_t>(a->gridEntries)),
                    FindEnumNameOr(a->info->name, ""));
    auto* ref = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref));
    // The object named by the property may itself have been deleted, so its class is tested before
    // its name is read.
    if (ref)
        ZR_ERROR("ERROR", "DeleteSnapper: %x %s still referecing 2.5D %x %s",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)), ObjClass(obj)->name,
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(ref)),
                 ref->klass ? ObjClass(ref)->name : "");
}

}  // namespace

Snapper* NewSnapper(SnapperClass* klass, int32_t layer)
{
    if (!klass) {
        ZR_ERROR("ASSERT", "class not defined");
        return nullptr;
    }
    auto* obj = static_cast<Snapper*>(std::calloc(1, sizeof(Snapper)));
    // A block that undo still names is kept, so the allocator cannot hand it back.
    const ObjectModelHooks& hooks = ModelHooks();
    while (hooks.isUndoInUse && hooks.isUndoInUse(obj))
        obj = static_cast<Snapper*>(std::calloc(1, sizeof(Snapper)));
    obj->klass = klass;
    // A new object, also one made as a copy, is a holder no stamp named before.
    TouchHolder(obj);
    // The layer is cut to eight bits, so 300 would become 44.
    obj->flags = (static_cast<uint32_t>(layer) & kObjLayerMask) |
                 (static_cast<uint32_t>(kNoLayer2) << kObjLayer2Shift);
    if (!(klass->flags & kClassHidden)) obj->flags |= kObjZVisible;
    // The width of -1 marks the box stale, so the first request computes it.
    obj->boundBox = MakeRect(0, 0, -1.0, 0);
    obj->views = NewViewLinkHead();
    obj->snap = CopySnaps(klass->snaps, obj);
    obj->attach = CopyAttaches(klass->attaches, obj);
    obj->connect = NewConnect(nullptr, 0, nullptr, 0);
    // Needs klass set, because CopyClassGraphs reads the graphs from the class.
    if (klass->flags & kClassOwnGraphs) CopyClassGraphs(obj);
    // Comes last, so the object is complete by the time it is registered as alive.
    RegisterAlive(obj);
    return obj;
}

Snapper* NewEdgeSnapper(SnapperClass* klass, int32_t layer)
{
    Snapper* obj = NewSnapper(klass, layer);
    // NewSnapper returns null for a null class.
    if (obj) obj->flags |= kObjIsEdge;
    return obj;
}

int32_t IsEdge(const Snapper* obj) { return obj && (obj->flags & kObjIsEdge) ? 1 : 0; }

void AddDeleteHook(SnapperDeleteHook hook)
{
    if (!gDeleteHooks) gDeleteHooks = new std::vector<SnapperDeleteHook>;
    // Once each: a module may ask again every time it starts to keep something.
    if (std::find(gDeleteHooks->begin(), gDeleteHooks->end(), hook) == gDeleteHooks->end())
        gDeleteHooks->push_back(hook);
}

void DeleteSnapper(Snapper* obj)
{
    if (IsInDeadpool(obj) && !IsFlushingDeadpool())
        ZR_ERROR("ASSERT", "DeleteSnapper: obj in deadpool!");
    // The hooks see the object with its class and parts still in place. A hook must not add
    // another hook, since growing the vector would invalidate this loop.
    if (gDeleteHooks)
        for (SnapperDeleteHook hook : *gDeleteHooks) hook(obj);
    ForgetAnimateMatch(obj);
    ForgetAnimation(obj);
    ForgetDeletedObj(obj);
    // A cleared class is the sign of a record already deleted; returning here keeps it from being
    // queued, and later freed, twice.
    if (!obj->klass) {
        ZR_ERROR("ASSERT", "DeleteSnapper: obj already deleted");
        return;
    }
    CheckDeletedInDeveloperMode(obj);
    // A notice left for it would go to whatever object is made at its address next.
    CancelRotatedNotice(obj);

    // A view never keeps an entry of a freed object: it leaves them, its area erased.
    for (int32_t n = 0; IsInView(obj) && n < 64; n++) RemoveFromView(obj, 1);
    // This is the head of the list alone; the links themselves are RemoveFromView's business, so
    // the loop has to come first.
    std::free(obj->views);
    obj->views = nullptr;
    FreeSnaps(obj->snap);
    obj->snap = nullptr;
    DeleteAttaches(obj->attach);
    obj->attach = nullptr;
    FreeConnects(obj);
    if (obj->props) FreeProps(obj);
    obj->props = nullptr;
    // The flag is read through the class, so this must stay ahead of clearing klass. Graphs of a
    // class without the flag are not freed here.
    if (ObjClass(obj)->flags & kClassOwnGraphs) FreeOwnGraphs(obj);
    obj->klass = nullptr;
    UnregisterAlive(obj);
    HoldDeleted(obj);
}

int32_t CountHeldSnappers() { return gHeld ? static_cast<int32_t>(gHeld->size()) : 0; }

void FreeSnapperModule()
{
    delete gDeleteHooks;
    gDeleteHooks = nullptr;
    // Frees the held records; live objects are left alone. The pointers are reset so that hooks
    // and the queue can be set up again on demand.
    if (gHeld)
        for (Snapper* obj : *gHeld) std::free(obj);
    delete gHeld;
    gHeld = nullptr;
}

PointValue GetObjPos(const Snapper* obj) { return obj->p; }

void SetObjPos(Snapper* obj, double x, double y)
{
    // A NaN would poison every box, grid cell and saved file: the object stays where it was.
    if (std::isnan(x) || std::isnan(y)) {
        ZR_ERROR("ERROR", "SetObjPos: %x %s to (NaN, NaN)\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
                 obj->klass ? ObjClass(obj)->name : "");
        return;
    }
    // The bound box stays valid, because it is stored relative to the position.
    obj->p = MakePoint(x, y);
    TouchHolder(obj);
}

double GetObjRot(const Snapper* obj) { return obj->rot; }

void SetObjRot(Snapper* obj, double angle)
{
    if (std::isnan(angle)) {
        ZR_ERROR("ERROR", "SetObjRot: %x %s to NaN\n",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
                 obj->klass ? ObjClass(obj)->name : "");
        return;
    }
    if (angle == obj->rot) return;
    // The box is computed from the turned graph, so a new angle makes it stale.
    obj->boundBox.width = -1.0f;
    // fmod keeps the sign of its first argument, so 8 pi is added to lift negative angles down to
    // -8 pi above zero: -pi/2 becomes 7.5 pi and then 1.5 pi.
    if (angle < 0 || angle >= kTwoPi) angle = std::fmod(angle + kEightPi, kTwoPi);
    obj->rot = angle;
    TouchHolder(obj);
}

PointValue TransformObjPos(const Snapper* obj, PointValue local)
{
    return TransformPoint(local, obj->p, obj->rot);
}

PointValue InverseTransformObjPos(const Snapper* obj, PointValue drawing)
{
    // Undoes TransformObjPos in reverse order: first the position is taken off, then the rotation.
    return RotateOffset(SubPoint(drawing, obj->p), MakePoint(0, 0), -obj->rot);
}

PointValue TransformObjFPos(const Snapper* obj, float x, float y)
{
    return TransformObjPos(obj, MakePoint(x, y));
}

PointValue RotateObjFVector(const Snapper* obj, float x, float y)
{
    // A vector has a direction but no place, so it is turned without adding the position.
    return TransformPoint(MakePoint(x, y), MakePoint(0, 0), obj->rot);
}

PointValue GetRotatedPosAboutPoint(const Snapper* obj, double angle, PointValue q)
{
    // The offset from q is turned back to angle 0, then out to the new angle around q. With p (3,
    // 0), q (1, 0), rotation 0 and an angle of pi, the offset (2, 0) becomes (-2, 0) and the
    // result is (-1, 0). The object itself is not changed.
    PointValue local = TransformPoint(SubPoint(obj->p, q), MakePoint(0, 0), -obj->rot);
    return TransformPoint(local, q, angle);
}

int32_t GetObjLayer(const Snapper* obj) { return static_cast<int32_t>(obj->flags & kObjLayerMask); }

int32_t GetObjRealLayer(const Snapper* obj)
{
    CanvasWindow* w = SelectLayerApplies(obj) ? FindSelectingWindow(obj) : nullptr;
    // While the object is lifted to the selection layer, its flags hold that layer and the window
    // holds its own; a negative savedLayer means there is none.
    if (w && w->savedLayer >= 0) return w->savedLayer;
    return GetObjLayer(obj);
}

void PutObjLayer(Snapper* obj, int32_t layer)
{
    // A selected object lifted to the selection layer keeps the new layer for its return.
    CanvasWindow* w = SelectLayerApplies(obj) ? FindSelectingWindow(obj) : nullptr;
    if (w && w->savedLayer >= 0) {
        // The layer bits are left alone, so GetObjLayer goes on returning the selection layer
        // until the object is put back.
        w->savedLayer = layer;
        return;
    }
    obj->flags = (obj->flags & ~kObjLayerMask) | (static_cast<uint32_t>(layer) & kObjLayerMask);
}

int32_t GetObjLayer2(const Snapper* obj)
{
    // The field is read unsigned, so a layer2 stored as -1 comes back as 65535.
    return static_cast<int32_t>((obj->flags & kObjLayer2Mask) >> kObjLayer2Shift);
}

Snapper* PutObjLayer2(Snapper* obj, int32_t layer2)
{
    // The mask keeps a larger number from spilling into the single bits that start at bit 24.
    obj->flags = (obj->flags & ~kObjLayer2Mask) |
                 ((static_cast<uint32_t>(layer2) & 0xffffu) << kObjLayer2Shift);
    return obj;
}

void PutZVisible(Snapper* obj, int32_t on)
{
    if (on) {
        // A hidden class keeps its objects hidden, whatever the caller asks.
        if ((obj->flags & kObjZVisible) || (ObjClass(obj)->flags & kClassHidden)) return;
        // Set before the redraw, because drawing skips an object without this bit. Hiding goes the
        // other way round and erases while the object still counts as visible.
        obj->flags |= kObjZVisible;
        RedrawSnapper(obj, 0);
    } else if (obj->flags & kObjZVisible) {
        EraseSnapper(obj);
        obj->flags &= ~kObjZVisible;
    }
}

int32_t IsZVisible(const Snapper* obj) { return (obj->flags & kObjZVisible) ? -1 : 0; }

void PutObjHighlight(Snapper* obj, int32_t on)
{
    // Only bit 0 counts: the -1 that IsObjHighlight returns switches it on, while 2 switches it
    // off. The box goes stale because a highlighted object's box is 0.1 wider and higher.
    if (on & 1) {
        obj->flags |= kObjHighlight;
        obj->boundBox.width = -1.0f;
    } else {
        obj->flags &= ~kObjHighlight;
    }
}

int32_t IsObjHighlight(const Snapper* obj) { return (obj->flags & kObjHighlight) ? -1 : 0; }

// The object's own graph goes before the class's. The result may be null and still belongs to the
// object or the class, so the caller must not delete it.
Graph* GetObjGraph(const Snapper* obj) { return obj->graph ? obj->graph : ObjClass(obj)->graph; }

Graph* GetObjGraph2(const Snapper* obj)
{
    return obj->graph2 ? obj->graph2 : ObjClass(obj)->graph2;
}

Graph* GetObjGraphNode(const Snapper* obj, EnumSym id)
{
    Graph* graph = GetObjGraph(obj);
    return graph ? FindGraphById(graph, id) : nullptr;
}

void CopyClassGraphs(Snapper* obj)
{
    // Copies from an earlier call are freed first, so this also resets an object to its class's
    // graphs.
    FreeOwnGraphs(obj);
    SnapperClass* klass = ObjClass(obj);
    obj->graph = klass->graph ? CopyGraph(klass->graph) : nullptr;
    obj->graph2 = klass->graph2 ? CopyGraph(klass->graph2) : nullptr;
}

void PutObjGraphs(Snapper* obj, Graph* graph, Graph* graph2)
{
    // The old graphs are deleted before the new ones are stored, so neither argument may be a
    // graph the object already owns.
    FreeOwnGraphs(obj);
    obj->graph = graph;
    obj->graph2 = graph2;
    TouchHolder(obj);
    ReloadDragShape(obj);
}

Graph* SwapObjGraph(Snapper* obj, Graph* graph)
{
    // Unlike PutObjGraphs, this deletes nothing: the previous graph, null if there was none,
    // passes to the caller, and graph2 stays.
    Graph* previous = obj->graph;
    obj->graph = graph;
    TouchHolder(obj);
    ReloadDragShape(obj);
    return previous;
}

Snap* GetObjSnaps(const Snapper* obj) { return obj->snap; }
Attach* GetObjAttaches(const Snapper* obj) { return obj->attach; }

// Snaps made by a class's reshape answer for the object: their markers and connections are
// placed through it.
void PutObjSnaps(Snapper* obj, Snap* snaps)
{
    // Handing back the object's present list must change nothing; without this test it would be
    // freed and then stored.
    if (snaps == obj->snap) return;
    FreeSnaps(obj->snap);
    obj->snap = snaps;
    for (Snap* s = snaps; s; s = s->next) s->obj = obj;
}

void PutObjAttaches(Snapper* obj, Attach* attaches)
{
    // The same guard as in PutObjSnaps, here for the attaches.
    if (attaches == obj->attach) return;
    DeleteAttaches(obj->attach);
    obj->attach = attaches;
}

int32_t IsInView(const Snapper* obj) { return obj->views && obj->views->next ? 1 : 0; }

// With several views this is the first link in the list, so callers such as IsMarked and
// MarkSnapper look at that one view.
ViewLink* GetObjViewLink(const Snapper* obj) { return IsInView(obj) ? obj->views->next : nullptr; }
