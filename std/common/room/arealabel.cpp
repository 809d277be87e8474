// The label of an area room.
#include "std/common/room/arealabel.h"

#include <cmath>
#include <memory>

#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/room/components.h"
#include "std/common/room/room.h"
#include "std/common/room/roomtext.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Serves both as the base passed to NewSnapperClass and as the class ParentSlot looks slots up in,
// so the two cannot drift apart.
SnapperClass* Parent() { return GetObjCursorClass(); }

// The slot's pointer is cast to whatever signature the caller names, with no check, so Fn must
// match the slot exactly. Callers that test the result allow for a base class that leaves the slot
// empty.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// The property holds the room's pointer as an integer. A pointer here does not mean a live room:
// callers that touch the room's geometry test IsFullyAlive first.
Snapper* Owner(const Snapper* label)
{
    return reinterpret_cast<Snapper*>(GetPropOrNil(label, &StdCommonProp::OwnerRoom));
}

// An export to DWG counts as printing: LabelGraph then leaves out the leader and the highlight's
// fill.
bool Printing() { return IsPrinting() || IsDwgExporting(); }

// The label's own view decides, then the current one. With neither, the scale comes from the
// screen's text resolution, so the lines can still be measured.
double ViewScale(const Snapper* label)
{
    View* view = GetObjView(label) ? GetObjView(label) : GetCurView();
    return view ? GetViewZoom(view) : GetGraphTextScreenPixelsPerMeter() / 50;
}

// The outline's vertex nearest to p (drawing coordinates), in the label's coordinates.
PointValue Anchor(Snapper* label, PointValue centre)
{
    Snapper* room = Owner(label);
    if (!room || !IsFullyAlive(room)) return MakePoint(0, 0);
    // The outline belongs to this function; the smart pointer frees it on every return below.
    std::unique_ptr<Curve, void (*)(Curve*)> outline(MakeRoomOutline(room), &DeleteCurve);
    if (!outline) return MakePoint(0, 0);
    // The starting value is the room's origin in drawing coordinates, as the vertices are, because
    // the return converts it. It stands if the outline has no points.
    PointValue best = TransformObjPos(room, MakePoint(0, 0));
    double bestD = -1;
    for (int i = 0; i < CurvePointCount(outline.get()); i++) {
        const CurvePoint* c = GetCurvePoint(outline.get(), i);
        const double d = GetDistance(MakePoint(c->x, c->y), centre);
        // A negative bestD means no vertex was taken yet. The tolerance keeps the earlier vertex
        // on a tie: after a distance of 2, one of 2 - 1e-12 does not replace it, so rounding
        // cannot make the leader jump between equally near vertices.
        if (bestD < 0 || d < bestD - 1e-10) {
            bestD = d;
            best = MakePoint(c->x, c->y);
        }
    }
    return InverseTransformObjPos(label, best);
}

// Both arguments must be in the same coordinates. For a box at (0, 0) of 2 by 1 and a point at (3,
// 2) the answer is (2, 1). On a tie the earlier corner in the list stays, so a point at the box's
// centre gives (box.x, box.y).
PointValue NearestCorner(RectValue box, PointValue to)
{
    const PointValue corners[] = {MakePoint(box.x, box.y), MakePoint(box.x, box.y + box.height),
                                  MakePoint(box.x + box.width, box.y + box.height),
                                  MakePoint(box.x + box.width, box.y)};
    PointValue best = corners[0];
    for (const PointValue& c : corners)
        if (GetDistance(c, to) < GetDistance(best, to) - 1e-10) best = c;
    return best;
}

