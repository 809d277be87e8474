// Widget geometry in pixels, showing and hiding with the subtree, visibility conditions, the
// screen's size and colour depth, and window placements kept among the preferences.
// Not yet: a new width is not handed on to a text field's own sizing (ZrSetTextFieldWidth), nor
// are a tab control's pages sized with it.
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"

#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/rect.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/wgeometry");

namespace {

// Bit 0: the toolbox group holding the widget is shown; bit 1: its owner wants it visible.
constexpr int32_t kGroupShown = 1;
constexpr int32_t kWanted = 2;
std::unordered_map<HWND, int32_t>* gConditions;

bool HasSizeOfClient(ZrWidget w)
{
    int32_t kind = ZrGetWidgetKind(w);
    return kind == ZR_WK_POPUP || kind == ZR_WK_NOTICE;
}

// The corner of the outer rectangle in the parent's (or owner's) client coordinates; (0, 0)
// without a parent.
POINT Corner(ZrWidget w, bool bottomRight)
{
    RECT r = {};
    GetWindowRect(ToHwnd(w), &r);
    HWND parent = GetParent(ToHwnd(w));
    if (!parent) return POINT {};
    POINT p = bottomRight ? POINT {r.right, r.bottom} : POINT {r.left, r.top};
    ScreenToClient(parent, &p);
    return p;
}

SIZE ClientSize(ZrWidget w)
{
    RECT r = {};
    GetClientRect(ToHwnd(w), &r);
    return SIZE {r.right - r.left, r.bottom - r.top};
}

// Popups and Notices are measured by their client area, everything else by the outer rectangle.
SIZE WidgetSize(ZrWidget w)
{
    if (HasSizeOfClient(w)) return ClientSize(w);
    RECT r = {};
    GetWindowRect(ToHwnd(w), &r);
    return SIZE {r.right - r.left, r.bottom - r.top};
}

// A child window already at the place and size asked for is left alone: the platform would
// answer with the same messages and no change, at the price of a round trip to the window server.
bool AlreadyThere(HWND h, int x, int y, int width, int height, UINT flags)
{
    if (!(GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD)) return false;
    HWND parent = GetParent(h);
    RECT r = {};
    if (!parent || !GetWindowRect(h, &r)) return false;
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    const bool place = (flags & SWP_NOMOVE) || (r.left == x && r.top == y);
    const bool size =
        (flags & SWP_NOSIZE) || (r.right - r.left == width && r.bottom - r.top == height);
    return place && size;
}

int MoveSize(ZrWidget w, int x, int y, int width, int height, UINT flags)
{
    if (AlreadyThere(ToHwnd(w), x, y, width, height, flags)) return 1;
    return SetWindowPos(ToHwnd(w), nullptr, x, y, width, height,
                        flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasCondition(HWND h) { return gConditions && gConditions->count(h); }

template <class Action> void ForEachDescendant(ZrWidget w, Action action)
{
    HashSet* set = ZrGatherDescendants(w);
    for (int b = 0; b <= set->mask; b++)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next)
            action(reinterpret_cast<HWND>(link->key));
    DeleteHash(set);
}

// A child window already shown or hidden as asked is left alone, as a place already taken is:
// a page change shows and hides every button of the strip again, each a round trip.
int ShowOrHideChild(HWND h, int command)
{
    const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    if ((style & WS_CHILD) && ((style & WS_VISIBLE) != 0) == (command != SW_HIDE))
        return (style & WS_VISIBLE) != 0;
    return ShowWindow(h, command);
}

int ShowOrHide(ZrWidget w, int command)
{
    if (!w) return 0;
    int32_t kind = ZrGetWidgetKind(w);
    int previous = ShowOrHideChild(ToHwnd(w), command);
    if (kind == ZR_WK_WINDOW || kind == ZR_WK_POPUP) return previous;
    ForEachDescendant(w, [&](HWND child) {
        if (!HasCondition(child)) ShowOrHideChild(child, command);
    });
    return 0;
}

int32_t StoreCondition(ZrWidget w, int32_t set, int32_t clear)
{
    if (!gConditions) gConditions = new std::unordered_map<HWND, int32_t>(8);
    int32_t& mask = (*gConditions)[ToHwnd(w)];
    mask = (mask | set) & ~clear;
    return mask;
}

}  // namespace

// ---- Getters ----

PointValue ZrGetWidgetPos(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetPos");
        return MakePoint(0, 0);
    }
    POINT p = Corner(w, false);
    return MakePoint(p.x, p.y);
}

