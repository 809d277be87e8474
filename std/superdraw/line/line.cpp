/*
 * Defines the plain line, the polyline segment and their two help-line variants as drawing
 * classes: each Init function creates a class and fills its slots with the handlers above it. A
 * handler does its own part and often passes the call on to the BasicLine slot. The geometry lives
 * in a local frame that runs from x = 0 to the width property, so changing a line means setting
 * position, rotation and width and then reshaping, which rebuilds graphs and snaps from the
 * properties. Parents are looked up by name, so BasicLine must exist before Line, Line before
 * PolyLine, and HelpLine before PolyHelpLine. The builders for graphs, snaps and attach points
 * serve both the class prototypes and the reshape of single objects.
 */
#include "std/superdraw/line/line.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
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
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/pkg/pkg.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/line/line");

namespace {

constexpr int32_t kOldArrowVersion = 457;
const rgb kBlue = MakeRgb(0, 0, 255);

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
// The absent value lets a caller tell a missing property from a stored 0. The arrow types rely on
// this: they pass -1, which means no head, while 0 is a type that gets drawn.
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}

// Owned here and shared by all lines: LineFeatureShape frees and rebuilds it on each call for a
// Line, and Forget frees it with the class.
Graph* gLineFeature = nullptr;

// Looks the handler up on BasicLine itself and not on the shape's class, whose slot may hold the
// very handler that is calling. The result can be null, so callers test it before use.
template <class Fn> Fn BasicLineSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("BasicLine"), slot);
}

double ArrowSizeOf(const Snapper* shape, double length)
{
    double size = GetMeasureTextSize(shape, IntProp(shape, &spd::SpdStaticSize, 0));
    // Caps the head at half the line's length, with a small tolerance against rounding. For a text
    // size of 0.6, a line of length 2 keeps 0.6, while a line of length 1 gets 0.5.
    if (length / 2 < size && size - length / 2 > 1e-10) size = length / 2;
    return size;
}

// The pick band of a line, h wide about it.
Graph* PickBand(double length)
{
    // The band is centred on the line's axis: if the scaled width comes out as 0.17, its edges lie
    // at y = -0.085 and y = 0.085.
    const double h = ScaleByViewZoom(0.17);
    Graph* graph = NewGraph();
    // Path points lie in the path's own frame: the path sits at the line's start.
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, 0, -h / 2);
    GPathLineToXY(path, length, -h / 2);
    GPathLineToXY(path, length, h / 2);
    GPathLineToXY(path, 0, h / 2);
    EndGPath(path, 1);
    return graph;
}

void Dot(Graph* graph, double x, double y)
{
    Graph* c = AddGCircle(graph, x, y, 0.07, &gd::None);
    SetGraphLineColor(c, MakeRgbKind(1));
    SetGraphFillColor(c, MakeRgbKind(1));
}

Graph* LineIcon(rgb colour, int32_t lineType, bool poly, bool dots)
{
    Graph* graph = NewGraph();
    const PointValue pts[] = {{0, 0}, {0.375, 0.5}, {0.75, 0}, {0.375, 0}};
    if (poly) {
        // Three segments join four points, so pts[i + 1] reaches the last entry at i = 2.
        for (int i = 0; i < 3; i++) {
            Graph* v = AddGVector(graph, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, &gd::None);
            SetGraphLineType(v, lineType);
            SetGraphLineColor(v, colour);
            SetGraphLineWidth(v, 18);
        }
        if (dots)
            for (const PointValue& p : pts) Dot(graph, p.x, p.y);
    } else {
        Graph* v = AddGVector(graph, 0, 0, 0.75, 0.5, &gd::None);
        SetGraphLineType(v, lineType);
        SetGraphLineColor(v, colour);
        SetGraphLineWidth(v, 18);
        if (dots) {
            Dot(graph, 0, 0);
            Dot(graph, 0.75, 0.5);
        }
    }
    return graph;
}

// ---- Line ----

