// Straight, horizontal and vertical measures: a dimension line offset from its two measured
// points, with extension lines that stop a gap short of the points; the first point lies at
// (0, -LeftD) of the measure's frame, the second at (length, -RightD).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/measurepriv.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

ZR_SOURCE_NAME("std/superdraw/measure/straight");

namespace {

constexpr double kTol = 1e-10;
// Stands for "no value" and is compared exactly, so it must be passed on unchanged.
constexpr double kUnset = 1.7976931348623147e308;
constexpr int32_t kOldStraightVersion = 313;
// Positions in the input panel. They hold as long as StraightBeginAnimation adds its distance and
// gap fields in this order, right after the fields numbered 0 to 3.
constexpr int32_t kDistField = 4, kGapField = 5;

SnapperClass* gStraight = nullptr;
// Owned here: the graph last returned by StraightFeatureShape, deleted by its next call or with
// the class.
Graph* gFeatureShape = nullptr;

double Real(const Snapper* s, EnumSym sym) { return GetRealPropOrZero(s, sym); }
double LeftD(const Snapper* s) { return Real(s, &spd::MeasureLeftD); }
double RightD(const Snapper* s) { return Real(s, &spd::MeasureRightD); }
double Width(const Snapper* s) { return Real(s, &zcs::width); }
// Zero counts as positive, so an offset of 0 still has a side.
double Sign(double v) { return v >= 0 ? 1 : -1; }

// Looks up from gStraight and not from the object's class. For a horizontal or vertical measure,
// whose parent is the straight one, a lookup from its own class could lead back to the same
// handler without end.
template <class Fn> Fn Up(int32_t slot) { return SpdParentSlot<Fn>(gStraight, slot); }

bool IsHorizontal(const Snapper* s) { return IsSpdInstance("HorizontalMeasure", s) != 0; }
bool IsVertical(const Snapper* s) { return IsSpdInstance("VerticalMeasure", s) != 0; }
bool IsFixedDirection(const Snapper* s) { return IsHorizontal(s) || IsVertical(s); }

double MinOffset() { return ScaleByViewZoom(0.16); }

// Gives the typed value while the field is locked, else kUnset. The drags use it to let input
// override the pointer.
double LockedInput(int32_t field)
{
    if (!IsSpdInputLocked(field)) return kUnset;
    const double v = GetSpdInputValue(field);
    return IsUnsetReal(v) ? kUnset : v;
}

// The shift keeping the dimension line at least o from both points.
double LimitShift(double shift, double s, double leftD, double rightD)
{
    const double o = MinOffset();
    // s picks the side on which both offsets must end up. With o = 0.2 and offsets 0.5 and 0.3, a
    // positive s allows no shift below -0.1, which leaves 0.4 and 0.2; a negative s allows none
    // above -0.7, which leaves -0.2 and -0.4.
    if (s > 0) return std::max(shift, o - std::min(leftD, rightD));
    return std::min(shift, -o - std::max(leftD, rightD));
}

// The offset of a measured point at local y, kept at least the minimum from the line: a point
// on the line or below it gets +o, one above it -o.
double OffsetOf(double y)
{
    // A point with offset d lies at local y = -d, hence the change of sign.
    const double o = MinOffset(), d = -y;
    if (std::fabs(d) >= o) return d;
    return y > 0 ? -o : o;
}

void ShowStraightInput(Snapper* measure, PointValue p, int32_t mode, int32_t forward)
{
    // mode is that of GetStraightMeasureSideDist: 1 shows the right side's distance, 2 the left's,
    // 0 the smaller.
    SetSpdInputValue(kDistField, GetStraightMeasureSideDist(measure, mode));
    SetSpdInputValue(kGapField, Real(measure, &spd::MeasureGap));
    FillLineInputFields(measure, p, forward);
}

void StraightPanel(Snapper* measure, PointValue p)
{
    if (!GetPropOrNil(measure, &spd::InputDisplay)) return;
    const int32_t state = GetShapeState(measure);
    const bool band =
        state == kSpdFirstPlaced || state == kSpdSecondPlaced || state == 10 || state == 13;
    const int32_t now =
        SetSpdInputPanel(band || state == kSpdWaiting ? 1 : 0, measure, nullptr, 1, p);
    // While the measure is still waiting the panel is up, but the fields are not filled from it.
    if (band) {
        ShowStraightInput(measure, p, 0, 1);
        ClearSpdLocksOnShake(measure);
    }
    if (now) LoadSpdInputLocks(measure);
}

intptr_t StraightEnter(Snapper* shape, PointValue p, int32_t flag)
{
    // The preference may be unset or practically zero; 0.25 then serves as the starting offset.
    double distance = GetSpdMeasureDist();
    if (std::fabs(distance) < 1e-6) distance = 0.25;
    // Never nearer than the line may come: else at a large scale the second point, kept that far
    // off alone, would be taken off the point clicked.
    distance = std::max(distance, MinOffset());
    const double gap = GetSpdMeasureGap();
    auto fn = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    // The inherited step runs first and the properties are written after it, so that these values
    // are the ones that stay. The reshape comes last because it reads them all.
    const intptr_t result = fn ? fn(shape, p, flag) : 0;
    AnimateReshaped(shape);
    PutProp(shape, &spd::SpdLineType, 1);
    PutProp(shape, &spd::SpdLineWidth, MeasureInt(shape, &spd::SpdLineWidth, 0));
    PutRealProp(shape, &spd::MeasureLeftD, distance);
    PutRealProp(shape, &spd::MeasureRightD, distance);
    PutRealProp(shape, &spd::MeasureGap, gap);
    if ((IsVertical(shape) && GetSpdHorTextOnVerMeasure()) ||
        (IsHorizontal(shape) && GetSpdVerTextOnHorMeasure()))
        RotateMeasureText(shape);
    SpdReshape(shape);
    return result;
}

// The state decides what follows the pointer: the second point after the first click, the
// dimension line and its text after the second. Before a placement starts, or just after pasting,
// the inherited handler does the work.
void StraightMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    StraightPanel(shape, p);
    const int32_t state = GetShapeState(shape);
    auto lineMove = Up<void (*)(Snapper*, PointValue)>(kSpdMove);
    if (state == kSpdIdle || state == kSpdJustPasted) {
        if (lineMove) lineMove(shape, p);
    } else if (state == kSpdFirstPlaced) {
        // A horizontal or vertical measure keeps its rotation, so the point just sets length and
        // right offset. A free one also turns about its first point.
        if (IsFixedDirection(shape))
            DragStraightMeasureEndPoint(shape, SnapStraightMeasureSecondPoint(shape, p), 1);
        else
            DragStraightMeasureSecondPoint(shape, p);
    } else if (state == kSpdSecondPlaced) {
        DragStraightMeasureLine(shape, p, 0);
        DragMeasureText(shape, p);
    } else {
        PointValue at = p;
        // There is no earlier point to measure from, so an unset one is passed.
        MeasureFeatureSnap(shape, MakePoint(kUnset, kUnset), &at);
        const double rot = IsVertical(shape) ? 3 * kSpdPi / 2 : 0;
        // The first point lies at (0, -LeftD), so the origin goes LeftD away from the snapped
        // place. With rotation 0, LeftD 0.25 and the snap at (1, 1), the origin is (1, 1.25) and
        // the first point lands on (1, 1).
        const PointValue pos = GetPolarPoint(at, rot + kSpdPi / 2, LeftD(shape));
        AnimatePosRot(shape, pos, rot);
    }
}

