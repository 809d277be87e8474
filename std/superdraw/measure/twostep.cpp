// TwoStepAngleMeasure: the angle between two edges already in the plan. The user points at an
// edge and clicks, points at a second and clicks; the vertex goes to where the edge lines cross
// and the arc is then placed as for the angle measure.
#include <cmath>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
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
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/custom/display.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line2.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/measurepriv.h"
#include "std/superdraw/measure/snap.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

ZR_SOURCE_NAME("std/superdraw/measure/twostep");

namespace {

constexpr double kTol = 1e-10;
constexpr double kDeg = kSpdPi / 180;
constexpr int32_t kBeginDisplay = 90;
constexpr int32_t kPickState = 7;

SnapperClass* gTwoStep = nullptr;
const LineValue kNoLine {{0, 0}, {0, 0}};
LineValue gFirstLine = kNoLine, gSecondLine = kNoLine;
PointValue gFirstPoint {0, 0}, gSecondPoint {0, 0};
// Where the pointer was at each pick, before it snapped.
PointValue gFirstPointer {0, 0}, gSecondPointer {0, 0};

template <class Fn> Fn Up(int32_t slot) { return SpdParentSlot<Fn>(gTwoStep, slot); }

double Real(const Snapper* s, EnumSym sym) { return GetRealPropOrZero(s, sym); }
bool Flag(const Snapper* s, EnumSym sym) { return MeasureInt(s, sym, 0) != 0; }

// The pointer on an edge of the plan: 1 with the point and the shape owning the edge.
int32_t PickEdge(Snapper* m, PointValue pointer, PointValue* at, Snapper** owner)
{
    if (!IsAnimating(m)) return 0;
    double dir = 0;
    int32_t isPoint = 0;
    *owner = nullptr;
    *at = pointer;
    // The pointer right on an edge is not moved, yet the edge is found.
    SnapToSpdGeometry(m, pointer, at, &dir, &isPoint, owner);
    return *owner && IsFullyAlive(*owner) ? 1 : 0;
}

void TwoStepMove(Snapper* m, PointValue p)
{
    const int32_t state = GetShapeState(m);
    auto measureMove = SpdClassSlot<void (*)(Snapper*, PointValue)>(SpdClass("Measure"), kSpdMove);
    if (GetAnimation() && !IsDropped(m) && (state == kSpdWaiting || state == kSpdFirstPlaced)) {
        SpdCallVoid(m, kSpdShowMessage);
        if (measureMove) measureMove(m, p);
        if (state == kSpdWaiting)
            PickFirstEdge(m, p);
        else
            PickSecondEdge(m, p);
        return;
    }
    if (GetAnimation() && !IsDropped(m) && state == kPickState) return DragAngleArc(m, p);
    if (auto up = Up<void (*)(Snapper*, PointValue)>(kSpdMove)) up(m, p);
}

void TwoStepSelect(Snapper* m, PointValue p)
{
    auto up = Up<void (*)(Snapper*, PointValue)>(kSpdSelect);
    if (IsDropped(m)) {
        if (up) up(m, p);
        return;
    }
    FollowMeasurePress(m, p);
    switch (GetShapeState(m)) {
    case kSpdWaiting:
        SetShapeState(m, kSpdFirstDown);
        PutRealProp(m, &spd::SelectTime, GetTimeMs());
        return;
    case kSpdFirstPlaced:
        SetShapeState(m, kSpdSecondDown);
        return;
    case kPickState:
    case 55:
        if (up) up(m, p);
        return;
    default:
        return;
    }
}

void TwoStepReleaseWith(Snapper* m, PointValue p, int32_t slot)
{
    if (IsDropped(m)) {
        if (auto up = Up<void (*)(Snapper*, PointValue)>(slot)) up(m, p);
        SetShapeState(m, kSpdIdle);
        return;
    }
    TwoStepAngleRelease(m, p);
}

void TwoStepRelease(Snapper* m, PointValue p) { TwoStepReleaseWith(m, p, kSpdRelease); }
void TwoStepDragRelease(Snapper* m, PointValue p) { TwoStepReleaseWith(m, p, kSpdDragRelease); }

void TwoStepExit(Snapper* m, PointValue p)
{
    if (!IsEscapeCancel() && IsFullyAlive(m) && GetShapeState(m) == kPickState &&
        !(std::fabs(gSecondPoint.x) < kTol && std::fabs(gSecondPoint.y) < kTol)) {
        SetAngleSideDecision(0);
        if (Snapper* made = NewSnapper(gTwoStep, GetObjLayer(m)))
            if (PlaceAngleMeasureCopy(made, m->p, m->rot, 0.4, m)) {
                PutProp(made, &zcp::dropped, 1);
                SetShapeState(made, kSpdIdle);
                SpdReshape(made);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
    }
    auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(SpdClass("Measure"), kSpdExit);
    if (fn) fn(m, p);
}

void TwoStepAnimate(Snapper* m, PointValue p)
{
    if (auto up = Up<void (*)(Snapper*, PointValue)>(kSpdAnimate)) up(m, p);
    if (!IsDropped(m) && GetShapeState(m) != kPickState) NewDisplay(m, p);
}

intptr_t TwoStepBeginDisplay(Snapper* m)
{
    SetDisplayTabs(m, SpdText("RectStretchTabs"));
    NewDisplayTextField(
        m, "Angle", SpdText(GetShapeState(m) == kSpdFirstPlaced ? "MarkLine2" : "MarkLine1"), 1);
    return 0;
}

Graph* Cross(Graph* graph, PointValue c)
{
    SetGraphLineWidth(AddGVector(graph, c.x - 0.1, c.y - 0.1, c.x + 0.1, c.y + 0.1, &gd::None), 18);
    SetGraphLineWidth(AddGVector(graph, c.x - 0.1, c.y + 0.1, c.x + 0.1, c.y - 0.1, &gd::None), 18);
    return graph;
}

intptr_t TwoStepReshape(Snapper* m)
{
    PlaceTwoStepAngleText(m);
    MeasureLayout* l = BuildAngleMeasureLayout(m);
    if (!l) return 0;
    PutObjGraphs(m, BuildTwoStepAngleGraph(l, m), NewGraph());
    BuildTwoStepAngleSnaps(GetObjSnaps(m), l, m);
    InvalidateBoundBox(m);
    FreeMeasureLayout(l);
    return 0;
}

Graph* TwoStepPickShape(Snapper* m)
{
    Graph* graph = NewGraph();
    const double s = ScaleByViewZoom(0.17), r = Real(m, &spd::ArcR);
    const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2);
    const bool ccw = Flag(m, &spd::ArcCcw);
    AddArcBand(graph, std::fmax(r - s / 2, 0), r + s / 2, ccw ? a2 : a1, ccw ? a1 : a2);
    MeasureLayout* l = BuildAngleMeasureLayout(m);
    if (!l) return graph;
    if (l->leftArrowType != kArrowNone && l->rightArrowType != kArrowNone) {
        PointValue e1, e2;
        GetAngleLegEnds(a1, a2, r, &e1, &e2);
        AppendGraph(AddSubGraph(graph, e1.x, e1.y,
                                std::atan2(e1.y, e1.x) + (ccw ? 1 : -1) * kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadOutline(l->arrowSize, l->leftArrowType, ccw ? -r : r));
        AppendGraph(AddSubGraph(graph, e2.x, e2.y,
                                std::atan2(e2.y, e2.x) + (ccw ? -1 : 1) * kSpdPi / 2, &gd::None),
                    BuildArcArrowHeadOutline(l->arrowSize, l->rightArrowType, ccw ? r : -r));
    }
    AppendMeasureText(graph, l);
    FreeMeasureLayout(l);
    return graph;
}

void ForgetTwoStep(ClassRecord* record)
{
    DestroySnapperClass(record);
    gTwoStep = nullptr;
}

}  // namespace

int32_t IsNoLine(LineValue l)
{
    return std::fabs(l.p1.x) < kTol && std::fabs(l.p1.y) < kTol && std::fabs(l.p2.x) < kTol &&
                   std::fabs(l.p2.y) < kTol
               ? 1
               : 0;
}

LineValue GetShapeLineAt(Snapper* shape, PointValue p)
{
    if (IsSpdInstance("Rect", shape)) return GetRectEdgeAt(shape, p.x, p.y);
    if (IsSpdInstance("Rect2TwoSide", shape)) return Rect2TwoSideEdgeAt(shape, p.x, p.y);
    if (IsSpdInstance("Rect2ThreeSide", shape)) return Rect2ThreeSideEdgeAt(shape, p.x, p.y);
    if (IsSpdInstance("Line2", shape)) return GetLine2LineAtPoint(shape, p.x, p.y);
    return LineValue {shape->p, GetLineEndPoint(shape)};
}

int32_t TwoStepVertex(LineValue first, PointValue firstPoint, PointValue firstPointer,
                      LineValue second, PointValue secondPoint, PointValue secondPointer,
                      PointValue* vertex, double* a1, double* a2)
{
    if (IsNoLine(first) || IsNoLine(second)) return 0;
    const double dx1 = first.p2.x - first.p1.x, dy1 = first.p2.y - first.p1.y;
    const double dx2 = second.p2.x - second.p1.x, dy2 = second.p2.y - second.p1.y;
    const double det = dx1 * dy2 - dy1 * dx2;
    // Unit directions decide parallel, whatever the edges' lengths.
    const double n1 = std::hypot(dx1, dy1), n2 = std::hypot(dx2, dy2);
    if (n1 < kTol || n2 < kTol || std::fabs(det / (n1 * n2)) < kTol) return 0;
    const double t = ((second.p1.x - first.p1.x) * dy2 - (second.p1.y - first.p1.y) * dx2) / det;
    const PointValue x = MakePoint(first.p1.x + t * dx1, first.p1.y + t * dy1);
    if (vertex) *vertex = x;
    if (a1) *a1 = TwoStepLegDirection(first, x, firstPoint, firstPointer);
    if (a2) *a2 = TwoStepLegDirection(second, x, secondPoint, secondPointer);
    return 1;
}

double TwoStepLegDirection(LineValue edge, PointValue vertex, PointValue pick, PointValue pointer)
{
    const double d = GetPointAngle(edge.p1, edge.p2);
    const double ux = std::cos(d), uy = std::sin(d);
    auto along = [&](PointValue q) { return (q.x - vertex.x) * ux + (q.y - vertex.y) * uy; };
    // A pick snapped onto the crossing itself tells no side: the pointer's then, else the
    // edge's longer part.
    double s = along(pick);
    if (std::fabs(s) < 1e-6) s = along(pointer);
    if (std::fabs(s) < 1e-6) {
        const double s1 = along(edge.p1), s2 = along(edge.p2);
        s = std::fabs(s2) >= std::fabs(s1) ? s2 : s1;
    }
    return NormMeasureAngle(s < 0 ? d + kSpdPi : d);
}

void PickFirstEdge(Snapper* m, PointValue pointer)
{
    if (!IsAnimating(m)) return;
    PointValue at;
    Snapper* owner = nullptr;
    if (!PickEdge(m, pointer, &at, &owner)) {
        gFirstLine = kNoLine;
        gFirstPoint = MakePoint(0, 0);
        return;
    }
    PutAnimateOffset(MakePoint(0, 0));
    gFirstLine = GetShapeLineAt(owner, at);
    gFirstPoint = at;
    gFirstPointer = pointer;
    AnimatePos(m, at);
    SpdReshape(m);
}

void PickSecondEdge(Snapper* m, PointValue pointer)
{
    if (!IsAnimating(m)) return;
    PointValue at;
    Snapper* owner = nullptr;
    if (PickEdge(m, pointer, &at, &owner)) {
        PutAnimateOffset(MakePoint(0, 0));
        gSecondLine = GetShapeLineAt(owner, at);
        gSecondPoint = at;
        gSecondPointer = pointer;
    } else {
        gSecondLine = kNoLine;
        gSecondPoint = MakePoint(0, 0);
        at = pointer;
    }
    AnimatePos(m, at);
    SpdReshape(m);
}

void RestartTwoStepAngle(Snapper* m, PointValue pointer)
{
    const int32_t layer = GetObjLayer(m);
    SetShapeState(m, kSpdIdle);
    EraseSnapper(m);
    FlushGridObj(m);
    PutInDeadpool(m, 1);
    CanvasWindow* w = GetCurWindow();
    if (GetAnimation()) EndAnyAnimation();
    if (!w || !gTwoStep) return;
    Snapper* next = NewSnapper(gTwoStep, layer);
    if (!next) return;
    ReleaseCursorObj(w);
    PutProp(next, &zcp::dropped, 0);
    PutCursorObj(w, next);
    SpdCallEnter(next, pointer, 1);
}

void TwoStepAngleRelease(Snapper* m, PointValue pointer)
{
    const int32_t state = GetShapeState(m);
    if (state == kSpdFirstDown) {
        DeleteDisplay(m);
        if (IsNoLine(gFirstLine))
            RestartTwoStepAngle(m, pointer);
        else
            SetShapeState(m, kSpdFirstPlaced);
        return;
    }
    if (state == kSpdSecondDown) {
        PointValue x;
        double d1 = 0, d2 = 0;
        DeleteDisplay(m);
        if (!TwoStepVertex(gFirstLine, gFirstPoint, gFirstPointer, gSecondLine, gSecondPoint,
                           gSecondPointer, &x, &d1, &d2)) {
            RestartTwoStepAngle(m, pointer);
            return;
        }
        const double a1 = NormMeasureAngle(d1 - m->rot), a2 = NormMeasureAngle(d2 - m->rot);
        PutRealProp(m, &spd::ArcR, GetDistance(x, pointer));
        PutRealProp(m, &spd::ArcA1, a1);
        PutRealProp(m, &spd::ArcA2, a2);
        DecideAngleSide(m, x, gFirstPoint, gSecondPoint);
        // The text runs along the other bisector (PlaceTwoStepAngleText): it is turned when that
        // way would read upside down, not when the measured arc's middle would.
        const bool r = Flag(m, &spd::Reverse);
        const double d = NormMeasureAngle((r ? GetMidAngle(a1, a2) : GetMidAngle(a2, a1)) + m->rot);
        PutProp(m, &spd::UpSideDown, IsAngleInArc(d, 70 * kDeg, 240 * kDeg) ? 1 : 0);
        AnimatePos(m, x);
        SetShapeState(m, kPickState);
        SetAngleText(m, GetMeasuredAngle(m));
        SpdReshape(m);
        return;
    }
    if (state == kPickState) {
        SetAngleSideDecision(0);
        SetShapeState(m, kSpdIdle);
        auto place = reinterpret_cast<void (*)(Snapper*, PointValue)>(
            ClassSlots(GetObjCursorClass())[kSpdRelease]);
        if (place) place(m, pointer);
    }
}

void PlaceTwoStepAngleText(Snapper* m)
{
    MeasureLayout* l = BuildAngleMeasureLayout(m);
    if (!l) return;
    const double h = l->textHeight, w = l->textWidth;
    const bool u = l->textFlipped != 0, r = Flag(m, &spd::Reverse), c = Flag(m, &spd::ArcCcw);
    const bool inward = (!u && r == c) || (u && r != c);
    const PointValue at = GetAngleTextAnchor(m, h / 3, inward ? w : 0, 2 * h / 3, inward ? -1 : 1);
    PutPointProp(m, &zp::TextPoint, at.x, at.y);
    const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2);
    PutRealProp(m, &spd::TextRot, r ? GetMidAngle(a1, a2) : GetMidAngle(a2, a1));
    FreeMeasureLayout(l);
}

