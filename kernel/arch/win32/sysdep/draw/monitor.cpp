// Monitors and their work areas.
#include "kernel/arch/win32/sysdep/draw/monitor.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

namespace {

// Answers monitor questions as RectValue rectangles in virtual-screen pixels, where x and y can be
// negative left of or above the primary monitor. The lookups by rectangle, window or point pick a
// monitor with MONITOR_DEFAULTTONEAREST, so a place off every monitor still gets the closest one.
// They then share one helper, which fills the full and the work rectangle and returns 1, or
// returns 0 and leaves both outputs as they were.
RectValue ToRectValue(const RECT& r)
{
    return RectValue {static_cast<double>(r.left), static_cast<double>(r.top),
                      static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
}

// Either output may be null when the caller wants only the other.
int MonitorRects(HMONITOR monitor, RectValue* monitorOut, RectValue* workOut)
{
    if (monitor == nullptr) return 0;
    MONITORINFO info {};
    // GetMonitorInfoA fails unless the size is set before the call.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return 0;
    if (monitorOut) *monitorOut = ToRectValue(info.rcMonitor);
    if (workOut) *workOut = ToRectValue(info.rcWork);
    return 1;
}

}  // namespace

RectValue ZrGetVirtualScreenRect()
{
    return RectValue {static_cast<double>(GetSystemMetrics(SM_XVIRTUALSCREEN)),
                      static_cast<double>(GetSystemMetrics(SM_YVIRTUALSCREEN)),
                      static_cast<float>(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
                      static_cast<float>(GetSystemMetrics(SM_CYVIRTUALSCREEN))};
}

int ZrGetMonitorRects(const RectValue* rect, RectValue* monitor, RectValue* work)
{
    if (rect == nullptr) return 0;
    RECT r;
    // The casts cut toward zero, so an edge at -0.5 becomes 0, not -1.
    r.left = static_cast<LONG>(rect->x);
    r.top = static_cast<LONG>(rect->y);
    r.right = static_cast<LONG>(rect->x + rect->width);
    r.bottom = static_cast<LONG>(rect->y + rect->height);
    return MonitorRects(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), monitor, work);
}

int ZrGetMonitorRectsOfWidget(ZrWidget widget, RectValue* monitor, RectValue* work)
{
    if (widget == nullptr) return 0;
    RECT r;
    if (!GetWindowRect(ToHwnd(widget), &r)) return 0;
    return MonitorRects(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), monitor, work);
}

int ZrGetMonitorRectsAtPixel(int x, int y, RectValue* monitor, RectValue* work)
{
    POINT p = {x, y};
    return MonitorRects(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), monitor, work);
}

int ZrGetMonitorRectsAt(double x, double y, RectValue* monitor, RectValue* work)
{
    return ZrGetMonitorRectsAtPixel(static_cast<int>(x), static_cast<int>(y), monitor, work);
}

// Shrinks and moves the rectangle in place; on 0 it is unchanged. Size goes first because the
// position tests rely on it: with a work area of 0 to 1920, x 100 and width 2000 become width
// 1920, then x 0.
int ZrFitRectToWorkArea(RectValue* r)
{
    RectValue w;
    if (r == nullptr || !ZrGetMonitorRects(r, nullptr, &w)) return 0;
    if (r->width > w.width) r->width = w.width;
    if (r->height > w.height) r->height = w.height;
    if (r->x < w.x)
        r->x = w.x;
    else if (r->x + r->width > w.x + w.width)
        r->x = w.x + w.width - r->width;
    if (r->y < w.y)
        r->y = w.y;
    else if (r->y + r->height > w.y + w.height)
        r->y = w.y + w.height - r->height;
    return 1;
}
