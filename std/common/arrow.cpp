// The arrow graph.
#include "std/common/arrow.h"

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"

// Builds a line along x and a filled head whose path starts at the tip, so length 2 puts its back
// corners at (1, 0.2) and (1, -0.2).
Graph* MakeArrowGraph(double length)
{
    Graph* graph = NewGraph();
    Graph* line = AddGVector(graph, 0, 0, length, 0, &gd::None);
    SetGraphLineWidth(line, 18);
    Graph* head = AddGPath(graph, length, 0, 1, &gd::None);
    GPathMoveToXY(head, 0, 0);
    GPathLineToXY(head, -length / 2, length / 10);
    GPathLineToXY(head, -length / 2, -length / 10);
    EndGPath(head, 1);
    SetGraphFillColorIndex(head, 1);
    return graph;
}