void LineSelect(Snapper* shape, PointValue p)
{
    // The point bookkeeping applies only while the shape is still being drawn, and it runs before
    // the BasicLine handler, which gets the click in either case. A waiting PolyLine records its
    // starting point; a click after the first point discards the points that were stepped back
    // over.
    if (!IsDropped(shape)) {
        const int32_t state = GetShapeState(shape);
        if (state == kSpdWaiting && IsSpdInstance("PolyLine", shape)) PushSegmentPoint(p);
        if (state == kSpdFirstPlaced) DropSteppedBackPoints();
    }
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(kSpdSelect)) fn(shape, p);
}

// A line left in its rubber band keeps a short line at its start.
void LeaveShortLine(Snapper* shape, const char* className)
{
    // Nothing is left behind after Escape, for a shape that is no longer fully alive, or when no
    // first point has been placed.
    if (IsEscapeCancel() || !IsFullyAlive(shape) || GetShapeState(shape) != kSpdFirstPlaced) return;
    SnapperClass* klass = SpdClass(className);
    Snapper* copy = klass ? NewSnapper(klass, GetObjLayer(shape)) : nullptr;
    if (!copy) return;
    View* view = GetCurView();
    // The copy starts at the shape's own position with angle 0. Its length is a screen distance of
    // 40 converted to model units, or 0.2 when there is no current view.
    PlaceLineCopy(copy, shape->p, 0, view ? ScreenToModelDist(view, 40) : 0.2, shape);
    // PlaceLineCopy hands the object back even when inserting it has ended its life, so this must
    // be tested before the object is touched again.
    if (!IsFullyAlive(copy)) return;
    // State and dropped flag are set before the select call, because LineSelect treats an
    // undropped shape as one still being drawn and would change the recorded polyline points.
    SetShapeState(copy, kSpdIdle);
    PutProp(copy, &zcp::dropped, 1);
    SpdCallPoint(copy, kSpdSelect, copy->p);
}

void LineExit(Snapper* shape, PointValue p)
{
    // Must come before the BasicLine exit, since LeaveShortLine decides by the state the shape has
    // at this moment.
    LeaveShortLine(shape, "Line");
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(kSpdExit)) fn(shape, p);
}

void PolyLineExit(Snapper* shape, PointValue p)
{
    // The class sets FirstPolyLine to 1, so a segment leaves a short line unless its own property
    // says otherwise. This handler replaces LineExit and goes straight to BasicLine, so only one
    // short line is made.
    if (GetPropOrNil(shape, &spd::FirstPolyLine)) LeaveShortLine(shape, "PolyLine");
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(kSpdExit)) fn(shape, p);
}

// Turns a separate arrow object, attached to an end of the line, into properties of the line.
// MakeLineAttaches provides the attach points for this only while a drawing of an older version
// loads. The arrow's type and width are read first, because the arrow object is deleted at the
// end.
void LineAttached(Snapper* shape, Snap* snap, double, Attach* attach)
{
    Snapper* arrow = snap ? snap->obj : nullptr;
    if (!arrow || !attach) return;
    const int32_t type = IntProp(arrow, &spd::ArrowType, 0);
    const double size = GetRealPropOrZero(arrow, &zcs::width);
    // The old picture, grid entry and bounding box are dropped while the line still has its old
    // geometry. The matching steps after the reshape enter and draw the new one.
    EraseSnapper(shape);
    FlushGridObj(shape);
    InvalidateBoundBox(shape);
    // Any attach point not named left counts as the right end.
    const bool left = GetAttachName(attach) == &zn::left;
    PutProp(shape, left ? &spd::LeftArrow : &spd::RightArrow, type);
    PutRealProp(shape, left ? &spd::LeftArrowSize : &spd::RightArrowSize, size);
    SpdReshape(shape);
    PutInGrid(shape);
    RedrawSnapper(shape, 0);
    UpdateNeighborSnapPos(shape);
    DeleteSpdObject(arrow);
}

Graph* LineToolboxShape(Snapper* shape)
{
    return LineIcon(GetSurfaceRGB(shape, "LineFace"), 1, false, true);
}
Graph* PolyLineToolboxShape(Snapper* shape)
{
    return LineIcon(GetSurfaceRGB(shape, "LineFace"), 1, true, true);
}

