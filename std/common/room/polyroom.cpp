// Poly room lines and poly rooms.
#include "std/common/room/polyroom.h"

#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/cloud/cloud.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/chainplace.h"
#include "std/common/room/components.h"
#include "std/common/room/polychain.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/room.h"
#include "std/common/room/roompopup.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

// Lets the user draw a room as a loop of lines and then keeps lines and room in step. The line's
// slots hand the placing to the chain functions with the shared gChain; when LineDrop finds the
// loop closed, CreatePolyRoom makes the room, and the room reads its corners back from the lines
// whenever it is reshaped. OwnerRoom leads from a line to its room, and VisibleLine decides what
// is drawn: the lines while the loop is open or a corner is dragged, the room's outline otherwise.
// A corner drag runs from CornerPress through CornerDrag to CornerRelease, with StretchPolyCorner
// doing the geometry.
ZR_SOURCE_NAME("std/common/room/polyroomline");

namespace {

constexpr double kPi = 3.141592653589793;

// Declared ahead because gChain stores its address.
void ReshapeLine(Snapper* line);

// The placing of loops, one for the program: a single loop is drawn at a time.
ChainPlacement gChain {ChainPlacement::kIdle, nullptr, 0, &ReshapeLine};
int32_t gDragCount = 0;  // the poly room's drag steps

SnapperClass* Parent() { return GetObjCursorClass(); }

template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// The line's end point in its own coordinates; a line without one ends at its origin.
PointValue LinePoint(const Snapper* line)
{
    return GetPointPropOrZero(line, &StdCommonProp::LinePoint);
}

// The base is the line's position and the end is stored relative to it. Moving a line therefore
// carries its end along, which StretchPolyCorner has to make up for.
PointValue BaseOf(const Snapper* line) { return line->p; }
PointValue EndOf(const Snapper* line) { return TransformObjPos(line, LinePoint(line)); }

// Null while the loop is still open. The room it names may no longer be alive, so callers that use
// the room test that first.
Snapper* OwnerOf(const Snapper* obj)
{
    return reinterpret_cast<Snapper*>(GetPropOrNil(obj, &StdCommonProp::OwnerRoom));
}

void Redisplay(Snapper* obj)
{
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

// Gathers the poly room lines out of the connected set or, without unbrokenOnly, out of the whole
// group set. They are copied to a vector and the sequence is deleted here, so a caller may reshape
// or delete lines while it goes through them. No set gives an empty vector.
std::vector<Snapper*> ChainLines(Snapper* obj, bool unbrokenOnly)
{
    std::vector<Snapper*> lines;
    pseq* set = unbrokenOnly ? GetConnectedSet(obj, 1, 0, 0, 1) : GetGroupSet(obj, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(m) && IsPolyRoomLine(m)) lines.push_back(m);
    }
    if (set) DeleteSeq(set);
    return lines;
}

// ---- The line ----

Graph* LineGraph(const Snapper* line)
{
    Graph* graph = NewGraph();
    if (line && !GetPropOrNil(line, &StdCommonProp::VisibleLine)) return graph;
    const PointValue end = line ? LinePoint(line) : MakePoint(0, 0);
    Graph* v = AddGVector(graph, 0, 0, end.x, end.y, &gd::None);
    SetGraphLineColorIndex(v, 21);
    SetGraphLineWidth(v, 18);
    if (!line || !IsDropped(line)) AddGCircle(graph, end.x, end.y, 0.06, &gd::None);
    return graph;
}

// Snaps and attaches are reshaped in place, so the returned heads are not needed. The last
// argument must stay true, as in InitPolyRoomLineClass, so that the line keeps the same attaches
// it was made with.
void ReshapeLine(Snapper* line)
{
    PutObjGraphs(line, LineGraph(line), NewGraph());
    MakeChainLineSnaps(line->snap, LinePoint(line));
    MakeChainLineAttaches(line->attach, LinePoint(line), true);
    InvalidateBoundBox(line);
}

intptr_t LineDragRelease(Snapper* line, PointValue p) { return ChainDragRelease(gChain, line, p); }

void LineRelease(Snapper* line, PointValue p)
{
    // Taken before ChainRelease, which may drop the line: afterwards a line just placed could not
    // be told from one clicked later.
    const bool wasDropped = IsDropped(line) != 0;
    ChainRelease(gChain, line, p);
    // A click on an edge selects the room. The click that closes the loop does not: the next
    // line already hangs on the pointer, and selecting the room would leave that line's drag
    // without an owner, which swallows every key (Escape, Ctrl+Z) that follows.
    Snapper* room = OwnerOf(line);
    if (wasDropped && room && IsFullyAlive(room)) {
        if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(room, kStdSelect))
            select(room, p);
        if (auto release = ObjSlot<void (*)(Snapper*, PointValue)>(room, kStdRelease))
            release(room, p);
    }
}

