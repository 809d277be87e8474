// The room-clearing marker and the no-position marks.
#include "std/common/room/roomclear.h"

#include <algorithm>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/price.h"
#include "std/common/classkit.h"
#include "std/common/room/components.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"
#include "std/common/text/quenbytext.h"

namespace {

// Runs the RoomClear marker, which takes the group it is attached to out of its rooms and keeps it
// out. Connecting marks the members with a NoPos property pointing at the marker and lists them in
// the marker's NoPosSet; FindObjectRoom gives no area room to an object so marked. Disconnecting
// removes the marks and searches again, and UpdateNoPosGroup brings marks and set into line when
// the group changes. InitRoomClearClass puts the handlers into the class's slots, and several of
// them finish by calling the parent class's handler.
constexpr double kPi = 3.141592653589793;

// Above zero while RemoveSelf runs from a drop, so a drop arriving during the removal does not
// start another. gDisconnectGuard does the same for disconnections.
int32_t gDropGuard = 0;
int32_t gDisconnectGuard = 0;

SnapperClass* Parent() { return GetObjCursorClass(); }

// The slot is cast without a check: Fn must match the signature the slot is used with. The result
// can be null where the parent leaves the slot empty.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// Dead members are dropped here, so callers need no test of their own. With multiSelect 1 the
// group also follows the multiple selection.
std::vector<Snapper*> Members(Snapper* obj, int32_t multiSelect)
{
    std::vector<Snapper*> members;
    pseq* set = GetConnectedSet(obj, 1, 0, multiSelect, 1);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(m)) members.push_back(m);
    }
    if (set) DeleteSeq(set);
    return members;
}

HashSet* NoPosSet(const Snapper* holder)
{
    return reinterpret_cast<HashSet*>(GetPropOrNil(holder, &zp::NoPosSet));
}

bool IsRoomClear(const Snapper* obj)
{
    return obj && IsFullyAlive(obj) && IsStdInstanceOf(obj, "RoomClear");
}

// The class's own answer comes first; counting connections is the fallback for a class without
// that slot.
bool IsLonely(Snapper* obj)
{
    auto lonely = ObjSlot<int32_t (*)(Snapper*)>(obj, kBasicIsLonely);
    return lonely ? lonely(obj) != 0 : CountConnects(obj) == 0;
}

// Builds a new graph at each call, because the class and the objects need two separate ones at a
// time. The leader starts with zero length, and without the resource the text is "NoRoom".
Graph* ClearGraph()
{
    Graph* graph = NewGraph();
    const char* text = GetRs("StdCommon", "NoRoom");
    AddGText(graph, 0.12, text ? text : "NoRoom", 0, 0, 1, 1, 0, &gd::Text);
    Graph* leader = AddGVector(graph, 0, 0, 0, 0, &gd::Vector);
    SetGraphLineWidth(leader, 18);
    SetGraphLineType(leader, 0);
    return graph;
}

// Builds a chain of three handles, each linked to the one before. With no previous chain the new
// head is returned, as for the class; otherwise the reshape is begun first and the existing head
// is returned. If the handle class is missing, previous comes back untouched.
Snap* ClearSnaps(Snap* previous, PointValue textPos)
{
    auto* handles = static_cast<SnapClass*>(GetClass("StdCommon", "QuenbyTextSnapClass"));
    if (!handles) return previous;
    if (previous) BeginSnapReshape(previous);
    Snap* none = NewSnapXY("StdCommon", handles, nullptr, 0, 0, 0, nullptr, &zn::none);
    PutSnapShowSymbol(none, 1);
    PutSnapActive(none, 0);
    Snap* anchor =
        NewSnapXY("StdCommon", handles, none, 0, 0, 0, &zt::Draw, &StdCommonZname::QuenbyTextSnap);
    PutSnapShowSymbol(anchor, 1);
    Snap* text = NewSnapXY("StdCommon", handles, anchor, textPos.x, textPos.y, kPi,
                           &StdCommonSnap::QuenbyText, &StdCommonZname::QuenbyText);
    PutSnapZGroup(text, &StdCommonZgroup::QuenbyText);
    PutSnapShowSymbol(text, 1);
    return previous ? previous : none;
}

