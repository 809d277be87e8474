// LineMeasure: the free dimension between two points, and the handles of its ends and text.
#include <cmath>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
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
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

ZR_SOURCE_NAME("std/superdraw/measure/line");

namespace {

// Drawings loaded with a lower version still get arrow attach points from MakeMeasureAttaches, so
// that LineMeasureAttached can turn their separate arrow objects into properties.
constexpr int32_t kOldArrowVersion = 457;
// Stands for both coordinates of the reference point in LineMeasureMove, where neither end is
// fixed yet.
constexpr double kUnset = 1.7976931348623147e308;

SnapperClass* gLineMeasure = nullptr;
// The graph last returned by LineMeasureFeatureShape, owned here and freed on the next call or
// with the class.
Graph* gFeatureShape = nullptr;

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }

// The lookup starts from gLineMeasure and not from the class of the shape. A derived kind that
// inherits one of these methods would otherwise find the same method again and recurse.
template <class Fn> Fn Up(int32_t slot) { return SpdParentSlot<Fn>(gLineMeasure, slot); }

// Compares the exact class, so kinds derived from LineMeasure give false.
bool IsPlainLineMeasure(const Snapper* s) { return ObjClass(s) == gLineMeasure; }

// Brings the input panel in line with the state of the shape. The fields are filled from the
// pointer before the stored locks are loaded, and the locks are loaded only when SetSpdInputPanel
// returns nonzero.
void ShowLineFields(Snapper* shape, PointValue p)
{
    if (!GetPropOrNil(shape, &spd::InputDisplay)) return;
    const int32_t state = GetShapeState(shape);
    const bool band =
        state == kSpdFirstPlaced || state == kSpdSecondPlaced || state == 10 || state == 13;
    const int32_t now =
        SetSpdInputPanel(band || state == kSpdWaiting ? 1 : 0, shape, nullptr, 1, p);
    if (band) {
        FillLineInputFields(shape, p, 1);
        ClearSpdLocksOnShake(shape);
    }
    if (now) LoadSpdInputLocks(shape);
}

// The state picks what the pointer moves. An idle or just pasted shape goes to the inherited move,
// one with its first point placed drags its end, and any other is still being positioned as a
// whole. The panel is updated last, after the shape has moved.
void LineMeasureMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    if (state == kSpdIdle || state == kSpdJustPasted) {
        if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdMove)) fn(shape, p);
    } else if (state == kSpdFirstPlaced) {
        DragLineMeasureEnd(shape, p);
    } else {
        // While the shape is being positioned, a hit on a feature puts it at the snapped point and
        // turns it toward the real pointer. Without a hit the inherited move gets the unsnapped
        // point.
        PointValue snapped = p;
        const bool hit = MeasureFeatureSnap(shape, MakePoint(kUnset, kUnset), &snapped) != 0;
        SetSpdFeatureSnapResult(hit ? 1 : -1);
        if (hit)
            AnimatePosRot(shape, snapped, GetPointAngle(snapped, p));
        else if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdMove))
            fn(shape, p);
    }
    ShowLineFields(shape, p);
}

// The state is read after the inherited method, which may have changed it. The range enabled here
// is the one LineMeasureBeginAnimation can disable for a plain line measure.
void LineMeasureDragRelease(Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdDragRelease)) fn(shape, p);
    if (GetShapeState(shape) == kSpdFirstPlaced && IsPlainLineMeasure(shape))
        EnableSpdInputRange(0, 3);
}

void LineMeasureSelect(Snapper* shape, PointValue p)
{
    // The kinds with a select of their own follow the press there.
    if (SpdObjSlot<void (*)(Snapper*, PointValue)>(shape, kSpdSelect) == &LineMeasureSelect)
        FollowMeasurePress(shape, p);
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdSelect)) fn(shape, p);
}

