// Area rooms' components, highlighting and the area-room cache.
#include "std/common/room/components.h"

#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"

namespace {

HashSet* gAreaRooms = nullptr;
Curve* gOutline = nullptr;  // the outline of the room being searched, while the search runs
// While a search runs, per object: whether its connected group has a member inside the room,
// and whether the group was handed the room in this search. Nothing moves or connects during a
// search, so each group is walked once or twice, not once per member.
enum GroupState : uint8_t { kGroupOutside, kGroupInside, kGroupHanded };
std::unordered_map<const Snapper*, GroupState>* gGroups = nullptr;
const Snapper* gSearched = nullptr;  // the room those answers are about

bool gSearchedIsArea = false;
// The last class asked whether it is a room's during a search: a plan has few classes and many
// objects of each.
const void* gLastClass = nullptr;
bool gLastClassIsRoom = false;

std::unordered_map<const Snapper*, GroupState>* GroupsOf(const Snapper* room)
{
    return room == gSearched ? gGroups : nullptr;
}

bool IsRoomObj(const Snapper* obj)
{
    if (!gGroups) return IsAnyRoom(obj) != 0;
    if (!IsFullyAlive(obj)) return false;
    if (obj->klass != gLastClass) {
        gLastClass = obj->klass;
        gLastClassIsRoom = IsAnyRoom(obj) != 0;
    }
    return gLastClassIsRoom;
}
int32_t (*gDragging)() = nullptr;

constexpr double kArcRes = 0.1;

intptr_t Key(const Snapper* obj) { return reinterpret_cast<intptr_t>(obj); }

Snapper* SnapperProp(const Snapper* obj, EnumSym symbol)
{
    return obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, symbol)) : nullptr;
}

bool IsDragInProgress() { return gDragging ? gDragging() != 0 : GetAnimation() != nullptr; }

PointValue BoxCentre(Snapper* obj) { return GetRectCenter(GetObjBoundBox(obj)); }

bool IsInside(const Curve* outline, PointValue c)
{
    return outline && IsPointInsideCurve(outline, c) != 0;
}

void CallHighlight(Snapper* obj, int32_t on)
{
    if (auto highlight = ObjSlot<int32_t (*)(Snapper*, int32_t)>(obj, kBasicHighlight))
        highlight(obj, on);
}

void SetOrClearRoomComponent(Snapper* obj, Snapper* room, HashSet* toClear)
{
    Snapper* r = GetObjRoom(obj);
    if (r == room && !IsInAreaRoom(obj, room)) {
        PutHashSet(toClear, Key(obj));
    } else if (!r && (IsInAreaRoom(obj, room) || IsGroupInAreaRoom(obj, room))) {
        // A group handed the room once in this search has nothing more to take: its members
        // left without it lie outside.
        auto* groups = GroupsOf(room);
        if (groups) {
            auto known = groups->find(obj);
            if (known != groups->end() && known->second == kGroupHanded) return;
        }
        std::vector<Snapper*> group;
        SetGroupRoom(room, obj, groups ? &group : nullptr);
        // Only the members left without a room can come here again.
        if (groups && group.size() > 1)
            for (Snapper* m : group)
                if (!GetObjRoom(m)) (*groups)[m] = kGroupHanded;
    }
}

void ClearRoomComponents(HashSet* set)
{
    if (set->count < 1) return;
    for (Snapper* m : GetSetMembers(set)) ClearGroupRoom(m);
    ClearHashSet(set);
    // Groups that lost the room may take it again.
    if (gGroups)
        for (auto& [obj, state] : *gGroups)
            if (state == kGroupHanded) state = kGroupInside;
}

