// The connector and the connector with a diode.
#include "std/draw/conector/conector.h"
#include "kernel/class/classinit.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "kernel/rswidget/popup.h"
#include "std/draw/conector/popup.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"
#include "std/draw/shapes.h"
#include "std/draw/shapeutil.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/measure/snap.h"

// Defines two line-like classes that join two objects: a plain connector and one with a diode
// symbol, both built on the Line class by overriding slots and calling Line's own methods where
// its behaviour is still wanted. A connector is placed in two steps: the first select fixes one
// end and remembers the other in gExtension, moves then stretch that end, and the second select
// finishes. While gExtension is set, the drag and release handlers stay silent. A connector
// depends on its joints: it is retired when both ends meet one object, and deletes itself when it
// is disconnected or has no joints left. The diode variant is not carried along by its start
// object but follows it through a stored attachment point.
ZR_SOURCE_NAME("std/draw/conector/conector");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kStretchTurn = 7;
constexpr int32_t kRoomColour = 21;

// The end being placed in the second step of the two-step placement.
struct Extension {
    // Kept beside the snap so that Extending can test whether the object is still alive before the
    // snap is used.
    Snapper* owner = nullptr;
    Snap* snap = nullptr;
};
Extension gExtension;

bool Extending()
{
    // The object can die between the two steps. Ask here before touching gExtension.snap, since
    // this drops a stale entry first.
    if (gExtension.owner && !IsFullyAlive(gExtension.owner)) gExtension = Extension {};
    return gExtension.snap != nullptr;
}
void ClearExtension() { gExtension = Extension {}; }

SnapperClass* LineClass() { return DrawClass("Line"); }

// Looks the slot up in the Line class, not in the object's class, so an override can call the
// inherited method without calling itself again.
template <class Fn> Fn LineSlot(int32_t slot) { return ClassSlotOf<Fn>(LineClass(), slot); }
void LinePoint(int32_t slot, Snapper* obj, PointValue p)
{
    if (auto fn = LineSlot<void (*)(Snapper*, PointValue)>(slot)) fn(obj, p);
}
void LineVoid(int32_t slot, Snapper* obj)
{
    if (auto fn = LineSlot<void (*)(Snapper*)>(slot)) fn(obj);
}

Snap* Opposite(Snap* snap)
{
    // Gives null for a null snap and for a snap class with an empty slot, so callers have to test
    // the result.
    if (!snap) return nullptr;
    auto fn = reinterpret_cast<Snap* (*)(Snap*)>(SnapClassSlots(snap->snapClass)[kSnapOpposite]);
    return fn ? fn(snap) : nullptr;
}

void SnapPoint(Snap* snap, int32_t slot, PointValue p)
{
    if (auto fn =
            reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(snap->snapClass)[slot]))
        fn(snap, p);
}

void PutQuadrant(Snapper* obj) { PutProp(obj, &sdp::Quadrant, QuadrantOfRotation(obj->rot)); }

// ---- Connector ----

intptr_t ConnectorReshape(Snapper* obj)
{
    double length = GetRealProp(obj, &zcs::width);
    int32_t colour =
        HasProp(obj, &zp::RoomConnected) && GetProp(obj, &zp::RoomConnected) ? kRoomColour : 1;
    // The drawn graph, the band graph and the snaps must be built from the same length; the
    // bounding box is invalidated last because it depends on them.
    PutObjGraphs(obj, NewLineGraph(length, GetDrawLineType(obj), colour), NewLineBandGraph(length));
    MakeLineSnaps(GetObjSnaps(obj), length);
    InvalidateBoundBox(obj);
    return 0;
}

void RefreshNeighbours(Snapper* end, Snapper* connector)
{
    if (!end || !IsFullyAlive(end)) return;
    // The walk starts behind the head of the list. The connector itself is left out, as it is the
    // one being removed.
    for (Connect* c = GetObjConnects(end) ? GetObjConnects(end)->next : nullptr; c; c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (other && other != connector && IsFullyAlive(other)) ReconnectSnaps(other);
    }
}

