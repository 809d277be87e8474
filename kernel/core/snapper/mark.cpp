/*
 * Draws objects through their view links, keeps each view's list of marks and computes the cached
 * bound box that erasing and redrawing rely on. Marking puts a node in the view's list and calls
 * the class's selected slot at once. Unmarking takes the node out but merely queues the object,
 * and its deselected slot waits for RunPendingDeselects, so a direct caller of UnmarkLink has to
 * see that the queue is run. Views without a grid get their links drawn one by one, while a view
 * with a grid gets one rectangle redrawn after the whole set is done.
 */
#include "kernel/core/snapper/mark.h"

#include <cmath>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/snapper/mark");

namespace {

// Objects unmarked whose deselected slot has not been called yet. As a set keyed by address, it
// names an object once even if several of its links were unmarked.
HashTable* gPendingDeselects = nullptr;
// The lowest layer MarkLink has met since MarkMembers last reset this. A layer is eight bits wide,
// at most 255, so 1000 means that nothing was marked.
int32_t gLowestMarkedLayer = 1000;

typedef void (*ObjSlot)(Snapper*);

void CallSlot(Snapper* obj, int32_t slot)
{
    // The slot table is reached through the class, so the object must still have one; an empty
    // slot is skipped.
    SnapperMethod m = ClassSlots(ObjClass(obj))[slot];
    if (m) reinterpret_cast<ObjSlot>(m)(obj);
}

bool ScreenOn() { return IsScreenUpdateEnabled() != 0; }

// The members of the object's group or connected set; the object alone when no group module is
// there.
HashTable* Members(Snapper* obj, bool connected)
{
    const ObjectModelHooks& hooks = ModelHooks();
    HashTable* (*gather)(Snapper*) = connected ? hooks.connectedSet : hooks.groupSet;
    // Either way the set becomes the caller's, and MarkMembers and UnmarkMembers delete it.
    if (gather) return gather(obj);
    HashTable* set = NewHash(4);
    PutHashSet(set, reinterpret_cast<intptr_t>(obj));
    return set;
}

template <class Fn> void ForEachInSet(HashTable* set, Fn fn)
{
    // The mask is the index of the last bucket, hence the <=, and a null set is walked as empty.
    // fn must not remove entries, because l->next is read after it returns.
    for (int b = 0; set && b <= set->mask; b++)
        for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next)
            fn(reinterpret_cast<Snapper*>(l->key));
}

ViewLink* LinkTo(const Snapper* obj, const View* view)
{
    if (!obj->views) return nullptr;
    for (ViewLink* l = obj->views->next; l; l = l->next)
        if (GetLinkView(l) == view) return l;
    return nullptr;
}

bool AutoInserting()
{
    const ObjectModelHooks& hooks = ModelHooks();
    return hooks.isAutoInsert && hooks.isAutoInsert() > 0;
}

void DrawOne(ViewLink* link, double dx, double dy, int32_t layer2, bool outline)
{
    Snapper* obj = link->obj;
    View* view = GetLinkView(link);
    // An object that is not z-visible is dropped here, so callers that change that bit must do it
    // before they draw.
    if (!view || !IsZVisible(obj) || !ScreenOn()) return;
    Graph* graph = GetObjGraph(obj);
    PointValue p = MakePoint(obj->p.x + dx, obj->p.y + dy);
    int32_t mode = GetLinkDrawMode(link);
    if (outline)
        DrawGraphInViewOutline(view, graph, p, obj->rot, mode);
    else
        DrawGraphInViewFlags(view, graph, p, obj->rot, mode, layer2);
}

void DrawMarkers(ViewLink* link)
{
    // A dragged link gets no markers, even while it is marked.
    if (link->mark && !(link->flags & kLinkDragged)) DrawSnapMarkers(link->obj);
}

}  // namespace

// ---- Links and drawing ----

ViewLink* NewViewLink(Snapper* obj, ViewEntry* entry)
{
    // The zeroed link is in no list, has no mark and is not drawable until UpdateLinkDrawable sets
    // the bit.
    auto* link = static_cast<ViewLink*>(std::calloc(1, sizeof(ViewLink)));
    link->obj = obj;
    link->entry = entry;
    return link;
}

