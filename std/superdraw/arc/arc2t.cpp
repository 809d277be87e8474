// The arc by two tangents (Arc2T), its twin (EArcT) and its double (Arc2T2): two lines in four
// clicks, the arc touching the first line at its first point and tangent to the second. On the
// fourth release the tool leaves an ArcR in its place and starts again; the double tool takes a
// fifth click for the side and thickness of its second curve and leaves an ArcR2. The arc is always
// the one inside the corner at the lines' crossing, however wide the corner: a construction that
// ran the long way round gave a negative radius, an arc nobody sees that the next load throws away.
#include <cmath>
#include <cstring>
#include <vector>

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

// The tools are driven by a step number kept on the shape: a press moves it to a down state, the
// release to the next step, and moves in between write the two lines as points in the shape's
// frame. That frame starts at the first click and turns with the first line, so the first line
// lies on its x axis. Each reshape computes the arc afresh from the four points, and the last
// release computes it once more, turns it into drawing coordinates and inserts a finished arc in
// the tool's place. Steps not handled here go to the parent class, Arc or Arc2. The input panel is
// shared with the other line tools, so its fields are set up when the drag begins and switched on
// and off step by step.
ZR_SOURCE_NAME("std/superdraw/arc/arc2T");

namespace {

constexpr int32_t kTangentStart = 8;  // the press for the second line's first point
constexpr int32_t kTangentEnd = 10;   // the second line's direction follows the pointer
constexpr int32_t kAllTyped = 55;

double Cross(PointValue a, PointValue b) { return a.x * b.y - a.y * b.x; }
double Dot(PointValue a, PointValue b) { return a.x * b.x + a.y * b.y; }
PointValue Sub(PointValue a, PointValue b) { return MakePoint(a.x - b.x, a.y - b.y); }
PointValue Along(PointValue a, PointValue u, double t)
{
    return MakePoint(a.x + t * u.x, a.y + t * u.y);
}
PointValue Unit(PointValue v, double length) { return MakePoint(v.x / length, v.y / length); }

// The two angles ordered so that the arc from the first to the second counter-clockwise is the
// one whose middle points along dir, or the shorter one when dir is null.
void OrderAngles(double t1, double t2, const PointValue* dir, double* start, double* end)
{
    // For 0 and 270 degrees the sweep is 270, over a half turn, so they are swapped: the arc runs
    // from 270 to 0 and sweeps 90.
    bool keep = GetArcSweep(t1, t2) <= kSpdPi;
    // Both ways round a half circle sweep the same, so the direction decides instead. For 90 and
    // 270 degrees with dir (1, 0) the middle is at 180, its cosine is -1, and the angles are
    // swapped to run from 270 through 0 to 90.
    if (dir) {
        const double mid = t1 + GetArcSweep(t1, t2) / 2;
        keep = std::cos(mid) * dir->x + std::sin(mid) * dir->y >= 0;
    }
    *start = keep ? t1 : t2;
    *end = keep ? t2 : t1;
}

PointValue Point(const Snapper* s, EnumSym sym) { return GetPointPropOrZero(s, sym); }
bool Flag(const Snapper* s, EnumSym sym) { return GetPropOrNil(s, sym) != 0; }

// The double arc by two tangents: a fifth step gives the side and the thickness of the second
// curve; its parent is the double arcs' class.
bool Double(const Snapper* s) { return IsSpdInstance("Arc2T2", s) != 0; }
// Slots are looked up on the named parent class and not on the shape, whose own slots are the
// functions of this tool; asking the shape would call them again without end. The choice has to
// match the parent names given to InitTangentTool.
template <class Fn> Fn ArcSlot(const Snapper* s, int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass(Double(s) ? "Arc2" : "Arc"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(shape, slot)) fn(shape, p);
}

constexpr int32_t kTangentEndDown = 11;
// Has to stay above the other construction steps: Arc2TReshape takes any state below it as the
// lines still being built.
constexpr int32_t kSideStep = 13;
// Panel field numbers follow the order in which Arc2TBeginAnimation adds the fields. These three
// hold for the double tool; the single tool has no side or thickness field, so its snap choice is
// field 4, which is why its ranges run from 0 to 4.
constexpr int32_t kFieldInner = 4;
constexpr int32_t kFieldThick = 5;
constexpr int32_t kFieldSnapTo = 6;
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
bool Inside(const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) != 0; }
// The saved thickness lies on the class, so it outlives the tool that is given up with each
// finished arc.
double ClassThickSave(Snapper* s) { return GetRealPropOrZero(ObjClass(s), &spd::ThickSave); }
void PutClassThickSave(Snapper* s, double v) { PutRealProp(ObjClass(s), &spd::ThickSave, v); }