// The undo record is made whatever the inherited click returned, and that result is passed on
// unchanged.
intptr_t LineMeasureClick2(Snapper* shape, PointValue p)
{
    auto fn = Up<intptr_t (*)(Snapper*, PointValue)>(kSpdClick2);
    const intptr_t result = fn ? fn(shape, p) : 0;
    UndoChangeObj(shape);
    return result;
}

void LineMeasureRelease(Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdRelease)) fn(shape, p);
    // The inherited release may end the shape, so it must be found alive before its state is read.
    if (IsFullyAlive(shape) && GetShapeState(shape) == kSpdFirstPlaced &&
        IsPlainLineMeasure(shape)) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    }
}

// The current arrow types are stored before the inherited enter runs, and the shape is rebuilt
// after it, so the new graph shows both the arrows and whatever the inherited step set.
intptr_t LineMeasureEnter(Snapper* shape, PointValue p, int32_t flag)
{
    PutProp(shape, &spd::LeftArrow, GetSpdArrowType());
    PutProp(shape, &spd::RightArrow, GetSpdArrowType());
    auto fn = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    const intptr_t result = fn ? fn(shape, p, flag) : 0;
    AnimateReshaped(shape);
    SpdReshape(shape);
    return result;
}

// An arrow object of an old drawing, dropped on an end: folded into the arrow properties.
void LineMeasureAttached(Snapper* shape, Snap* snap, double, Attach* attach)
{
    Snapper* arrow = snap ? snap->obj : nullptr;
    if (!arrow || !attach) return;
    // The type has to be read before the arrow is deleted at the end. An arrow without the
    // property gives 0, and an attach not named left counts as the right end.
    const int32_t type = MeasureInt(arrow, &spd::ArrowType, 0);
    PutProp(shape, GetAttachName(attach) == &zn::left ? &spd::LeftArrow : &spd::RightArrow, type);
    RebuildMeasure(shape);
    UpdateNeighborSnapPos(shape);
    DeleteSpdObject(arrow);
}

// Shows the measure turned by an eighth of a circle. The graph is copied because the shape keeps
// its own, and a shape without a graph gives an empty one.
Graph* LineMeasureToolboxShape(Snapper* shape)
{
    Graph* graph = NewGraph();
    Graph* sub = AddSubGraph(graph, 0, 0, -kSpdPi / 4, &gd::None);
    if (shape->graph) AppendGraph(sub, CopyGraph(shape->graph));
    return graph;
}

