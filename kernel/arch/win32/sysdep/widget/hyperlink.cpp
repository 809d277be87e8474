// Hyperlinks and shell opens.
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"

#include <shellapi.h>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"

// Builds a hyperlink as a container panel holding a label and a subclassed "button" window, paints
// the link as underlined text and opens its target on a click or when the space bar is released. A
// record per panel in gLinks holds the texts, the target and the present colour, and the link
// window reaches it through its parent. Messages enter at ZrHyperLinkProc and are decided in
// LinkMessage; what that does not answer goes on to the button class's own procedure. The map is
// made on demand and freed when the last link is destroyed.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/hyperlink");

namespace {

// Keyed by the panel, not by the link window. The map owns the records, so a pointer from
// ZrGetHyperLinkInfo ends with the link window's WM_DESTROY.
std::unordered_map<HWND, std::unique_ptr<HyperLinkInfo>>* gLinks;
HFONT gLinkFont;
// The button class's procedure from before the subclassing, shared by the links; LinkMessage falls
// through to it.
WNDPROC gButtonProc;

HyperLinkInfo* InfoOfLink(HWND link)
{
    return link ? ZrGetHyperLinkInfo(ToWidget(GetParent(link))) : nullptr;
}

int Paint(HWND link)
{
    HyperLinkInfo* info = InfoOfLink(link);
    if (!info) return 1;
    PAINTSTRUCT ps;
    // With an update region pending, BeginPaint validates it; without one the link is drawn
    // through a plain window context. The flag also picks the matching release at the end.
    bool painting = GetUpdateRect(link, nullptr, FALSE);
    HDC dc = painting ? BeginPaint(link, &ps) : GetDC(link);
    RECT client;
    GetClientRect(link, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, gLinkFont);
    SetBkMode(dc, TRANSPARENT);
    SIZE size = {};
    GetTextExtentPoint32A(dc, info->link.c_str(), int(info->link.size()), &size);
    // Centres the text. A text of 80 x 13 has a window of 92 x 21 (12 and 8 more), so it starts at
    // 46 - 40 = 6 and 10 - 6 = 4.
    int x = client.right / 2 - size.cx / 2, y = client.bottom / 2 - size.cy / 2;
    COLORREF colour = info->colour & 0xFFFFFF;
    // A disabled link looks engraved: a highlight copy one pixel right and down goes first, then
    // the shadow-coloured text over it. The other order would put the highlight on top.
    if (!IsWindowEnabled(link)) {
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        TextOutA(dc, x + 1, y + 1, info->link.c_str(), int(info->link.size()));
        colour = GetSysColor(COLOR_BTNSHADOW);
    }
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, info->link.c_str(), int(info->link.size()));
    SelectObject(dc, old);
    if (painting)
        EndPaint(link, &ps);
    else
        ReleaseDC(link, dc);
    return 0;
}

LRESULT LinkMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    switch (msg) {
    case WM_KEYDOWN:
        ZrNoteModifierKey(w, int(wParam), lParam, 1);
        // The space bar, like the mouse button, only shows the pressed colour on the way down; the
        // target opens on release, so a key held down and repeating opens nothing.
        if (wParam == VK_SPACE) {
            ZrSetHyperLinkColor(w, kHyperLinkPressed);
            return 0;
        }
        break;
    case WM_KEYUP:
        ZrNoteModifierKey(w, int(wParam), lParam, 0);
        if (wParam == VK_SPACE) {
            ZrOpenHyperLink(w);
            ZrSetHyperLinkColor(w, kHyperLinkNormal);
            return 0;
        }
        break;
    case WM_CHAR:
        // Tab, Enter and Escape are used up here, so Enter on a link presses the popup's default
        // button and does not open the link.
        if (ZrDialogKey(w, int(wParam))) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ZrSetHyperLinkColor(w, kHyperLinkPressed);
        return 0;
    case WM_LBUTTONUP:
        ZrSetHyperLinkColor(w, kHyperLinkNormal);
        return ZrOpenHyperLink(w);
    case WM_SETCURSOR:
        ZrSetWidgetCursor(w, ZR_CURSOR_HYPERLINK_HAND);
        return 0;
    case WM_PAINT:
        return Paint(hwnd);
    case WM_ENABLE:
        // The disabled look is drawn differently, so a change of state needs a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        ZrNotePopupFocus(w);
        break;
    case WM_DESTROY:
        // GetParent still gives the panel here, and the panel is the record's key. The map may
        // already be gone if ZrFreeHyperLinks ran before the window was destroyed.
        if (gLinks) {
            gLinks->erase(GetParent(hwnd));
            if (gLinks->empty()) ZrFreeHyperLinks();
        }
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        break;
    }
    return CallWindowProcA(gButtonProc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrHyperLinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return LinkMessage(hwnd, msg, wParam, lParam); });
}

}  // namespace

void ZrInitHyperLinks()
{
    if (!gLinks) gLinks = new std::unordered_map<HWND, std::unique_ptr<HyperLinkInfo>>;
}

