// Slide bars of class zr-slidebar.
#include "kernel/arch/win32/sysdep/widget/slidebar.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"

// Runs splitter windows whose records sit in gBars from creation until WM_DESTROY. A press makes
// Neighbours collect the siblings that touch the bar, and moves pass the pointer's offset through
// Limit, which lets those siblings alter the new edge. During the drag DrawBand only inverts
// screen pixels; the release erases the band and Apply shifts the edges. Limit and Apply use the
// groups Neighbours last stored, so it has to run before them.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/slidebar");

namespace {

struct SlideBarRecord {
    int32_t vertical;
    HWND bar;
    HCURSOR cursor;
    int32_t pressX, pressY;
    // Offset at which the band is now drawn; DrawBand needs the same one again to erase it.
    int32_t offsetX, offsetY;
    int32_t dragging;
    // A press with a neighbour on both sides; moves without one measure nothing.
    int32_t pressed;
    HBRUSH band;
    std::vector<ZrWidget> left, right;
    ~SlideBarRecord()
    {
        if (band) DeleteObject(band);
    }
};

std::unordered_map<HWND, std::unique_ptr<SlideBarRecord>>* gBars;
bool gClassRegistered;

SlideBarRecord* RecordOf(HWND bar)
{
    if (!bar || !gBars) return nullptr;
    auto it = gBars->find(bar);
    return it == gBars->end() ? nullptr : it->second.get();
}

// Makes a 2 by 2 checkerboard brush. Under PATINVERT its white pixels invert the screen and its
// black ones leave it alone. On failure the result is null and DrawBand draws nothing.
HBRUSH CreateBandBrush()
{
    HDC screen = GetDC(nullptr);
    HDC dc = screen ? CreateCompatibleDC(screen) : nullptr;
    HBITMAP bitmap = screen ? CreateCompatibleBitmap(screen, 2, 2) : nullptr;
    HBRUSH brush = nullptr;
    if (dc && bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        SetPixel(dc, 0, 0, RGB(0, 0, 0));
        SetPixel(dc, 1, 1, RGB(0, 0, 0));
        SetPixel(dc, 1, 0, RGB(255, 255, 255));
        SetPixel(dc, 0, 1, RGB(255, 255, 255));
        // The bitmap has to leave the DC before it becomes a brush pattern and is deleted.
        SelectObject(dc, old);
        brush = CreatePatternBrush(bitmap);
    }
    if (!brush) zprintf("CreatePatternBrush failed\n");
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    if (screen) ReleaseDC(nullptr, screen);
    return brush;
}

// Groups siblings by exact edge: for a bar from 100 to 105, a sibling starting at 105 goes right
// and one ending at 100 goes left. A gap of one pixel leaves a sibling out.
int Neighbours(SlideBarRecord& r)
{
    r.left.clear();
    r.right.clear();
    ZrWidget bar = ToWidget(r.bar);
    HWND parent = GetParent(r.bar);
    int barLeft = ZrGetWidgetX(bar), barRight = ZrGetWidgetRight(bar);
    HashSet* below = ZrGatherDescendants(ToWidget(parent));
    for (int b = 0; b <= below->mask; b++)
        for (auto* link = static_cast<HashLink*>(below->buckets[b]); link; link = link->next) {
            ZrWidget child = reinterpret_cast<ZrWidget>(link->key);
            // The set can hold deeper descendants, whose coordinates belong to another parent.
            if (child == bar || GetParent(ToHwnd(child)) != parent) continue;
            if (ZrGetWidgetX(child) == barRight)
                r.right.push_back(child);
            else if (ZrGetWidgetRight(child) == barLeft)
                r.left.push_back(child);
        }
    DeleteHash(below);
    return !r.left.empty() && !r.right.empty();
}

// Asks a neighbour about a new edge; x and cx come back possibly changed.
LRESULT AskPosition(ZrWidget window, WINDOWPOS* pos)
{
    // SendMessageA returns after the neighbour has handled the message, so its changes to pos are
    // ready to read.
    return SendMessageA(ToHwnd(window), WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(pos));
}

// Proposes a as the right edge of a left neighbour. A position left of the neighbour's own left
// edge gives that edge, so the width can't go negative. A nonzero answer accepts a; after zero,
// the possibly altered x and cx decide.
int CheckLeft(ZrWidget window, int a)
{
    WINDOWPOS pos = {};
    pos.x = ZrGetWidgetX(window);
    pos.y = ZrGetWidgetY(window);
    pos.cx = a - pos.x;
    pos.cy = ZrGetWidgetHeight(window);
    if (pos.cx < 0) return pos.x;
    if (AskPosition(window, &pos)) return a;
    return pos.x + pos.cx;
}

// Proposes a as the left edge of a right neighbour, bounded by its right edge. The current width
// is offered, and only x is read back.
int CheckRight(ZrWidget window, int a)
{
    WINDOWPOS pos = {};
    pos.x = a;
    pos.y = ZrGetWidgetY(window);
    pos.cx = ZrGetWidgetWidth(window);
    pos.cy = ZrGetWidgetHeight(window);
    int right = ZrGetWidgetRight(window);
    if (a > right) return right;
    if (AskPosition(window, &pos)) return a;
    return pos.x;
}

// Passes the wanted edge through each left neighbour, then, with the bar's width added, through
// each right one. With the bar at 100, width 5, a left neighbour starting at 40 and dx -80, edge
// 20 becomes 40; if the right side accepts 45, the result is 45 - 5 - 100 = -60.
int Limit(SlideBarRecord& r, int dx)
{
    if (!r.vertical) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return 0;
    }
    ZrWidget bar = ToWidget(r.bar);
    int L = ZrGetWidgetX(bar), W = ZrGetWidgetWidth(bar);
    int pos = L + dx;
    for (ZrWidget n : r.left) pos = CheckLeft(n, pos);
    int posR = pos + W;
    for (ZrWidget n : r.right) posR = CheckRight(n, posR);
    return posR - W - L;
}