int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    // The point is both input and result. Without a slot it stays as it was and the answer is 0,
    // not snapped.
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

double ScreenLength(Snapper* shape, double pixels)
{
    View* view = GetObjView(shape);
    if (!view) view = GetCurView();
    // Without a view 100 pixels count as one unit, so 40 pixels give 0.4.
    return view ? ScreenToModelDist(view, pixels) : pixels / 100;
}

// What the graph builders need for one picture, in the shape's own frame. A radius of 0 stands for
// lines that give no arc. Since the builders read nothing else, the class's graph can be made from
// it before there is a shape.
struct TangentLook {
    PointValue centre;
    double r, a1, a2;
    int32_t type, weight;
    rgb colour;
    PointValue l1a, l1b, l2a, l2b;
    bool show1, show2;
    bool twin, drawing, inner, building;
    double t;
};

void Curve(Graph* g, PointValue c, double r, double a1, double a2, int32_t type, rgb colour,
           int32_t weight)
{
    // A second curve thicker than the radius disappears: radius 0.1 with thickness 0.15 gives
    // -0.05 and no arc is added.
    if (r <= 0) return;
    Graph* a = AddGArc(g, c.x, c.y, r, a1, a2, &gd::None);
    SetGraphLineType(a, type);
    SetGraphLineColor(a, colour);
    SetGraphLineWidth(a, weight);
}

Graph* MakeArc2TGraph(const TangentLook& k)
{
    Graph* g = NewGraph();
    if (k.show1) AddArcMarkVector(g, k.l1a, k.l1b, 2);
    if (k.show2) AddArcMarkVector(g, k.l2a, k.l2b, 2);
    // Lines that give no arc show only themselves.
    if (k.r <= 0) return g;
    // A double arc shows both candidate second curves while drawn, the one not chosen dashed.
    if (k.twin && (k.drawing || k.inner))
        Curve(g, k.centre, k.r - k.t, k.a1, k.a2, k.inner && !k.building ? k.type : 2, k.colour,
              k.weight);
    // The tangent curve keeps radius r on either side. With r = 1 and t = 0.1 a finished arc shows
    // 0.9 and 1 when the second curve is inside, 1 and 1.1 when it is outside, and all three while
    // it is drawn.
    Curve(g, k.centre, k.r, k.a1, k.a2, k.type, k.colour, k.weight);
    if (k.twin && (k.drawing || !k.inner))
        Curve(g, k.centre, k.r + k.t, k.a1, k.a2, !k.inner && !k.building ? k.type : 2, k.colour,
              k.weight);
    return g;
}

Graph* MakeArc2T2Band(const TangentLook& k)
{
    Graph* g = NewGraph();
    // The area between the two curves, from r - t to r or from r to r + t, with the inner edge
    // held at 0. A single arc gets an empty graph.
    if (k.twin && k.r > 0)
        AddGArc2(g, k.centre.x, k.centre.y, k.inner ? std::fmax(k.r - k.t, 0) : k.r,
                 k.inner ? k.r : k.r + k.t, k.a1, k.a2, &gd::None);
    return g;
}

// The arc of the shape's local lines, zeros when they give none.
void Geometry(const Snapper* shape, PointValue* c, double* r, double* a1, double* a2)
{
    // A failed construction leaves its outputs untouched, so they are zeroed here. Callers may
    // pass a centre they have not set and can rely on radius 0 meaning no arc.
    if (!GetTangentArcGeometry(Point(shape, &spd::Tangent1P1), Point(shape, &spd::Tangent1P2),
                               Point(shape, &spd::Tangent2P1), Point(shape, &spd::Tangent2P2), c, r,
                               a1, a2)) {
        *c = MakePoint(0, 0);
        *r = *a1 = *a2 = 0;
    }
}