void ReshapeClear(Snapper* marker)
{
    const PointValue pos = GetPointPropOrZero(marker, &StdCommonProp::QuenbyTextPos);
    PutObjGraphs(marker, ClearGraph(), ClearGraph());
    ClearSnaps(marker->snap, pos);
    InvalidateBoundBox(marker);
    // Comes last because the graphs and handles have just been rebuilt, with the text back at its
    // starting place.
    PlaceQuenbyText(marker, pos);
}

void RemoveSelf(Snapper* marker, int32_t* guard)
{
    (*guard)++;
    PutInDeadpool(marker, 1);
    (*guard)--;
}

void ClearDrop(Snapper* marker, PointValue p)
{
    // Dropped where it snapped to nothing, it goes at once.
    if (IsLonely(marker) && !GetAnimateAttach() && gDropGuard < 1) {
        RemoveSelf(marker, &gDropGuard);
        return;
    }
    // Reached when the marker is connected, an attach is being animated, or a removal is already
    // running.
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(marker, p);
}

void ClearConnected(Snapper* marker, Snapper* other)
{
    // Filled before it is stored on the marker. If a member was already marked by this marker,
    // releasing the old mark takes it out of the old set and not out of this one.
    HashSet* set = NewHash(5);
    for (Snapper* q : Members(marker, 1)) {
        if (q == marker || IsStdInstanceOf(q, "RoomDistr")) continue;
        PutObjProp(q, &zp::NoPos, marker);
        PutHashSet(set, reinterpret_cast<intptr_t>(q));
    }
    RemovePropIfAny(marker, &zp::NoPosSet);
    PutProp(marker, &zp::NoPosSet, reinterpret_cast<intptr_t>(set));
    if (Attach* attach = GetAnimateAttach()) ClearGroupRoomEx(attach->obj, 0);
    // The room is tested again for each member, since clearing one can already have cleared the
    // others of its group.
    for (Snapper* q : GetSetMembers(set))
        if (GetObjRoom(q)) ClearGroupRoomEx(q, 0);
    InvalidatePrice();
    if (auto parent = ParentSlot<void (*)(Snapper*, Snapper*)>(kStdConnected))
        parent(marker, other);
}

void ClearDisconnected(Snapper* marker, Snapper* other, Snap* snap)
{
    if (other && IsFullyAlive(other))
        for (Snapper* q : Members(other, 1)) {
            // The mark must go first: FindObjectRoom assigns no area room to an object that still
            // has NoPos.
            RemovePropIfAny(q, &zp::NoPos);
            FindObjectRoom(q);
        }
    InvalidatePrice();
    // The text returns to the marker's origin, so the next connection does not start from the old
    // offset.
    PutPointProp(marker, &StdCommonProp::QuenbyTextPos, 0, 0);
    if (IsLonely(marker) && gDisconnectGuard <= 0) RemoveSelf(marker, &gDisconnectGuard);
    if (auto parent = ParentSlot<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(marker, other, snap);
}

int32_t ClearDoSnap(Snapper* marker, PointValue p, const SnapAngle* placement)
{
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    // A marker needs an object to hold on to, and one that rooms affect. A group takes one
    // RoomClear at most; the marker itself is exempt, so it can snap again within its own group.
    bool refuse = !owner || GetPropOrNil(owner, &StdCommonProp::IsUnaffectedByRooms);
    if (!refuse)
        for (Snapper* m : Members(owner, 0))
            if (IsRoomClear(m) && m != marker) refuse = true;
    if (refuse) {
        ObjSlot<void (*)(Snapper*, PointValue)>(marker, kStdDontSnap)(marker, p);
        return 0;
    }
    return ParentSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap)(marker, p,
                                                                                       placement);
}

