// Graph benchmarks (not tests): drawing 10,000 simple graphs into a memory bitmap, a pick at one
// point among 10,000 graphs with their bounds cached, and a feature search over 200 graphs with
// intersections, each also at twice and four times the count for its growth. Prints each time
// with its target.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "tests/bench/bench.h"

namespace {

// A simple look: a filled rectangle, a line and a circle.
Graph* Simple(double x, double y)
{
    Graph* g = NewGraphAt(PointValue {x, y}, 0);
    Graph* r = AddGRect(g, 0, 0, 0.4, 0.3, nullptr);
    SetGraphFillColor(r, MakeRgb(200, 50, 50));
    AddGVector(g, 0, 0, 0.4, 0.3, nullptr);
    AddGCircle(g, 0.2, 0.15, 0.1, nullptr);
    return g;
}

}  // namespace

int main()
{
    // 10,000 graphs on a grid of 100 x 100, and for the size ladder up to three more layers of
    // the same grid, each shifted a little: the canvas shows them all.
    constexpr int kCount = 10000;
    std::vector<Graph*> graphs;
    for (int i = 0; i < 4 * kCount; ++i) {
        const double shift = 0.03 * (i / kCount);
        graphs.push_back(Simple((i % 100) * 0.5 + shift, (i / 100 % 100) * 0.4 + shift));
    }

    bench::MemoryCanvas canvas(1000, 800);
    PixWindowRec* px = canvas.Px();

    bench::Ladder(
        "draw 10,000 simple graphs into a memory bitmap", kCount, 5, 50,
        [&](int n) {
            for (int i = 0; i < n; ++i)
                DrawGraph(px, graphs[size_t(i)], PointValue {0, 0}, PointValue {0, 0}, 0, 20, 2,
                          -1);
            GdiFlush();
        },
        1.3, 52);

    std::vector<RectValue> bounds;
    for (Graph* g : graphs)
        bounds.push_back(GetGraphBoundsAt(g, PointValue {0, 0}, PointValue {0, 0}, 0, 20));
    PointValue pick {25.1, 20.1};
    PointValue device {pick.x * 20, pick.y * 20};
    int hits = 0;
    bench::Ladder(
        "pick one point among 10,000 graphs (bounds cached)", kCount, 5, 1,
        [&](int n) {
            hits = 0;
            for (int i = 0; i < n; ++i)
                if (IsPointInRect(device, bounds[size_t(i)]) &&
                    IsGraphHit(graphs[size_t(i)], pick, PointValue {0, 0}, PointValue {0, 0}, 0,
                               20))
                    ++hits;
        },
        1.3, 52);

    FeatureFilter* record = NewFeatureFilter();
    bench::Ladder(
        "feature search over 200 graphs with intersections", 200, 5, 5,
        [&](int n) {
            DeleteFeatureFilter(record);
            record = NewFeatureFilter();
            InitFeatureFilter(record, PointValue {2.1, 0.2}, 1.0, nullptr, PointValue {0, 0});
            record->flags |= 0x40;
            for (int i = 0; i < n; ++i)
                CollectGraphFeatures(graphs[size_t(i)], PointValue {0, 0}, PointValue {0, 0}, 0, 1,
                                     graphs[size_t(i)], record);
            OfferFeatureIntersections(record);
        },
        1.3, 52);
    printf("(%d hits at 40,000, best kind %d, %d features at 800)\n", hits, record->bestKind,
           CountFeatures(record));
    DeleteFeatureFilter(record);

    for (Graph* g : graphs) DeleteGraph(g);
    return 0;
}