// Inverts pixels, so a second call with the same offsets restores the screen, provided the bar
// itself has not moved in between.
void DrawBand(SlideBarRecord& r, int dx, int dy)
{
    if (!r.band) return;
    RECT rect;
    GetWindowRect(r.bar, &rect);
    if (r.vertical)
        OffsetRect(&rect, dx, 0);
    else
        OffsetRect(&rect, 0, dy);
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, r.band);
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Moves the shared edges while the outer ones stay. With the bar's right edge at 105 and dx 20, a
// right neighbour of width 95 goes to x 125, width 75, and still ends at 200.
void Apply(SlideBarRecord& r, int dx)
{
    if (!r.vertical) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return;
    }
    ZrWidget bar = ToWidget(r.bar);
    int barRight = ZrGetWidgetRight(bar);
    for (ZrWidget n : r.left) ZrSetWidgetWidth(n, ZrGetWidgetWidth(n) + dx);
    for (ZrWidget n : r.right) {
        int width = ZrGetWidgetWidth(n);
        ZrSetWidgetX(n, barRight + dx);
        ZrSetWidgetWidth(n, width - dx);
    }
    ZrSetWidgetX(bar, ZrGetWidgetX(bar) + dx);
}

// The casts to short keep the sign: with the mouse captured, positions left of or above the bar
// are negative.
POINT ScreenPoint(HWND hwnd, LPARAM lParam)
{
    POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(hwnd, &p);
    return p;
}

LRESULT BarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SlideBarRecord* r = RecordOf(hwnd);
    bool active = ZrGetMainWindow() && r;
    switch (msg) {
    case WM_DESTROY:
        ZrDeleteFromPxPool(ToWidget(hwnd));
        ZrDeleteChild(ToWidget(hwnd));
        // Frees the record and its brush; r dangles from here on.
        if (gBars) gBars->erase(hwnd);
        break;
    case WM_PAINT:
        if (ZrGetMainWindow() && GetUpdateRect(hwnd, nullptr, FALSE)) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (r) SetCursor(r->cursor);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_LBUTTONDOWN:
        if (!active) return 0;
        SetCapture(hwnd);
        r->pressed = Neighbours(*r);
        if (r->pressed) {
            POINT p = ScreenPoint(hwnd, lParam);
            r->pressX = p.x;
            r->pressY = p.y;
            r->offsetX = r->offsetY = 0;
        }
        return 0;
    case WM_MOUSEMOVE:
        if (!active || !r->pressed) return 0;
        if ((wParam & MK_LBUTTON) && !r->dragging) {
            // Draws the band at offset 0 first, so that the erase at the next change has something
            // to undo.
            DrawBand(*r, r->offsetX, r->offsetY);
            r->dragging = 1;
        }
        if (r->dragging) {
            POINT p = ScreenPoint(hwnd, lParam);
            int dx = Limit(*r, p.x - r->pressX);
            if (dx != r->offsetX) {
                DrawBand(*r, r->offsetX, r->offsetY);
                r->offsetX = dx;
                DrawBand(*r, r->offsetX, r->offsetY);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (!active) return 0;
        if (r->pressed && r->dragging) {
            POINT p = ScreenPoint(hwnd, lParam);
            int dx = Limit(*r, p.x - r->pressX);
            // Erased before Apply: once the bar has moved, the same offsets would invert a
            // different strip.
            DrawBand(*r, r->offsetX, r->offsetY);
            Apply(*r, dx);
        }
        r->dragging = 0;
        r->pressed = 0;
        ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrSlideBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return BarMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

ZrWidget ZrCreateSlideBar(ZrWidget parent, int x, int y, int width, int height, int vertical)
{
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ZrSlideBarWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-slidebar";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    // Messages sent during creation find no record yet, so BarMessage has to cope with a null r.
    HWND bar =
        CreateWindowExA(0, "zr-slidebar", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                        width, height, ToHwnd(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!bar) return nullptr;
    ZrPutChild(parent, ToWidget(bar), "SlideBar", ZR_WK_SLIDE_BAR);
    if (!vertical) ZR_ERROR("ERROR", "%s", "Not yet implemented");
    auto r = std::make_unique<SlideBarRecord>();
    r->vertical = vertical;
    r->bar = bar;
    r->cursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(vertical ? IDC_SIZEWE : IDC_SIZENS));
    r->band = CreateBandBrush();
    if (!gBars) gBars = new std::unordered_map<HWND, std::unique_ptr<SlideBarRecord>>;
    (*gBars)[bar] = std::move(r);
    return ToWidget(bar);
}

// Gathers the neighbours afresh, so it needs no press and follows the present layout. If a
// vertical bar has no neighbours, dx comes back unchanged.
int ZrLimitSlideBarOffset(ZrWidget bar, int dx)
{
    SlideBarRecord* r = RecordOf(ToHwnd(bar));
    if (!r) return 0;
    Neighbours(*r);
    return Limit(*r, dx);
}

int ZrIsSlideBarPressed(ZrWidget bar)
{
    SlideBarRecord* r = RecordOf(ToHwnd(bar));
    return r ? r->pressed : 0;
}

// Deletes the records with their brushes. Bars that still exist then get null from RecordOf and
// ignore the mouse.
void ZrExitSlideBars()
{
    delete gBars;
    gBars = nullptr;
}
