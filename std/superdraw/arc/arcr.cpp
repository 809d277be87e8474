/*
 * Draws, places and edits circular arcs held as a centre, a radius and two angles, and registers
 * the classes behind them. While a new arc is being placed, presses and releases step its shape
 * state and moves write the ArcR, ArcA1, ArcA2 and ArcCcw properties, from which ArcRReshape
 * rebuilds graph and snaps. ArcCcw leaves the stored angles alone and mirrors them when they are
 * read, until the drop folds the mirror into them. Placed arcs are edited through
 * ArcRStretchClass, where the name of the grabbed snap decides which value changes. Both paths
 * share one input panel, whose fields are addressed by position.
 */
#include "std/superdraw/arc/arc.h"

#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/pkg/pkg.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/arc/arcR");

namespace {

// 60 degrees in radians, the provisional sweep shown until the user picks the real end.
constexpr double kSixty = 1.0471975511965976;
// 270 degrees; with kDefaultEnd at 345 degrees this makes a 75 degree arc, used for the class
// defaults and for a tool left before its radius is set.
constexpr double kDefaultStart = 4.71238898038469;
constexpr double kDefaultEnd = 6.021385919380437;
constexpr int32_t kSideChoosing = 8;  // the press of the side step
// State after the side has been chosen: moves now drag the end of the arc, and the next press and
// release place it.
constexpr int32_t kEndStep = 10;
// State set by Finish, when typed values complete the arc and no further press is needed.
constexpr int32_t kAllTyped = 55;
// The fields of the arc by radius.
constexpr int32_t kFieldRadius = 0;
// These indexes are positions in the list that ArcRBeginAnimation builds with AddSpdInputField;
// adding a field in between shifts them and the literal 0 to 3 in ShowArcRInput.
constexpr int32_t kFieldCw = 4;
constexpr int32_t kFieldSweep = 5;
constexpr int32_t kFieldSnapTo = 6;
const rgb kMagenta = MakeRgb(255, 0, 255);

double Radius(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcR); }
double Start(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA1); }
double End(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA2); }
bool Mirrored(const Snapper* s) { return GetPropOrNil(s, &spd::ArcCcw) != 0; }
// Tells a missing property from a stored 0, which matters for arrowheads: -1 means no head while 0
// is a head style.
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
// A difference of two angles into [0, 2 pi).
double Mod(double a) { return std::fmod(a + 4 * kSpdPi, kSpdTwoPi); }
// Reflects an angle across the local x axis, so 60 degrees becomes 300 and 0 stays 0. A reflection
// reverses direction, which is why callers that mirror a whole arc also swap its start and end.
double Mirror(double a) { return std::fmod(6 * kSpdPi - a, kSpdTwoPi); }

template <class Fn> Fn ArcSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Arc"), slot); }
// Calls the handler of the parent class Arc, not the one of the shape's own class, so an ArcR
// handler can pass an event up without calling itself again.
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// Asks the shape's own class to snap a point. The point is passed by address and may be moved; the
// result is 1 if the handler reported a snap, and 0 also when the class has no such handler, in
// which case the point is unchanged.
int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

// The drawn angles: mirrored while ArcCcw is set.
void DrawnAngles(const Snapper* s, double* a1, double* a2)
{
    if (Mirrored(s)) {
        *a1 = Mirror(End(s));
        *a2 = Mirror(Start(s));
    } else {
        *a1 = Start(s);
        *a2 = End(s);
    }
}

// Reports the arc to the wall code in local coordinates, with the centre at the origin and the
// mirror already applied. The list of lines is left as it came.
void ArcRWallCurves(const Snapper* s, std::vector<SpdWallArc>* arcs, std::vector<EArcValue>*)
{
    double a1 = 0, a2 = 0;
    DrawnAngles(s, &a1, &a2);
    arcs->push_back({MakePoint(0, 0), Radius(s), a1, a2});
}

double ArrowSize(const Snapper* shape, double r, double a1, double a2)
{
    double z = GetMeasureTextSize(shape, IntProp(shape, &spd::SpdStaticSize, 0));
    const double half = r * GetArcSweep(a1, a2) / 2;
    if (half < z && std::fabs(z - half) >= 1e-10) z = half;
    return z;
}

void ArcNode(Graph* g, double r, double a1, double a2, int32_t type, rgb colour, int32_t weight)
{
    Graph* a = AddGArc(g, 0, 0, r, a1, a2, &gd::None);
    SetGraphLineType(a, type);
    SetGraphLineColor(a, colour);
    SetGraphLineWidth(a, weight);
}

// Everything MakeArcRGraph needs, so that it can draw both a real shape and the class's own
// picture without a Snapper. The angles a1 and a2 are the drawn ones, already swapped if mirrored,
// whereas s and e are the picked start and end points; on a mirrored arc s therefore lies at a2.
struct ArcLook {
    double r, a1, a2;
    int32_t type, weight;
    rgb colour;
    PointValue s, e;
    bool state7, help;
    int32_t left, right;
    double size;
};

