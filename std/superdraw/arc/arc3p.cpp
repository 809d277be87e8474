// The arc through three points: the tool follows the pointer as an arc through the points given
// so far and, on the third release, leaves an ArcR in its place and starts again. Whether the
// second click is the arc's end or a point on it is decided once the pointer is 20 pixels from
// it: going on beyond it makes it a point on the arc, coming back towards the first point its end.
#include <cmath>
#include <utility>

#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

// Registers two interactive tools, Arc3P and Arc3P2, whose slot functions carry a shape through a
// chain of press and release states. The first point is the shape's own position; the other two
// are kept as properties in the shape's local coordinates, and the reshape slots derive circle,
// angles and graphs from them. Moves change those properties through AnimateArc3P, while presses
// and releases advance the state. On completion a separate finished arc is inserted and the tool
// is started again. Steps not handled here go to the parent class, Arc or Arc2, through UpPoint
// and Up2.
ZR_SOURCE_NAME("std/superdraw/arc/arc3P");

namespace {

// Compared with the shape's state: a press in this state goes to the parent class, and the release
// first sets the state back to waiting before the parent handles it.
constexpr int32_t kAllTyped = 55;

// Both points are local to the shape, with the first point as (0, 0). Turning or moving the shape
// therefore carries them along without rewriting the properties.
PointValue P2(const Snapper* s) { return GetPointPropOrZero(s, &spd::Arc3P2); }
PointValue P3(const Snapper* s) { return GetPointPropOrZero(s, &spd::Arc3P3); }
// A missing property reads as false, so removing a flag has the same effect here as setting it to
// 0.
bool Flag(const Snapper* s, EnumSym sym) { return GetPropOrNil(s, sym) != 0; }

// The slot is looked up on Arc itself, not on the shape's own class, so an override can hand a
// call on without calling itself again.
template <class Fn> Fn ArcSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Arc"), slot); }
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// Lets the shape's own class snap the point in place. The answer is 1 only when the slot exists
// and reports a snap; callers use it to decide whether to constrain the point or fall back to the
// raw pointer.
int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

// Tests for the drawing's origin, not the shape's first point. The move functions use it to refuse
// a snapped result that landed on (0, 0).
bool IsOrigin(PointValue p) { return std::fabs(p.x) < 1e-10 && std::fabs(p.y) < 1e-10; }

// Everything MakeArc3PGraph needs, in local coordinates and model units. A radius of 0 stands for
// no arc and a mark of 0 for no decision mark, so a value-initialised look draws nothing.
struct Arc3PLook {
    PointValue centre;
    double r, a1, a2;
    int32_t type, weight;
    rgb colour;
    PointValue p2, p3;
    double mark;
    bool help;
};

Graph* MakeArc3PGraph(const Arc3PLook& k)
{
    Graph* g = NewGraph();
    if (k.help) {
        for (PointValue p : {MakePoint(0, 0), k.p2, k.p3}) AddArcMarkDot(g, p);
        AddArcMarkVector(g, MakePoint(0, 0), k.p2, 2);
        AddArcMarkVector(g, k.p2, k.p3, 2);
        // The circle shows the distance at which the second click's role is settled. The line
        // through p2 is the border between the two outcomes: local x runs from the first point to
        // the second, so a vertical line there separates going on from coming back.
        if (k.mark > 0) {
            SetGraphLineColor(AddGCircle(g, k.p2.x, k.p2.y, k.mark, &gd::None),
                              MakeRgb(255, 0, 255));
            AddArcMarkVector(g, MakePoint(k.p2.x, k.p2.y - k.mark),
                             MakePoint(k.p2.x, k.p2.y + k.mark), 1);
        }
    }
    // Collinear points give no arc: only the marks show.
    if (k.r > 0) {
        Graph* a = AddGArc(g, k.centre.x, k.centre.y, k.r, k.a1, k.a2, &gd::None);
        SetGraphLineType(a, k.type);
        SetGraphLineColor(a, k.colour);
        SetGraphLineWidth(a, k.weight);
    }
    return g;
}

// The arc of the local points, zeros when they give none.
void Geometry(PointValue p2, PointValue p3, PointValue* c, double* r, double* a1, double* a2)
{
    *c = MakePoint(0, 0);
    *r = *a1 = *a2 = 0;
    // The outputs are cleared again on failure because the call may have written some of them
    // before giving up. Callers can then rely on r being 0 as the sign of no arc.
    if (!GetArc3PGeometry(p2, p3, c, r, a1, a2, nullptr)) {
        *c = MakePoint(0, 0);
        *r = *a1 = *a2 = 0;
    }
}

// The common way for the move functions to change the arc: position and rotation go through the
// animation call, then the points are stored, and the reshape comes last because it reads them
// back.
void AnimateArc3P(Snapper* shape, double rot, PointValue position, PointValue p2, PointValue p3)
{
    if (!IsAnimating(shape)) return;
    auto near = [](PointValue a, PointValue b) {
        return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
    };
    // A move that changes nothing beyond 1e-6 stops here, which spares a reshape for each repeated
    // pointer event.
    if (std::fabs(rot - shape->rot) < 1e-6 && near(position, shape->p) && near(p2, P2(shape)) &&
        near(p3, P3(shape)))
        return;
    AnimatePosRot(shape, position, rot);
    PutPointProp(shape, &spd::Arc3P2, p2.x, p2.y);
    PutPointProp(shape, &spd::Arc3P3, p3.x, p3.y);
    SpdReshape(shape);
}

// Turns the shape so that its local x axis points at the pointer, which leaves the second point as
// a plain distance on that axis.
void MoveSecondPoint(Snapper* shape, PointValue mouse)
{
    const PointValue before = mouse;
    const int32_t snapped = FeatureSnap(shape, 1, shape->p, &mouse);
    double angle = GetPointAngle(shape->p, mouse), d = GetDistance(shape->p, mouse);
    if (snapped && IsOrigin(mouse)) mouse = before;
    ConstrainLineEnd(snapped, shape->p.x, shape->p.y, &mouse, &d, &angle);
    // The third point is not known yet, so a provisional one in fixed proportion gives a visible
    // arc. At a distance of 2 the second point is (2, 0) and the third (2.2, 1). Being off the
    // axis, it keeps the three points from being collinear while d is not 0.
    AnimateArc3P(shape, angle, shape->p, MakePoint(d, 0), MakePoint(1.1 * d, 0.5 * d));
}

// Works in two phases. While the role of the second click is open, only the flags are updated and
// the points stay put; once it is settled, the point that is still free follows the pointer.
void MoveThirdPoint(Snapper* shape, PointValue mouse)
{
    PointValue p2 = P2(shape), p3 = P3(shape);
    if (Flag(shape, &spd::EndPUndecided)) {
        const PointValue q = TransformObjPos(shape, p2);
        const double back = GetPointAngle(q, shape->p), toMouse = GetPointAngle(q, mouse);
        UnlockSpdInputRange(0, 3);
        // Compares the direction back to the first point with the direction to the pointer, both
        // seen from the second point. With the first point at (0, 0) and the second at (2, 0), a
        // pointer at (3, 0) differs by pi and is beyond; one at (1, 0) differs by 0 and is not.
        const bool beyond = GetAngleDiff(back, toMouse) > kSpdPi / 2;
        PutProp(shape, &spd::EndWithP3, beyond ? 1 : 0);
        View* view = GetObjView(shape);
        // The distance is measured on screen, so the choice takes the same hand movement at any
        // zoom. Without a view the choice stays open.
        if (view && ModelToScreenDist(view, GetDistance(q, mouse)) > 20) {
            PutProp(shape, &spd::EndPUndecided, 0);
            // The clicked point moves into the end's place and the provisional third point becomes
            // the point on the arc. With (2, 0) clicked and (2.2, 1) provisional, p2 becomes (2.2,
            // 1) and p3 (2, 0); later moves then replace p2.
            if (!beyond) std::swap(p2, p3);
            // The fields are offered again only now, since lengths and angles are measured from
            // the fixed point, and which point that is follows from the decision.
            EnableSpdInputRange(0, 3);
            SetSpdInputFocus(0);
            ResetSpdInputEdit();
        }
    } else {
        const bool endWithP3 = Flag(shape, &spd::EndWithP3);
        // The clicked point serves as the base for snapping and constraints: p2 when the third
        // click is the end, p3 when it is a point on the arc.
        const PointValue fixed = TransformObjPos(shape, endWithP3 ? p2 : p3);
        PointValue m = mouse;
        const PointValue m0 = mouse;
        const int32_t snapped = FeatureSnap(shape, 1, fixed, &m);
        double angle = GetPointAngle(fixed, m), d = GetDistance(fixed, m);
        ConstrainLineEnd(snapped, fixed.x, fixed.y, &m, &d, &angle);
        // The constraint may have changed angle and distance, so the point is rebuilt from them
        // before it is tested and stored.
        m = GetPolarPoint(fixed, angle, d);
        // A snap that would put the moving point on the fixed one, or on the drawing's origin, is
        // dropped in favour of the raw pointer; two coinciding points would not define an arc.
        if (snapped && (GetDistance(m, fixed) < 1e-10 || IsOrigin(m))) m = m0;
        const PointValue local = InverseTransformObjPos(shape, m);
        (endWithP3 ? p3 : p2) = local;
    }
    AnimateArc3P(shape, shape->rot, shape->p, p2, p3);
}

// Fills the four line fields from the segment being drawn, from its fixed end b to its moving end
// e. The indices must match the order in which the begin-animation functions add the fields.
void ShowArc3PInput(Snapper* shape)
{
    PointValue b = shape->p, e = TransformObjPos(shape, P2(shape));
    if (GetShapeState(shape) != kSpdFirstPlaced) {
        const PointValue q2 = TransformObjPos(shape, P2(shape));
        const PointValue q3 = TransformObjPos(shape, P3(shape));
        const bool endWithP3 = Flag(shape, &spd::EndWithP3);
        // The same choice of fixed and moving point as in MoveThirdPoint, so the panel shows the
        // segment that the pointer is changing.
        b = endWithP3 ? q2 : q3;
        e = endWithP3 ? q3 : q2;
    }
    SetSpdInputValue(0, GetDistance(b, e));
    SetSpdInputValue(1, GetPointAngle(b, e));
    SetSpdInputValue(2, e.x - b.x);
    // The Y field has the opposite sign to the drawing's y: from b.y = 1 to e.y = 3 it shows -2.
    SetSpdInputValue(3, -(e.y - b.y));
}

// Dispatches a move by state. It does nothing unless an animation is running.
void Arc3PMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    // A typed point makes the second click a point on the arc and the third its end.
    if (IsSpdInputCommitting()) {
        // With the question closed here, MoveThirdPoint goes straight to its second phase and the
        // screen distance is not consulted for a typed point.
        PutProp(shape, &spd::EndPUndecided, 0);
        PutProp(shape, &spd::EndWithP3, 1);
        UnlockSpdInputRange(0, 3);
        SetSpdInputFocus(0);
        ResetSpdInputEdit();
    }
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowArc3PInput);
    if (state == kSpdWaiting) {
        PointValue at = p;
        FeatureSnap(shape, 1, shape->p, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
    } else if (state == kSpdFirstPlaced) {
        MoveSecondPoint(shape, p);
    } else if (state == kSpdSecondPlaced) {
        MoveThirdPoint(shape, p);
    } else {
        UpPoint(kSpdMove, shape, p);
    }
}