intptr_t Arc2TReshape(Snapper* shape)
{
    TangentLook k {};
    k.l1a = Point(shape, &spd::Tangent1P1);
    k.l1b = Point(shape, &spd::Tangent1P2);
    k.l2a = Point(shape, &spd::Tangent2P1);
    k.l2b = Point(shape, &spd::Tangent2P2);
    const bool dragged = IsAnimating(shape) != 0;
    k.show1 = dragged && Flag(shape, &spd::Tangent1);
    k.show2 = dragged && Flag(shape, &spd::Tangent2);
    // An arc still being drawn has line type 1 whatever the property says; the chosen type shows
    // once it is placed.
    k.type = !IsDropped(shape) && dragged
                 ? 1
                 : (HasProp(shape, &spd::SpdLineType)
                        ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineType))
                        : 1);
    k.weight = HasProp(shape, &spd::SpdLineWidth)
                   ? static_cast<int32_t>(GetProp(shape, &spd::SpdLineWidth))
                   : 0;
    Geometry(shape, &k.centre, &k.r, &k.a1, &k.a2);
    k.colour = GetSurfaceRGB(shape, "LineFace");
    k.twin = Double(shape);
    k.t = Thick(shape);
    k.inner = Inside(shape);
    k.drawing = IsShapeInRubberBand(shape) != 0;
    // Until the side step neither side is chosen, so both second curves are drawn in the
    // provisional line type.
    k.building = dragged && GetShapeState(shape) < kSideStep && !IsDropped(shape);
    PutObjGraphs(shape, MakeArc2TGraph(k), MakeArc2T2Band(k));
    MakeArcCenterRadiusSnaps(GetObjSnaps(shape), k.centre, k.r, k.a1);
    InvalidateBoundBox(shape);
    return 0;
}

Graph* Arc2TPickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17);
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    Geometry(shape, &c, &r, &a1, &a2);
    Graph* graph = NewGraph();
    // A band centred on the arc makes a thin line easy to hit: with w = 0.17 and r = 1 it reaches
    // from 0.915 to 1.085. Scaling w by the zoom keeps it in step with the view.
    AddGArc2(graph, c.x, c.y, std::fmax(r - w / 2, 0), r + w / 2, a1, a2, &gd::None);
    return graph;
}

void ShowTangentLineInput(Snapper* shape)
{
    // During the first line's step the panel shows that line, in later steps the second one. The
    // ends are taken into the drawing first, and the y difference is shown with its sign turned.
    const bool first = GetShapeState(shape) == kSpdFirstPlaced;
    const PointValue a =
        TransformObjPos(shape, Point(shape, first ? &spd::Tangent1P1 : &spd::Tangent2P1));
    const PointValue b =
        TransformObjPos(shape, Point(shape, first ? &spd::Tangent1P2 : &spd::Tangent2P2));
    SetSpdInputValue(0, GetDistance(a, b));
    SetSpdInputValue(1, GetPointAngle(a, b));
    SetSpdInputValue(2, b.x - a.x);
    SetSpdInputValue(3, -(b.y - a.y));
    if (Double(shape)) {
        SetSpdInputValue(kFieldInner, Inside(shape) ? 1 : 0);
        SetSpdInputValue(kFieldThick, Thick(shape));
    }
}

// The side and thickness step of the double arc: the pointer inside the circle puts the second
// curve inside, its distance from the circle is the thickness, unless typed.
void SideStep(Snapper* shape, PointValue mouse)
{
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    Geometry(shape, &c, &r, &a1, &a2);
    FeatureSnap(shape, 0, MakePoint(0, 0), &mouse);
    // Distances are measured in the drawing, so the centre is transformed first. With r = 1 a
    // pointer 0.8 from the centre gives inside and 0.2, one at 1.3 gives outside and 0.3; exactly
    // on the circle counts as outside with thickness 0.
    const double d = GetDistance(TransformObjPos(shape, c), mouse);
    AnimateReshaped(shape);
    PutProp(shape, &spd::LeftThick,
            IsSpdInputLocked(kFieldInner) ? (IsSpdInputNonZero(kFieldInner) ? 1 : 0)
                                          : (r > d ? 1 : 0));
    PutRealProp(shape, &spd::thick,
                IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : std::fabs(d - r));
    SpdReshape(shape);
}

