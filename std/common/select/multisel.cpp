// The multi-selection and the permanent groups: the MultiSelect class, its hooks after every
// command and on deletion, and the entry points of the drawing window, the arrange commands and
// the selection tools.
#include "std/common/select/multisel.h"

#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/snap/class.h"

// Represents a multi-selection as an object of its own, joined by one zg::MultiSelect connection
// to each cluster it takes in. The object carries a hash set of its members, and each member a set
// of its owners; the two are kept in step. gCurrent is the temporary selection; giving it a group
// number turns it into a permanent group with a frame and a handle, and gCurrent lets go of it.
// Deletions and loaded drawings only queue work, in gRebuild and gStale, which AfterCommand
// carries out once the command is over.
ZR_SOURCE_NAME("std/common/select/multisel");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr int32_t kMultiSelectLayer = 10;
// Two to the power of 32, added by ReadGroupNumber to group numbers that were stored negative.
constexpr double kTwo32 = 4294967296.0;
constexpr double kTol = 1e-10;

// The temporary multi-selection, or null. It can point to an object that has died since, so
// outside the slots and hooks it is read through GetMultiSelectObj, which clears it in that case.
Snapper* gCurrent = nullptr;
// Set when a cluster leaves the selection; AfterCommand then picks a new selected object among
// those still marked.
bool gReselectPending = false;
// Owners of deleted members, rebuilt once each by the next update step; temporary
// multi-selections read from a drawing, which nothing selects any more.
HashSet* gRebuild = nullptr;
HashSet* gStale = nullptr;

SnapperClass* Parent() { return GetObjCursorClass(); }

template <class Fn> Fn ParentSlot(int32_t slot)
{
    // The cast is unchecked: Fn has to be the signature of that slot. The answer is null when the
    // parent class leaves the slot empty.
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

HashSet* MemberSet(const Snapper* multi)
{
    return reinterpret_cast<HashSet*>(GetPropOrNil(multi, &StdCommonProp::MultiSelect));
}

HashSet* OwnerSet(const Snapper* obj)
{
    return reinterpret_cast<HashSet*>(GetPropOrNil(obj, &StdCommonProp::MultiSelectOwners));
}

void AddOwner(Snapper* member, Snapper* multi)
{
    // The owner set is made for the first owner. Adding an owner twice changes nothing, which
    // UpdateMultiSelect relies on when it enters all members again.
    HashSet* owners = OwnerSet(member);
    if (!owners) {
        owners = NewHash(2);
        PutProp(member, &StdCommonProp::MultiSelectOwners, reinterpret_cast<intptr_t>(owners));
    }
    PutHashSet(owners, reinterpret_cast<intptr_t>(multi));
}

void RemoveOwner(Snapper* member, Snapper* multi)
{
    HashSet* owners = OwnerSet(member);
    if (!owners) return;
    RemoveHashSet(owners, reinterpret_cast<intptr_t>(multi));
    // The property goes with the last owner, so the owner set must not be used after this call. A
    // member of no selection has no such property.
    if (owners->count == 0) RemoveProp(member, &StdCommonProp::MultiSelectOwners);
}

template <class Fn> void ForEachInSet(const HashSet* set, Fn fn)
{
    if (!set) return;
    // The members are copied out first because callers remove entries, or even the whole set, from
    // inside fn. The mask is the last bucket's index, so the loop includes it: a mask of 7 means
    // eight buckets.
    std::vector<Snapper*> items;
    for (int b = 0; b <= set->mask; b++)
        for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next)
            items.push_back(reinterpret_cast<Snapper*>(l->key));
    for (Snapper* s : items) fn(s);
}

std::vector<Snapper*> AliveIn(pseq* set)
{
    std::vector<Snapper*> out;
    // A null set gives an empty list. Otherwise the sequence is consumed: it is deleted below, so
    // the caller must not use it again.
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(GetPSeq(set, i));
        if (IsFullyAlive(m)) out.push_back(m);
    }
    if (set) DeleteSeq(set);
    return out;
}

// Every fully alive member of the object's group, through all connections.
std::vector<Snapper*> GroupOf(Snapper* obj) { return AliveIn(GetGroupSet(obj, 1, 0)); }
// The object's cluster: its connected set without the multi-selection links.
std::vector<Snapper*> ClusterOf(Snapper* obj) { return AliveIn(GetConnectedSet(obj, 1, 0, 0, 1)); }

bool IsMember(const Snapper* multi, const Snapper* obj)
{
    const HashSet* members = MemberSet(multi);
    return members && IsInHashSet(members, reinterpret_cast<intptr_t>(obj));
}

RectValue UnionBox(Snapper* a, Snapper* b)
{
    RectValue box = GetObjBoundBox(a);
    ExtendRect(&box, GetObjBoundBox(b));
    return box;
}

