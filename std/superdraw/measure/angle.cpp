// The angle dimensions: BasicAngleMeasure (the angle in a vertex, two legs and a measuring arc),
// AngleMeasure drawn leg by leg, and the handle class of both.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/measurepriv.h"
#include "std/superdraw/measure/snap.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

// Measures and draws the angle between two legs that meet in a vertex, and lets the user set it
// leg by leg or by dragging handles. Angles are radians in the measure's own frame: the vertex is
// the origin, and the object's rotation is subtracted from each pointer direction. The properties
// ArcA1, ArcA2, ArcR and ArcCcw are the whole state; pointer code writes them, refreshes the text
// from them and then asks for a reshape, which rebuilds layout, graph and handles. Presses and
// releases advance a shape state, and moves choose their action by it. The side decision and the
// arc used for snapping are file-wide, shared by all measures.
ZR_SOURCE_NAME("std/superdraw/measure/basicangle");

namespace {

// Serves both as an angle tolerance in radians and as a length tolerance.
constexpr double kTol = 1e-10;
constexpr double kDeg = kSpdPi / 180;
// The largest double, which DragLeg takes from the stepping functions as "no stepped angle", so
// that the pointer's own angle stays.
constexpr double kUnset = 1.7976931348623147e308;

SnapperClass* gBasic = nullptr;
SnapperClass* gAngle = nullptr;
// Which side the second leg went to: 0 undecided, 1 or 2 decided. It outlasts a single move, so it
// has to be set back to 0 before another measure is decided.
int32_t gSide = 0;
// The arc last handed out by BasicFeatureShape, owned here and replaced at the next call.
Graph* gArcShape = nullptr;

double Real(const PropertyHolder* s, EnumSym sym) { return GetRealPropOrZero(s, sym); }
// A property that is absent counts as false, just as Real reads an absent number as 0, so a bare
// class record can be drawn too.
bool Flag(const PropertyHolder* s, EnumSym sym) { return HasProp(s, sym) && GetProp(s, sym) != 0; }

template <class Fn> Fn BasicUp(int32_t slot) { return SpdParentSlot<Fn>(gBasic, slot); }
template <class Fn> Fn AngleUp(int32_t slot) { return SpdParentSlot<Fn>(gAngle, slot); }

// ---- BasicAngleMeasure's slots ----

void BasicShowMessage(Snapper* shape)
{
    // The measured angle lies from 0 up to just under a full turn, so legs that coincide give 0
    // and are reported as 360 degrees.
    double a = GetMeasuredAngle(shape);
    if (std::fabs(a) < kTol) a = kSpdTwoPi;
    char number[120];
    SPrintDecimal(number, a / kDeg, 0, 1, 2);
    char text[200];
    mSafeSPrintf(text, "%s %s%s", SpdText("Angle"), number, SpdText("Degrees"));
    PutStatusText(text);
}

// The menu is fetched from Measure by name, not from LineMeasure, under which this class is
// registered.
intptr_t BasicContextMenu(Snapper* shape, pseq* items, PointValue p)
{
    auto fn = SpdClassSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(SpdClass("Measure"),
                                                                      kSpdGetContextMenu);
    return fn ? fn(shape, items, p) : 0;
}

// The graph returned stays owned by gArcShape and lives until the next call, for whichever shape
// that is. A caller must neither delete it nor keep it.
Graph* BasicFeatureShape(Snapper* shape)
{
    if (gArcShape) DeleteGraph(gArcShape);
    gArcShape = BuildAngleArcShape(shape);
    return gArcShape;
}

void ForgetBasic(ClassRecord* record)
{
    DestroySnapperClass(record);
    // The cached arc belongs to no shape, so it has to be released together with the class.
    if (gArcShape) {
        DeleteGraph(gArcShape);
        gArcShape = nullptr;
    }
    gBasic = nullptr;
}

// ---- AngleMeasure ----

// The measure's own feature snapping with the vertex as reference (tangent and perpendicular
// points offered).
int32_t OwnFeatureSnap(Snapper* m, PointValue reference, PointValue* p)
{
    auto snap =
        SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(m, kSpdFeatureSnap);
    return snap && snap(m, 1, reference, p) ? 1 : 0;
}

// Builds the four handles, or reshapes the existing ones with the same calls in the same order.
// The holder may be the class itself, as in InitAngleMeasure, so only properties are read.
Snap* MakeAngleSnaps(Snap* existing, const PropertyHolder* shape)
{
    SnapClass* klass = SpdSnapClass("AngleMeasureStretchClass");
    const double a1 = Real(shape, &spd::ArcA1), a2 = Real(shape, &spd::ArcA2);
    const double r = Real(shape, &spd::ArcR);
    const bool ccw = Flag(shape, &spd::ArcCcw);
    // With all offsets zero the anchor is the middle of the measured arc.
    const PointValue top = GetAngleTextAnchor(shape, 0, 0, 0, 1);
    const double bisector = AngleMeasureBisector(a1, a2, ccw ? 1 : 0);
    PointValue left = MeasurePolar(r, a1), right = MeasurePolar(r, a2);
    // The handles of a zero angle stay apart.
    if (std::fabs(top.x - left.x) < kTol && std::fabs(top.y - left.y) < kTol)
        left = MeasurePolar(r, a1 - 5 * kDeg);
    // With both legs at 90 degrees the left handle goes to 85, the top one stays at 90 and the
    // right one goes to 95.
    if (std::fabs(top.x - right.x) < kTol && std::fabs(top.y - right.y) < kTol)
        right = MeasurePolar(r, a2 + 5 * kDeg);
    // The reshape mode opened here must be closed with nullptr after the last handle, or handles
    // made later would fall under it as well.
    if (existing) BeginSnapReshape(existing);
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::center);
    Snap* t = NewSnapXY(kSpdPkg, klass, c, top.x, top.y, bisector, nullptr, &zn::top);
    // The left and right handles point along the tangent, away from the measured arc. With ArcCcw
    // clear and leg one at 0 the arc starts there and runs counter-clockwise, so the direction is
    // 270 degrees.
    Snap* l = NewSnapXY(kSpdPkg, klass, t, left.x, left.y,
                        NormMeasureAngle(a1 + (ccw ? 90 : 270) * kDeg), nullptr, &zn::left);
    Snap* rr = NewSnapXY(kSpdPkg, klass, l, right.x, right.y,
                         NormMeasureAngle(a2 + (ccw ? 270 : 90) * kDeg), nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    for (Snap* s : {c, t, l, rr})
        if (s) PutSnapShowSymbol(s, 1);
    return c;
}

// Stores where the text starts and how it is turned. It needs the size of the finished text, hence
// a layout built beforehand.
void PlaceAngleMeasureText(Snapper* shape, const MeasureLayout* l)
{
    const double h = l->textHeight, w = l->textWidth;
    const bool u = Flag(shape, &spd::UpSideDown), r = Flag(shape, &spd::Reverse),
               c = Flag(shape, &spd::ArcCcw);
    // The text runs along the bisector. UpSideDown turns it end for end, and so does a Reverse
    // that differs from ArcCcw; two such turns cancel out. When one remains, the text reads
    // towards the vertex and has to start at its far end.
    const bool outward = u == (r == c);
    // With radius 1, height 0.3 and width 0.6 the text starts 1.2 from the vertex, or 1.8 when it
    // reads inwards, and in both cases 0.1 beside the bisector.
    const PointValue at =
        GetAngleTextAnchor(shape, h / 3, outward ? w : 0, 2 * h / 3, outward ? -1 : 1);
    PutPointProp(shape, &zp::TextPoint, at.x, at.y);
    const double a1 = Real(shape, &spd::ArcA1), a2 = Real(shape, &spd::ArcA2);
    PutRealProp(shape, &spd::TextRot, r ? GetMidAngle(a2, a1) : GetMidAngle(a1, a2));
}

// Takes two layouts: the first supplies the text size for placing the text, the second picks up
// the position just stored. Without the second one the old graphs and handles stay.
intptr_t AngleReshape(Snapper* shape)
{
    if (MeasureLayout* first = BuildMeasureLayout(shape)) {
        PlaceAngleMeasureText(shape, first);
        FreeMeasureLayout(first);
    }
    MeasureLayout* l = BuildAngleMeasureLayout(shape);
    if (!l) return 0;
    PutObjGraphs(shape, BuildAngleMeasureGraph(l, shape, IsAnimating(shape)), NewGraph());
    MakeAngleSnaps(GetObjSnaps(shape), shape);
    InvalidateBoundBox(shape);
    FreeMeasureLayout(l);
    return 0;
}

// The area that answers to the pointer: a band along the arc, the outlines of the arrow heads and
// the text. If no layout can be built, the band alone remains.
Graph* AnglePickShape(Snapper* shape)
{
    Graph* graph = NewGraph();
    const double g = ScaleByViewZoom(0.17);
    const double a1 = Real(shape, &spd::ArcA1), a2 = Real(shape, &spd::ArcA2);
    const double r = Real(shape, &spd::ArcR);
    const bool ccw = Flag(shape, &spd::ArcCcw);
    // The inner radius stops at 0: with radius 0.05 and a band 0.17 wide it would otherwise be
    // -0.035. The leg order is swapped with ArcCcw because the band is built counter-clockwise.
    AddArcBand(graph, std::fmax(0, r - g / 2), r + g / 2, ccw ? a2 : a1, ccw ? a1 : a2);
    MeasureLayout* l = BuildAngleMeasureLayout(shape);
    if (!l) return graph;
    const PointValue e1 = MeasurePolar(r, a1), e2 = MeasurePolar(r, a2);
    // Position, turn and sign of the radius must match BuildAngleMeasureGraph, or the outline that
    // is picked would part from the arrow head that is drawn.
    if (l->leftArrowType != kArrowNone)
        AppendGraph(AddSubGraph(graph, e1.x, e1.y,
                                GetPointAngle(e1, MakePoint(0, 0)) + (ccw ? 1 : -1) * kSpdPi / 2,
                                &gd::None),
                    BuildArcArrowHeadOutline(l->arrowSize, l->leftArrowType, ccw ? -r : r));
    if (l->rightArrowType != kArrowNone)
        AppendGraph(AddSubGraph(graph, e2.x, e2.y,
                                GetPointAngle(e2, MakePoint(0, 0)) + (ccw ? -1 : 1) * kSpdPi / 2,
                                &gd::None),
                    BuildArcArrowHeadOutline(l->arrowSize, l->rightArrowType, ccw ? r : -r));
    AppendMeasureText(graph, l);
    FreeMeasureLayout(l);
    return graph;
}

void AngleSelect(Snapper* shape, PointValue p)
{
    // A class derived from this one may reach this method through its parent slot. The press is
    // followed here only if the object's own slot is this very method.
    auto up = AngleUp<void (*)(Snapper*, PointValue)>(kSpdSelect);
    if (SpdObjSlot<void (*)(Snapper*, PointValue)>(shape, kSpdSelect) == &AngleSelect)
        FollowMeasurePress(shape, p);
    const int32_t state = GetShapeState(shape);
    if (!IsDropped(shape) && (state == kSpdFirstPlaced || state == kSpdSecondPlaced)) {
        // Counts on the numeric order of the state constants: the state after each "placed" one
        // must be its successor. Renumbering them would break the sequence of presses.
        SetShapeState(shape, state + 1);
        return;
    }
    // An undropped measure in any state other than these does not pass the press on to the parent.
    if (IsDropped(shape) || state == 10 || state == 55 || state == kSpdWaiting) {
        if (up) up(shape, p);
    }
}

// Shared by the plain release and the release after a drag; slot names the parent method to
// continue with. The state is changed before the parent is called, so the parent already sees the
// new one.
void AngleReleaseWith(Snapper* shape, PointValue p, int32_t slot)
{
    auto up = AngleUp<void (*)(Snapper*, PointValue)>(slot);
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        if (up) up(shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdSecondDown:
        SetShapeState(shape, kSpdSecondPlaced);
        return;
    case 8:
        // From state 10 on the legs are fixed and moving the pointer places the arc.
        SetShapeState(shape, 10);
        return;
    case 10:
    case 55:
        SetShapeState(shape, kSpdWaiting);
        if (up) up(shape, p);
        return;
    case kSpdFirstDown:
        if (up) up(shape, p);
        return;
    default:
        return;
    }
}

void AngleRelease(Snapper* shape, PointValue p) { AngleReleaseWith(shape, p, kSpdRelease); }
void AngleDragRelease(Snapper* shape, PointValue p)
{
    AngleReleaseWith(shape, p, kSpdDragRelease);
    // Comes after the release has been handled, so the parent's method still runs with the stretch
    // flag as it was.
    SetSpdStretchDragging(0);
}

// While the measure is being drawn the state picks what follows the pointer: the first leg, the
// second leg or the arc. Dropped measures and the remaining states go to the parent.
void AngleMove(Snapper* shape, PointValue p)
{
    auto up = AngleUp<void (*)(Snapper*, PointValue)>(kSpdMove);
    const int32_t state = GetShapeState(shape);
    if (!IsDropped(shape) && GetAnimation()) {
        if (state == kSpdFirstPlaced) return PlaceAngleLegOne(shape, p);
        if (state == kSpdSecondPlaced) return DragAngleLegTwo(shape, p);
        if (state == 10) {
            // The arc's side now follows the pointer directly in DragAngleArc, so the decision
            // made for the second leg is cleared.
            SetAngleSideDecision(0);
            return DragAngleArc(shape, p);
        }
    }
    if (up) up(shape, p);
}

// Leaving the tool in state 10, with both legs set but the arc not yet placed, keeps the work: a
// dropped copy with arc radius 0.4 is made. Escape leaves no copy.
void AngleExit(Snapper* shape, PointValue p)
{
    if (!IsEscapeCancel() && IsFullyAlive(shape) && GetShapeState(shape) == 10) {
        if (Snapper* made = NewSnapper(gAngle, GetObjLayer(shape)))
            if (PlaceAngleMeasureCopy(made, shape->p, shape->rot, 0.4, shape)) {
                // The copy must be dropped and idle before the select call; AngleSelect would
                // otherwise treat the press as a further step of drawing.
                PutProp(made, &zcp::dropped, 1);
                SetShapeState(made, kSpdIdle);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
    }
    // The decision is file-wide, so one left over would fix the side of the next measure.
    SetAngleSideDecision(0);
    auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(SpdClass("Measure"), kSpdExit);
    if (fn) fn(shape, p);
}

void AngleSelectionChanged(Snapper* shape) { RebuildMeasure(shape); }

void AngleBeginAnimation(Snapper* shape, PointValue offset)
{
    // The input fields are emptied before SnapTo is added, and both happen before Measure's own
    // begin method runs.
    ResetSpdInputFields();
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(SpdClass("Measure"), kSpdBeginAnimation);
    if (fn) fn(shape, offset);
}

void ForgetAngle(ClassRecord* record)
{
    DestroySnapperClass(record);
    gAngle = nullptr;
}

// ---- AngleMeasureStretchClass ----

intptr_t AngleHandleStretch(Snap* snap, PointValue p)
{
    // Each handle changes one thing: the centre moves the vertex, the top sets radius and side of
    // the arc, left and right turn their legs. A handle without an object does nothing.
    Snapper* m = snap ? snap->obj : nullptr;
    if (!m) return 0;
    // A measure connected to something else is stretched by the inherited method instead.
    if (CountConnects(m) > 0) return CallExtendStretchSlot(kSnapStretch, snap, p);
    const EnumSym name = GetSnapName(snap);
    if (name == &zn::center)
        DragAngleVertex(m, p);
    else if (name == &zn::top)
        DragAngleArc(m, p);
    else if (name == &zn::left)
        DragAngleLegOne(m, p);
    else if (name == &zn::right)
        DragAngleLegTwo(m, p);
    return 0;
}

intptr_t AngleHandleBegin(Snap* snap, PointValue p)
{
    return CallExtendStretchSlot(kSnapBeginStretch, snap, p);
}

// Leg one or two turned to the pointer: snapped onto geometry, else the angle between the legs
// stepped (or caught by the axes).
void DragLeg(Snapper* m, PointValue pointer, int32_t which)
{
    // Works only during an animation. The order is snapping, stepping, side and text direction,
    // then the test for a change, and only after it the writes.
    if (!IsAnimating(m)) return;
    const EnumSym own = which == 0 ? &spd::ArcA1 : &spd::ArcA2;
    const EnumSym other = which == 0 ? &spd::ArcA2 : &spd::ArcA1;
    // The rotation is taken off because the stored leg angles are relative to it.
    double t = NormMeasureAngle(GetPointAngle(m->p, pointer) - m->rot);
    const double o = Real(m, other);
    int32_t snapped = 0;
    // The dragged leg's angle goes in its own place, the resting leg's in the other, so both cases
    // pass leg one first.
    t = which == 0 ? SnapAngleLegPointer(m, 0, pointer, t, o, &snapped)
                   : SnapAngleLegPointer(m, 1, pointer, o, t, &snapped);
    if (!snapped) {
        // The difference from the other leg, counted from that leg towards this one.
        const double u = which == 0 ? NormMeasureAngle(o - t) : NormMeasureAngle(t - o);
        // In both cases u is the turn from leg one counter-clockwise to leg two. With leg one at
        // 30 degrees and the pointer at 97 it is 67; if the step makes that 60, leg two goes to
        // 90.
        const double w = StepAngleBetweenLegs(u, GetSpdAngleStep());
        if (w != kUnset) t = which == 0 ? NormMeasureAngle(o - w) : NormMeasureAngle(o + w);
    }
    // Only the second leg decides the side, and only while the measure is being drawn; an idle one
    // keeps its side when a handle is dragged.
    if (which == 1 && GetShapeState(m) != kSpdIdle)
        DecideAngleSide(m, m->p, pointer, GetAngleLegOneEnd(m));
    const PointValue mid = GetAngleTextAnchor(m, 0, 0, 0, 1);
    // The anchor is in the measure's frame, so the rotation is added back: whether text stands on
    // its head depends on its direction in the drawing.
    const double d = NormMeasureAngle(std::atan2(mid.y, mid.x) + m->rot);
    const int32_t up = IsAngleInArc(d, 70 * kDeg, 240 * kDeg) ? 1 : 0;
    // Nothing is redrawn while leg and text direction stay the same, as with a pointer moving
    // inside one step.
    if (std::fabs(t - Real(m, own)) < kTol && MeasureInt(m, &spd::UpSideDown, 0) == up) return;
    AnimatePos(m, m->p);
    PutRealProp(m, own, t);
    PutProp(m, &spd::UpSideDown, up);
    // The legs must be stored first, since the text is made from the stored angle; the reshape
    // comes last because it measures that text.
    SetAngleText(m, GetMeasuredAngle(m));
    SpdReshape(m);
}

}  // namespace

// ---- The angle operations ----

double MeasuredAngleOf(double a1, double a2, int32_t ccw)
{
    // With ArcCcw clear the angle runs counter-clockwise from leg one to leg two, with it set from
    // leg two to leg one. Legs at 30 and 90 degrees give 60 or 300. Two full turns are added
    // because fmod keeps the sign of a negative difference.
    return ccw ? std::fmod(a1 - a2 + 4 * kSpdPi, kSpdTwoPi)
               : std::fmod(a2 - a1 + 4 * kSpdPi, kSpdTwoPi);
}

// Goes back half the angle from the leg where the arc ends. Legs at 30 and 90 degrees give 60 with
// ccw clear and 240 with it set.
double AngleMeasureBisector(double a1, double a2, int32_t ccw)
{
    const double angle = MeasuredAngleOf(a1, a2, ccw);
    return std::fmod((ccw ? a1 : a2) - angle / 2 + 4 * kSpdPi, kSpdTwoPi);
}

// Whether phi lies on the arc counter-clockwise from a1 to a2, ends included. All three are
// expected within one turn from 0.
int32_t IsOnCcwLegArc(double phi, double a1, double a2)
{
    if (IsSameAngle(a1, a2)) return 1;
    // Here the arc passes through 0, so the gap between a2 and a1 is tested instead: from 350 to
    // 20 degrees, 5 is on the arc and 100 is not.
    if (a1 > a2 && std::fabs(a1 - a2) >= kTol) return phi > a2 + kTol && phi < a1 - kTol ? 0 : 1;
    return phi >= a1 - kTol && phi <= a2 + kTol ? 1 : 0;
}

// Takes the turn from leg one to the pointer. Within 10 degrees of leg one it stays undecided,
// since a slight tremor there would flip the side; 10 itself gives 2, and 180 to 350 give 1.
int32_t DecideSideFromMouse(double t)
{
    if (t < 10 * kDeg - kTol || t > 350 * kDeg + kTol) return 0;
    return t >= kSpdPi - kTol ? 1 : 2;
}

// A step of zero means no stepping, and the angle is offered to the axes instead.
double StepAngleBetweenLegs(double u, double stepDegrees)
{
    if (std::fabs(stepDegrees) >= kTol) return SnapAngleToStep(u, stepDegrees);
    return SnapAngleToAxes(u);
}

// Rounding comes before the lower limit, so a radius rounded down to 0 still ends at 0.2. A
// snapped radius is not rounded, but the limit holds for it too.
double ClampAngleArcRadius(double d, int32_t snapped, double lengthStep)
{
    if (!snapped && std::fabs(lengthStep) >= kTol) RoundLengthToStep(&d, lengthStep);
    return d < 0.2 - kTol ? 0.2 : d;
}

int32_t IsBasicAngleMeasure(const Snapper* obj)
{
    return obj && IsSpdInstance("BasicAngleMeasure", obj) ? 1 : 0;
}

void SetAngleSideDecision(int32_t side) { gSide = side; }
int32_t GetAngleSideDecision() { return gSide; }

// The ends are in the measure's frame. Either output may be null when just one end is wanted.
void GetAngleLegEnds(double a1, double a2, double radius, PointValue* e1, PointValue* e2)
{
    if (e1) *e1 = MeasurePolar(radius, a1);
    if (e2) *e2 = MeasurePolar(radius, a2);
}

double GetMeasuredAngle(const PropertyHolder* m)
{
    return MeasuredAngleOf(Real(m, &spd::ArcA1), Real(m, &spd::ArcA2),
                           Flag(m, &spd::ArcCcw) ? 1 : 0);
}

// The point on the bisector at ArcR + e + o from the vertex, moved sideways by s: k = 1 moves it a
// quarter turn counter-clockwise from the bisector, -1 the other way.
PointValue GetAngleTextAnchor(const PropertyHolder* m, double s, double e, double o, double k)
{
    const double b = AngleMeasureBisector(Real(m, &spd::ArcA1), Real(m, &spd::ArcA2),
                                          Flag(m, &spd::ArcCcw) ? 1 : 0);
    const double r = Real(m, &spd::ArcR) + e + o;
    const PointValue on = MeasurePolar(r, b), side = MeasurePolar(s, b + k * kSpdPi / 2);
    return MakePoint(on.x + side.x, on.y + side.y);
}

void DecideAngleSide(Snapper* m, PointValue v, PointValue mouse, PointValue e)
{
    // The first decision holds until someone clears it, so the arc does not jump while the leg is
    // dragged on.
    if (gSide != 0) return;
    if (GetShapeState(m) == kSpdSecondDown) {
        const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2);
        const double d = std::fabs(a1 - a2);
        const bool apart = d >= kTol && std::fabs(d - kSpdPi) >= kTol;
        const bool reflex =
            apart && ((a1 > a2 && a1 - a2 < kSpdPi) || (a1 < a2 && a2 - a1 > kSpdPi));
        gSide = reflex ? 2 : 1;
    } else {
        // A pointer 300 degrees on from leg one gives side 1, which sets ArcCcw, and the angle
        // measured becomes 60. Side 0 leaves the question to the next move.
        gSide = DecideSideFromMouse(
            std::fmod(GetPointAngle(v, mouse) - GetPointAngle(v, e) + 4 * kSpdPi, kSpdTwoPi));
    }
    if (gSide == 1) {
        PutProp(m, &spd::ArcCcw, 1);
        PutProp(m, &spd::Reverse, 1);
    }
}