intptr_t LineReshape(Snapper* shape)
{
    // While the line is being drawn it shows as line type 1 whatever its property says; its own
    // type is used from the first reshape after the drop.
    const bool drawing = IsAnimating(shape) && !IsDropped(shape);
    const int32_t type = drawing ? 1 : IntProp(shape, &spd::SpdLineType, 1);
    const int32_t weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const double length = Width(shape);
    // One size serves both heads, and LinePickShape computes it the same way, so the pickable
    // heads match the drawn ones.
    const double size = ArrowSizeOf(shape, length);
    const rgb colour = GetSurfaceRGB(shape, "LineFace");
    PutObjGraphs(shape,
                 MakeLineGraph(length, type, weight, colour, IntProp(shape, &spd::LeftArrow, -1),
                               IntProp(shape, &spd::RightArrow, -1), size, size),
                 NewGraph());
    MakeLineEndSnaps(GetObjSnaps(shape), length);
    Attach* attaches = superdraw::MakeLineAttaches(GetObjAttaches(shape), length);
    // Outside the loading of an old drawing MakeLineAttaches returns null, and attach points left
    // on the line from loading are removed here.
    if (!attaches && GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

intptr_t LineDrawingTypeChanged(Snapper* shape)
{
    PutZVisible(shape, GetLineDrawingPartsVisible() ? 1 : 0);
    return SpdReshape(shape);
}

intptr_t LineToolboxSelectActive(Snapper* shape, char* reason)
{
    auto fn = BasicLineSlot<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    // The tool is active only if BasicLine agrees and line parts are visible; a missing BasicLine
    // handler gives 0.
    return fn && fn(shape, reason) && GetLineDrawingPartsVisible() ? 1 : 0;
}

intptr_t LineFeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* pos)
{
    // During automatic insertion the line offers no feature snap.
    if (IsAutoInsert()) return 0;
    auto fn =
        BasicLineSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(kSpdFeatureSnap);
    return fn ? fn(shape, mode, reference, pos) : 0;
}

Graph* LineFeatureShape(Snapper* shape)
{
    // This compares the exact class, so a PolyLine that arrives here through inheritance gets
    // BasicLine's shape and not the shared graph.
    if (ObjClass(shape) != SpdClass("Line")) {
        auto fn = BasicLineSlot<Graph* (*)(Snapper*)>(kSpdFeatureSnapShape);
        return fn ? fn(shape) : nullptr;
    }
    // The graph returned by the previous call dies here, so a caller must not keep it beyond the
    // next call or delete it itself.
    if (gLineFeature) DeleteGraph(gLineFeature);
    gLineFeature = NewGraph();
    SetGraphLineWidth(AddGVector(gLineFeature, 0, 0, Width(shape), 0, &gd::None), 18);
    return gLineFeature;
}

Graph* LineSelectOutline(Snapper* shape)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, Width(shape), 0);
    EndGPath(path, 0);
    return graph;
}

// Joins the band with the outline of each head present, so that a click on a head beyond the
// band's width also finds the line.
Graph* LinePickShape(Snapper* shape)
{
    const double length = Width(shape);
    Graph* graph = PickBand(length);
    const double size = ArrowSizeOf(shape, length);
    const int32_t left = IntProp(shape, &spd::LeftArrow, -1);
    const int32_t right = IntProp(shape, &spd::RightArrow, -1);
    if (left != -1)
        AppendGraph(AddSubGraph(graph, 0, 0, 0, &gd::None), BuildArrowHeadOutline(size, left));
    // The right head is the same outline turned by pi about the line's end, which makes it the
    // mirror of the left one in direction.
    if (right != -1)
        AppendGraph(AddSubGraph(graph, length, 0, kSpdPi, &gd::None),
                    BuildArrowHeadOutline(size, right));
    return graph;
}

intptr_t SelectionAreaAccept3D(Snapper* shape, void* area)
{
    auto fn = BasicLineSlot<intptr_t (*)(Snapper*, void*)>(kSpdSelectionAreaAccept3D);
    return fn ? fn(shape, area) : 0;
}

// ---- Help lines ----

intptr_t HelpLineReshape(Snapper* shape)
{
    const double length = Width(shape);
    PutObjGraphs(shape, MakeHelpLineGraph(length, 2, kBlue), NewGraph());
    MakeLineEndSnaps(GetObjSnaps(shape), length);
    InvalidateBoundBox(shape);
    return 0;
}