// The second press is handled here, because the parent Arc knows nothing of this tool's extra
// step; it only changes state, and the matching release moves on to the third point.
void Arc3PSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (IsDropped(shape) || state == kSpdWaiting || state == kSpdSecondPlaced || state == kAllTyped)
        UpPoint(kSpdSelect, shape, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(shape, kSpdSecondDown);
}

// Strips the three-point properties from an inserted arc. It runs before the arc's reshape, so
// none of them are left when its graphs are built.
void ForgetConstruction(Snapper* arc)
{
    RemovePropIfAny(arc, &spd::Arc3P2);
    RemovePropIfAny(arc, &spd::Arc3P3);
    RemovePropIfAny(arc, &spd::EndWithP3);
    RemovePropIfAny(arc, &spd::EndPUndecided);
}

// Finishes the arc in the third step; otherwise it passes the release on or advances the state.
// The state is taken once at the top, so a change made in one branch cannot trigger another.
void Arc3PRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsDropped(shape) && state == kSpdSecondPlaced) {
        SetShapeState(shape, kSpdIdle);
        // Collinear points give no arc: nothing is left, as for an arc of no radius.
        const PointValue p2 = P2(shape), p3 = P3(shape);
        PointValue c;
        double r = 0, a1 = 0, a2 = 0;
        const bool made = GetArc3PGeometry(p2, p3, &c, &r, &a1, &a2, nullptr) != 0;
        // Centre and rotation are taken while the tool still has its final placement, before the
        // animation is cancelled below.
        const PointValue centre = TransformObjPos(shape, c);
        const double rot = shape->rot;
        // The tool itself never enters the drawing: it gives way to the arc and a new tool.
        CloseSpdInputPanel();
        CancelInsertAnimation(shape);
        // The geometry's angles are relative to the shape's local axis, so the rotation is added
        // to get drawing angles. A local start of 0.5 on a shape turned by 1 becomes 1.5.
        if (Snapper* arc = made ? InsertArcR(centre, r, a1 + rot, a2 + rot, shape) : nullptr) {
            ForgetConstruction(arc);
            SetShapeState(arc, kSpdIdle);
            PutProp(arc, &zcp::dropped, 1);
            SpdReshape(arc);
            SpdCallPoint(arc, kSpdSelect, p);
        }
        // The window must let go of the old tool as its cursor object before the tool is started
        // again at the release point.
        if (CanvasWindow* w = GetCurWindow())
            if (GetCursorObj(w) == shape) ReleaseCursorObj(w);
        RepeatToolAt(shape, p);
    } else if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
    } else if (state == kSpdFirstDown) {
        UpPoint(kSpdRelease, shape, p);
    } else if (state == kSpdSecondDown) {
        SetShapeState(shape, kSpdSecondPlaced);
    } else if (state == kAllTyped) {
        SetShapeState(shape, kSpdWaiting);
        UpPoint(kSpdRelease, shape, p);
    }
    // The state is read afresh, since the parent's release may have just placed the first point.
    // From then on there is a base point to measure typed values from.
    if (GetShapeState(shape) == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    }
}

