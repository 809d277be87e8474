/*
 * Registers ReferencePoint under BasicLine and PolyReferencePoint under ReferencePoint, and
 * replaces some of their slots with the handlers below. The object's width is the distance from
 * the anchor at the local origin to the dot on the local x axis, and the graph, snap, feature
 * shape and pick shape are all derived from it. Marking and dragging change what is drawn, so the
 * select, deselect and drop handlers end up in RefreshReferencePoint. InitReferencePoint has to
 * run before InitPolyReferencePoint, which looks its parent class up by name.
 */
#include "std/superdraw/line/meet.h"

#include "kernel//basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/line/meet");

namespace {

const rgb kBlue = MakeRgb(0, 0, 255);

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }

// One scratch graph shared by all reference points outside developer mode. RefFeatureShape builds
// it on first use and Forget deletes it; it carries the length of the latest caller, so its
// content holds only until the next call.
Graph* gFeature = nullptr;

// Looks the handler up in BasicLine itself, not in the object's class, so an overriding handler
// can pass the call on without reaching itself again. Callers test the result for null.
template <class Fn> Fn BasicLineSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("BasicLine"), slot);
}

Graph* DashedLine(Graph* graph, double length)
{
    Graph* v = AddGVector(graph, 0, 0, length, 0, &gd::None);
    SetGraphLineType(v, 2);
    SetGraphLineColorIndex(v, 6);
    SetGraphLineWidth(v, 18);
    return v;
}

void BlueCircle(Graph* graph, double x, double r)
{
    Graph* c = AddGCircle(graph, x, 0, r, &gd::None);
    SetGraphLineColor(c, kBlue);
    SetGraphFillColor(c, kBlue);
}

bool ShowsLine(Snapper* shape) { return IsMarked(shape) || IsAnimating(shape); }

void RefSelect(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape)) {
        // The state is read before the BasicLine handler runs, so both tests see it as it was when
        // the click arrived.
        const int32_t state = GetShapeState(shape);
        if (state == kSpdWaiting && IsSpdInstance("PolyReferencePoint", shape)) PushSegmentPoint(p);
        if (state == kSpdFirstPlaced) DropSteppedBackPoints();
    }
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(kSpdSelect)) fn(shape, p);
}

void RefSelected(Snapper* shape) { RefreshReferencePoint(shape); }

void RefDrop(Snapper* shape, PointValue p)
{
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(kSpdDrop)) fn(shape, p);
    // Tested again because the inherited handler has just run and the shape is touched after it.
    if (IsFullyAlive(shape)) RefreshReferencePoint(shape);
}

// Graph and snap are made from the same length, which keeps the snap on the dot. The second graph
// stays empty.
intptr_t RefReshape(Snapper* shape)
{
    const double length = Width(shape);
    PutObjGraphs(shape, MakeReferencePointGraph(length, ShowsLine(shape), IsAnimating(shape)),
                 NewGraph());
    MakeReferencePointSnaps(GetObjSnaps(shape), length);
    InvalidateBoundBox(shape);
    return 0;
}

// The flag is the inverse of the help line setting: 0 when help lines go on the print-out, else 1.
// While printing or exporting, BasicLine's handler takes over; otherwise visibility follows the
// drawing help.
intptr_t RefDrawingTypeChanged(Snapper* shape)
{
    PutProp(shape, &zp::DTNotOnPrinter, HelpLinesOnPrintOut() ? 0 : 1);
    if (IsPrinting() || IsDwgExporting()) {
        if (auto fn = BasicLineSlot<intptr_t (*)(Snapper*)>(kSpdDrawingTypeChanged)) fn(shape);
    } else {
        PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
    }
    return SpdReshape(shape);
}

// In developer mode the shape is a node of the object's own graph, put there by
// MakeReferencePointGraph. Otherwise the shared vector starts at zero length and its point 1 is
// moved: a width of 2 gives a line from (0, 0) to (2, 0).
Graph* RefFeatureShape(Snapper* shape)
{
    if (IsDeveloper()) return GetObjGraphNode(shape, &spdgd::FeatureShape);
    if (!gFeature) {
        gFeature = NewGraph();
        SetGraphLineWidth(AddGVector(gFeature, 0, 0, 0, 0, &gd::Line), 18);
    }
    PutGVectorPointById(gFeature, &gd::Line, 1, MakePoint(Width(shape), 0));
    return gFeature;
}