// The time check of a pass: true when the pass must end.
bool TimeIsUp(double t0, int pass)
{
    const double elapsed = GetTimeMs() - t0;
    if (elapsed - kRoomSearchLimitMs < 1e-10 || !IsDragInProgress()) return false;
    if (IsDeveloper())
        zprintf(pass == 1 ? "StdCommonRoomFindAndSetRoomComponents (1): Time limit %g is up, %g, "
                            "for interactivity\n"
                          : "   StdCommonRoomFindAndSetRoomComponents (2): Time limit %g is up, "
                            "%g, for interactivity\n",
                kRoomSearchLimitMs, elapsed);
    return true;
}

}  // namespace

int32_t IsAreaRoomTextField(const Snapper* obj)
{
    return IsStdInstanceOf(obj, "AreaRoomTextField") ? 1 : 0;
}

Snapper* GetTextFieldRoom(const Snapper* obj)
{
    return IsAreaRoomTextField(obj) ? SnapperProp(obj, &StdCommonProp::OwnerRoom) : nullptr;
}

Snapper* GetSelectedRoom()
{
    Snapper* obj = GetSelectObj();
    if (!obj || IsAnyRoom(obj)) return obj;
    if (IsAreaRoomTextField(obj)) return GetTextFieldRoom(obj);
    return nullptr;
}

Curve* MakeRoomOutline(Snapper* room)
{
    Graph* path = room ? GetObjGraphNode(room, &gd::GPath) : nullptr;
    Curve* curve = path ? NewCurveFromGraph(path, kArcRes) : nullptr;
    return curve ? TransformCurveBySnapper(curve, room) : nullptr;
}

int32_t IsInAreaRoom(Snapper* obj, Snapper* room)
{
    if (!obj || !room || obj == room || IsRoomObj(obj)) return 0;
    if (room == gSearched ? !gSearchedIsArea : !IsAreaRoom(room)) return 0;
    const PointValue c = BoxCentre(obj);
    if (gOutline) return IsInside(gOutline, c) ? 1 : 0;
    Curve* outline = MakeRoomOutline(room);
    const bool inside = IsInside(outline, c);
    DeleteCurve(outline);
    return inside ? 1 : 0;
}

int32_t IsGroupInAreaRoom(Snapper* obj, Snapper* room)
{
    if (!obj) return 0;
    auto* groups = GroupsOf(room);
    if (groups)
        if (auto known = groups->find(obj); known != groups->end())
            return known->second != kGroupOutside ? 1 : 0;
    bool any = false;
    pseq* set = GetConnectedSet(obj, 1, 1, 0, 1);
    for (int i = set ? set->first : 0; set && i <= set->last && !any; i++) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(m) && IsInAreaRoom(m, room)) any = true;
    }
    if (groups) {
        const GroupState state = any ? kGroupInside : kGroupOutside;
        (*groups)[obj] = state;
        for (int i = set ? set->first : 0; set && i <= set->last; i++)
            (*groups)[static_cast<Snapper*>(set->cells[i])] = state;
    }
    if (set) DeleteSeq(set);
    return any ? 1 : 0;
}

void StdCommonRoomFindAndSetRoomComponents(Snapper* room)
{
    if (!room || !IsFullyAlive(room)) return;
    const double t0 = GetTimeMs();
    RectValue box = GetObjBoundBox(room);
    box = MakeRect(box.x - 0.1, box.y - 0.1, box.width + 0.2, box.height + 0.2);
    HashSet* candidates = NewHash(16);
    HashSet* toClear = NewHash(16);
    View* view = GetObjView(room);
    if (view) GetGridObjsInRect(view, candidates, box);
    DeleteCurve(gOutline);
    gOutline = MakeRoomOutline(room);
    std::unordered_map<const Snapper*, GroupState> groups;
    gGroups = &groups;
    gSearched = room;
    gSearchedIsArea = IsAreaRoom(room) != 0;
    gLastClass = nullptr;
    // The answers live on this stack: an unwind through the search must not leave them behind.
    struct Forget {
        ~Forget()
        {
            gGroups = nullptr;
            gSearched = nullptr;
            gLastClass = nullptr;
        }
    } forget;
    for (Snapper* m : GetSetMembers(GetRoomSet(room))) {
        if (!IsFullyAlive(m)) continue;
        if (TimeIsUp(t0, 1)) break;
        if (IsRoomObj(m)) continue;
        SetOrClearRoomComponent(m, room, toClear);
        RemoveHashSet(candidates, Key(m));
    }
    ClearRoomComponents(toClear);
    for (Snapper* c : GetSetMembers(candidates)) {
        if (TimeIsUp(t0, 2)) break;
        if (IsFullyAlive(c)) SetOrClearRoomComponent(c, room, toClear);
    }
    ClearRoomComponents(toClear);
    HighlightRoom(room, 1);
    DeleteCurve(gOutline);
    gOutline = nullptr;
    DeleteHash(candidates);
    DeleteHash(toClear);
}

