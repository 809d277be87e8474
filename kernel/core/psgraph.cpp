// What the print language's graph operators ask of the graph layer.
#include "kernel/core/psgraph.h"

#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"

namespace {

void DrawForPss(PixWindowRec* px, void* graph, double x, double y, double scale, double rotation,
                int32_t flags)
{
    // The graph's origin lands on (x, y): the view origin sits that far before it.
    PointValue origin {-x / scale, -y / scale};
    DrawGraph(px, static_cast<const Graph*>(graph), origin, PointValue {0, 0}, rotation, scale, 2,
              flags);
}

int BoundsForPss(void* graph, double rotation, double scale, double box[4])
{
    RectValue r = GetGraphBoundsAt(static_cast<const Graph*>(graph), PointValue {0, 0},
                                   PointValue {0, 0}, rotation, scale);
    box[0] = r.x;
    box[1] = r.y;
    box[2] = r.x + r.width;
    box[3] = r.y + r.height;
    return 1;
}

void DeleteForPss(void* graph) { DeleteGraph(static_cast<Graph*>(graph)); }

}  // namespace

void RegisterPssGraphLayer()
{
    PssGraphHooks hooks = {};
    hooks.draw = &DrawForPss;
    hooks.bounds = &BoundsForPss;
    hooks.deleteGraph = &DeleteForPss;
    SetPssGraphHooks(hooks);
}

[[maybe_unused]] static const bool kPssGraphLayerRegistered = (RegisterPssGraphLayer(), true);
