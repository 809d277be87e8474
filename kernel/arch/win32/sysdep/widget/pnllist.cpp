// The panel list: its table of records, items and selection, the view and scroll bar, painting
// through a memory bitmap, and the window procedure with its keys, clicks and wheel.
#include "kernel/arch/win32/sysdep/widget/pnllist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"

// Keeps one record per list window in a table keyed by window handle; the window procedure and the
// calls other code makes look the record up there and do little or nothing when it is gone. Keys,
// clicks, wheel and scroll bar change the selected item or the first visible one, and a paint then
// draws from the record into a memory bitmap and copies it to the window. The paint also counts
// the rows it drew, and that count is the page size for the next key, wheel step or scroll bar
// update. Painting therefore has to come before anything that pages.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/pnllist");

namespace {

// Top of the first row. The paint loop and the hit test both start from it, so the two must change
// together.
constexpr int kFirstRowY = 3;
constexpr int kTextX = 10;
constexpr int kBaseline = 12;
constexpr int kBarX = 6;
// The margin strip starts this far from the right edge but is filled only 7 wide, which leaves the
// last pixel column to the frame.
constexpr int kMarginWidth = 8;
constexpr int kFontSize = 11;

// Owns the records. Null before the first list is created and again after ZrFreePanelListTable.
std::unordered_map<HWND, PanelListInfo*>* gLists;
bool gClassRegistered;
// The press of the last click, shared by every list: its release calls the select callback again.
int gPressIndex = -1;
HWND gPressList;

// Null for a null list, before the table exists and once the list is destroyed. Code that runs
// after a callback asks again here instead of trusting an older pointer.
PanelListInfo* InfoOf(ZrWidget list)
{
    if (!list || !gLists) return nullptr;
    auto it = gLists->find(ToHwnd(list));
    return it == gLists->end() ? nullptr : it->second;
}

int Count(const PanelListInfo* info) { return CountSeq(info->labels); }

void ForgetPress()
{
    gPressIndex = -1;
    gPressList = nullptr;
}

// Keeps the last page full: with 20 items and 6 rows drawn the first visible item stays within 0
// to 14. Fewer items than rows gives 0. Before the first paint rowsDrawn is 0, so the limit is the
// item count itself.
void Clamp(PanelListInfo* info)
{
    const int last = std::max(0, Count(info) - info->rowsDrawn);
    info->firstVisible = std::clamp(info->firstVisible, 0, last);
}

// Draws only when the view has really moved, so scrolling against either end costs no paint.
void Repaint(ZrWidget list, PanelListInfo* info, int firstBefore)
{
    if (info->firstVisible != firstBefore) ZrRedrawPanelList(list);
}

// The selection bar: filled, then its sunken edge.
void DrawBar(PixWindowRec* mem, HDC dc, int y, int width, bool focused)
{
    RECT bar = {kBarX, y, kBarX + width - 2 * kBarX, y + kPanelListRowHeight};
    const int colour = focused ? COLOR_HIGHLIGHT : COLOR_INACTIVECAPTION;
    // FillRect takes a system colour index plus one in place of a brush, so there is nothing to
    // create or delete here.
    FillRect(dc, &bar, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1)));
    ScrnDrawShadeRect(mem, kBarX, y, width - 2 * kBarX, kPanelListRowHeight, 1,
                      MakeRgbKind(RgbKindBackground), MakeRgbKind(RgbKindNone), 0);
}

// The caller owns the font and deletes it after the rows, so the previous font has to be selected
// back before returning. The label goes to strlen, which relies on ZrAppendPanelList turning null
// labels away.
void DrawLabel(HDC dc, HFONT font, int y, const char* label, bool selected, bool focused)
{
    if (!font) return;
    int colour = COLOR_BTNTEXT;
    if (selected) colour = focused ? COLOR_HIGHLIGHTTEXT : COLOR_INACTIVECAPTIONTEXT;
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    SetTextColor(dc, GetSysColor(colour));
    TextOutA(dc, kTextX, y + kBaseline, label, static_cast<int>(strlen(label)));
    SelectObject(dc, previous);
}