// How the loop ends, on the status line at every step while a line is in hand.
void Hint(Snapper* line)
{
    if (IsDropped(line)) return;
    if (const char* hint = GetRs("StdCommon", "PolyRoomLineInfo")) PutStatusText(hint);
}

void LineEnter(Snapper* line, PointValue p)
{
    ChainEnter(gChain, line, p);
    Hint(line);
}
void LineExit(Snapper* line, PointValue p) { ChainExit(gChain, line, p); }
void LineDontSnap(Snapper* line, PointValue p)
{
    ChainDontSnap(gChain, line, p);
    Hint(line);
}

int32_t LineDoSnap(Snapper* line, PointValue p, const SnapAngle* placement)
{
    Hint(line);
    return ChainDoSnap(gChain, line, p, placement);
}

void LineDrop(Snapper* line, PointValue p)
{
    // Taken before the flag is set below; it tells placing a line from moving one.
    const bool first = !IsDropped(line);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(line, p);
    // The drop flag is set after this slot: the circle at the end goes with the redisplay.
    PutProp(line, &zcp::dropped, 1);
    Redisplay(line);
    // A line dropped again stops at the first test, without touching the chain. A first drop into
    // a loop that is still open leaves gChain waiting for the next line. What gets past both has
    // closed the loop: the room is made and the chain ended.
    if (!first || HoldOpenChain(gChain, line, IsPolyRoomClosed(line))) return;
    CreatePolyRoom(line);
    EndChain(gChain);
}

// Deleting a line while a loop is open deletes that loop's lines; the group is walked before
// the deletion takes the connections away.
void LineDeleteObj(Snapper* line, int32_t mode)
{
    if (Snapper* pending = GiveUpChain(gChain, line)) {
        // Only the open loop goes: objects connected to its lines stay.
        std::vector<Snapper*> loop = ChainLines(pending, false);
        // Added by hand so that the pending line goes even if the group does not hold it. If it is
        // then in the list twice, the test for being fully alive is made afresh for each entry.
        // The line being deleted is left to the parent below, and lines that have an owner belong
        // to a finished room and stay.
        loop.push_back(pending);
        for (Snapper* m : loop)
            if (m != line && IsFullyAlive(m) && IsPolyRoomLine(m) && !OwnerOf(m))
                PutInDeadpool(m, 1);
    }
    ParentSlot<void (*)(Snapper*, int32_t)>(kStdDeleteObj)(line, mode);
}

// Only the corner handle stretches, and not while a live object is connected at the line's attach
// left.
intptr_t LineStretchable(Snapper* line, Snap* snap)
{
    if (!snap || GetSnapName(snap) != &zn::corner) return 0;
    Snapper* drawn = GetConnectByGroup(line, &zg::left);
    return drawn && IsFullyAlive(drawn) ? 0 : 1;
}

// A line's direction lies in its end point, so the object itself stays unturned.
void LineLimitRot(Snapper*, double* angle, double) { *angle = 0; }

Graph* LineToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    AddGPixmap(graph, 0, 0, 1, 1, "#236", &gd::None, 1, 0);
    return graph;
}

// Cuts the line loose at both ends and from the room, so that a corner can move without dragging
// the group along. Each break needs its LineMend: CornerPress mends when it refuses the stretch,
// CornerRelease when the drag is over.
void LineBreak(Snapper* line)
{
    BreakConnectsByGroup(line, &StdCommonZgroup::LineEnd);
    BreakConnectsByGroup(line, &StdCommonZgroup::LineBase);
    SafeBreakAttachNameConnect(line, &StdCommonZname::RoomConnect);
}