Graph* HelpLinePickShape(Snapper* shape) { return PickBand(Width(shape)); }

intptr_t HelpLineDrawingTypeChanged(Snapper* shape)
{
    // The property is the inverse of the preference: help lines wanted on the printout give 0,
    // otherwise 1. It is written before the branch below, so it is current when printing or
    // exporting too.
    PutProp(shape, &zp::DTNotOnPrinter, HelpLinesOnPrintOut() ? 0 : 1);
    // For print and export BasicLine decides, and the on-screen switch for drawing help is left
    // out of it.
    if (IsPrinting() || IsDwgExporting()) {
        auto fn = BasicLineSlot<intptr_t (*)(Snapper*)>(kSpdDrawingTypeChanged);
        return fn ? fn(shape) : 0;
    }
    PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
    return SpdReshape(shape);
}

void HelpLineShowMessage(Snapper* shape)
{
    char length[30];
    FormatDist(length, sizeof length, Width(shape));
    char text[200];
    mSafeSPrintf(text, "%s %s", SpdText("LineInputLength"), length);
    PutStatusText(text);
}

Graph* HelpLineToolboxShape(Snapper*) { return LineIcon(kBlue, 2, false, true); }
Graph* PolyHelpLineToolboxShape(Snapper*) { return LineIcon(kBlue, 2, true, true); }

// Runs as the destroy function of the Line class. Clearing the pointer keeps LineFeatureShape from
// freeing the same graph again if the class is created anew.
void Forget(ClassRecord* record)
{
    DestroySnapperClass(record);
    if (gLineFeature) {
        DeleteGraph(gLineFeature);
        gLineFeature = nullptr;
    }
}

// Builds what Line and PolyLine share: a prototype of the given length without heads, its end
// snaps, attach points and surfaces. It returns null when the class can't be created, and the
// callers then stop.
SnapperClass* MakeLineClass(const char* name, SnapperClass* parent, double length)
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, name, parent,
                        MakeLineGraph(length, 1, 18, MakeRgbKind(1), -1, -1, 0, 0), NewGraph());
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, length), 0.9,
                  superdraw::MakeLineAttaches(nullptr, length));
    // The property stores the address of a function as an integer, so its reader has to cast it
    // back to the same function type.
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    return klass;
}

}  // namespace

// ---- Shared ----

Graph* MakeLineGraph(double length, int32_t lineType, int32_t weight, rgb colour, int32_t left,
                     int32_t right, double leftSize, double rightSize)
{
    Graph* graph = NewGraph();
    Graph* v = AddGVector(graph, 0, 0, length, 0, &gd::None);
    SetGraphLineType(v, lineType);
    SetGraphLineColor(v, colour);
    SetGraphLineWidth(v, weight);
    // A type of -1 means no head at that end, and its size is then ignored.
    if (left != -1)
        AppendGraph(AddSubGraph(graph, 0, 0, 0, &gd::None),
                    BuildArrowHeadGraph(leftSize, colour, left, weight));
    if (right != -1)
        AppendGraph(AddSubGraph(graph, length, 0, kSpdPi, &gd::None),
                    BuildArrowHeadGraph(rightSize, colour, right, weight));
    return graph;
}

// Returns the first attach point of the new list, or null when none are wanted. Callers pass null
// as existing for a class prototype and the object's own list for a reshape.
Attach* superdraw::MakeLineAttaches(Attach* existing, double length)
{
    // Attach points exist only for drawings older than the limit: loading version 456 creates
    // them, loading version 457 does not, and neither does work outside loading.
    if (!(IsBinLoading() && BinLoadVersion() < kOldArrowVersion)) return nullptr;
    BeginAttachReshape(existing);
    Attach* left = AttachPointXY(nullptr, &zn::left, 0, 0, &spdzt::arrow);
    if (left) {
        AttachAngleXY(left, 0, 0, 0, &spdzt::arrow);
        PutAttachZGroup(left, &zg::left);
    }
    // The right point is linked behind the left one. If the left could not be made, the right one
    // starts the list and is what gets returned.
    Attach* right = AttachPointXY(left, &zn::right, length, 0, &spdzt::arrow);
    if (right) {
        AttachAngleXY(right, length, 0, kSpdPi, &spdzt::arrow);
        PutAttachZGroup(right, &zg::right);
    }
    EndAttachReshape();
    return left ? left : right;
}

