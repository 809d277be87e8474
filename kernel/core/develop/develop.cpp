#include "kernel/core/develop/develop.h"

#include <cstdio>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/core/grid.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/develop/develop");

namespace {

constexpr int32_t kChartColors[kColorChartCells] = {13, 2,  14, 3,  15, 4,  16, 18, 5,  19,
                                                    21, 6,  22, 24, 7,  25, 34, 33, 35, 38,
                                                    37, 39, 28, 27, 29, 30, 31, 32};
constexpr int32_t kCellWidth = 30, kCellHeight = 20;

}  // namespace

int32_t GetColorChartCell(int32_t i, int32_t* x, int32_t* y)
{
    int32_t cx = 10, cy = 10, runStart = 10;
    for (int32_t k = 0; k < i; k++) {
        if (cx + 35 > 270) {
            cx = 10;
            cy = runStart + 33;
            runStart = cy;
        } else {
            cx += 35;
            cy += 23;
        }
    }
    if (x) *x = cx;
    if (y) *y = cy;
    return i >= 0 && i < kColorChartCells ? kChartColors[i] : 0;
}

int32_t DumpEnums(CurDrawing*)
{
    char path[200];
    mSafeSPrintf(path, "%s/enum_dump", GetHomeDir());
    FILE* file = FOpenStd(path, "w");
    if (!file) return 0;
    DocumentEnum(file);
    return std::fclose(file) == 0;
}

void ShowColorChart(CurDrawing* drawing)
{
    View* view = drawing ? GetCurView() : nullptr;
    if (!view || view->zoom <= 0) return;
    double w = ScreenToModelDist(view, kCellWidth), h = ScreenToModelDist(view, kCellHeight);
    for (int32_t i = 0; i < kColorChartCells; i++) {
        int32_t x = 0, y = 0;
        int32_t color = GetColorChartCell(i, &x, &y);
        DrawViewRect(view, ScreenToModel(view, MakePoint(x, y)), w, h, color, 1, 2);
    }
}
