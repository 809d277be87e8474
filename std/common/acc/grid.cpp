// The grid.
#include "std/common/acc/grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kernel/basic/timer.h"
#include "kernel/class/snapper/centres.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Builds a rectangular field of attach points that other objects can connect to, with its drawing
// and its stretch handles. ReshapeGrid is the centre: it turns width, depth and spacing into point
// counts, then rebuilds the graphs, snaps and attach points from them. The slot functions for
// selection and state changes run the inherited function and end there. Points lie in the grid's
// own frame from (0, 0) upwards, and shrinking the grid first takes off connections at points that
// disappear.
constexpr double kPi = 3.141592653589793;
// The largest allowed size, 100, at a spacing of 1 gives 100 + 1 points. With a finer spacing the
// limit shortens the grid: at 0.1 the points reach 100 * 0.1 = 10.
constexpr int32_t kMaxPoints = 101;

template <class Fn> Fn RectCentre(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "RectCenterClass", slot);
}

Graph* Line(Graph* graph, double x0, double y0, double x1, double y1)
{
    Graph* line = AddGVector(graph, x0, y0, x1, y1, &gd::None);
    SetGraphLineColorIndex(line, 6);
    SetGraphLineWidth(line, 18);
    return line;
}

// One stretch handle in the middle of each side, linked into a list by passing the last one on. cw
// and ch are the extents the points really cover. For 1 by 1, up sits at (0.5, 0) and right at (1,
// 0.5).
Snap* GridSnaps(Snap* previous, double cw, double ch)
{
    if (previous) BeginSnapReshape(previous);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    struct Handle {
        zname* name;
        double x, y, angle;
    } const handles[] = {{&zn::up, cw / 2, 0, 3 * kPi / 2},
                         {&zn::down, cw / 2, ch, kPi / 2},
                         {&zn::left, 0, ch / 2, kPi},
                         {&zn::right, cw, ch / 2, 0}};
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Handle& h : handles) {
        last = NewSnapXY("StdCommon", stretch, last, h.x, h.y, h.angle, nullptr, h.name);
        PutSnapShowSymbol(last, 1);
        if (!first) first = last;
    }
    return previous ? previous : first;
}

int32_t CountAttaches(const Attach* list)
{
    int32_t n = 0;
    for (const Attach* a = list; a; a = a->next) n++;
    return n;
}

// Connections made at points the grid no longer has: the connected snaps lying beyond the new
// extents (in the grid's frame) are taken off.
void DropOuterConnections(Snapper* grid, double cw, double ch)
{
    // The connected objects are collected first, each once, because removing a connection changes
    // the list being walked here.
    std::vector<Snapper*> others;
    for (Connect* c = GetObjConnects(grid) ? GetObjConnects(grid)->next : nullptr; c; c = c->next)
        if (IsAlive(c->other) && std::find(others.begin(), others.end(), c->other) == others.end())
            others.push_back(c->other);
    // Keeps a connection at the very edge from being lost to rounding in the two transformations.
    constexpr double kEps = 1e-6;
    for (Snapper* other : others)
        for (Snap* s = other->snap; s; s = s->next) {
            if (GetSnapConnect(other, s) != grid) continue;
            // From the other object's frame to the plan, then into the grid's frame, so a moved or
            // rotated grid is compared correctly. With three points at spacing 1 the extent is 2:
            // a snap at x = 2 stays, one at x = 4 is taken off.
            const PointValue at = InverseTransformObjPos(grid, TransformObjPos(other, s->p));
            if (at.x <= cw + kEps && at.y <= ch + kEps) continue;
            // Group and angle together pick out the connection belonging to this snap. The loop
            // ends after the removal, since c must not be followed any further.
            for (Connect* c = other->connect ? other->connect->next : nullptr; c; c = c->next)
                if (c->other == grid && c->zgroup == s->saveGroup &&
                    IsConnectAngleEqual(c->angle, s->rot)) {
                    RemoveConnect(other, c);
                    break;
                }
        }
}

