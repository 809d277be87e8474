// The rectangular room.
#include "std/common/room/rectroom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/components.h"
#include "std/common/room/grouping.h"
#include "std/common/room/room.h"
#include "std/common/room/roompopup.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

constexpr double kPi = 3.141592653589793;

// 0 idle, 1 a new room hangs on the cursor, 2 its first corner is set and the other follows.
int32_t gState = 0;

// InitRectRoomClass hands this same class to NewSnapperClass as the parent, so the handlers below
// fall back on the very class the room derives from. Change both together.
SnapperClass* Parent() { return GetObjCursorClass(); }

// The slot table holds untyped pointers, so Fn must spell out the slot's exact signature; the cast
// checks nothing. The stretch and paste handlers test the result for null before calling it.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// A missing property reads as 0. The value may also be negative while a room is being drawn, until
// ReshapeRectRoom normalises it.
double Width(const Snapper* room) { return GetRealPropOrZero(room, &zcs::width); }
double Depth(const Snapper* room) { return GetRealPropOrZero(room, &zcs::depth); }

Graph* RoomGraph(double w, double d)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    SetGraphLineColorIndex(path, 21);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 0, d);
    GPathLineToXY(path, w, d);
    GPathLineToXY(path, w, 0);
    EndGPath(path, 1);
    // An extra rectangle reaching 0.01 beyond the outline on each side: for a 3 by 2 room it runs
    // from -0.01 to 3.01 and from -0.01 to 2.01.
    SetGraphLineType(AddGRect(graph, -0.01, -0.01, w + 0.02, d + 0.02, &gd::None), 0);
    return graph;
}

// Four thin bands lie along the edges instead of one filled area. Each is 0.2 thick and centred on
// its edge: with d = 3 the lower one covers y from 2.9 to 3.1.
Graph* StripGraph(double w, double d)
{
    Graph* graph = NewGraph();
    AddGRect(graph, -0.1, -0.1, w + 0.4, 0.2, &gd::None);
    AddGRect(graph, -0.1, d - 0.1, w + 0.4, 0.2, &gd::None);
    AddGRect(graph, -0.1, -0.1, 0.2, d + 0.4, &gd::None);
    AddGRect(graph, w - 0.1, -0.1, 0.2, d + 0.4, &gd::None);
    return graph;
}

// Builds one stretch handle at the middle of each edge, its angle pointing out of the room with y
// growing downwards. Given an existing chain it returns that chain's head, otherwise the head of
// the new one.
Snap* RoomSnaps(Snap* previous, double w, double d)
{
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    // Without the class layer's stretch handles (a bare package start) the room has none.
    if (!stretch) return previous;
    if (previous) BeginSnapReshape(previous);
    struct Handle {
        zname* name;
        double x, y, angle;
    } const handles[] = {{&zn::left, 0, d / 2, kPi},
                         {&zn::right, w, d / 2, 0},
                         {&zn::up, w / 2, 0, 3 * kPi / 2},
                         {&zn::down, w / 2, d, kPi / 2}};
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Handle& h : handles) {
        // Each handle is created from the one before it, so last has to be carried through the
        // loop while first keeps the head for the return value.
        last = NewSnapXY("StdCommon", stretch, last, h.x, h.y, h.angle, nullptr, h.name);
        PutSnapShowSymbol(last, 1);
        if (!first) first = last;
    }
    return previous ? previous : first;
}

// Works like RoomSnaps: a previous list is reshaped between the Begin and End calls and returned,
// while a null one yields a newly built list.
Attach* RoomAttaches(Attach* previous, double w, double d)
{
    if (previous) BeginAttachReshape(previous);
    // This point stays at the room's origin whatever the size. The label's snap of the same name
    // is the one RoomBeginStretch breaks and RoomEndStretch mends.
    Attach* first = AttachPointXY(nullptr, &StdCommonZname::InvisibleConnect, 0, 0,
                                  &StdCommonSnap::AreaRoomConnect);
    Attach* last = first;
    struct Corner {
        zname* name;
        zgroup* group;
        double x, y;
    } const corners[] = {{&zn::DrawUpLeft, &zg::DrawUpLeft, 0, 0},
                         {&zn::DrawDownLeft, &zg::DrawDownLeft, 0, d},
                         {&zn::DrawUpRight, &zg::DrawUpRight, w, 0},
                         {&zn::DrawDownRight, &zg::DrawDownRight, w, d}};
    for (const Corner& c : corners) {
        last = AttachPointXY(last, c.name, c.x, c.y, &zt::Draw);
        PutAttachZGroup(last, c.group);
    }
    last = AttachPointXY(last, &StdCommonZname::RoomConnect, 0, 0, &zt::Draw);
    PutAttachZGroup(last, &StdCommonZgroup::RoomConnect);
    PutAttachCarry(last);
    if (previous) EndAttachReshape();
    return previous ? previous : first;
}