// Goes through the shape's release slot instead of calling Arc3PRelease, so Arc3P2, which shares
// this function, gets its own release.
void Arc3PDragRelease(Snapper* shape, PointValue p) { SpdCallPoint(shape, kSpdRelease, p); }

// Each new tool starts with the role of the second click open. EndWithP3 is preset to 1, the value
// it keeps if a typed point settles the matter.
intptr_t Arc3PEnter(Snapper* shape, PointValue p, int32_t flag)
{
    PutProp(shape, &spd::EndPUndecided, 1);
    PutProp(shape, &spd::EndWithP3, 1);
    auto fn = ArcSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

// The arc leaving the window leaves: in the first step the class's default arc, unturned,
// starting at the first point; once the second point is placed the arc drawn so far. Drawing
// centre and angles; false when there is none.
bool ExitArc(Snapper* shape, PointValue* centre, double* r, double* start, double* end)
{
    const int32_t state = GetShapeState(shape);
    PointValue c;
    *r = *start = *end = 0;
    if (state == kSpdFirstPlaced) {
        // These are also the class's default points. With (0, 0) they form a right triangle whose
        // longest side, 0.5, is the diameter: the centre is (0.2, 0.15) and the radius 0.25.
        if (!GetArc3PGeometry(MakePoint(0.4, 0), MakePoint(0.4, 0.3), &c, r, start, end, nullptr))
            return false;
        *centre = MakePoint(shape->p.x + c.x, shape->p.y + c.y);
        return true;
    }
    if (state != kSpdSecondPlaced) return false;
    const PointValue q = Flag(shape, &spd::EndWithP3) ? P2(shape) : P3(shape);
    const double d = GetDistance(MakePoint(0, 0), q);
    // The third point takes the same proportions as in MoveSecondPoint: for d = 2 it is (2.2, 1),
    // whatever third point the pointer had reached.
    if (!GetArc3PGeometry(q, MakePoint(1.1 * d, 0.5 * d), &c, r, start, end, nullptr)) return false;
    *centre = TransformObjPos(shape, c);
    *start += shape->rot;
    *end += shape->rot;
    PutProp(shape, &spd::EndWithP3, 1);
    return true;
}

// Leaving the window mid-way leaves the arc drawn so far; Escape leaves nothing.
void Arc3PExit(Snapper* shape, PointValue p)
{
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    if (!IsEscapeCancel() && IsFullyAlive(shape) && ExitArc(shape, &c, &r, &a1, &a2))
        if (Snapper* arc = InsertArcR(c, r, a1, a2, shape)) {
            ForgetConstruction(arc);
            SetShapeState(arc, kSpdIdle);
            PutProp(arc, &zcp::dropped, 1);
            SpdReshape(arc);
            SpdCallPoint(arc, kSpdSelect, arc->p);
        }
    UpPoint(kSpdExit, shape, p);
}

// The two flags matter only during construction and go after the parent's drop. Both points stay,
// as the reshape still derives the arc from them.
void Arc3PDrop(Snapper* shape, PointValue p)
{
    UpPoint(kSpdDrop, shape, p);
    RemovePropIfAny(shape, &spd::EndPUndecided);
    RemovePropIfAny(shape, &spd::EndWithP3);
}

// Sets up the input panel for the drag. The order of the calls fixes the indices: length 0, angle
// 1, X 2, Y 3 and the snap choice 4.
void Arc3PBeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    // Unless that group is configured, the four line fields start disabled; the release that
    // places the first point enables them.
    if (!IsConfigGroup("LunsethGroup")) DisableSpdInputRange(0, 3);
    // The decision mark has a fixed size in pixels but is drawn in model units, so the graph of a
    // shape under construction depends on the view's scale. Arc3PEndAnimation removes the property
    // again.
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void Arc3PEndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(shape, moved, turned);
}