// A disabled list shows its items behind a dotted veil.
void DrawVeil(HDC dc, int width, int height)
{
    // Horizontal dotted lines on every second pixel row, starting by turns at x 2 and x 0 (y 0 at
    // 2, y 2 at 0, y 4 at 2), so the dots are staggered. Width 0 means one pixel, and the dotted
    // style needs a pen that thin.
    HPEN pen = CreatePen(PS_DOT, 0, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ previous = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    for (int y = 0; y < height; y += 2) {
        MoveToEx(dc, y % 4 == 0 ? 2 : 0, y, nullptr);
        LineTo(dc, width, y);
    }
    // A pen must not be deleted while it is selected into a device context.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// Shared by selecting and activating. An index equal to the current selection ends here without a
// callback. Others are clamped, so 99 in a list of five selects item 4, and a negative index
// selects item 0 instead of clearing the selection.
void Select(ZrWidget list, int index, bool activate)
{
    PanelListInfo* info = InfoOf(list);
    if (!info || index == info->selected) return;
    // Cleared first, so that an empty list ends up with nothing selected.
    info->selected = -1;
    const int count = Count(info);
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    info->selected = index;
    const char* label = GetStrSeq(info->labels, index);
    const char* name = GetStrSeq(info->names, index);
    // Activation calls only its own callback, does not repaint and ignores the answer; the double
    // click is what closes the popup on a nonzero one.
    if (activate) {
        if (info->activateCB) info->activateCB(list, label, name, index);
        return;
    }
    // The callback runs before the redraw, which looks the record up afresh and so shows whatever
    // the callback did to the list.
    if (info->selectCB) info->selectCB(list, label, name, index, 1);
    ZrRedrawPanelList(list);
}

// Each case sets the view and proposes an index, which may lie beyond either end because the final
// selection clamps it. The page keys first go to the edge of the view and scroll only from there:
// with 6 rows, first item 10 and selection 12, Page Up selects 10, and pressed again it moves the
// view to 5 and selects 5.
void NavigationKey(ZrWidget list, WPARAM key)
{
    PanelListInfo* info = InfoOf(list);
    if (!info) return;
    const int rows = info->rowsDrawn;
    const int selected = info->selected;
    int index = 0;
    switch (key) {
    case VK_PRIOR:
        if (selected == info->firstVisible) info->firstVisible -= rows - 1;
        Clamp(info);
        index = info->firstVisible;
        break;
    case VK_NEXT:
        // The old bottom row becomes the top one: with 6 rows from item 0 and item 5 selected, the
        // view starts at 5 and item 10 is selected. With only 8 items the clamp pulls the view
        // back to 2 and item 7 is selected.
        if (selected == info->firstVisible + rows - 1) info->firstVisible = selected;
        Clamp(info);
        index = info->firstVisible + rows - 1;
        break;
    case VK_END:
        // Deliberately past the limit; the clamp turns it into the start of the last full page.
        info->firstVisible = Count(info);
        Clamp(info);
        index = Count(info) - 1;
        break;
    case VK_HOME:
        info->firstVisible = 0;
        index = 0;
        break;
    case VK_UP:
        // With nothing selected this is -2, which the clamps turn into item 0.
        index = selected - 1;
        if (index < info->firstVisible) {
            info->firstVisible = index;
            Clamp(info);
        }
        break;
    case VK_DOWN:
        index = selected + 1;
        if (index > info->firstVisible + rows - 1) {
            // Puts the new item on the bottom row: item 6 with 6 rows makes item 1 the first
            // visible.
            info->firstVisible = index - rows + 1;
            Clamp(info);
        }
        break;
    default:
        return;
    }
    ZrSelectPanelList(list, index);
}

// The low word is the scroll code and the high word the thumb position. A page moves one row less
// than the rows drawn, so one row stays in sight. Codes not listed change nothing and therefore
// cause no paint.
void Scroll(ZrWidget list, WPARAM wParam)
{
    PanelListInfo* info = InfoOf(list);
    if (!info) return;
    const int before = info->firstVisible;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        info->firstVisible -= 1;
        break;
    case SB_LINEDOWN:
        info->firstVisible += 1;
        break;
    case SB_PAGEUP:
        info->firstVisible -= info->rowsDrawn - 1;
        break;
    case SB_PAGEDOWN:
        info->firstVisible += info->rowsDrawn - 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        info->firstVisible = HIWORD(wParam);
        break;
    }
    Clamp(info);
    Repaint(list, info, before);
}

// Sets the selection directly instead of through Select, so a click on the item already selected
// still calls the callback. The hit test returns only valid indices, so no clamp is needed.
void ButtonDown(ZrWidget list, LPARAM lParam)
{
    PanelListInfo* info = InfoOf(list);
    const int index = ZrPanelListHitFromLParam(list, lParam);
    if (!info || index < 0) return;
    info->selected = index;
    // Skipped when the last paint already showed this item as selected.
    if (index != info->painted) ZrPaintPanelList(list);
    // Recorded before the callback: if that destroys the list, ListDestroyed can still forget the
    // press.
    gPressIndex = index;
    gPressList = ToHwnd(list);
    if (info->selectCB)
        info->selectCB(list, GetStrSeq(info->labels, index), GetStrSeq(info->names, index), index,
                       0);
}

// Press and release on the same item of the same list give two calls with flag 0; a release on
// another item gives none and forgets the press. A matching release leaves the press recorded, so
// the release that ends a double click can match it too.
void ButtonUp(ZrWidget list, LPARAM lParam)
{
    PanelListInfo* info = InfoOf(list);
    const int index = ZrPanelListHitFromLParam(list, lParam);
    if (info && index >= 0 && index == gPressIndex && gPressList == ToHwnd(list) && info->selectCB)
        info->selectCB(list, GetStrSeq(info->labels, index), GetStrSeq(info->names, index), index,
                       0);
    else
        ForgetPress();
}

void DoubleClick(ZrWidget list, LPARAM lParam)
{
    PanelListInfo* info = InfoOf(list);
    const int index = ZrPanelListHitFromLParam(list, lParam);
    if (!info || index < 0 || !info->activateCB) {
        ForgetPress();
        return;
    }
    // The label and name are those of the selection, which the first click of the pair has set,
    // while the index comes from the hit test.
    if (info->activateCB(list, ZrGetPanelListSelected(list), ZrGetPanelListSelected2(list), index))
        ZrHideEnclosingPopup(list);
}

void Wheel(ZrWidget list, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The list under the mouse gets the wheel first. Forwarding refuses when that is this very
    // list, which then scrolls itself. The high word is signed: a turn of -120 arrives as 65416.
    if (!ZrForwardWheelToList(list, msg, wParam, lParam))
        ZrScrollPanelListByWheel(list, static_cast<int16_t>(HIWORD(wParam)));
}

void ListDestroyed(HWND hwnd)
{
    if (gLists) {
        auto it = gLists->find(hwnd);
        if (it != gLists->end()) {
            PanelListInfo* info = it->second;
            // Taken out of the table before it is deleted, so no lookup made meanwhile can find a
            // dying record.
            gLists->erase(it);
            // Has to come before the pool lets go of the window below: with the entry gone, a
            // pooled pixwindow would count as stale and not be cleared.
            DeletePnlList(info);
        }
    }
    if (gPressList == hwnd) ForgetPress();
    ZrForgetWidgetCursor(ToWidget(hwnd));
    ZrDeleteFromPxPool(ToWidget(hwnd));
    ZrDeleteChild(ToWidget(hwnd));
}

// Cases that break go on to the default procedure at the end; cases that need its work done first
// call it themselves, act, and return its answer.
LRESULT ListMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget list = ToWidget(hwnd);
    auto standard = [&] { return DefWindowProcA(hwnd, msg, wParam, lParam); };
    switch (msg) {
    case WM_DESTROY:
        ListDestroyed(hwnd);
        break;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(list, LOWORD(lParam))) return 1;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The selection bar changes colour with the focus.
        LRESULT answer = standard();
        InvalidateRect(hwnd, nullptr, TRUE);
        return answer;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_PAINT: {
        // The default handling validates the update region and erases the background, so it must
        // precede the list's own drawing, which it would otherwise wipe out.
        LRESULT answer = standard();
        if (gLists) ZrPaintPanelList(list);
        return answer;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A press on the scroll bar is a non-client click; taking the focus here lets the keys go
        // to the list afterwards.
        ZrSetWidgetFocus(list);
        break;
    case WM_KEYDOWN:
        // The answer is ignored for a key press, which navigates in any case, whereas a release or
        // character stops here once handled.
        ZrControlKeyMessage(list, msg, wParam, lParam);
        NavigationKey(list, wParam);
        break;
    case WM_KEYUP:
    case WM_CHAR:
        if (ZrControlKeyMessage(list, msg, wParam, lParam)) return 0;
        break;
    case WM_VSCROLL:
        Scroll(list, wParam);
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_LBUTTONDOWN: {
        // Focus comes first because the paint in ButtonDown picks the bar's colour by it.
        ZrSetWidgetFocus(list);
        LRESULT answer = standard();
        ButtonDown(list, lParam);
        return answer;
    }
    case WM_LBUTTONUP: {
        LRESULT answer = standard();
        ButtonUp(list, lParam);
        return answer;
    }
    case WM_LBUTTONDBLCLK: {
        LRESULT answer = standard();
        DoubleClick(list, lParam);
        return answer;
    }
    case WM_MOUSEWHEEL:
        Wheel(list, msg, wParam, lParam);
        // Must not reach the default procedure, which passes the wheel to the parent; a popup
        // there would send it straight back to the list under the mouse.
        return 0;
    default:
        if (ZrIsWheelMessage(msg)) Wheel(list, msg, wParam, lParam);
        break;
    }
    return standard();
}