void StraightSelect(Snapper* shape, PointValue p)
{
    auto lineSelect = Up<void (*)(Snapper*, PointValue)>(kSpdSelect);
    if (IsDropped(shape)) {
        if (lineSelect) lineSelect(shape, p);
        return;
    }
    // Runs when this function is the object's own handler; a class that overrides the slot and
    // calls on to here does not pass through it.
    if (SpdObjSlot<void (*)(Snapper*, PointValue)>(shape, kSpdSelect) == &StraightSelect)
        FollowMeasurePress(shape, p);
    const int32_t state = GetShapeState(shape);
    // The second click takes two steps: the press just marks the state, and StraightReleaseWith
    // turns it into kSpdSecondPlaced. The inherited handler does not see this press.
    if (state == kSpdFirstPlaced) {
        SetShapeState(shape, kSpdSecondDown);
        return;
    }
    if (lineSelect) lineSelect(shape, p);
}

void AfterStraightRelease(Snapper* shape)
{
    // The inherited release may have ended the measure or changed its state, so both are checked
    // afresh.
    if (!IsFullyAlive(shape) || GetShapeState(shape) != kSpdFirstPlaced) return;
    EnableSpdInputRange(kDistField, kGapField);
    SetSpdInputValue(kDistField, GetStraightMeasureSideDist(shape, 0));
    // Locking the present distance holds the nearer offset steady while the second point is
    // dragged, because ApplyStraightMeasureGeometry obeys a locked distance.
    LockSpdInput(kDistField);
    if (IsFixedDirection(shape)) {
        SetSpdInputFocus(kDistField);
    } else {
        EnableSpdInput(1);
        // Field 1 is the direction, which DragStraightMeasureSecondPoint reads. It has no use
        // where the direction is fixed, so there the distance gets the focus.
        SetSpdInputFocus(1);
    }
}

