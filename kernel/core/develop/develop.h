// The developer commands of the programming window: a dump of the symbol registry into the
// installation folder, and a chart of the indexed colours drawn into the drawing view.
#pragma once

#include <cstdint>

struct CurDrawing;

constexpr int32_t kColorChartCells = 28;
// The indexed colour of chart cell i and its top-left corner in pixels of the view.
int32_t GetColorChartCell(int32_t i, int32_t* x, int32_t* y);

// "<installation folder>/enum_dump"; 1 when it was written.
int32_t DumpEnums(CurDrawing* drawing);
void ShowColorChart(CurDrawing* drawing);