// Returns null when there is no object or placing cannot begin. Rotation and radius have to be
// written between the begin and end calls.
Snapper* PlaceAngleMeasureCopy(Snapper* made, PointValue position, double rotation, double radius,
                               Snapper* templ)
{
    if (!made || !BeginClosedShapePlace(made, position, templ)) return nullptr;
    SetObjRot(made, rotation);
    PutRealProp(made, &spd::ArcR, radius);
    return EndClosedShapePlace(made);
}

MeasureLayout* BuildAngleMeasureLayout(Snapper* m)
{
    MeasureLayout* l = BuildMeasureLayout(m);
    if (!l) return nullptr;
    l->textPos = HasProp(m, &zp::TextPoint) ? GetPointProp(m, &zp::TextPoint) : MakePoint(0, 0);
    l->textFlipped = Flag(m, &spd::UpSideDown) ? 1 : 0;
    return l;
}

void SetAngleText(Snapper* m, double angle)
{
    if (!m) return;
    // A locked text is not recomputed. If it is merely inherited, it is copied to the object, so a
    // later change of the class's text no longer reaches it.
    if (Flag(m, &spd::LockText)) {
        const char* now = reinterpret_cast<const char*>(GetPropOrNil(m, &zp::Text));
        if (now && !HasOwnProp(m, &zp::Text)) PutStrProp(m, &zp::Text, now);
        return;
    }
    if (std::fabs(angle) < kTol) angle = kSpdTwoPi;
    char number[120];
    SPrintDecimal(number, angle / kDeg, 0, 1, 2);
    // AngleMeasure and TwoStepAngleMeasure carry the degree sign whatever showUnit says.
    const bool unit = Flag(m, &spd::showUnit) || IsSpdInstance("AngleMeasure", m) ||
                      IsSpdInstance("TwoStepAngleMeasure", m);
    char text[255];
    if (unit)
        mSafeSPrintf(text, "%s%s", number, SpdText("Degrees"));
    else
        mSafeSPrintf(text, "%s", number);
    PutStrProp(m, &zp::Text, text);
}

