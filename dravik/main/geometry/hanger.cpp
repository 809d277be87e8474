// The clothes hanger and the path band.
#include "dravik/main/geometry/hanger.h"

#include "dravik/main/geometry/face.h"
#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveops.h"

namespace {

// Builds the hanger as graphs, flat or in 2.5D, and turns paths into filled bands. The flat
// version goes through two stages: an outline graph is drawn as paths, then its hanger path is
// split into curves, offset to both sides and refilled as one closed shape, after which the
// temporary outline is deleted. The 2.5D version shares none of that and is put together from
// boxes. The functions that build a graph return a new one and keep no reference to it.
constexpr double kPi = 3.141592653589793;
constexpr double kRail = 0.0035;
constexpr double kHook = 0.019;

// End point and radius are pending attributes that AddGPathArc picks up. They are reset before, so
// nothing left over shapes this arc, and after, so nothing leaks into the next segment.
void ArcTo(Graph* path, double u, double v, double radius)
{
    ResetGPathAttr();
    PutGPathAttrEndPoint(u, v);
    PutGPathAttrRadius(radius);
    AddGPathArc(path);
    ResetGPathAttr();
}

void LineTo(Curve* into, const Curve* from, bool backwards)
{
    const int n = CurvePointCount(from);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = GetCurvePoint(from, backwards ? n - 1 - i : i);
        AddCurvePoint(into, p->x, p->y);
    }
}

}  // namespace

Graph* DravikNewHangerOutlineGraph()
{
    Graph* root = NewGraph();
    Graph* rail = AddGPath(root, 0, 0, 1, &gd::GPath);
    SetGraphLineType(rail, 0);
    GPathMoveToXY(rail, 0, kRail);
    // Two half circles, because an arc whose end equals its start would not define a circle.
    ArcTo(rail, 0, -kRail, kRail);
    ArcTo(rail, 0, kRail, kRail);
    EndGPath(rail, 0);
    Graph* hanger = AddGPath(root, 0, 0, 0, &gd::GPath2);
    SetGraphLineType(hanger, 3);
    // The outline starts at v = 0.05 and ends at v = 0.08 on the same side, so it stays open with
    // a gap of 0.03.
    GPathMoveToXY(hanger, kHook, 0.05);
    GPathLineToXY(hanger, kHook, kHook);
    // The hook's half circle passes over the top of the rail at the origin.
    ArcTo(hanger, -kHook, kHook, -kHook);
    const double points[][2] = {{-kHook, 0.119}, {-0.2025, 0.208}, {-0.2025, 0.227},
                                {0.2025, 0.227}, {0.2025, 0.208},  {kHook, 0.119},
                                {kHook, 0.08}};
    for (const auto& p : points) GPathLineToXY(hanger, p[0], p[1]);
    EndGPath(hanger, 0);
    return root;
}

Graph* DravikNewPathBandGraph(const Graph* path, double width, double arcStep, rgb fill)
{
    if (!path || path->kind != kGPath) return nullptr;
    pseq* curves = SplitGraphGPathIntoCurves(path, PointValue {0, 0}, 0, 1, arcStep);
    Curve* outline = NewCurve(256, arcStep);
    for (int i = curves->first; i <= curves->last; ++i) {
        auto* centre = static_cast<const Curve*>(curves->cells[i]);
        // Each side is offset from its own copy, leaving the centre curve intact for the second
        // offset and for DeleteCurveSeq.
        Curve* left = OffsetCurve(CopyCurve(centre), -width / 2);
        Curve* right = OffsetCurve(CopyCurve(centre), width / 2);
        LineTo(outline, left, false);
        // The right side is added in reverse, so the outline runs out along one side and back
        // along the other instead of crossing itself.
        LineTo(outline, right, true);
        DeleteCurve(left);
        DeleteCurve(right);
    }
    DeleteCurveSeq(curves);
    Graph* band = NewGPath(0, 0, 1, &gd::None);
    SetGraphFillColor(band, fill);
    const int n = CurvePointCount(outline);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = GetCurvePoint(outline, i);
        if (i == 0)
            GPathMoveToXY(band, p->x, p->y);
        else
            GPathLineToXY(band, p->x, p->y);
    }
    EndGPath(band, 1);
    DeleteCurve(outline);
    return band;
}

Graph* DravikNewHangerBandGraph(rgb colour)
{
    Graph* outline = DravikNewHangerOutlineGraph();
    Graph* root = NewGraph();
    // GPath2 picks the hanger and leaves out the rail's circle. Width 0.007 puts 0.0035 on either
    // side of the line, and steps of 10 degrees break the hook's half circle into 18.
    if (Graph* band =
            DravikNewPathBandGraph(FindGraphById(outline, &gd::GPath2), 0.007, kPi / 18, colour))
        AppendGraph(root, band);
    DeleteGraph(outline);
    return root;
}

Graph* DravikNewHanger25DGraph(rgb colour)
{
    // y and z are a rod's starting corner, b and c its extents along them. The rods meet end to
    // end: the uprights run from 0.115 to 0.115 + 0.112 = 0.227, where the bottom bar starts.
    struct Rod {
        double y, z, b, c;
    };
    // Bottom bar, back and front uprights, top bar, hook.
    const Rod rods[] = {{-0.2025, 0.227, 0.405, 0.007},
                        {-0.2025, 0.115, 0.007, 0.112},
                        {0.1955, 0.115, 0.007, 0.112},
                        {-0.2025, 0.108, 0.405, 0.007},
                        {-kRail, 0, 0.007, 0.108}};
    Graph* root = NewGraph();
    for (const Rod& r : rods)
        DravikAddBox(DravikAddGroup(root, &gd::None), -kRail, r.y, r.z, 0.007, r.b, r.c, colour,
                     kDravikNoOutline);
    return root;
}

Graph* DravikNewHangerGraph(int32_t flag, rgb colour)
{
    return flag ? DravikNewHanger25DGraph(colour) : DravikNewHangerBandGraph(colour);
}