LRESULT CALLBACK ZrPanelListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return ListMessage(hwnd, msg, wParam, lParam); });
}

void RegisterListClass()
{
    if (gClassRegistered) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS no double click message arrives. The redraw styles invalidate the whole
    // window on a size change, so the next paint counts the rows anew.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ZrPanelListProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "zr-pnllist";
    RegisterClassExA(&wc);
    gClassRegistered = true;
}

PanelListInfo* ZrNewPanelListInfo(ZrWidget list)
{
    auto* info = new PanelListInfo {};
    info->pixwindow = PixWindow(nullptr, list);
    info->labels = NewStrSeq(8);
    info->names = NewStrSeq(8);
    info->selected = -1;
    // Matches neither an item nor the -1 of an empty selection, so the first click paints.
    info->painted = -2;
    info->list = list;
    // Asked after the pixwindow has been obtained and then remembered, because the pool may have
    // let go of it by the time the record is deleted.
    info->pooled = ZrHasPxWindow(list);
    return info;
}

}  // namespace

// ---- The table ----

void ZrInitPanelListTable()
{
    if (!gLists) gLists = new std::unordered_map<HWND, PanelListInfo*>;
}

void ZrFreePanelListTable()
{
    if (!gLists) return;
    // DeletePnlList does not touch the table, so it is fine to call it while walking it. Windows
    // still open afterwards find no record and draw nothing.
    for (auto& [hwnd, info] : *gLists) DeletePnlList(info);
    delete gLists;
    gLists = nullptr;
}