void LineMend(Snapper* line)
{
    MendConnectsByGroup(line, &StdCommonZgroup::LineEnd);
    MendConnectsByGroup(line, &StdCommonZgroup::LineBase);
    SafeMendAttachNameConnect(line, &StdCommonZname::RoomConnect);
}

// Answers the highlight slot of lines and of rooms alike, so that neither falls back on the
// parent's highlighting.
int32_t LineNothing(Snapper*, int32_t) { return 0; }
// A line bounds a room and is not put in one as a member, so being given a room changes nothing.
void LineNoRoom(Snapper*, Snapper*) { }

void SetLinesVisible(Snapper* room, int32_t visible, Snapper* except)
{
    for (Snapper* m : ChainLines(room, false)) {
        if (m == except) continue;
        // Stored before the redisplay, because LineGraph reads it to choose between an edge and an
        // empty graph.
        PutProp(m, &StdCommonProp::VisibleLine, visible);
        Redisplay(m);
    }
}

// The room's label, or null when there is none or it is no longer fully alive.
Snapper* LabelOf(Snapper* room)
{
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    return label && IsFullyAlive(label) ? label : nullptr;
}

void LineBeginStretch(Snapper* line, PointValue p, double rot, Snap* snap)
{
    Snapper* room = OwnerOf(line);
    // For the time of a corner drag the roles are swapped: outline and label are hidden and the
    // separate lines shown. The label's connection is broken as well, so that it is not pulled
    // along. LineEndStretch turns all of this back, so a change here needs its counterpart there.
    if (snap && GetSnapName(snap) == &zn::corner && room && IsFullyAlive(room)) {
        PutProp(room, &StdCommonProp::VisibleLine, 0);
        if (Snapper* label = LabelOf(room)) {
            PutProp(label, &StdCommonProp::VisibleLine, 0);
            BreakSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
        }
        SetLinesVisible(room, 1, nullptr);
        Redisplay(room);
    }
    if (auto parent =
            ParentSlot<void (*)(Snapper*, PointValue, double, Snap*)>(kStdBeginStretchAnimation))
        parent(line, p, rot, snap);
}

void LineEndStretch(Snapper* line, PointValue moved, double turned, Snap* snap)
{
    Snapper* room = OwnerOf(line);
    const bool corner = snap && GetSnapName(snap) == &zn::corner;
    // The corner's drag already put both its edges and the room in place: the rest of the
    // group does not follow the line by its offset (the previous edge would leave the corner).
    if (corner) {
        moved = MakePoint(0, 0);
        turned = 0;
    }
    if (corner && room && IsFullyAlive(room)) {
        if (Snapper* label = LabelOf(room)) {
            PutProp(label, &StdCommonProp::VisibleLine, 1);
            MendSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
        }
        // Set before the redisplay, as ReshapePolyRoom takes the line type from it. The members
        // are looked for last, when the outline has its final corners.
        PutProp(room, &StdCommonProp::VisibleLine, 1);
        Redisplay(room);
        SetLinesVisible(room, 0, nullptr);
        StdCommonRoomFindAndSetRoomComponents(room);
    }
    if (auto parent =
            ParentSlot<void (*)(Snapper*, PointValue, double, Snap*)>(kStdEndStretchAnimation))
        parent(line, moved, turned, snap);
}

void LineStateChange(Snapper* line)
{
    ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)(line);
    // The snap LineBase sits at the line's end point and the snap LineEnd at its origin. Something
    // joined at one of these places turns off the attach at the same place, so that no further
    // line joins at a corner already taken.
    const bool atBase = GetSnapNameConnect(line, &StdCommonZname::LineBase) != nullptr;
    const bool atEnd = GetSnapNameConnect(line, &StdCommonZname::LineEnd) != nullptr;
    if (Attach* end = FindAttach(line, &StdCommonZname::LineEnd); end && atBase)
        PutAttachActive(end, 0);
    if (Attach* base = FindAttach(line, &StdCommonZname::LineBase); base && atEnd)
        PutAttachActive(base, 0);
}

