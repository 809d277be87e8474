// Trimmed sequences.
#include "kernel/t3d/trimseq.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/seq.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"

// Collects closed 2D loops as flat count and coordinate lists and passes them to the renderer as
// linear trimming of one primitive. A set is made, filled curve by curve or from graph nodes,
// applied, then freed; each added loop appends one count and its u, v pairs, so both lists must
// grow together. A second path skips the set and sends a sequence of curves whose points are
// already in parameter space.
ZR_SOURCE_NAME("kernel/t3d/trimseq");

namespace {

constexpr double kTiny = 1e-10;

// Snaps values within 1e-10 of a border onto it, so 0.99999999999 becomes exactly 1 and rounding
// noise leaves no sliver along the edge.
double Clamp01(double v)
{
    if (v < 0 || std::fabs(v) < kTiny) return 0;
    if (v > 1 || std::fabs(v - 1) < kTiny) return 1;
    return v;
}

}  // namespace

TrimSet3D* NewTrimSet3D(int32_t capacity)
{
    auto* set = static_cast<TrimSet3D*>(std::calloc(1, sizeof(TrimSet3D)));
    set->counts = NewSeq(std::max(capacity, 1));
    set->coords = NewFSeq(std::max(2 * capacity, 2));
    return set;
}

void FreeTrimSet3D(TrimSet3D* set)
{
    if (!set) return;
    DeleteSeq(set->counts);
    DeleteSeq(set->coords);
    std::free(set);
}

// Works on the curve in place: a caller that keeps it gets it back reversed, closed and
// normalised. Points turn about the origin, are divided by width and height (neither may be zero),
// are swapped if asked, then shifted. With angle 0, width 4, height 2 and offsetU 1, the point (2,
// 1) becomes (0.75, 0.5), or (0.5, 0.75) with swap.
void AddTrimCurve3D(TrimSet3D* set, Curve* curve, double offsetU, double offsetV, double angle,
                    int32_t reverse, int32_t freeCurve, int32_t keepOpen, double width,
                    double height, int32_t swap)
{
    if (!set || !curve) return;
    if (reverse) ReverseCurve(curve);
    int n = CurvePointCount(curve);
    if (!keepOpen && n > 0) {
        PointValue first = GetCurveFirstPoint(curve), last = GetCurveLastPoint(curve);
        if (std::fabs(last.x - first.x) >= kTiny || std::fabs(last.y - first.y) >= kTiny)
            AddCurvePoint(curve, first.x, first.y);
    }
    // Counted again because closing the loop may have added a point.
    n = CurvePointCount(curve);
    AppendSeq(set->counts, n);
    for (int i = 0; i < n; ++i) {
        CurvePoint* p = GetCurvePoint(curve, i);
        PointValue q = TransformPoint(PointValue {p->x, p->y}, PointValue {0, 0}, angle);
        double u = q.x / width, v = q.y / height;
        double du = offsetU / width, dv = offsetV / height;
        if (swap) {
            std::swap(u, v);
            std::swap(du, dv);
        }
        p->x = u + du;
        p->y = v + dv;
        AppendFSeq(set->coords, p->x);
        AppendFSeq(set->coords, p->y);
    }
    set->count += 1;
    if (freeCurve) DeleteCurve(curve);
}

void AddTrimGraph3D(TrimSet3D* set, Graph* graph, EnumSym id, double offsetU, double offsetV,
                    double angle, int32_t reverse, int32_t deleteGraph, int32_t keepOpen,
                    double width, double height, int32_t swap, double arcRes)
{
    Graph* node = graph ? FindGraphById(graph, id) : nullptr;
    if (!node) {
        ZR_ERROR("ERROR", "no such gid in graph (%s)", FindEnumNameOr(id, "?"));
    } else {
        // The curve is made for this call, so the 1 for freeCurve hands it over to be deleted
        // there.
        AddTrimCurve3D(set, NewCurveFromGraph(node, arcRes), offsetU, offsetV, angle, reverse, 1,
                       keepOpen, width, height, swap);
    }
    if (deleteGraph && graph) DeleteGraph(graph);
}

void ApplyTrimSet3D(Obj3D primitive, const TrimSet3D* set)
{
    if (!set || set->count <= 0) return;
    std::vector<uint32_t> counts;
    for (int i = set->counts->first; i <= set->counts->last; ++i)
        counts.push_back(uint32_t(set->counts->cells[i]));
    std::vector<double> uv(set->coords->cells + set->coords->first,
                           set->coords->cells + set->coords->last + 1);
    LW_CALL(LiPrimitiveLinearTrimming, primitive, uint32_t(set->count), counts.data(), uv.data());
}

void TrimPrimWithCurves3D(Obj3D primitive, pseq* curves, int32_t clamp)
{
    if (!curves) return;
    if (clamp) {
        // Runs backwards so that a removal does not shift the curves still to be visited.
        for (int i = curves->last; i >= curves->first; --i) {
            auto* curve = static_cast<Curve*>(curves->cells[i]);
            // The inverted start values suit clamped points and make a curve without points
            // measure -1 wide, so it is removed too. A curve spanning x 1.2 to 1.5 clamps to width
            // 0 and goes the same way.
            double minX = 1, maxX = 0, minY = 1, maxY = 0;
            for (int k = 0; k < CurvePointCount(curve); ++k) {
                CurvePoint* p = GetCurvePoint(curve, k);
                p->x = Clamp01(p->x);
                p->y = Clamp01(p->y);
                minX = std::min(minX, p->x);
                maxX = std::max(maxX, p->x);
                minY = std::min(minY, p->y);
                maxY = std::max(maxY, p->y);
            }
            if (maxX - minX < kTiny || maxY - minY < kTiny) RemovePSeqAt(curves, i);
        }
    }
    if (CountSeq(curves) == 0) return;
    std::vector<uint32_t> counts;
    std::vector<double> xy;
    for (int i = curves->first; i <= curves->last; ++i) {
        auto* curve = static_cast<Curve*>(curves->cells[i]);
        counts.push_back(uint32_t(CurvePointCount(curve)));
        for (int k = 0; k < CurvePointCount(curve); ++k) {
            xy.push_back(GetCurvePoint(curve, k)->x);
            xy.push_back(GetCurvePoint(curve, k)->y);
        }
    }
    LW_CALL(LiPrimitiveLinearTrimming, primitive, uint32_t(counts.size()), counts.data(),
            xy.data());
}