void PutLocal(Snapper* shape, EnumSym sym, PointValue p) { PutPointProp(shape, sym, p.x, p.y); }

void Arc2TMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    // When typed values are committed, the four line fields are unlocked so that the same fields
    // can serve the next line instead of holding it to the last one.
    if (IsSpdInputCommitting()) {
        UnlockSpdInputRange(0, 3);
        SetSpdInputFocus(0);
        ResetSpdInputEdit();
    }
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowTangentLineInput);
    if (state == kSpdWaiting) {
        PointValue at = p;
        FeatureSnap(shape, 1, shape->p, &at);
        PutProp(shape, &spd::Tangent1, 1);
        PutProp(shape, &spd::Tangent2, 1);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
    } else if (state == kSpdFirstPlaced) {
        PointValue m = p;
        const int32_t snapped = FeatureSnap(shape, 1, shape->p, &m);
        double angle = GetPointAngle(shape->p, m), d = GetDistance(shape->p, m);
        ConstrainLineEnd(snapped, shape->p.x, shape->p.y, &m, &d, &angle);
        // The direction goes into the shape's rotation and the line itself becomes (0, 0) to (d,
        // 0). The second line is stored in the same frame, so its preview turns along.
        AnimateRot(shape, angle);
        PutPointProp(shape, &spd::Tangent1P1, 0, 0);
        PutPointProp(shape, &spd::Tangent1P2, d, 0);
        if (Double(shape)) ApplyTypedDoubleArcThick(shape);
        SpdReshape(shape);
    } else if (state == kSpdSecondPlaced) {
        const PointValue d0 = TransformObjPos(shape, Point(shape, &spd::Tangent1P1));
        const PointValue d1 = TransformObjPos(shape, Point(shape, &spd::Tangent1P2));
        PointValue m = p;
        const int32_t snapped = FeatureSnap(shape, 1, shape->p, &m);
        // A single point is being placed here, so the single tool has no length or angle to type
        // until the next step turns the fields on again.
        if (!Double(shape)) DisableSpdInputRange(0, 4);
        // Unsnapped, the second line starts parallel to the first.
        const PointValue q =
            snapped ? p : GetPolarPoint(m, GetPointAngle(d0, d1), ScreenLength(shape, 40));
        AnimateReshaped(shape);
        PutProp(shape, &spd::Tangent2, 1);
        PutLocal(shape, &spd::Tangent2P1, InverseTransformObjPos(shape, m));
        PutLocal(shape, &spd::Tangent2P2, InverseTransformObjPos(shape, q));
        if (Double(shape)) ApplyTypedDoubleArcThick(shape);
        SpdReshape(shape);
    } else if (state == kTangentEnd) {
        const PointValue b = TransformObjPos(shape, Point(shape, &spd::Tangent2P1));
        PointValue m = p;
        const int32_t snapped = FeatureSnap(shape, 1, b, &m);
        double d = GetDistance(b, m), angle = GetPointAngle(b, m);
        if (!Double(shape) && EnableSpdInputRange(0, 4)) SetSpdInputFocus(0);
        // A line of no length keeps a direction.
        if (std::fabs(d) < 1e-10) d = 0.001;
        ConstrainLineEnd(snapped, b.x, b.y, &m, &d, &angle);
        AnimateReshaped(shape);
        // The end is built from the angle and length as ConstrainLineEnd left them, not from the
        // pointer, so typed values and angle steps take effect.
        PutLocal(shape, &spd::Tangent2P2,
                 InverseTransformObjPos(shape, GetPolarPoint(b, angle, d)));
        if (Double(shape)) ApplyTypedDoubleArcThick(shape);
        SpdReshape(shape);
    } else if (state == kSideStep && Double(shape)) {
        SideStep(shape, p);
    } else {
        UpPoint(kSpdMove, shape, p);
    }
}