// Shared by both kinds of release; slot names the inherited handler to pass on to. The state is
// changed before that handler runs, so that it sees the new one.
void StraightReleaseWith(Snapper* shape, PointValue p, int32_t slot)
{
    auto pass = Up<void (*)(Snapper*, PointValue)>(slot);
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        if (pass) pass(shape, p);
        return;
    }
    const int32_t state = GetShapeState(shape);
    // This ends the second click and is not passed on; the measure now waits for its line to be
    // placed.
    if (state == kSpdSecondDown) {
        SetShapeState(shape, kSpdSecondPlaced);
        return;
    }
    if (state == kSpdSecondPlaced || state == 55) SetShapeState(shape, kSpdWaiting);
    if (pass) pass(shape, p);
    AfterStraightRelease(shape);
}

void StraightRelease(Snapper* shape, PointValue p) { StraightReleaseWith(shape, p, kSpdRelease); }
void StraightDragRelease(Snapper* shape, PointValue p)
{
    StraightReleaseWith(shape, p, kSpdDragRelease);
    SetSpdStretchDragging(0);
}

void StraightDrop(Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdDrop)) fn(shape, p);
    // A locked distance is kept as the preference from which StraightEnter starts the next
    // measure. The offsets' signs only tell the side, so the smaller absolute value is stored.
    if (!IsSpdInputLocked(kDistField)) return;
    SetSpdMeasureDist(std::min(std::fabs(LeftD(shape)), std::fabs(RightD(shape))));
    SetSpdMeasureGap(Real(shape, &spd::MeasureGap));
}

void StraightSelectionChanged(Snapper* shape) { RebuildMeasure(shape); }

intptr_t StraightVerifyLoad(Snapper* shape, int32_t version)
{
    // Older measures hold one depth and an angle instead of two offsets, and are rewritten once on
    // loading.
    if (version < kOldStraightVersion) ConvertOldStraightMeasure(shape);
    return 1;
}

// Builds the five handles as a chain, each one made after the previous. left and right sit on the
// dimension line, left2 and right2 on the measured points; StraightHandleStretch tells them apart
// by these names. Given existing handles, the calls are bracketed by BeginSnapReshape, and the
// closing nullptr must not be left out.
Snap* MakeStraightMeasureSnaps(Snap* existing, const MeasureLayout* l, double leftD, double rightD)
{
    SnapClass* klass = SpdSnapClass("StraightMeasureStretchClass");
    if (existing) BeginSnapReshape(existing);
    const PointValue t = GetMeasureTextHandle(l);
    Snap* left = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, klass, left, l->length, 0, kSpdPi, nullptr, &zn::right);
    Snap* left2 = NewSnapXY(kSpdPkg, klass, right, 0, -leftD, 0, nullptr, &zn::left2);
    Snap* right2 =
        NewSnapXY(kSpdPkg, klass, left2, l->length, -rightD, kSpdPi, nullptr, &zn::right2);
    Snap* text =
        NewSnapXY(kSpdPkg, klass, right2, t.x, t.y, l->textFlipped ? kSpdPi / 2 : 3 * kSpdPi / 2,
                  nullptr, &spdzn::measureText);
    if (existing) BeginSnapReshape(nullptr);
    for (Snap* s : {left, right, left2, right2, text})
        if (s) PutSnapShowSymbol(s, 1);
    return left ? left : right;
}

// The dashed stretch across the gap shows while the measure is being placed, marked or animated;
// otherwise the gap stays blank.
bool IsDashed(Snapper* shape) { return !IsDropped(shape) || IsMarked(shape) || IsAnimating(shape); }