void UpdateLinkDrawable(ViewLink* link)
{
    if (IsObjClassShown(link->obj))
        link->flags |= kLinkDrawable;
    else
        link->flags &= ~kLinkDrawable;
}

int32_t GetLinkDrawMode(const ViewLink* link)
{
    // Not drawable wins over dragged: flags 1 give mode 2, flags 3 give mode 0, and flags 2 give
    // mode 3.
    if (!(link->flags & kLinkDrawable)) return kDrawModeHidden;
    return (link->flags & kLinkDragged) ? kDrawModeDragged : kDrawModeNormal;
}

void DrawLink(ViewLink* link)
{
    if (!(link->flags & kLinkDrawable)) return;
    DrawOne(link, 0, 0, -1, false);
    // DrawOne does not report whether it drew, so its tests are repeated to keep markers from
    // appearing without their object.
    if (IsZVisible(link->obj) && ScreenOn()) DrawMarkers(link);
}

void DrawLinkOutline(ViewLink* link)
{
    if (!(link->flags & kLinkDrawable)) return;
    DrawOne(link, 0, 0, -1, true);
    if (IsZVisible(link->obj) && ScreenOn()) DrawMarkers(link);
}

void DrawLinkLayer2(ViewLink* link, int32_t layer2)
{
    if (!(link->flags & kLinkDrawable)) return;
    DrawOne(link, 0, 0, layer2, false);
    if (IsZVisible(link->obj) && ScreenOn()) DrawMarkers(link);
}

void DrawLinkAt(ViewLink* link, double dx, double dy)
{
    if ((link->flags & kLinkDragged) && !(link->flags & kLinkDrawable)) return;
    // The offset is scaled by the shadow factors: 0.2 with a factor of 0.5 shifts the drawing by
    // 0.1. The object's own position stays as it is, and no markers are drawn.
    DrawOne(link, dx * GetShadowFactorX(), dy * GetShadowFactorY(), -1, false);
}

void EraseLink(ViewLink* link)
{
    if (!ScreenOn()) return;
    View* view = GetLinkView(link);
    PixWindowRec* px = view ? GetViewPixWin(view) : nullptr;
    if (!px) return;
    // The view is known to exist here, so the box is in device coordinates. The clear takes the
    // whole rectangle, including whatever other objects show inside it.
    RectValue r = GetLinkDeviceBox(link);
    ScrnClear(px, r.x, r.y, r.width, r.height);
}

void DrawObjLinks(Snapper* obj)
{
    for (ViewLink* l = obj->views ? obj->views->next : nullptr; l; l = l->next) DrawLink(l);
}

void DrawObjLinksOutline(Snapper* obj)
{
    for (ViewLink* l = obj->views ? obj->views->next : nullptr; l; l = l->next) DrawLinkOutline(l);
}

void DrawObjLinksLayer2(Snapper* obj, int32_t layer2)
{
    for (ViewLink* l = obj->views ? obj->views->next : nullptr; l; l = l->next)
        DrawLinkLayer2(l, layer2);
}

void DrawObjLinksAt(Snapper* obj, PointValue offset)
{
    for (ViewLink* l = obj->views ? obj->views->next : nullptr; l; l = l->next)
        DrawLinkAt(l, offset.x, offset.y);
}

void EraseObjLinks(Snapper* obj)
{
    for (ViewLink* l = obj->views ? obj->views->next : nullptr; l; l = l->next) EraseLink(l);
}

RectValue GetLinkDeviceBox(const ViewLink* link)
{
    View* view = GetLinkView(link);
    RectValue box = GetObjBoundBox(link->obj);
    // Without a view there is nothing to convert with, and the box comes back in drawing
    // coordinates.
    if (!view) return box;
    return ModelToDeviceBox(view, box);
}