// The scale of the handle: the print zoom while printing or exporting, else the view's.
double HandleScale()
{
    if (IsPrinting() || IsDwgExporting()) return GetPrintZoom();
    View* view = GetCurView();
    // Without a view the scale is 50, which makes a handle 0.25 wide and 0.5 high.
    return view ? GetViewScale(view) : 50;
}

RectValue FrameOf(const Snapper* multi)
{
    return GetRectPropOrZero(multi, &StdCommonProp::PermanentGroupBound);
}

void DissolveNow(Snapper* multi)
{
    // This form does not ask whether the object is marked or a copy is running;
    // DissolveMultiSelect does, and is the one for ordinary callers.
    if (!IsFullyAlive(multi)) return;
    if (multi == gCurrent) gCurrent = nullptr;
    if (gStale) RemoveHashSet(gStale, reinterpret_cast<intptr_t>(multi));
    // Giving a selection up is no change of the user's. Outside a step it is a step of its own
    // that is undone with the one before: left open, the next change would join it, and its
    // undo would bring the selection back, holding all its objects together.
    const bool own = !GetOpenUndoStep() && !IsUndoing();
    if (own) {
        BeginUndoStep();
        GetOpenUndoStep()->chained = 1;
    }
    // The whole group is recorded before the object goes, so that undo can restore the connections
    // along with it.
    UndoChangeGroup(multi);
    PutInDeadpool(multi, 1);
    if (own) {
        EndUndoStep();
        CommitUndoStep();
    }
}

Snapper* FirstMarkedOutside(CanvasWindow* w, const std::vector<Snapper*>& group)
{
    View* view = w ? GetWindowView(w) : nullptr;
    if (!view) return nullptr;
    // The list starts with a head that holds no object, hence the step to next. Selection objects
    // are passed over, as the caller wants something that can become a member.
    for (MarkNode* m = view->marks->next; m; m = m->next) {
        Snapper* obj = m->link ? m->link->obj : nullptr;
        if (!obj || !IsFullyAlive(obj) || IsMultiSelect(obj)) continue;
        bool inside = false;
        for (Snapper* g : group) inside = inside || g == obj;
        if (!inside) return obj;
    }
    return nullptr;
}

// ---- Taking a cluster out ----

void RemoveMultiSelectObj(Snapper* multi, Snapper* obj)
{
    HashSet* members = MemberSet(multi);
    // The last member is not taken out this way, so a selection does not become empty here.
    if (!members || members->count == 1) return;
    UndoChangeObj(multi);
    // From here to the matching call with 0 the selection's own links count as broken, which keeps
    // the redraw and the unmarking to the cluster being removed. A return between the two calls
    // would leave them broken.
    SetConnectsBrokenByGroup(multi, &zg::MultiSelect, 1);
    // The whole cluster leaves, not just the clicked object. With members A, B and C and a
    // connection between A and B, removing A takes B too; one member remains and the selection
    // object is given up below.
    for (Snapper* o : ClusterOf(obj)) {
        RemoveHashSet(members, reinterpret_cast<intptr_t>(o));
        DisconnectPair(o, multi);
        RemoveOwner(o, multi);
    }
    if (members->count <= 1) {
        if (multi == gCurrent) gCurrent = nullptr;
        PutInDeadpool(multi, 1);
    }
    RedrawGroupArea(obj, 0);
    UnmarkGroup(obj);
    RunPendingDeselects();
    SetConnectsBrokenByGroup(multi, &zg::MultiSelect, 0);
    gReselectPending = true;
}

// ---- Look ----

Graph* FrameGraph(RectValue frame, RectValue handle)
{
    Graph* graph = NewGraph();
    Graph* outline = AddGRect(graph, frame.x, frame.y, frame.width, frame.height, &gd::None);
    SetGraphLineType(outline, 1);
    SetGraphLineColorIndex(outline, 21);
    Graph* grip = AddGRect(graph, handle.x, handle.y, handle.width, handle.height, &gd::None);
    SetGraphLineType(grip, 2);
    SetGraphLineColorIndex(grip, 21);
    return graph;
}

Graph* HandleGraph(RectValue handle)
{
    Graph* graph = NewGraph();
    AddGRect(graph, handle.x, handle.y, handle.width, handle.height, &gd::None);
    return graph;
}

Snap* GroupSnaps(Snap* previous, RectValue frame, int32_t active)
{
    if (previous) BeginSnapReshape(previous);
    // The package's snap class may not be there yet; the basic one then stands in for it.
    auto* handles = static_cast<SnapClass*>(GetClass(kPkg, "MultiScaleSnapClass"));
    if (!handles) handles = GetBasicSnapClass();
    // The snap sits in the middle of the frame's right edge, where GetGroupHandleRect also centres
    // the handle.
    Snap* snap = NewSnapXY(kPkg, handles, nullptr, frame.x + frame.width,
                           frame.y + frame.height / 2, 0, nullptr, &zn::center);
    PutSnapShowSymbol(snap, 1);
    PutSnapNoStationary(snap, 1);
    PutSnapActive(snap, active);
    // When reshaping, the existing snap is returned, so Reshape installs a new one only on an
    // object that had none.
    return previous ? previous : snap;
}

