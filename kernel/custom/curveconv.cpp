// Curve conversions and graph outline tools.
#include "kernel/custom/curveconv.h"

#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

ZR_SOURCE_NAME("kernel/custom/curveconv");

namespace {

CurveMeshHooks gMesh {};

// Outlines for the collision tests are always flattened this finely.
constexpr double kOutlineArcRes = 0.01;

bool HaveMeshLayer()
{
    if (gMesh.polygonMesh && gMesh.addPolygonVertex && gMesh.reversePolygon &&
        gMesh.extrudePolygonMesh)
        return true;
    ZR_ERROR("ERROR", "no 3D layer to make a mesh of a curve");
    return false;
}

PointValue PointAt(const pseq* s, int i) { return *static_cast<const PointValue*>(GetPSeq(s, i)); }

double Cross(PointValue a, PointValue b) { return a.x * b.y - a.y * b.x; }

// Whether two segments meet, ends included. The parallel test and the parameter ranges are
// relative to the segments' own lengths, so that outlines of any size are judged alike; parallel
// and zero-length segments never cross.
bool SegmentsMeet(PointValue a0, PointValue a1, PointValue b0, PointValue b1)
{
    PointValue d1 {a1.x - a0.x, a1.y - a0.y};
    PointValue d2 {b1.x - b0.x, b1.y - b0.y};
    double den = Cross(d1, d2);
    double scale = std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y);
    if (!(std::fabs(den) > 1e-10 * scale)) return false;
    PointValue w {b0.x - a0.x, b0.y - a0.y};
    double t = Cross(w, d2) / den;
    double u = Cross(w, d1) / den;
    constexpr double tol = 1e-10;
    return t >= -tol && t <= 1 + tol && u >= -tol && u <= 1 + tol;
}

// The graph layer's position setter: only nodes that carry a position of their own.
bool SetGraphNodePos(Graph* node, double x, double y)
{
    PointValue p {x, y};
    switch (node->kind) {
    case kGCollection:
        static_cast<GCollection*>(node)->position = p;
        return true;
    case kGPath:
        static_cast<GPath*>(node)->location = p;
        return true;
    case kGText:
        static_cast<GText*>(node)->position = p;
        return true;
    case kGFrame:
        static_cast<GFrame*>(node)->position = p;
        return true;
    case kGPixmap:
        static_cast<GPixmap*>(node)->position = p;
        return true;
    case kGEText:
        static_cast<GEText*>(node)->position = p;
        return true;
    case kGRText:
        static_cast<GRText*>(node)->position = p;
        return true;
    case kGPoint:
        static_cast<GPoint*>(node)->position = p;
        return true;
    case kGFText:
        static_cast<GFText*>(node)->position = p;
        return true;
    default:
        ZR_ERROR("ASSERT", "call inconsistency");
        return false;
    }
}

}  // namespace

void SetCurveMeshHooks(const CurveMeshHooks& hooks) { gMesh = hooks; }

Curve* GetGidCurve(Graph* graph, EnumSym id, double arcRes, int32_t deleteGraph)
{
    Curve* curve = nullptr;
    Graph* node = graph ? FindGraphById(graph, id) : nullptr;
    if (!node)
        ZR_ERROR("ERROR", "no such gid in graph (%s)", FindEnumNameOr(id, "?"));
    else
        curve = NewCurveFromGraph(node, arcRes);
    if (deleteGraph) DeleteGraph(graph);
    return curve;
}