// Rebuilds everything drawn and grabbed from the properties: graphs, handles and attachments, all
// from one layout that is freed at the end. With no layout the old drawing is left as it is.
intptr_t StraightReshape(Snapper* shape)
{
    MeasureLayout* l = BuildMeasureLayout(shape);
    if (!l) return 0;
    const double gap = Real(shape, &spd::MeasureGap);
    const double overshoot = l->arrowSize * 0.5;
    // The room needed when the text stands outside the line: an arrow of 0.2 and a text of 0.5
    // give 0.8. StraightPickShape reads it back, so it has to be written here.
    PutRealProp(shape, &spd::MeasureSideWidth, l->arrowSize * 1.5 + l->textWidth);
    Graph* graph = BuildMeasureLineGraph(l);
    AppendGraph(graph, MakeExtensionLines(l, IsDashed(shape) ? 1 : 0, overshoot, LeftD(shape),
                                          RightD(shape), gap));
    PutObjGraphs(shape, graph, NewGraph());
    MakeStraightMeasureSnaps(GetObjSnaps(shape), l, LeftD(shape), RightD(shape));
    MakeMeasureAttaches(shape, l);
    InvalidateBoundBox(shape);
    FreeMeasureLayout(l);
    return 0;
}

// Offers the extension lines, but not the dimension line, for others to snap to. The caller must
// not delete the graph or keep it past the next call.
Graph* StraightFeatureShape(Snapper* shape)
{
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    MeasureLayout* l = BuildMeasureLayout(shape);
    gFeatureShape =
        l ? MakeExtensionLines(l, IsDashed(shape) ? 1 : 0, l->arrowSize * 0.5, LeftD(shape),
                               RightD(shape), Real(shape, &spd::MeasureGap))
          : NewGraph();
    FreeMeasureLayout(l);
    // Invisible points mark both ends of the dimension line, so they can be snapped to without
    // being drawn.
    for (double x : {0.0, Width(shape)})
        SetGraphVisible(AddGPoint(gFeatureShape, x, 0, &gd::None), 0);
    return gFeatureShape;
}

// A closed band of width k around the segment a-b.
void Band(Graph* graph, PointValue a, PointValue b, double k)
{
    // The corners go round in order, so the path does not cross itself: from (0, 0) to (2, 0) with
    // k = 0.2 they are (0, -0.1), (2, -0.1), (2, 0.1) and (0, 0.1).
    const double along = GetPointAngle(a, b);
    const PointValue pts[] = {
        GetPolarPoint(a, along - kSpdPi / 2, k / 2), GetPolarPoint(b, along - kSpdPi / 2, k / 2),
        GetPolarPoint(b, along + kSpdPi / 2, k / 2), GetPolarPoint(a, along + kSpdPi / 2, k / 2)};
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    GPathMoveTo(path, pts[0]);
    for (int i = 1; i < 4; i++) GPathLineTo(path, pts[i]);
    EndGPath(path, 1);
}

// Gives each thin line a band wide enough to hit with the pointer, its width scaled with the view
// zoom. Unlike the feature shape, the graph is new on every call and is not kept here.
Graph* StraightPickShape(Snapper* shape)
{
    const double k = ScaleByViewZoom(0.17);
    Graph* graph = NewGraph();
    MeasureLayout* l = BuildMeasureLayout(shape);
    if (!l) return graph;
    const double L = l->length, h = l->arrowSize / 2;
    const int32_t adjust = MeasureInt(shape, &spd::TextAdjust, 0);
    // Text beyond either end widens the band of the dimension line on both sides by the stored
    // side width.
    const double w =
        adjust & (kTextPastEnd | kTextBeforeStart) ? Real(shape, &spd::MeasureSideWidth) : 0;
    const double ld = LeftD(shape), rd = RightD(shape);
    // A continuous measure without its base line gets no band for the first extension line.
    if (!(IsSpdInstance("ContinuousMeasure", shape) && !GetPropOrNil(shape, &spd::BaseLine)))
        Band(graph, MakePoint(0, -ld), MakePoint(0, Sign(ld) * h), k);
    Band(graph, MakePoint(L, Sign(rd) * h), MakePoint(L, -rd), k);
    // Sign(L) makes the widening point outwards for a negative length too: L = -2 and w = 0.5 give
    // a band from 0.5 to -2.5.
    Band(graph, MakePoint(-Sign(L) * w, 0), MakePoint(L + Sign(L) * w, 0), k);
    if (!(HasProp(shape, &spd::ShowChainMeasure) && !GetProp(shape, &spd::ShowChainMeasure))) {
        Graph* sub = AddSubGraph(graph, l->textPos.x, l->textPos.y,
                                 l->textRot + (l->textFlipped ? kSpdPi : 0), &gd::None);
        // The text box grown by k/2 on all sides. With descent 0.05, height 0.3 and k = 0.2 it
        // runs from -0.35 to 0.15 instead of from -0.25 to 0.05.
        AddGRect(sub, -k / 2, l->descent - (l->textBoxHeight + k) + k / 2, l->textWidth + k,
                 l->textBoxHeight + k, &gd::None);
    }
    FreeMeasureLayout(l);
    return graph;
}