void ConnectorDrop(Snapper* obj, PointValue p)
{
    LinePoint(kDsDrop, obj, p);
    // Line's drop may already have retired the object, so nothing more is done with it in that
    // case.
    if (!IsFullyAlive(obj)) return;
    Snapper* left = GetSnapNameConnect(obj, &zn::left);
    Snapper* right = GetSnapNameConnect(obj, &zn::right);
    // The test for left keeps two free ends, both null, from counting as the same object.
    if (left && left == right) {
        // Both ends on one object connect nothing.
        PutInDeadpool(obj, 1);
        RefreshNeighbours(left, obj);
    } else {
        // An own TmpVisible property means this was set up earlier, so a later drop does not reset
        // the line type.
        if (!HasOwnProp(obj, &zp::TmpVisible)) {
            CallObjInt(obj, kDsSetLineType, 0);
            CallObjInt(obj, kDsTmpVisible, 1);
        }
        PutQuadrant(obj);
    }
    UpdateConnectorDialog();
}

// Runs once for each click of the placement. The first click fixes the start and begins the
// stretch of the opposite end, the second ends the stretch and lets Line select the object. An
// object that is already dropped skips all this.
void ConnectorSelect(Snapper* obj, PointValue p)
{
    if (IsDropped(obj)) return LinePoint(kDsSelect, obj, p);
    BeginUndoStep();
    if (Extending()) {
        // Cleared before Line's select runs, so that any handler called from there finds the
        // extension finished and passes its event on.
        ClearExtension();
        RestoreCursorMode();
        LinePoint(kDsSelect, obj, p);
    } else {
        PutCursorMode(kStretchTurn);
        // The free animation has to stop before the end is stretched, or the whole connector would
        // go on following the mouse.
        EndAnimation(obj);
        Snap* start = GetAnimateSnap();
        // The snap that held the object during the animation becomes the fixed start; if it
        // belongs to another object or there is none, the left end is taken.
        if (!start || start->obj != obj) start = FindSnap(obj, &zn::left);
        Snap* end = Opposite(start);
        if (end) {
            // Stored before the stretch begins, so that handlers reached from it already see the
            // extension.
            gExtension = Extension {obj, end};
            if (IsFullyAlive(obj)) SnapPoint(end, kSnapBeginStretch, p);
        }
    }
    // Reached after the second click, and also after the first one if no opposite end was found.
    if (!Extending()) {
        UpdateConnectorDialog();
        if (IsFullyAlive(obj)) PutQuadrant(obj);
    }
}

intptr_t ConnectorClick2(Snapper* obj, PointValue)
{
    if (IsAnimating(obj)) return 0;
    OpenConnectorDialog();
    return RunPopupCallback(kDrawPkg, "Connector");
}

// A menu command gets no arguments, so the target is the current selection. It goes through the
// object's own double-click slot, so an override in a derived class is honoured.
void SetupCommand()
{
    Snapper* selected = GetSelectObj();
    if (selected && IsFullyAlive(selected))
        if (auto fn = ObjSlotOf<intptr_t (*)(Snapper*, PointValue)>(selected, kDsClick2))
            fn(selected, selected->p);
}

intptr_t ConnectorContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs(kDrawPkg, "SetupMenuItem"), "",
                                    "", 1, 0, 0, &SetupCommand, nullptr));
    return 0;
}

void ConnectorMove(Snapper* obj, PointValue p)
{
    // In the second step the mouse moves the free end and not the whole connector.
    if (Extending()) return SnapPoint(gExtension.snap, kSnapStretch, p);
    LinePoint(kDsMove, obj, p);
}

void ConnectorShowMessage(Snapper* obj)
{
    if (IsMarked(obj)) LineVoid(kDsShowMessage, obj);
}

int32_t ConnectorDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // An automatically inserted connector already has its snap and attachment chosen, so it is
    // joined directly and Line's own search is passed over.
    if (HasProp(obj, &zp::AutoInserted) && GetProp(obj, &zp::AutoInserted))
        return SnapToAttach(obj, placement->snap, placement->attach, obj->rot, placement->point);
    auto fn = LineSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kDsDoSnap);
    return fn ? fn(obj, p, placement) : 0;
}