Attach* GridAttaches(Snapper* grid, Attach* previous, int32_t nx, int32_t ny, double s)
{
    const int32_t wanted = nx * ny;
    // Narrower in one direction and deeper in the other keeps as many points or more, yet the
    // outer ones of the narrowed side are gone.
    if (previous) DropOuterConnections(grid, (nx - 1) * s, (ny - 1) * s);
    // Going from 12 points to 6, the loop takes five steps to the sixth point and the rest is
    // deleted. Both counts are at least 1, so one point is left to hold the list.
    if (previous && CountAttaches(previous) > wanted) {
        Attach* keep = previous;
        for (int32_t i = 1; i < wanted; i++) keep = keep->next;
        DeleteAttaches(keep->next);
        keep->next = nullptr;
    }
    // Reshaped in place; points beyond the previous ones are appended after the last.
    if (previous) BeginAttachReshape(previous);
    Attach* first = nullptr;
    Attach* last = nullptr;
    // Points run along the depth first, so point (i, j) is number i * ny + j in the list. A change
    // of ny therefore gives existing entries new positions.
    for (int32_t i = 0; i < nx; i++)
        for (int32_t j = 0; j < ny; j++) {
            last = AttachPointXY(last, &zn::none, i * s, j * s, &zt::Draw);
            PutAttachCarry(last);
            if (!first) first = last;
        }
    if (previous) EndAttachReshape();
    return first;
}

void Reshape(Snapper* grid) { ReshapeGrid(grid); }

void Redrawn(Snapper* grid, Snapper* other)
{
    if (auto parent = RectCentre<void (*)(Snapper*, Snapper*)>(kStdSelected)) parent(grid, other);
    ReshapeGrid(grid);
}

void Unselected(Snapper* grid, Snapper* other)
{
    if (auto parent = RectCentre<void (*)(Snapper*, Snapper*)>(kStdDeselected)) parent(grid, other);
    ReshapeGrid(grid);
}

void StateChanged(Snapper* grid)
{
    if (auto parent = RectCentre<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(grid);
    ReshapeGrid(grid);
}

void NoRoom(Snapper*, Snapper*) { }
void NoRoomClear(Snapper*) { }

}  // namespace

// The lower limit also covers a missing or zero spacing, which GridPointCount would otherwise
// divide by.
double GetGridSpacing(const Snapper* grid)
{
    return std::max(GetRealPropOrZero(grid, &StdCommonProp::GridDist), 0.01);
}

// Both ends count, hence the + 1: a length of 3.4 at spacing 1 rounds to 3 steps and gives 4
// points. A length of 0.3 gives a single point, and 250 is cut to 101.
int32_t GridPointCount(double length, double spacing)
{
    return std::clamp(RoundToInt(length / spacing) + 1, 1, kMaxPoints);
}

Graph* GridGraph(int32_t nx, int32_t ny, double s)
{
    const double ch = (ny - 1) * s;
    Graph* graph = NewGraph();
    for (int32_t i = 0; i < nx; i++)
        for (int32_t j = 0; j < ny; j++)
            SetGraphLineColorIndex(
                AddGRect(graph, i * s - 0.02, j * s - 0.02, 0.04, 0.04, &gd::None), 6);
    // The axis cross stands at the corner (0, ch), with arms of 0.4 and arrowheads whose size does
    // not depend on the spacing.
    Line(graph, 0, ch, 0.4, ch);
    Line(graph, 0.4, ch, 0.35, ch - 0.05);
    Line(graph, 0.4, ch, 0.35, ch + 0.05);
    Line(graph, 0, ch, 0, ch - 0.4);
    Line(graph, 0, ch - 0.4, -0.05, ch - 0.35);
    Line(graph, 0, ch - 0.4, 0.05, ch - 0.35);
    return graph;
}