// The first line of the open loop: nothing hangs at its start.
Snapper* FirstLine(Snapper* pending)
{
    // The snap LineEnd lies at a line's start, where the previous line's end would hang. In a
    // closed loop each line has one there, and the answer is null.
    for (Snapper* m : ChainLines(pending, true))
        if (!GetSnapNameConnect(m, &StdCommonZname::LineEnd)) return m;
    return nullptr;
}

// A double click on a placed line opens its room's dialog. With a line in hand it closes the
// loop: the double click's first click placed the last corner, and the line in hand, starting
// there, ends on the first corner as if that had been clicked.
void LineClick2(Snapper* line, PointValue p)
{
    if (IsDropped(line)) {
        OpenRoomDialogOf(line, p);
        return;
    }
    Snapper* pending = gChain.pending;
    if (gChain.state == ChainPlacement::kIdle || !pending || !IsFullyAlive(pending)) return;
    Snapper* first = FirstLine(pending);
    // A loop needs three corners: two lines placed and the one in hand.
    if (!first || first == pending || ChainLines(pending, true).size() < 2) return;
    const PointValue start = BaseOf(first);
    // Puts the chain in the state of a line whose end is being placed, so that the ChainRelease
    // below is taken as the click on the first corner.
    gChain.state = ChainPlacement::kEndDrag;
    // The end is kept in the line's own coordinates, so the corner is converted first. For an
    // unturned line based at (4,3) and a first corner at (1,1), the stored end is (-3,-2).
    const PointValue local = InverseTransformObjPos(line, start);
    PutPointProp(line, &StdCommonProp::LinePoint, local.x, local.y);
    AnimateReshaped(line);
    Redisplay(line);
    ChainRelease(gChain, line, start);
}

// ---- The corner handle ----

void CornerPress(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    if (GetCursorMode() != kCursorModeStretch) {
        SnapClassSlot<void (*)(Snap*, PointValue)>("ZR", "BasicStretchClass",
                                                   kSnapBeginStretch)(snap, p);
        return;
    }
    // Broken before the test: LineBreak leaves the attach left alone, so LineStretchable still
    // sees an object connected there. When it refuses, the connections are mended at once.
    LineBreak(owner);
    if (!LineStretchable(owner, snap)) {
        LineMend(owner);
        return;
    }
    const PointValue at = BaseOf(owner);
    // Keeps where the corner was when the drag began; CornerRelease removes it.
    PutPointProp(owner, &StdCommonProp::PolySnapSavePos, at.x, at.y);
    BeginAnimationAt(owner, MakePoint(0, 0), owner->rot, snap);
}

void CornerDrag(Snap* snap, PointValue p)
{
    if (GetCursorMode() != kCursorModeStretch) {
        SnapClassSlot<void (*)(Snap*, PointValue)>("ZR", "BasicStretchClass", kSnapStretch)(snap,
                                                                                            p);
        return;
    }
    if (GetSnapName(snap) != &zn::corner) return;
    // Revision-cloud arcs share this handle; their corners carry no room.
    if (IsRevisionCloud(snap->obj))
        StretchCloudCorner(snap->obj, p);
    else
        StretchPolyCorner(snap->obj, p);
}

void CornerRelease(Snap* snap, PointValue p)
{
    Snapper* owner = snap->obj;
    if (GetCursorMode() == kCursorModeStretch) {
        // The press may have been refused, in which case there is no animation to end. The mending
        // is done either way, and the basic class's release follows in all modes.
        if (IsAnimating(owner)) {
            RemovePropIfAny(owner, &StdCommonProp::PolySnapSavePos);
            EndAnimationOn(owner, snap);
            RedrawGroupArea(owner, 0);
        }
        LineMend(owner);
    }
    SnapClassSlot<void (*)(Snap*, PointValue)>("ZR", "BasicStretchClass", kSnapDragRelease)(snap,
                                                                                            p);
}

// ---- The room ----

Graph* RoomOutlineGraph(Snapper* room)
{
    // Without a room this is the class's own shape, a unit square.
    if (!room) {
        return MakeChainOutlineGraph({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 4);
    }
    const bool visible = GetPropOrNil(room, &StdCommonProp::VisibleLine) != 0;
    return MakeChainOutlineGraph(GetPolyRoomCorners(room), visible ? 4 : 0);
}

void RoomDrag(Snapper* room, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrag)(room, p);
    // The search for members is too broad for each step of the pointer. Counting from 0, it first
    // runs at the sixth step and then at every fifth, so at steps 6, 11 and 16. The count carries
    // over from one drag to the next; RoomDrop searches once more at the final place.
    if (gDragCount > 4) {
        StdCommonRoomFindAndSetRoomComponents(room);
        gDragCount = 0;
    }
    gDragCount++;
}