Mesh3D* CurveToPolygonMesh(Curve* curve, int32_t reverse, int32_t deleteCurve)
{
    Mesh3D* mesh = nullptr;
    if (curve && HaveMeshLayer()) {
        if (reverse) ReverseCurve(curve);
        int n = CurvePointCount(curve);
        std::vector<int32_t> indices(static_cast<size_t>(n));
        std::vector<float> vertices(static_cast<size_t>(n) * 3);
        for (int i = 0; i < n; ++i) {
            const CurvePoint* p = GetCurvePoint(curve, i);
            indices[i] = i;
            vertices[3 * i] = static_cast<float>(p->x);
            vertices[3 * i + 1] = static_cast<float>(p->y);
            vertices[3 * i + 2] = 0.0f;
        }
        int32_t counts[1] = {n};
        mesh = gMesh.polygonMesh(1, counts, indices.data(), vertices.data());
    }
    if (deleteCurve) DeleteCurve(curve);
    return mesh;
}

Mesh3D* GetGidPolygonMesh(Graph* graph, EnumSym id, double arcRes, int32_t reverse,
                          int32_t deleteGraph)
{
    Mesh3D* mesh = nullptr;
    Graph* node = graph ? FindGraphById(graph, id) : nullptr;
    if (!node)
        ZR_ERROR("ERROR", "no such gid in graph (%s)", FindEnumNameOr(id, "?"));
    else
        mesh = CurveToPolygonMesh(NewCurveFromGraph(node, arcRes), reverse, 1);
    if (deleteGraph) DeleteGraph(graph);
    return mesh;
}

Mesh3D* CurveToExtrusion(Curve* curve, double height, int32_t reverse, double value,
                         int32_t deleteCurve, int32_t flag1, int32_t flag2, int32_t mode)
{
    if (std::fabs(height) < 1e-10) return CurveToPolygonMesh(curve, reverse, deleteCurve);
    if (!curve || !HaveMeshLayer()) {
        if (deleteCurve) DeleteCurve(curve);
        return nullptr;
    }
    int n = CurvePointCount(curve);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = GetCurvePoint(curve, i);
        gMesh.addPolygonVertex(static_cast<float>(p->x), static_cast<float>(p->y), 0.0f);
    }
    if (deleteCurve) DeleteCurve(curve);
    if (reverse) gMesh.reversePolygon();
    return gMesh.extrudePolygonMesh(0, 0, height, flag1, flag2, value, mode);
}

Mesh3D* GraphToExtrusion(const Graph* node, double arcRes, double height, int32_t reverse,
                         double value, int32_t flag1, int32_t flag2, int32_t mode)
{
    return CurveToExtrusion(NewCurveFromGraph(node, arcRes), height, reverse, value, 1, flag1,
                            flag2, mode);
}

Mesh3D* GetGidExtrusion(Graph* graph, EnumSym id, double arcRes, double height, int32_t reverse,
                        double value, int32_t deleteGraph, int32_t flag1, int32_t flag2,
                        int32_t mode)
{
    Mesh3D* mesh = nullptr;
    Graph* node = graph ? FindGraphById(graph, id) : nullptr;
    if (!node)
        ZR_ERROR("ERROR", "no such gid in graph (%s)", FindEnumNameOr(id, "?"));
    else
        mesh = GraphToExtrusion(node, arcRes, height, reverse, value, flag1, flag2, mode);
    if (deleteGraph) DeleteGraph(graph);
    return mesh;
}

Graph* CurveToPxline(Curve* curve, int32_t deleteCurve)
{
    if (!curve) return nullptr;
    int n = CurvePointCount(curve);
    Graph* node = NewGPxline(n > 0 ? n : 1, &gd::None);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = GetCurvePoint(curve, i);
        AddGPxlinePoint(node, PointValue {p->x, p->y}, i == 0 ? 0 : 1);
    }
    if (deleteCurve) DeleteCurve(curve);
    return node;
}

Graph* CurveToPolygon(Curve* curve, int32_t deleteCurve)
{
    if (!curve) return nullptr;
    int n = CurvePointCount(curve);
    Graph* node = NewGPolygonN(n, &gd::None);
    for (int i = 0; i < n; ++i) {
        const CurvePoint* p = GetCurvePoint(curve, i);
        AddGPolygonPoint(node, PointValue {p->x, p->y});
    }
    if (deleteCurve) DeleteCurve(curve);
    return node;
}