void StraightBeginAnimation(Snapper* shape, PointValue offset)
{
    // The inherited fields have to be there first, since kDistField and kGapField count on the two
    // below following them.
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
    AddSpdInputField("MeasureInputDist", kSpdInputLength, nullptr);
    AddSpdInputField("MeasureInputGap", kSpdInputLength, nullptr);
    AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
    // Fields up to the gap start disabled; AfterStraightRelease enables those that make sense once
    // the first point is set.
    if (!IsConfigGroup("TromselGroup")) DisableSpdInputRange(0, 5);
}

Graph* HorizontalToolboxShape(Snapper* shape)
{
    Graph* graph = NewGraph();
    // A copy goes in, so the class's own drawing stays untouched.
    if (shape->graph) AppendGraph(AddSubGraph(graph, 0, 0, 0, &gd::None), CopyGraph(shape->graph));
    return graph;
}

Graph* VerticalToolboxShape(Snapper* shape)
{
    Graph* graph = NewGraph();
    if (shape->graph)
        AppendGraph(AddSubGraph(graph, 0, 0, 3 * kSpdPi / 2, &gd::None), CopyGraph(shape->graph));
    // Three quarters of a turn, the same rotation that StraightMove gives a vertical measure.
    return graph;
}

void ForgetStraight(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gFeatureShape) {
        // The cached graph belongs to this module and not to the class, so it needs its own
        // delete.
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
    gStraight = nullptr;
}

// ---- StraightMeasureStretchClass ----

intptr_t StraightHandleStretch(Snap* snap, PointValue p)
{
    Snapper* measure = snap ? snap->obj : nullptr;
    if (!measure) return 0;
    // A connected measure is stretched by the inherited rules, without the input panel and the
    // drags below.
    if (CountConnects(measure) > 0) return CallExtendStretchSlot(kSnapStretch, snap, p);
    const EnumSym name = GetSnapName(snap);
    // Handles at the second point count as forward. This also picks the side whose distance the
    // panel shows: 1 for the right, 2 for the others.
    const int32_t forward = name == &zn::right || name == &zn::right2 ? 1 : 0;
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, forward, p);
    if (show) {
        ShowStraightInput(measure, p, forward ? 1 : 2, forward);
        ClearSpdLocksOnShake(measure);
    }
    // The locks are loaded before the drag, because the drag reads the locked values.
    if (now) LoadSpdInputLocks(measure);
    // Handles on the dimension line move the whole line, and those on the measured points move
    // just that point. The 1 or 2 tells which side a typed distance applies to.
    if (name == &zn::right)
        DragStraightMeasureLine(measure, p, 1);
    else if (name == &zn::left)
        DragStraightMeasureLine(measure, p, 2);
    else if (name == &zn::right2)
        DragStraightMeasureEndPoint(measure, p, 0);
    else if (name == &zn::left2)
        DragStraightMeasureStartPoint(measure, p);
    else if (name == &spdzn::measureText)
        DragMeasureText(measure, p);
    return 0;
}

intptr_t StraightHandleBegin(Snap* snap, PointValue p)
{
    Snapper* measure = snap ? snap->obj : nullptr;
    const intptr_t result = CallExtendStretchSlot(kSnapBeginStretch, snap, p);
    if (measure && CountConnects(measure) > 0) return result;
    EnableAllSpdInputs();
    // All fields are enabled and then 0 to 3 taken away again, which leaves distance and gap to
    // type in while stretching.
    if (!IsConfigGroup("TromselGroup")) DisableSpdInputRange(0, 3);
    return result;
}

// Draws the class's sample from a layout of length 1 with both offsets 0.3, and stores the same
// offsets as class properties so that they agree with the drawing. StraightMeasureStretchClass is
// looked up by name for the handles, so it has to be registered before. The layout is freed even
// when the class could not be made.
SnapperClass* MakeStraightClass(const char* name, SnapperClass* parent)
{
    MeasureLayout* l = NewMeasureLayout(1);
    Graph* graph = BuildMeasureLineGraph(l);
    AppendGraph(graph, MakeExtensionLines(l, 0, 0.05, 0.3, 0.3, 0));
    SnapperClass* klass = NewSnapperClass(kSpdPkg, name, parent, graph, NewGraph());
    if (klass) {
        SetClassOwnGraphs(klass);
        PutClassSnaps(klass, MakeStraightMeasureSnaps(nullptr, l, 0.3, 0.3), 0.9, nullptr);
        PutRealProp(klass, &spd::MeasureLeftD, 0.3);
        PutRealProp(klass, &spd::MeasureRightD, 0.3);
    }
    FreeMeasureLayout(l);
    return klass;
}

}  // namespace

