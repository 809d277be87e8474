// The circle: its left handle at its position and its right handle across, of XYStretchClass;
// seven Draw attaches around and in its middle.
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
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

// Draws and handles a circle whose size is held as a width, the diameter. Its position is the left
// point of the rim, so the centre lies at (r, 0) in local coordinates, and growing the circle
// moves its other points. CircleReshape rebuilds graphs, snaps and attaches from the width, and
// CircleMoveNeighbors moves what is connected by the matching amounts. Those amounts follow from
// the places of the snaps and attaches, so the two must be changed together.
ZR_SOURCE_NAME("std/draw/circle");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSqrt2 = 1.4142135623730951;

intptr_t CircleReshape(Snapper* obj)
{
    double r = GetRealProp(obj, &zcs::width) / 2;
    DrawAttrs a = GetDrawAttrs(obj);
    PutObjGraphs(obj, NewCircleGraph(r, a.lineType, a.lineColor, a.fillColor),
                 NewCirclePickGraph(r));
    MakeCircleSnaps(GetObjSnaps(obj), r);
    MakeCircleAttaches(GetObjAttaches(obj), r);
    InvalidateBoundBox(obj);
    return 0;
}

// Moves the object and rebuilds it by calling CircleReshape itself, not through the slot, so a
// class with another reshape needs its own version.
void CircleAnimatePrototype(Snapper* obj, PointValue p, double angle)
{
    AnimatePosRot(obj, p, angle);
    CircleReshape(obj);
}

void CircleMoveNeighbors(Snapper* obj, PointValue v, double angle, EnumSym)
{
    // In the circle's own axes l.x is the change of width; l.y counts only in the test for no
    // movement.
    PointValue l = GetLocalOffset(obj, v);
    if (std::fabs(l.x) < 1e-10 && std::fabs(l.y) < 1e-10) return;
    // The radius grows by e, half the change of width, and f is the share of e on each axis at 45
    // degrees. With l.x = 0.1, e is 0.05 and f about 0.035, so the right handle moves by 0.1, the
    // centre by 0.05 and the lower right point by (0.085, 0.035).
    double e = l.x / 2;
    double f = e / kSqrt2;
    auto by = [&](double x, double y) { return GetGlobalOffset(obj, MakePoint(x, y)); };
    // The left handle is not among these, as it lies at the object's position, (0, 0) for any
    // width.
    MoveSnapConnected(obj, &zn::right, by(2 * e, 0), angle);
    MoveAttachConnected(obj, &zn::down, by(e, e), angle);
    MoveAttachConnected(obj, &zn::up, by(e, -e), angle);
    MoveAttachConnected(obj, &zn::center, by(e, 0), angle);
    MoveAttachConnected(obj, &zn::downRight, by(e + f, f), angle);
    MoveAttachConnected(obj, &zn::upRight, by(e + f, -f), angle);
    MoveAttachConnected(obj, &zn::downLeft, by(e - f, f), angle);
    MoveAttachConnected(obj, &zn::upLeft, by(e - f, -f), angle);
}

intptr_t CircleBeginDisplay(Snapper* obj)
{
    // RValue and DValue are the names that CircleShowMessage fills, so they have to stay the same
    // in both.
    static const PanelRow kRows[] = {{"R", "CircleStretchR", "RValue", nullptr, nullptr},
                                     {"D", "CircleStretchD", "DValue", nullptr, nullptr}};
    BeginShapePanel(obj, "CircleStretchTabs", kRows, 2);
    return 0;
}

void CircleShowMessage(Snapper* obj)
{
    double d = GetRealProp(obj, &zcs::width);
    if (ShowsShapePanel(obj) && HasDisplay(obj)) {
        SetDisplayFieldDist(obj, "RValue", d / 2);
        SetDisplayFieldDist(obj, "DValue", d);
        InvalidateDisplay(obj);
    }
    char radius[30], diameter[30], text[200];
    FormatShapeDist(radius, d / 2);
    FormatShapeDist(diameter, d);
    mSafeSPrintf(text, "%s %s, %s %s", GetRs(kDrawPkg, "CircleStretchR"), radius,
                 GetRs(kDrawPkg, "CircleStretchD"), diameter);
    PutStatusText(text);
}

Snap* CircleFirstDropStretch(Snapper* obj, PointValue p)
{
    // Both handles must exist for a choice; with one missing no handle is offered for the first
    // drop.
    Snap* left = FindSnap(obj, &zn::left);
    Snap* right = FindSnap(obj, &zn::right);
    return left && right ? PickNearerSnap(obj, p, left, right) : nullptr;
}

}  // namespace