void DragAngleArc(Snapper* m, PointValue mouse)
{
    if (!IsAnimating(m)) return;
    // The side follows the bare pointer, while the radius is taken from the snapped point; the two
    // may lie in different directions from the vertex.
    const double phi = NormMeasureAngle(GetPointAngle(m->p, mouse) - m->rot);
    PointValue at = mouse;
    double dir = 0;
    int32_t isPoint = 0;
    Snapper* owner = nullptr;
    const int32_t snapped = SnapToSpdGeometry(m, mouse, &at, &dir, &isPoint, &owner);
    if (owner && IsFullyAlive(owner)) PutAnimateOffset(MakePoint(0, 0));
    const double d =
        ClampAngleArcRadius(GetDistance(m->p, at), snapped, snapped ? 0 : GetSpdLengthStep());
    const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2);
    // The arc goes where the pointer is. With legs at 0 and 60 degrees a pointer at 30 clears the
    // flag and measures 60, one at 180 sets it and measures 300. Coinciding legs have no other
    // side.
    const int32_t ccw = IsSameAngle(a1, a2) ? 0 : !IsOnCcwLegArc(phi, a1, a2);
    if (MeasureInt(m, &spd::ArcCcw, 0) == ccw && std::fabs(d - Real(m, &spd::ArcR)) < kTol) return;
    AnimateReshaped(m);
    PutProp(m, &spd::ArcCcw, ccw);
    PutRealProp(m, &spd::ArcR, d);
    SetAngleText(m, GetMeasuredAngle(m));
    SpdReshape(m);
}

