// What the classes of the small series (the free-standing and the compact series) share: the
// toolbox entry of a class on a page and the hidden reference text their elevations carry above
// their fronts.
#pragma once

#include <cstdint>

struct Graph;
struct SnapperClass;

// The entry of the series' class on the toolbox page: its select class "_<Class>Select" of the
// page, its caption "<Class>Label" and information "<Class>Info", new objects on the layer.
SnapperClass* DravikSeriesSelect(const char* toolboxPkg, const char* seriesPkg,
                                 const char* className, int32_t layer, int32_t antiAlias,
                                 int32_t forceFrame);
// The text in Arial at the product's text height, centred on the drawing of the model point
// (x, y, z) under the shared projection at rest; hidden, as the elevations show it by their own
// display.
Graph* DravikMakeRefTextGraph(const char* text, double x, double y, double z);