Graph* MakeArcRGraph(const ArcLook& k)
{
    Graph* g = NewGraph();
    const PointValue c = MakePoint(0, 0);
    // Helper marks for a shape in motion: dots on the centre and both ends, joined by radius
    // lines.
    if (k.help) {
        AddArcMarkDot(g, c);
        AddArcMarkDot(g, k.s);
        AddArcMarkVector(g, c, k.s, 2);
        AddArcMarkDot(g, k.e);
        AddArcMarkVector(g, c, k.e, 2);
        // During the side step the other candidate is shown too. The start lies at local angle 0,
        // so reflecting across the x axis keeps it in place: a drawn arc of 0 to 60 degrees gets
        // an alternative of 300 to 0.
        if (k.state7) {
            const PointValue m = MakePoint(k.e.x, -k.e.y);
            AddArcMarkDot(g, m);
            AddArcMarkVector(g, c, m, 2);
            Graph* alt = AddGArc(g, 0, 0, k.r, Mirror(k.a2), Mirror(k.a1), &gd::None);
            SetGraphLineType(alt, 2);
            SetGraphLineColor(alt, kMagenta);
        }
    }
    ArcNode(g, k.r, k.a1, k.a2, k.type, k.colour, k.weight);
    // The heads bend along the arc: its centre lies on their +y side at the start, -y at the end.
    if (k.left != -1)
        AppendGraph(AddSubGraph(g, k.s.x, k.s.y, GetPointAngle(k.s, c) - kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadGraph(k.size, k.colour, k.left, k.weight, k.r));
    if (k.right != -1)
        AppendGraph(AddSubGraph(g, k.e.x, k.e.y, GetPointAngle(k.e, c) + kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadGraph(k.size, k.colour, k.right, k.weight, -k.r));
    return g;
}

// The graph last handed out by ArcRFeatureShape. It is owned here, so a caller must neither delete
// it nor keep it past the next call.
Graph* gFeatureShape = nullptr;

// Installed as the destroy hook of ArcR in place of the standard one, so it has to call
// DestroySnapperClass itself before releasing the shared graph.
void ForgetArcR(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gFeatureShape) {
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
}

// ---- BasicArc ----

bool IsReferenceArc(const Snapper* s) { return IsSpdInstance("ArcRefPoint3P", s) != 0; }

// Reference arcs stay visible whatever the drawing type shows; other arcs follow the visibility of
// line drawing parts. BasicArcToolboxActive applies the same exception.
intptr_t BasicArcDrawingTypeChanged(Snapper* shape)
{
    PutZVisible(shape, IsReferenceArc(shape) || GetLineDrawingPartsVisible() ? 1 : 0);
    return SpdReshape(shape);
}

// The wall class must agree first, and it is also the one given the reason buffer; a refusal made
// here by the visibility test writes no reason.
intptr_t BasicArcToolboxActive(Snapper* shape, char* reason)
{
    auto fn = SpdClassSlot<intptr_t (*)(Snapper*, char*)>(SpdClass("SpdBasicWall"),
                                                          kSpdToolboxSelectActive);
    return fn && fn(shape, reason) && (IsReferenceArc(shape) || GetLineDrawingPartsVisible()) ? 1
                                                                                              : 0;
}

// ---- ArcR: the tool ----

void Finish(Snapper* shape, PointValue p)
{
    // The state is set first so that the parent's select and release run with kAllTyped. They are
    // called directly, bypassing the switches in ArcRSelect and ArcRRelease, and together stand in
    // for the final click.
    SetShapeState(shape, kAllTyped);
    UpPoint(kSpdSelect, shape, p);
    UpPoint(kSpdRelease, shape, p);
}

// Press half of the placing sequence. The centre press goes to the parent, the radius press and
// the side press only advance the state, and the last press goes to the parent again. A placed arc
// skips the sequence.
void ArcRSelect(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdWaiting:
        UpPoint(kSpdSelect, shape, p);
        // The parent may decline the press, so the panel is opened only if the state really moved
        // on. The fields were disabled for the waiting phase in ArcRBeginAnimation.
        if (GetShapeState(shape) == kSpdFirstDown) {
            EnableSpdInputRange(0, 5);
            SetSpdInputFocus(kFieldRadius);
        }
        break;
    case kSpdFirstPlaced:
        SetShapeState(shape, kSpdSecondDown);
        break;
    case kSpdSecondPlaced:
        SetShapeState(shape, kSideChoosing);
        break;
    case kEndStep:
    case kAllTyped:
        UpPoint(kSpdSelect, shape, p);
        break;
    default:
        break;
    }
}

// Release half of the sequence: it completes the step that the matching press began, so a release
// without its press falls through to the default and changes nothing.
void ArcRRelease(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        UpPoint(kSpdRelease, shape, p);
        break;
    case kSpdSecondDown:
        SetShapeState(shape, kSpdSecondPlaced);
        break;
    case kSideChoosing:
        SetShapeState(shape, kEndStep);
        break;
    case kEndStep:
    case kAllTyped:
        // Back to waiting before the parent sees the release, so that its handler finds a tool
        // ready for the next arc.
        SetShapeState(shape, kSpdWaiting);
        UpPoint(kSpdRelease, shape, p);
        break;
    default:
        break;
    }
}

// Clears the dragging flag after the normal release handling, which therefore still sees it set.
void ArcRDragRelease(Snapper* shape, PointValue p)
{
    ArcRRelease(shape, p);
    SetSpdStretchDragging(0);
}