// The bare arc in the measure's frame. The graph belongs to the caller.
Graph* BuildAngleArcShape(Snapper* m)
{
    Graph* graph = NewGraph();
    const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2);
    const bool ccw = Flag(m, &spd::ArcCcw);
    AddGArc(graph, 0, 0, Real(m, &spd::ArcR), ccw ? a2 : a1, ccw ? a1 : a2, &gd::None);
    return graph;
}

// Needs a layout that is not null. The holder may be a class, which is how the class's own graph
// is made.
Graph* BuildAngleMeasureGraph(const MeasureLayout* l, const PropertyHolder* m, int32_t dragging)
{
    Graph* graph = NewGraph();
    const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2);
    const double r = Real(m, &spd::ArcR);
    const bool ccw = Flag(m, &spd::ArcCcw);
    PointValue e1, e2;
    GetAngleLegEnds(a1, a2, r, &e1, &e2);
    // The legs are shown just while dragging; at rest the measure has only its arc, arrow heads
    // and text.
    if (dragging)
        for (PointValue e : {e1, e2}) {
            Graph* v = AddGVector(graph, 0, 0, e.x, e.y, &gd::None);
            SetGraphLineType(v, 2);
            SetGraphLineWidth(v, 18);
        }
    Graph* into = IsDeveloperMode() ? AddSubGraph(graph, 0, 0, 0, &spdgd::FeatureShape) : graph;
    Graph* arc = AddGArc(into, 0, 0, r, ccw ? a2 : a1, ccw ? a1 : a2, &gd::None);
    SetGraphLineType(arc, l->lineType);
    SetGraphLineWidth(arc, l->lineWidth);
    const PointValue o = MakePoint(0, 0);
    // The quarter turn from the direction to the vertex points the head's frame along the tangent
    // into the arc. With leg one at 0 and the flag clear that is 180 - 90 = 90 degrees. The sign
    // of the radius tells which way the head bends.
    if (l->leftArrowType != kArrowNone)
        AppendGraph(AddSubGraph(graph, e1.x, e1.y,
                                GetPointAngle(e1, o) + (ccw ? 1 : -1) * kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadGraph(l->arrowSize, l->textColour, l->leftArrowType,
                                           l->lineWidth, ccw ? -r : r));
    if (l->rightArrowType != kArrowNone)
        AppendGraph(AddSubGraph(graph, e2.x, e2.y,
                                GetPointAngle(e2, o) + (ccw ? -1 : 1) * kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadGraph(l->arrowSize, l->textColour, l->rightArrowType,
                                           l->lineWidth, ccw ? r : -r));
    AppendMeasureText(graph, l);
    return graph;
}

// Turns the whole measure so that leg one lies at angle 0 of its frame. A pointer 3 right and 4 up
// from the vertex gives radius 5 and a rotation of about 53.13 degrees.
void PlaceAngleLegOne(Snapper* m, PointValue pointer)
{
    if (!IsAnimating(m)) return;
    PointValue p = pointer;
    double dir = 0;
    int32_t isPoint = 0;
    Snapper* owner = nullptr;
    if (!SnapToSpdGeometry(m, pointer, &p, &dir, &isPoint, &owner)) {
        // The failed attempt may have changed p, so the measure's own snapping starts again from
        // the pointer.
        p = pointer;
        OwnFeatureSnap(m, m->p, &p);
    }
    const double d = GetDistance(m->p, p);
    // A pointer on the vertex gives no direction, so the measure stays as it was.
    if (d < kTol) return;
    AnimateRot(m, GetPointAngle(m->p, p));
    PutRealProp(m, &spd::ArcR, d);
    PutRealProp(m, &spd::ArcA1, 0);
    // A provisional 60 degrees, so that there is an angle to show until the second leg is dragged.
    PutRealProp(m, &spd::ArcA2, kSpdPi / 3);
    SetAngleText(m, GetMeasuredAngle(m));
    SpdReshape(m);
}

void DragAngleLegOne(Snapper* m, PointValue pointer) { DragLeg(m, pointer, 0); }
void DragAngleLegTwo(Snapper* m, PointValue pointer) { DragLeg(m, pointer, 1); }

// Returns the angle for the dragged leg, and through snappedOut whether the caller should leave it
// unstepped. A snap counts only if it found a shape that is alive; otherwise the angle passed in
// comes back with 0.
double SnapAngleLegPointer(Snapper* m, int32_t which, PointValue pointer, double a1, double a2,
                           int32_t* snappedOut)
{
    PointValue at = pointer;
    double dir = 0;
    int32_t isPoint = 0;
    Snapper* owner = nullptr;
    const int32_t snapped = SnapToSpdGeometry(m, pointer, &at, &dir, &isPoint, &owner);
    if (snappedOut) *snappedOut = snapped;
    if (owner && IsFullyAlive(owner)) {
        PutAnimateOffset(MakePoint(0, 0));
        const double t = NormMeasureAngle(GetPointAngle(m->p, at) - m->rot);
        const double n1 = which == 0 ? t : a1, n2 = which == 0 ? a2 : t;
        // A snap that would lay one leg on the other is not used: the angle passed in is returned,
        // with snappedOut left as the snap reported it.
        if (!IsSameAngle(n1, n2)) return which == 0 ? n1 : n2;
    } else if (snappedOut) {
        *snappedOut = 0;
    }
    return which == 0 ? a1 : a2;
}

// Converted from the measure's frame to the drawing, where DecideAngleSide compares it with the
// pointer.
PointValue GetAngleLegOneEnd(const Snapper* m)
{
    PointValue e1;
    GetAngleLegEnds(Real(m, &spd::ArcA1), Real(m, &spd::ArcA2), Real(m, &spd::ArcR), &e1, nullptr);
    return FromMeasureFrame(m, e1);
}

// Moves vertex, legs and arc together; angles and radius are untouched, so the text needs no
// refresh.
void DragAngleVertex(Snapper* m, PointValue pointer)
{
    if (!IsAnimating(m)) return;
    PointValue p = pointer;
    OwnFeatureSnap(m, m->p, &p);
    AnimatePos(m, p);
    SpdReshape(m);
}

// The text comes first, because the rebuild lays out what is stored.
void RefreshAngleMeasureText(Snapper* m)
{
    SetAngleText(m, GetMeasuredAngle(m));
    RebuildMeasure(m);
}

void InitBasicAngleMeasure()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "BasicAngleMeasure", SpdClass("LineMeasure"), nullptr, nullptr);
    if (!klass) return;
    gBasic = klass;
    klass->destroy = &ForgetBasic;
    SetClassOwnGraphs(klass);
    // The defaults are 270 and 345 degrees with ArcCcw clear, so a new measure shows 75 degrees
    // until its legs are set.
    PutRealProp(klass, &spd::ArcA1, 4.71238898038469);
    PutRealProp(klass, &spd::ArcA2, 6.021385919380437);
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutProp(klass, &spd::ArcCcw, 0);
    PutProp(klass, &spd::Reverse, 0);
    PutProp(klass, &spd::UpSideDown, 0);
    PutPointProp(klass, &zp::TextPoint, 0, 0);
    PutProp(klass, &spd::TextAdjust, 2);
    PutRealProp(klass, &zcs::width, 0.6);
    SpdSetSlot(klass, kSpdShowMessage, &BasicShowMessage);
    SpdSetSlot(klass, kSpdGetContextMenu, &BasicContextMenu);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &BasicFeatureShape);
}