void ClearAnimateText(Snapper* marker, PointValue p, double)
{
    // Turns the drawing point into the marker's own coordinates by undoing the rotation about its
    // origin and then subtracting the origin. For a marker at (2,1) without rotation, the point
    // (5,5) becomes (3,4).
    const PointValue local = SubPoint(RotatePoint(p, marker->p, -marker->rot), marker->p);
    AnimateReshaped(marker);
    PlaceQuenbyText(marker, local);
    if (IsAnimating(marker)) ReloadAnimateShape(marker);
}

Graph* ClearToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    AddGPixmap(graph, 0, 0, 1, 1, "#238", &gd::None, 1, 0);
    return graph;
}

void EnrolInHolder(Snapper* holder, Snapper*)
{
    // A holder without a NoPosSet has no marks to keep up. The joining object is not needed,
    // because the whole group is read again.
    if (holder && IsFullyAlive(holder) && NoPosSet(holder)) UpdateNoPosGroup(holder);
}

}  // namespace

// New members are taken from the group without multiple selection, while leavers are judged
// against the group with it, so a member joined just by selection is not added but keeps its mark.
// With A and B in the set and a group of B and C, C is marked and A released.
void UpdateNoPosGroup(Snapper* holder)
{
    HashSet* s = NoPosSet(holder);
    if (!s) return;
    for (Snapper* m : Members(holder, 0))
        if (!IsInHashSet(s, reinterpret_cast<intptr_t>(m))) {
            PutHashSet(s, reinterpret_cast<intptr_t>(m));
            PutObjProp(m, &zp::NoPos, holder);
        }
    const std::vector<Snapper*> group = Members(holder, 1);
    // Collected first, because removing NoPos or the set entry changes the set being read.
    std::vector<Snapper*> left;
    for (Snapper* m : GetSetMembers(s))
        if (IsFullyAlive(m) && std::find(group.begin(), group.end(), m) == group.end())
            left.push_back(m);
    for (Snapper* m : left) {
        // Unmarked before the move hook runs, so the mark does not stand in the way of a new room.
        RemovePropIfAny(m, &zp::NoPos);
        RoomAfterMoveHook(m, m->p);
        RemoveHashSet(s, reinterpret_cast<intptr_t>(m));
    }
    for (Snapper* m : group) RoomAfterMoveHook(m, m->p);
    // Follows the hook calls, so it works from the room the holder has by then.
    ClearGroupRoom(holder);
}

void RegisterNoPosUpdates()
{
    // Replaces one hook and writes the rest back unchanged.
    ObjCursorHooks hooks = GetObjCursorHooks();
    hooks.enrolInPosHolder = &EnrolInHolder;
    SetObjCursorHooks(hooks);
}

void InitRoomClearClass()
{
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "RoomClear", Parent(), ClearGraph(), ClearGraph());
    SetClassOwnGraphs(klass);
    PutPointProp(klass, &StdCommonProp::QuenbyTextPos, 0, 0);
    PutProp(klass, &zp::NoPosSet, 0);
    // A null previous chain makes ClearSnaps build a new one, which becomes the class's handles.
    PutClassSnaps(klass, ClearSnaps(nullptr, MakePoint(0, 0)), 0.6, nullptr);
    SetStdSlot(klass, kStdDrop, &ClearDrop);
    SetStdSlot(klass, kStdConnected, &ClearConnected);
    SetStdSlot(klass, kStdDisconnected, &ClearDisconnected);
    SetStdSlot(klass, kStdDoSnap, &ClearDoSnap);
    SetStdSlot(klass, kStdAnimateText, &ClearAnimateText);
    SetStdSlot(klass, kStdToolboxShape, &ClearToolboxShape);
    SetStdSlot(klass, kStdReshape, &ReshapeClear);
}