// Over superdraw geometry the connector stands square to it, its free end on it.
void ConnectorDontSnap(Snapper* obj, PointValue p)
{
    // Line's placement comes first and stands if no superdraw feature is found near the point.
    LinePoint(kDsDontSnap, obj, p);
    bool onlyStart = GetSnapNameConnect(obj, &zn::left) && !GetSnapNameConnect(obj, &zn::right);
    PointValue at {};
    double angle = 0;
    Snapper* owner = nullptr;
    int32_t isPoint = 0;
    if (!FindFeatureSnap(obj, p.x, p.y, &at, &angle, &owner, &isPoint)) return;
    if (!owner || !IsFullyAlive(owner)) return;
    // The position computed below is exact, so the distance between mouse and object must not be
    // added to it.
    PutAnimateOffset(MakePoint(0, 0));
    // A point feature keeps its angle; along other features the connector is turned a quarter turn
    // to one side, or to the other if just its left end is joined.
    if (!isPoint) angle += onlyStart ? 3 * kPi / 2 : kPi / 2;
    angle = std::fmod(angle, kTwoPi);
    double length = GetRealProp(obj, &zcs::width);
    // With the left end joined, the right end has to land on the feature, so the origin goes one
    // length back. For length 0.5 and a final angle of 0 the offset is (-0.5, 0). Otherwise it is
    // zero and the left end lands there.
    PointValue offset =
        RotatePoint(MakePoint(onlyStart ? length : 0, 0), MakePoint(0, 0), angle + kPi);
    AnimatePosRot(obj, MakePoint(at.x + offset.x, at.y + offset.y), angle);
}

void ConnectorDrag(Snapper* obj, PointValue p)
{
    // Between the two clicks the stretch is driven by ConnectorMove, so Line must not start a drag
    // of its own. The two release handlers below follow the same rule.
    if (!Extending()) LinePoint(kDsDrag, obj, p);
}
void ConnectorDragRelease(Snapper* obj, PointValue p)
{
    if (!Extending()) LinePoint(kDsDragRelease, obj, p);
}
void ConnectorRelease(Snapper* obj, PointValue p)
{
    if (!Extending()) LinePoint(kDsRelease, obj, p);
}

void ConnectorEnter(Snapper* obj, PointValue p)
{
    // The value is pi / 18000, a hundredth of a degree in radians. Both steps are set before
    // Line's enter handler runs, so that it already finds them.
    PutRealProp(obj, &zcp::RotateStep, 0.00017453292519943296);
    PutRealProp(obj, &zcs::stepWidth, 0.005);
    LinePoint(kDsEnter, obj, p);
}

// Common way out when the placement is left. The cursor mode is restored just when this code
// changed it, and the undo step is discarded after Line has cleaned up, so that its changes fall
// within it.
void Abandon(Snapper* obj, PointValue p, int32_t slot)
{
    if (Extending()) {
        ClearExtension();
        RestoreCursorMode();
    }
    LinePoint(slot, obj, p);
    DiscardUndoStep();
}
void ConnectorExit(Snapper* obj, PointValue p) { Abandon(obj, p, kDsExit); }
void ConnectorDragExit(Snapper* obj, PointValue p) { Abandon(obj, p, kDsDragExit); }

void LineDisconnect(Snapper* obj, Snap* snap)
{
    if (auto fn = LineSlot<void (*)(Snapper*, Snap*, int32_t)>(kDsDisconnect)) fn(obj, snap, 0);
}

void ConnectorDisconnect(Snapper* obj, Snap* snap, int32_t)
{
    // One lost joint ends the connector: the other end is released too, then the object is
    // deleted. The opposite joint is checked again because the first call may have removed it or
    // the object.
    LineDisconnect(obj, snap);
    Snap* opposite = Opposite(snap);
    if (opposite && IsFullyAlive(obj) && GetSnapConnect(obj, opposite))
        LineDisconnect(obj, opposite);
    CallObjVoid(obj, kDsEditDelete);
}