// Builds the input fields anew for each animation. The order of adding matters, because other
// methods address the fields by number: the range 0, 3 and the single field 4. The conflicts are
// set once the fields exist, and the inherited start runs last.
void LineMeasureBeginAnimation(Snapper* shape, PointValue offset)
{
    ResetSpdInputFields();
    AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
    AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
    AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
    AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
    if (IsPlainLineMeasure(shape)) {
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        if (!IsConfigGroup("TromselGroup")) DisableSpdInputRange(0, 3);
    }
    SetLineInputConflicts();
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

void LineMeasureShowMessage(Snapper* shape)
{
    char length[30];
    FormatDist(length, sizeof length, Width(shape));
    char text[200];
    mSafeSPrintf(text, "%s %s", SpdText("LineInputLength"), length);
    PutStatusText(text);
}

// Derives the graph, snaps and attaches from one layout, so that they agree on length and text
// position. The layout is only needed during the call and is freed at the end. If it can't be
// allocated, the old graph and snaps stay as they are.
intptr_t LineMeasureReshape(Snapper* shape)
{
    MeasureLayout* layout = BuildMeasureLayout(shape);
    if (!layout) return 0;
    PutObjGraphs(shape, BuildMeasureLineGraph(layout), NewGraph());
    // The result can be dropped because the existing snaps are passed in to be reshaped.
    MakeLineMeasureSnaps(GetObjSnaps(shape), layout);
    MakeMeasureAttaches(shape, layout);
    InvalidateBoundBox(shape);
    FreeMeasureLayout(layout);
    return 0;
}

intptr_t LineMeasureContextMenu(Snapper* shape, pseq* items, PointValue p)
{
    AppendRotateTextItem(items);
    auto fn = Up<intptr_t (*)(Snapper*, pseq*, PointValue)>(kSpdGetContextMenu);
    return fn ? fn(shape, items, p) : 0;
}

// Offers the two ends of a plain line measure, at 0 and at its width, as invisible points. The
// returned graph stays owned here and lasts only until the next call for any shape, so a caller
// must neither keep nor delete it.
Graph* LineMeasureFeatureShape(Snapper* shape)
{
    if (!IsPlainLineMeasure(shape)) return nullptr;
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    gFeatureShape = NewGraph();
    for (double x : {0.0, Width(shape)})
        SetGraphVisible(AddGPoint(gFeatureShape, x, 0, &gd::None), 0);
    return gFeatureShape;
}

// Outlines the bounds of the drawn graph, text and arrows included. Without a graph the outline
// shrinks to a single point at the origin.
Graph* LineMeasureSelectArea(Snapper* shape)
{
    const RectValue box = shape->graph ? GetGraphBounds(shape->graph) : RectValue {0, 0, 0, 0};
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
    GPathMoveToXY(path, box.x, box.y);
    GPathLineToXY(path, box.x, box.y + box.height);
    GPathLineToXY(path, box.x + box.width, box.y + box.height);
    GPathLineToXY(path, box.x + box.width, box.y);
    EndGPath(path, 1);
    return graph;
}

// Gives a line of no thickness an area that can be hit: a band of width k around it and the text
// box grown by k / 2 on each side. As k follows the view zoom, the margin is not a fixed length in
// the drawing.
Graph* LineMeasurePickShape(Snapper* shape)
{
    const double k = ScaleByViewZoom(0.17), length = Width(shape);
    Graph* graph = NewGraph();
    Graph* band = AddGPath(graph, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(band, 0, -k / 2);
    GPathLineToXY(band, length, -k / 2);
    GPathLineToXY(band, length, k / 2);
    GPathLineToXY(band, 0, k / 2);
    EndGPath(band, 1);
    if (MeasureLayout* l = BuildMeasureLayout(shape)) {
        Graph* sub = AddSubGraph(graph, l->textPos.x, l->textPos.y,
                                 l->textRot + (l->textFlipped ? kSpdPi : 0), &gd::None);
        // The box reaches from descent - textBoxHeight to descent in the frame of the text. With
        // descent 0.05, height 0.2 and k 0.1 that is -0.15 to 0.05, and the rectangle runs from
        // -0.2 to 0.1.
        AddGRect(sub, -k / 2, l->descent - (l->textBoxHeight + k) + k / 2, l->textWidth + k,
                 l->textBoxHeight + k, &gd::None);
        FreeMeasureLayout(l);
    }
    return graph;
}

// The pointer to the cached graph is cleared along with the graph, so a class made later starts
// without a stale one.
void ForgetLineMeasure(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gFeatureShape) {
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
    gLineMeasure = nullptr;
}

// ---- LineMeasureStretchClass ----

intptr_t LineHandleStretch(Snap* snap, PointValue p)
{
    Snapper* measure = snap ? snap->obj : nullptr;
    if (!measure) return 0;
    if (CountConnects(measure) > 0) return CallExtendStretchSlot(kSnapStretch, snap, p);
    const EnumSym name = GetSnapName(snap);
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    // Tells the panel and the fields which end moves: 1 for the right end, 0 for the left end and
    // for the text.
    const int32_t forward = name == &zn::right ? 1 : 0;
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, forward, p);
    if (show) {
        FillLineInputFields(measure, p, forward);
        ClearSpdLocksOnShake(measure);
    }
    if (now) LoadSpdInputLocks(measure);
    if (name == &zn::right)
        DragLineMeasureEnd(measure, p);
    else if (name == &zn::left)
        DragLineMeasureStart(measure, p);
    else if (name == &spdzn::measureText)
        DragMeasureText(measure, p);
    return 0;
}

intptr_t LineHandleBegin(Snap* snap, PointValue p)
{
    Snapper* measure = snap ? snap->obj : nullptr;
    if (measure && CountConnects(measure) > 0)
        return CallExtendStretchSlot(kSnapBeginStretch, snap, p);
    const intptr_t result = CallExtendStretchSlot(kSnapBeginStretch, snap, p);
    // All inputs are enabled first, since an earlier drag of the text may have left some disabled.
    // Disabling the range for the text handle must come after this or it would be undone.
    EnableAllSpdInputs();
    if (GetSnapName(snap) == &spdzn::measureText && !IsConfigGroup("TromselGroup"))
        DisableSpdInputRange(0, 3);
    return result;
}

}  // namespace