void DeletePnlList(PanelListInfo* record)
{
    if (!record) {
        ZR_NIL_PTR("DeletePnlList");
        return;
    }
    // A pooled pixwindow is cleared only while the pool still holds it: once the pool has let it
    // go (at shutdown) the record's pointer is stale.
    const bool held =
        ZrHasPxWindow(record->list) && ZrGetPxWindow(record->list) == record->pixwindow;
    // A pixwindow that was never pooled belongs to the record and is cleared in every case.
    if (record->pixwindow && (held || !record->pooled)) ZrClearPixWindow(record->pixwindow);
    DeleteStrSeq(record->labels);
    DeleteStrSeq(record->names);
    delete record;
}

// ---- Creation ----

ZrWidget ZrCreatePanelList(ZrWidget parent, int x, int y, int width, int height)
{
    RegisterListClass();
    DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL;
    if (!ZrIsToolboxControl(parent)) style |= WS_VISIBLE;
    // Messages sent while the window is being created find no record yet, which the handlers allow
    // for. The 1 passed as the menu is the child's control id.
    HWND hwnd = CreateWindowExA(0, "zr-pnllist", nullptr, style, x, y, width, height,
                                ToHwnd(parent), reinterpret_cast<HMENU>(1),
                                reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget list = ToWidget(hwnd);
    ZrPutChild(parent, list, "PanelList", ZR_WK_PANEL_LIST);
    ZrSetSysFont(list, 1);
    ZrInitPanelListTable();
    auto it = gLists->find(hwnd);
    // Windows reuses window handles, so a record left under the same one is freed before it is
    // replaced.
    if (it != gLists->end()) DeletePnlList(it->second);
    (*gLists)[hwnd] = ZrNewPanelListInfo(list);
    return list;
}

void ZrRegisterPanelListCallbacks(ZrWidget list, ZrPanelListSelectCB select,
                                  ZrPanelListActivateCB activate, ZrPanelListOtherCB other)
{
    if (!list) {
        ZR_NIL_PTR("ZrRegisterPanelListCallbacks");
        return;
    }
    if (PanelListInfo* info = InfoOf(list)) {
        info->selectCB = select;
        info->activateCB = activate;
        info->otherCB = other;
    }
}

PanelListInfo* ZrGetPanelListInfo(ZrWidget list) { return InfoOf(list); }

// ---- Items ----

void ZrAppendPanelList(ZrWidget list, const char* label, const char* name)
{
    if (!list || !label) {
        ZR_NIL_PTR("ZrAppendPanelList");
        return;
    }
    if (PanelListInfo* info = InfoOf(list)) {
        // Both sequences grow together, which keeps an index valid for either. Nothing is painted:
        // after adding items the caller redraws the list itself.
        AppendStrSeq(info->labels, label);
        AppendStrSeq(info->names, name);
    }
}

void ZrClearPanelList(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrClearPanelList");
        return;
    }
    if (PanelListInfo* info = InfoOf(list)) {
        ClearStrSeq(info->labels);
        ClearStrSeq(info->names);
        // No callback is told and nothing is redrawn. The row count of the last paint stays until
        // the next one.
        info->selected = -1;
        info->painted = -2;
        info->firstVisible = 0;
    }
}