Graph* NewCircleGraph(double r, int32_t lt, int32_t lc, int32_t fc)
{
    Graph* graph = NewGraph();
    Graph* circle = AddGCircle(graph, r, 0, r, &gd::None);
    PutLineAttrs(circle, lt, lc);
    SetGraphFillColorIndex(circle, fc);
    return graph;
}

Graph* NewCirclePickGraph(double r)
{
    Graph* graph = NewGraph();
    AddGCircle(graph, r, 0, r, &gd::None);
    return graph;
}

Snap* MakeCircleSnaps(Snap* existing, double r)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kDrawPkg, "XYStretchClass"));
    SnapperClass* edge = DrawClass("DrawEdge");
    BeginSnapReshape(existing);
    // The right handle is made first and heads the list that is returned; the left one is chained
    // behind it. Their directions, 0 and kPi, point outwards.
    Snap* right = NewSnapXY(kDrawPkg, klass, nullptr, 2 * r, 0, 0, &zt::NilDraw, &zn::right);
    Snap* left = NewSnapXY(kDrawPkg, klass, right, 0, 0, kPi, &zt::NilDraw, &zn::left);
    BeginSnapReshape(nullptr);
    for (Snap* s : {right, left}) {
        if (!s) continue;
        PutSnapEdgeClass(s, edge);
        PutSnapShowSymbol(s, 1);
    }
    return right;
}

Attach* MakeCircleAttaches(Attach* existing, double r)
{
    // At 45 degrees a rim point lies r / sqrt(2) from the centre on each axis. For r = 0.16 a is
    // about 0.113, so the lower right attach is at (0.273, 0.113); y grows downwards.
    const double a = r / kSqrt2;
    const struct {
        zname* name;
        zgroup* group;
        double x, y;
    } kPlaces[] = {{&zn::downRight, &zg::downRight, r + a, a},
                   {&zn::downLeft, &zg::downLeft, r - a, a},
                   {&zn::upLeft, &zg::upLeft, r - a, -a},
                   {&zn::upRight, &zg::upRight, r + a, -a},
                   {&zn::up, &zg::up, r, -r},
                   {&zn::down, &zg::down, r, r},
                   {&zn::center, &zg::center, r, 0}};
    BeginAttachReshape(existing);
    Attach* first = nullptr;
    Attach* prev = nullptr;
    for (const auto& place : kPlaces) {
        Attach* attach = AttachPointXY(prev, place.name, place.x, place.y, &zt::Draw);
        if (!attach) break;
        PutAttachZGroup(attach, place.group);
        PutAttachCarry(attach);
        if (!first) first = attach;
        prev = attach;
    }
    EndAttachReshape();
    // If not even the first attach could be made, the old list is handed back instead of null.
    return first ? first : existing;
}

SnapperClass* DefCircleSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, "Circle", 1, antiAlias, forceFrame,
                                 DrawClass("SurfSelectClass"));
}

void InitCircle()
{
    // This is a diameter; the builders take a radius and so get d / 2, or 0.16, while the width
    // default takes d itself. That way the first reshape gives the same circle.
    constexpr double d = 0.32;
    SnapperClass* klass =
        NewSnapperClass(kDrawPkg, "Circle", DrawClass("BasicSurf"), NewCircleGraph(d / 2, 1, 1, 0),
                        NewCirclePickGraph(d / 2));
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsReshape, &CircleReshape);
    SetSlot(klass, kDsAnimatePrototype, &CircleAnimatePrototype);
    SetSlot(klass, kDsMoveNeighbors, &CircleMoveNeighbors);
    SetSlot(klass, kDsBeginDisplay, &CircleBeginDisplay);
    SetSlot(klass, kDsShowMessage, &CircleShowMessage);
    SetSlot(klass, kDsFirstDropStretch, &CircleFirstDropStretch);
    PutClassSnaps(klass, MakeCircleSnaps(nullptr, d / 2), 0.9, MakeCircleAttaches(nullptr, d / 2));
    const struct {
        property* symbol;
        double value;
    } kDefaults[] = {{&zcs::width, d},        {&zcs::maxWidth, 100000}, {&zcs::minWidth, 0.01},
                     {&zcs::stepWidth, 0.1},  {&zcs::height, d},        {&zcs::maxHeight, 100000},
                     {&zcs::minHeight, 0.01}, {&zcs::stepHeight, 0.1}};
    for (const auto& dflt : kDefaults) PutRealProp(klass, dflt.symbol, dflt.value);
}
