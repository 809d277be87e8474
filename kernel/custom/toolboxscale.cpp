// Toolbox pictures by the screen's width.
#include "kernel/custom/toolboxscale.h"

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/snapper.h"

// Enlarges toolbox graphs by setting a scale: at width 800 the scale is set, at 801 the graph
// comes back untouched, and null stays null.
Graph* ScaleToolboxShapeForScreen(Graph* shape, double scale, int screenWidth)
{
    return shape && screenWidth < 801 ? PutGraphScale(shape, scale) : shape;
}

Graph* ScaleToolboxShapeOnSmallScreen(Graph* shape, double scale)
{
    return ScaleToolboxShapeForScreen(shape, scale, ZrScreenWidth());
}

Graph* ToolboxShapeDoubled(Snapper* obj)
{
    // Scaling a copy leaves the object's own graph unchanged.
    Graph* copy = obj ? CopyGraph(GetObjGraph(obj)) : nullptr;
    return copy ? PutGraphScale(copy, 2.0) : nullptr;
}