RectValue GetObjDeviceBox(const Snapper* obj)
{
    ViewLink* link = GetObjViewLink(obj);
    if (!link) return MakeRect(0, 0, 0, 0);
    return GetLinkDeviceBox(link);
}

// ---- Marks ----

int32_t MarkLink(ViewLink* link)
{
    if (link->mark) return 0;
    View* view = GetLinkView(link);
    if (!view) return 0;
    auto* node = static_cast<MarkNode*>(std::calloc(1, sizeof(MarkNode)));
    node->view = view;
    node->link = link;
    // The node goes in right behind the list's head, so the newest mark comes first and prev is
    // never null, which ForgetLinkMark depends on.
    node->prev = view->marks;
    node->next = view->marks->next;
    if (node->next) node->next->prev = node;
    view->marks->next = node;
    link->mark = node;
    int32_t layer = GetObjLayer(link->obj);
    if (layer < gLowestMarkedLayer) gLowestMarkedLayer = layer;
    // Called after link->mark is set, so a slot that tries to mark the same link again gets 0 back
    // instead of a second node.
    CallSlot(link->obj, kSlotSelected);
    return 1;
}

namespace {

// Marks the members in the object's first view; a member without a link to that view is passed
// over. Returns that view, or null when the object is in none.
View* MarkMembers(Snapper* obj, bool connected)
{
    View* view = GetObjView(obj);
    if (!view) return nullptr;
    gLowestMarkedLayer = 1000;
    HashTable* set = Members(obj, connected);
    int marked = 0;
    ForEachInSet(set, [&](Snapper* m) {
        if (!IsFullyAlive(m) || !IsInView(m)) return;
        ViewLink* link = LinkTo(m, view);
        if (!link) return;
        marked += MarkLink(link);
        if (!view->grid) DrawLink(link);
    });
    // Must follow the loop, which finds the lowest layer. New marks on layers 9 and 14 redraw with
    // 9; marks on 14 and 20 leave 14 and redraw nothing.
    if (view->grid && marked && gLowestMarkedLayer <= 12)
        RedrawViewRectLayer(view, GetSetBoundBox(set), 0, gLowestMarkedLayer);
    DeleteHash(set);
    return view;
}

void UnmarkMembers(Snapper* obj, bool connected)
{
    View* view = GetObjView(obj);
    if (!view) return;
    HashTable* set = Members(obj, connected);
    int unmarked = 0;
    ForEachInSet(set, [&](Snapper* m) {
        if (!IsFullyAlive(m)) return;
        if (ViewLink* link = LinkTo(m, view)) unmarked += UnmarkLink(link, 0);
    });
    // The slots run before the box is taken, so a change they make to a member's bound box counts
    // in the redraw.
    RunPendingDeselects();
    if (view->grid && unmarked) RedrawViewRect(view, GetSetBoundBox(set), connected ? 1 : 0);
    DeleteHash(set);
}

}  // namespace

View* MarkGroup(Snapper* obj) { return MarkMembers(obj, false); }

void MarkConnected(Snapper* obj)
{
    // While automatic inserting is on, neither this nor MarkSnapper marks anything.
    if (AutoInserting()) return;
    MarkMembers(obj, true);
}

void MarkSnapper(Snapper* obj, int32_t mode)
{
    ViewLink* link = GetObjViewLink(obj);
    if (!link || AutoInserting()) return;
    MarkLink(link);
    View* view = GetLinkView(link);
    if (view && view->grid)
        RedrawSnapper(obj, mode);
    else
        DrawObjLinks(obj);
}

void MarkIfNeighbourMarked(Snapper* obj)
{
    // The walk starts behind the list's sentinel and ends at the first marked neighbour, since one
    // is enough to mark this object.
    for (Connect* c = obj->connect ? obj->connect->next : nullptr; c; c = c->next) {
        ViewLink* other = c->other ? GetObjViewLink(c->other) : nullptr;
        if (!other) {
            ZR_ERROR_AS("kernel/core/snapper/snapper", "ASSERT", "obj1 inconsistency");
            continue;
        }
        if (other->mark) {
            if (ViewLink* own = GetObjViewLink(obj)) MarkLink(own);
            return;
        }
    }
}