// Membership depends on where the room lies and how large it is, so the handlers that move,
// resize, drop or paste a room end with this search.
void Search(Snapper* room) { StdCommonRoomFindAndSetRoomComponents(room); }

void StatusText(Snapper* room)
{
    char width[64], depth[64], text[250];
    SPrintDistUnit(width, sizeof width, Width(room), 1);
    SPrintDistUnit(depth, sizeof depth, Depth(room), 1);
    // The texts are crossed on purpose of display: the width property is shown under the key
    // Length and the depth property under Width, as in the panel. snprintf cuts a long text to fit
    // the buffer.
    std::snprintf(text, sizeof text, "%s\n%s %s  %s %s", GetRs("StdCommon", "RectRoomInfo"),
                  GetRs("StdCommon", "Length"), width, GetRs("StdCommon", "Width"), depth);
    PutStatusText(text);
}

Snapper* LabelOf(const Snapper* room)
{
    // The property stores the label as a plain number, which may outlive the label itself, so it
    // counts only while the label is fully alive. Callers must expect null.
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    return label && IsFullyAlive(label) ? label : nullptr;
}

void UpdateLabel(Snapper* room)
{
    Snapper* label = LabelOf(room);
    if (auto update = ObjSlot<void (*)(Snapper*)>(label, kStdUpdateStateChange)) update(label);
}

// ---- Slots ----

// The panel beside a room being drawn: its length and width as the corner follows the pointer.
int32_t RoomBeginDisplay(Snapper* room)
{
    auto text = [](const char* key) { return GetRs("StdCommon", key); };
    SetDisplayTabs(room, text("RectStretchTabs"));
    NewDisplayTextField(room, "RectWidth", text("Length"), 1);
    // The field names here are the keys RoomShowMessage fills in, so they have to be renamed in
    // both places.
    NewDisplayValueField(room, "RectWidthValue", 0);
    NewDisplayLine(room);
    NewDisplayTextField(room, "RectDepth", text("Width"), 1);
    NewDisplayValueField(room, "RectDepthValue", 0);
    return 1;
}

void RoomShowMessage(Snapper* room)
{
    // The panel exists while a room is being drawn; at other times just the status line is
    // written.
    if (HasDisplay(room)) {
        SetDisplayFieldDist(room, "RectWidthValue", Width(room));
        SetDisplayFieldDist(room, "RectDepthValue", Depth(room));
        InvalidateDisplay(room);
    }
    StatusText(room);
}

void RoomDrag(Snapper* room, PointValue p)
{
    // While the second corner is being placed, the drag goes to BasicClass instead of the cursor
    // parent, and no search is made here because RoomAnimate does one at each step.
    if (gState == 2) {
        ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "BasicClass", kStdDrag)(room, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrag)(room, p);
    Search(room);
}

void RoomRelease(Snapper* room, PointValue p)
{
    // The state returns to idle before the parent runs, so any handler of this class reached from
    // there no longer takes the drawing branch.
    if (gState == 2) {
        gState = 0;
        DeleteDisplay(room);
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdRelease)(room, p);
}