void RoomSelected(Snapper* room, Snapper* other)
{
    ParentSlot<void (*)(Snapper*, Snapper*)>(kStdSelected)(room, other);
    HighlightRoom(room, 1);
}

void RoomDeselected(Snapper* room, Snapper* other)
{
    ParentSlot<void (*)(Snapper*, Snapper*)>(kStdDeselected)(room, other);
    HighlightRoom(room, 0);
}

void RoomEnter(Snapper* room, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(room, p);
    // The outline is brought up to date before the room goes into the cache.
    ReshapePolyRoom(room);
    AddAreaRoomToCache(room);
}

void RoomDrop(Snapper* room, PointValue p)
{
    const bool first = !IsDropped(room);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(room, p);
    // The first drop numbers the room before the label and the dialog are made, and enters the
    // room as a member of itself. Each drop, first or later, ends with the search for members,
    // since the room may cover other objects now.
    if (first) {
        InitRoomNumbers(room);
        AddRoomMember(room, room);
        MakeAreaRoomLabel(room);
        Redisplay(room);
        OpenRoomDialogOn(room);
    }
    StdCommonRoomFindAndSetRoomComponents(room);
}

void RoomPostDelete(Snapper* room)
{
    // The room is in its own set since RoomDrop and has to be passed over. The others lose their
    // room before the parent's handler runs.
    for (Snapper* m : GetSetMembers(GetRoomSet(room)))
        if (m != room && IsFullyAlive(m)) ClearGroupRoom(m);
    ParentSlot<void (*)(Snapper*)>(kStdPostDeleteObj)(room);
}

Graph* RoomToolboxShape(Snapper*)
{
    return MakeChainOutlineGraph({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4);
}

void RoomShowMessage(Snapper*)
{
    // A missing text becomes an empty one, as a std::string cannot be made from null. Longer texts
    // are cut to 199 characters.
    std::string text = GetRs("StdCommon", "PolyRoomInfo") ? GetRs("StdCommon", "PolyRoomInfo") : "";
    if (text.size() > 199) text.resize(199);
    PutStatusText(text.c_str());
}

void RoomInDeadPool(Snapper* room, int32_t mode)
{
    // Gives notice when a room with alternative number 0 goes while another room in the window has
    // the same three levels. A room with an empty level is not compared. If the rooms 1/2/3 with
    // numbers 0 and 1 exist, deleting the first gives the notice and deleting the second does not.
    // One match is enough, so the notice comes once.
    if (!GetRoomAltNr(room)) {
        const char* l1 = GetRoomLevel(room, 1);
        const char* l2 = GetRoomLevel(room, 2);
        const char* l3 = GetRoomLevel(room, 3);
        if (*l1 && *l2 && *l3)
            for (Snapper* other : GetWindowRooms())
                if (other != room && !std::strcmp(GetRoomLevel(other, 1), l1) &&
                    !std::strcmp(GetRoomLevel(other, 2), l2) &&
                    !std::strcmp(GetRoomLevel(other, 3), l3)) {
                    RoomNotice(GetRs("StdCommon", "MainAltRemovedTXT"));
                    break;
                }
    }
    RemoveAreaRoomFromCache(room);
    ParentSlot<void (*)(Snapper*, int32_t)>(kStdInDeadPool)(room, mode);
}

void RoomStateChange(Snapper* room)
{
    ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)(room);
    ResetAreaRoomCache();
}

void RoomPasted(Snapper* room)
{
    // The copy must leave its source's set before it is entered as a member, or it would join that
    // set instead of starting its own. The label is reshaped last, after the number and outline it
    // goes with.
    RemovePropIfAny(room, &zp::RoomSet);
    PutProp(room, &zp::AltNr, GetNextAltNr(room));
    AddRoomMember(room, room);
    ReshapePolyRoom(room);
    if (Snapper* label = LabelOf(room)) ReshapeAreaRoomLabel(label);
}