void ConnectorEditDelete(Snapper* obj)
{
    LineVoid(kDsEditDelete, obj);
    // After the delete the current window gets a press at HugeCoord through its class slot, as if
    // the user had clicked far outside the drawing.
    CanvasWindow* w = GetCurWindow();
    if (w && w->klass)
        if (auto press = reinterpret_cast<WindowPointFn>(GetWindowSlot(w->klass, kWinOnPress)))
            press(w, MakePoint(HugeCoord, HugeCoord));
}

void ConnectorDeselected(Snapper* obj) { CallObjInt(obj, kDsTmpVisible, 0); }

void ConnectorSelectObjDeselected(Snapper* obj, Snapper* other)
{
    if (auto fn = LineSlot<void (*)(Snapper*, Snapper*)>(kDsSelectObjDeselected)) fn(obj, other);
    EnableConnectorControls(0);
}

void ConnectorSelectObjSelected(Snapper* obj, Snapper* other)
{
    if (auto fn = LineSlot<void (*)(Snapper*, Snapper*)>(kDsSelectObjSelected)) fn(obj, other);
    UpdateConnectorDialog();
}

void ConnectorUpdateStateChange(Snapper* obj)
{
    LineVoid(kDsUpdateStateChange, obj);
    // A connector without joints has no purpose and deletes itself. Line's handler runs first and
    // may have retired it already, hence the test.
    if (IsFullyAlive(obj) && CountConnects(obj) == 0) CallObjVoid(obj, kDsEditDelete);
}

void ConnectorEndStretch(Snapper* obj, PointValue moved, double angle, Snap* snap)
{
    EnumSym name = snap ? GetSnapName(snap) : nullptr;
    // The move passed in is just a fallback. For a known end it is computed again from the
    // animation's start, because stretching the right end leaves the object's origin in place.
    PointValue d = moved;
    double startWidth = GetRealPropOrZero(obj, &zcs::widthSave);
    if (name == &zn::left) {
        d = ConnectorEndMove(obj, 0, GetAnimStartPos(), GetAnimStartRot(), startWidth);
    } else if (name == &zn::right) {
        d = ConnectorEndMove(obj, 1, GetAnimStartPos(), GetAnimStartRot(), startWidth);
        RemovePropIfAny(obj, &zcs::widthSave);
    } else {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    }
    if (snap) {
        // The joint is broken while the neighbour moves, so the movement does not come back
        // through this connector, and mended afterwards. If no living neighbour is found, the
        // connector is retired.
        BreakSnapConnect(obj, snap);
        Snapper* other = GetSnapConnect(obj, snap);
        if (other && IsFullyAlive(other))
            MoveConnected(other, d, 0);
        else
            PutInDeadpool(obj, 1);
        MendSnapConnect(obj, snap);
    }
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
    // Rotations below 1e-10 count as rounding noise and are not reported.
    if (std::fabs(angle) >= 1e-10) NotifyRotatedLater(obj);
}

intptr_t ConnectorIsExtended(Snapper* obj)
{
    // A width of zero, within rounding, means the second end was not pulled out yet.
    return std::fabs(GetRealPropOrZero(obj, &zcs::width)) >= 1e-10 ? 1 : 0;
}

bool BothEndsConnected(Snapper* obj)
{
    return GetSnapNameConnect(obj, &zn::left) && GetSnapNameConnect(obj, &zn::right);
}

intptr_t ConnectorVerifyLoad(Snapper* obj, int32_t)
{
    CallObjInt(obj, kDsSetLineType, 0);
    // A room named by "ZR:property(Room)" takes the connector into its set when the reader has
    // read everything (kernel/core/binload).
    if (!BothEndsConnected(obj)) {
        // An end the file calls joined with no joint read for it is free: a copy leaves out the
        // joint to an object that was not copied. Left joined, it would take no edge and the
        // connector would be lost.
        for (Snap* s = GetObjSnaps(obj); s; s = s->next) {
            // States 5 and 7 are the joined ones handled here. The end is reset only if neither
            // the raw nor the resolved joint exists, and this must happen before InsertEdges,
            // which gives free ends a new edge.
            const int32_t state = GetSnapState(s);
            if ((state == 5 || state == 7) && !GetSnapConnectRaw(obj, s) &&
                !GetSnapConnect(obj, s)) {
                s->saveGroup = &zg::none;
                SetSnapState(s, 1);
            }
        }
        InsertEdges(obj);
    }
    // Asked again because InsertEdges may have joined the ends. Zero tells the caller that an end
    // is still free.
    return BothEndsConnected(obj) ? 1 : 0;
}