// Builds what is shown at rest: the filled box, the leader on screen, the button and the text
// lines. lines, m and box must come from one measurement, for the offsets in m centre the lines
// only within that box.
Graph* LabelGraph(Snapper* label, const RoomLines& lines, const RoomLinesBox& m, RectValue box)
{
    const bool printing = Printing();
    const bool highlighted = GetPropOrNil(label, &StdCommonProp::Highlighted) != 0;
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, box.x, box.y, 1, &gd::GPath);
    // The path is placed at the box's corner, so its points run from 0 to the width and height.
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 0, box.height);
    GPathLineToXY(path, box.width, box.height);
    GPathLineToXY(path, box.width, 0);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, !printing && highlighted ? 21 : 13);
    if (!printing) {
        // From the middle of the box: the bound box holds the last leader and would pull the
        // anchor back to the corner it reached before.
        const PointValue anchor = Anchor(label, AddPoint(label->p, GetRectCenter(box)));
        // The leader starts at the corner nearest the anchor, so it leaves the box on the side
        // facing the room instead of crossing the text.
        const PointValue corner = NearestCorner(box, anchor);
        Graph* leader = AddGVector(graph, corner.x, corner.y, anchor.x, anchor.y, &gd::None);
        SetGraphLineType(leader, 2);
        SetGraphLineWidth(leader, 18);
    }
    AppendGraph(graph, MakeRoomHandleGraph(box.x, box.y, box.width, box.height,
                                           GetPropOrNil(label, &StdCommonProp::ButtonPressed) != 0,
                                           printing));
    // While the label is animated the texts are left out, as in LabelAnimateShape.
    if (!IsAnimating(label)) {
        double y = 0.012;
        for (int i = 0; i < 5; i++) {
            if (lines[i].empty()) continue;
            Graph* text = NewRoomLineNode(lines, i);
            // The offset is taken from the box's middle: a middle at 1.0 and an offset of 0.4 put
            // the line at x 0.6.
            PutGTextPos(text, MakePoint(box.x + box.width / 2 - m.offset[i], y));
            AppendGraph(graph, text);
            y += 0.15;
        }
    }
    return graph;
}

void LabelReshape(Snapper* label) { ReshapeAreaRoomLabel(label); }

// A label shows its highlight by its fill alone: the kernel's highlight, a copy of the object
// drawn 0.1 to the lower right, doubled the label's box.
int32_t LabelHighlight(Snapper* label, int32_t on)
{
    // Both sides are reduced to true or false, so asking again for the state already shown costs
    // no redraw. Room highlighting calls this slot repeatedly.
    if ((GetPropOrNil(label, &StdCommonProp::Highlighted) != 0) == (on != 0)) return 0;
    PutProp(label, &StdCommonProp::Highlighted, on ? 1 : 0);
    // The flag is stored even when the redraw is held back, so the next reshape shows it.
    Snapper* room = Owner(label);
    if (room && IsFullyAlive(room) && !IsAnimating(room))
        RefreshObj(label, [&] { ReshapeAreaRoomLabel(label); });
    return 0;
}

// Release and drag release call this with 0 whether or not the button was pressed; the early
// return spares them a redraw when nothing changes.
void ShowButton(Snapper* label, int32_t pressed)
{
    if ((GetPropOrNil(label, &StdCommonProp::ButtonPressed) != 0) == (pressed != 0)) return;
    PutProp(label, &StdCommonProp::ButtonPressed, pressed);
    RefreshObj(label, [&] { ReshapeAreaRoomLabel(label); });
}

// The button: pressed, it shows so; let go on it, the Room dialog opens on the label's room.
void LabelSelect(Snapper* label, PointValue p)
{
    if (IsAreaRoomLabelButtonHit(label, p)) ShowButton(label, 1);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(label, p);
}

void LabelRelease(Snapper* label, PointValue p)
{
    // The flag has to be read before ShowButton clears it. The dialog needs both the press and the
    // release on the button, so sliding off it before letting go cancels.
    const bool pressed = GetPropOrNil(label, &StdCommonProp::ButtonPressed) != 0;
    ShowButton(label, 0);
    if (pressed && IsAreaRoomLabelButtonHit(label, p)) OpenStdCommonDialog("Room");
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdRelease)(label, p);
}

// A press that turned into a drag lets the button up without opening the dialog.
void LabelDragRelease(Snapper* label, PointValue p)
{
    ShowButton(label, 0);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDragRelease)(label, p);
}

// Dragged away from its room, the label keeps its snap on the room's corner: the snap's
// drawing point is held from the start of the drag and taken into the moved label's coordinates.
bool HoldsSnapPoint(const Snapper* label)
{
    // The property's presence is the flag, not its value, so a held point at (0, 0) counts too.
    return HasProp(label, &StdCommonProp::TextSnapSavePos) != 0;
}

