// The shared pieces of the small series' classes.
#include "dravik/main/seriesclass.h"

#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "kernel/basic/colour.h"
#include "kernel/class/select/select.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/select/single.h"

SnapperClass* DravikSeriesSelect(const char* toolboxPkg, const char* seriesPkg,
                                 const char* className, int32_t layer, int32_t antiAlias,
                                 int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, seriesPkg, className, layer, antiAlias, forceFrame,
                                 GetSingleSelectClass());
}

Graph* DravikMakeRefTextGraph(const char* text, double x, double y, double z)
{
    Graph* graph = NewGraph();
    const double height = DravikGetTextHeight();
    const PointValue p = DravikProjectPoint(x, y, z);
    const RectValue box =
        GetTextRect(MakePoint(0, 0), height, MakeFont(1, 0, 0), text ? text : "", 1, 1);
    const double half = box.width > 0 ? box.width / 2 : 0;
    SetGraphVisible(AddGText(graph, height, text ? text : "", p.x - half, p.y, 1, 0, 0, &gd::Text),
                    0);
    return graph;
}