// Offsets carry a sign for the side of the line; these are the bare distances.
double GetStraightMeasureSideDist(Snapper* measure, int32_t mode)
{
    if (mode == 1) return std::fabs(RightD(measure));
    if (mode == 2) return std::fabs(LeftD(measure));
    return std::min(std::fabs(LeftD(measure)), std::fabs(RightD(measure)));
}

double SetStraightMeasureGap(Snapper* measure, double gap)
{
    // A gap longer than the shorter offset would push the start of that extension line past the
    // dimension line: 0.5 with offsets 0.3 and 0.4 becomes 0.3. The measure is not reshaped here.
    const double limited = std::min(gap, GetStraightMeasureSideDist(measure, 0));
    PutRealProp(measure, &spd::MeasureGap, limited);
    return limited;
}

// The drags of points and line all end here, where typed input gets its say and the result is
// stored. lockMode says which offset a locked distance sets: 1 the right, 2 the left, otherwise
// the smaller.
void ApplyStraightMeasureGeometry(Snapper* measure, PointValue position, double rotation,
                                  double length, double leftD, double rightD, int32_t textAdjust,
                                  int32_t lockMode)
{
    double gap = Real(measure, &spd::MeasureGap);
    const double lockedGap = LockedInput(kGapField);
    if (lockedGap != kUnset) gap = std::min(lockedGap, GetStraightMeasureSideDist(measure, 0));
    const double v = LockedInput(kDistField);
    if (v != kUnset) {
        const double s = leftD >= 0 ? 1 : -1;
        // With offsets 0.5 and 0.3, a typed 0.4 and lockMode 0 the shift is 0.1, which gives 0.6
        // and 0.4.
        double shift = lockMode == 1   ? s * v - rightD
                       : lockMode == 2 ? s * v - leftD
                                       : s * v - s * std::min(std::fabs(leftD), std::fabs(rightD));
        shift = LimitShift(shift, s, leftD, rightD);
        leftD += shift;
        rightD += shift;
        // The origin moves by the same shift as the offsets, so both measured points stay where
        // they are.
        position = GetPolarPoint(position, rotation + kSpdPi / 2, shift);
    }
    // Comes before the return below, so the text is set even for a measure that is not animating.
    SetMeasureDistText(measure, length);
    if (!IsAnimating(measure)) return;
    // A pointer move that changes nothing measurable costs no reshape.
    const bool changed =
        GetDistance(position, measure->p) >= kTol || std::fabs(rotation - measure->rot) >= kTol ||
        std::fabs(length - Width(measure)) >= kTol || std::fabs(leftD - LeftD(measure)) >= kTol ||
        std::fabs(rightD - RightD(measure)) >= kTol ||
        std::fabs(gap - Real(measure, &spd::MeasureGap)) >= kTol ||
        textAdjust != MeasureInt(measure, &spd::TextAdjust, 0);
    if (!changed) return;
    // The reshape reads position and properties, so it must come after they are all written.
    AnimatePosRot(measure, position, rotation);
    PutRealProp(measure, &zcs::width, length);
    PutRealProp(measure, &spd::MeasureLeftD, leftD);
    PutRealProp(measure, &spd::MeasureRightD, rightD);
    PutRealProp(measure, &spd::MeasureGap, gap);
    PutProp(measure, &spd::TextAdjust, textAdjust);
    SpdReshape(measure);
}

PointValue SnapStraightMeasureSecondPoint(Snapper* measure, PointValue pointer)
{
    PointValue p = pointer;
    // The measure's own snapping goes first; the general shape features are tried when it finds
    // nothing. If neither does, the pointer is used as it is.
    if (!MeasureFeatureSnap(measure, measure->p, &p)) SnapToShapeFeatures(measure, &p, nullptr);
    return p;
}

