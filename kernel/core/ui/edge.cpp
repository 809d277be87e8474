/*
 * Creates and removes the small edge objects that sit on an object's unconnected snaps. The
 * group-wide calls first copy the member list, then handle each member that is still fully alive.
 * Insertion places an edge in the owner's view, connects it to the snap and only then notifies
 * both classes through their slots. Removal puts the edge in the deadpool and resets the saved
 * group on matching snaps.
 */
#include "kernel/core/ui/edge.h"

#include <cmath>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool IsFreeForEdge(const Snap* snap) { return GetSnapState(snap) <= 4; }

SnapperClass* EdgeClassOf(const Snap* snap)
{
    return snap->snapClass ? snap->snapClass->edgeClass : nullptr;
}

// The group members, taken before any of them changes.
std::vector<Snapper*> GroupMembers(Snapper* obj)
{
    // Stays empty when there is no group set; the set itself is freed here, so callers own only
    // the vector.
    std::vector<Snapper*> members;
    pseq* set = GetGroupSet(obj, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++)
        members.push_back(static_cast<Snapper*>(GetPSeq(set, i)));
    if (set) DeleteSeq(set);
    return members;
}

void CallEdgeSlot(Snapper* obj, int32_t slot, Snapper* other)
{
    auto fn = reinterpret_cast<intptr_t (*)(Snapper*, Snapper*)>(ClassSlots(ObjClass(obj))[slot]);
    if (fn) fn(obj, other);
}

}  // namespace

int32_t InsertEdges(Snapper* obj)
{
    if (!obj || !IsAlive(obj) || !obj->klass) return 0;
    for (Snapper* member : GroupMembers(obj))
        if (IsFullyAlive(member)) InsertObjEdges(member);
    return 0;
}

void InsertObjEdges(Snapper* obj)
{
    if (!obj || IsInDeadpool(obj)) return;
    // Snaps are collected first because each insertion connects one and so can change the states
    // tested here.
    std::vector<Snap*> wanting;
    for (Snap* s = obj->snap; s; s = s->next)
        if ((s->flags & kSnapInsertEdge) && IsFreeForEdge(s) && EdgeClassOf(s))
            wanting.push_back(s);
    for (Snap* s : wanting) InsertEdgeAtSnap(obj, s);
}

Snapper* InsertEdgeAtSnap(Snapper* obj, Snap* snap)
{
    // The snap has its partner or its edge already.
    Snapper* there = GetSnapConnectRaw(obj, snap);
    // A partner already in the deadpool does not block a new edge.
    if (there && !IsInDeadpool(there)) return nullptr;
    View* view = GetObjView(obj);
    if (!view) return nullptr;
    SnapperClass* edgeClass = EdgeClassOf(snap);
    Snapper* edge = NewEdgeSnapper(edgeClass, GetDisplayLayer(obj));
    if (!edge) return nullptr;
    // fmod keeps the sign of its argument, so the next line lifts negatives into range: -π/2
    // becomes 3π/2, while 5π/2 has already become π/2.
    double rot = std::fmod(obj->rot + snap->snapClass->value + snap->rot, kTwoPi);
    if (rot < 0) rot += kTwoPi;
    PointValue p = TransformObjPos(obj, snap->p);
    InsertAndShow(view, edge, p, rot);
    ConnectSnap(obj, edge, snap, snap->snapClass->group);
    CallEdgeSlot(obj, kSlotNewEdge, edge);
    CallEdgeSlot(edge, kSlotInsertedAsEdge, obj);
    Invalidate3DObj(edge);
    return edge;
}

void RemoveGroupEdges(Snapper* obj)
{
    if (!obj || !IsAlive(obj) || !obj->klass) return;
    for (Snapper* member : GroupMembers(obj))
        if (IsFullyAlive(member)) RemoveEdges(member);
}

void RemoveEdges(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return;
    // The owner is tested again on each pass, since removing an edge may take it along. Unlike
    // insertion, kSnapInsertEdge is not required here.
    for (Snap* s = obj->snap; s && IsFullyAlive(obj); s = s->next)
        if (IsFreeForEdge(s) && EdgeClassOf(s)) DeleteEdgeAtSnap(obj, s);
}

void DeleteEdgeAtSnap(Snapper* obj, Snap* snap)
{
    Snapper* edge = GetSnapConnectRaw(obj, snap);
    if (edge && IsFullyAlive(edge)) PutInDeadpool(edge, 1);
    // The like snaps are free again: they keep no saved group.
    EnumSym group = GetSnapClassGroup(snap);
    double rot = snap->rot;
    // Runs even if no edge was found, and covers every snap of the same group and angle, including
    // the given one.
    for (Snap* s = obj->snap; s; s = s->next)
        if (GetSnapClassGroup(s) == group && IsConnectAngleEqual(s->rot, rot))
            s->saveGroup = &zg::none;
}