Attach* GroupAttaches(Attach* previous)
{
    if (previous) BeginAttachReshape(previous);
    Attach* attach = AttachPointXY(nullptr, &zn::center, 0.1, 0.06, nullptr);
    PutAttachZGroup(attach, &zg::center);
    PutAttachCarry(attach);
    if (previous) EndAttachReshape();
    return previous ? previous : attach;
}

void Reshape(Snapper* multi)
{
    // A temporary selection gets empty graphs and an inactive snap, so it shows nothing of its
    // own. Callers that add or remove the group number have to call this again to change the look.
    const bool permanent = IsPermanentGroup(multi) != 0;
    const RectValue frame = FrameOf(multi);
    const RectValue handle = GetGroupHandleRect(frame, HandleScale());
    BeginRefreshObj(multi);
    if (permanent)
        PutObjGraphs(multi, FrameGraph(frame, handle), HandleGraph(handle));
    else
        PutObjGraphs(multi, NewGraph(), NewGraph());
    Snap* snaps = GroupSnaps(multi->snap, frame, permanent ? 1 : 0);
    if (!multi->snap) PutObjSnaps(multi, snaps);
    Attach* attaches = GroupAttaches(multi->attach);
    if (!multi->attach) PutObjAttaches(multi, attaches);
    EndRefreshObj(multi);
}

// Slot 176: what the rubber band tests against; the handle of a permanent group.
Graph* SelectionShape(Snapper* multi)
{
    Graph* graph = NewGraph();
    // An empty shape: a temporary selection offers the rubber band nothing to hit.
    if (!IsPermanentGroup(multi)) return graph;
    const RectValue h = GetGroupHandleRect(FrameOf(multi), HandleScale());
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, h.x, h.y);
    GPathLineToXY(path, h.x + h.width, h.y);
    GPathLineToXY(path, h.x + h.width, h.y + h.height);
    GPathLineToXY(path, h.x, h.y + h.height);
    EndGPath(path, 1);
    return graph;
}

// ---- Slots ----

void Selected(Snapper* multi)
{
    // Called for its side effect: it clears gCurrent if that object has died, before the test
    // below looks at it.
    GetMultiSelectObj();
    if (IsPermanentGroup(multi)) return;
    // A temporary multi-selection left behind unmarked would keep its objects together unseen.
    if (gCurrent && gCurrent != multi && !IsPermanentGroup(gCurrent) && !IsMarked(gCurrent) &&
        !IsUndoing())
        DissolveNow(gCurrent);
    gCurrent = multi;
    Reshape(multi);
}

void DragRelease(Snapper* multi, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)(multi, p);
    // The parent's release may have ended the selection object, in which case there is no group to
    // pass the release on to.
    if (!IsFullyAlive(multi)) return;
    for (Snapper* m : GroupOf(multi))
        if (!IsMultiSelect(m))
            if (auto release = ObjSlot<void (*)(Snapper*, PointValue)>(m, kStdDragRelease))
                release(m, p);
}

void Loaded(Snapper* multi)
{
    if (auto loaded = ParentSlot<void (*)(Snapper*)>(kStdLoaded)) loaded(multi);
    if (HasProp(multi, &StdCommonProp::PermanentGroup)) {
        const double v = GetRealPropOrZero(multi, &StdCommonProp::PermanentGroup);
        // A negative stored number is converted once on loading, so that later comparisons between
        // groups see positive values: -1000 becomes 4294966296.
        if (v < 0) PutRealProp(multi, &StdCommonProp::PermanentGroup, ReadGroupNumber(v));
        return;
    }
    // A drawing saved while a multi-selection existed: nothing selects it now.
    if (!gStale) gStale = NewHash(4);
    // The object is only queued here; DissolveStale gives it up after the command, unless it has
    // become current or permanent by then.
    PutHashSet(gStale, reinterpret_cast<intptr_t>(multi));
}

// A pasted multi-selection is the new selection; the one before goes.
void Pasted(Snapper* multi)
{
    if (auto pasted = ParentSlot<void (*)(Snapper*)>(kStdPasted)) pasted(multi);
    // Loaded may have queued the object as a leftover; a pasted selection must leave that queue or
    // the next update would dissolve it.
    if (gStale) RemoveHashSet(gStale, reinterpret_cast<intptr_t>(multi));
    if (IsPermanentGroup(multi) || !IsFullyAlive(multi)) return;
    Snapper* old = GetMultiSelectObj();
    if (old && old != multi) {
        // The old selection is unmarked and the waiting deselections run before it is dissolved,
        // so they still find it in place.
        UnmarkGroup(old);
        RunPendingDeselects();
        if (IsPermanentGroup(old))
            gCurrent = nullptr;
        else
            DissolveNow(old);
    }
    gCurrent = multi;
    MarkGroup(multi);
}