// Turns the measure about its fixed first point. The direction b is the typed angle if there is
// one, else an axis near the pointer's angle, else that angle itself.
void DragStraightMeasureSecondPoint(Snapper* measure, PointValue pointer)
{
    const PointValue p = SnapStraightMeasureSecondPoint(measure, pointer);
    const double leftD = LeftD(measure);
    const PointValue p1 = FromMeasureFrame(measure, MakePoint(0, -leftD));
    const double a = GetPointAngle(p1, p), d = GetDistance(p1, p);
    double b = a;
    const double locked = LockedInput(1);
    if (locked != kUnset) {
        b = ConvertSpdInputAngle(locked);
    } else {
        const double axis = SnapAngleToAxes(a);
        // Both the unset mark and other huge values mean that no axis is near.
        if (axis != kUnset && std::fabs(axis) < 1e300) b = axis;
    }
    const double t = std::fmod(a - b + 4 * kSpdPi, kSpdTwoPi);
    // What lies along b becomes length, what lies across it changes the right offset. With LeftD
    // 0.25, b = 0 and the pointer 3 along and 0.1 up from the first point, the length is 3 and the
    // right offset 0.15.
    const double rightD = leftD - std::sin(t) * d, length = std::cos(t) * d;
    PointValue position = measure->p;
    // The origin is worked out anew when the direction changes; otherwise the old one stays, so
    // rounding does not make it creep.
    if (std::fabs(b - measure->rot) >= kTol) position = GetPolarPoint(p1, b + kSpdPi / 2, leftD);
    ApplyStraightMeasureGeometry(measure, position, b, length, leftD, rightD,
                                 MeasureInt(measure, &spd::TextAdjust, 0), 0);
}

// The length is the pointer's local x and may be negative when it passes the first point. Flag 0,
// from the handle, ties a typed distance to the right side; StraightMove passes 1 and gets the
// smaller side.
void DragStraightMeasureEndPoint(Snapper* measure, PointValue pointer, int32_t modeFlag)
{
    const PointValue local = ToMeasureFrame(measure, pointer);
    ApplyStraightMeasureGeometry(measure, measure->p, measure->rot, local.x, LeftD(measure),
                                 OffsetOf(local.y), MeasureInt(measure, &spd::TextAdjust, 0),
                                 modeFlag == 0 ? 1 : 0);
}

void DragStraightMeasureStartPoint(Snapper* measure, PointValue pointer)
{
    const PointValue local = ToMeasureFrame(measure, pointer);
    // The origin slides along the line and the length shrinks by as much, so the second point
    // holds still: width 3 and local x 1 leave width 2, still ending at the old 3.
    ApplyStraightMeasureGeometry(measure, FromMeasureFrame(measure, MakePoint(local.x, 0)),
                                 measure->rot, Width(measure) - local.x, OffsetOf(local.y),
                                 RightD(measure), MeasureInt(measure, &spd::TextAdjust, 0), 2);
}

void DragStraightMeasureLine(Snapper* measure, PointValue pointer, int32_t lockMode)
{
    const PointValue local = ToMeasureFrame(measure, pointer);
    const double leftD = LeftD(measure), rightD = RightD(measure);
    // The pointer's height above the first point decides the side. LeftD 0.3 and local y -0.5 give
    // -0.2, so the line crosses over; right at the point the present side is kept.
    const double side = local.y + leftD;
    const double s = std::fabs(side) < 1e-6 ? Sign(leftD) : Sign(side);
    double l = local.y;
    const double v = LockedInput(kDistField);
    if (v != kUnset)
        l = lockMode == 1   ? s * v - rightD
            : lockMode == 2 ? s * v - leftD
                            : s * v - s * std::min(std::fabs(leftD), std::fabs(rightD));
    // On a change of side a typed distance may give a shift of the wrong sign, and this carries
    // the line across. Offsets 0.3 and 0.5, s = -1, a typed 0.2 and a minimum of 0.16 turn 0.1
    // into -0.66, so -0.36 and -0.16; ApplyStraightMeasureGeometry then corrects them to -0.4 and
    // -0.2.
    l = LimitShift(l, s, leftD, rightD);
    ApplyStraightMeasureGeometry(measure, FromMeasureFrame(measure, MakePoint(0, l)), measure->rot,
                                 Width(measure), leftD + l, rightD + l,
                                 MeasureInt(measure, &spd::TextAdjust, 0), lockMode);
}