void ConnectorActivate(Snapper* obj)
{
    // A connector with a free end is not activated but retired.
    if (!BothEndsConnected(obj)) {
        PutInDeadpool(obj, 1);
        return;
    }
    LineVoid(kDsActivate, obj);
}

// Line must not start a stretch at the first drop; ConnectorSelect chooses the end to stretch.
Snap* NoFirstDropStretch(Snapper*, PointValue) { return nullptr; }

Graph* ConnectorToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    SetGraphLineWidth(AddGVector(graph, 0, 0, 1, 0, &gd::None), 100);
    return graph;
}

// ---- ConnectorDiode ----

Graph* NewDiodeGraph(double length, int32_t lt)
{
    Graph* graph = NewGraph();
    // The symbol has a fixed size and sits in the middle, whatever the length. For length 0.5, m
    // is 0.25, the triangle runs from 0.19 to 0.31 and the bar stands at its tip, 0.31.
    const double m = length / 2;
    for (Graph* v : {AddGVector(graph, 0, 0, length, 0, &gd::None),
                     AddGVector(graph, m + 0.06, -0.06, m + 0.06, 0.06, &gd::None)}) {
        SetGraphLineType(v, lt);
        SetGraphLineWidth(v, 18);
    }
    Graph* path = AddGPath(graph, m - 0.06, -0.06, 1, &gd::None);
    SetGraphLineType(path, lt);
    GPathLineToXY(path, m + 0.06, 0);
    GPathLineToXY(path, m - 0.06, 0.06);
    EndGPath(path, 1);
    return graph;
}

Graph* NewDiodePickGraph(double length)
{
    Graph* graph = NewGraph();
    // The band reaches 0.1 to each side of the line, so it can be picked without hitting it
    // exactly; the second rectangle covers the symbol.
    AddGRect(graph, 0, -0.1, length, 0.2, &gd::None);
    AddGRect(graph, length / 2 - 0.06, -0.06, 0.12, 0.12, &gd::None);
    return graph;
}

intptr_t DiodeReshape(Snapper* obj)
{
    double length = GetRealProp(obj, &zcs::width);
    PutObjGraphs(obj, NewDiodeGraph(length, GetDrawLineType(obj)), NewDiodePickGraph(length));
    MakeLineSnaps(GetObjSnaps(obj), length);
    InvalidateBoundBox(obj);
    return 0;
}

void DiodeDrop(Snapper* obj, PointValue p)
{
    ConnectorDrop(obj, p);
    // The connector's drop can retire the object or leave it unjoined, and then there is nothing
    // to attach.
    if (!IsFullyAlive(obj) || CountConnects(obj) == 0) return;
    Snapper* left = GetSnapNameConnect(obj, &zn::left);
    if (!left) return;
    // Told when its start object moves, instead of moving with it.
    HoldConnectsTo(obj, left, 1);
    // Stored in the coordinates of the start object, so the point can be found again after that
    // object has moved or turned.
    PointValue at = InverseTransformObjPos(left, obj->p);
    PutPointProp(obj, &sdp::DiodeAttachPt, at.x, at.y);
}

void DiodeUpdatePrototype(Snapper* obj, PointValue p, double angle)
{
    LineUpdatePrototype(obj, p, angle);
    InvalidateBoundBox(obj);
}

// Keeps the right end where it is and draws the diode anew from the moved attachment point. A
// start at (0, 0) and a right end at (3, 4) give a width of 5 and the angle between them.
void DiodeNotifyWhenMoved(Snapper* obj, double, EnumSym, Snapper* moved)
{
    if (!moved || !IsFullyAlive(moved)) return;
    PutZVisible(obj, 1);
    // Must be read before the width and position change, as it is computed from them.
    PointValue right = GetSnapGlobalPos(obj, &zn::right);
    PointValue start = TransformObjPos(moved, GetPointPropOrZero(obj, &sdp::DiodeAttachPt));
    PutRealProp(obj, &zcs::width, GetDistance(start, right));
    DiodeUpdatePrototype(obj, start, GetPointAngle(start, right));
}

