#include "std/superdraw/common/refgrid.h"

#include <algorithm>
#include <cmath>

#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

namespace {

const rgb kBlue = MakeRgb(0, 0, 255);
// The grid's last snap graph; the caller does not own it.
Graph* gSnapGraph = nullptr;

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
double Depth(const Snapper* s) { return GetRealPropOrZero(s, &zcs::depth); }

template <class Fn> Fn RectSlot(int32_t slot) { return SpdClassSlot<Fn>(SpdClass("Rect"), slot); }

void AxisRange(double extent, double* from, double* to)
{
    if (extent < -1e-10) {
        *from = extent;
        *to = 0;
    } else {
        *from = 0;
        *to = std::fabs(extent) < 1e-10 ? 0 : extent;
    }
}

// The number of positions along a side; 0 for a side no finite number or beyond the drawing.
int64_t AxisCount(double extent)
{
    if (!std::isfinite(extent) || std::fabs(extent) > 40000) return 0;
    double from = 0, to = 0;
    AxisRange(extent, &from, &to);
    return static_cast<int64_t>(std::floor(to - from + 1e-10)) + 1;
}

// The indices k of the positions from + k lying within [lo, hi], clipped to [0, n).
void IndexRange(double from, int64_t n, double lo, double hi, int64_t* k0, int64_t* k1)
{
    *k0 = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(lo - from - 1e-10)));
    *k1 = std::min<int64_t>(n - 1, static_cast<int64_t>(std::floor(hi - from + 1e-10)));
}

void Refresh(Snapper* shape) { SpdRedrawInPlace(shape); }