Graph* MakeExtensionLines(const MeasureLayout* l, int32_t dashed, double overshoot, double leftD,
                          double rightD, double gap)
{
    Graph* graph = NewGraph();
    const double sL = leftD >= 0 ? 1 : -1, sR = rightD >= 0 ? 1 : -1;
    auto line = [&](double x, double y0, double y1, int32_t type) {
        Graph* v = AddGVector(graph, x, y0, x, y1, &gd::None);
        SetGraphLineType(v, type);
        SetGraphLineColor(v, l->lineColour);
        SetGraphLineWidth(v, l->lineWidth);
    };
    // Runs from just past the dimension line to a gap short of the point. LeftD 0.3, overshoot
    // 0.05 and gap 0.1 give y from 0.05 to -0.2, and the dashed piece below fills -0.2 to -0.3.
    line(0, overshoot * sL, gap * sL - leftD, l->lineType);
    line(l->length, overshoot * sR, gap * sR - rightD, l->lineType);
    if (dashed) {
        line(0, gap * sL - leftD, -leftD, 2);
        line(l->length, gap * sR - rightD, -rightD, 2);
    }
    return graph;
}

// In the old form the frame's x axis ran through both measured points and the dimension line stood
// at an angle to it. Here the frame turns by that angle and the slant goes into the right offset:
// width 2, depth 0.5 and 30 degrees give length 1.73 and offsets 0.5 and 1.5. Both points keep
// their place.
void ConvertOldStraightMeasure(Snapper* measure)
{
    const double d = Real(measure, &zcs::depth);
    const double a = HasProp(measure, &spd::angle) ? Real(measure, &spd::angle) : 0;
    RemovePropIfAny(measure, &zcs::depth);
    RemovePropIfAny(measure, &spd::angle);
    // Read before it is overwritten, since the right offset and the new length both need the old
    // width.
    const double width = Width(measure);
    PutRealProp(measure, &spd::MeasureLeftD, d);
    PutRealProp(measure, &spd::MeasureRightD, std::sin(a) * width + d);
    PutRealProp(measure, &spd::MeasureGap, 0);
    PutRealProp(measure, &zcs::width, width * std::cos(a));
    const double turn = measure->rot + a;
    const PointValue p = GetPolarPoint(measure->p, turn + kSpdPi / 2, d);
    SetObjPos(measure, p.x, p.y);
    SetObjRot(measure, std::fmod(turn, kSpdTwoPi));
}

void InitStraightMeasure()
{
    SnapperClass* klass = MakeStraightClass("StraightMeasure", SpdClass("LineMeasure"));
    if (!klass) return;
    // Has to be set before a handler runs, because Up starts its lookup from it.
    gStraight = klass;
    klass->destroy = &ForgetStraight;
    SpdSetSlot(klass, kSpdDragRelease, &StraightDragRelease);
    SpdSetSlot(klass, kSpdSelect, &StraightSelect);
    SpdSetSlot(klass, kSpdSelected, &StraightSelectionChanged);
    SpdSetSlot(klass, kSpdDeselected, &StraightSelectionChanged);
    SpdSetSlot(klass, kSpdRelease, &StraightRelease);
    SpdSetSlot(klass, kSpdEnter, &StraightEnter);
    SpdSetSlot(klass, kSpdMove, &StraightMove);
    SpdSetSlot(klass, kSpdDrop, &StraightDrop);
    SpdSetSlot(klass, kSpdBeginAnimation, &StraightBeginAnimation);
    SpdSetSlot(klass, kSpdVerifyLoad, &StraightVerifyLoad);
    SpdSetSlot(klass, kSpdReshape, &StraightReshape);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &StraightFeatureShape);
    SpdSetSlot(klass, kSpdPickShape, &StraightPickShape);
}

void InitHorizontalMeasure()
{
    // The parent is looked up by name, so InitStraightMeasure has to come first. The direction
    // itself is not stored; handlers recognise it by the class.
    if (SnapperClass* klass = MakeStraightClass("HorizontalMeasure", SpdClass("StraightMeasure")))
        SpdSetSlot(klass, kSpdToolboxShape, &HorizontalToolboxShape);
}

void InitVerticalMeasure()
{
    if (SnapperClass* klass = MakeStraightClass("VerticalMeasure", SpdClass("StraightMeasure")))
        SpdSetSlot(klass, kSpdToolboxShape, &VerticalToolboxShape);
}

void InitStraightMeasureStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "StraightMeasureStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    // Just the begin and stretch methods are replaced; both still call the inherited ones through
    // CallExtendStretchSlot.
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&StraightHandleBegin);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&StraightHandleStretch);
}