int32_t ZrGetWidgetX(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetX");
        return 0;
    }
    return Corner(w, false).x;
}

int32_t ZrGetWidgetY(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetY");
        return 0;
    }
    return Corner(w, false).y;
}

int32_t ZrGetWidgetRight(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetRight");
        return 0;
    }
    return Corner(w, true).x;
}

int32_t ZrGetWidgetDown(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetDown");
        return 0;
    }
    return Corner(w, true).y;
}

int32_t ZrGetWidgetClientWidth(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetClientWidth");
        return 0;
    }
    return ClientSize(w).cx;
}

int32_t ZrGetWidgetClientHeight(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetClientHeight");
        return 0;
    }
    return ClientSize(w).cy;
}

int32_t ZrGetWidgetWidth(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetWidth");
        return 0;
    }
    return WidgetSize(w).cx;
}

int32_t ZrGetWidgetHeight(ZrWidget w)
{
    if (!w) {
        ZR_NIL_PTR("ZrGetWidgetHeight");
        return 0;
    }
    return WidgetSize(w).cy;
}

RectValue ZrGetWidgetRect(ZrWidget w)
{
    if (!w) return ZrRectValueFromRect(0, 0, 0, 0);
    RECT r = {};
    GetWindowRect(ToHwnd(w), &r);
    HWND parent = GetParent(ToHwnd(w));
    // An owned top-level window keeps screen coordinates.
    if (parent && (GetWindowLongA(ToHwnd(w), GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return ZrRectValueFromRect(r.left, r.top, r.right, r.bottom);
}

ZrWidget ZrGetParentWidget(ZrWidget w) { return w ? ToWidget(GetParent(ToHwnd(w))) : nullptr; }

int ZrIsWidgetVisible(ZrWidget w)
{
    return w && (GetWindowLongA(ToHwnd(w), GWL_STYLE) & WS_VISIBLE) ? 1 : 0;
}

int ZrIsCursorInWidget(ZrWidget w)
{
    if (!w) return 0;
    POINT p;
    RECT r;
    if (!GetCursorPos(&p) || !GetWindowRect(ToHwnd(w), &r)) return 0;
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom ? 1 : 0;
}

// ---- Setters ----

int ZrSetWidgetPos(ZrWidget w, double x, double y)
{
    if (!w) return 0;
    return MoveSize(w, RoundToInt(x), RoundToInt(y), 0, 0, SWP_NOSIZE);
}

int ZrSetWidgetX(ZrWidget w, double x) { return w ? ZrSetWidgetPos(w, x, ZrGetWidgetY(w)) : 0; }

int ZrSetWidgetXNoRedraw(ZrWidget w, double x, int noRedraw)
{
    if (!w) return 0;
    return MoveSize(w, RoundToInt(x), ZrGetWidgetY(w), 0, 0,
                    SWP_NOSIZE | (noRedraw ? SWP_NOREDRAW : 0));
}

int ZrSetWidgetY(ZrWidget w, double y) { return w ? ZrSetWidgetPos(w, ZrGetWidgetX(w), y) : 0; }

int ZrSetWidgetSize(ZrWidget w, double width, double height)
{
    if (!w) return 0;
    return MoveSize(w, 0, 0, RoundToInt(width), RoundToInt(height), SWP_NOMOVE);
}

// The frame of a Popup or Notice: outer size minus client size.
static SIZE FrameOf(ZrWidget w)
{
    RECT outer = {}, client = {};
    GetWindowRect(ToHwnd(w), &outer);
    GetClientRect(ToHwnd(w), &client);
    return SIZE {(outer.right - outer.left) - client.right,
                 (outer.bottom - outer.top) - client.bottom};
}

// A size as the getters measure it: a Popup or Notice gets its frame added.
static int SetMeasuredSize(ZrWidget w, double width, double height)
{
    if (HasSizeOfClient(w)) {
        SIZE frame = FrameOf(w);
        width += frame.cx;
        height += frame.cy;
    }
    return ZrSetWidgetSize(w, width, height);
}

int ZrSetWidgetWidth(ZrWidget w, double width)
{
    return w ? SetMeasuredSize(w, width, ZrGetWidgetHeight(w)) : 0;
}

int ZrSetWidgetHeight(ZrWidget w, double height)
{
    return w ? SetMeasuredSize(w, ZrGetWidgetWidth(w), height) : 0;
}

int ZrSetWidgetRight(ZrWidget w, int32_t right)
{
    return ZrSetWidgetWidth(w, right - ZrGetWidgetX(w));
}
int ZrSetWidgetDown(ZrWidget w, int32_t down)
{
    return ZrSetWidgetHeight(w, down - ZrGetWidgetY(w));
}

int ZrSetWidgetRect(ZrWidget w, RectValue r)
{
    if (!w) return 0;
    return MoveSize(w, RoundToInt(r.x), RoundToInt(r.y), RoundToInt(r.width), RoundToInt(r.height),
                    0);
}

void ZrPlaceLabelledRow(ZrWidget label, ZrWidget setting, int32_t column, int32_t y)
{
    ZrSetWidgetPos(setting, column, y);
    ZrSetWidgetPos(label, column - 5 - ZrGetWidgetWidth(label),
                   y + ZrGetWidgetHeight(setting) / 2 - ZrGetWidgetHeight(label) / 2);
}

// ---- Showing and painting ----

int ZrShowWidget(ZrWidget w) { return ShowOrHide(w, SW_SHOW); }
int ZrHideWidget(ZrWidget w) { return ShowOrHide(w, SW_HIDE); }

void ZrSetWidgetGroupShown(ZrWidget w)
{
    if (!w) return;
    if (StoreCondition(w, kGroupShown, 0) & kWanted) ZrShowWidget(w);
}

void ZrSetWidgetWanted(ZrWidget w)
{
    if (!w) return;
    if ((StoreCondition(w, kWanted, 0) & (kWanted | kGroupShown)) == (kWanted | kGroupShown))
        ZrShowWidget(w);
}

void ZrClearWidgetGroupShown(ZrWidget w)
{
    if (!w) return;
    StoreCondition(w, 0, kGroupShown);
    ZrHideWidget(w);
}

void ZrClearWidgetWanted(ZrWidget w)
{
    if (!w) return;
    StoreCondition(w, 0, kWanted);
    ZrHideWidget(w);
}

void ZrPutWidgetWanted(ZrWidget w, int flag)
{
    if (flag)
        ZrSetWidgetWanted(w);
    else
        ZrClearWidgetWanted(w);
}

void ZrFreeVisibilityConditions()
{
    delete gConditions;
    gConditions = nullptr;
}

void ZrRestoreWidget(ZrWidget w)
{
    if (w) ShowWindow(ToHwnd(w), SW_RESTORE);
}

void ZrInvalidateWidget(ZrWidget w, int erase)
{
    if (w) InvalidateRect(ToHwnd(w), nullptr, erase ? TRUE : FALSE);
}

void ZrRedrawWidgetTree(ZrWidget w)
{
    if (w)
        RedrawWindow(ToHwnd(w), nullptr, nullptr,
                     RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ZrInvalidateWidgetRect(ZrWidget w, RectValue r)
{
    if (!w) return;
    RECT rect = {static_cast<LONG>(r.x), static_cast<LONG>(r.y), static_cast<LONG>(r.x + r.width),
                 static_cast<LONG>(r.y + r.height)};
    InvalidateRect(ToHwnd(w), &rect, TRUE);
}

void ZrSetWidgetPolygonRegion(ZrWidget w, const PointValue* points, int count)
{
    if (!w) return;
    if (count < 3) {
        SetWindowRgn(ToHwnd(w), nullptr, TRUE);
        return;
    }
    std::vector<POINT> corners(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        corners[static_cast<size_t>(i)] = {static_cast<LONG>(points[i].x),
                                           static_cast<LONG>(points[i].y)};
    HRGN region = CreatePolygonRgn(corners.data(), count, WINDING);
    // The window owns the region once it is set.
    if (region && !SetWindowRgn(ToHwnd(w), region, TRUE)) DeleteObject(region);
}

void ZrFreezeWidget(ZrWidget w, int flag)
{
    if (w) SendMessageA(ToHwnd(w), WM_SETREDRAW, flag ? FALSE : TRUE, 0);
}

void ZrSetMouseCapture(ZrWidget w, int flag)
{
    if (flag && w)
        SetCapture(ToHwnd(w));
    else if (!flag)
        ReleaseCapture();
}

// ---- Screen ----

// ---- Window placement ----

static_assert(sizeof(ZrWindowPlacement) == sizeof(WINDOWPLACEMENT), "the system's layout");

ZrWindowPlacement* ZrNewWindowPlacement() { return new ZrWindowPlacement {}; }
void ZrFreeWindowPlacement(ZrWindowPlacement* p) { delete p; }

int ZrGetWindowPlacement(ZrWidget w, ZrWindowPlacement* p)
{
    p->length = sizeof(WINDOWPLACEMENT);
    return GetWindowPlacement(ToHwnd(w), reinterpret_cast<WINDOWPLACEMENT*>(p));
}

int ZrSetWindowPlacement(ZrWidget w, ZrWindowPlacement* p)
{
    p->length = sizeof(WINDOWPLACEMENT);
    return SetWindowPlacement(ToHwnd(w), reinterpret_cast<WINDOWPLACEMENT*>(p));
}

namespace {
struct PlacementField {
    const char* name;
    int32_t ZrWindowPlacement::*field;
};
// The order in which the fields are written and read.
const PlacementField kPlacementFields[] = {
    {"flags", &ZrWindowPlacement::flags},
    {"showCmd", &ZrWindowPlacement::showCmd},
    {"ptMinPosition.x", &ZrWindowPlacement::minX},
    {"ptMinPosition.y", &ZrWindowPlacement::minY},
    {"ptMaxPosition.x", &ZrWindowPlacement::maxX},
    {"ptMaxPosition.y", &ZrWindowPlacement::maxY},
    {"rcNormalPosition.left", &ZrWindowPlacement::left},
    {"rcNormalPosition.right", &ZrWindowPlacement::right},
    {"rcNormalPosition.top", &ZrWindowPlacement::top},
    {"rcNormalPosition.bottom", &ZrWindowPlacement::bottom},
};
}  // namespace

void ZrSaveWindowPlacement(const char* package, const char* name, const ZrWindowPlacement* p)
{
    for (const auto& f : kPlacementFields) {
        char prefName[100];
        mSafeSPrintf(prefName, "%s/%s", name, f.name);
        PutPrefINT(package, prefName, p->*f.field);
    }
}

int ZrLoadWindowPlacement(const char* package, const char* name, ZrWindowPlacement* p)
{
    int complete = 1;
    for (const auto& f : kPlacementFields) {
        char prefName[100];
        mSafeSPrintf(prefName, "%s/%s", name, f.name);
        if (HasPref(package, prefName))
            p->*f.field = GetPrefINT(package, prefName);
        else
            complete = 0;
    }
    return complete;
}

void ZrShowMaximized(ZrWidget window)
{
    if (window == nullptr) {
        ZR_NIL_PTR("ZrShowMaximized");
        return;
    }
    ShowWindow(ToHwnd(window), SW_SHOWMAXIMIZED);
}

int ZrIsMaximized(ZrWidget window)
{
    if (window == nullptr) {
        ZR_NIL_PTR("ZrIsMaximized");
        return 0;
    }
    return IsZoomed(ToHwnd(window)) != 0;
}

int ZrIsMinimized(ZrWidget window)
{
    if (window == nullptr) {
        ZR_NIL_PTR("ZrIsMinimized");
        return 0;
    }
    return IsIconic(ToHwnd(window)) != 0;
}