// Turns pointer movement into geometry according to the current step. Values locked in the panel
// override what the pointer gives.
void ArcRMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowArcRInput);
    const PointValue c = shape->p;
    switch (state) {
    case kSpdWaiting: {
        PointValue at = p;
        FeatureSnap(shape, 1, c, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
        return;
    }
    // The centre is fixed and the pointer sets the start point. The shape is rotated towards the
    // pointer, so the start is local angle 0 and the end a provisional 60 degrees.
    case kSpdFirstPlaced: {
        PointValue at = p;
        const int32_t snapped = FeatureSnap(shape, 1, c, &at);
        const bool ccw =
            IsSpdInputLocked(kFieldCw) ? !IsSpdInputNonZero(kFieldCw) : Mirrored(shape);
        // Angle and distance go to ConstrainLineEnd by address, so the values stored below are the
        // ones it leaves behind, not the raw pointer position.
        double angle = GetPointAngle(c, at), d = GetDistance(c, at);
        ConstrainLineEnd(snapped, c.x, c.y, &at, &d, &angle);
        AnimateRot(shape, angle);
        PutRealProp(shape, &spd::ArcR, d);
        PutRealProp(shape, &spd::ArcA1, 0);
        PutRealProp(shape, &spd::ArcA2, kSpdPi / 3);
        PutProp(shape, &spd::ArcCcw, ccw ? 1 : 0);
        // The sweep field holds the rest of the circle, not the sweep itself: a typed 300 degrees
        // gives an end angle of 60. Since ArcA1 is 0 here, the end angle equals the sweep.
        if (IsSpdInputLocked(kFieldSweep))
            PutRealProp(shape, &spd::ArcA2, kSpdTwoPi - GetSpdInputValue(kFieldSweep));
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kSpdSecondPlaced: {
        // The single | is needed: both calls must run, and || would skip the second whenever the
        // first returned nonzero. The combined result also marks the move on which fields were
        // really hidden.
        const int32_t hid = DisableSpdInputRange(0, 3) | DisableSpdInput(kFieldSnapTo);
        // If the remaining fields were typed in advance, there is nothing left to point at and the
        // arc is placed at once.
        if (hid && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        // Keys typed now go to the first field shown.
        if (hid) SetSpdInputFocus(kFieldCw);
        // Pointer direction measured from the start radius. More than half a turn means the other
        // side: with a rotation of 30 degrees and the pointer at 350, u is 320 and the arc is
        // mirrored.
        const double u = Mod(GetPointAngle(c, p) - shape->rot);
        bool ccw = u > kSpdPi;
        if (IsSpdInputLocked(kFieldCw)) ccw = !IsSpdInputNonZero(kFieldCw);
        // Rebuilds only when the side flips or a typed sweep has to be applied, not on each
        // pointer move.
        if (ccw != Mirrored(shape) || IsSpdInputLocked(kFieldSweep)) {
            AnimateReshaped(shape);
            PutProp(shape, &spd::ArcCcw, ccw ? 1 : 0);
            if (IsSpdInputLocked(kFieldSweep))
                PutRealProp(shape, &spd::ArcA2, kSpdTwoPi - GetSpdInputValue(kFieldSweep));
            SpdReshape(shape);
        }
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kEndStep: {
        // As in the previous step, hiding the field that no longer applies may reveal that all
        // else is typed, which finishes the arc without a click.
        if (DisableSpdInput(kFieldCw) && AreSpdExtraInputsLocked()) {
            Finish(shape, p);
            return;
        }
        StretchArcREnd(shape, p, kFieldSweep);
        return;
    }
    default:
        UpPoint(kSpdMove, shape, p);
    }
}

// Replays a move at the same point, so a typed value takes effect through the same code as the
// pointer.
intptr_t ArcRTypedInput(Snapper* shape, PointValue p, int32_t)
{
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

// Leaving the window mid-way leaves the arc drawn so far; Escape leaves nothing.
void ArcRExit(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        // InsertArcR places its arc with rotation 0, so the tool's rotation has to be added to the
        // angles here.
        const double rot = shape->rot;
        double radius = Radius(shape), start = 0, end = 0;
        if (state == kSpdFirstPlaced) {
            radius = 0.2;
            start = kDefaultStart;
            end = kDefaultEnd;
        } else if (state == kSpdSecondPlaced) {
            start = rot;
            end = rot + kSixty;
        } else if (state == kEndStep) {
            // A mirrored arc ends at the start radius instead of beginning there. With a rotation
            // of 90 degrees the plain arc runs from 90 to 150 and the mirrored one from 30 to 90.
            start = Mirrored(shape) ? rot - kSixty : rot;
            end = Mirrored(shape) ? rot : rot + kSixty;
        }
        if (Snapper* made = InsertArcR(shape->p, radius, start, end, shape)) {
            SetShapeState(made, kSpdIdle);
            PutProp(made, &zcp::dropped, 1);
            // The angles above already account for the side, so an ArcCcw taken over from the tool
            // would mirror the arc a second time.
            RemovePropIfAny(made, &spd::ArcCcw);
            SpdReshape(made);
            SpdCallPoint(made, kSpdSelect, made->p);
        }
    }
    UpPoint(kSpdExit, shape, p);
}

// Rewrites a mirrored arc as a plain one with the same picture: 0 to 60 degrees with ArcCcw
// becomes 300 to 0 without it. The old start is saved first because ArcA1 is overwritten before
// ArcA2 is computed.
void FoldMirror(Snapper* shape)
{
    if (Mirrored(shape)) {
        const double a1 = Start(shape);
        PutRealProp(shape, &spd::ArcA1, Mirror(End(shape)));
        PutRealProp(shape, &spd::ArcA2, Mirror(a1));
    }
    RemovePropIfAny(shape, &spd::ArcCcw);
}

// Folds before the parent's drop, so that the parent already works with plain angles.
void ArcRDrop(Snapper* shape, PointValue p)
{
    FoldMirror(shape);
    UpPoint(kSpdDrop, shape, p);
}

}  // namespace

// Removes arcs with a negative or nearly zero radius. A radius that is not a number would pass
// both comparisons, which is why VerifyArcRLoad has to reject it.
void ArcRLoaded(Snapper* shape)
{
    if (auto fn = ArcSlot<void (*)(Snapper*)>(kSpdLoaded)) fn(shape);
    const double r = Radius(shape);
    if (r < 0 || std::fabs(r) < kSpdMinArcRadius) PutInDeadpool(shape, 1);
}

// A damaged radius or angle would draw and save as no number: the arc is not kept.
intptr_t VerifyArcRLoad(Snapper* shape, int32_t version)
{
    // Only the upper limit is tested here; radii that are too small are left to ArcRLoaded.
    const double r = Radius(shape);
    if (!std::isfinite(r) || r >= kSpdMaxArcRadius || !std::isfinite(Start(shape)) ||
        !std::isfinite(End(shape)))
        return 0;
    auto fn = ArcSlot<intptr_t (*)(Snapper*, int32_t)>(kSpdVerifyLoad);
    return fn ? fn(shape, version) : 1;
}

namespace {

// Prepares the input panel and marks an unplaced shape for rescaling. Automatic insertion has no
// user at the panel, so the fields are not built then.
void ArcRBeginAnimation(Snapper* shape, PointValue offset)
{
    if (!IsAutoInsert()) {
        // The order of these calls fixes the field indexes used throughout: radius 0, angle 1, x
        // 2, y 3, direction 4, sweep 5, snap choice 6.
        ResetSpdInputFields();
        AddSpdInputField("ArcInputRadius", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("ArcInputCw", kSpdInputYesNo, nullptr);
        AddSpdInputField("ArcInputA", kSpdInputAngle, nullptr);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        SetLineInputConflicts();
        if (GetShapeState(shape) == kSpdWaiting && !IsConfigGroup("LunsethGroup"))
            DisableSpdInputRange(0, 5);
    }
    // Helper dots are sized by the view zoom at the moment they are built. ArcREndAnimation takes
    // the property away again.
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void ArcREndAnimation(Snapper* shape, PointValue moved, double turned)
{
    RemovePropIfAny(shape, &spd::SpdNeedScaleReshape);
    if (auto fn = ArcSlot<void (*)(Snapper*, PointValue, double)>(kSpdEndAnimation))
        fn(shape, moved, turned);
}

// Rebuilds graph, snaps and bounds from the properties, so code that changes a property has to
// call it for the change to show.
intptr_t ArcRReshape(Snapper* shape)
{
    const bool dragged = IsAnimating(shape) != 0;
    ArcLook k {};
    // An arc still being placed is drawn with line type 1; its own line type appears once it is
    // dropped or at rest.
    k.type = IsDropped(shape) || !dragged ? IntProp(shape, &spd::SpdLineType, 1) : 1;
    k.weight = IntProp(shape, &spd::SpdLineWidth, 0);
    k.r = Radius(shape);
    DrawnAngles(shape, &k.a1, &k.a2);
    // Each picked end is mirrored without swapping, unlike in DrawnAngles. For a mirrored 0 to 60
    // degree arc, s stays at 0 and e goes to 300, while the drawn arc runs from 300 to 0.
    const double s = Mirrored(shape) ? Mirror(Start(shape)) : Start(shape);
    const double e = Mirrored(shape) ? Mirror(End(shape)) : End(shape);
    k.s = MakePoint(k.r * std::cos(s), k.r * std::sin(s));
    k.e = MakePoint(k.r * std::cos(e), k.r * std::sin(e));
    k.state7 = GetShapeState(shape) == kSpdSecondPlaced;
    k.help = dragged;
    k.left = IntProp(shape, &spd::LeftArrow, -1);
    k.right = IntProp(shape, &spd::RightArrow, -1);
    k.size = ArrowSize(shape, k.r, k.a1, k.a2);
    k.colour = GetSurfaceRGB(shape, "LineFace");
    PutObjGraphs(shape, MakeArcRGraph(k), NewGraph());
    // The existing snaps are passed in to be reshaped, so the returned head of the chain is not
    // needed here.
    MakeArcRSnaps(GetObjSnaps(shape), k.r, k.a1, k.a2);
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

Graph* ArcRFeatureShape(Snapper* shape)
{
    // Derived classes do not get this plain arc; they are sent to the handler of Arc, or get
    // nullptr if it has none.
    if (ObjClass(shape) != SpdClass("ArcR")) {
        auto fn = ArcSlot<Graph* (*)(Snapper*)>(kSpdFeatureSnapShape);
        return fn ? fn(shape) : nullptr;
    }
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    gFeatureShape = NewGraph();
    double a1 = 0, a2 = 0;
    DrawnAngles(shape, &a1, &a2);
    AddGArc(gFeatureShape, 0, 0, Radius(shape), a1, a2, &gd::None);
    return gFeatureShape;
}

Graph* ArcRSelectOutline(Snapper* shape)
{
    Graph* graph = NewGraph();
    const double r = Radius(shape);
    double start = Start(shape);
    // A full turn less a ten-thousandth of a degree: ends that meet give a nearly full circle.
    const double sweep = std::fmod(End(shape) - start + 6.283183561850334 + 4 * kSpdPi, kSpdTwoPi);
    // A sweep that is a full turn to within rounding has no meaningful start, so the path begins
    // at angle 0.
    if (std::fabs(sweep - kSpdTwoPi) < 1e-10) start = 0;
    // Nothing can be traced for a zero sweep or radius; the caller still gets a valid, empty
    // graph.
    if (std::fabs(sweep) < 1e-10 || std::fabs(r) < 1e-10) return graph;
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
    GPathMoveToXY(path, r * std::cos(start), r * std::sin(start));
    // The path leaves its first point along the tangent, a quarter turn ahead of the radius: an
    // arc from 0 degrees starts at (r, 0) heading 90.
    AddSpdPathArc(path, sweep, start + kSpdPi / 2, r);
    EndGPath(path, 0);
    return graph;
}

// Builds the area in which a click hits the arc: a band around the line plus the outlines of its
// heads. The band width follows the view zoom and not the line width, so thin arcs remain easy to
// hit.
Graph* ArcRPickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), r = Radius(shape);
    double a1 = 0, a2 = 0;
    DrawnAngles(shape, &a1, &a2);
    Graph* graph = NewGraph();
    // The inner radius stops at 0 for arcs smaller than half the band: radius 0.05 with a band of
    // 0.17 would otherwise give -0.035.
    AddGArc2(graph, 0, 0, std::fmax(r - w / 2, 0), r + w / 2, a1, a2, &gd::None);
    const double size = ArrowSize(shape, r, a1, a2);
    const PointValue c = MakePoint(0, 0);
    const PointValue s = MakePoint(r * std::cos(a1), r * std::sin(a1));
    const PointValue e = MakePoint(r * std::cos(a2), r * std::sin(a2));
    const int32_t left = IntProp(shape, &spd::LeftArrow, -1);
    const int32_t right = IntProp(shape, &spd::RightArrow, -1);
    if (left != -1)
        AppendGraph(AddSubGraph(graph, s.x, s.y, GetPointAngle(s, c) - kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadOutline(size, left, r));
    if (right != -1)
        AppendGraph(AddSubGraph(graph, e.x, e.y, GetPointAngle(e, c) + kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadOutline(size, right, -r));
    return graph;
}

// The status line shows the sweep itself, while the panel field filled by ShowArcRInput shows the
// rest of the circle.
void ArcRShowMessage(Snapper* shape)
{
    char radius[30], height[30], elevation[30], sweep[32];
    FormatDist(radius, sizeof radius, Radius(shape));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    FormatSpdAngle(sweep, GetArcSweep(Start(shape), End(shape)));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s %s %s", SpdText("ArcInputRadius"), radius,
                 SpdText("ArcInputA"), sweep, SpdText("Height"), height, SpdText("Elevation"),
                 elevation, SpdText("Color"), SpdText(GetLineFaceColorText(shape)));
    PutStatusText(text);
}

void Dot(Graph* g, double x, double y)
{
    Graph* c = AddGCircle(g, x, y, 0.07, &gd::None);
    SetGraphLineColor(c, MakeRgbKind(1));
    SetGraphFillColor(c, MakeRgbKind(1));
}

// Toolbox picture: an arc of radius 0.5 around (0, 0.5), from 270 to 340 degrees. Its start falls
// on the origin and its end near (0.47, 0.33), which is why one radius line can simply run to (0,
// 0).
Graph* ArcRToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    const double end = 340 * kSpdPi / 180;
    Graph* a = AddGArc(g, 0, 0.5, 0.5, kDefaultStart, end, &gd::None);
    SetGraphLineColor(a, GetSurfaceRGB(shape, "LineFace"));
    const PointValue c = MakePoint(0, 0.5);
    const PointValue e = MakePoint(0.5 * std::cos(end), 0.5 + 0.5 * std::sin(end));
    AddArcMarkVector(g, c, MakePoint(0, 0), 2);
    AddArcMarkVector(g, c, e, 2);
    Dot(g, 0, 0);
    Dot(g, e.x, e.y);
    Dot(g, c.x, c.y);
    return g;
}

// ---- ArcRStretchClass ----

intptr_t CallExtend(int32_t slot, Snap* snap, PointValue p)
{
    SnapClass* base = SpdSnapClass("ExtendStretchClass");
    auto fn = base ? reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(SnapClassSlots(base)[slot])
                   : nullptr;
    return fn ? fn(snap, p) : 0;
}

intptr_t ArcRBeginStretch(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    // Connected arcs are left to the base class. ArcRStretchTo makes the same test, so that begin
    // and stretch are handled by the same side.
    if (CountConnects(arc) > 0) return CallExtend(kSnapBeginStretch, snap, p);
    const intptr_t answer = BeginSpdShapeStretch(snap, p);
    const EnumSym name = GetSnapName(snap);
    // Leaves enabled the fields that fit the grabbed snap: radius, sweep and snap choice for an
    // end, radius and snap choice for the top, and the snap choice alone for the centre.
    if (name == &zn::right || name == &zn::left) {
        EnableSpdInput(kFieldRadius);
        DisableSpdInputRange(1, 4);
        EnableSpdInputRange(kFieldSweep, kFieldSnapTo);
    } else if (name == &zn::top) {
        DisableSpdInputRange(1, 5);
        EnableSpdInput(kFieldRadius);
        EnableSpdInput(kFieldSnapTo);
    } else if (name == &zn::center) {
        DisableSpdInputRange(0, 5);
        EnableSpdInput(kFieldSnapTo);
    }
    return answer;
}

intptr_t ArcRStretchTo(Snap* snap, PointValue p)
{
    Snapper* arc = snap ? snap->obj : nullptr;
    if (!arc) return 0;
    if (CountConnects(arc) > 0) return CallExtend(kSnapStretch, snap, p);
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    // Read before SetSpdInputPanel, which may open the panel. The focus is then set only when the
    // panel was closed before, and later moves do not pull it away from the field in use.
    const bool wasActive = IsSpdInputPanelActive() != 0;
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, 1, p);
    if (show) {
        ShowArcRInput(arc);
        ClearSpdLocksOnShake(arc);
    }
    if (now) LoadSpdInputLocks(arc);
    const EnumSym name = GetSnapName(snap);
    // The right snap sits on the end angle and the left one on the start angle, as MakeArcRSnaps
    // lays them out.
    const bool end = name == &zn::right, start = name == &zn::left;
    if (!wasActive && (end || start)) SetSpdInputFocus(kFieldSweep);
    if (end)
        StretchArcREnd(arc, p, kFieldSweep);
    else if (start)
        StretchArcRStart(arc, p, kFieldSweep);
    else if (name == &zn::top)
        StretchArcRRadius(arc, p);
    else if (name == &zn::center)
        MoveArcRCentre(arc, p);
    return 0;
}

// Common setup for the classes without a picture of their own. ArcR is built separately because it
// brings a graph and snaps.
SnapperClass* MakeArcClass(const char* name, SnapperClass* parent)
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, name, parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutProp(klass, &spd::InputDisplay, 1);
    return klass;
}

// Shared body of the two insert functions, which differ in the routine that puts the object into
// the drawing. Returns nullptr if the geometry is invalid or the object does not survive
// insertion.
Snapper* InsertWith(void (*insert)(Snapper*, PointValue), PointValue centre, double radius,
                    double start, double end, Snapper* temp)
{
    // An arc of no radius is invisible and goes at the next load: nothing is made.
    if (!IsArcGeometryValid(radius, start, end)) return nullptr;
    Snapper* arc = NewArcRSnapper();
    if (!arc) return nullptr;
    insert(arc, centre);
    // The insert routine can end the object's life, so it is checked before anything is written to
    // it.
    if (!IsFullyAlive(arc)) return nullptr;
    // Properties are taken from the template before the geometry is set, so the radius and angles
    // given by the caller win. A lock on the template is not passed on.
    if (temp) {
        TakeShapeProps(arc, temp);
        RemovePropIfAny(arc, &spd::Lock);
    }
    // The object leaves the grid before its position and size change and goes back in afterwards,
    // so the grid does not keep it under its old extent.
    FlushGridObj(arc);
    SetObjPos(arc, centre.x, centre.y);
    SetObjRot(arc, 0);
    PutRealProp(arc, &spd::ArcR, radius);
    PutRealProp(arc, &spd::ArcA1, start);
    PutRealProp(arc, &spd::ArcA2, end);
    SpdReshape(arc);
    PutInGrid(arc);
    RedrawSnapper(arc, 0);
    return arc;
}

void InsertFull(Snapper* obj, PointValue p) { AutoInsertObj(obj, p); }

}  // namespace

// ---- Geometry ----

void AddArcMarkDot(Graph* graph, PointValue p)
{
    Graph* c = AddGCircle(graph, p.x, p.y, ScaleByViewZoom(0.04), &gd::None);
    SetGraphLineColor(c, kMagenta);
    SetGraphFillColor(c, kMagenta);
}

void AddArcMarkVector(Graph* graph, PointValue a, PointValue b, int32_t lineType)
{
    Graph* v = AddGVector(graph, a.x, a.y, b.x, b.y, &gd::None);
    SetGraphLineType(v, lineType);
    SetGraphLineColor(v, kMagenta);
    SetGraphLineWidth(v, 18);
}

// Sweep from a up to b in [0, 2 pi): from 300 to 30 degrees is 90. Equal angles give 0, not a full
// circle.
double GetArcSweep(double a, double b) { return Mod(b - a); }

// Converts a typed value to a sweep: kind 0 is an angle giving the rest of the circle, kind 1 an
// arc length, and any other kind a chord. Returns 0 if no sweep can be formed.
int32_t SweepFromTypedValue(int32_t kind, double value, double radius, double* sweep)
{
    if (!std::isfinite(value)) return 0;
    if (kind == 0) {
        *sweep = kSpdTwoPi - value;
        return 1;
    }
    // Written as a negated >= so that a radius that is not a number is refused as well. Kind 0 has
    // returned by now and needs no radius.
    if (!(std::fabs(radius) >= kSpdMinArcRadius) || !std::isfinite(radius)) return 0;
    if (kind == 1) {
        *sweep = value / radius;
        return std::isfinite(*sweep) ? 1 : 0;
    }
    // Half the chord over the radius is the sine of half the sweep: a chord of 2 at radius 2 gives
    // 0.5, so 30 degrees and a sweep of 60. The result never exceeds half a turn.
    const double half = value / 2 / radius;
    // A chord longer than the diameter has no arc.
    if (!(std::fabs(half) <= 1)) return 0;
    *sweep = 2 * std::asin(half);
    return 1;
}

// Accepts radii from kSpdMinArcRadius up to but not including kSpdMaxArcRadius. The angles need
// only be finite; equal ones pass.
int32_t IsArcGeometryValid(double radius, double start, double end)
{
    return std::isfinite(radius) && radius >= kSpdMinArcRadius && radius < kSpdMaxArcRadius &&
                   std::isfinite(start) && std::isfinite(end)
               ? 1
               : 0;
}

// The first point is the origin, so p2 and p3 are given relative to it and so is the returned
// centre. On failure the outputs are left untouched.
int32_t GetArc3PGeometry(PointValue p2, PointValue p3, PointValue* centre, double* radius,
                         double* start, double* end, int32_t* ccw)
{
    const PointValue p1 = MakePoint(0, 0);
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    if (!GetArcFrom3Points(p1, p2, p3, &c, &r, &a1, &a2) || !IsArcGeometryValid(r, a1, a2))
        return 0;
    *centre = c;
    *radius = r;
    *start = a1;
    *end = a2;
    // The flag is optional. It is 0 if the second point lies on the arc taken from the first point
    // to the third, and 1 if it lies on the remaining part.
    if (ccw)
        *ccw =
            IsAngleInArc(GetPointAngle(c, p2), GetPointAngle(c, p1), GetPointAngle(c, p3)) ? 0 : 1;
    return 1;
}

// ---- Placed arcs ----

Snapper* NewArcRSnapper()
{
    SnapperClass* klass = SpdClass("ArcR");
    return klass ? NewSnapper(klass, 9) : nullptr;
}

Snapper* InsertArcR(PointValue centre, double radius, double start, double end, Snapper* temp)
{
    return InsertWith(&InsertFull, centre, radius, start, end, temp);
}

Snapper* InsertArcRForImport(PointValue centre, double radius, double start, double end,
                             Snapper* temp)
{
    return InsertWith(&AutoInsertObjPlain, centre, radius, start, end, temp);
}

// Applies new geometry to an arc that is being animated and does nothing otherwise. The angles are
// relative to the shape's rotation, which is not changed here.
void AnimateArcR(Snapper* shape, PointValue position, double radius, double start, double end)
{
    if (!IsAnimating(shape)) return;
    // Moves that change nothing beyond rounding are dropped, which saves a rebuild and a status
    // line update.
    if (std::fabs(radius - Radius(shape)) < 1e-10 && std::fabs(start - Start(shape)) < 1e-10 &&
        std::fabs(end - End(shape)) < 1e-10 && std::fabs(position.x - shape->p.x) < 1e-6 &&
        std::fabs(position.y - shape->p.y) < 1e-6)
        return;
    AnimatePos(shape, position);
    PutRealProp(shape, &spd::ArcR, radius);
    PutRealProp(shape, &spd::ArcA1, start);
    PutRealProp(shape, &spd::ArcA2, end);
    SpdReshape(shape);
    SpdCallVoid(shape, kSpdShowMessage);
}

// Common last step of the stretch functions: a locked radius field overrides the radius that the
// pointer gives, whichever snap is being pulled.
void AnimateArcRTyped(Snapper* shape, PointValue position, double radius, double start, double end)
{
    const double r =
        IsSpdInputLocked(kFieldRadius) ? GetSpdInputValue(kFieldRadius) : std::fabs(radius);
    AnimateArcR(shape, position, r, start, end);
}

// Moves the start while the end stays put. The field index is a parameter, so a panel with another
// layout can name its own sweep field.
void StretchArcRStart(Snapper* shape, PointValue point, int32_t field)
{
    FeatureSnap(shape, 0, shape->p, &point);
    const double a2 = End(shape), r = Radius(shape);
    double s = Mod(GetPointAngle(shape->p, point) - shape->rot);
    // Snapping works on the sweep, not on the direction of the pointer. With the end at 90 degrees
    // and the pointer at 2, the sweep is 88; if that snaps to 90, the start becomes 0. HugeCoord
    // means no snap.
    const double quarter = SnapAngleToAxes(Mod(a2 - s));
    if (quarter != HugeCoord) s = Mod(a2 - quarter);
    // A typed value replaces the snapped one: 270 degrees typed with the end at 90 is a sweep of
    // 90, so the start becomes 0.
    if (IsSpdInputLocked(field)) s = Mod(a2 - (kSpdTwoPi - GetSpdInputValue(field)));
    AnimateArcRTyped(shape, shape->p, r, s, a2);
}

// Moves the end while the start stays put. It serves both the last placing step and the stretching
// of placed arcs.
void StretchArcREnd(Snapper* shape, PointValue point, int32_t field)
{
    FeatureSnap(shape, 0, shape->p, &point);
    const double a1 = Start(shape), r = Radius(shape);
    double t = Mod(GetPointAngle(shape->p, point) - shape->rot);
    // Stored angles are unmirrored, so the pointer direction is reflected before use: pointing at
    // 300 degrees on a mirrored arc stores 60.
    if (Mirrored(shape)) t = Mod(kSpdTwoPi - t);
    const double sweep = Mod(t - a1);
    // Without a configured angle step the sweep snaps to the axes; with one it snaps to multiples
    // counted from the start of the arc.
    const double step = GetSpdAngleStep();
    const double snapped =
        std::fabs(step) < 1e-10 ? SnapAngleToAxes(sweep) : SnapAngleToStep(sweep, step);
    if (snapped != HugeCoord) t = std::fmod(a1 + snapped, kSpdTwoPi);
    // Typing 270 degrees with the start at 30 gives a sweep of 90 and an end at 120.
    if (IsSpdInputLocked(field)) t = Mod(kSpdTwoPi - GetSpdInputValue(field) + a1);
    AnimateArcRTyped(shape, shape->p, r, a1, t);
}

void StretchArcRRadius(Snapper* shape, PointValue point)
{
    FeatureSnap(shape, 1, shape->p, &point);
    AnimateArcRTyped(shape, shape->p, GetDistance(shape->p, point), Start(shape), End(shape));
}

void MoveArcRCentre(Snapper* shape, PointValue point)
{
    FeatureSnap(shape, 1, shape->p, &point);
    AnimateArcRTyped(shape, point, Radius(shape), Start(shape), End(shape));
}

// Copies the current geometry into fields 0 to 5; the snap choice is left alone. Y is shown with
// its sign reversed, direction is 0 for a mirrored arc, and a sweep of 60 degrees appears as 300.
void ShowArcRInput(Snapper* shape)
{
    const double r = Radius(shape);
    const PointValue q = GetPolarPoint(MakePoint(0, 0), shape->rot, r);
    SetSpdInputValue(0, r);
    SetSpdInputValue(1, shape->rot);
    SetSpdInputValue(2, q.x);
    SetSpdInputValue(3, -q.y);
    SetSpdInputValue(kFieldCw, Mirrored(shape) ? 0 : 1);
    SetSpdInputValue(kFieldSweep, kSpdTwoPi - GetArcSweep(Start(shape), End(shape)));
}

// Builds or reshapes the chain centre, top, left, right and returns its head. The names matter:
// ArcRBeginStretch and ArcRStretchTo choose their action by them. Each rim snap is turned a
// quarter turn back from its radius, so one at 90 degrees has angle 0 modulo a full turn.
Snap* MakeArcRSnaps(Snap* existing, double radius, double start, double end)
{
    SnapClass* klass = SpdSnapClass("ArcRStretchClass");
    if (existing) BeginSnapReshape(existing);
    const double m = GetMidAngle(start, end);
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::center);
    Snap* top = NewSnapXY(kSpdPkg, klass, c, radius * std::cos(m), radius * std::sin(m),
                          m + 3 * kSpdPi / 2, nullptr, &zn::top);
    Snap* left = NewSnapXY(kSpdPkg, klass, top, radius * std::cos(start), radius * std::sin(start),
                           start + 3 * kSpdPi / 2, nullptr, &zn::left);
    NewSnapXY(kSpdPkg, klass, left, radius * std::cos(end), radius * std::sin(end),
              end + 3 * kSpdPi / 2, nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    return c;
}

// Variant for a centre that need not be the origin. It has no end snaps, and its single rim snap
// is called top, so pulling it changes the radius.
Snap* MakeArcCenterRadiusSnaps(Snap* existing, PointValue centre, double radius, double start)
{
    SnapClass* klass = SpdSnapClass("ArcRStretchClass");
    if (existing) BeginSnapReshape(existing);
    Snap* c = NewSnapXY(kSpdPkg, klass, nullptr, centre.x, centre.y, 0, nullptr, &zn::center);
    NewSnapXY(kSpdPkg, klass, c, centre.x + radius * std::cos(start),
              centre.y + radius * std::sin(start), start + 3 * kSpdPi / 2, nullptr, &zn::top);
    if (existing) BeginSnapReshape(nullptr);
    return c;
}

void RepeatToolAt(Snapper* shape, PointValue point)
{
    // A tool that gave way to its arc has left its view already.
    View* view = GetObjView(shape);
    CanvasWindow* window = GetObjWindow(shape);
    if (!view) view = GetCurView();
    if (!window) window = GetCurWindow();
    if (!view || !window) return;
    // The cursor's own release may have started the next tool already.
    Snapper* next = GetCursorObj(window);
    if (next && next != shape && IsFullyAlive(next) && !IsDropped(next)) return;
    RepeatToolboxSelection();
    // The window's first handler brings the new tool in at the point, as a pointer entering it.
    if (auto enter = reinterpret_cast<intptr_t (*)(CanvasWindow*, PointValue, int32_t)>(
            GetWindowSlot(window->klass, kWinOnEnter)))
        enter(window, ModelToScreen(view, point), 0);
    // The cursor object is fetched again, since the repeated selection may have put a new one
    // there. It gets the point in model coordinates, whereas the window handler above needs screen
    // coordinates.
    if (Snapper* cursor = GetCursorObj(window)) SpdCallPoint(cursor, kSpdAnimate, point);
}

// ---- Classes ----

void superdraw::InitBasicArc()
{
    SnapperClass* klass = MakeArcClass("BasicArc", SpdClass("SpdBasicWall"));
    if (!klass) return;
    SpdSetSlot(klass, kSpdKeyCommand, &SpdShapeKeyPress);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &BasicArcDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &BasicArcToolboxActive);
    // No straight lines: the arcs' own faces come with their own step.
    PutSpdWallLines(klass, nullptr);
}

