// The rectangle: eight handles of XYStretchClass (the corners active), a centre attach, sized
// from its up-left corner.
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/snaptools.h"
#include "std/draw/drawpriv.h"
#include "std/draw/shapes.h"
#include "std/draw/shapeutil.h"

ZR_SOURCE_NAME("std/draw/rect");

namespace {

constexpr double kPi = 3.141592653589793;

SnapClass* XYClass() { return static_cast<SnapClass*>(GetClass(kDrawPkg, "XYStretchClass")); }

// Width and height must be stored before this runs, since graphs, handles and centre attach are
// all derived from them. The bounding box is dropped last, because it belonged to the old size.
intptr_t RectReshape(Snapper* obj)
{
    double w = GetRealProp(obj, &zcs::width);
    double h = GetRealProp(obj, &zcs::height);
    DrawAttrs a = GetDrawAttrs(obj);
    PutObjGraphs(obj, NewRectGraph(w, h, a.lineType, a.lineColor, a.fillColor),
                 NewRectPickGraph(w, h));
    MakeRectSnaps(GetObjSnaps(obj), w, h);
    MakeRectAttaches(GetObjAttaches(obj), w, h);
    InvalidateBoundBox(obj);
    return 0;
}

void RectAnimatePrototype(Snapper* obj, PointValue p, double angle)
{
    AnimatePosRot(obj, p, angle);
    // This calls the rectangle's reshape directly and not through the object's slot. A class
    // derived from Rect with a reshape of its own therefore needs its own version of this handler
    // too.
    RectReshape(obj);
}

// Here v is the move of the down-right corner while the up-left corner stays. Each neighbour moves
// by the share its handle has in that: for a local move of (0.2, 0.1) the right handle goes (0.2,
// 0.05), the down handle (0.1, 0.1) and the centre (0.1, 0.05). The up-left handle does not move,
// so it has no call.
void RectMoveNeighbors(Snapper* obj, PointValue v, double angle, EnumSym)
{
    // The shares hold along the rectangle's own sides, so v is turned into local axes first and
    // each share is turned back by the lambda. On a turned rectangle, halving the global x and y
    // would send neighbours astray.
    PointValue l = GetLocalOffset(obj, v);
    auto by = [&](double x, double y) { return GetGlobalOffset(obj, MakePoint(x, y)); };
    MoveSnapConnected(obj, &zn::downRight, v, angle);
    MoveSnapConnected(obj, &zn::right, by(l.x, l.y / 2), angle);
    MoveSnapConnected(obj, &zn::down, by(l.x / 2, l.y), angle);
    MoveSnapConnected(obj, &zn::up, by(l.x / 2, 0), angle);
    MoveSnapConnected(obj, &zn::upRight, by(l.x, 0), angle);
    MoveSnapConnected(obj, &zn::downLeft, by(0, l.y), angle);
    MoveSnapConnected(obj, &zn::left, by(0, l.y / 2), angle);
    MoveAttachConnected(obj, &zn::center, by(l.x / 2, l.y / 2), angle);
}

intptr_t RectBeginDisplay(Snapper* obj)
{
    // The field names WValue and HValue are the ones RectShowMessage fills, and the count passed
    // below must match the number of rows.
    static const PanelRow kRows[] = {{"W", "RectStretchW", "WValue", nullptr, nullptr},
                                     {"H", "RectStretchH", "HValue", nullptr, nullptr}};
    BeginShapePanel(obj, "RectStretchTabs", kRows, 2);
    return 0;
}

void RectShowMessage(Snapper* obj)
{
    double w = GetRealProp(obj, &zcs::width), h = GetRealProp(obj, &zcs::height);
    // The panel fields are written only when the panel is wanted and present; the status text
    // below is put out in either case.
    if (ShowsShapePanel(obj) && HasDisplay(obj)) {
        SetDisplayFieldDist(obj, "WValue", w);
        SetDisplayFieldDist(obj, "HValue", h);
        InvalidateDisplay(obj);
    }
    char width[30], height[30], text[200];
    FormatShapeDist(width, w);
    FormatShapeDist(height, h);
    mSafeSPrintf(text, "%s %s, %s %s", GetRs(kDrawPkg, "RectWidth"), width,
                 GetRs(kDrawPkg, "RectHeight"), height);
    PutStatusText(text);
}

// The up-left corner is the origin and stays put, so the first stretch pulls the corner opposite
// to it, wherever the mouse is.
Snap* RectFirstDropStretch(Snapper* obj, PointValue) { return FindSnap(obj, &zn::downRight); }

}  // namespace