// Turns the held drawing point into the label's coordinates at its present place and reshapes,
// which moves the snap there. With the point held at (5, 5) and an upright label at (3, 4),
// TextFieldPoint becomes (2, 1).
void FollowHeldSnapPoint(Snapper* label)
{
    const PointValue held = GetPointPropOrZero(label, &StdCommonProp::TextSnapSavePos);
    const PointValue local = InverseTransformObjPos(label, held);
    PutPointProp(label, &StdCommonProp::TextFieldPoint, local.x, local.y);
    ReshapeAreaRoomLabel(label);
}

void LabelBeginAnimation(Snapper* label, PointValue offset)
{
    // Only the first call of a drag records the point and breaks the connection. A second one
    // would replace the held point with that of a label already moved.
    if (!HoldsSnapPoint(label)) {
        const PointValue at =
            TransformObjPos(label, GetPointPropOrZero(label, &StdCommonProp::TextFieldPoint));
        PutPointProp(label, &StdCommonProp::TextSnapSavePos, at.x, at.y);
        BreakSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
    }
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(label, offset);
}

// The parent moves the label first; the held point must be converted with the new position, or the
// snap would lag a step behind.
void LabelDrag(Snapper* label, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrag)(label, p);
    if (HoldsSnapPoint(label)) FollowHeldSnapPoint(label);
}

void LabelEndAnimation(Snapper* label, PointValue moved, double turned)
{
    auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation);
    // Without a held point this is an ordinary end of animation and the parent gets the real move.
    if (!HoldsSnapPoint(label)) {
        if (parent) parent(label, moved, turned);
        return;
    }
    // The last conversion has to come before the property is removed, because it reads the point
    // from there.
    FollowHeldSnapPoint(label);
    RemovePropIfAny(label, &StdCommonProp::TextSnapSavePos);
    // The label moved alone: its room, held by a broken connection, does not follow it.
    if (parent) parent(label, MakePoint(0, 0), turned);
    // Mended last, so that the parent's slot still runs with the connection broken.
    MendSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
}

void LabelDrop(Snapper* label, PointValue p)
{
    // Asked before the parent's drop, which may change the answer.
    const bool first = !IsDropped(label);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(label, p);
    if (!first) return;
    // On the first drop the snap's place is stored as TextFieldPoint. Every reshape sets the snap
    // from that property and would otherwise put it back at the old point.
    const PointValue at = GetSnapPos(label, &StdCommonZname::InvisibleConnect);
    PutPointProp(label, &StdCommonProp::TextFieldPoint, at.x, at.y);
}

// What follows the pointer: the box and the leader, without the texts.
Graph* LabelAnimateShape(Snapper* label)
{
    // The box is measured anew from the room's lines, so the moving frame has the size of the
    // label at rest.
    const RectValue box = GetAreaRoomLabelBox(label);
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, box.x, box.y, 0, &gd::None);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 0, box.height);
    GPathLineToXY(path, box.width, box.height);
    GPathLineToXY(path, box.width, 0);
    EndGPath(path, 1);
    const PointValue anchor = Anchor(label, AddPoint(label->p, GetRectCenter(box)));
    const PointValue corner = NearestCorner(box, anchor);
    Graph* leader = AddGVector(graph, corner.x, corner.y, anchor.x, anchor.y, &gd::None);
    SetGraphLineType(leader, 2);
    SetGraphLineWidth(leader, 18);
    return graph;
}

void LabelShowMessage(Snapper* label)
{
    char text[512];
    // The buffer's size is passed along to bound the text. A blank result leaves the status line
    // as it was.
    GetRoomText(Owner(label), text, sizeof text);
    if (!IsBlankText(text)) PutStatusText(text);
}

void LabelRedraw(Snapper* label)
{
    RefreshObj(label, [&] { ReshapeAreaRoomLabel(label); });
}

intptr_t LabelDrawingTypeChanged(Snapper* label)
{
    LabelRedraw(label);
    auto parent = ParentSlot<intptr_t (*)(Snapper*)>(kStdDrawingTypeChanged);
    return parent ? parent(label) : 0;
}

// The text's measurements depend on the view's zoom, so the box is laid out again after the
// parent's own scaling work.
void LabelScaled(Snapper* label)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdScaled)) parent(label);
    LabelRedraw(label);
}

