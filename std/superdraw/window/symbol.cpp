#include "std/superdraw/window/symbol.h"

#include <algorithm>
#include <cmath>

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "std/superdraw/spdsyms.h"

namespace superdraw {

namespace {

constexpr int32_t kThinWeight = 18;
constexpr int32_t kMaxPanes = 100;
constexpr double kSqrt2 = 1.4142135623730951;

}  // namespace

StraightWindowSymbolParts GetStraightWindowSymbolParts(const StraightWindowSymbolArgs& a)
{
    const double w = a.width, b = a.depth, c = a.jamb, d = a.paneThickness, e = a.paneOffset;
    const double t = b > 0 ? (a.inside ? e : b - e - d) : (a.inside ? -e - d : b + e);
    const double u = b >= 0 ? 1 : -1;
    StraightWindowSymbolParts parts {};
    auto line = [](std::vector<WindowSymbolLine>& to, double x0, double y0, double x1, double y1,
                   int32_t type, int32_t weight) {
        to.push_back({MakePoint(x0, y0), MakePoint(x1, y1), type, weight});
    };
    line(parts.outline, 0, 0, w, 0, a.firstEdgeLineType, a.lineWeight);
    line(parts.outline, w, 0, w, b, a.lineType, a.lineWeight);
    line(parts.outline, 0, b, w, b, a.lineType, a.lineWeight);
    line(parts.outline, 0, 0, 0, b, a.lineType, a.lineWeight);
    line(parts.features, c, 0, c, b, a.lineType, a.lineWeight);
    line(parts.features, w - c, 0, w - c, b, a.lineType, a.lineWeight);
    line(parts.features, c, t + d, w - c, t + d, a.lineType, kThinWeight);
    line(parts.features, c, t, w - c, t, a.lineType, kThinWeight);
    line(parts.features, c + a.sash, t, c + a.sash, t + d, a.lineType, kThinWeight);
    line(parts.features, w - c - a.sash, t, w - c - a.sash, t + d, a.lineType, kThinWeight);
    // A count from a file or a preference may be anything; the glazing bars stay few.
    const int32_t panes = std::min(a.panes, kMaxPanes);
    const double clear = w - 2 * c - 2 * a.sash, x0 = c + a.sash;
    for (int32_t i = 1; i < panes; i++) {
        const double x = i * clear / panes + x0;
        line(parts.features, x - a.mullion / 2, t, x - a.mullion / 2, t + d, a.lineType,
             kThinWeight);
        line(parts.features, x + a.mullion / 2, t, x + a.mullion / 2, t + d, a.lineType,
             kThinWeight);
    }
    parts.mark = a.openingMark;
    if (a.openingMark) {
        const double s = w / 8, h = s * (a.inside ? -u : u) / kSqrt2;
        const PointValue at = MakePoint(w / 2, a.inside ? 0 : b);
        parts.markCorners[0] = at;
        parts.markCorners[1] = MakePoint(at.x + s / 2, at.y + h);
        parts.markCorners[2] = MakePoint(at.x - s / 2, at.y + h);
    }
    return parts;
}

Graph* MakeStraightWindowSymbol(const StraightWindowSymbolArgs& a)
{
    const StraightWindowSymbolParts parts = GetStraightWindowSymbolParts(a);
    Graph* g = NewGraph();
    auto fill = [&a](Graph* sub, const std::vector<WindowSymbolLine>& lines) {
        for (const WindowSymbolLine& l : lines) {
            Graph* v = AddGVector(sub, l.a.x, l.a.y, l.b.x, l.b.y, &gd::None);
            SetGraphLineType(v, l.lineType);
            SetGraphLineWidth(v, l.lineWeight);
            SetGraphLineColor(v, a.colour);
        }
    };
    fill(AddSubGraph(g, 0, 0, 0, &spdgd::BaseShape), parts.outline);
    fill(AddSubGraph(g, 0, 0, 0, &spdgd::FeatureShape), parts.features);
    if (parts.mark) {
        const PointValue at = parts.markCorners[0];
        Graph* path = AddGPath(g, at.x, at.y, 1, &gd::None);
        SetGraphLineType(path, a.lineType);
        SetGraphLineColor(path, a.colour);
        SetGraphFillColor(path, a.colour);
        GPathLineToXY(path, parts.markCorners[1].x - at.x, parts.markCorners[1].y - at.y);
        GPathLineToXY(path, parts.markCorners[2].x - at.x, parts.markCorners[2].y - at.y);
        GPathLineToXY(path, 0, 0);
        EndGPath(path, 1);
    }
    return g;
}

}  // namespace superdraw