int32_t AnswerZero(Snapper*) { return 0; }

}  // namespace

// Null and lines that are no longer fully alive answer 0, so callers need no test of their own.
int32_t IsPolyRoomLine(const Snapper* obj)
{
    return obj && IsFullyAlive(obj) && IsStdInstanceOf(obj, "PolyRoomLine") ? 1 : 0;
}

// The loop is closed when each connected line has something at its snap LineEnd, which lies at its
// start; one free start makes it open. The set of visited lines serves the error report alone,
// which comes at most once in a run and does not change the answer.
int32_t IsPolyRoomClosed(Snapper* line)
{
    static bool reported = false;
    bool closed = true;
    HashSet* visited = NewHash(16);
    PutHashSet(visited, reinterpret_cast<intptr_t>(line));
    for (Snapper* m : ChainLines(line, true)) {
        if (m != line && IsInHashSet(visited, reinterpret_cast<intptr_t>(m)) && !reported) {
            reported = true;
            ZR_ERROR("ERROR", "RoomIsClosedError: Invalid closure of %p %s", static_cast<void*>(m),
                     "PolyRoomLine");
        }
        PutHashSet(visited, reinterpret_cast<intptr_t>(m));
        if (!GetSnapNameConnect(m, &StdCommonZname::LineEnd)) closed = false;
    }
    DeleteHash(visited);
    return closed ? 1 : 0;
}

Snapper* CreatePolyRoom(Snapper* line)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PolyRoom"));
    if (!klass || !line) return nullptr;
    Snapper* room = NewSnapper(klass, 0);
    if (!room) return nullptr;
    // The line's attach has to be active before the room can be connected to it.
    if (Attach* attach = FindAttach(line, &StdCommonZname::RoomConnect)) PutAttachActive(attach, 1);
    // The room is placed on the base of the line that closed the loop. GetPolyRoomCorners relies
    // on this: it starts at the line whose base lies on the room's position.
    const PointValue at = TransformAttach(line, &StdCommonZname::RoomConnect);
    AutoInsertAtPos(room, at, 0);
    if (Snap* snap = FindSnap(room, &StdCommonZname::RoomConnect))
        ConnectSnap(room, line, snap, &zg::dflt);
    // Owner and flag are set on the lines before the room is redrawn, so that the edges pass from
    // the lines to the room's outline in one go.
    for (Snapper* m : ChainLines(line, true)) {
        PutObjProp(m, &StdCommonProp::OwnerRoom, room);
        PutProp(m, &StdCommonProp::VisibleLine, 0);
        Redisplay(m);
    }
    Redisplay(room);
    // The room is taken in hand and dropped where it stands, so that it passes through its drop
    // like an object placed by hand.
    BeginAnimation(room, MakePoint(0, 0), 0);
    DropObj(room, room->p);
    return room;
}

// Goes through what is connected to the line and tells the neighbours by where they lie: the next
// line's base is on this end, the previous line's end on this base. For a line from (0,0) to (4,0)
// the next starts at (4,0) and the previous ends at (0,0). Either stays null when not found.
void FindNeighbourLines(Snapper* line, Snapper** previous, Snapper** next)
{
    *previous = *next = nullptr;
    for (Connect* c = GetObjConnects(line); c && !(*previous && *next); c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (!IsPolyRoomLine(other) || other == line) continue;
        if (!*next && IsSameChainPoint(BaseOf(other), EndOf(line)))
            *next = other;
        else if (!*previous && IsSameChainPoint(EndOf(other), BaseOf(line)))
            *previous = other;
    }
}

std::vector<PointValue> GetPolyRoomCorners(Snapper* room)
{
    std::vector<ChainLine> lines;
    size_t start = 0;
    for (Snapper* m : ChainLines(room, false)) {
        // The first corner should be the room's origin; if no base lies there, the walk starts at
        // the first line found.
        if (IsSameChainPoint(BaseOf(m), room->p)) start = lines.size();
        lines.push_back({BaseOf(m), EndOf(m)});
    }
    std::vector<PointValue> corners = ChainCorners(lines, start);
    // From drawing to room coordinates: with an unturned room at (2,1) the corner (3,1) becomes
    // (1,0). Lines that form no single loop give no corners.
    for (PointValue& c : corners) c = InverseTransformObjPos(room, c);
    return corners;
}