// The search for a room's components calls the set-room slot on objects it finds inside. These
// empty slots keep the label from becoming a member; its room is found through OwnerRoom instead.
void NoRoom(Snapper*, Snapper*) { }
intptr_t NoClearRoom(Snapper*) { return 0; }
// Whatever angle is proposed becomes 0, which keeps the label upright; angle must not be null.
void NoRotation(Snapper*, double* angle, double) { *angle = 0; }

// A label loaded without an owner room answers 0, since its text, box and anchor all come from
// that room. Otherwise the parent decides, and 1 stands in for a parent without the slot.
intptr_t LabelVerifyLoad(Snapper* label)
{
    if (!Owner(label)) return 0;
    auto parent = ParentSlot<intptr_t (*)(Snapper*)>(kStdVerifyLoad);
    return parent ? parent(label) : 1;
}

// The snap sits on the room's corner again, the label upright.
void LabelStateChange(Snapper* label)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(label);
    // Collects the reasons for a redraw, so that several corrections in one pass cost a single
    // reshape at the end.
    bool due = false;
    // The turn is undone before the snap is looked at: the conversion to local coordinates below
    // depends on the label's rotation.
    if (std::fabs(label->rot) >= 1e-10 && !IsAnimating(label)) {
        SetObjRot(label, 0);
        due = true;
    }
    Snapper* room = Owner(label);
    if (room && IsFullyAlive(room)) {
        // Both points are in drawing coordinates. A difference above 1e-10 on either axis moves
        // the snap; smaller ones are rounding and would only cause needless redraws.
        const PointValue at = TransformAttach(room, &StdCommonZname::InvisibleConnect);
        const PointValue snap = GetSnapGlobalPos(label, &StdCommonZname::InvisibleConnect);
        if (std::fabs(at.x - snap.x) >= 1e-10 || std::fabs(at.y - snap.y) >= 1e-10) {
            const PointValue local = InverseTransformObjPos(label, at);
            PutPointProp(label, &StdCommonProp::TextFieldPoint, local.x, local.y);
            due = true;
        }
    }
    // Hidden leader while the room moves or changes size, shown again after.
    const bool roomMoving = room && IsFullyAlive(room) && IsAnimating(room);
    const bool visible = GetPropOrNil(label, &StdCommonProp::VisibleLine) != 0;
    if (roomMoving && visible) {
        PutProp(label, &StdCommonProp::VisibleLine, 0);
        due = true;
    } else if (!visible && room && IsFullyAlive(room) && !roomMoving) {
        PutProp(label, &StdCommonProp::VisibleLine, 1);
        due = true;
    }
    if (due) RefreshObj(label, [&] { ReshapeAreaRoomLabel(label); });
}

}  // namespace

// Adds 0.1 on the left and at the box's y edge, and 0.2 on the right; the far y edge stays. Lines
// measured at (0, 0) with 1 by 0.5 give (-0.1, -0.1) with 1.3 by 0.6. ReshapeAreaRoomLabel uses
// the same margins: change both together, or the button's hit area leaves the drawn button.
RectValue GetAreaRoomLabelBox(const Snapper* label)
{
    const RoomLinesBox m = MeasureRoomLines(MakeRoomLines(Owner(label)), ViewScale(label));
    return MakeRect(m.box.x - 0.1, m.box.y - 0.1, m.box.width + 0.3, m.box.height + 0.1);
}

int32_t IsAreaRoomLabelButtonHit(const Snapper* label, PointValue p)
{
    // No label means no hit. The point is converted because the box is in the label's own
    // coordinates.
    if (!label) return 0;
    return IsOnRoomHandle(GetAreaRoomLabelBox(label), InverseTransformObjPos(label, p)) ? 1 : 0;
}

// Rebuilds the graphs, the snap and the bound box from the room's present lines and the view's
// scale. Callers that move the snap write TextFieldPoint first, since it is read here.
void ReshapeAreaRoomLabel(Snapper* label)
{
    // Switches off the kernel's own highlight; the Highlighted property alone picks the fill.
    PutObjHighlight(label, 0);
    const RoomLines lines = MakeRoomLines(Owner(label));
    const RoomLinesBox m = MeasureRoomLines(lines, ViewScale(label));
    const RectValue box =
        MakeRect(m.box.x - 0.1, m.box.y - 0.1, m.box.width + 0.3, m.box.height + 0.1);
    Graph* second = NewGraph();
    SetGraphFillColorIndex(AddGRect(second, box.x, box.y, box.width, box.height, &gd::None), 6);
    PutObjGraphs(label, LabelGraph(label, lines, m, box), second);
    PutSnapPos2(label, &StdCommonZname::InvisibleConnect,
                GetPointPropOrZero(label, &StdCommonProp::TextFieldPoint));
    // The new graphs may differ in size, so the bound box kept from the old ones no longer holds.
    InvalidateBoundBox(label);
}