// Moves the origin to the measure's position, then turns back by its rotation. For a measure at
// (2, 1) turned by 90 degrees, the point (2, 3) becomes (2, 0), two units along the line.
PointValue ToMeasureFrame(const Snapper* m, PointValue p)
{
    return RotatePoint(MakePoint(p.x - m->p.x, p.y - m->p.y), MakePoint(0, 0), -m->rot);
}

// The inverse of ToMeasureFrame: it turns first and then moves, so the two steps must keep this
// order.
PointValue FromMeasureFrame(const Snapper* m, PointValue local)
{
    const PointValue r = RotatePoint(local, MakePoint(0, 0), m->rot);
    return MakePoint(m->p.x + r.x, m->p.y + r.y);
}

// Calls the shape's own move slot with the point of the press, so that the shape is there before
// the press is handled. It does nothing for a dropped, idle or just pasted measure, or when no
// animation runs.
void FollowMeasurePress(Snapper* measure, PointValue p)
{
    if (!measure || IsDropped(measure) || !GetAnimation() || !IsAnimating(measure)) return;
    const int32_t state = GetShapeState(measure);
    if (state == kSpdIdle || state == kSpdJustPasted) return;
    SpdCallPoint(measure, kSpdMove, p);
}

// Runs the feature snap of the measure's own class, which may write the snapped point through p.
// Without such a slot it returns 0 and p keeps the value of the caller.
int32_t MeasureFeatureSnap(Snapper* measure, PointValue reference, PointValue* p)
{
    auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
        measure, kSpdFeatureSnap);
    return snap && snap(measure, 0, reference, p) ? 1 : 0;
}

// Makes the three handles as one list, left, right, text, each linked to the one before. With
// existing snaps they are reshaped, without them new ones are made for the class. The names given
// here are what LineHandleStretch and LineHandleBegin test.
Snap* MakeLineMeasureSnaps(Snap* existing, const MeasureLayout* l)
{
    SnapClass* klass = SpdSnapClass("LineMeasureStretchClass");
    if (existing) BeginSnapReshape(existing);
    const PointValue t = GetMeasureTextHandle(l);
    Snap* left = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, klass, left, l->length, 0, kSpdPi, nullptr, &zn::right);
    Snap* text =
        NewSnapXY(kSpdPkg, klass, right, t.x, t.y, l->textFlipped ? kSpdPi / 2 : 3 * kSpdPi / 2,
                  nullptr, &spdzn::measureText);
    // Ends the reshape begun above, so that snaps made later are not taken for part of this list.
    if (existing) BeginSnapReshape(nullptr);
    for (Snap* s : {left, right, text})
        if (s) PutSnapShowSymbol(s, 1);
    return left ? left : right;
}