void Arc2TSelect(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    // For the double tool the fourth press is not the last one: it gets a down state of its own,
    // and the release then opens the side step. The single tool's fourth press goes to the parent
    // below.
    if (Double(shape) && !IsDropped(shape) && state == kTangentEnd) {
        // The thickness shown now stays unless unlocked again.
        LockSpdInput(kFieldThick);
        SetShapeState(shape, kTangentEndDown);
        return;
    }
    if (IsDropped(shape) || state == kSpdWaiting || state == kTangentEnd || state == kAllTyped ||
        (Double(shape) && state == kSideStep))
        UpPoint(kSpdSelect, shape, p);
    else if (state == kSpdFirstPlaced)
        SetShapeState(shape, kSpdSecondDown);
    else if (state == kSpdSecondPlaced)
        SetShapeState(shape, kTangentStart);
}

void ForgetConstruction(Snapper* arc)
{
    // The inserted arc takes the tool's properties as its template, the lines and their flags
    // included. A placed arc has no use for them.
    for (EnumSym sym : {&spd::Tangent1P1, &spd::Tangent1P2, &spd::Tangent2P1, &spd::Tangent2P2,
                        &spd::Tangent1, &spd::Tangent2})
        RemovePropIfAny(arc, sym);
}

void Settle(Snapper* arc, PointValue at)
{
    ForgetConstruction(arc);
    // The state and the dropped mark are set before the reshape, so that the arc is drawn as a
    // placed one. Selecting comes last, on the finished shape.
    SetShapeState(arc, kSpdIdle);
    PutProp(arc, &zcp::dropped, 1);
    SpdReshape(arc);
    SpdCallPoint(arc, kSpdSelect, at);
}

// The thickness offered to the next double arc of the tool.
void SaveThickness(Snapper* shape)
{
    const double t = Thick(shape);
    // The first thickness is stored as it is. Later a thickness of 0 does not replace a saved one,
    // and a change below 1e-10 is not written.
    if (GetRealPropOrZero(shape, &spd::ThickSave) == 0)
        PutClassThickSave(shape, t);
    else if (t != 0 && std::fabs(t - ClassThickSave(shape)) >= 1e-10)
        PutClassThickSave(shape, t);
}

void Arc2TRelease(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    const int32_t last = Double(shape) ? kSideStep : kTangentEnd;
    if (!IsDropped(shape) && state == last) {
        SetShapeState(shape, kSpdIdle);
        PointValue c;
        double r = 0, a1 = 0, a2 = 0;
        // The construction is called directly here because the answer matters: lines without an
        // arc insert nothing, yet the tool is still removed and started again.
        const bool made =
            GetTangentArcGeometry(Point(shape, &spd::Tangent1P1), Point(shape, &spd::Tangent1P2),
                                  Point(shape, &spd::Tangent2P1), Point(shape, &spd::Tangent2P2),
                                  &c, &r, &a1, &a2) != 0;
        const PointValue centre = TransformObjPos(shape, c);
        const double rot = shape->rot;
        // The tool never enters the drawing: it gives way to the arc and a new tool.
        CloseSpdInputPanel();
        CancelInsertAnimation(shape);
        Snapper* arc = nullptr;
        if (made && Double(shape)) {
            // The double arc keeps its outer radius; its thickness is offered to the next one.
            const double t = Thick(shape);
            SaveThickness(shape);
            // InsertArcR2 wants the outer radius and puts the second curve inside it. With r = 1
            // and t = 0.2 an inside curve passes 1, giving 1 and 0.8, and an outside one passes
            // 1.2, giving 1.2 and 1. Adding rot turns the angles out of the tool's frame.
            arc = InsertArcR2(centre, Inside(shape) ? r : r + t, a1 + rot, a2 + rot, t, shape);
        } else if (made) {
            arc = InsertArcR(centre, r, a1 + rot, a2 + rot, shape);
        }
        if (arc) Settle(arc, p);
        // The cursor is let go only if it still holds this tool, before a new one is started.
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
    } else if (state == kTangentStart) {
        SetShapeState(shape, kTangentEnd);
    } else if (state == kTangentEndDown && Double(shape)) {
        SetShapeState(shape, kSideStep);
    } else if (state == kAllTyped) {
        SetShapeState(shape, kSpdWaiting);
        UpPoint(kSpdRelease, shape, p);
    }
    // The state is read again because the branches above, or the parent's release, may have moved
    // it. The panel is then set for the step that begins now; after the final release the state
    // read earlier no longer applies.
    const int32_t now = GetShapeState(shape);
    if (!Double(shape)) {
        if (now == kSpdFirstPlaced) {
            EnableSpdInputRange(0, 3);
            SetSpdInputFocus(0);
        }
    } else if (now == kSpdFirstPlaced || now == kTangentEnd) {
        EnableSpdInputRange(0, 3);
        DisableSpdInputRange(kFieldInner, kFieldThick);
        if (now == kSpdFirstPlaced)
            EnableSpdInput(kFieldSnapTo);
        else
            DisableSpdInput(kFieldSnapTo);
        SetSpdInputFocus(0);
    } else if (now == kSpdSecondPlaced) {
        DisableSpdInputRange(0, kFieldSnapTo);
    } else if (now == kSideStep) {
        DisableSpdInputRange(0, 3);
        DisableSpdInput(kFieldSnapTo);
        EnableSpdInputRange(kFieldInner, kFieldThick);
        SetSpdInputFocus(kFieldInner);
    }
}