// A typed point takes the same path as a pointer move, through the shape's own move slot, so both
// tools can share this function.
intptr_t Arc3PTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

// Rebuilds graphs and snaps from the stored points. It is the step that makes a property change
// visible, so code that alters the points or flags has to reach it afterwards.
intptr_t Arc3PReshape(Snapper* shape)
{
    Arc3PLook k {};
    k.p2 = P2(shape);
    k.p3 = P3(shape);
    View* view = GetObjView(shape);
    // The comparison relies on the numeric order of the states: the mark belongs to the second
    // placed point and to steps after it. 20 is the same screen distance that MoveThirdPoint
    // tests.
    k.mark = Flag(shape, &spd::EndPUndecided) && GetShapeState(shape) >= kSpdSecondPlaced && view
                 ? ScreenToModelDist(view, 20)
                 : 0;
    const bool dragged = IsAnimating(shape) != 0;
    k.type = !IsDropped(shape) && dragged
                 ? 1
                 : (HasProp(shape, &spd::SpdLineType)
                        ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineType))
                        : 1);
    k.weight = HasProp(shape, &spd::SpdLineWidth)
                   ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineWidth))
                   : 0;
    Geometry(k.p2, k.p3, &k.centre, &k.r, &k.a1, &k.a2);
    k.colour = GetSurfaceRGB(shape, "LineFace");
    k.help = dragged;
    // The second graph stays empty; the pick area for this class comes from Arc3PPickShape.
    PutObjGraphs(shape, MakeArc3PGraph(k), NewGraph());
    MakeArcCenterRadiusSnaps(GetObjSnaps(shape), k.centre, k.r, k.a1);
    InvalidateBoundBox(shape);
    return 0;
}