Graph* BuildTwoStepAngleGraph(const MeasureLayout* l, Snapper* m)
{
    const int32_t state = m ? GetShapeState(m) : kSpdIdle;
    Graph* graph = NewGraph();
    if (m && !IsDropped(m) && state == kSpdWaiting) return Cross(graph, MakePoint(0, 0));
    if (m && !IsDropped(m) && state == kSpdFirstPlaced) {
        const PointValue f = ToMeasureFrame(m, gFirstPoint);
        Graph* v = AddGVector(graph, 0, 0, f.x, f.y, &gd::None);
        SetGraphLineType(v, 2);
        SetGraphLineWidth(v, 18);
        Cross(graph, MakePoint(0, 0));
        return Cross(graph, f);
    }
    // Without either head neither is drawn.
    MeasureLayout heads = *l;
    if (heads.leftArrowType == kArrowNone || heads.rightArrowType == kArrowNone)
        heads.leftArrowType = heads.rightArrowType = kArrowNone;
    AppendGraph(graph, BuildAngleMeasureGraph(&heads, m, 0));
    return graph;
}

Snap* BuildTwoStepAngleSnaps(Snap* existing, const MeasureLayout*, Snapper* m)
{
    SnapClass* klass = SpdSnapClass("AngleMeasureStretchClass");
    const double a1 = Real(m, &spd::ArcA1), a2 = Real(m, &spd::ArcA2), r = Real(m, &spd::ArcR);
    const bool ccw = Flag(m, &spd::ArcCcw);
    const PointValue top = GetAngleTextAnchor(m, 0, 0, 0, 1);
    PointValue e1, e2;
    GetAngleLegEnds(a1, a2, r, &e1, &e2);
    if (existing) BeginSnapReshape(existing);
    Snap* t = NewSnapXY(kSpdPkg, klass, nullptr, top.x, top.y,
                        AngleMeasureBisector(a1, a2, ccw ? 1 : 0), nullptr, &zn::top);
    Snap* left = NewSnapXY(kSpdPkg, klass, t, e1.x, e1.y,
                           NormMeasureAngle(a1 + (ccw ? 90 : 270) * kDeg), nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, klass, left, e2.x, e2.y,
                            NormMeasureAngle(a2 + (ccw ? 270 : 90) * kDeg), nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    for (Snap* s : {t, left, right})
        if (s) PutSnapShowSymbol(s, 1);
    return t;
}

void InitTwoStepAngleMeasure()
{
    SnapperClass* parent = SpdClass("BasicAngleMeasure");
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "TwoStepAngleMeasure", parent, nullptr, nullptr);
    if (!klass) return;
    gTwoStep = klass;
    klass->destroy = &ForgetTwoStep;
    SetClassOwnGraphs(klass);
    PutRealProp(klass, &spd::ArcR, 0);
    PutRealProp(klass, &spd::ArcA1, kSpdTwoPi);
    PutRealProp(klass, &spd::ArcA2, 40 * kDeg);
    SpdSetSlot(klass, kSpdDragRelease, &TwoStepDragRelease);
    SpdSetSlot(klass, kSpdSelect, &TwoStepSelect);
    SpdSetSlot(klass, kSpdRelease, &TwoStepRelease);
    SpdSetSlot(klass, kSpdExit, &TwoStepExit);
    SpdSetSlot(klass, kSpdMove, &TwoStepMove);
    SpdSetSlot(klass, kSpdAnimate, &TwoStepAnimate);
    SpdSetSlot(klass, kSpdToolboxShape, &BuildAngleToolboxShape);
    SpdSetSlot(klass, kBeginDisplay, &TwoStepBeginDisplay);
    SpdSetSlot(klass, kSpdReshape, &TwoStepReshape);
    SpdSetSlot(klass, kSpdPickShape, &TwoStepPickShape);
    if (MeasureLayout* l = NewMeasureLayout(1)) {
        PutClassGraphs(klass, BuildAngleMeasureGraph(l, klass, 0), NewGraph());
        FreeMeasureLayout(l);
    }
    SnapClass* snaps = SpdSnapClass("AngleMeasureStretchClass");
    Snap* t = NewSnapXY(kSpdPkg, snaps, nullptr, 0, 0, 0, nullptr, &zn::top);
    Snap* left = NewSnapXY(kSpdPkg, snaps, t, 0, 0, 0, nullptr, &zn::left);
    NewSnapXY(kSpdPkg, snaps, left, 0, 0, 0, nullptr, &zn::right);
    PutClassSnaps(klass, t, 0.9, nullptr);
}
