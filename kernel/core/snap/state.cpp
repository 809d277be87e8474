// Snap states and their redraw, the snap markers (drawing, picking, the box they cover) and the
// freeing of the snaps at one angle.
#include <cmath>

#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMarkerBaseSize = 0.105;

// GetSnapMarkerSize multiplies the base size by this factor, so a factor of 2 gives 0.21.
double gSnapSizeFactor = 1.0;

typedef Graph* (*MarkerSlot)(Snap* snap, int32_t state);
typedef Graph* (*HandleSlot)(Snap* snap);
typedef void (*SnapSlot)(Snap* snap);

// Asks the class through slot 15 and passes the snap's present state, so the graph can differ from
// state to state. An empty slot gives null, which callers must check.
Graph* MarkerGraph(Snap* snap)
{
    SnapMethod m = SnapClassSlots(snap->snapClass)[15];
    return m ? reinterpret_cast<MarkerSlot>(m)(snap, GetSnapState(snap)) : nullptr;
}

Graph* HandleGraph(Snap* snap)
{
    SnapMethod m = SnapClassSlots(snap->snapClass)[31];
    return m ? reinterpret_cast<HandleSlot>(m)(snap) : nullptr;
}

// Where the marker stands: the drawing position in drawing coordinates, turned with the owner.
PointValue MarkerPos(const Snap* snap)
{
    PointValue d = MakePointFromFloats(snap->drawP);
    return TransformObjFPos(snap->obj, static_cast<float>(d.x), static_cast<float>(d.y));
}

// fmod keeps the sign of the sum: 5 + 2 radians gives about 0.717, while a negative sum stays
// negative.
double MarkerRot(const Snap* snap) { return std::fmod(snap->obj->rot + snap->drawRot, kTwoPi); }

Snap* CurrentSelectSnap()
{
    const ViewWindowHooks& hooks = ViewHooks();
    return hooks.currentSelectSnap ? hooks.currentSelectSnap() : nullptr;
}

// Class group and angle decide; the positions of the two snaps are not compared.
bool IsLike(const Snap* a, const Snap* b)
{
    return a->snapClass->group == b->snapClass->group && IsConnectAngleEqual(a->rot, b->rot);
}

}  // namespace

void SetSnapState(Snap* snap, int32_t state)
{
    // This comes before the state bits change, because DrawSnapMarker picks the graph by the state
    // the flags hold at that moment.
    if (snap->flags & kSnapShowSymbol) DrawSnapMarker(snap, 3);
    // Bits of state outside the mask are dropped, so they cannot disturb the other flags.
    snap->flags = (snap->flags & ~kSnapStateMask) | (static_cast<uint32_t>(state) & kSnapStateMask);
    if (!IsSnapShown(snap) || !snap->obj) return;
    View* view = GetObjView(snap->obj);
    if (view && view->grid)
        RedrawSnapper(snap->obj, (snap->flags & kSnapShowSymbol) ? 1 : 0);
    else
        DrawObjLinks(snap->obj);
}

// Sets the owner's snaps that are like this one. Those already in the state are passed over, which
// saves their redraw, and deactivated ones keep theirs. A snap without an owner has no list to
// search and is set alone, even when deactivated.
void SetStateOfSnapsAt(Snap* snap, int32_t state)
{
    if (!snap->obj) {
        SetSnapState(snap, state);
        return;
    }
    for (Snap* p = snap->obj->snap; p; p = p->next) {
        if (GetSnapState(p) == state || (p->flags & kSnapDeactivated)) continue;
        if (IsLike(p, snap)) SetSnapState(p, state);
    }
}

void DrawSnapMarker(Snap* snap, int32_t mode)
{
    // The owner is tested here because MarkerPos and MarkerRot read it without a check.
    if (!IsSnapShown(snap) || GetSnapState(snap) == 8 || !snap->obj) return;
    View* view = GetObjView(snap->obj);
    if (!view || !IsScreenUpdateEnabled()) return;
    PointValue p = MarkerPos(snap);
    double rot = MarkerRot(snap);
    if (snap == CurrentSelectSnap()) {
        // The current select snap gets its handle in addition to its marker. The handle graph
        // belongs to the caller of the slot and is deleted after drawing.
        if (Graph* handle = HandleGraph(snap)) {
            DrawGraphInView(view, handle, p, rot, mode);
            DeleteGraph(handle);
        }
    }
    if (Graph* marker = MarkerGraph(snap)) DrawGraphInView(view, marker, p, rot, mode);
}

void DrawSnapMarkerUnlessDragged(Snap* snap)
{
    if (!IsAnimating(snap->obj)) DrawSnapMarker(snap, 2);
}

void DrawSnapMarkers(Snapper* obj)
{
    for (Snap* s = obj->snap; s; s = s->next) DrawSnapMarker(s, 2);
}

Graph* GetSnapHandleGraph(Snap* snap) { return HandleGraph(snap); }

// Grows its own copy of the box and returns it. The selected snap counts with its handle alone,
// any other with its marker and only if kSnapShowSymbol is set.
RectValue GetSnapMarkersBox(Snapper* obj, RectValue box)
{
    Snap* selected = CurrentSelectSnap();
    for (Snap* s = obj->snap; s; s = s->next) {
        PointValue p = MarkerPos(s);
        double rot = MarkerRot(s);
        if (s == selected && IsSnapShown(s)) {
            if (Graph* handle = HandleGraph(s)) {
                ExtendRectIgnoringEmpty(&box, GetGraphBoundsAt(handle, MakePoint(0, 0), p, rot, 1));
                DeleteGraph(handle);
            }
        } else if ((s->flags & kSnapShowSymbol) && IsSnapShown(s)) {
            if (Graph* marker = MarkerGraph(s))
                ExtendRectIgnoringEmpty(&box, GetGraphBoundsAt(marker, MakePoint(0, 0), p, rot, 1));
        }
    }
    return box;
}

int32_t IsSnapHit(Snap* snap, double x, double y)
{
    if (!IsSnapShown(snap) || !snap->obj) return 0;
    View* view = GetObjView(snap->obj);
    Graph* marker = MarkerGraph(snap);
    if (!view || !marker) return 0;
    return IsGraphHitInView(view, marker, MarkerPos(snap), MakePoint(x, y), MarkerRot(snap)) ? 1
                                                                                             : 0;
}

// List order decides: where markers overlap, the first snap hit is returned.
Snap* PickSnapAt(Snapper* obj, double x, double y)
{
    for (Snap* s = obj->snap; s; s = s->next)
        if (IsSnapHit(s, x, y)) return s;
    return nullptr;
}

double GetSnapMarkerBaseSize() { return kMarkerBaseSize; }
double GetSnapMarkerSize() { return kMarkerBaseSize * gSnapSizeFactor; }
double GetSnapSizeFactor() { return gSnapSizeFactor; }
void PutSnapSizeFactor(double factor) { gSnapSizeFactor = factor; }

void FreeSnapsAtAngle(Snapper* obj, Snap* snap)
{
    // The value none opens a snap to a new group, which ShareSaveGroupAtAngle tests for. The given
    // snap is set directly, so it is freed even if it is not in the object's list.
    snap->saveGroup = &zg::none;
    for (Snap* s = obj->snap; s; s = s->next)
        if (IsLike(s, snap)) s->saveGroup = &zg::none;
}