// Letting go after a drag takes the same path as a plain release, so lines can be drawn by
// dragging too.
void Arc2TDragRelease(Snapper* shape, PointValue p) { SpdCallPoint(shape, kSpdRelease, p); }

intptr_t Arc2TEnter(Snapper* shape, PointValue p, int32_t flag)
{
    const double t = ScreenLength(shape, 40);
    PutPointProp(shape, &spd::Tangent1P1, 0, 0);
    PutPointProp(shape, &spd::Tangent1P2, t, 0);
    PutPointProp(shape, &spd::Tangent2P1, 0, t);
    PutPointProp(shape, &spd::Tangent2P2, t, t);
    if (Double(shape)) {
        double th = GetRealPropOrZero(shape, &spd::ThickSave);
        if (std::fabs(th) < 1e-10) th = GetSpdDefaultThickness();
        PutRealProp(shape, &spd::thick, th);
        PutProp(shape, &spd::LeftThick, 1);
    }
    auto fn = ArcSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(shape, kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

// Leaving the window mid-way leaves a half circle standing on the first point, between the first
// line and the parallel through the third click; Escape leaves nothing.
void Arc2TExit(Snapper* shape, PointValue p)
{
    // Leaving clears the saved thickness, so the next double arc starts from the default.
    if (Double(shape)) PutClassThickSave(shape, 0);
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        const double h = ScreenLength(shape, 40) / 2, rot = shape->rot;
        PointValue centre = shape->p;
        // From 270 to 90 degrees counter-clockwise the half circle passes through 0, so it bulges
        // along the frame's x axis, the first line's direction once rot is added.
        double radius = h, a1 = 3 * kSpdPi / 2, a2 = kSpdPi / 2;
        if (state == kSpdFirstPlaced) {
            centre = MakePoint(shape->p.x, shape->p.y + h);
        } else if (state == kSpdSecondPlaced || state == kTangentStart) {
            a1 += rot;
            a2 += rot;
            centre = GetPolarPoint(shape->p, rot + kSpdPi / 2, h);
        } else if (state == kTangentEnd) {
            // In the shape's frame the first line is the x axis, so y is the signed distance
            // between the parallels. For y = -0.6 the radius is 0.3 and the centre lies 0.3 from
            // the first point on the negative side.
            const double y = Point(shape, &spd::Tangent2P1).y;
            radius = std::fabs(y) / 2;
            a1 += rot;
            a2 += rot;
            centre = GetPolarPoint(shape->p, rot + (y < 0 ? -1 : 1) * kSpdPi / 2, radius);
        }
        // A third click on the first line gives no arc: nothing is left.
        Snapper* arc = Double(shape)
                           ? InsertArcR2(centre, radius, a1, a2, GetSpdDefaultThickness(), shape)
                           : InsertArcR(centre, radius, a1, a2, shape);
        if (arc) Settle(arc, arc->p);
    }
    UpPoint(kSpdExit, shape, p);
}

void Arc2TDrop(Snapper* shape, PointValue p)
{
    if (Double(shape)) SaveThickness(shape);
    UpPoint(kSpdDrop, shape, p);
    RemovePropIfAny(shape, &spd::Tangent1);
    RemovePropIfAny(shape, &spd::Tangent2);
}

void Arc2TBeginAnimation(Snapper* shape, PointValue offset)
{
    // The old fields are cleared first, since the order of adding gives each field the number used
    // elsewhere in the tool.
    ResetSpdInputFields();
    AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    if (Double(shape)) {
        AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
        AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
    }
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    SetLineInputConflicts();
    // The fields may start switched off, because Arc2TRelease enables those that a step needs. The
    // snap choice lies above either range and stays available for the first click.
    if (!IsConfigGroup("LunsethGroup")) DisableSpdInputRange(0, Double(shape) ? kFieldThick : 3);
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(shape, kSpdBeginAnimation))
        fn(shape, offset);
}