void DiodeRetract(Snapper* obj)
{
    // Shrinks the diode to nothing at its right end and hides it. DiodeNotifyWhenMoved reverses
    // this by showing it and measuring the width again.
    PointValue right = GetSnapGlobalPos(obj, &zn::right);
    PutRealProp(obj, &zcs::width, 0);
    DiodeUpdatePrototype(obj, right, obj->rot);
    PutZVisible(obj, 0);
}

intptr_t AnswerNo(Snapper*) { return 0; }

intptr_t DiodeStretchable(Snapper* obj, Snap* snap)
{
    // Just the right end can be stretched, and just while the left end is joined.
    if (!snap || GetSnapName(snap) != &zn::right) return 0;
    Snapper* left = GetSnapNameConnect(obj, &zn::left);
    if (!left) return 0;
    // The hold on the start object is lifted for the loop test, so that its joint counts like any
    // other, and must be set again before returning. A diode in a loop cannot be stretched.
    HoldConnectsTo(obj, left, 0);
    int32_t loop = IsInConnectLoop(obj);
    HoldConnectsTo(obj, left, 1);
    return loop ? 0 : 1;
}

SnapperClass* MakeClass(const char* name, SnapperClass* parent, Graph* graph, Graph* graph2)
{
    SnapperClass* klass = NewSnapperClass(kDrawPkg, name, parent, graph, graph2);
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

}  // namespace

int32_t IsConnector(const Snapper* obj)
{
    // A ConnectorDiode counts too, since its class derives from Connector. A null object or a
    // class not yet defined gives 0.
    SnapperClass* klass = DrawClass("Connector");
    return obj && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t QuadrantOfRotation(double rot)
{
    PointValue u = GetPolarPoint(MakePoint(0, 0), rot, 1);
    // The signs of the direction give one of four values: 5, 6, 9 or 10. A rotation of 0 has the
    // direction (1, 0), so 4 + 1 + 5 = 10.
    return (u.x >= 0 ? 4 : 0) + (u.y >= 0 ? 1 : 0) + 5;
}

int32_t QuadrantOfDialogAngle(double a)
{
    // Four added turns keep the remainder from being negative for angles down to -8 pi. For
    // example -pi / 2 becomes 3 pi / 2, which gives 6.
    if (a < 0 || a >= kTwoPi) a = std::fmod(a + 4 * kTwoPi, kTwoPi);
    constexpr double kTol = 1e-10;
    // A limit angle belongs to the lower quadrant, and the tolerance keeps it there despite
    // rounding: exactly pi / 2 gives 9, not 5.
    if (a <= kPi / 2 + kTol) return 9;
    if (a <= kPi + kTol) return 5;
    if (a <= 3 * kPi / 2 + kTol) return 6;
    return 10;
}

PointValue ConnectorEndMove(Snapper* obj, int32_t rightEnd, PointValue startPos, double startRot,
                            double startWidth)
{
    // The origin is the left end, so its move is the difference of positions. The right end is
    // compared as a vector from the origin: at rotation 0, a width going from 0.5 to 0.8 gives a
    // move of (0.3, 0).
    if (!rightEnd) return MakePoint(obj->p.x - startPos.x, obj->p.y - startPos.y);
    PointValue now = GetPolarPoint(MakePoint(0, 0), obj->rot, GetRealPropOrZero(obj, &zcs::width));
    PointValue before = GetPolarPoint(MakePoint(0, 0), startRot, startWidth);
    return MakePoint(now.x - before.x, now.y - before.y);
}

SnapperClass* DefConnectorSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, "Connector", 11, antiAlias, forceFrame,
                                 DrawClass("LineSelectClass"));
}