// Arc adds no behaviour of its own, but ArcSlot looks it up by name, so the ArcR handlers depend
// on it being registered. Its parent BasicArc has to exist first.
void superdraw::InitArc() { MakeArcClass("Arc", SpdClass("BasicArc")); }

// Has to run before InitArcR, whose snaps look this class up by name. Only begin and stretch are
// replaced.
void superdraw::InitArcRStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "ArcRStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&ArcRBeginStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&ArcRStretchTo);
}

void superdraw::InitArcR()
{
    // The class picture has radius 0 and no helper marks. The heads must be set to -1 explicitly,
    // because the zero from initialisation would count as a head style.
    ArcLook zero {};
    zero.type = 1;
    zero.weight = 18;
    zero.colour = MakeRgbKind(1);
    zero.left = zero.right = -1;
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "ArcR", SpdClass("Arc"), MakeArcRGraph(zero), NewGraph());
    if (!klass) return;
    klass->destroy = &ForgetArcR;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArcRSnaps(nullptr, 0, 0, 0), 0.9, nullptr);
    PutProp(klass, &spd::LeftArrow, -1);
    PutProp(klass, &spd::RightArrow, -1);
    PutRealProp(klass, &spd::LeftArrowSize, 0);
    PutRealProp(klass, &spd::RightArrowSize, 0);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    // Class defaults describe the arc a new tool starts with; ArcRExit uses the same radius and
    // angles when the tool is left early.
    PutRealProp(klass, &spd::ArcR, 0.2);
    PutRealProp(klass, &spd::ArcA1, kDefaultStart);
    PutRealProp(klass, &spd::ArcA2, kDefaultEnd);
    PutProp(klass, &spd::ArcCcw, 0);
    PutProp(klass, &spd::InputDisplay, 1);
    PutSpdLineSurfaces(klass);
    PutSpdWallCurves(klass, &ArcRWallCurves);
    SpdSetSlot(klass, kSpdDragRelease, &ArcRDragRelease);
    SpdSetSlot(klass, kSpdSelect, &ArcRSelect);
    SpdSetSlot(klass, kSpdRelease, &ArcRRelease);
    SpdSetSlot(klass, kSpdExit, &ArcRExit);
    SpdSetSlot(klass, kSpdMove, &ArcRMove);
    SpdSetSlot(klass, kSpdDrop, &ArcRDrop);
    SpdSetSlot(klass, kSpdLoaded, &ArcRLoaded);
    SpdSetSlot(klass, kSpdToolboxShape, &ArcRToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &ArcRBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ArcREndAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &ArcRShowMessage);
    SpdSetSlot(klass, kSpdVerifyLoad, &VerifyArcRLoad);
    SpdSetSlot(klass, kSpdReshape, &ArcRReshape);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &ArcRFeatureShape);
    SpdSetSlot(klass, kSpdSelectOutline, &ArcRSelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &ArcRPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &ArcRTypedInput);
}