void Rotated(Snapper* multi)
{
    if (auto rotated = ParentSlot<void (*)(Snapper*)>(kStdRotated)) rotated(multi);
    // A temporary selection keeps a rotation of 0; the angle is of use only to a permanent group,
    // whose frame is kept in its own coordinates.
    if (!IsPermanentGroup(multi)) SetObjRot(multi, 0);
}

// These two replace the inherited room handling with nothing, so a selection object is neither put
// into a room nor taken out of one.
void NoRoom(Snapper*, Snapper*) { }
int32_t NoClearRoom(Snapper*) { return 0; }

// ---- Hooks ----

void ReselectFirstMarked()
{
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !IsFullyAlive(obj) || !IsMarked(obj) || IsMultiSelect(obj)) continue;
        // The first marked ordinary object in the view's order becomes both target and selection,
        // with the active snap nearest its own position.
        SetTargetObj(w, obj);
        SetWindowSelectObj(w, obj, PickNearestActiveSnap(obj, obj->p));
        return;
    }
}

void DissolveStale()
{
    if (!gStale) return;
    // Each object is tested again because it may have been deleted, grouped or made current since
    // it was queued. DissolveNow also removes it from gStale, which the copy in ForEachInSet
    // allows.
    ForEachInSet(gStale, [](Snapper* multi) {
        if (IsFullyAlive(multi) && multi != gCurrent && !IsPermanentGroup(multi))
            DissolveNow(multi);
    });
    ClearHashSet(gStale);
}

void AfterCommand()
{
    // Nothing is rebuilt or dissolved in the middle of an undo or a copy; the queues keep their
    // entries for a later call.
    if (IsUndoing() || IsCopying()) return;
    // Queued groups come first: a rebuild can end the current selection, and the test further down
    // should see the result.
    RebuildQueuedGroups();
    DissolveStale();
    if (Snapper* multi = GetMultiSelectObj()) {
        if (!IsMarked(multi) || CountMultiSelectLinks(multi) <= 1) {
            DissolveMultiSelect(multi);
            MarkInfoControlDirty();
        }
    }
    if (gReselectPending) {
        gReselectPending = false;
        ReselectFirstMarked();
    }
}

void OnDeleted(Snapper* obj)
{
    if (IsEdge(obj) || !obj->klass) return;
    // A multi-selection that goes in the same flush goes first: each member leaving it would
    // otherwise search its long list of links, and a large selection would go in square time.
    if (!IsMultiSelect(obj) && IsFlushingDeadpool()) {
        // The owners are gathered before any is deleted, as deleting one changes the owner set
        // being read. Each is tested again before its turn.
        std::vector<Snapper*> going;
        ForEachInSet(OwnerSet(obj), [&going](Snapper* owner) {
            if (IsAlive(owner) && owner->klass && IsInDeadpool(owner)) going.push_back(owner);
        });
        for (Snapper* owner : going)
            if (IsAlive(owner) && owner->klass) DeleteObjNow(owner, 0);
    }
    // The object's memory goes: no set keeps its address, not even while undo deletes it (a
    // save before the next update would write a freed member).
    if (!IsMultiSelect(obj)) {
        ForEachInSet(OwnerSet(obj), [obj](Snapper* owner) {
            if (!IsAlive(owner) || !owner->klass) return;
            if (HashSet* members = MemberSet(owner))
                RemoveHashSet(members, reinterpret_cast<intptr_t>(obj));
        });
    } else {
        ForEachInSet(MemberSet(obj), [obj](Snapper* m) {
            if (IsAlive(m) && m->klass) RemoveOwner(m, obj);
        });
    }
    // While undoing, the clean-up of the sets above is all that happens: no owner is queued for
    // rebuilding.
    if (IsUndoing()) return;
    if (IsMultiSelect(obj)) {
        ForEachInSet(MemberSet(obj), [obj](Snapper* m) {
            if (IsFullyAlive(m)) RemoveOwner(m, obj);
        });
        if (gRebuild) RemoveHashSet(gRebuild, reinterpret_cast<intptr_t>(obj));
        if (gStale) RemoveHashSet(gStale, reinterpret_cast<intptr_t>(obj));
        if (obj == gCurrent) gCurrent = nullptr;
        return;
    }
    // Rebuilding an owner walks its whole group: once per owner in the update step, not once
    // per deleted member.
    ForEachInSet(OwnerSet(obj), [](Snapper* owner) {
        if (!IsFullyAlive(owner)) return;
        if (!gRebuild) gRebuild = NewHash(8);
        PutHashSet(gRebuild, reinterpret_cast<intptr_t>(owner));
    });
}