void ReshapePolyRoom(Snapper* room)
{
    const std::vector<PointValue> corners = GetPolyRoomCorners(room);
    const bool visible = GetPropOrNil(room, &StdCommonProp::VisibleLine) != 0;
    PutObjGraphs(room, MakeChainOutlineGraph(corners, visible ? 4 : 0),
                 MakeChainBandGraph(corners, 0.2));
    InvalidateBoundBox(room);
}

// Moves the corner at the line's base to p and leaves the other corners in place. Three things
// follow: the previous line's end, this line's base and, if the room stands on this corner, the
// room's origin.
void StretchPolyCorner(Snapper* line, PointValue p)
{
    Snapper* previous = nullptr;
    Snapper* next = nullptr;
    FindNeighbourLines(line, &previous, &next);
    // A line that lacks a neighbour is no corner of a loop: the drawing stays as it is.
    if (!previous || !next) return;
    // Kept from before the move, to tell afterwards whether the room stood on this corner.
    const PointValue oldBase = BaseOf(line);
    Snapper* room = OwnerOf(line);
    const PointValue prevEnd = InverseTransformObjPos(previous, p);
    PutPointProp(previous, &StdCommonProp::LinePoint, prevEnd.x, prevEnd.y);
    ReshapeLine(previous);
    // The far corner must stay put although the line's end is relative to its base. A line from
    // (0,0) to (4,0) whose base is dragged to (1,1) gets the end (3,-1), which is still (4,0) in
    // the drawing.
    const PointValue nextBase = BaseOf(next);
    if (IsAnimating(line))
        AnimatePos(line, p);
    else
        SetObjPos(line, p.x, p.y);
    PointValue end = InverseTransformObjPos(line, nextBase);
    PutPointProp(line, &StdCommonProp::LinePoint, end.x, end.y);
    ReshapeLine(line);
    end = InverseTransformObjPos(line, nextBase);
    PutPointProp(line, &StdCommonProp::LinePoint, end.x, end.y);
    if (room && IsFullyAlive(room)) {
        // The room's position has to stay on a line's base, because GetPolyRoomCorners finds its
        // first corner by it.
        if (IsSameChainPoint(room->p, oldBase)) SetObjPos(room, p.x, p.y);
        RefreshObj(room, [&] { ReshapePolyRoom(room); });
        StdCommonRoomFindAndSetRoomComponents(room);
    }
}

// Has to run before InitPolyRoomLineClass: MakeChainLineSnaps looks this class up by name and
// leaves the corner handle out when it is not there.
void InitPolyRoomSnapStretchClass()
{
    SnapClass* klass = NewSnapClass("StdCommon", "PolyRoomSnapStretchClass",
                                    static_cast<SnapClass*>(GetClass("ZR", "BasicStretchClass")));
    SetStdSnapSlot(klass, kSnapBeginStretch, &CornerPress);
    SetStdSnapSlot(klass, kSnapStretch, &CornerDrag);
    SetStdSnapSlot(klass, kSnapDragRelease, &CornerRelease);
}