// The end snaps point outward along the line: angle pi at the start, 0 at the far end. Like the
// attach points they form a list whose first member is returned.
Snap* MakeLineEndSnaps(Snap* existing, double length)
{
    SnapClass* klass = SpdSnapClass("LineStretchClass");
    // An existing list is rebuilt between this call and the one with null below; both are skipped
    // for a class prototype, so every path must keep them paired.
    if (existing) BeginSnapReshape(existing);
    Snap* left = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, kSpdPi, nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, klass, left, length, 0, 0, nullptr, &zn::right);
    if (existing) BeginSnapReshape(nullptr);
    for (Snap* s : {left, right})
        if (s) PutSnapShowSymbol(s, 1);
    return left ? left : right;
}

Graph* MakeHelpLineGraph(double length, int32_t lineType, rgb colour)
{
    Graph* graph = NewGraph();
    Graph* v = AddGVector(graph, 0, 0, length, 0, &gd::None);
    SetGraphLineType(v, lineType);
    SetGraphLineColor(v, colour);
    SetGraphLineWidth(v, 18);
    return graph;
}

// Inserts the object and then gives it its final position, angle and length. It returns the object
// even if it did not survive insertion, so the caller must check that it is alive.
Snapper* PlaceLineCopy(Snapper* shape, PointValue position, double angle, double length,
                       Snapper* temp)
{
    AutoInsertObj(shape, position);
    if (!IsFullyAlive(shape)) return shape;
    if (temp) {
        // Properties come over from temp before the length is set and the shape rebuilt, so the
        // length passed in has the last word and the reshape sees the copied line type and arrows.
        TakeShapeProps(shape, temp);
    }
    // Leaves the grid before position and size change, and enters it again only once the new shape
    // is built.
    FlushGridObj(shape);
    SetObjPos(shape, position.x, position.y);
    SetObjRot(shape, angle);
    PutRealProp(shape, &zcs::width, length);
    SpdReshape(shape);
    PutInGrid(shape);
    RedrawSnapper(shape, 0);
    return shape;
}

// Unlike PlaceLineCopy, this returns null when the line cannot be created or does not survive
// insertion. Position, angle and length come from the two points: (0, 0) to (3, 4) gives a width
// of 5.
Snapper* InsertHelpLine(PointValue p0, PointValue p1, Snapper* temp)
{
    SnapperClass* klass = SpdClass("HelpLine");
    Snapper* line = klass ? NewSnapper(klass, 9) : nullptr;
    if (!line) return nullptr;
    AutoInsertObj(line, p0);
    if (!IsFullyAlive(line)) return nullptr;
    if (temp) {
        TakeShapeProps(line, temp);
        // A lock copied from temp must not carry over to the new help line.
        RemovePropIfAny(line, &spd::Lock);
    }
    FlushGridObj(line);
    SetObjPos(line, p0.x, p0.y);
    SetObjRot(line, GetPointAngle(p0, p1));
    PutRealProp(line, &zcs::width, GetDistance(p0, p1));
    SpdReshape(line);
    PutInGrid(line);
    RedrawSnapper(line, 0);
    return line;
}

Snapper* NewMeasureLine(int32_t layer)
{
    SnapperClass* klass = SpdClass("MeasureLine");
    // The class may not be registered yet: the package is then initialised and the lookup tried
    // once more. If it is still missing, the result is null.
    if (!klass) {
        InitPkg(kSpdPkg);
        klass = SpdClass("MeasureLine");
    }
    return klass ? NewSnapper(klass, layer) : nullptr;
}

// Runs the exit handler of the cursor class on an object that need not belong to that class, and
// does nothing if the slot is empty.
void ExitToCursorClass(Snapper* obj, PointValue p)
{
    if (auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(GetObjCursorClass(), kSpdExit))
        fn(obj, p);
}

int32_t HelpLinesOnPrintOut()
{
    // A preference that isn't set counts as off.
    return HasPref(kSpdPkg, "DefaultGeneralHelpLineOnPrintOut") &&
                   GetPrefINT(kSpdPkg, "DefaultGeneralHelpLineOnPrintOut") != 0
               ? 1
               : 0;
}

