// Room distribution with number tags.
#include "std/common/room/distr.h"

#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/room/components.h"
#include "std/common/room/marker.h"
#include "std/common/room/room.h"
#include "std/common/room/roomtext.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

// Lets the user click object groups into a room with a cursor tag that renews itself after each
// drop. StartRoomDistribution hangs a tag on the pointer, carrying the room and its text as
// properties; the slots set in InitRoomDistrClass then steer it until a release reaches
// DropRoomDistr, which assigns the group, closes the undo step and starts the next tag. The loop
// ends when the pointer leaves the drawing or the room is no longer alive. Work on the tag itself
// is kept out of the undo history through OutsideUndo.
ZR_SOURCE_NAME("std/common/room/distr");

namespace {

// Tags live on the layer of placed markings.
constexpr int32_t kTagLayer = 4;
constexpr size_t kTagTextBuffer = 500;

SnapperClass* Parent() { return GetObjCursorClass(); }

template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// Null once the room is dead or the property has been removed, so callers need no separate check
// that it is alive.
Snapper* TagRoom(const Snapper* tag)
{
    auto* room = reinterpret_cast<Snapper*>(GetPropOrNil(tag, &zp::Room));
    return room && IsFullyAlive(room) ? room : nullptr;
}

Graph* TagGraph(const char* text)
{
    std::string shown = text ? text : "";
    // The resource text goes in front of the room text unless the preference is 1; without the
    // resource the literal "RoomNr" is used.
    if (GetPrefINT("StdCommon", "NoRoomHeaders") != 1) {
        const char* nr = GetRs("StdCommon", "RoomNr");
        shown = std::string(nr ? nr : "RoomNr") + shown;
    }
    // The limit counts a closing zero: 499 characters pass unchanged, while 500 or more are
    // reported and cut to 499.
    if (shown.size() >= kTagTextBuffer) {
        ZR_ERROR("ERROR", "mSafeSPrintf: buffer overwrite, size %d written '%s'",
                 static_cast<int>(kTagTextBuffer), shown.c_str());
        shown.resize(kTagTextBuffer - 1);
    }
    Graph* graph = NewGraph();
    Graph* node = NewGText(MakePoint(0, 0), kRoomTextHeight, MakeFont(1, 1, 0), shown.c_str());
    PutGraphId(node, &gd::Text);
    AppendGraph(graph, node);
    return graph;
}

// Null builds the snap for the class itself; an existing tag passes its own snap, which is
// reshaped and returned, so the tag keeps the same snap object.
Snap* TagSnaps(Snap* previous)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap =
        NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, 0, &zt::Draw, &zn::none);
    PutSnapShowSymbol(snap, 1);
    PutSnapNoStationary(snap, 1);
    return previous ? previous : snap;
}

// Work that changes nothing undo should take back (the tag is no part of the drawing): a step
// it opened goes again, so that the next undo takes back the last drop.
template <class Work> void OutsideUndo(Work work)
{
    // Looked at before the work runs: a step that was already open belongs to someone else and
    // must survive, so only one opened by the work is discarded.
    const bool stepOpen = GetOpenUndoStep() != nullptr;
    work();
    if (!stepOpen && GetOpenUndoStep()) DiscardUndoStep();
}

void TagRelease(Snapper* tag, PointValue p) { DropRoomDistr(tag, p); }

// The tag lets go of its room, whose release hook would note the room in a new undo step.
void TagDeleteObj(Snapper* tag, int32_t mode)
{
    // Has to come before the parent's delete, while the tag still holds the room; removing the
    // property afterwards would be too late to keep the release hook out of the undo history.
    OutsideUndo([&] { RemovePropIfAny(tag, &zp::Room); });
    ParentSlot<void (*)(Snapper*, int32_t)>(kStdDeleteObj)(tag, mode);
}

void TagExit(Snapper* tag, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdExit)(tag, p);
    // Leaving the drawing ends the distribution: the room is selected again.
    Snapper* room = TagRoom(tag);
    auto select = room ? ObjSlot<void (*)(Snapper*, PointValue)>(room, kStdSelect) : nullptr;
    if (select) OutsideUndo([&] { select(room, room->p); });
}

// The parent's drag exit runs first, then the plain exit with its own parent call, so that leaving
// during a drag selects the room again as well.
void TagDragExit(Snapper* tag, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragExit)(tag, p);
    TagExit(tag, p);
}

// Deliberately empty: it replaces the parent's select slot, so selecting a tag has no effect.
void TagSelect(Snapper*, PointValue) { }

// Never onto another marker or a group joined to a room by a connector.
int32_t TagDoSnap(Snapper* tag, PointValue p, const SnapAngle* placement)
{
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    // A missing placement or attach point also counts as no owner; all these cases run the tag's
    // own "don't snap" slot and report 0.
    if (!owner || IsRoomMarker(owner) || HasRoomConnector(owner)) {
        ObjSlot<void (*)(Snapper*, PointValue)>(tag, kStdDontSnap)(tag, p);
        return 0;
    }
    return SnapToAttach(tag, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

void TagStateChange(Snapper* tag)
{
    ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)(tag);
    // A tag marked as dropped is removed at once, which is why StartRoomDistribution clears that
    // property before handing the tag to the cursor.
    if (IsDropped(tag)) PutInDeadpool(tag, 1);
}

}  // namespace

