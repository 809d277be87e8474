// The room marker.
#include "std/common/room/marker.h"

#include <cstdio>

#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/room/distr.h"
#include "std/common/room/room.h"
#include "std/common/room/roompopup.h"
#include "std/common/room/roomtext.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

// Gives the room marker its look and its behaviour. InitRoomMarkerClass puts the Marker handlers
// in the class's slots, and a handler that does not finish the job itself passes the call to the
// parent class through ParentSlot. What is seen of a placed marker comes from RebuildRoom, which
// measures the room's lines, draws them and moves the snap and attaches to fit the box. The file's
// variables hold the highlighted marker and the one whose handle is pressed; RebuildRoom reads
// them, so they must be set before it is called. The hooks at the end let dropped, selected and
// snapped objects join the highlighted or touched marker.
constexpr double kPi = 3.141592653589793;

// A plain pointer that keeps nothing alive: ForgetDeleted and MarkerDeleteObj clear it, and
// readers outside go through GetHighlightedRoom, which tests it first.
Snapper* gHighlighted = nullptr;
Snapper* gPressed = nullptr;  // the marker whose handle is pressed
bool gPressedShown = false;   // and the handle shows so: the pointer is on it
constexpr int32_t kEnterKey = 10;

SnapperClass* Parent() { return GetObjCursorClass(); }

// Looks the handler up in the parent's slot table at the time of the call. The signature comes
// from the caller and nothing checks it against the slot, so a wrong Fn still compiles and then
// calls with wrong arguments.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// The marker's own view counts before the current one. Without either, or with a null marker and
// no current view, the scale is the same fixed value that InitRoomMarkerClass measures with.
double ViewScale(const Snapper* marker)
{
    View* view = marker && GetObjView(marker) ? GetObjView(marker) : GetCurView();
    return view ? GetViewZoom(view) : GetGraphTextScreenPixelsPerMeter() / 50;
}

Graph* MarkerGraph(const RoomLines& lines, const RoomLinesBox& m, RectValue box, int highlighted,
                   int pressed)
{
    // On paper and in a DWG export the highlight colour is left out, and the handle's graph is
    // told so that it can follow.
    const bool printing = IsPrinting() || IsDwgExporting();
    Graph* graph = NewGraph();
    Graph* fill = AddGRect(graph, box.x, box.y, box.width, box.height, &gd::Rect);
    SetGraphFillColorIndex(fill, highlighted && !printing ? 21 : 13);
    AppendGraph(graph, MakeRoomHandleGraph(box.x, box.y, box.width, box.height, pressed, printing));
    double y = 0.012;
    bool any = false;
    for (int i = 0; i < 5; i++) {
        if (lines[i].empty()) continue;
        if (any) y += 0.15;
        if (i == 4) {
            // The box is 0.1 wider than the measured lines on either side, so the rule ends where
            // the measured lines end on the right.
            Graph* rule = AddGVector(graph, box.x, y, box.x + box.width - 0.1, y, &gd::None);
            SetGraphLineWidth(rule, 18);
            y += 0.15;
        }
        Graph* text = NewRoomLineNode(lines, i);
        PutGTextPos(text, MakePoint(box.x + box.width / 2 - m.offset[i], y));
        AppendGraph(graph, text);
        any = true;
    }
    return graph;
}

// A null list makes a new snap for the class; a given list is reshaped in place and its head
// returned, so the marker's pointer stays good. The snap sits at the middle of the left edge: a
// box from y -0.1 with height 0.6 puts it at y 0.2.
Snap* MarkerSnaps(Snap* previous, RectValue b)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, b.x, b.y + b.height / 2, kPi,
                           nullptr, &zn::none);
    return previous ? previous : snap;
}

// Makes the four corners and then the connect point, in the same order for a new list and for one
// being reshaped. Each call gets the attach before it, which links them; the first is kept because
// it is the list's head.
Attach* MarkerAttaches(Attach* previous, RectValue b)
{
    if (previous) BeginAttachReshape(previous);
    struct Corner {
        zname* name;
        zgroup* group;
        double x, y;
    } const corners[] = {{&zn::DrawUpLeft, &zg::DrawUpLeft, b.x, b.y},
                         {&zn::DrawDownLeft, &zg::DrawDownLeft, b.x, b.y + b.height},
                         {&zn::DrawUpRight, &zg::DrawUpRight, b.x + b.width, b.y},
                         {&zn::DrawDownRight, &zg::DrawDownRight, b.x + b.width, b.y + b.height}};
    Attach* first = nullptr;
    Attach* last = nullptr;
    for (const Corner& c : corners) {
        last = AttachPointXY(last, c.name, c.x, c.y, &zt::Draw);
        PutAttachZGroup(last, c.group);
        PutAttachCarry(last);
        if (!first) first = last;
    }
    // The connect point lies at the marker's origin, not on the box, so longer texts that widen
    // the box do not shift what is connected there.
    last = AttachPointXY(last, &StdCommonZname::RoomConnect, 0, 0, &zt::Draw);
    PutAttachZGroup(last, &StdCommonZgroup::RoomConnect);
    if (previous) EndAttachReshape();
    return previous ? previous : first;
}