// Builds a ring around the curve so that a thin line can be hit.
Graph* Arc3PPickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17);
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    Geometry(P2(shape), P3(shape), &c, &r, &a1, &a2);
    Graph* graph = NewGraph();
    // The inner radius is held at 0 for small arcs. At a width of 0.17, a radius of 0.25 gives a
    // ring from 0.165 to 0.335, while a radius of 0.05 would give -0.035 and becomes 0.
    AddGArc2(graph, c.x, c.y, std::fmax(r - w / 2, 0), r + w / 2, a1, a2, &gd::None);
    return graph;
}

Graph* Arc3PToolboxShape(Snapper* shape)
{
    constexpr double r = 0.5;
    Graph* g = NewGraph();
    SetGraphLineColor(AddGArc(g, 0, r, r, 3 * kSpdPi / 2, 0, &gd::None),
                      GetSurfaceRGB(shape, "LineFace"));
    // This is 7 pi / 4, halfway along the quarter circle from 3 pi / 2 to 2 pi. The three dots
    // fall at (0, 0), about (0.354, 0.146) and (0.5, 0.5), all on the arc.
    const double m = 5.497787143782138;
    for (PointValue p :
         {MakePoint(0, 0), MakePoint(r * std::cos(m), r + r * std::sin(m)), MakePoint(r, r)}) {
        Graph* c = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
        SetGraphLineColor(c, MakeRgbKind(1));
        SetGraphFillColor(c, MakeRgbKind(1));
    }
    return g;
}

// ---- The double arc through three points ----
// The three clicks of the arc through three points, then a fourth step: the pointer inside the
// circle puts the second curve inside, outside it outside; the thickness is the one shown at the
// third press unless its field is unlocked again.

constexpr int32_t kThirdDown = 8;
// Must stay above the states of the earlier steps, because Arc3P2Reshape uses a less-than
// comparison to tell them from the side step.
constexpr int32_t kSideStep = 10;
// These indices follow the order in which Arc3P2BeginAnimation adds its fields, after the four
// line fields; a change there needs the same change here.
constexpr int32_t kFieldInner = 4;
constexpr int32_t kFieldThick = 5;
constexpr int32_t kFieldSnapTo = 6;

// The double arc falls back on Arc2, so its overrides must use Up2 and not UpPoint, which would
// run the single arc's code.
template <class Fn> Fn Arc2Slot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Arc2"), slot); }
void Up2(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Arc2Slot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
// True when the second curve lies inside the circle through the three points, false when it lies
// outside.
bool Inside(const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) != 0; }
// Kept on the class and not on the tool, so the value survives the change from one tool to the
// next.
double ClassThickSave(Snapper* s) { return GetRealPropOrZero(ObjClass(s), &spd::ThickSave); }
void PutClassThickSave(Snapper* s, double v) { PutRealProp(ObjClass(s), &spd::ThickSave, v); }

void Curve(Graph* g, PointValue c, double r, double a1, double a2, int32_t type, rgb colour,
           int32_t weight)
{
    // Covers a thickness that reaches the centre: with r = 0.5 and t = 0.7 the inner radius would
    // be -0.2, and no curve is added.
    if (r <= 0) return;
    Graph* a = AddGArc(g, c.x, c.y, r, a1, a2, &gd::None);
    SetGraphLineType(a, type);
    SetGraphLineColor(a, colour);
    SetGraphLineWidth(a, weight);
}

// Follows Arc3PReshape for the base arc, then adds the second curve and a filled band between the
// two.
intptr_t Arc3P2Reshape(Snapper* shape)
{
    Arc3PLook k {};
    k.p2 = P2(shape);
    k.p3 = P3(shape);
    const int32_t state = GetShapeState(shape);
    View* view = GetObjView(shape);
    k.mark = Flag(shape, &spd::EndPUndecided) && state >= kSpdSecondPlaced && view
                 ? ScreenToModelDist(view, 20)
                 : 0;
    const bool dragged = IsAnimating(shape) != 0;
    k.type = !IsDropped(shape) && dragged
                 ? 1
                 : (HasProp(shape, &spd::SpdLineType)
                        ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineType))
                        : 1);
    k.weight = HasProp(shape, &spd::SpdLineWidth)
                   ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineWidth))
                   : 0;
    Geometry(k.p2, k.p3, &k.centre, &k.r, &k.a1, &k.a2);
    k.colour = GetSurfaceRGB(shape, "LineFace");
    k.help = dragged;
    const double t = Thick(shape);
    const bool inner = Inside(shape);
    const bool building =
        state == kSpdFirstPlaced || state == kSpdSecondPlaced || state == kSideStep;
    const bool dashed = dragged && state < kSideStep && !IsDropped(shape);
    // The marks and the base arc as for the single arc, then the candidate second curves.
    Graph* g = MakeArc3PGraph(k);
    if (k.r > 0) {
        // While building, both candidates are drawn. In the side step the chosen one has the
        // normal line type and the other type 2; in the earlier steps of a drag both have type 2.
        // With r = 1, t = 0.2 and the inner side chosen, the curves lie at 0.8 and 1.2. Afterwards
        // only the chosen one is left.
        if (building || inner)
            Curve(g, k.centre, k.r - t, k.a1, k.a2, inner && !dashed ? k.type : 2, k.colour,
                  k.weight);
        if (building || !inner)
            Curve(g, k.centre, k.r + t, k.a1, k.a2, !inner && !dashed ? k.type : 2, k.colour,
                  k.weight);
    }
    Graph* band = NewGraph();
    // The band runs from the base arc to the chosen curve: for r = 1 and t = 0.2, from 0.8 to 1
    // inside or from 1 to 1.2 outside. The inner radius is held at 0 when the thickness exceeds r.
    if (k.r > 0)
        AddGArc2(band, k.centre.x, k.centre.y, inner ? std::fmax(k.r - t, 0) : k.r,
                 inner ? k.r : k.r + t, k.a1, k.a2, &gd::None);
    PutObjGraphs(shape, g, band);
    MakeArcCenterRadiusSnaps(GetObjSnaps(shape), k.centre, k.r, k.a1);
    InvalidateBoundBox(shape);
    return 0;
}

