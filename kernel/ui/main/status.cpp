/*
 * Formats the price and the scale for the status bar, and gives the main window its two canvases
 * together with the handler that repaints them. The last price text stays in a buffer here, so it
 * can be read back after it was shown, while the scale goes out as pending status text without
 * being kept.
 */
#include "kernel/ui/main/status.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/ui/main/status");

namespace {
char gShown[200] = "";
int32_t gShows = 0;
}  // namespace

void ShowPriceInStatusBar(const char* text)
{
    // A null text leaves the label with nothing after the colon.
    mSafeSPrintf(gShown, "%s: %s", GetRs("ZR", "Price"), text ? text : "");
    gShows++;
    ZrSetStatusText(0, gShown);
}

const char* GetShownPriceText() { return gShown; }
int32_t CountPriceShows() { return gShows; }

void PutScaleText(double n)
{
    char text[64];
    std::snprintf(text, sizeof text, "1:%g", n);
    PutStatusText(text);
}

void RepaintCanvasArea(ZrWidget widget, RectValue rect, int last)
{
    CanvasWindow* w = FindCanvasWindow(widget);
    View* view = w ? GetWindowView(w) : nullptr;
    if (!view) return;
    // The damaged area comes in pixels but views are redrawn in model units, hence the conversion
    // through this view.
    RectValue box = ScreenRectToModel(view, MakePoint(rect.x, rect.y), rect.width, rect.height);
    RedrawViewRect(view, box, 0);
    if (last) FlushRedraw(view);
}

void MakeDrawingArea(ZrWidget mainWindow, int toolboxWidth)
{
    if (!mainWindow) return;
    // Width or height 0: the canvas keeps reaching the window's right or bottom edge.
    ZrWidget toolbox = ZrCreateCanvas(mainWindow, 0, 0, toolboxWidth, 0, nullptr, 0, 0,
                                      RepaintCanvasArea, nullptr, nullptr, nullptr, 0, 0);
    // Starts where the fixed-width toolbox ends, so the two never overlap.
    ZrWidget canvas = ZrCreateCanvas(mainWindow, toolboxWidth, 0, 0, 0, nullptr, 0, 1,
                                     RepaintCanvasArea, nullptr, nullptr, nullptr, 0, 0);
    ZrPutWidget("ZR", "Main", "ToolboxControl", toolbox);
    ZrPutWidget("ZR", "Main", "DrawCanvas", canvas);
}