void RoomDragRelease(Snapper* room, PointValue p)
{
    // Ending a drawing by letting go of a drag takes the same path as a plain release, so the
    // state and the panel are cleaned up in one place.
    if (gState == 2) {
        ClearStatusText();
        RoomRelease(room, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)(room, p);
}

void RoomSelect(Snapper* room, PointValue p)
{
    // The first click fixes the corner and is kept from the parent. From here on RoomAnimate
    // changes the size rather than the position, and the release ends the drawing.
    if (gState == 1) {
        gState = 2;
        NewDisplay(room, p);
        RoomShowMessage(room);
        return;
    }
    gState = 0;
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(room, p);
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
    // The state is set before the parent's enter handler, so whatever that calls already sees a
    // new room on the cursor. The cache entry made below is taken out again in RoomInDeadPool.
    gState = 1;
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(room, p);
    ReshapeRectRoom(room);
    AddAreaRoomToCache(room);
}

void RoomAnimate(Snapper* room, PointValue p)
{
    if (gState != 2) {
        ParentSlot<void (*)(Snapper*, PointValue)>(kStdAnimate)(room, p);
        return;
    }
    AnimateReshaped(room);
    // The pointer is the corner opposite the origin, so the sizes carry a sign: origin (2, 3) and
    // pointer (5, 1) give width 3 and depth -2. ReshapeRectRoom leaves them signed during the
    // animation.
    PutRealProp(room, &zcs::width, p.x - room->p.x);
    PutRealProp(room, &zcs::depth, p.y - room->p.y);
    ReshapeObj(room);
    RoomShowMessage(room);
    Search(room);
}

void RoomDrop(Snapper* room, PointValue p)
{
    // Must be read before the parent's drop, which would otherwise make a new room look like one
    // that was merely moved.
    const bool first = !IsDropped(room);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(room, p);
    // No longer dragged: a room drawn left or up is normalised before its label is placed.
    RefreshObj(room, [&] { ReshapeRectRoom(room); });
    if (first) {
        // Done once in a room's life: it gets its numbers, becomes a member of its own set, and
        // receives a label before the dialog opens. Later drops just refresh the label.
        InitRoomNumbers(room);
        AddRoomMember(room, room);
        MakeAreaRoomLabel(room);
        OpenStdCommonDialog("Room");
    } else {
        UpdateLabel(room);
    }
    Search(room);
}

void RoomPostDelete(Snapper* room)
{
    // Deleting a room halfway through drawing must not leave the state at 1 or 2, or the next
    // room's clicks and drags would be taken for the old drawing. The members are then released
    // before the parent finishes the deletion; the room itself is skipped because it is in its own
    // set.
    gState = 0;
    for (Snapper* m : GetSetMembers(GetRoomSet(room)))
        if (m != room && IsFullyAlive(m)) ClearGroupRoom(m);
    ParentSlot<void (*)(Snapper*)>(kStdPostDeleteObj)(room);
}

// A room grouped with its members keeps its size: the connectors hold it.
intptr_t RoomStretchable(Snapper* room, Snap*) { return IsRoomGrouped(room) ? 0 : 1; }

// While an edge is stretched the label lets go of the room's corner, which may move; the stretch
// is one undo step with the room's old size.
void RoomBeginStretch(Snapper* room, PointValue offset, void* stretch)
{
    UndoChangeObj(room);
    // The line is hidden and the connection broken as a pair; RoomEndStretch undoes both, so a
    // change to one handler needs its counterpart in the other.
    if (Snapper* label = LabelOf(room)) {
        PutProp(label, &StdCommonProp::VisibleLine, 0);
        BreakSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
    }
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, void*)>(kStdBeginStretchAnimation))
        parent(room, offset, stretch);
}

void RoomEndStretch(Snapper* room, PointValue moved, double turned, void* stretch)
{
    if (auto parent =
            ParentSlot<void (*)(Snapper*, PointValue, double, void*)>(kStdEndStretchAnimation))
        parent(room, moved, turned, stretch);
    // The parent has finished the stretch by now, so the label is connected again to the final
    // corner and then updated for the final size.
    if (Snapper* label = LabelOf(room)) {
        MendSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
        PutProp(label, &StdCommonProp::VisibleLine, 1);
        UpdateLabel(room);
    }
}

void RoomAnimateSize(Snapper* room, PointValue p, int32_t slot)
{
    // The resizing itself is borrowed from RectCenterClass through the slot number, so width and
    // depth share this one function. The search follows because a moved edge can take in or lose
    // objects.
    ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "RectCenterClass", slot)(room, p);
    Search(room);
}

void RoomAnimateWidth(Snapper* room, PointValue p) { RoomAnimateSize(room, p, kStdAnimateWidth); }
void RoomAnimateDepth(Snapper* room, PointValue p) { RoomAnimateSize(room, p, kStdAnimateDepth); }

Graph* RoomToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    AddGPixmap(graph, 0, 0, 1, 1, "#237", &gd::None, 1, 0);
    return graph;
}

