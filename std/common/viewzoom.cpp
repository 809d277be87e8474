/*
 * Scales a size by the output in force at the call: 0.1 gives 0.2 at a scale of 100.
 */
#include "std/common/viewzoom.h"

#include "kernel/core/develop/displayflags.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"

double ScaleByViewZoom(double size)
{
    double n = 0.0;
    if (IsPrinting() || IsDwgExporting()) {
        n = GetPrintZoom();
    } else if (View* view = GetCurView()) {
        n = GetViewScale(view);
    }
    return size / 50 * n;
}