// Requires BasicAngleMeasure to be registered and stops without it. AngleMeasureStretchClass is
// looked up by name when the class's handles are built at the end.
void InitAngleMeasure()
{
    SnapperClass* parent = SpdClass("BasicAngleMeasure");
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "AngleMeasure", parent, nullptr, nullptr);
    if (!klass) return;
    gAngle = klass;
    klass->destroy = &ForgetAngle;
    SetClassOwnGraphs(klass);
    SpdSetSlot(klass, kSpdDragRelease, &AngleDragRelease);
    SpdSetSlot(klass, kSpdSelect, &AngleSelect);
    SpdSetSlot(klass, kSpdSelected, &AngleSelectionChanged);
    SpdSetSlot(klass, kSpdDeselected, &AngleSelectionChanged);
    SpdSetSlot(klass, kSpdRelease, &AngleRelease);
    SpdSetSlot(klass, kSpdExit, &AngleExit);
    SpdSetSlot(klass, kSpdMove, &AngleMove);
    SpdSetSlot(klass, kSpdToolboxShape, &BuildAngleToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &AngleBeginAnimation);
    SpdSetSlot(klass, kSpdReshape, &AngleReshape);
    SpdSetSlot(klass, kSpdPickShape, &AnglePickShape);
    MeasureLayout* l = NewMeasureLayout(1);
    if (!l) return;
    PutClassGraphs(klass, BuildAngleMeasureGraph(l, klass, 0), NewGraph());
    PutClassSnaps(klass, MakeAngleSnaps(nullptr, klass), 0.9, nullptr);
    FreeMeasureLayout(l);
}