Snapper* MakeAreaRoomLabel(Snapper* room)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "AreaRoomTextField"));
    if (!klass || !room || !IsFullyAlive(room)) return nullptr;
    Snapper* label = NewSnapper(klass, 8);
    if (!label) return nullptr;
    // The owner must be set before the reshape below, which takes the lines from it.
    PutObjProp(label, &StdCommonProp::OwnerRoom, room);
    PutProp(label, &StdCommonProp::Highlighted, 1);
    // With this point at (0, 0) the reshape puts the snap on the label's origin, which is inserted
    // at the room's attach.
    PutPointProp(label, &StdCommonProp::TextFieldPoint, 0, 0);
    const PointValue at = TransformAttach(room, &StdCommonZname::InvisibleConnect);
    AutoInsertAtPos(label, at, 0);
    // Put down, not in hand: the label is dragged away like any placed object.
    PutProp(label, &zcp::dropped, 1);
    // If the snap is not found the label is still made, only without the connection.
    if (Snap* snap = FindSnap(label, &StdCommonZname::InvisibleConnect))
        ConnectSnap(label, room, snap, &zg::dflt);
    // The link back from the room: highlighting and rebuilding a room reach its label through this
    // property.
    PutObjProp(room, &StdCommonProp::TextField, label);
    RefreshObj(label, [&] { ReshapeAreaRoomLabel(label); });
    return label;
}

void InitAreaRoomTextFieldClass()
{
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "AreaRoomTextField", Parent(), NewGraph(), NewGraph());
    SetClassOwnGraphs(klass);
    PutProp(klass, &StdCommonProp::VisibleLine, 1);
    PutPointProp(klass, &StdCommonProp::TextFieldPoint, 0, 0);
    PutProp(klass, &StdCommonProp::ButtonPressed, 0);
    // This position is only a start: each reshape moves the snap to TextFieldPoint.
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0.5, 0, kPi / 2,
                           &StdCommonSnap::AreaRoomConnect, &StdCommonZname::InvisibleConnect);
    // The snap is inactive; the tie to the room is made directly by ConnectSnap, not by snapping.
    if (snap) PutSnapActive(snap, 0);
    PutClassSnaps(klass, snap, 0.9, nullptr);
    // A handler set here replaces the cursor class's slot. Where the base behaviour is still
    // wanted, the handler calls it through ParentSlot, before or after its own work as the order
    // requires.
    SetStdSlot(klass, kStdReshape, &LabelReshape);
    SetStdSlot(klass, kStdHighlight, &LabelHighlight);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClearRoom, &NoClearRoom);
    SetStdSlot(klass, kStdLimitRot, &NoRotation);
    SetStdSlot(klass, kStdVerifyLoad, &LabelVerifyLoad);
    SetStdSlot(klass, kStdUpdateStateChange, &LabelStateChange);
    SetStdSlot(klass, kStdSelect, &LabelSelect);
    SetStdSlot(klass, kStdRelease, &LabelRelease);
    SetStdSlot(klass, kStdDragRelease, &LabelDragRelease);
    SetStdSlot(klass, kStdBeginAnimation, &LabelBeginAnimation);
    SetStdSlot(klass, kStdDrag, &LabelDrag);
    SetStdSlot(klass, kStdEndAnimation, &LabelEndAnimation);
    SetStdSlot(klass, kStdDrop, &LabelDrop);
    SetStdSlot(klass, kStdAnimateShape, &LabelAnimateShape);
    SetStdSlot(klass, kStdShowMessage, &LabelShowMessage);
    SetStdSlot(klass, kStdDrawingTypeChanged, &LabelDrawingTypeChanged);
    SetStdSlot(klass, kStdScaled, &LabelScaled);
}