void SpdHelpLoaded(Snapper* shape)
{
    if (auto fn = BasicLineSlot<void (*)(Snapper*)>(kSpdLoaded)) fn(shape);
    // Visibility is set after BasicLine's own load step, and only for the screen, the same split
    // as in HelpLineDrawingTypeChanged.
    if (!IsPrinting() && !IsDwgExporting()) PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
}

intptr_t SpdHelpToolboxActive(Snapper* shape, char* reason)
{
    auto fn = BasicLineSlot<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    return fn && fn(shape, reason) && GetDrawingHelpVisible() ? 1 : 0;
}

void superdraw::InitLine()
{
    SnapperClass* klass = MakeLineClass("Line", SpdClass("BasicLine"), 0.2);
    if (!klass) return;
    klass->destroy = &Forget;
    // By default a line has no heads; -1 is also the value the reshape and pick code assume when
    // the property is missing.
    PutProp(klass, &spd::LeftArrow, -1);
    PutProp(klass, &spd::RightArrow, -1);
    PutRealProp(klass, &spd::LeftArrowSize, 0);
    PutRealProp(klass, &spd::RightArrowSize, 0);
    PutRealProp(klass, &zcs::width, 0.2);
    PutProp(klass, &spd::InputDisplay, 1);
    SpdSetSlot(klass, kSpdSelect, &LineSelect);
    SpdSetSlot(klass, kSpdExit, &LineExit);
    SpdSetSlot(klass, kSpdAttached, &LineAttached);
    SpdSetSlot(klass, kSpdToolboxShape, &LineToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &LineReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &LineDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &LineToolboxSelectActive);
    SpdSetSlot(klass, kSpdSelectionAreaAccept3D, &SelectionAreaAccept3D);
    SpdSetSlot(klass, kSpdFeatureSnap, &LineFeatureSnap);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &LineFeatureShape);
    SpdSetSlot(klass, kSpdSelectOutline, &LineSelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &LinePickShape);
}

void InitPolyLine()
{
    // Line is the parent, so the slots not set below, such as reshape and pick shape, come from
    // it.
    SnapperClass* klass = MakeLineClass("PolyLine", SpdClass("Line"), 0.4);
    if (!klass) return;
    PutProp(klass, &spd::RepeatAsPolyLine, 1);
    PutProp(klass, &spd::FirstPolyLine, 1);
    SpdSetSlot(klass, kSpdExit, &PolyLineExit);
    SpdSetSlot(klass, kSpdToolboxShape, &PolyLineToolboxShape);
}

void InitHelpLine()
{
    constexpr double length = 0.4;
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "HelpLine", SpdClass("BasicLine"),
                                          MakeHelpLineGraph(length, 2, kBlue), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // Help lines have end snaps but no attach points, since they carry no arrowheads.
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, length), 0.9, nullptr);
    PutProp(klass, &spd::InputDisplay, 1);
    // Kept off the printer at first; HelpLineDrawingTypeChanged later replaces this on each object
    // according to the preference.
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    SpdSetSlot(klass, kSpdLoaded, &SpdHelpLoaded);
    SpdSetSlot(klass, kSpdToolboxShape, &HelpLineToolboxShape);
    SpdSetSlot(klass, kSpdShowMessage, &HelpLineShowMessage);
    SpdSetSlot(klass, kSpdReshape, &HelpLineReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &HelpLineDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &SpdHelpToolboxActive);
    SpdSetSlot(klass, kSpdPickShape, &HelpLinePickShape);
    PutSpdWallLines(klass, nullptr);
}

void InitPolyHelpLine()
{
    constexpr double length = 0.4;
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "PolyHelpLine", SpdClass("HelpLine"),
                                          MakeHelpLineGraph(length, 2, kBlue), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, length), 0.9, nullptr);
    // Apart from this repeat flag and the toolbox icon, the class behaves as its parent HelpLine
    // does.
    PutProp(klass, &spd::RepeatAsPolyLine, 1);
    SpdSetSlot(klass, kSpdToolboxShape, &PolyHelpLineToolboxShape);
}