std::string GetRoomDistrText(const Snapper* room)
{
    // Level 4, the description, comes last on purpose. With level 3 empty and level 2 "Kitchen"
    // the result is "Kitchen", and levels 1 and 4 are not looked at.
    for (int32_t level : {3, 2, 1, 4}) {
        const char* text = GetRoomLevel(room, level);
        if (text && *text) return text;
    }
    const char* position = GetRs("StdCommon", "Position");
    return position ? position : "Position";
}

void RebuildRoomDistr(Snapper* tag)
{
    // The text comes from the tag's own property, not from the room, so it must be stored before
    // this call; a later change of the room shows only on the next tag.
    const char* text = reinterpret_cast<const char*>(GetPropOrNil(tag, &zp::RoomLev3));
    PutObjGraphs(tag, TagGraph(text ? text : ""), NewGraph());
    TagSnaps(tag->snap);
    InvalidateBoundBox(tag);
}

void StartRoomDistribution(Snapper* room, PointValue p)
{
    if (!room || !IsFullyAlive(room)) return;
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    SetHighlightedRoom(room);
    ClearSelectObj(w);
    // Whatever hangs on the pointer is let go before the new tag takes its place.
    ReleaseCursorObj(w);
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RoomDistr"));
    Snapper* tag = klass ? NewSnapper(klass, kTagLayer) : nullptr;
    if (!tag) return;
    PutObjProp(tag, &zp::Room, room);
    PutStrProp(tag, &zp::RoomLev3, GetRoomDistrText(room).c_str());
    RebuildRoomDistr(tag);
    PutProp(tag, &zcp::dropped, 0);
    PutCursorObj(w, tag);
    PutStatusText("");
    ReenterCursorObj(p);
    SetHighlightedRoom(room);
}

void DropRoomDistr(Snapper* tag, PointValue p)
{
    // Read before the tag is removed, because deleting the tag strips its room property; the local
    // pointer is what the restart at the end relies on.
    Snapper* room = TagRoom(tag);
    Attach* met = GetAnimateAttach();
    if (room && met && met->obj && IsFullyAlive(met->obj)) {
        Snapper* owner = met->obj;
        // The members are copied to a vector and the set is freed before anything changes, so that
        // deleting markers cannot disturb the walk. The tag itself is left out, and a null set
        // gives an empty group.
        pseq* set = GetConnectedSet(owner, 1, 0, 1, 1);
        std::vector<Snapper*> group;
        for (int i = set ? set->first : 0; set && i <= set->last; i++) {
            auto* m = static_cast<Snapper*>(set->cells[i]);
            if (m != tag && IsFullyAlive(m)) group.push_back(m);
        }
        if (set) DeleteSeq(set);
        // A group cleared of rooms takes the room: its marks and its clearing marker go.
        for (Snapper* m : group) {
            // Recorded before the property goes, so that undo brings the no-room mark back.
            UndoChangeObj(m);
            RemovePropIfAny(m, &zp::NoPos);
            if (IsStdInstanceOf(m, "RoomClear")) {
                UndoDeleteObj(m);
                PutInDeadpool(m, 1);
            }
        }
        SetGroupRoom(room, owner);
        InvalidatePrice();
    }
    // Reached also when the tag met nothing: no room is assigned, but the tag is still taken off
    // the cursor, its animation is cancelled and it is removed before the undo step closes.
    CanvasWindow* w = GetCurWindow();
    if (w && GetCursorObj(w) == tag) DropCursorObj(w);
    if (IsAnimating(tag)) CancelInsertAnimation(tag);
    PutInDeadpool(tag, 1);
    EndUndoStep();
    CommitUndoStep();
    // Started only after the commit, so that the new tag does not become part of the finished
    // drop's step.
    if (room && IsFullyAlive(room)) StartRoomDistribution(room, p);
}

void InitRoomDistrClass()
{
    // The class needs some graph and snap from the start; the empty text is replaced for each tag
    // by RebuildRoomDistr.
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "RoomDistr", Parent(), TagGraph(""), NewGraph());
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, TagSnaps(nullptr), 0.6, nullptr);
    SetStdSlot(klass, kStdDragRelease, &TagRelease);
    SetStdSlot(klass, kStdDragExit, &TagDragExit);
    SetStdSlot(klass, kStdSelect, &TagSelect);
    SetStdSlot(klass, kStdRelease, &TagRelease);
    SetStdSlot(klass, kStdExit, &TagExit);
    SetStdSlot(klass, kStdDoSnap, &TagDoSnap);
    SetStdSlot(klass, kStdUpdateStateChange, &TagStateChange);
    SetStdSlot(klass, kStdDeleteObj, &TagDeleteObj);
}