Graph* BuildAngleToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    // The whole icon is turned by 45 degrees, which takes the legs from 270 and 340 degrees to 315
    // and 25.
    Graph* sub = AddSubGraph(graph, 0, 0, kSpdPi / 4, &gd::None);
    AddGArc(sub, 0, 0, 0.5, 270 * kDeg, 340 * kDeg, &gd::None);
    SetGraphLineWidth(AddGVector(sub, 0, 0, 0, -0.65, &gd::None), 18);
    const PointValue end = MeasurePolar(0.65, 340 * kDeg);
    SetGraphLineWidth(AddGVector(sub, 0, 0, end.x, end.y, &gd::None), 18);
    MeasureLayout* l = NewMeasureLayout(1);
    if (l) {
        // The text's -45 degrees cancel the turn of the icon, so it stands upright; its place ends
        // up about 0.53 to the right of the vertex.
        AppendGraph(AddSubGraph(sub, 0.375, -0.375, -kSpdPi / 4, &gd::None),
                    BuildMeasureTextGraph(l->text, l->length, l->textHeight, 0, l->textColour,
                                          l->staticSize));
        FreeMeasureLayout(l);
    }
    return graph;
}

// Replaces just the begin and stretch methods; both still call the inherited ones, the stretch for
// connected measures.
void InitAngleMeasureStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "AngleMeasureStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&AngleHandleBegin);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&AngleHandleStretch);
}