int ZrPanelListCount(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrPanelListCount");
        return -1;
    }
    PanelListInfo* info = InfoOf(list);
    return info ? Count(info) : -1;
}

// Answers 0 where ZrPanelListCount answers -1, for a null list or one without a record.
int ZrGetPanelListCount(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrGetPanelListCount");
        return 0;
    }
    PanelListInfo* info = InfoOf(list);
    return info ? CountSeq(info->names) : 0;
}

const char* ZrGetPanelList(ZrWidget list, int index)
{
    if (!list) {
        ZR_NIL_PTR("ZrGetPanelList");
        return nullptr;
    }
    PanelListInfo* info = InfoOf(list);
    return info ? GetStrSeq(info->labels, index) : nullptr;
}

const char* ZrGetPanelList2(ZrWidget list, int index)
{
    if (!list) {
        ZR_NIL_PTR("ZrGetPanelList2");
        return nullptr;
    }
    PanelListInfo* info = InfoOf(list);
    return info ? GetStrSeq(info->names, index) : nullptr;
}

int ZrPanelListIndex2(ZrWidget list, const char* name)
{
    if (!list || !name) {
        ZR_NIL_PTR("ZrPanelListIndex2");
        return -1;
    }
    PanelListInfo* info = InfoOf(list);
    return info ? IndexOfStrSeq(info->names, name) : -1;
}

const char* ZrGetPanelListSelected(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrGetPanelListSelected");
        return nullptr;
    }
    PanelListInfo* info = InfoOf(list);
    if (!info || info->selected < 0 || Count(info) == 0) return nullptr;
    return GetStrSeq(info->labels, info->selected);
}

const char* ZrGetPanelListSelected2(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrGetPanelListSelected2");
        return nullptr;
    }
    PanelListInfo* info = InfoOf(list);
    if (!info || info->selected < 0 || Count(info) == 0) return nullptr;
    return GetStrSeq(info->names, info->selected);
}

