// Graph benchmarks (not tests): drawing 10,000 simple graphs into a memory bitmap, a pick at one
// point among 10,000 graphs with their bounds cached, and a feature search over 200 graphs with
// intersections. Prints each time with its target.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "tests/bench/bench.h"

namespace {

using bench::Clock;
using bench::Ms;

void Report(const char* name, double ms, double target) { bench::Report(name, ms, target, 52); }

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
    constexpr int kCount = 10000;
    std::vector<Graph*> graphs;
    for (int i = 0; i < kCount; ++i) graphs.push_back(Simple((i % 100) * 0.5, (i / 100) * 0.4));

    bench::MemoryCanvas canvas(1000, 800);
    PixWindowRec* px = canvas.Px();

    auto start = Clock::now();
    for (Graph* g : graphs) DrawGraph(px, g, PointValue {0, 0}, PointValue {0, 0}, 0, 20, 2, -1);
    GdiFlush();
    Report("draw 10,000 simple graphs into a memory bitmap", Ms(start), 50);

    std::vector<RectValue> bounds;
    for (Graph* g : graphs)
        bounds.push_back(GetGraphBoundsAt(g, PointValue {0, 0}, PointValue {0, 0}, 0, 20));
    PointValue pick {25.1, 20.1};
    PointValue device {pick.x * 20, pick.y * 20};
    start = Clock::now();
    int hits = 0;
    for (int i = 0; i < kCount; ++i)
        if (IsPointInRect(device, bounds[i]) &&
            IsGraphHit(graphs[i], pick, PointValue {0, 0}, PointValue {0, 0}, 0, 20))
            ++hits;
    Report("pick one point among 10,000 graphs (bounds cached)", Ms(start), 1);

    FeatureFilter* record = NewFeatureFilter();
    start = Clock::now();
    InitFeatureFilter(record, PointValue {2.1, 0.2}, 1.0, nullptr, PointValue {0, 0});
    record->flags |= 0x40;
    for (int i = 0; i < 200; ++i)
        CollectGraphFeatures(graphs[i], PointValue {0, 0}, PointValue {0, 0}, 0, 1, graphs[i],
                             record);
    OfferFeatureIntersections(record);
    Report("feature search over 200 graphs with intersections", Ms(start), 5);
    printf("(%d hits, best kind %d, %d features)\n", hits, record->bestKind, CountFeatures(record));
    DeleteFeatureFilter(record);

    for (Graph* g : graphs) DeleteGraph(g);
    return 0;
}