void RoomInDeadPool(Snapper* room, int32_t mode)
{
    // A notice is due when a room with alternate number 0 goes while another room in the window
    // has the same three levels. Rooms with a nonzero number skip the scan.
    if (!GetRoomAltNr(room)) {
        const char* l1 = GetRoomLevel(room, 1);
        const char* l2 = GetRoomLevel(room, 2);
        const char* l3 = GetRoomLevel(room, 3);
        // All three levels must be filled in: empty strings compare equal, so unnumbered rooms
        // would otherwise match one another.
        if (*l1 && *l2 && *l3)
            for (Snapper* other : GetWindowRooms())
                if (other != room && !std::strcmp(GetRoomLevel(other, 1), l1) &&
                    !std::strcmp(GetRoomLevel(other, 2), l2) &&
                    !std::strcmp(GetRoomLevel(other, 3), l3)) {
                    RoomNotice(GetRs("StdCommon", "MainAltRemovedTXT"));
                    // One match is enough; without the break the notice would appear once for each
                    // further room with the same levels.
                    break;
                }
    }
    RemoveAreaRoomFromCache(room);
    ParentSlot<void (*)(Snapper*, int32_t)>(kStdInDeadPool)(room, mode);
}

int32_t RoomHighlight(Snapper* room, int32_t on)
{
    // Both sides are reduced to yes or no, so a stored 1 and an on of 5 count as the same state.
    // Nothing is redrawn when the state is unchanged or the room is being animated.
    if (IsAnimating(room) || (GetPropOrNil(room, &StdCommonProp::Highlighted) != 0) == (on != 0))
        return 0;
    PutProp(room, &StdCommonProp::Highlighted, on ? 1 : 0);
    RefreshObj(room, [&] { ReshapeRectRoom(room); });
    return 0;
}

void RoomStateChange(Snapper* room)
{
    ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)(room);
    ResetAreaRoomCache();
    UpdateLabel(room);
}

void RoomPasted(Snapper* room)
{
    // A member set that came along with the copy is dropped before the room joins its own, so the
    // copy starts with itself and does not share the original's members.
    RemovePropIfAny(room, &zp::RoomSet);
    PutProp(room, &zp::AltNr, GetNextAltNr(room));
    AddRoomMember(room, room);
    ReshapeRectRoom(room);
    if (Snapper* label = LabelOf(room)) ReshapeObj(label);
    Search(room);
}

// A pasted room takes what lies under it.
void RoomPaste(Snapper* room)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdPaste)) parent(room);
    Search(room);
}

intptr_t AnswerZero(Snapper*) { return 0; }

// Losing a connection can change which room an object belongs to, so its room is looked up again.
void AfterDisconnect(Snapper* obj, Snap*, Snapper*) { FindObjectRoom(obj); }

void AfterSelect(Snapper* obj, Snapper*) { HighlightObjectRoom(obj); }
void AfterDeselect(Snapper* obj, Snapper*) { UnhighlightObjectRoom(obj); }

}  // namespace

// Rebuilds outline, strips, handles and attach points from the width and depth properties, so it
// has to run after either changes. All four parts must get the same w and d, or the handles would
// no longer sit on the drawn edges.
void ReshapeRectRoom(Snapper* room)
{
    double w = Width(room), d = Depth(room);
    // While the opposite corner follows the pointer the sizes may be negative; the drop (or a
    // load) normalises them.
    if ((w < 0 || d < 0) && !IsAnimating(room)) {
        // The origin goes to the smaller corner; the rectangle stays where it was drawn.
        const PointValue shift = MakePoint(w < 0 ? w : 0, d < 0 ? d : 0);
        // With the origin at (2, 3), width 3 and depth -2, the shift is (0, -2): an unrotated room
        // moves to (2, 1) with depth 2 and covers the same area. The shift must be taken from the
        // signed sizes, before fabs.
        const PointValue origin = TransformObjPos(room, shift);
        SetObjPos(room, origin.x, origin.y);
        w = std::fabs(w);
        d = std::fabs(d);
        PutRealProp(room, &zcs::width, w);
        PutRealProp(room, &zcs::depth, d);
    }
    PutObjGraphs(room, RoomGraph(w, d), StripGraph(w, d));
    RoomSnaps(room->snap, w, d);
    Attach* attaches = RoomAttaches(room->attach, w, d);
    // An existing list was reshaped in place, so it is set just for a room that has none yet.
    if (!room->attach) PutObjAttaches(room, attaches);
    InvalidateBoundBox(room);
}