Graph* RefPickShape(Snapper* shape)
{
    const double length = Width(shape);
    // The same base radius as the drawn dot; the circle below takes 1.5 times it, so the dot can
    // be picked slightly outside its edge. The band along the line is added only for a marked
    // shape, when the dashed line is visible too.
    const double r = ScaleByViewZoom(0.04);
    Graph* graph = NewGraph();
    if (IsMarked(shape)) {
        const double h = ScaleByViewZoom(0.17);
        Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
        GPathMoveToXY(path, 0, -h / 2);
        GPathLineToXY(path, length, -h / 2);
        GPathLineToXY(path, length, h / 2);
        GPathLineToXY(path, 0, h / 2);
        EndGPath(path, 1);
    }
    AddGCircle(graph, length, 0, 1.5 * r, &gd::None);
    return graph;
}

// Each stroke ends in a dot, while the origin gets none: three chained strokes for the poly icon,
// one for the plain icon.
Graph* Icon(bool poly)
{
    Graph* graph = NewGraph();
    auto vector = [&](double x0, double y0, double x1, double y1) {
        Graph* v = AddGVector(graph, x0, y0, x1, y1, &gd::None);
        SetGraphLineType(v, 2);
        SetGraphLineColor(v, kBlue);
        SetGraphLineWidth(v, 18);
    };
    auto dot = [&](double x, double y) {
        Graph* c = AddGCircle(graph, x, y, 0.07, &gd::None);
        SetGraphLineColor(c, MakeRgbKind(1));
        SetGraphFillColor(c, MakeRgbKind(1));
    };
    if (poly) {
        vector(0, 0, 0.375, 0.5);
        vector(0.375, 0.5, 0.75, 0);
        vector(0.75, 0, 0.375, 0);
        dot(0.375, 0.5);
        dot(0.75, 0);
        dot(0.375, 0);
    } else {
        vector(0, 0, 0.75, 0.5);
        dot(0.75, 0.5);
    }
    return graph;
}

Graph* RefToolboxShape(Snapper*) { return Icon(false); }
Graph* PolyRefToolboxShape(Snapper*) { return Icon(true); }

void Forget(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gFeature) {
        DeleteGraph(gFeature);
        // Reset so that RefFeatureShape builds a new graph if it is called again.
        gFeature = nullptr;
    }
}

}  // namespace

// The radii are scaled by the view zoom at the time of building. A dragged point gets a second
// circle of twice the radius around the same centre.
Graph* MakeReferencePointGraph(double length, int32_t showLine, int32_t dragged)
{
    const double r = ScaleByViewZoom(0.04);
    Graph* graph = NewGraph();
    if (IsDeveloper()) {
        Graph* feature = AddSubGraph(graph, 0, 0, 0, &spdgd::FeatureShape);
        if (showLine) {
            DashedLine(feature, length);
        } else {
            // Without the dashed line the feature sub graph still holds a point at the dot, hidden
            // from view.
            Graph* point = AddGPoint(feature, length, 0, &gd::None);
            SetGraphLineColorIndex(point, 6);
            SetGraphVisible(point, 0);
        }
        BlueCircle(graph, length, r);
        if (dragged) BlueCircle(graph, length, 2 * r);
        return graph;
    }
    BlueCircle(graph, length, r);
    if (dragged) BlueCircle(graph, length, 2 * r);
    if (showLine) DashedLine(graph, length);
    return graph;
}