void ZrFreeHyperLinks()
{
    delete gLinks;
    // Null tells lookups and a late WM_DESTROY that no records are left, and lets ZrInitHyperLinks
    // make a new map.
    gLinks = nullptr;
}

ZrWidget ZrCreateHyperLink(ZrWidget parent, int x, int y, const char* label, const char* link,
                           const char* target, int bold, int below)
{
    // The 10 x 10 size is provisional; the panel is fitted to its contents at the end.
    ZrWidget panel =
        ZrCreateContainerWidget(parent, nullptr, x, y, 10, 10, ZR_WK_HYPERLINK, nullptr);
    if (!panel) return nullptr;
    if (!label) label = "";
    if (!link) link = "";
    ZrWidget text = ZrCreateFittedMessageEx(panel, 0, 1, label, bold, nullptr);
    int lw = ZrGetWidgetWidth(text), lh = ZrGetWidgetHeight(text);
    int lx = below ? 3 : lw + 3, ly = below ? lh + 3 : 1;
    // Made once, with the first link, and shared by the later ones.
    if (!gLinkFont) {
        LOGFONTA lf = {};
        GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        gLinkFont = CreateFontIndirectA(&lf);
    }
    HDC dc = GetDC(ToHwnd(panel));
    HGDIOBJ old = SelectObject(dc, gLinkFont);
    SIZE size = {};
    // Measured in the same font Paint draws with, so the window made from this size holds the
    // text.
    GetTextExtentPoint32A(dc, link, int(strlen(link)), &size);
    SelectObject(dc, old);
    ReleaseDC(ToHwnd(panel), dc);
    int width = size.cx + 12, height = size.cy + 8;
    HWND button = CreateWindowExA(0, "button", link, WS_CHILD | WS_VISIBLE, lx, ly, width, height,
                                  ToHwnd(panel), nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrInitHyperLinks();
    auto info = std::make_unique<HyperLinkInfo>();
    info->label = label;
    info->link = link;
    info->target = target ? target : "";
    info->colour = kHyperLinkNormal;
    (*gLinks)[ToHwnd(panel)] = std::move(info);
    ZrPutChild(panel, ToWidget(button), "HyperLink", ZR_WK_HYPERLINK);
    ZrSetSysFont(ToWidget(button), 0);
    // The record is already in the map, so the new procedure finds it from its first message. If
    // the window had this procedure before, gButtonProc stays as it is: storing ZrHyperLinkProc
    // there would make the fall-through call itself without end.
    WNDPROC previous = ZrReplaceWndProc(button, ZrHyperLinkProc);
    if (previous != ZrHyperLinkProc) gButtonProc = previous;
    ZrSetWidgetPos(text, 0, ly - (lh - height) / 2);
    RECT a = {0, ly - (lh - height) / 2, lw, ly - (lh - height) / 2 + lh};
    RECT b = {lx, ly, lx + width, ly + height};
    RECT u;
    UnionRect(&u, &a, &b);
    // With a 60 x 13 label at (0, 5) and a 92 x 21 link at (63, 1), the union is 155 x 21 and the
    // panel becomes 157 x 23.
    SetWindowPos(ToHwnd(panel), nullptr, 0, 0, u.right - u.left + 2, u.bottom - u.top + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return panel;
}

HyperLinkInfo* ZrGetHyperLinkInfo(ZrWidget panel)
{
    if (!panel || !gLinks) return nullptr;
    auto it = gLinks->find(ToHwnd(panel));
    return it == gLinks->end() ? nullptr : it->second.get();
}

ZrWidget ZrGetHyperLinkWindow(ZrWidget panel)
{
    if (!ZrGetHyperLinkInfo(panel)) return nullptr;
    // The label is a child of the panel too, so the link is told apart by its kind.
    for (HWND child = GetWindow(ToHwnd(panel), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (ZrGetWidgetKind(ToWidget(child)) == ZR_WK_HYPERLINK) return ToWidget(child);
    return nullptr;
}

void ZrSetHyperLinkColor(ZrWidget link, uint32_t colour)
{
    HyperLinkInfo* info = InfoOfLink(ToHwnd(link));
    if (!info) return;
    info->colour = colour;
    // No erase is needed because Paint fills the whole client area. UpdateWindow paints at once,
    // so the colour shows before an open that may take a while.
    InvalidateRect(ToHwnd(link), nullptr, FALSE);
    UpdateWindow(ToHwnd(link));
}

// Answers 0 once the link has a record, whatever became of the open, and 1 without one.
int ZrOpenHyperLink(ZrWidget link)
{
    HyperLinkInfo* info = InfoOfLink(ToHwnd(link));
    if (!info) return 1;
    // The target may go with the link while the question is up.
    std::string target = info->target;
    ZrOpenShellTarget(target.c_str());
    return 0;
}

void ZrOpenWithShell(const CStr& path) { ZrOpenShellTarget(path); }