void Arc2TEndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue, double)>(shape, kSpdEndAnimation))
        fn(shape, moved, turned);
}

intptr_t Arc2TTypedInput(Snapper* shape, PointValue p, int32_t)
{
    // A typed value is handled as a move to the same point: the move reads the locked fields and
    // rebuilds the preview.
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

Graph* Arc2TToolboxShape(Snapper* shape)
{
    constexpr double w = 0.5;
    Graph* g = NewGraph();
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(w, 0), 2);
    AddArcMarkVector(g, MakePoint(0, w), MakePoint(w, w), 2);
    SetGraphLineColor(AddGArc(g, 0, w / 2, w / 2, 3 * kSpdPi / 2, kSpdPi / 2, &gd::None),
                      GetSurfaceRGB(shape, "LineFace"));
    const double i = 0.6 * w;
    std::vector<PointValue> dots = {MakePoint(0, 0), MakePoint(w, 0), MakePoint(0, w),
                                    MakePoint(w, w)};
    if (Double(shape)) {
        // The second curve has radius 0.15 about the same centre (0, 0.25), so its end dots lie at
        // y = 0.1 and 0.4.
        SetGraphLineColor(AddGArc(g, 0, w / 2, i / 2, 3 * kSpdPi / 2, kSpdPi / 2, &gd::None),
                          GetSurfaceRGB(shape, "LineFace"));
        dots.push_back(MakePoint(0, w / 2 - i / 2));
        dots.push_back(MakePoint(0, w / 2 + i / 2));
    }
    for (PointValue p : dots) {
        Graph* c = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
        SetGraphLineColor(c, MakeRgbKind(1));
        SetGraphFillColor(c, MakeRgbKind(1));
    }
    return g;
}

// Both tools are one: the second only completes on the fourth release as the first does, where
// its own press step left the fourth release unanswered and a fifth click dropped the tool.
void InitTangentTool(const char* name, const char* parent)
{
    // Radius 0 and hidden lines give the class an empty graph; a shape gets its picture from its
    // first reshape.
    TangentLook zero {};
    zero.type = 1;
    zero.weight = 18;
    zero.colour = GetIndexColor(1);
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, name, SpdClass(parent), MakeArc2TGraph(zero), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcCenterRadiusSnaps(nullptr, MakePoint(0, 0), 0, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutProp(klass, &spd::Tangent1, 1);
    PutProp(klass, &spd::Tangent2, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdDragRelease, &Arc2TDragRelease);
    SpdSetSlot(klass, kSpdSelect, &Arc2TSelect);
    SpdSetSlot(klass, kSpdRelease, &Arc2TRelease);
    SpdSetSlot(klass, kSpdEnter, &Arc2TEnter);
    SpdSetSlot(klass, kSpdExit, &Arc2TExit);
    SpdSetSlot(klass, kSpdMove, &Arc2TMove);
    SpdSetSlot(klass, kSpdDrop, &Arc2TDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &Arc2TToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &Arc2TBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &Arc2TEndAnimation);
    SpdSetSlot(klass, kSpdReshape, &Arc2TReshape);
    SpdSetSlot(klass, kSpdPickShape, &Arc2TPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &Arc2TTypedInput);
    // Arrow keys flip the side of the second curve, so the key slot goes only to the tool built on
    // Arc2.
    if (std::strcmp(parent, "Arc2") == 0) SpdSetSlot(klass, kSpdKeyCommand, &DoubleArcKey);
}

}  // namespace