void ForgetLinkMark(ViewLink* link)
{
    MarkNode* node = link->mark;
    if (!node) return;
    // The list head guarantees a previous node, so the first mark needs no special case.
    node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    std::free(node);
    link->mark = nullptr;
}

// With keepSelected set, the mark goes but the object is not queued, so its deselected slot is not
// called for this.
int32_t UnmarkLink(ViewLink* link, int32_t keepSelected)
{
    if (!link->mark) return 0;
    if (!keepSelected) {
        if (!gPendingDeselects) gPendingDeselects = NewHash(64);
        PutHashSet(gPendingDeselects, reinterpret_cast<intptr_t>(link->obj));
    }
    // The mark has to go before DrawLink, which would otherwise draw the markers again.
    ForgetLinkMark(link);
    View* view = GetLinkView(link);
    if (view && !view->grid) DrawLink(link);
    return 1;
}

void UnmarkGroup(Snapper* obj) { UnmarkMembers(obj, false); }
void UnmarkConnected(Snapper* obj) { UnmarkMembers(obj, true); }

void UnmarkAllInView(View* view)
{
    if (!view) return;
    RectValue box = MakeRect(0, 0, 0, 0);
    bool any = false;
    // The box is gathered first, because the loop below empties the list it is read from.
    if (view->grid)
        for (MarkNode* m = view->marks->next; m; m = m->next) {
            RectValue b = GetObjBoundBox(m->link->obj);
            if (!any)
                box = b;
            else
                ExtendRect(&box, b);
            any = true;
        }
    for (MarkNode* m = view->marks->next; m;) {
        // UnmarkLink frees the node, so its successor is read beforehand.
        MarkNode* next = m->next;
        UnmarkLink(m->link, 0);
        m = next;
    }
    RunPendingDeselects();
    if (any && view->grid) RedrawViewRect(view, box, 1);
}

void UnmarkAll(CanvasWindow* w) { UnmarkAllInView(GetWindowView(w)); }

void RunPendingDeselects()
{
    // The queue is exchanged before any slot runs. Objects unmarked by a slot land in the new set
    // and wait for the next run, instead of changing the table being walked.
    HashTable* old = gPendingDeselects;
    gPendingDeselects = NewHash(16);
    ForEachInSet(old, [](Snapper* obj) {
        // A queued object may have been deleted since, so it is checked before its class is used.
        if (IsFullyAlive(obj)) CallSlot(obj, kSlotDeselected);
    });
    if (old) DeleteHash(old);
}

int32_t IsMarked(const Snapper* obj)
{
    ViewLink* link = GetObjViewLink(obj);
    return link && link->mark ? 1 : 0;
}

// The caller owns the set; it is empty when the window has no view.
HashTable* GetMarkedSet(CanvasWindow* w)
{
    HashTable* set = NewHash(4);
    View* view = GetWindowView(w);
    if (!view) return set;
    for (MarkNode* m = view->marks->next; m; m = m->next)
        PutHashSet(set, reinterpret_cast<intptr_t>(m->link->obj));
    return set;
}

Snapper* GetFirstMarked(CanvasWindow* w)
{
    View* view = GetWindowView(w);
    // The head of the list is the latest mark, so this is the object marked last, not the one
    // marked earliest.
    return view && view->marks->next ? view->marks->next->link->obj : nullptr;
}

void FreeMarkModule()
{
    // Objects still queued are dropped without a call to their deselected slot.
    if (gPendingDeselects) DeleteHash(gPendingDeselects);
    gPendingDeselects = nullptr;
}

// ---- Bound boxes ----

namespace {

RectValue GraphBox(const Snapper* obj)
{
    Graph* graph = GetObjGraph(obj);
    if (!graph) return MakeRect(0, 0, 0, 0);
    // Taken at the origin but with the object's rotation, so the box is relative to the position
    // and goes stale when the object turns, not when it moves.
    return GetGraphBoundsAt(graph, MakePoint(0, 0), MakePoint(0, 0), obj->rot, 1);
}

}  // namespace