// Adds a closed band from a counter-clockwise to b, as a polygon: out along the outer radius and
// back along the inner one.
void AddArcBand(Graph* graph, double inner, double outer, double a, double b)
{
    double sweep = NormMeasureAngle(b - a);
    // Equal ends mean a full ring, in keeping with the 360 degrees shown for coinciding legs.
    if (sweep < kTol) sweep = kSpdTwoPi;
    // Keeps each piece under 5 degrees: a sweep of 62 gives 4 + 12 = 16 pieces of 3.875.
    const int n = 4 + static_cast<int>(sweep / (5 * kDeg));
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    for (int i = 0; i <= n; i++) {
        const PointValue q = MeasurePolar(outer, a + sweep * i / n);
        if (i == 0)
            GPathMoveToXY(path, q.x, q.y);
        else
            GPathLineToXY(path, q.x, q.y);
    }
    // Runs backwards so that the outline does not cross itself. With an inner radius of 0 these
    // points all fall on the vertex.
    for (int i = n; i >= 0; i--) {
        const PointValue q = MeasurePolar(inner, a + sweep * i / n);
        GPathLineToXY(path, q.x, q.y);
    }
    EndGPath(path, 1);
}

void AppendMeasureText(Graph* graph, const MeasureLayout* l)
{
    // Used for both the drawn graph and the pick shape, so they agree. Upside-down text gets half
    // a turn about its anchor, which PlaceAngleMeasureText has allowed for.
    AppendGraph(
        AddSubGraph(graph, l->textPos.x, l->textPos.y, l->textRot + (l->textFlipped ? kSpdPi : 0),
                    &gd::None),
        BuildMeasureTextGraph(l->text, l->length, l->textHeight, 0, l->textColour, l->staticSize));
}