// Gives the two ends an attach point only while an old drawing is being read. In other cases
// existing attaches are removed and null is returned. A new list is put on the owner here, while
// an existing one is reshaped in place.
Attach* MakeMeasureAttaches(Snapper* owner, const MeasureLayout* l)
{
    Attach* existing = owner ? GetObjAttaches(owner) : nullptr;
    // The read reshapes its objects once all are loaded, after its loading flag is down: the
    // read of objects still runs then.
    if (!((IsBinLoading() || IsLoadingObjects()) && BinLoadVersion() < kOldArrowVersion)) {
        if (existing) PutObjAttaches(owner, nullptr);
        return nullptr;
    }
    const bool outside = (l->textAdjust & (kTextPastEnd | kTextBeforeStart)) != 0;
    // The left arrow's direction, with the right one opposite. A positive length with text between
    // the ends gives 0 and pi. Text outside turns both: b is pi, and the right angle 2 pi is
    // brought back to 0 by fmod. BuildMeasureLineGraph turns its arrow heads by the same rule.
    const double b = (l->positive ? 0 : kSpdPi) + (outside ? kSpdPi : 0);
    if (existing) BeginAttachReshape(existing);
    Attach* left = AttachPointXY(nullptr, &zn::left, 0, 0, &spdzt::arrow);
    if (left) {
        AttachAngleXY(left, 0, 0, std::fmod(b, kSpdTwoPi), &spdzt::arrow);
        PutAttachZGroup(left, &zg::left);
    }
    Attach* right = AttachPointXY(left, &zn::right, l->length, 0, &spdzt::arrow);
    if (right) {
        AttachAngleXY(right, l->length, 0, std::fmod(b + kSpdPi, kSpdTwoPi), &spdzt::arrow);
        PutAttachZGroup(right, &zg::right);
    }
    if (existing) EndAttachReshape();
    Attach* list = left ? left : right;
    if (owner && !existing) PutObjAttaches(owner, list);
    return list;
}

// Switches the text between lying along the line and standing across it. It returns 1 without a
// change for anything but a line measure, and for the radius, angle and continuous kinds.
intptr_t RotateMeasureText(Snapper* measure)
{
    if (!IsSpdInstance("LineMeasure", measure) || IsSpdInstance("RadiusMeasure", measure) ||
        IsSpdInstance("BasicAngleMeasure", measure) || IsSpdInstance("ContinuousMeasure", measure))
        return 1;
    const double now = GetRealPropOrZero(measure, &spd::TextRot);
    // A quarter turn is about 1.57 and truncates to 1, so it goes back to 0. A value under 1
    // radian truncates to 0 and becomes a quarter turn.
    PutRealProp(measure, &spd::TextRot, std::trunc(now) == 0 ? kSpdPi / 2 : 0);
    RebuildMeasure(measure);
    return 0;
}

// Keeps the start fixed and moves the other end to the pointer, after feature snap and the
// constraints have had their say. ConstrainLineEnd may change point, length and angle, so the text
// is set only afterwards, from the final length.
void DragLineMeasureEnd(Snapper* measure, PointValue pointer)
{
    const PointValue start = measure->p;
    PointValue p = pointer;
    const int32_t snapped = MeasureFeatureSnap(measure, start, &p);
    double angle = GetPointAngle(start, p), length = GetDistance(start, p);
    double thickness = GetRealPropOrZero(measure, &spd::thick);
    SetSpdFeatureSnapResult(snapped ? 2 : -2);
    if (IsSpdInputLocked(4) && !IsUnsetReal(GetSpdInputValue(4))) thickness = GetSpdInputValue(4);
    ConstrainLineEnd(snapped, start.x, start.y, &p, &length, &angle);
    SetMeasureDistText(measure, length);
    AnimateLine(measure, start, angle, length, thickness, 0);
}

// Keeps the far end fixed, which has to be worked out from the current width before anything
// moves.
void DragLineMeasureStart(Snapper* measure, PointValue pointer)
{
    const PointValue end = FromMeasureFrame(measure, MakePoint(Width(measure), 0));
    PointValue p = pointer;
    const int32_t snapped = MeasureFeatureSnap(measure, end, &p);
    double angle = GetPointAngle(p, end), length = GetDistance(p, end);
    ConstrainLineStart(snapped, end.x, end.y, &p, &length, &angle);
    SetMeasureDistText(measure, length);
    // The start is recomputed from the fixed end, since the constraints may have changed length or
    // angle. With the end at (5, 0), the angle 0 and the length constrained from 4 to 3, the start
    // lands at (2, 0) and the end stays put.
    const PointValue start =
        MakePoint(end.x - length * std::cos(angle), end.y - length * std::sin(angle));
    AnimateLine(measure, start, angle, length, GetRealPropOrZero(measure, &spd::thick), 0);
}