Graph* CurveToGraphNode(Curve* curve, int32_t deleteCurve)
{
    if (!curve) return nullptr;
    return IsCurveClosed(curve) ? CurveToPolygon(curve, deleteCurve)
                                : CurveToPxline(curve, deleteCurve);
}

int32_t GPathOutlinesCross(const Graph* a, PointValue posA, double rotA, const Graph* b,
                           PointValue posB, double rotB)
{
    pseq* sa = GetGPathOutline(a, posA, rotA, 1, kOutlineArcRes);
    pseq* sb = GetGPathOutline(b, posB, rotB, 1, kOutlineArcRes);
    int na = CountSeq(sa), nb = CountSeq(sb);
    int32_t crossed = 0;
    for (int i = 1; i < na && !crossed; ++i) {
        PointValue a0 = PointAt(sa, i - 1), a1 = PointAt(sa, i);
        for (int j = 1; j < nb; ++j) {
            if (SegmentsMeet(a0, a1, PointAt(sb, j - 1), PointAt(sb, j))) {
                crossed = 1;
                break;
            }
        }
    }
    DeletePointSeq(sa);
    DeletePointSeq(sb);
    return crossed;
}

int32_t GPathOutlineHitsGraph(const Graph* a, PointValue posA, double rotA, const Graph* b,
                              PointValue pick, double rotB)
{
    pseq* s = GetGPathOutline(a, posA, rotA, 1, kOutlineArcRes);
    int32_t hit = 0;
    int n = CountSeq(s);
    for (int i = 0; i < n && !hit; ++i)
        hit = IsGraphHit(b, pick, PointValue {0, 0}, PointAt(s, i), rotB, 1) ? 1 : 0;
    DeletePointSeq(s);
    return hit;
}

void AddProjectedRect(Graph* path, double x, double y, double z, double width, double depth,
                      double scale, const ProjectionContext* context)
{
    const double corners[4][2] = {{x, y}, {x + width, y}, {x + width, y + depth}, {x, y + depth}};
    for (int i = 0; i < 4; ++i) {
        PointValue p;
        ProjectPoint(&p, corners[i][0] * scale, corners[i][1] * scale, z * scale, context);
        if (i == 0)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 1);
}

void CenterGraphNodeAt(Snapper* obj, PointValue point, EnumSym id)
{
    Graph* node = obj ? FindGraphById(GetObjGraph(obj), id) : nullptr;
    if (!node || !SetGraphNodePos(node, 0, 0)) return;
    // The box in doubles: the rectangle form keeps its size in floats.
    BoundsBox box = MakeEmptyBox();
    AddGraphBounds(node, PointValue {0, 0}, 0, 1, &box);
    if (box.min.x == HugeCoord) box = BoundsBox {{0, 0}, {0, 0}};
    // The offset stays in the snapper's own axes, so that a turned object centres the same way.
    double cx = box.min.x + (box.max.x - box.min.x) / 2;
    double cy = box.min.y + (box.max.y - box.min.y) / 2;
    SetGraphNodePos(node, point.x - cx, point.y - cy);
}

void PutGidLayer(Snapper* obj, EnumSym id, int32_t layer)
{
    Graph* node = obj ? FindGraphById(GetObjGraph(obj), id) : nullptr;
    if (!node) return;
    SetGraphLayer2(node, layer);
    auto* layers = static_cast<seq*>(GetObjPropOrNil(obj, &zp::GraphLayers2));
    if (!layers || !HasOwnProp(obj, &zp::GraphLayers2)) {
        // A list the class holds belongs to every object of the class: this one gets its own.
        layers = layers ? CopySeq(layers) : NewSeq(4);
        PutObjProp(obj, &zp::GraphLayers2, layers);
    }
    if (!IsInSeq(layers, layer)) AppendSeq(layers, layer);
}