void ScaleChanged(Snapper* obj)
{
    if (!IsMultiSelect(obj) || !IsFullyAlive(obj)) return;
    // The handle's size follows the view scale, so frame, handle and snap are made again when the
    // scale changes.
    Reshape(obj);
}

void ResetModule()
{
    gCurrent = nullptr;
    gReselectPending = false;
    // Only the queues are freed; the objects in them belong to the drawing.
    if (gRebuild) DeleteHash(gRebuild);
    if (gStale) DeleteHash(gStale);
    gRebuild = gStale = nullptr;
}

// ---- Ungrouping ----

// The outermost permanent group of obj's group becomes the current multi-selection.
bool UnGroupStep(Snapper* obj)
{
    Snapper* best = nullptr;
    double number = 0;
    for (Snapper* m : GroupOf(obj)) {
        if (!IsMultiSelect(m) || !HasProp(m, &StdCommonProp::PermanentGroup)) continue;
        const double v = GetGroupNumber(m);
        // NextGroupNumber gives an enclosing group a greater number than the groups inside it, so
        // the greatest number marks the outermost one. Starting from 0 means that a group without
        // a positive number is not chosen.
        if (v > number) {
            number = v;
            best = m;
        }
    }
    if (!best) return false;
    // The state is recorded before the current selection is given up and the group number removed,
    // so undo brings the permanent group back.
    UndoChangeGroup(best);
    if (Snapper* current = GetMultiSelectObj()) DissolveMultiSelect(current);
    // Redrawing and erasing come before the number is removed, while the object still counts as a
    // permanent group and has its frame.
    RedrawSnapper(best, 0);
    EraseSnapper(best);
    RemoveProp(best, &StdCommonProp::PermanentGroup);
    SetObjRot(best, 0);
    gCurrent = best;
    Reshape(best);
    return true;
}

}  // namespace

// ---- Queries ----

int32_t IsMultiSelect(const Snapper* obj)
{
    // What makes an object a multi-selection is the member set on it, not its class. An object
    // without a class answers 0.
    return obj && obj->klass && GetPropOrNil(obj, &StdCommonProp::MultiSelect) ? 1 : 0;
}

int32_t IsPermanentGroup(const Snapper* obj)
{
    return IsMultiSelect(obj) && HasProp(obj, &StdCommonProp::PermanentGroup) ? 1 : 0;
}

double GetGroupNumber(const Snapper* obj)
{
    return IsPermanentGroup(obj) ? GetRealPropOrZero(obj, &StdCommonProp::PermanentGroup) : 0;
}

double ReadGroupNumber(double stored)
{
    const double whole = std::trunc(stored);
    // -1000.5 is cut to -1000 and becomes 4294966296. Values from 0 up, and those between -1 and
    // 0, come back as they were.
    return whole < 0 ? whole + kTwo32 : stored;
}

double NextGroupNumber(Snapper* multi, double nowMs)
{
    double n = nowMs;
    for (Snapper* m : GroupOf(multi))
        if (m != multi && IsPermanentGroup(m) && GetGroupNumber(m) - n >= kTol)
            n = GetGroupNumber(m);
    return n + 1000;
}

std::vector<Snapper*> GetMultiSelectMembers(const Snapper* multi)
{
    std::vector<Snapper*> out;
    ForEachInSet(MemberSet(multi), [&](Snapper* m) {
        if (IsFullyAlive(m)) out.push_back(m);
    });
    return out;
}

int32_t CountMultiSelectLinks(const Snapper* multi)
{
    int32_t n = 0;
    // Each cluster has one link, so this counts clusters while the member set counts objects: two
    // connected objects are two members behind one link. The first entry is the list's head and is
    // skipped.
    for (Connect* c = multi && multi->connect ? multi->connect->next : nullptr; c; c = c->next)
        if (c->zgroup == &zg::MultiSelect && GetConnectObj(c)) n++;
    return n;
}

RectValue GetGroupHandleRect(RectValue frame, double n)
{
    // With n = 50 the handle is 0.25 by 0.5; on a frame 4 by 2 at the origin it lies at (3.75,
    // 0.75). A frame narrower or lower than that limits the handle to its own width or height.
    double e = n / 200;
    double f = 2 * e;
    if (frame.width - e <= -kTol) e = frame.width;
    if (frame.height - f <= -kTol) f = frame.height;
    return MakeRect(frame.x + frame.width - e, frame.y + frame.height / 2 - f / 2, e, f);
}

Snapper* GetMultiSelectObj()
{
    if (gCurrent && !IsFullyAlive(gCurrent)) gCurrent = nullptr;
    return gCurrent;
}

// ---- Building ----