void InstallRoomHooks()
{
    static bool installed = false;
    // Creating the class again must not register the hooks a second time. They serve objects in
    // general, not just rectangular rooms.
    if (installed) return;
    installed = true;
    PutAfterDropHook(&RoomAfterMoveHook);
    PutDragReleaseHook(&RoomAfterMoveHook);
    PutSelectedHook(&AfterSelect);
    PutDeselectedHook(&AfterDeselect);
    PutDisconnectedHook(&AfterDisconnect);
}

void InitRectRoomClass()
{
    // The class shape is 0.3 by 0.5, whereas the size properties below are 1 by 1; RoomEnter
    // reshapes a new room from its properties.
    SnapperClass* klass = NewSnapperClass("StdCommon", "RectRoom", Parent(), RoomGraph(0.3, 0.5),
                                          StripGraph(0.3, 0.5));
    SetClassOwnGraphs(klass);
    PutRealProp(klass, &zcs::width, 1);
    PutRealProp(klass, &zcs::depth, 1);
    PutProp(klass, &StdCommonProp::RoomQuantity, 1);
    PutProp(klass, &StdCommonProp::UseRoomQuantity, 0);
    PutProp(klass, &StdCommonProp::Highlighted, 0);
    PutProp(klass, &zp::AutoTestTwoStepExtendSnap, 1);
    PutProp(klass, &StdCommonProp::IsUnaffectedByRooms, 1);
    // The setting is read once, when the class is created, and stored inverted: lines shown in the
    // printout give 0.
    PutProp(klass, &zp::DTNotOnPrinter, GetShowRoomLinesInPrintout() ? 0 : 1);
    PutClassSnaps(klass, RoomSnaps(nullptr, 0.3, 0.5), 0.9, RoomAttaches(nullptr, 0.3, 0.5));
    SetStdSlot(klass, kStdDrag, &RoomDrag);
    SetStdSlot(klass, kStdDragRelease, &RoomDragRelease);
    SetStdSlot(klass, kStdSelect, &RoomSelect);
    SetStdSlot(klass, kStdSelected, &RoomSelected);
    SetStdSlot(klass, kStdDeselected, &RoomDeselected);
    SetStdSlot(klass, kStdRelease, &RoomRelease);
    SetStdSlot(klass, kStdEnter, &RoomEnter);
    SetStdSlot(klass, kStdAnimate, &RoomAnimate);
    SetStdSlot(klass, kStdDrop, &RoomDrop);
    SetStdSlot(klass, kStdPostDeleteObj, &RoomPostDelete);
    SetStdSlot(klass, kStdStretchable, &RoomStretchable);
    SetStdSlot(klass, kStdBeginStretchAnimation, &RoomBeginStretch);
    SetStdSlot(klass, kStdEndStretchAnimation, &RoomEndStretch);
    SetStdSlot(klass, kStdBeginDisplay, &RoomBeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &RoomShowMessage);
    SetStdSlot(klass, kStdAnimateWidth, &RoomAnimateWidth);
    SetStdSlot(klass, kStdAnimateDepth, &RoomAnimateDepth);
    SetStdSlot(klass, kStdToolboxShape, &RoomToolboxShape);
    SetStdSlot(klass, kStdInDeadPool, &RoomInDeadPool);
    SetStdSlot(klass, kStdReshape, &ReshapeRectRoom);
    SetStdSlot(klass, kStdHighlight, &RoomHighlight);
    SetStdSlot(klass, kStdUpdateStateChange, &RoomStateChange);
    SetStdSlot(klass, kStdPasted, &RoomPasted);
    SetStdSlot(klass, kStdPaste, &RoomPaste);
    // Zero refuses rotation. RoomAnimate relies on this, since plain x and y differences match the
    // sides only in an unrotated room.
    SetStdSlot(klass, kStdAllowRot, &AnswerZero);
    SetStdSlot(klass, kStdClick2, &OpenRoomDialogOf);
    SetStdSlot(klass, kStdGetContextMenu, &AppendRoomMenuItem);
    InstallRoomHooks();
}