int ZrGetPanelListSelectedIndex(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrGetPanelListSelectedIndex");
        return -1;
    }
    PanelListInfo* info = InfoOf(list);
    return info ? info->selected : -1;
}

// ---- Selection and view ----

void ZrSelectPanelList(ZrWidget list, int index)
{
    if (!list) {
        ZR_NIL_PTR("ZrSelectPanelList");
        return;
    }
    Select(list, index, false);
}

// Calls the activation callback instead of the selection one. An item that is already selected is
// not activated again.
void ZrActivatePanelListItem(ZrWidget list, int index)
{
    if (!list) {
        ZR_NIL_PTR("ZrActivatePanelListItem");
        return;
    }
    Select(list, index, true);
}

void ZrSelectAndShowPanelList(ZrWidget list, int index)
{
    ZrSelectPanelList(list, index);
    // Fetched only now, because the selection callback may have destroyed the list.
    PanelListInfo* info = InfoOf(list);
    if (!info) return;
    const int rows = ZrPanelListVisibleRows(list);
    if (index >= rows) {
        // Puts the item near the middle of the view: item 20 with 10 rows makes 15 the first
        // visible, before the clamp to the last page.
        info->firstVisible = index - rows / 2;
        ViewStartAdjustToBound(list);
    }
    ZrRedrawPanelList(list);
}

int ZrSelectPanelListIfMember2(ZrWidget list, const char* name)
{
    if (!list || !name) {
        ZR_NIL_PTR("ZrSelectPanelListIfMember2");
        return 0;
    }
    const int index = ZrPanelListIndex2(list, name);
    if (index < 0) return 0;
    ZrSelectAndShowPanelList(list, index);
    return 1;
}

void ViewStartAdjustToBound(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ViewStartAdjustToBound");
        return;
    }
    if (PanelListInfo* info = InfoOf(list)) Clamp(info);
}

int ZrPanelListVisibleRows(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrPanelListVisibleRows");
        return 0;
    }
    PanelListInfo* info = InfoOf(list);
    if (!info) return 0;
    // Worked out from the height, so it also holds before the first paint. It can be one less than
    // the rows painted: a height of 170 gives 9 here, while the paint fits 10.
    return static_cast<int>(std::floor(PixWindowHeight(info->pixwindow) / kPanelListRowHeight - 1));
}

// Only the sign of the delta counts. The step is the system's line count, at most a page less one
// row: with 10 rows drawn and 3 lines set, a turn away from the user goes from item 8 to 5. A line
// count of -1 means a page at a time, here 9.
void ZrScrollPanelListByWheel(ZrWidget list, int delta)
{
    PanelListInfo* info = InfoOf(list);
    if (!info) return;
    const int direction = static_cast<int16_t>(delta) > 0 ? 1 : -1;
    int step = info->rowsDrawn - 1;
    const int lines = ZrGetWheelScrollLines();
    if (lines != -1 && lines < step) step = lines;
    const int before = info->firstVisible;
    // A positive delta (wheel away from the user) scrolls up.
    info->firstVisible -= step * direction;
    Clamp(info);
    Repaint(list, info, before);
}

int ZrPanelListHit(ZrWidget list, int, int y)
{
    PanelListInfo* info = InfoOf(list);
    if (!info || Count(info) == 0) return -1;
    // Everything down to y 19 counts as the first row, including points above it. Further down, y
    // 40 with item 5 at the top gives row 2, item 7. The clamp gives the last item for a point
    // below all rows.
    const int row =
        y <= kFirstRowY + kPanelListRowHeight ? 0 : (y - kFirstRowY) / kPanelListRowHeight;
    return std::clamp(info->firstVisible + row, 0, Count(info) - 1);
}

int ZrPanelListHitFromLParam(ZrWidget list, intptr_t lParam)
{
    return ZrPanelListHit(list, static_cast<int16_t>(LOWORD(lParam)),
                          static_cast<int16_t>(HIWORD(lParam)));
}

// ---- Painting ----

void ZrRedrawPanelList(ZrWidget list)
{
    // The order matters: the paint counts the rows that the scroll bar then takes as its page.
    ZrPaintPanelList(list);
    ZrUpdateScrollBar(list);
}