void ShowArc3P2Input(Snapper* shape)
{
    ShowArc3PInput(shape);
    SetSpdInputValue(kFieldInner, Inside(shape) ? 1 : 0);
    SetSpdInputValue(kFieldThick, Thick(shape));
}

// The three points are fixed by now; only the side and thickness follow the pointer, measured from
// the circle's centre.
void SideStep(Snapper* shape, PointValue mouse)
{
    FeatureSnap(shape, 0, shape->p, &mouse);
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    Geometry(P2(shape), P3(shape), &c, &r, &a1, &a2);
    const double dist = GetDistance(TransformObjPos(shape, c), mouse);
    AnimateReshaped(shape);
    // With r = 1, a pointer 0.7 from the centre means inside and a thickness of 0.3; at 1.4 it
    // means outside and 0.4. Exactly on the circle counts as outside with thickness 0. A locked
    // field overrides its half of this, independently of the other.
    PutProp(shape, &spd::LeftThick,
            IsSpdInputLocked(kFieldInner) ? IsSpdInputNonZero(kFieldInner) : (r > dist ? 1 : 0));
    PutRealProp(shape, &spd::thick,
                IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick)
                                              : std::fabs(dist - r));
    SpdReshape(shape);
}

// Like Arc3PMove, with the side step added and the thickness kept up to date during the second and
// third points.
void Arc3P2Move(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    if (IsSpdInputCommitting()) {
        PutProp(shape, &spd::EndPUndecided, 0);
        PutProp(shape, &spd::EndWithP3, 1);
        UnlockSpdInputRange(0, 3);
        ResetSpdInputEdit();
    }
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowArc3P2Input);
    if (state == kSpdWaiting) {
        DisableSpdInputRange(0, kFieldThick);
        PointValue at = p;
        FeatureSnap(shape, 1, shape->p, &at);
        Up2(kSpdMove, shape, at);
        SpdReshape(shape);
    } else if (state == kSpdFirstPlaced) {
        // Comes before the point is moved, so that the reshape triggered by the move already draws
        // with any thickness it sets.
        ApplyTypedDoubleArcThick(shape);
        MoveSecondPoint(shape, p);
    } else if (state == kSpdSecondPlaced) {
        ApplyTypedDoubleArcThick(shape);
        MoveThirdPoint(shape, p);
    } else if (state == kSideStep) {
        SideStep(shape, p);
    } else {
        Up2(kSpdMove, shape, p);
    }
}

