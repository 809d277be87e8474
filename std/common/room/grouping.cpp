// Grouping a room with its members through connectors.
#include "std/common/room/grouping.h"

#include <cmath>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/room/components.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"

namespace {

// Joins a room to the object groups inside it by drawing connector lines, and takes those joins
// apart again. GroupRoomComponents picks one member for each separate group, finds that group's
// drawing attach point nearest to the room's connect point and has AddRoomConnector put a line
// between them. The connection group RoomConnect on the room's side is what marks such a line, and
// both UngroupRoomComponents and IsRoomGrouped find the lines by it.
constexpr double kTwoPi = 6.283185307179586;
// Connectors are drawing lines: the layer of drawn lines.
constexpr int32_t kConnectorLayer = 1;

// Takes ownership of the set and deletes it, so the caller must not use it afterwards. Null gives
// an empty list, and members no longer fully alive are dropped.
std::vector<Snapper*> SetMembers(pseq* set)
{
    std::vector<Snapper*> members;
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(m)) members.push_back(m);
    }
    if (set) DeleteSeq(set);
    return members;
}

// Every snapper reached through the object's connections, broken ones too.
std::vector<Snapper*> GroupOf(Snapper* obj) { return SetMembers(GetGroupSet(obj, 1, 0)); }

bool TakesDraw(const Attach* attach)
{
    return AttachKindOf(attach) == kAttachPoint &&
           (attach->type == &zt::Draw || attach->type == &zt::any);
}

PointValue ConnectPoint(Snapper* room)
{
    return TransformAttach(room, &StdCommonZname::RoomConnect);
}

// The objects connected at the room's connect point.
std::vector<Snapper*> RoomConnectors(Snapper* room)
{
    std::vector<Snapper*> found;
    // The walk starts at the second node of the list, since the first is passed over as its head;
    // an object without a list yields nothing.
    for (Connect* c = GetObjConnects(room) ? GetObjConnects(room)->next : nullptr; c; c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (c->zgroup == &StdCommonZgroup::RoomConnect && other && IsFullyAlive(other))
            found.push_back(other);
    }
    return found;
}

}  // namespace

// Searches the whole group of the object, not just the object itself, so the result may belong to
// another member. When nothing fits it returns null and the distance is 0, so callers must test
// the pointer rather than the distance.
Attach* FindNearestDrawAttach(Snapper* obj, PointValue p, double* distance)
{
    Attach* best = nullptr;
    double bestDistance = 0;
    for (Snapper* m : GroupOf(obj)) {
        if (IsEdge(m)) continue;
        for (Attach* a = m->attach; a; a = a->next) {
            if (!TakesDraw(a)) continue;
            const double d = GetDistance(TransformObjPos(m, GetAttachPointPos(a)), p);
            // The tolerance makes the first of equally near points win: for distances 120, 80 and
            // 80 the second is kept, and rounding noise cannot change the choice.
            if (!best || d < bestDistance - 1e-10) {
                best = a;
                bestDistance = d;
            }
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

// Records no undo state for the two objects it connects; the caller does that first, as
// GroupRoomComponents does.
Snapper* AddRoomConnector(Snapper* room, Attach* attach)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonDraw", "Connector"));
    if (!klass || !room || !attach || !attach->obj) return nullptr;
    const PointValue a = ConnectPoint(room);
    const PointValue b = TransformObjPos(attach->obj, GetAttachPointPos(attach));
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    // atan2 gives values from -pi to pi, and negative ones are moved up a full turn: for b
    // straight below a at (0, -100) from (0, 0), -1.571 becomes 4.712.
    if (angle < 0) angle += kTwoPi;
    Snapper* connector = NewSnapper(klass, kConnectorLayer);
    if (!connector) return nullptr;
    PutProp(connector, &zp::RoomConnected, 1);
    PutRealProp(connector, &zcs::width, GetDistance(a, b));
    // Set only while the line is being placed and connected, and removed again below.
    PutProp(connector, &zp::AutoInserted, 1);
    AutoInsertAtPos(connector, a, angle);
    RefreshObj(connector, [&] { ReshapeObj(connector); });
    if (Snap* left = FindSnap(connector, &zn::left))
        ConnectSnap(connector, room, left, &StdCommonZgroup::RoomConnect);
    if (Snap* right = FindSnap(connector, &zn::right)) {
        // An attach point without a connection group of its own falls back to the default one.
        EnumSym group = GetAttachZGroup(attach);
        ConnectSnap(connector, attach->obj, right, group ? group : &zg::dflt);
    }
    RemovePropIfAny(connector, &zp::AutoInserted);
    SnapStationary(connector);
    return connector;
}

void GroupRoomComponents(Snapper* room)
{
    if (!room || !IsAnyRoom(room)) return;
    const PointValue p = ConnectPoint(room);
    // The room's own group (what is joined to it already) gets no connector.
    std::vector<Snapper*> excluded = GroupOf(room);
    auto isExcluded = [&](Snapper* m) {
        for (Snapper* e : excluded)
            if (e == m) return true;
        return false;
    };
    std::vector<Snapper*> groups;
    for (Snapper* m : GetSetMembers(GetRoomSet(room))) {
        if (!IsFullyAlive(m) || IsEdge(m) || isExcluded(m) || IsAnyRoom(m)) continue;
        // Excluding the whole group at its first member gives one connector for each group: with A
        // and B connected and C alone, A is taken, B is skipped and C is taken, so two lines
        // result.
        for (Snapper* g : GroupOf(m)) excluded.push_back(g);
        groups.push_back(m);
    }
    // A separate pass, because each new connector merges a group with the room's and would change
    // what GroupOf returns during the selection above. A group without a suitable attach point is
    // passed over.
    for (Snapper* m : groups) {
        Attach* attach = FindNearestDrawAttach(m, p, nullptr);
        if (attach && IsFullyAlive(attach->obj)) {
            UndoChangeObj(room);
            UndoChangeObj(attach->obj);
            AddRoomConnector(room, attach);
        }
    }
    // The connectors were put in as new objects: the room is the selection again, as before.
    SetSelectObj(room, nullptr);
    HighlightObjectRoom(room);
}

void UngroupRoomComponents(Snapper* room)
{
    if (!room || !IsAnyRoom(room)) return;
    // Works on a collected list, since disconnecting changes the connection list that
    // RoomConnectors walks.
    for (Snapper* other : RoomConnectors(room)) {
        UndoChangeObj(room);
        UndoChangeObj(other);
        DisconnectPair(other, room);
    }
}

int32_t IsRoomGrouped(Snapper* obj)
{
    // A label answers for its room; a label without one becomes null here and yields 0.
    if (IsAreaRoomTextField(obj)) obj = GetTextFieldRoom(obj);
    if (!obj || !IsAnyRoom(obj)) return 0;
    return RoomConnectors(obj).empty() ? 0 : 1;
}