void MarkerReshape(Snapper* marker) { RebuildRoom(marker); }

void MarkerDrop(Snapper* marker, PointValue p)
{
    // Read before the parent's drop runs. Later drops, after a move, end with the parent's part:
    // numbering the room again or opening the dialog belongs to the first drop alone.
    const bool first = !IsDropped(marker);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(marker, p);
    if (!first) return;
    InitRoomNumbers(marker);
    RefreshObj(marker, [&] { RebuildRoom(marker); });
    OpenStdCommonDialog("Room");
}

// Lets the members go before the parent deletes the marker, while its room set can still be read.
// Members that name another room are passed over, and when the whole window is being cleared the
// walk is skipped. A member's class may lack a highlight slot, hence the test.
void MarkerDeleteObj(Snapper* marker)
{
    if (gHighlighted == marker) gHighlighted = nullptr;
    if (!IsClearingWindow())
        for (Snapper* m : GetSetMembers(GetRoomSet(marker)))
            if (IsFullyAlive(m) && GetObjRoom(m) == marker) {
                RemoveProp(m, &zp::Room);
                if (auto highlight = ObjSlot<int32_t (*)(Snapper*, int32_t)>(m, kStdHighlight))
                    highlight(m, 0);
            }
    ParentSlot<void (*)(Snapper*)>(kStdDeleteObj)(marker);
}

void MarkerLimitRot(Snapper*, double* angle, double) { *angle = 0; }

Graph* MarkerToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    AddGPixmap(graph, 0, 0, 1, 1, "#239", &gd::None, 1, 0);
    return graph;
}

void MarkerPasted(Snapper* marker)
{
    // The copy arrives with the room set of its source. That is dropped and a new alternative
    // number given before the rebuild, so that the box is drawn from the copy's own record.
    RemovePropIfAny(marker, &zp::RoomSet);
    PutProp(marker, &zp::AltNr, GetNextAltNr(marker));
    RebuildRoom(marker);
}

void MarkerShowMessage(Snapper* marker)
{
    char text[512];
    GetRoomText(marker, text, sizeof text);
    if (!IsBlankText(text)) PutStatusText(text);
}

// Every object dropped while a marker is the highlighted room joins it.
void JoinHighlightedRoom(Snapper* obj, PointValue)
{
    // A room does not join a room this way, and a highlighted marker that is no longer fully alive
    // takes nothing in.
    if (IsAnyRoom(obj) || !gHighlighted || !IsFullyAlive(gHighlighted)) return;
    SetGroupRoom(gHighlighted, obj);
}

// Selecting a member makes its marker the highlighted room; anything else clears it.
void FollowSelection(Snapper* obj, Snapper*)
{
    // Rooms leave the highlight as it stands, since a marker sets it itself in MarkerSelected. An
    // object in another kind of room, or in none, clears it.
    if (!obj || IsAnyRoom(obj)) return;
    Snapper* room = GetObjRoom(obj);
    SetHighlightedRoom(IsRoomMarker(room) ? room : nullptr);
}

// An object that snaps onto a member of a marker joins the marker, and a member pulls in what it
// snaps onto.
void JoinMarkerOnSnap(Snapper* obj)
{
    Attach* attach = GetAnimateAttach();
    Snapper* owner = attach ? attach->obj : nullptr;
    if (!owner || !IsFullyAlive(owner) || !obj || !IsFullyAlive(obj)) return;
    Snapper* marker = GetObjRoom(owner);
    Snapper* joining = obj;
    // The marker of the object snapped onto comes first. If obj belongs to marker A and snaps onto
    // a member of marker B, obj moves to B; the owner is drawn into A only when it has no marker
    // of its own.
    if (!IsRoomMarker(marker)) {
        marker = GetObjRoom(obj);
        joining = owner;
    }
    if (!IsRoomMarker(marker)) return;
    SetGroupRoom(marker, joining);
    SetHighlightedRoom(marker);
}

// Compares addresses and does not touch the object. gPressedShown may stay set, which does no
// harm: it counts only together with gPressed, and MarkerSelect resets both.
void ForgetDeleted(Snapper* obj)
{
    if (obj == gHighlighted) gHighlighted = nullptr;
    if (obj == gPressed) gPressed = nullptr;
}