void InitPolyRoomLineClass()
{
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "PolyRoomLine", Parent(), LineGraph(nullptr), NewGraph());
    SetClassOwnGraphs(klass);
    PutPointProp(klass, &StdCommonProp::LinePoint, 0, 0);
    PutProp(klass, &StdCommonProp::VisibleLine, 1);
    PutRealProp(klass, &zcs::InitialRotDRot, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &StdCommonProp::IsUnaffectedByRooms, 1);
    PutClassSnaps(klass, MakeChainLineSnaps(nullptr, MakePoint(0, 0)), 0.5,
                  MakeChainLineAttaches(nullptr, MakePoint(0, 0), true));
    SetStdSlot(klass, kStdDragRelease, &LineDragRelease);
    SetStdSlot(klass, kStdRelease, &LineRelease);
    SetStdSlot(klass, kStdEnter, &LineEnter);
    SetStdSlot(klass, kStdExit, &LineExit);
    SetStdSlot(klass, kStdDrop, &LineDrop);
    SetStdSlot(klass, kStdDeleteObj, &LineDeleteObj);
    SetStdSlot(klass, kStdStretchable, &LineStretchable);
    SetStdSlot(klass, kStdDoSnap, &LineDoSnap);
    SetStdSlot(klass, kStdDontSnap, &LineDontSnap);
    SetStdSlot(klass, kStdToolboxShape, &LineToolboxShape);
    SetStdSlot(klass, kStdLimitRot, &LineLimitRot);
    SetStdSlot(klass, kStdBeginStretchAnimation, &LineBeginStretch);
    SetStdSlot(klass, kStdEndStretchAnimation, &LineEndStretch);
    SetStdSlot(klass, kStdReshape, &ReshapeLine);
    // The same break and mend that the corner handle uses, so that any stretch cuts and restores
    // the same connections.
    SetStdSlot(klass, kStdStretchBreakObj, &LineBreak);
    SetStdSlot(klass, kStdStretchMendObj, &LineMend);
    SetStdSlot(klass, kStdHighlight, &LineNothing);
    SetStdSlot(klass, kStdSetRoom, &LineNoRoom);
    SetStdSlot(klass, kStdUpdateStateChange, &LineStateChange);
    SetStdSlot(klass, kStdClick2, &LineClick2);
}

void InitPolyRoomClass()
{
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "PolyRoom", Parent(), RoomOutlineGraph(nullptr), NewGraph());
    SetClassOwnGraphs(klass);
    PutProp(klass, &StdCommonProp::VisibleLine, 1);
    PutProp(klass, &StdCommonProp::RoomQuantity, 1);
    PutProp(klass, &StdCommonProp::UseRoomQuantity, 0);
    // The setting for printing the outline is read here, as the class is set up.
    PutProp(klass, &zp::DTNotOnPrinter, GetShowRoomLinesInPrintout() ? 0 : 1);
    PutProp(klass, &zp::AutoTestTwoStepExtendSnap, 1);
    PutProp(klass, &StdCommonProp::IsUnaffectedByRooms, 1);
    // Its type matches the attach RoomConnect of the lines, which is where CreatePolyRoom connects
    // the room. It starts inactive, so that it does not snap by itself.
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, kPi,
                           &StdCommonSnap::PolyRoom, &StdCommonZname::RoomConnect);
    PutSnapActive(snap, 0);
    Attach* attach = AttachPointXY(nullptr, &StdCommonZname::InvisibleConnect, 0, 0,
                                   &StdCommonSnap::AreaRoomConnect);
    // At the room's origin and open to drawing objects, so that connectors can hang there and go
    // along with the room.
    Attach* connect = AttachPointXY(attach, &StdCommonZname::RoomConnect, 0, 0, &zt::Draw);
    PutAttachZGroup(connect, &StdCommonZgroup::RoomConnect);
    PutAttachCarry(connect);
    PutClassSnaps(klass, snap, 0.9, attach);
    SetStdSlot(klass, kStdDrag, &RoomDrag);
    SetStdSlot(klass, kStdSelected, &RoomSelected);
    SetStdSlot(klass, kStdDeselected, &RoomDeselected);
    SetStdSlot(klass, kStdEnter, &RoomEnter);
    SetStdSlot(klass, kStdDrop, &RoomDrop);
    SetStdSlot(klass, kStdPostDeleteObj, &RoomPostDelete);
    SetStdSlot(klass, kStdToolboxShape, &RoomToolboxShape);
    SetStdSlot(klass, kStdShowMessage, &RoomShowMessage);
    SetStdSlot(klass, kStdInDeadPool, &RoomInDeadPool);
    SetStdSlot(klass, kStdReshape, &ReshapePolyRoom);
    SetStdSlot(klass, kStdHighlight, &LineNothing);
    SetStdSlot(klass, kStdUpdateStateChange, &RoomStateChange);
    SetStdSlot(klass, kStdPasted, &RoomPasted);
    SetStdSlot(klass, kStdAllowRot, &AnswerZero);
    SetStdSlot(klass, kStdClick2, &OpenRoomDialogOf);
    SetStdSlot(klass, kStdGetContextMenu, &AppendRoomMenuItem);
    InstallRoomHooks();
}