Snapper* AutoInsertMultiSelect(PointValue at)
{
    // One temporary selection exists at a time, so a caller has to dissolve or release the current
    // one first. Null also comes back when the class or the object cannot be made.
    if (GetMultiSelectObj()) {
        ZR_ERROR("ERROR", "AutoInsertMultiSelect: current multi select already exists");
        return nullptr;
    }
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "MultiSelect"));
    if (!klass) {
        InitPkg(kPkg);
        klass = static_cast<SnapperClass*>(GetClass(kPkg, "MultiSelect"));
    }
    if (!klass) return nullptr;
    Snapper* multi = NewSnapper(klass, kMultiSelectLayer);
    if (!multi) return nullptr;
    // The member set has to be on the object before it is inserted, because IsMultiSelect
    // recognises it by that property.
    PutProp(multi, &StdCommonProp::MultiSelect, reinterpret_cast<intptr_t>(NewHash(256)));
    PutProp(multi, &zcp::dropped, 1);
    AutoInsertAtPos(multi, at, 0);
    gCurrent = multi;
    return multi;
}

void AddMultiSelectObj(Snapper* multi, Snapper* obj)
{
    if (!IsFullyAlive(obj) || !IsFullyAlive(multi)) return;
    // Finds an object of the group that can still join: no edge, no member yet and no selection
    // object. Null means that the whole group is in already.
    auto firstFree = [multi](Snapper* of) -> Snapper* {
        for (Snapper* m : GroupOf(of))
            if (!IsEdge(m) && !IsMember(multi, m) && m != multi && !IsMultiSelect(m)) return m;
        return nullptr;
    };
    // The object to link is settled here: an edge or a nested group is replaced by a free object
    // of its group, a member or the selection itself gives none, and anything else stands for
    // itself.
    Snapper* c = nullptr;
    if (!MemberSet(multi))
        c = nullptr;
    else if (IsEdge(obj))
        c = firstFree(obj);
    else if (obj == multi || IsMember(multi, obj))
        c = nullptr;
    else if (IsMultiSelect(obj))
        c = firstFree(obj);
    else
        c = obj;
    // With nothing new to add, the object's connected set is still marked.
    if (!c) {
        MarkConnected(obj);
        return;
    }
    // Connections are kept in pairs: the new member's own short list answers for the
    // selection's, which holds a record for every member taken so far. Every living object heads
    // its list, an empty one too, so a lone object is asked as quickly as a joined one.
    if (IsConnectedTo(c, multi)) return;
    if (IsAutoTestRunning()) {
        RectValue box = GetGroupBoundBox(multi);
        ExtendRect(&box, GetGroupBoundBox(c));
        if (box.width > 500 || box.height > 500) return;
    }
    // Both sides are recorded before the sets and connections change, so that undo takes the new
    // cluster out again.
    UndoChangeObj(multi);
    UndoChangeGroup(c);
    HashSet* members = MemberSet(multi);
    // A nested group's own object is no member: its objects are (as UpdateMultiSelect counts).
    for (Snapper* m : GroupOf(c)) {
        if (IsEdge(m) || m == multi || IsMultiSelect(m)) continue;
        PutHashSet(members, reinterpret_cast<intptr_t>(m));
        AddOwner(m, multi);
    }
    MarkConnected(c);
    // AfterCommand gives up a current selection that is unmarked, so the selection object is
    // marked along with its members.
    MarkSnapper(multi, 0);
    // Only c gets a link; the rest of its group hangs on it through its own connections. That is
    // why counting links counts clusters.
    ConnectBothUnlinked(multi, c, 0, &zg::MultiSelect);
    EndUndoStep();
}

void MultiSelectObj(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj) || !IsInView(obj)) return;
    if (Snapper* multi = GetMultiSelectObj()) {
        AddMultiSelectObj(multi, obj);
        return;
    }
    // Marked objects of obj's own group would make a multi-selection of one cluster.
    Snapper* marked = FirstMarkedOutside(GetCurWindow(), GroupOf(obj));
    // With nothing else marked there is no second cluster, so this is an ordinary selection and no
    // selection object is made.
    if (!marked) {
        MarkGroup(obj);
        SetSelectObj(obj, nullptr);
        return;
    }
    // The selection object is placed at the centre of the box around both objects. The one marked
    // earlier is added first.
    Snapper* multi = AutoInsertMultiSelect(GetRectCenter(UnionBox(marked, obj)));
    if (!multi) return;
    AddMultiSelectObj(multi, marked);
    AddMultiSelectObj(multi, obj);
}

void MultiSelectObj2(Snapper* obj) { MultiSelectObj(obj); }

void ToggleMultiSelectObj(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj) || !IsInView(obj)) return;
    if (Snapper* multi = GetMultiSelectObj()) {
        // Only a placed, marked member is taken out; a member that has lost its mark goes to
        // AddMultiSelectObj, which marks it again.
        if (IsDropped(obj) && IsMarked(obj) && IsMember(multi, obj))
            RemoveMultiSelectObj(multi, obj);
        else
            AddMultiSelectObj(multi, obj);
        return;
    }
    Snapper* marked = FirstMarkedOutside(GetObjWindow(obj), GroupOf(obj));
    if (!marked) {
        MarkGroup(obj);
        return;
    }
    Snapper* multi = AutoInsertMultiSelect(GetRectCenter(UnionBox(marked, obj)));
    if (!multi) return;
    AddMultiSelectObj(multi, marked);
    AddMultiSelectObj(multi, obj);
}