void ShowHandlePressed(Snapper* marker, bool shown)
{
    // The drag calls this at every step, so the marker is rebuilt only when the state changes. The
    // new state is stored first because RebuildRoom reads it.
    if (gPressedShown == shown) return;
    gPressedShown = shown;
    RefreshObj(marker, [&] { RebuildRoom(marker); });
}

// A press on the handle holds it pressed; let go on it, the Room dialog opens.
void MarkerSelect(Snapper* marker, PointValue p)
{
    // Clears what a press without a release may have left behind, before the new press is tested.
    // A marker still in hand has no working handle.
    gPressed = nullptr;
    gPressedShown = false;
    if (IsDropped(marker) && IsRoomHandleHit(marker, p)) {
        gPressed = marker;
        ShowHandlePressed(marker, true);
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(marker, p);
}

// The held handle shows pressed only while the pointer is on it.
void MarkerDrag(Snapper* marker, PointValue p)
{
    if (gPressed == marker) {
        ShowHandlePressed(marker, IsRoomHandleHit(marker, p) != 0);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrag)(marker, p);
}

void MarkerRelease(Snapper* marker, PointValue p)
{
    if (gPressed == marker) {
        ShowHandlePressed(marker, false);
        // The press is over before the dialog opens. Letting go away from the handle skips the
        // dialog, which is how a press is taken back.
        gPressed = nullptr;
        if (IsRoomHandleHit(marker, p)) OpenStdCommonDialog("Room");
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdRelease)(marker, p);
}

void MarkerDragRelease(Snapper* marker, PointValue p)
{
    // A held handle ends in MarkerRelease however the drag ends. The parent's slot for this event
    // is passed over, as it was not given the drag steps either.
    if (gPressed == marker) {
        MarkerRelease(marker, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)(marker, p);
}

void MarkerDragExit(Snapper* marker, PointValue p)
{
    if (gPressed == marker) {
        MarkerRelease(marker, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragExit)(marker, p);
}

// Enter on a selected marker opens its dialog.
void MarkerKey(Snapper* marker, int32_t key, int32_t down, int32_t shift)
{
    if (key == kEnterKey && down && !GetAnimation()) {
        OpenStdCommonDialog("Room");
        return;
    }
    ParentSlot<void (*)(Snapper*, int32_t, int32_t, int32_t)>(kStdKey)(marker, key, down, shift);
}

// What follows the pointer: the marker's box, without its texts.
Graph* MarkerAnimateShape(Snapper* marker)
{
    const RectValue box = GetGraphBounds(GetObjGraph(marker));
    Graph* graph = NewGraph();
    AddGRect(graph, box.x, box.y, box.width, box.height, &gd::None);
    return graph;
}

void MarkerScaled(Snapper* marker)
{
    // The lines are measured at the view's scale, so a new zoom changes the box and it has to be
    // built again.
    ParentSlot<void (*)(Snapper*)>(kStdScaled)(marker);
    RefreshObj(marker, [&] { RebuildRoom(marker); });
}

// A loaded drawing keeps the highlighted room only when it is still a marker.
void MarkerLoaded(Snapper* marker)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdLoaded)) parent(marker);
    // Being alive is tested first, so that the class is not asked of an object that is gone.
    if (gHighlighted && !(IsAlive(gHighlighted) && IsRoomMarker(gHighlighted)))
        gHighlighted = nullptr;
}

// Away from the handle, a double click hands the room out with number tags.
void MarkerClick2(Snapper* marker, PointValue p)
{
    if (!GetAnimation() && IsDropped(marker) && !IsRoomHandleHit(marker, p)) {
        StartRoomDistribution(marker, p);
        return;
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdClick2)(marker, p);
}

void MarkerSelected(Snapper* marker, Snapper* other)
{
    ParentSlot<void (*)(Snapper*, Snapper*)>(kStdSelected)(marker, other);
    SetHighlightedRoom(marker);
}

}  // namespace

Snapper* GetHighlightedRoom()
{
    return gHighlighted && IsFullyAlive(gHighlighted) ? gHighlighted : nullptr;
}

void SetHighlightedRoom(Snapper* marker)
{
    // The old marker is read before the variable changes, and the variable changes before either
    // rebuild, because RebuildRoom compares against it. Setting the same marker again rebuilds it
    // once; null just takes the highlight away.
    Snapper* previous = GetHighlightedRoom();
    gHighlighted = marker;
    if (marker) RefreshObj(marker, [&] { RebuildRoom(marker); });
    if (previous && previous != marker) RefreshObj(previous, [&] { RebuildRoom(previous); });
}

RectValue GetRoomMarkerBox(const Snapper* marker)
{
    const RoomLinesBox m = MeasureRoomLines(MakeRoomLines(marker), ViewScale(marker));
    // A margin of 0.1 on each side: lines from x -0.5 with width 1 give a box from -0.6 with width
    // 1.2. RebuildRoom uses the same sums for drawing, and the two must agree or the handle would
    // be hit beside where it is drawn.
    return MakeRect(m.box.x - 0.1, m.box.y - 0.1, m.box.width + 0.2, m.box.height + 0.2);
}