void Arc3P2Select(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    // Locking at the third press makes SideStep take the thickness from the field instead of the
    // pointer, so the side can be chosen without changing it.
    if (!IsDropped(shape) && state == kSpdSecondPlaced) LockSpdInput(kFieldThick);
    if (IsDropped(shape) || state == kSpdWaiting || state == kSideStep || state == kAllTyped)
        Up2(kSpdSelect, shape, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(shape, kSpdSecondDown);
    else if (state == kSpdSecondPlaced)
        SetShapeState(shape, kThirdDown);
}

// Turns a freshly inserted double arc into a finished, selected object. The construction
// properties go first and the dropped flag is set before the reshape, so the reshape sees the
// final state.
void Settle2(Snapper* arc, PointValue at)
{
    ForgetConstruction(arc);
    SetShapeState(arc, kSpdIdle);
    PutProp(arc, &zcp::dropped, 1);
    SpdReshape(arc);
    SpdCallPoint(arc, kSpdSelect, at);
}

// The thickness offered to the next double arc of the tool.
void SaveThickness(Snapper* shape)
{
    const double t = Thick(shape);
    if (GetRealPropOrZero(shape, &spd::ThickSave) == 0)
        PutClassThickSave(shape, t);
    else if (t != 0 && std::fabs(t - ClassThickSave(shape)) >= 1e-10)
        PutClassThickSave(shape, t);
}

void Arc3P2Release(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsDropped(shape) && state == kSideStep) {
        SetShapeState(shape, kSpdIdle);
        PointValue c;
        double r = 0, a1 = 0, a2 = 0;
        // Collinear points give no arc: nothing is left.
        const bool made = GetArc3PGeometry(P2(shape), P3(shape), &c, &r, &a1, &a2, nullptr) != 0;
        const double t = Thick(shape), rot = shape->rot;
        // The insertion takes the outer radius, with the thickness going inwards. For r = 1 and t
        // = 0.2 that is 1 when the second curve is inside and 1.2 when it is outside, which
        // matches the band shown while dragging.
        const double outer = Inside(shape) ? r : r + t;
        const PointValue centre = TransformObjPos(shape, c);
        // The tool gives way without a drop: the thickness is offered to the next one here.
        if (made) SaveThickness(shape);
        CloseSpdInputPanel();
        CancelInsertAnimation(shape);
        if (Snapper* arc =
                made ? InsertArcR2(centre, outer, a1 + rot, a2 + rot, t, shape) : nullptr)
            Settle2(arc, p);
        if (CanvasWindow* w = GetCurWindow())
            if (GetCursorObj(w) == shape) ReleaseCursorObj(w);
        RepeatToolAt(shape, p);
        // Leaves before the field handling below, which is meant for a tool still under
        // construction.
        return;
    }
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        Up2(kSpdRelease, shape, p);
    } else if (state == kSpdFirstDown) {
        Up2(kSpdRelease, shape, p);
    } else if (state == kSpdSecondDown) {
        SetShapeState(shape, kSpdSecondPlaced);
    } else if (state == kThirdDown) {
        SetShapeState(shape, kSideStep);
    } else if (state == kAllTyped) {
        SetShapeState(shape, kSpdWaiting);
        Up2(kSpdRelease, shape, p);
    }
    const int32_t now = GetShapeState(shape);
    if (now == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    } else if (now == kSpdSecondPlaced) {
        SetSpdInputFocus(kFieldSnapTo);
    } else if (now == kSideStep) {
        // Order matters: all seven fields are disabled first, then side and thickness are enabled
        // again. The other way round would leave those two disabled as well.
        DisableSpdInputRange(0, kFieldSnapTo);
        EnableSpdInputRange(kFieldInner, kFieldThick);
        SetSpdInputFocus(kFieldInner);
    }
}

intptr_t Arc3P2Enter(Snapper* shape, PointValue p, int32_t flag)
{
    // The thickness is read before the parent's enter and written after it, so the tool starts
    // with this value whatever the parent sets. A saved value of practically 0 means none is on
    // offer, and the default is used.
    double t = GetRealPropOrZero(shape, &spd::ThickSave);
    if (std::fabs(t) < 1e-10) t = GetSpdDefaultThickness();
    auto fn = Arc2Slot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    const intptr_t answer = fn ? fn(shape, p, flag) : 0;
    if (IsAnimating(shape)) AnimateReshaped(shape);
    PutProp(shape, &spd::EndPUndecided, 1);
    PutProp(shape, &spd::EndWithP3, 1);
    PutRealProp(shape, &spd::thick, t);
    PutProp(shape, &spd::LeftThick, 1);
    SpdReshape(shape);
    return answer;
}

// Leaving the window forgets the thickness offered and leaves the double arc drawn so far: with
// the default thickness before the side step, with the side and thickness chosen in it.
void Arc3P2Exit(Snapper* shape, PointValue p)
{
    // Also done on Escape, as it stands outside the test below. The next Arc3P2Enter that reads 0
    // starts from the default thickness.
    PutClassThickSave(shape, 0);
    if (!IsEscapeCancel() && IsFullyAlive(shape)) {
        PointValue c;
        double r = 0, a1 = 0, a2 = 0, t = GetSpdDefaultThickness();
        bool made = false;
        if (GetShapeState(shape) == kSideStep) {
            made = GetArc3PGeometry(P2(shape), P3(shape), &c, &r, &a1, &a2, nullptr) != 0;
            // These values are still local, so centre and angles are converted here; ExitArc in
            // the other branch has already done that.
            c = TransformObjPos(shape, c);
            a1 += shape->rot;
            a2 += shape->rot;
            t = Thick(shape);
            // Converts to the outer radius that the insertion expects, as in Arc3P2Release. In the
            // other branch ExitArc's radius is used as the outer one, so the thickness goes
            // inwards.
            if (!Inside(shape)) r += t;
        } else {
            made = ExitArc(shape, &c, &r, &a1, &a2);
        }
        if (made)
            if (Snapper* arc = InsertArcR2(c, r, a1, a2, t, shape)) Settle2(arc, arc->p);
    }
    Up2(kSpdExit, shape, p);
}

void Arc3P2Drop(Snapper* shape, PointValue p)
{
    // Saved before the parent's drop, while the thickness is still the one the tool was showing.
    SaveThickness(shape);
    Up2(kSpdDrop, shape, p);
    RemovePropIfAny(shape, &spd::EndPUndecided);
    RemovePropIfAny(shape, &spd::EndWithP3);
}