// ---- Dissolving ----

void DissolveMultiSelect(Snapper* multi)
{
    // A marked selection is still in use, so it must be unmarked before this call has any effect.
    if (!multi || !IsFullyAlive(multi) || IsMarked(multi) || IsCopying()) return;
    DissolveNow(multi);
}

void DissolveSingleMultiSelect()
{
    Snapper* multi = GetMultiSelectObj();
    // Fewer than two links means one cluster or none, which needs no object to hold it together.
    if (!multi || CountMultiSelectLinks(multi) >= 2) return;
    DissolveMultiSelect(multi);
    MarkInfoControlDirty();
}

void RebuildQueuedGroups()
{
    if (!gRebuild || gRebuild->count == 0) return;
    HashSet* queued = gRebuild;
    // The queue is detached before the walk, so deletions caused by the rebuilding start a new
    // queue instead of changing the one being read.
    gRebuild = nullptr;
    ForEachInSet(queued, [](Snapper* owner) {
        if (!IsFullyAlive(owner)) return;
        // A group left with a single cluster, or none, is deleted rather than given a new frame.
        if (CountMultiSelectLinks(owner) <= 1) {
            if (owner == gCurrent) gCurrent = nullptr;
            PutInDeadpool(owner, 1);
        } else {
            UpdateMultiSelect(owner);
        }
    });
    DeleteHash(queued);
}

// ---- Permanent groups ----

void UpdateMultiSelect(Snapper* multi)
{
    if (!IsFullyAlive(multi)) return;
    EraseSnapper(multi);
    HashSet* members = MemberSet(multi);
    // What left the group since (a cluster taken apart, a member dragged away) is no member
    // any more: it must not name the group either, or the group's end would not reach it.
    std::vector<Snapper*> before;
    ForEachInSet(members, [&before](Snapper* m) { before.push_back(m); });
    if (members) ClearHashSet(members);
    // The box starts with no size at the object's own position, and a width of 0 below means that
    // a member's box should replace it. Otherwise that position would stretch the frame.
    RectValue box = MakeRect(multi->p.x, multi->p.y, 0, 0);
    for (Snapper* m : GroupOf(multi)) {
        if (m == multi || IsMultiSelect(m) || !IsObjClassShown(m)) continue;
        const RectValue b = GetObjBoundBox(m);
        // An object with no extent in either direction does not shape the frame, but it is still
        // entered as a member.
        if (!(b.width < kTol && b.height < kTol)) {
            if (box.width == 0)
                box = b;
            else
                ExtendRect(&box, b);
        }
        if (members) PutHashSet(members, reinterpret_cast<intptr_t>(m));
        AddOwner(m, multi);
    }
    for (Snapper* m : before)
        if (IsAlive(m) && m->klass && !IsMember(multi, m)) RemoveOwner(m, multi);
    // The frame is stored in the object's own coordinates, so the corner found in the drawing is
    // transformed back.
    const PointValue corner = InverseTransformObjPos(multi, MakePoint(box.x, box.y));
    RectValue frame = MakeRect(corner.x, corner.y, box.width, box.height);
    if (frame.width > 0 && frame.height > 0) {
        // The margin is one hundredth of the longer side: a frame 10 by 4 at the origin grows by
        // 0.1 all round, to 10.2 by 4.2 at (-0.1, -0.1).
        const double grow = 0.01 * std::fmax(frame.width, frame.height);
        frame = MakeRect(frame.x - grow, frame.y - grow, frame.width + 2 * grow,
                         frame.height + 2 * grow);
    } else {
        // If either side is 0 both are set to 0.5, so there is an area to draw and to put the
        // handle in.
        frame.width = frame.height = 0.5f;
    }
    // The frame is stored before Reshape, which reads it back from this property.
    PutRectProp(multi, &StdCommonProp::PermanentGroupBound, frame);
    Reshape(multi);
    RedrawSnapper(multi, 0);
}

void GroupMultiSelect()
{
    Snapper* multi = GetMultiSelectObj();
    if (!multi) return;
    UndoChangeGroup(multi);
    // From here the object is a permanent group; if it stayed current, AfterCommand would dissolve
    // it once it was unmarked.
    gCurrent = nullptr;
    // The number has to be set before UpdateMultiSelect, because Reshape draws the frame and the
    // handle only for an object that has one.
    PutRealProp(multi, &StdCommonProp::PermanentGroup, NextGroupNumber(multi, GetTimeMs()));
    UpdateMultiSelect(multi);
    EndUndoStep();
    Reshape(multi);
}