void ZrUpdateScrollBar(ZrWidget list)
{
    if (!list) {
        ZR_NIL_PTR("ZrUpdateScrollBar");
        return;
    }
    if (ZrGetWidgetKind(list) == ZR_WK_SHEET) {
        UpdateSheetScrollBars(list);
        return;
    }
    PanelListInfo* info = InfoOf(list);
    if (!info) return;
    const int count = Count(info);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys the bar instead of removing it when everything fits, so the client
    // width stays the same.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // The range is inclusive, hence the last index. With 20 items and a page of 6 the thumb stops
    // at 14, the same limit as in Clamp.
    si.nMax = count < 2 ? 0 : count - 1;
    si.nPage = static_cast<UINT>(std::max(0, info->rowsDrawn));
    si.nPos = info->firstVisible;
    SetScrollInfo(ToHwnd(list), SB_VERT, &si, TRUE);
}

// Draws straight to the window and not within a paint message, so it can be called at any time to
// show a change at once.
void ZrPaintPanelList(ZrWidget list)
{
    PanelListInfo* info = InfoOf(list);
    if (!info || !info->pixwindow) return;
    if (IsAutoTestRunning() && !IsScreenUpdateEnabled()) return;
    const int width = static_cast<int>(PixWindowWidth(info->pixwindow));
    const int height = static_cast<int>(PixWindowHeight(info->pixwindow));
    ZrMemBmpRec* bmp = ZrMemBmp(info->pixwindow, width, height);
    if (!bmp->dc) {
        ZrFreeMemBmp(bmp);
        return;
    }
    PixWindowRec* mem = NewPixWindow(nullptr, nullptr, bmp->dc, nullptr, 0);
    PixWindowUsePaletteBrushes(mem);
    PixWindowRefreshBackground(mem, list);
    ZrAcquirePxDC(mem);
    // Reset only after the early returns, so a skipped paint keeps the previous page size.
    info->rowsDrawn = 0;
    ScrnSetDrawMode(mem, 2);
    ZrSelectCubePalette(mem);

    const rgb face = MakeRgbKind(RgbKindBackground);
    ScrnDrawShadeRect(mem, 0, 0, width - 1, height - 1, 0, face, DarkenColor(face), 0);
    HDC dc = bmp->dc;
    const bool focused = GetFocus() == ToHwnd(list);
    HFONT font = ZrCreateFont(MakeFont(4, 0, 0), kFontSize, 0, 1);
    const int count = Count(info);
    // Only rows that fit whole are drawn: at height 170 the tenth starts at 147 and ends at 163,
    // within the limit of 167, and an eleventh would not fit.
    for (int i = info->firstVisible, y = kFirstRowY;
         i < count && y + kPanelListRowHeight <= height - 3; i++, y += kPanelListRowHeight) {
        const bool selected = i == info->selected;
        if (selected) DrawBar(mem, dc, y, width, focused);
        DrawLabel(dc, font, y, GetStrSeq(info->labels, i), selected, focused);
        // The margin cuts off a label too long for the row.
        ScrnFillRect(mem, width - kMarginWidth, y, 7.0, double(kPanelListRowHeight), face);
        // The bar reaches two pixels into the margin just filled, so its edge is drawn once more.
        if (selected)
            ScrnDrawShadeRect(mem, kBarX, y, width - 2 * kBarX, kPanelListRowHeight, 1, face,
                              MakeRgbKind(RgbKindNone), 0);
        info->rowsDrawn++;
    }
    if (font) DeleteObject(font);
    info->painted = info->selected;
    // Drawn last so that it lies over the rows.
    if (!IsWindowEnabled(ToHwnd(list))) DrawVeil(dc, width, height);

    ZrReleasePxDC(mem);
    ZrCopyMemBmpToPixWindow(bmp, info->pixwindow, 0, 0, float(width), float(height));
    // The temporary pixwindow draws through the bitmap's device context, so it goes before the
    // bitmap does.
    ZrClearPixWindow(mem);
    ZrFreeMemBmp(bmp);
}