Snap* MakeReferencePointSnaps(Snap* existing, double length)
{
    SnapClass* klass = SpdSnapClass("LineStretchClass");
    // With existing snaps the new one is made between these two calls, the second of which, with
    // null, ends the reshape. The class setup passes null and skips both.
    if (existing) BeginSnapReshape(existing);
    Snap* snap = NewSnapXY(kSpdPkg, klass, nullptr, length, 0, 0, nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    if (snap) PutSnapShowSymbol(snap, 1);
    return snap;
}

// Null or a shape no longer fully alive is ignored. During an animation a reshape is enough;
// otherwise the shape is redrawn and regridded.
void RefreshReferencePoint(Snapper* shape)
{
    if (!shape || !IsFullyAlive(shape)) return;
    if (GetAnimation()) {
        SpdReshape(shape);
        return;
    }
    RedrawSnapper(shape, 1);
    SpdRegrid(shape);
}

// Gives 1 when the click is used up or an animation is running, and 0 when there is no window, no
// class or the tool did not start. A snap result below 1 is handed back as it is, with the new
// tool left on the cursor.
intptr_t PlaceReferencePointAtClick(PointValue p)
{
    if (GetAnimation()) return 1;
    CanvasWindow* w = GetCurWindow();
    SnapperClass* klass = SpdClass("ReferencePoint");
    if (!w || !klass) return 0;
    StartToolAtEventOnLayer(klass, 9, p);
    Snapper* point = GetCursorObj(w);
    if (!point || ObjClass(point) != klass) return 0;
    // This move has to come before the snap result is read, so that the result belongs to the new
    // point at p.
    SpdCallPoint(point, kSpdMove, p);
    const int32_t result = GetSpdFeatureSnapResult();
    if (result < 1) return result;
    // Snapped: its anchor and its point both where the pointer snapped, so that it lies there at
    // once and the page's tool follows the mouse again.
    const PointValue at = point->p;
    // The first round fixes the anchor, the second the dot. Both use the position copied above,
    // and the state is tested each round because a click may drop or delete the point.
    for (int click = 0; click < 2 && IsFullyAlive(point) && !IsDropped(point); click++) {
        SpdCallPoint(point, kSpdSelect, at);
        SpdCallPoint(point, kSpdRelease, at);
        if (!click) SpdCallPoint(point, kSpdMove, at);
    }
    // The clicks may have put another tool on the cursor; it gets the real pointer position, not
    // the snapped one.
    if (Snapper* next = GetCursorObj(w))
        if (next != point && IsFullyAlive(next)) SpdCallPoint(next, kSpdMove, p);
    return 1;
}

void InitReferencePoint()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "ReferencePoint", SpdClass("BasicLine"),
                                          MakeReferencePointGraph(0, 0, 0), NewGraph());
    if (!klass) return;
    klass->destroy = &Forget;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeReferencePointSnaps(nullptr, 0), 0.9, nullptr);
    PutRealProp(klass, &zcs::width, 0);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    // Dot and pick sizes come from ScaleByViewZoom, so a graph built at one zoom does not fit
    // another.
    PutProp(klass, &spd::SpdNeedScaleReshape, 1);
    SpdSetSlot(klass, kSpdSelect, &RefSelect);
    SpdSetSlot(klass, kSpdSelected, &RefSelected);
    // Selecting and deselecting share a handler, since the graph asks IsMarked for itself.
    SpdSetSlot(klass, kSpdDeselected, &RefSelected);
    SpdSetSlot(klass, kSpdDrop, &RefDrop);
    SpdSetSlot(klass, kSpdLoaded, &SpdHelpLoaded);
    SpdSetSlot(klass, kSpdToolboxShape, &RefToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &RefReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &RefDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &SpdHelpToolboxActive);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &RefFeatureShape);
    SpdSetSlot(klass, kSpdPickShape, &RefPickShape);
    PutSpdWallLines(klass, nullptr);
}

// Only the toolbox icon is set here; RefSelect, set on the parent, tells this class apart by
// IsSpdInstance.
void InitPolyReferencePoint()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "PolyReferencePoint", SpdClass("ReferencePoint"),
                                          MakeReferencePointGraph(0, 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeReferencePointSnaps(nullptr, 0), 0.9, nullptr);
    PutProp(klass, &spd::RepeatAsPolyLine, 1);
    SpdSetSlot(klass, kSpdToolboxShape, &PolyRefToolboxShape);
}