intptr_t GridReshape(Snapper* shape)
{
    const double w = Width(shape), d = Depth(shape);
    const int32_t outlined = GetSelectObj() == shape || IsAnimating(shape) ? 1 : 0;
    PutObjGraphs(shape, BuildGridGraph(w, d, outlined, ScaleByViewZoom(0.04)),
                 BuildGridMarkGraph(w, d));
    MakeRectSnaps(GetObjSnaps(shape), w, d, 0);
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

void GridSelect(Snapper* shape, PointValue p)
{
    if (auto fn = RectSlot<void (*)(Snapper*, PointValue)>(kSpdSelect)) fn(shape, p);
    if (IsFullyAlive(shape)) Refresh(shape);
}

void GridDeselected(Snapper* shape)
{
    if (auto fn = RectSlot<void (*)(Snapper*)>(kSpdDeselected)) fn(shape);
    if (IsFullyAlive(shape)) Refresh(shape);
}

intptr_t GridEnter(Snapper* shape, PointValue p, int32_t flag)
{
    SpdReshape(shape);
    auto fn = RectSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

void GridLoaded(Snapper* shape)
{
    if (auto fn = RectSlot<void (*)(Snapper*)>(kSpdLoaded)) fn(shape);
    if (!IsPrinting() && !IsDwgExporting()) PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
}

Graph* GridToolboxShape(Snapper* shape)
{
    auto fn = RectSlot<Graph* (*)(Snapper*)>(kSpdToolboxShape);
    Graph* g = fn ? fn(shape) : NewGraph();
    for (Graph* n = g; n; n = n->next) SetGraphLineColorIndex(n, 6);
    return g;
}

// A print or an export never shows the grid: the rectangle's own slot would show it with the
// line parts.
intptr_t GridDrawingTypeChanged(Snapper* shape)
{
    if (IsPrinting() || IsDwgExporting()) {
        PutZVisible(shape, 0);
        return 0;
    }
    PutZVisible(shape, GetDrawingHelpVisible() ? 1 : 0);
    return SpdReshape(shape);
}

// Only the dots inside the box the shared search asks about: a large grid offers a handful.
Graph* GridFeatureSnapShape(Snapper* shape)
{
    FreeGridSnapGraph();
    gSnapGraph = NewGraph();
    const MinMaxBox b = GetSpdSnapFeature()->searchBox;
    double lx = HugeCoord, ly = HugeCoord, hx = -HugeCoord, hy = -HugeCoord;
    for (PointValue c : {MakePoint(b.minX, b.minY), MakePoint(b.maxX, b.minY),
                         MakePoint(b.minX, b.maxY), MakePoint(b.maxX, b.maxY)}) {
        const PointValue q = RotatePoint(SubPoint(c, shape->p), MakePoint(0, 0), -shape->rot);
        lx = std::min(lx, q.x);
        ly = std::min(ly, q.y);
        hx = std::max(hx, q.x);
        hy = std::max(hy, q.y);
    }
    for (PointValue q :
         GridDotsInBox(Width(shape), Depth(shape), MakeRect(lx, ly, hx - lx, hy - ly)))
        SetGraphVisible(AddGPoint(gSnapGraph, q.x, q.y, &gd::None), 0);
    return gSnapGraph;
}

Graph* GridPickShape(Snapper* shape) { return CopyGraphChain(GetObjGraph2(shape)); }

}  // namespace

std::vector<double> GridAxisPositions(double extent)
{
    std::vector<double> out;
    const int64_t n = AxisCount(extent);
    double from = 0, to = 0;
    AxisRange(extent, &from, &to);
    out.reserve(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; k++) out.push_back(from + static_cast<double>(k));
    return out;
}

int64_t CountGridDots(double width, double depth) { return AxisCount(width) * AxisCount(depth); }

std::vector<PointValue> GridDotsInBox(double width, double depth, RectValue box)
{
    std::vector<PointValue> out;
    const int64_t nx = AxisCount(width), ny = AxisCount(depth);
    if (nx == 0 || ny == 0 || !std::isfinite(box.x) || !std::isfinite(box.y) ||
        !std::isfinite(box.width) || !std::isfinite(box.height))
        return out;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    AxisRange(width, &x0, &x1);
    AxisRange(depth, &y0, &y1);
    int64_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    IndexRange(x0, nx, box.x, box.x + box.width, &i0, &i1);
    IndexRange(y0, ny, box.y, box.y + box.height, &j0, &j1);
    if (i1 < i0 || j1 < j0 || (i1 - i0 + 1) * (j1 - j0 + 1) > kMaxGridDots) return out;
    for (int64_t i = i0; i <= i1; i++)
        for (int64_t j = j0; j <= j1; j++)
            out.push_back(MakePoint(x0 + static_cast<double>(i), y0 + static_cast<double>(j)));
    return out;
}

Graph* BuildGridMarkGraph(double w, double d)
{
    Graph* g = NewGraph();
    AddGRect(g, w - w / 25, d / 2 - d / 50, w / 25, d / 25, &gd::None);
    return g;
}

Graph* BuildGridGraph(double w, double d, int32_t outlined, double dotRadius)
{
    Graph* g = NewGraph();
    if (outlined) {
        SetGraphLineColor(AddGRect(g, 0, 0, w, d, &gd::None), kBlue);
    } else {
        Graph* mark = AddGRect(g, w - w / 25, d / 2 - d / 50, w / 25, d / 25, &gd::None);
        SetGraphLineType(mark, 7);
        SetGraphLineColor(mark, kBlue);
    }
    if (CountGridDots(w, d) > kMaxGridDots) return g;
    const std::vector<double> xs = GridAxisPositions(w), ys = GridAxisPositions(d);
    for (double x : xs)
        for (double y : ys) {
            Graph* dot = AddGCircle(g, x, y, dotRadius, &gd::None);
            SetGraphLineColor(dot, kBlue);
            SetGraphFillColor(dot, kBlue);
        }
    return g;
}

void FreeGridSnapGraph()
{
    if (gSnapGraph) DeleteGraph(gSnapGraph);
    gSnapGraph = nullptr;
}

void InitReferencePointGrid()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "ReferencePointGrid", SpdClass("Rect"),
                                          BuildGridGraph(1, 1, 0, 0.04), BuildGridMarkGraph(1, 1));
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeRectSnaps(nullptr, 1, 1, 0), 0.9, nullptr);
    PutRealProp(klass, &zcs::width, 1);
    PutRealProp(klass, &zcs::depth, 1);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    SpdSetSlot(klass, kSpdSelect, &GridSelect);
    SpdSetSlot(klass, kSpdDeselected, &GridDeselected);
    SpdSetSlot(klass, kSpdEnter, &GridEnter);
    SpdSetSlot(klass, kSpdLoaded, &GridLoaded);
    SpdSetSlot(klass, kSpdToolboxShape, &GridToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &GridReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &GridDrawingTypeChanged);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &GridFeatureSnapShape);
    SpdSetSlot(klass, kSpdPickShape, &GridPickShape);
}