// Example: the first line from (0, 0) to (1, 0), the second from (2, 1) to (2, 2). They cross at
// (2, 0), so d = 2, and the corner is 90 degrees, so r = 2 * tan 45 = 2. The centre is (0, 2), the
// contact points are (0, 0) and (2, 2), and the angles come out as 270 and 0, a quarter circle.
int32_t GetTangentArcGeometry(PointValue a0, PointValue a1, PointValue b0, PointValue b1,
                              PointValue* centre, double* radius, double* start, double* end)
{
    const double l1 = GetDistance(a0, a1), l2 = GetDistance(b0, b1);
    // Written as a negated comparison so that a length that is no number is refused along with 0.
    if (!(l1 > 0) || !(l2 > 0) || !std::isfinite(l1) || !std::isfinite(l2)) return 0;
    const PointValue u = Unit(Sub(a1, a0), l1), w = Unit(Sub(b1, b0), l2);
    const double s = Cross(u, w);
    PointValue c;
    double r, t1, t2;
    if (std::fabs(s) < 1e-12) {
        // Parallel lines: the half circle on the perpendicular from the first point, bulging
        // along the first line's direction.
        const PointValue f = Along(b0, w, Dot(Sub(a0, b0), w));
        // Coinciding lines have their foot at a0 itself, which gives radius 0 and is refused by
        // the check below.
        r = GetDistance(a0, f) / 2;
        c = MakePoint((a0.x + f.x) / 2, (a0.y + f.y) / 2);
        if (!IsArcGeometryValid(r, 0, 0)) return 0;
        OrderAngles(GetPointAngle(c, a0), GetPointAngle(c, f), &u, &t1, &t2);
    } else {
        // The crossing x = a0 + t u; the arc touches line 1 at a0, line 2 as far from x.
        const double t = Cross(Sub(b0, a0), w) / s, d = std::fabs(t);
        const PointValue x = Along(a0, u, t);
        // Points from the crossing back to a0: against u when the crossing lies ahead of a0, along
        // it when behind. With a0 on the crossing d is 0, and the radius check refuses it.
        const PointValue p = MakePoint(t > 0 ? -u.x : u.x, t > 0 ? -u.y : u.y);
        const double k = Dot(Sub(b0, x), w);
        // The ray towards b0. When b0 is the crossing itself k is 0 and the ray follows the second
        // line's direction.
        const PointValue q = k < 0 ? MakePoint(-w.x, -w.y) : w;
        // The absolute value keeps phi between 0 and 180 degrees, so the half angle stays below 90
        // and the radius positive for wide corners too.
        const double phi = std::atan2(std::fabs(Cross(p, q)), Dot(p, q));
        r = d * std::tan(phi / 2);
        if (!IsArcGeometryValid(r, 0, 0)) return 0;
        // The centre lies off line 1 on the side of the second ray.
        PointValue n = MakePoint(-u.y, u.x);
        if (Dot(n, q) < 0) n = MakePoint(u.y, -u.x);
        c = Along(a0, n, r);
        // The second contact point is as far from the crossing as a0. The arc inside a corner
        // sweeps 180 degrees minus phi, less than a half turn, so the shorter way round is the
        // right one and no direction is needed.
        OrderAngles(GetPointAngle(c, a0), GetPointAngle(c, Along(x, q, d)), nullptr, &t1, &t2);
    }
    // The last check comes before any output is written, which keeps the caller's values intact on
    // every refusal.
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return 0;
    *centre = c;
    *radius = r;
    *start = t1;
    *end = t2;
    return 1;
}

void superdraw::InitArc2T() { InitTangentTool("Arc2T", "Arc"); }
void superdraw::InitEArcT() { InitTangentTool("EArcT", "Arc"); }
void superdraw::InitArc2T2() { InitTangentTool("Arc2T2", "Arc2"); }