void SetRoomSearchDragTest(int32_t (*dragging)()) { gDragging = dragging; }

void RoomAfterMoveHook(Snapper* obj, PointValue) { FindObjectRoom(obj); }

void HighlightRoom(Snapper* room, int32_t on)
{
    if (!room || !IsFullyAlive(room)) return;
    CallHighlight(room, on);
    if (Snapper* label = SnapperProp(room, &StdCommonProp::TextField)) {
        // A room is never lost for its label: one that died is made anew.
        if (!IsFullyAlive(label)) {
            RemoveProp(room, &StdCommonProp::TextField);
            label = MakeAreaRoomLabel(room);
        }
        if (label) CallHighlight(label, on);
    }
    for (Snapper* m : GetSetMembers(GetRoomSet(room)))
        if (IsFullyAlive(m)) CallHighlight(m, on);
}

int32_t HasRoomConnector(const Snapper* obj)
{
    if (!obj) return 0;
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c;
         c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (other && IsFullyAlive(other) && GetPropOrNil(other, &zp::RoomConnected)) return 1;
    }
    return 0;
}

void HighlightObjectRoom(Snapper* obj)
{
    if (!obj || IsRoomMarker(obj)) return;
    Snapper* r = GetObjRoom(obj);
    if (!r) r = GetTextFieldRoom(obj);
    for (Snapper* q : GetSetMembers(GetAreaRoomCache()))
        if (q != r && IsFullyAlive(q)) HighlightRoom(q, 0);
    if (IsAreaRoom(r)) HighlightRoom(r, 1);
}

void UnhighlightObjectRoom(Snapper* obj)
{
    if (!obj || IsAreaRoom(obj)) return;
    Snapper* r = GetObjRoom(obj);
    if (IsAreaRoom(r)) HighlightRoom(r, 0);
}

void RebuildAnyRoom(Snapper* room)
{
    if (!room || !IsFullyAlive(room)) return;
    if (IsAreaRoom(room)) {
        Snapper* label = SnapperProp(room, &StdCommonProp::TextField);
        if (!label || !IsFullyAlive(label)) return;
        if (auto update = ObjSlot<void (*)(Snapper*)>(room, kStdUpdateStateChange)) update(room);
        RefreshObj(label, [&] { ReshapeObj(label); });
        return;
    }
    RefreshObj(room, [&] { ReshapeObj(room); });
}

HashSet* GetAreaRoomCache()
{
    if (gAreaRooms) return gAreaRooms;
    gAreaRooms = NewHash(8);
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next)
        if (e->link && IsAreaRoom(e->link->obj)) PutHashSet(gAreaRooms, Key(e->link->obj));
    return gAreaRooms;
}

void AddAreaRoomToCache(Snapper* room)
{
    InitHash(&gAreaRooms, 8);
    PutHashSet(gAreaRooms, Key(room));
}

void RemoveAreaRoomFromCache(Snapper* room)
{
    if (!gAreaRooms) return;
    RemoveHashSet(gAreaRooms, Key(room));
    if (gAreaRooms->count == 0) ResetAreaRoomCache();
}

void ResetAreaRoomCache()
{
    if (gAreaRooms) DeleteHash(gAreaRooms);
    gAreaRooms = nullptr;
}