// Adds side and thickness between the line fields and the snap choice, which moves the snap choice
// from index 4 to 6.
void Arc3P2BeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
    AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = Arc2Slot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void Arc3P2EndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = Arc2Slot<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(shape, moved, turned);
}

Graph* Arc3P2ToolboxShape(Snapper* shape)
{
    // The second curve has 0.7 of the radius, 0.35, around the same centre (0, 0.5). Its first dot
    // is therefore at (0, 0.15), and the angle m puts the middle dot halfway along each quarter
    // circle.
    constexpr double r = 0.5, r2 = 0.7 * r, m = 7 * kSpdPi / 4;
    Graph* g = NewGraph();
    for (double radius : {r, r2}) {
        SetGraphLineColor(AddGArc(g, 0, r, radius, 3 * kSpdPi / 2, 0, &gd::None),
                          GetSurfaceRGB(shape, "LineFace"));
        for (PointValue p :
             {MakePoint(0, r - radius), MakePoint(radius * std::cos(m), r + radius * std::sin(m)),
              MakePoint(radius, r)}) {
            Graph* c = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
            SetGraphLineColor(c, MakeRgbKind(1));
            SetGraphFillColor(c, MakeRgbKind(1));
        }
    }
    return g;
}

}  // namespace

// Gives code outside the unnamed namespace access to the third-point step. The shape must carry
// the same point and flag properties, and the line fields must be indices 0 to 3.
void MoveArc3PThirdPoint(Snapper* shape, PointValue mouse) { MoveThirdPoint(shape, mouse); }

// Exposes the shared update to other sources. The points are local while the position is in
// drawing coordinates, and nothing happens unless the shape is being animated.
void AnimateArc3PPoints(Snapper* shape, double rot, PointValue position, PointValue p2,
                        PointValue p3)
{
    AnimateArc3P(shape, rot, position, p2, p3);
}

void superdraw::InitArc3P()
{
    // With radius 0 and no help marks the class's own graph comes out empty; what a shape shows is
    // built by its reshape slot.
    Arc3PLook zero {};
    zero.type = 1;
    zero.weight = 18;
    zero.colour = GetIndexColor(1);
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Arc3P", SpdClass("Arc"), MakeArc3PGraph(zero), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcCenterRadiusSnaps(nullptr, MakePoint(0, 0), 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    // Defaults for a shape without points of its own: an arc of radius 0.25. ExitArc uses the same
    // numbers for a tool that leaves early, so the two should be changed together.
    PutPointProp(klass, &spd::Arc3P2, 0.4, 0);
    PutPointProp(klass, &spd::Arc3P3, 0.4, 0.3);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdDragRelease, &Arc3PDragRelease);
    SpdSetSlot(klass, kSpdSelect, &Arc3PSelect);
    SpdSetSlot(klass, kSpdRelease, &Arc3PRelease);
    SpdSetSlot(klass, kSpdEnter, &Arc3PEnter);
    SpdSetSlot(klass, kSpdExit, &Arc3PExit);
    SpdSetSlot(klass, kSpdMove, &Arc3PMove);
    SpdSetSlot(klass, kSpdDrop, &Arc3PDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &Arc3PToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &Arc3PBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &Arc3PEndAnimation);
    SpdSetSlot(klass, kSpdReshape, &Arc3PReshape);
    SpdSetSlot(klass, kSpdPickShape, &Arc3PPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &Arc3PTypedInput);
}

// Same setup as for Arc3P but derived from Arc2. The drag-release and typed-input functions are
// shared, which works because both go through the shape's own slots.
void superdraw::InitArc3P2()
{
    Arc3PLook zero {};
    zero.type = 1;
    zero.weight = 18;
    zero.colour = GetIndexColor(1);
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Arc3P2", SpdClass("Arc2"), MakeArc3PGraph(zero), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcCenterRadiusSnaps(nullptr, MakePoint(0, 0), 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutPointProp(klass, &spd::Arc3P2, 0.4, 0);
    PutPointProp(klass, &spd::Arc3P3, 0.4, 0.3);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdDragRelease, &Arc3PDragRelease);
    SpdSetSlot(klass, kSpdSelect, &Arc3P2Select);
    SpdSetSlot(klass, kSpdRelease, &Arc3P2Release);
    SpdSetSlot(klass, kSpdEnter, &Arc3P2Enter);
    SpdSetSlot(klass, kSpdExit, &Arc3P2Exit);
    SpdSetSlot(klass, kSpdMove, &Arc3P2Move);
    SpdSetSlot(klass, kSpdDrop, &Arc3P2Drop);
    SpdSetSlot(klass, kSpdToolboxShape, &Arc3P2ToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &Arc3P2BeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &Arc3P2EndAnimation);
    // No pick-shape slot is set here, unlike for Arc3P: the reshape hands the band over as the
    // shape's second graph.
    SpdSetSlot(klass, kSpdReshape, &Arc3P2Reshape);
    SpdSetSlot(klass, kSpdTypedInput, &Arc3PTypedInput);
}