void UnGroupMultiSelect(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return;
    // One level goes per call: groups nested inside the outermost one keep their numbers.
    UnGroupStep(obj);
    EndUndoStep();
}

int32_t CanGroupMultiSelect()
{
    Snapper* multi = GetMultiSelectObj();
    return multi && GetMultiSelectMembers(multi).size() > 1 ? 1 : 0;
}

int32_t CanUnGroupMultiSelect()
{
    if (GetMultiSelectObj()) return 0;
    Snapper* obj = GetSelectObj();
    if (!obj) return 0;
    int32_t groups = 0;
    for (Snapper* m : GroupOf(obj)) {
        if (!IsMultiSelect(m)) continue;
        // A temporary selection anywhere in the group rules ungrouping out, even if permanent
        // groups are there as well.
        if (!IsPermanentGroup(m)) return 0;
        groups++;
    }
    return groups > 0 ? 1 : 0;
}

// ---- Deleting what may be deleted ----

int32_t MultiSelectDeletable(Snapper* sel)
{
    if (!sel || !IsFullyAlive(sel)) return 0;
    // The objects are split by whether their cluster holds one with the rid property; those in
    // such clusters stay out of the new selection. If A is connected to R, which has it, and B
    // stands alone, B is deletable and A is counted as left out.
    const std::vector<Snapper*> group = GroupOf(sel);
    std::vector<Snapper*> refs;
    int32_t multis = 0;
    for (Snapper* m : group) {
        if (HasProp(m, &zp::rid)) refs.push_back(m);
        if (IsMultiSelect(m)) multis++;
    }
    HashSet* reachable = NewHash(64);
    for (Snapper* r : refs)
        for (Snapper* o : ClusterOf(r)) PutHashSet(reachable, reinterpret_cast<intptr_t>(o));
    std::vector<Snapper*> deletable;
    int32_t leftOut = 0;
    for (Snapper* m : group) {
        if (IsMultiSelect(m)) continue;
        if (!IsInHashSet(reachable, reinterpret_cast<intptr_t>(m)))
            deletable.push_back(m);
        else if (!HasProp(m, &zp::rid))
            leftOut++;
    }
    DeleteHash(reachable);
    // Up to here nothing in the drawing has changed, so this return leaves selection and groups as
    // they were.
    if (deletable.empty()) return 0;
    UndoChangeGroup(sel);
    // Unmarking comes first because DissolveMultiSelect, which UnGroupStep calls for the selection
    // before, does nothing to a marked object.
    UnmarkConnected(sel);
    for (int32_t i = 0; i < multis; i++) UnGroupStep(sel);
    FlushUpdates();
    // The last group taken apart is now the current selection. It has to go, since
    // AutoInsertMultiSelect refuses to make a second one.
    if (Snapper* current = GetMultiSelectObj()) {
        UnmarkGroup(current);
        RunPendingDeselects();
        DissolveNow(current);
        // Its links must be gone before the new selection walks the groups.
        FlushDeadpool();
    }
    Snapper* multi = AutoInsertMultiSelect(sel->p);
    if (!multi) return 0;
    for (Snapper* m : deletable) MultiSelectObj(m);
    MarkGroup(multi);
    // The retry deletes the selected object's group: it must be one of these.
    SetSelectObj(deletable.front(), nullptr);
    // The answer counts the objects without rid that were left out; 0 can mean that none were, or
    // that no new selection was made.
    return leftOut;
}

// ---- Classes ----

void InitMultiScaleSnapClass()
{
    // This should run before InitMultiSelectClass: GroupSnaps looks the class up by name and takes
    // the basic snap class if it is not found.
    SnapClass* klass = NewSnapClass(kPkg, "MultiScaleSnapClass", GetBasicSnapClass());
    SetStdSnapSlot(klass, kSnapHandleScale, &CameraSnapSize);
}

void InitMultiSelectClass()
{
    SnapperClass* klass = NewSnapperClass(kPkg, "MultiSelect", Parent(), NewGraph(), NewGraph());
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    // The class gets a small default frame and an inactive snap; Reshape gives each object its
    // own.
    PutClassSnaps(klass, GroupSnaps(nullptr, MakeRect(0, 0, 0.5, 0.5), 0), 0.9,
                  GroupAttaches(nullptr));
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdSelected, &Selected);
    SetStdSlot(klass, kStdDragRelease, &DragRelease);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdPasted, &Pasted);
    SetStdSlot(klass, kStdRotated, &Rotated);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClearRoom, &NoClearRoom);
    SetStdSlot(klass, kStdSelectOutline, &SelectionShape);
    // A class made anew (a test, a restarted package) starts a new module state.
    ResetModule();
    PutUpdateCallback(&AfterCommand);
    AddDeleteHook(&OnDeleted);
    // The static's initialiser runs once in the process, so making the class again does not add a
    // second listener.
    static const bool listening = (AddScaleListener(&ScaleChanged), true);
    (void)listening;
}