int32_t IsRoomHandleHit(const Snapper* marker, PointValue p)
{
    if (!marker) return 0;
    return IsOnRoomHandle(GetRoomMarkerBox(marker), InverseTransformObjPos(marker, p)) ? 1 : 0;
}

// Replaces the graphs and moves the snap and attaches to the new box. It does not ask for a redraw
// of the old place itself; handlers that change a marker on screen wrap it in RefreshObj. The
// bounds are marked stale last, when the new graphs are in.
void RebuildRoom(Snapper* marker)
{
    const RoomLines lines = MakeRoomLines(marker);
    const RoomLinesBox m = MeasureRoomLines(lines, ViewScale(marker));
    const RectValue box =
        MakeRect(m.box.x - 0.1, m.box.y - 0.1, m.box.width + 0.2, m.box.height + 0.2);
    Graph* outline = NewGraph();
    AddGRect(outline, box.x, box.y, box.width, box.height, &gd::None);
    PutObjGraphs(
        marker,
        MarkerGraph(lines, m, box, marker == gHighlighted, marker == gPressed && gPressedShown),
        outline);
    MarkerSnaps(marker->snap, box);
    Attach* attaches = MarkerAttaches(marker->attach, box);
    // Attaches already on the marker were reshaped in place; a newly made list still has to be put
    // on it.
    if (!marker->attach) PutObjAttaches(marker, attaches);
    InvalidateBoundBox(marker);
}

void InitRoomMarkerClass()
{
    // The class's own shape is measured with empty lines and the fixed scale, so it needs neither
    // a room nor a view.
    const RoomLines none {};
    const RoomLinesBox m = MeasureRoomLines(none, GetGraphTextScreenPixelsPerMeter() / 50);
    const RectValue box =
        MakeRect(m.box.x - 0.1, m.box.y - 0.1, m.box.width + 0.2, m.box.height + 0.2);
    Graph* outline = NewGraph();
    AddGRect(outline, box.x, box.y, box.width, box.height, &gd::None);
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "Room", Parent(), MarkerGraph(none, m, box, 0, 0), outline);
    SetClassOwnGraphs(klass);
    PutProp(klass, &StdCommonProp::RoomQuantity, 1);
    PutProp(klass, &StdCommonProp::UseRoomQuantity, 0);
    PutProp(klass, &StdCommonProp::IsUnaffectedByRooms, 1);
    PutClassSnaps(klass, MarkerSnaps(nullptr, box), 0.9, MarkerAttaches(nullptr, box));
    SetStdSlot(klass, kStdSelected, &MarkerSelected);
    SetStdSlot(klass, kStdClick2, &MarkerClick2);
    SetStdSlot(klass, kStdSelect, &MarkerSelect);
    SetStdSlot(klass, kStdRelease, &MarkerRelease);
    SetStdSlot(klass, kStdDragRelease, &MarkerDragRelease);
    SetStdSlot(klass, kStdDrag, &MarkerDrag);
    SetStdSlot(klass, kStdDragExit, &MarkerDragExit);
    SetStdSlot(klass, kStdKey, &MarkerKey);
    SetStdSlot(klass, kStdAnimateShape, &MarkerAnimateShape);
    SetStdSlot(klass, kStdScaled, &MarkerScaled);
    SetStdSlot(klass, kStdLoaded, &MarkerLoaded);
    SetStdSlot(klass, kStdDrop, &MarkerDrop);
    SetStdSlot(klass, kStdDeleteObj, &MarkerDeleteObj);
    SetStdSlot(klass, kStdToolboxShape, &MarkerToolboxShape);
    SetStdSlot(klass, kStdLimitRot, &MarkerLimitRot);
    SetStdSlot(klass, kStdShowMessage, &MarkerShowMessage);
    SetStdSlot(klass, kStdReshape, &MarkerReshape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &MarkerReshape);
    SetStdSlot(klass, kStdPasted, &MarkerPasted);
    SetStdSlot(klass, kStdGetContextMenu, &AppendRoomMenuItem);
    // The object model's delete hooks and the stationary snapping's listeners go with it; the
    // basic class's lists live as long as the program.
    AddDeleteHook(&ForgetDeleted);
    AddSnapStationaryStartListener(&JoinMarkerOnSnap);
    // A second call makes the class again but leaves out the two hooks below. Registered twice,
    // JoinHighlightedRoom would run twice for each drop.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    PutBeforeDropHook(&JoinHighlightedRoom);
    PutSelectedHook(&FollowSelection);
}