// Follows the layout of GridGraph with larger areas: squares of 0.2 around points drawn at 0.04,
// and two rectangles over the arms of the axis cross.
Graph* GridPickGraph(int32_t nx, int32_t ny, double s)
{
    const double ch = (ny - 1) * s;
    Graph* graph = NewGraph();
    for (int32_t i = 0; i < nx; i++)
        for (int32_t j = 0; j < ny; j++)
            AddGRect(graph, i * s - 0.1, j * s - 0.1, 0.2, 0.2, &gd::None);
    AddGRect(graph, 0, ch - 0.1, 0.4, 0.2, &gd::None);
    AddGRect(graph, -0.1, ch - 0.4, 0.2, 0.4, &gd::None);
    return graph;
}

void ReshapeGrid(Snapper* grid)
{
    const double s = GetGridSpacing(grid);
    const int32_t nx = GridPointCount(GetRealPropOrZero(grid, &zcs::width), s);
    const int32_t ny = GridPointCount(GetRealPropOrZero(grid, &zcs::depth), s);
    // Taken out before the shape changes and put back at the end, so the kernel's grid does not
    // keep the object under its old extent.
    FlushGridObj(grid);
    PutObjGraphs(grid, GridGraph(nx, ny, s), GridPickGraph(nx, ny, s));
    // Uses the extent of the points and not the set width: a width of 3.4 at spacing 1 puts the
    // right handle at 3.
    GridSnaps(grid->snap, (nx - 1) * s, (ny - 1) * s);
    Attach* attaches = GridAttaches(grid, grid->attach, nx, ny, s);
    // An existing list was reshaped in place and is still attached; only a grid without one needs
    // the new list handed over.
    if (!grid->attach) PutObjAttaches(grid, attaches);
    InvalidateBoundBox(grid);
    PutInGrid(grid);
}

// The toolbox picture: three rows of points, larger than a grid's, with its axis cross.
Graph* GridToolboxShape(Snapper*)
{
    // Points lie at 0, 0.35 and 0.7, so the cross at (0, 0.7) sits at the same corner as in
    // GridGraph.
    Graph* graph = NewGraph();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Graph* point = AddGRect(graph, i * 0.35 - 0.04, j * 0.35 - 0.04, 0.08, 0.08, &gd::None);
            SetGraphFillColorIndex(point, 6);
            SetGraphLineColorIndex(point, 6);
        }
    for (auto [x0, y0, x1, y1] : {std::array<double, 4> {0, 0.7, 0.4, 0.7},
                                  {0.4, 0.7, 0.34, 0.64},
                                  {0.4, 0.7, 0.34, 0.76},
                                  {0, 0.7, 0, 0.3},
                                  {0, 0.3, -0.06, 0.36},
                                  {0, 0.3, 0.06, 0.36}}) {
        Graph* line = AddGVector(graph, x0, y0, x1, y1, &gd::None);
        SetGraphLineColorIndex(line, 6);
        SetGraphLineWidth(line, 18);
    }
    return graph;
}

void InitGridClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    // Two by two points at spacing 1 match the default width, depth and spacing of 1 set below;
    // keep them in step, as well as the class snaps and attach points.
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "Grid", parent, GridGraph(2, 2, 1), GridPickGraph(2, 2, 1));
    SetClassOwnGraphs(klass);
    for (auto [symbol, value] : {std::pair<property*, double> {&zcs::width, 1},
                                 {&zcs::depth, 1},
                                 {&StdCommonProp::GridDist, 1},
                                 {&zcs::minWidth, 1},
                                 {&zcs::maxWidth, 100},
                                 {&zcs::stepWidth, 1},
                                 {&zcs::minDepth, 1},
                                 {&zcs::maxDepth, 100},
                                 {&zcs::stepDepth, 1}})
        PutRealProp(klass, symbol, value);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutClassSnaps(klass, GridSnaps(nullptr, 1, 1), 0.9, GridAttaches(nullptr, nullptr, 2, 2, 1));
    SetStdSlot(klass, kStdSelected, &Redrawn);
    SetStdSlot(klass, kStdDeselected, &Unselected);
    RecordSizeStretches(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClearRoom, &NoRoomClear);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
    SetStdSlot(klass, kStdToolboxShape, &GridToolboxShape);
}
