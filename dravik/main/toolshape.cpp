// Toolbox pictures the product's classes share.
#include "dravik/main/toolshape.h"

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

// Returns a new root graph with a doubled copy of the object's graph, or an empty root without an
// object or graph.
Graph* CopyGraphScaled2(Snapper* obj)
{
    Graph* root = NewGraph();
    const Graph* own = obj ? GetObjGraph(obj) : nullptr;
    if (own) AppendGraph(AddSubGraphScaled(root, 0, 0, 0, 2, &gd::None), CopyGraph(own));
    return root;
}