// Line must be defined before this runs, and this before InitConnectorDiode, because each looks
// its parent up by name.
void InitConnector()
{
    SnapperClass* klass =
        MakeClass("Connector", LineClass(), NewLineGraph(0.5, 1, 1), NewLineBandGraph(0.5));
    if (!klass) return;
    SetSlot(klass, kDsReshape, &ConnectorReshape);
    SetSlot(klass, kDsDrop, &ConnectorDrop);
    SetSlot(klass, kDsSelect, &ConnectorSelect);
    SetSlot(klass, kDsClick2, &ConnectorClick2);
    SetSlot(klass, kDsGetContextMenu, &ConnectorContextMenu);
    SetSlot(klass, kDsMove, &ConnectorMove);
    SetSlot(klass, kDsShowMessage, &ConnectorShowMessage);
    SetSlot(klass, kDsDoSnap, &ConnectorDoSnap);
    SetSlot(klass, kDsDontSnap, &ConnectorDontSnap);
    SetSlot(klass, kDsDrag, &ConnectorDrag);
    SetSlot(klass, kDsDragRelease, &ConnectorDragRelease);
    SetSlot(klass, kDsRelease, &ConnectorRelease);
    SetSlot(klass, kDsEnter, &ConnectorEnter);
    SetSlot(klass, kDsExit, &ConnectorExit);
    SetSlot(klass, kDsDragExit, &ConnectorDragExit);
    SetSlot(klass, kDsDisconnect, &ConnectorDisconnect);
    SetSlot(klass, kDsEditDelete, &ConnectorEditDelete);
    SetSlot(klass, kDsDeselected, &ConnectorDeselected);
    SetSlot(klass, kDsSelectObjDeselected, &ConnectorSelectObjDeselected);
    SetSlot(klass, kDsSelectObjSelected, &ConnectorSelectObjSelected);
    SetSlot(klass, kDsUpdateStateChange, &ConnectorUpdateStateChange);
    SetSlot(klass, kDsEndStretchAnimation, &ConnectorEndStretch);
    SetSlot(klass, kDsIsExtendedConnector, &ConnectorIsExtended);
    SetSlot(klass, kDsVerifyLoad, &ConnectorVerifyLoad);
    SetSlot(klass, kDsActivate, &ConnectorActivate);
    SetSlot(klass, kDsFirstDropStretch, &NoFirstDropStretch);
    SetSlot(klass, kDsToolboxShape, &ConnectorToolboxShape);
    // The default length 0.5 appears in the graphs, the snaps and the width property, and all of
    // them have to agree until the first reshape.
    PutClassSnaps(klass, MakeLineSnaps(nullptr, 0.5), 0.9, nullptr);
    PutRealProp(klass, &zcs::width, 0.5);
    PutRealProp(klass, &zcs::minWidth, 0.01);
    PutRealProp(klass, &zcs::maxWidth, 1000);
    PutProp(klass, &zp::AutoTestTwoStepExtendSnap, 1);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
}

void InitConnectorDiode()
{
    // Slots not set below come from Connector, including the two-step placement and the load
    // check.
    SnapperClass* klass = MakeClass("ConnectorDiode", DrawClass("Connector"), NewDiodeGraph(0.5, 1),
                                    NewDiodePickGraph(0.5));
    if (!klass) return;
    SetSlot(klass, kDsReshape, &DiodeReshape);
    SetSlot(klass, kDsDrop, &DiodeDrop);
    SetSlot(klass, kDsUpdatePrototype, &DiodeUpdatePrototype);
    SetSlot(klass, kDsNotifyWhenMoved, &DiodeNotifyWhenMoved);
    SetSlot(klass, kDsRetract, &DiodeRetract);
    SetSlot(klass, kDsCanBeDraged, &AnswerNo);
    SetSlot(klass, kDsCopyable, &AnswerNo);
    SetSlot(klass, kDsStretchable, &DiodeStretchable);
    PutClassSnaps(klass, MakeLineSnaps(nullptr, 0.5), 0.9, nullptr);
    PutProp(klass, &sdp::Diode, 1);
    PutProp(klass, &zp::AutoTestTwoStepExtendSnap, 1);
}