Graph* NewRectGraph(double w, double h, int32_t lt, int32_t lc, int32_t fc)
{
    Graph* graph = NewGraph();
    Graph* rect = AddGRect(graph, 0, 0, w, h, &gd::None);
    PutLineAttrs(rect, lt, lc);
    SetGraphFillColorIndex(rect, fc);
    return graph;
}

// The pick area has the size of the shape but takes no line attributes, and its fill index stays 0
// whatever fill the user picks.
Graph* NewRectPickGraph(double w, double h)
{
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(AddGRect(graph, 0, 0, w, h, &gd::None), 0);
    return graph;
}

// Builds the eight handles as one chain and returns its head, or null if the first could not be
// made. y grows downwards, so downRight lies at (w, h), and each angle points out of the
// rectangle.
Snap* MakeRectSnaps(Snap* existing, double w, double h)
{
    struct Place {
        zname* name;
        double x, y, angle;
        bool active;
    };
    // The order matters: downRight comes first and so becomes the head of the chain that callers
    // get.
    const Place kPlaces[] = {
        {&zn::downRight, w, h, kPi / 4, true},   {&zn::downLeft, 0, h, 3 * kPi / 4, true},
        {&zn::upLeft, 0, 0, 5 * kPi / 4, true},  {&zn::upRight, w, 0, 7 * kPi / 4, true},
        {&zn::right, w, h / 2, 0, false},        {&zn::left, 0, h / 2, kPi, false},
        {&zn::up, w / 2, 0, 3 * kPi / 2, false}, {&zn::down, w / 2, h, kPi / 2, false}};
    BeginSnapReshape(existing);
    SnapperClass* edge = DrawClass("DrawEdge");
    Snap* first = nullptr;
    Snap* prev = nullptr;
    for (const Place& place : kPlaces) {
        prev = NewSnapXY(kDrawPkg, XYClass(), prev, place.x, place.y, place.angle, &zt::NilDraw,
                         place.name);
        // A failure leaves the loop but not the function, so the reshape mode is still closed
        // below and the handles made so far are returned.
        if (!prev) break;
        PutSnapEdgeClass(prev, edge);
        PutSnapShowSymbol(prev, 1);
        // The four side handles are switched off here; they still exist, and RectMoveNeighbors
        // moves what is connected to them.
        if (!place.active) PutSnapActive(prev, 0);
        if (!first) first = prev;
    }
    BeginSnapReshape(nullptr);
    return first;
}

Attach* MakeRectAttaches(Attach* existing, double w, double h)
{
    BeginAttachReshape(existing);
    Attach* centre = AttachPointXY(nullptr, &zn::center, w / 2, h / 2, &zt::Draw);
    if (centre) {
        PutAttachZGroup(centre, &zg::center);
        PutAttachCarry(centre);
    }
    EndAttachReshape();
    // If no attach could be made, the caller keeps the one it passed in, which is null when the
    // class is being built.
    return centre ? centre : existing;
}

SnapperClass* DefRectSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, "Rect", 1, antiAlias, forceFrame,
                                 DrawClass("SurfSelectClass"));
}

// BasicSurf, DrawEdge and XYStretchClass are looked up by name, so they must exist before this
// runs.
void InitRect()
{
    constexpr double w = 0.5, h = 0.32;
    SnapperClass* klass = NewSnapperClass(kDrawPkg, "Rect", DrawClass("BasicSurf"),
                                          NewRectGraph(w, h, 1, 1, 0), NewRectPickGraph(w, h));
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsReshape, &RectReshape);
    SetSlot(klass, kDsAnimatePrototype, &RectAnimatePrototype);
    SetSlot(klass, kDsMoveNeighbors, &RectMoveNeighbors);
    SetSlot(klass, kDsBeginDisplay, &RectBeginDisplay);
    SetSlot(klass, kDsShowMessage, &RectShowMessage);
    SetSlot(klass, kDsFirstDropStretch, &RectFirstDropStretch);
    // Null is passed for both existing chains because the class has none yet; RectReshape later
    // passes those of the object.
    PutClassSnaps(klass, MakeRectSnaps(nullptr, w, h), 0.9, MakeRectAttaches(nullptr, w, h));
    const struct {
        property* symbol;
        double value;
    } kDefaults[] = {{&zcs::width, w},       {&zcs::maxWidth, 100000},  {&zcs::minWidth, 0.01},
                     {&zcs::height, h},      {&zcs::maxHeight, 100000}, {&zcs::minHeight, 0.01},
                     {&zcs::stepWidth, 0.1}, {&zcs::stepHeight, 0.1}};
    for (const auto& d : kDefaults) PutRealProp(klass, d.symbol, d.value);
}