void DragMeasureText(Snapper* measure, PointValue pointer)
{
    const int32_t bits = GetDraggedTextAdjust(measure, pointer);
    // The text has only a few possible places, so most pointer moves within one zone change
    // nothing and need no reshape.
    if (bits == MeasureInt(measure, &spd::TextAdjust, 0)) return;
    AnimateReshaped(measure);
    PutProp(measure, &spd::TextAdjust, bits);
    SpdReshape(measure);
}

// Overrides the begin and the drag of a handle and inherits the rest. It must run before
// InitLineMeasure, whose MakeLineMeasureSnaps looks this class up by name.
void InitLineMeasureStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "LineMeasureStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&LineHandleBegin);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&LineHandleStretch);
}

// Values on the class, read by a measure that has none of its own. The text matches the width, and
// SetMeasureDistText replaces it as soon as a real distance is known.
void PutLineMeasureDefaults(SnapperClass* klass)
{
    PutRealProp(klass, &zcs::width, 1.0);
    PutProp(klass, &spd::SpdLineType, 1);
    PutProp(klass, &spd::SpdLineWidth, 0);
    PutProp(klass, &spd::LeftArrow, kArrowFilled15);
    PutProp(klass, &spd::RightArrow, kArrowFilled15);
    PutProp(klass, &spd::TextAdjust, kTextBelow);
    PutStrProp(klass, &zp::Text, "1.0");
    PutProp(klass, &spd::InputDisplay, 1);
    PutRealProp(klass, &spd::TextRot, 0);
}

// Registers the class below Measure, which must exist by then. A sample layout supplies the
// class's graph and snaps and is freed once both are made.
void InitLineMeasure()
{
    MeasureLayout* l = NewMeasureLayout(1);
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "LineMeasure", SpdClass("Measure"),
                                          BuildMeasureLineGraph(l), NewGraph());
    if (!klass) {
        FreeMeasureLayout(l);
        return;
    }
    // Up and IsPlainLineMeasure depend on this pointer, so it is set before any slot that uses
    // them is filled.
    gLineMeasure = klass;
    klass->destroy = &ForgetLineMeasure;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLineMeasureSnaps(nullptr, l), 0.9, nullptr);
    FreeMeasureLayout(l);
    PutLineMeasureDefaults(klass);
    SpdSetSlot(klass, kSpdDragRelease, &LineMeasureDragRelease);
    SpdSetSlot(klass, kSpdSelect, &LineMeasureSelect);
    SpdSetSlot(klass, kSpdClick2, &LineMeasureClick2);
    SpdSetSlot(klass, kSpdRelease, &LineMeasureRelease);
    SpdSetSlot(klass, kSpdEnter, &LineMeasureEnter);
    SpdSetSlot(klass, kSpdMove, &LineMeasureMove);
    SpdSetSlot(klass, kSpdAttached, &LineMeasureAttached);
    SpdSetSlot(klass, kSpdToolboxShape, &LineMeasureToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &LineMeasureBeginAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &LineMeasureShowMessage);
    SpdSetSlot(klass, kSpdReshape, &LineMeasureReshape);
    SpdSetSlot(klass, kSpdGetContextMenu, &LineMeasureContextMenu);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &LineMeasureFeatureShape);
    SpdSetSlot(klass, kSpdSelectOutline, &LineMeasureSelectArea);
    SpdSetSlot(klass, kSpdPickShape, &LineMeasurePickShape);
}