void ComputeBoundBox(Snapper* obj, int32_t graphOnly)
{
    // A cached box is kept whatever graphOnly asks for; GetObjGraphLocalBox therefore marks it
    // stale first.
    if (obj->boundBox.width != -1.0f) return;
    RectValue box = GraphBox(obj);
    // With the graph's box stored, a call that comes back here from the marker code returns at the
    // first test instead of recursing.
    obj->boundBox = box;
    if (graphOnly) return;
    // The markers, placed in drawing coordinates, taken back relative to the position.
    box = MoveRect(GetSnapMarkersBox(obj, MoveRect(box, obj->p)), MakePoint(-obj->p.x, -obj->p.y));
    // The box grows to hold its shifted copy: x from 1 to 3 with a class offset of 0.2 and a
    // factor of 0.5 gives a shadow from 1.1 to 3.1, and a box from 1 to 3.1.
    if (IsShadowsOn()) {
        PointValue off = ObjClass(obj)->offset;
        RectValue shadow = box;
        shadow.x += off.x * GetShadowFactorX();
        shadow.y += off.y * GetShadowFactorY();
        ExtendRect(&box, shadow);
    }
    if (obj->flags & kObjHighlight) {
        box.width += 0.1f;
        box.height += 0.1f;
    }
    obj->boundBox = box;
}

RectValue GetObjLocalBox(Snapper* obj)
{
    ComputeBoundBox(obj, 0);
    return obj->boundBox;
}

RectValue GetObjBoundBox(Snapper* obj) { return MoveRect(GetObjLocalBox(obj), obj->p); }

PointValue GetObjLocalBoxCentre(Snapper* obj) { return GetRectCenter(GetObjLocalBox(obj)); }

RectValue GetObjGraphLocalBox(Snapper* obj, int32_t graphOnly)
{
    // Stale before, to force a computation with this graphOnly, and stale after, so that a box
    // without markers and shadow is not later taken for the full one.
    obj->boundBox.width = -1.0f;
    ComputeBoundBox(obj, graphOnly);
    RectValue box = obj->boundBox;
    obj->boundBox.width = -1.0f;
    return box;
}

RectValue GetObjGraphBox(Snapper* obj, int32_t graphOnly)
{
    if (!graphOnly) return GetObjBoundBox(obj);
    return MoveRect(GetObjGraphLocalBox(obj, 1), obj->p);
}

PointValue GetObjGraphCentre(Snapper* obj) { return GetRectCenter(GetObjGraphLocalBox(obj, 1)); }

Snapper* InvalidateBoundBox(Snapper* obj)
{
    obj->boundBox.width = -1.0f;
    return obj;
}

RectValue GetSetBoundBox(HashTable* set)
{
    RectValue box = MakeRect(0, 0, 0, 0);
    // Without this flag the zero rectangle would join the union: boxes from 5 to 6 and 8 to 9
    // would give 0 to 9 instead of 5 to 9. An empty set returns the zero rectangle.
    bool any = false;
    ForEachInSet(set, [&](Snapper* obj) {
        RectValue b = GetObjBoundBox(obj);
        if (!any)
            box = b;
        else
            ExtendRect(&box, b);
        any = true;
    });
    return box;
}

PointValue GetRotatedPosAboutCentre(Snapper* obj, double angle)
{
    PointValue c = GetObjLocalBoxCentre(obj);  // in the object's turned frame, relative to p
    // Turning back by the present rotation gives the centre's offset at angle 0, which is then
    // turned to the new angle. With p (0, 0), rotation 0, centre (1, 0) and an angle of pi, turned
    // is (-1, 0) and the result (2, 0), which leaves the centre at (1, 0).
    PointValue local = RotateOffset(c, MakePoint(0, 0), -obj->rot);
    PointValue turned = RotateOffset(local, MakePoint(0, 0), angle);
    return MakePoint(obj->p.x + c.x - turned.x, obj->p.y + c.y - turned.y);
}
