/*
 * Writes the status bar's three parts, sets the drawing canvas's cursor and passes repaint
 * requests on to the view. The price part is shared by two texts kept in separate buffers: the
 * price text and a passing message that covers it. Ending the message shows the kept price text
 * again, while a new price text wipes the message. The scale part gets its text from
 * FormatScaleText.
 */
#include "kernel/core/ui/status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/ui/main/status");

namespace {
char gShown[200] = "";
int32_t gShows = 0;
char gMessage[200] = "";
}  // namespace

void SetPriceStatusText(const char* text)
{
    if (IsPriceCounted())
        mSafeSPrintf(gShown, "%s: %s", GetRs("ZR", "Price"), text ? text : "");
    else
        gShown[0] = 0;
    // Counts the empty text too, so the number rises with each call whether or not prices are
    // counted.
    gShows++;
    // The price takes the part back at once, and a later EndStatusMessage finds no message to end.
    gMessage[0] = 0;
    ZrSetStatusText(kStatusPricePart, gShown);
}

// Points into the static buffer, so the text behind it changes with the next SetPriceStatusText.
const char* GetShownPriceText() { return gShown; }
int32_t CountPriceShows() { return gShows; }

void ShowStatusMessage(const char* text)
{
    // gShown is left alone: it holds the text EndStatusMessage brings back.
    mSafeSPrintf(gMessage, "%s", text ? text : "");
    ZrSetStatusText(kStatusPricePart, gMessage);
}

void EndStatusMessage()
{
    if (!gMessage[0]) return;
    gMessage[0] = 0;
    ZrSetStatusText(kStatusPricePart, gShown);
}

const char* GetShownStatusMessage() { return gMessage; }

char* FormatScaleText(double scale, char* buffer, int size)
{
    if (!buffer || size <= 0) return buffer;
    const char* word = GetRs("ZR", "Scale");
    // The tolerance catches a 1 that arithmetic left slightly below, such as 0.99999999999, which
    // would otherwise be treated as an enlargement.
    if (scale > 1 || std::fabs(scale - 1) < 1e-10) {
        mSafeSPrintfN(buffer, size, "%s: 1:%g", word, scale);
        return buffer;
    }
    // Below 1 the drawing is enlarged: tenths, reduced once by two where both are even.
    int q = 10;
    // Below a twentieth the tenths round to 0; the finest ratio shown is 10:1.
    int r = std::max(1, RoundToInt(scale * 10));
    while (q % 2 == 0 && r % 2 == 0) {
        q /= 2;
        r /= 2;
    }
    mSafeSPrintfN(buffer, size, "%s: %d:%d", word, q, r);
    return buffer;
}

void SetScaleStatusText(double scale)
{
    char text[200];
    ZrSetStatusText(kStatusScalePart, FormatScaleText(scale, text, sizeof text));
}

void PutScaleStatusText(double scale) { SetScaleStatusText(scale); }

void SetPackageStatusText(const char* text)
{
    ZrSetStatusText(kStatusPackagePart, text ? text : "");
}

void SetCanvasCursor(int32_t kind)
{
    if (!IsScreenUpdateEnabled()) return;
    if (ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas"))
        ZrSetWidgetCursor(canvas, static_cast<CursorKind>(kind));
}

void RepaintCanvasArea(ZrWidget widget, RectValue rect, int last)
{
    CanvasWindow* w = FindCanvasWindow(widget);
    View* view = w ? GetWindowView(w) : nullptr;
    if (!view) return;
    RectValue box = ScreenRectToModel(view, MakePoint(rect.x, rect.y), rect.width, rect.height);
    RedrawViewRect(view, box, 0);
    // Earlier areas are left queued, so that a repaint made of several areas is drawn in one go
    // with its last.
    if (last) FlushRedraw(view);
}
