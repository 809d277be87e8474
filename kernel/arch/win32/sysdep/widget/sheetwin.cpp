// The sheet's window procedure: clicks select cells, open edit fields and choice lists and press
// button and check-box cells; double clicks activate; keys, scroll bars and the wheel move the
// view origin; right clicks open the owner's context menu; the tooltip layer asks for tip texts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/sheetwalk.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

// Messages enter through SheetWndProc and are handed to one handler each; those that do not return
// an answer of their own go on to the default procedure. Mouse handlers turn a point into a cell
// by repeating the painter's walk over the columns and rows, so the steps in the hit test must
// match those in the painting. Handlers change the sheet's record or call the owner, then repaint,
// and the painter works out the pressed look from the mouse. Because an owner's callback may
// remove the sheet, the record is looked up again after such calls.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sheetwin");

namespace {

// The cell where the left button went down, kept until it comes up; -1 means none. Like the two
// states below it is shared by all sheets.
int gPressedColumn = -1, gPressedRow = -1;
// Set while Shift is held in a sheet, which has captured the mouse for that time. Whoever clears
// it also releases the capture.
int gShift;
// The cell the owner's tooltip callback was last asked about, used to notice when the pointer has
// moved to another one.
int gTipColumn = -1, gTipRow = -1;

// Callers test for a miss by a negative column.
constexpr SheetHit kNoHit = {-1, -1, {0, 0, 0, 0}};

bool PressIsCell(int column, int row)
{
    const SheetPressState* press = ZrSheetPressState();
    return std::abs(press->cell.x - column) < 1e-10 && std::abs(press->cell.y - row) < 1e-10;
}

void ForgetPressedCell()
{
    gPressedColumn = -1;
    gPressedRow = -1;
}

// The walk of a hit test: strict hits selectable cells within the client height, loose any cell
// with a width within the client height less the horizontal scroll bar.
SheetHit HitTest(ZrWidget sheet, int px, int py, bool loose, SheetCell* cell)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !info->pixwindow || !SheetDimensions(sheet, info, &columns, &rows)) return kNoHit;
    int bottom = static_cast<int>(PixWindowHeight(info->pixwindow));
    if (loose && info->horizontalScrollBar) bottom -= GetSystemMetrics(SM_CYHSCROLL);
    SheetWalk walk(info, columns, rows);
    for (int c = info->viewColumn; c < columns; c++) {
        const int shownColumn = walk.ShownColumn(c);
        int y = 0;
        for (int r = info->viewRow, k = 0; r < rows; r++, k++) {
            const int shownRow = walk.ShownRow(r);
            // The callback is asked with 1 here and with 0 when painting; a loose hit is asked
            // again with 0 below, because its callers read the cell's text and font.
            info->cellCallback(sheet, shownColumn, shownRow, cell, 1);
            const int x = walk.x[k];
            // The gaps of 6 to the right and 2 below belong to the cell, and the far bounds are
            // exclusive, so neighbours never both match. With x 4 and width 60 the cell answers
            // for 4 to 69, and the next one starts at 70.
            if ((loose || cell->selectable) && cell->width != 0 && y <= py &&
                py < y + cell->height + 2 && x <= px && px < x + cell->width + 6) {
                const RectValue rect = {double(x), double(y), float(cell->width),
                                        float(cell->height)};
                if (loose) info->cellCallback(sheet, shownColumn, shownRow, cell, 0);
                return {shownColumn, shownRow, rect};
            }
            if (cell->width != 0) walk.x[k] += cell->width + 6;
            // A row cut by the bottom can still be hit, as this test comes after the comparison.
            // The row's x has moved on by then, in the same order as in the painting.
            if (y + cell->height > bottom) break;
            y += cell->height + 2;
        }
    }
    return kNoHit;
}

// The new row is stored first, and the bounding call may then change it. So the comparison comes
// last: at the end of the table nothing moves and nothing is repainted.
void MoveViewRow(ZrWidget sheet, SheetInfo* info, int row, bool repaint)
{
    const int old = info->viewRow;
    info->viewRow = row;
    ViewStartYAdjustToBound(sheet, old);
    if (repaint && info->viewRow != old) ZrRepaintSheet(sheet);
}

// Answers true when the key was used up, which keeps it from the default procedure.
bool Key(ZrWidget sheet, WPARAM key, LPARAM lParam)
{
    ZrNoteModifierKey(sheet, static_cast<int>(key), lParam, 1);
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return false;
    const int r = info->viewRow;
    // Fixed rows do not scroll, so they are left out of a page: 11 visible rows with 1 fixed move
    // the view by 10.
    const int page = info->visibleRows - info->fixedRows;
    int row = r;
    switch (key) {
    case VK_RETURN:
        row = gShift ? r - 1 : r + 1;
        break;
    case VK_SHIFT:
        // The key is not reported as used. The capture taken here is given back when Shift comes
        // up, the focus goes or the window is destroyed.
        SetCapture(ToHwnd(sheet));
        gShift = 1;
        return false;
    case VK_PRIOR:
        row = r - page;
        break;
    case VK_NEXT:
        row = r + page;
        break;
    case VK_END: {
        int32_t columns = 0, rows = 0;
        SheetDimensions(sheet, info, &columns, &rows);
        // Leaves the last rows in view with a little space below: 100 rows with 11 visible give
        // 91. In a very low window at least 4 rows are kept, giving 96.
        row = rows - std::max(info->visibleRows - 2, 4);
        break;
    }
    case VK_HOME:
        row = 0;
        break;
    case VK_UP:
        row = r - 1;
        break;
    case VK_DOWN:
        row = r + 1;
        break;
    default:
        return false;
    }
    // No repaint is asked for here, since the next line invalidates the window anyway; several
    // keys in a row can then share one paint.
    MoveViewRow(sheet, info, row, false);
    InvalidateRect(ToHwnd(sheet), nullptr, FALSE);
    return true;
}

void Scroll(ZrWidget sheet, bool vertical, WPARAM wParam)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    // A reference into the record, so the cases below change the view origin itself, and the
    // adjusting call further down sees the new value.
    int32_t& view = vertical ? info->viewRow : info->viewColumn;
    const int step = vertical ? info->verticalStep : info->horizontalStep;
    const int visible = vertical ? info->visibleRows : info->visibleColumns;
    const int position = HIWORD(wParam);
    const int old = view;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        view -= step;
        break;
    case SB_LINEDOWN:
        view += step;
        break;
    case SB_PAGEUP:
        // A page is one step short of what is visible, so part of the old view stays on screen: 11
        // visible rows with step 1 move by 10.
        view -= visible - step;
        break;
    case SB_PAGEDOWN:
        view += visible - step;
        break;
    case SB_THUMBPOSITION:
        // The scroll bar counts in steps, so its position is multiplied back: position 4 with step
        // 3 is row or column 12.
        view = position * step;
        break;
    case SB_THUMBTRACK:
        // Without thumb tracking the view waits for the final position, sent when the thumb is let
        // go.
        if (info->thumbTracking) view = position * step;
        break;
    default:
        break;
    }
    if (vertical)
        ViewStartYAdjustToBound(sheet, old);
    else
        ViewStartXAdjustToBound(sheet, old);
    if (view != old) ZrRepaintSheet(sheet);
}

// An open list gets the wheel first; the sheet scrolls only if the list did not take it.
void Wheel(ZrWidget sheet, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!ZrForwardWheelToList(sheet, msg, wParam, lParam))
        ScrollSheetByWheel(sheet, HIWORD(wParam));
}

LRESULT ButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    ZrWidget sheet = ToWidget(hwnd);
    // A press the tooltip layer recognises as the second of a double click is sent on as one, and
    // the rest of the press handling is skipped.
    if (ZrIsToolTipDoubleClick(sheet)) return SendMessageA(hwnd, WM_LBUTTONDBLCLK, wParam, lParam);
    ZrSetWidgetFocus(sheet);
    const LRESULT answer = DefWindowProcA(hwnd, WM_LBUTTONDOWN, wParam, lParam);
    // The record is fetched after the focus change and the default handling, since both can run
    // other code.
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return answer;
    SheetCell cell;
    InitSheetCell(&cell);
    const SheetHit hit = SheetCellAtPoint(sheet, static_cast<int16_t>(LOWORD(lParam)),
                                          static_cast<int16_t>(HIWORD(lParam)));
    // A press beside the cells clears the selection, which the owner learns as cell -1, -1.
    if (hit.column < 0) {
        if (info->selectCallback) info->selectCallback(sheet, -1, -1);
        return answer;
    }
    // Stored before the click is carried out, so that the release can be compared with it.
    gPressedColumn = hit.column;
    gPressedRow = hit.row;
    ClickSheetCell(sheet, hit.column, hit.row, hit.rect);
    info = ZrGetSheetInfo(sheet);
    if (!info || !info->cellCallback) return answer;
    // The cell is asked for again, as the click may have changed its state.
    info->cellCallback(sheet, hit.column, hit.row, &cell, 1);
    if (cell.kind == SHEET_CELL_CHOICE) {
        // Unless the cell opens on the first click, its list opens only when the painter already
        // holds it as a valid press, that is, after a paint has shown it selected.
        if (cell.openOnFirstClick ||
            (PressIsCell(hit.column, hit.row) && ZrSheetPressState()->valid))
            OpenSheetChoiceDropDown(sheet, hit.rect, &cell);
    } else if (cell.kind == SHEET_CELL_BUTTON) {
        // The painter finds the mouse button down over the cell and draws it sunken.
        ZrRepaintSheet(sheet);
    }
    return answer;
}

LRESULT ButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    ZrWidget sheet = ToWidget(hwnd);
    const LRESULT answer = DefWindowProcA(hwnd, WM_LBUTTONUP, wParam, lParam);
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return answer;
    const SheetHit hit = SheetCellAtPoint(sheet, static_cast<int16_t>(LOWORD(lParam)),
                                          static_cast<int16_t>(HIWORD(lParam)));
    const int pressedColumn = gPressedColumn, pressedRow = gPressedRow;
    // Forgotten before any callback runs, so a callback that brings up further mouse messages does
    // not meet the old press; the copies above serve the rest of this method.
    ForgetPressedCell();
    if (hit.column >= 0 && info->releaseCallback)
        info->releaseCallback(nullptr, pressedColumn, pressedRow);
    info = ZrGetSheetInfo(sheet);
    // A button or check box acts only when press and release fall on the same cell, so dragging
    // away before letting go cancels it.
    if (info && info->cellCallback && hit.column >= 0 && hit.column == pressedColumn &&
        hit.row == pressedRow) {
        SheetCell cell;
        InitSheetCell(&cell);
        info->cellCallback(sheet, hit.column, hit.row, &cell, 1);
        if (cell.kind == SHEET_CELL_BUTTON && cell.buttonCallback)
            cell.buttonCallback(sheet, hit.column, hit.row);
        else if (cell.kind == SHEET_CELL_CHECK_BOX && cell.checkCallback)
            cell.checkCallback(sheet, hit.column, hit.row);
    }
    // A cell still marked as down has to be drawn raised again. The record is checked once more
    // because the callbacks above may have removed the sheet.
    if (ZrSheetPressState()->down && ZrGetSheetInfo(sheet)) ZrRepaintSheet(sheet);
    return answer;
}

LRESULT DoubleClick(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    ZrWidget sheet = ToWidget(hwnd);
    const LRESULT answer = DefWindowProcA(hwnd, WM_LBUTTONDBLCLK, wParam, lParam);
    SheetInfo* info = ZrGetSheetInfo(sheet);
    // The release that follows the double click then matches no cell, and a button's action is not
    // run by it.
    ForgetPressedCell();
    if (!info) return answer;
    const SheetHit hit = SheetCellAtPoint(sheet, static_cast<int16_t>(LOWORD(lParam)),
                                          static_cast<int16_t>(HIWORD(lParam)));
    // A nonzero answer from the owner means the choice is made, and a popup around the sheet
    // closes.
    if (hit.column >= 0 && info->activateCallback &&
        info->activateCallback(sheet, hit.column, hit.row))
        ZrHideEnclosingPopup(sheet);
    return answer;
}

void MouseMove(ZrWidget sheet)
{
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
    const SheetPressState* press = ZrSheetPressState();
    const PointValue p = ZrGetMouseWidgetPos(nullptr, sheet);
    const bool inside = p.x >= press->rect.x && p.x <= press->rect.x + press->rect.width &&
                        p.y >= press->rect.y && p.y <= press->rect.y + press->rect.height;
    // A repaint is needed only when the pointer has crossed the edge of the pressed cell. With no
    // press the rectangle is empty and down is 0, so ordinary dragging causes none.
    if ((press->down != 0) != inside) ZrRepaintSheet(sheet);
}

void Destroyed(HWND hwnd)
{
    ZrWidget sheet = ToWidget(hwnd);
    CloseSheetDropDownOf(sheet);
    // The record leaves the table before it is deleted, so lookups made by the calls that follow
    // no longer find it.
    if (SheetInfo* info = TakeSheetInfo(sheet)) DeleteZrSheet(info);
    // The capture is given back only if this window holds it; another window may have taken it
    // since.
    if (gShift && GetCapture() == hwnd) {
        gShift = 0;
        ReleaseCapture();
    }
    ZrForgetWidgetCursor(sheet);
    ZrDeleteChild(sheet);
    ZrRemoveToolTipCallback(sheet);
}

LRESULT SheetMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget sheet = ToWidget(hwnd);
    // Handlers that need the default procedure first call this themselves and return its answer; a
    // break from the switch runs it at the end.
    auto standard = [&] { return DefWindowProcA(hwnd, msg, wParam, lParam); };
    switch (msg) {
    case WM_PAINT: {
        const LRESULT answer = standard();
        if (ZrGetSheetInfo(sheet)) {
            // The window is marked valid before painting, so anything invalidated during the paint
            // stays marked and brings another one.
            ValidateRect(hwnd, nullptr);
            PaintSheet(sheet);
        }
        return answer;
    }
    case WM_ENABLE:
        // The veil has to appear or go when the enabled state changes.
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_KILLFOCUS:
        // With the focus gone, the Shift release would go to another window, so the state is
        // dropped here.
        if (gShift) {
            gShift = 0;
            ReleaseCapture();
        }
        break;
    case WM_SETCURSOR:
        // TRUE keeps the default procedure from putting the window class's cursor back.
        if (ZrRestoreWidgetCursor(sheet, LOWORD(lParam))) return TRUE;
        break;
    case WM_COMMAND:
        ZrRouteCommand(ToWidget(reinterpret_cast<HWND>(lParam)), static_cast<uint32_t>(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ZrCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_CONTEXTMENU: {
        const LRESULT answer = standard();
        // The coordinates are signed, because a screen left of or above the main one has negative
        // positions.
        POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        ScreenToClient(hwnd, &at);
        ShowSheetContextMenu(sheet, at.x, at.y);
        return answer;
    }
    case WM_KEYDOWN:
        if (Key(sheet, wParam, lParam)) return 0;
        break;
    case WM_KEYUP:
        ZrNoteModifierKey(sheet, static_cast<int>(wParam), lParam, 0);
        if (wParam == VK_SHIFT) {
            gShift = 0;
            ReleaseCapture();
        }
        break;
    case WM_CHAR:
        if (ZrDialogKey(sheet, static_cast<int>(wParam))) return 0;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(sheet, msg == WM_VSCROLL, wParam);
        break;
    case WM_MOUSEWHEEL:
        Wheel(sheet, msg, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(sheet);
        break;
    case WM_LBUTTONDOWN:
        // A press goes through a tip over a cut text and takes it away, as a press elsewhere does.
        ZrHideToolTip();
        return ButtonDown(hwnd, wParam, lParam);
    case WM_LBUTTONUP:
        return ButtonUp(hwnd, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return DoubleClick(hwnd, wParam, lParam);
    // The window's text is what it shows, as the view's copy gives it: a screen reader or a
    // test reads the cells from outside the process.
    case WM_GETTEXTLENGTH:
        return LRESULT(SheetViewText(sheet, 1).size());
    case WM_GETTEXT: {
        if (!lParam || wParam == 0) return 0;
        const std::string text = SheetViewText(sheet, 1);
        // One byte is kept for the closing zero: a buffer of 10 with a text of 25 gets 9
        // characters, and 9 is returned.
        const size_t n = std::min(text.size(), size_t(wParam) - 1);
        memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_DESTROY:
        RemovePropA(hwnd, kSheetVScrollSet);
        RemovePropA(hwnd, kSheetHScrollSet);
        Destroyed(hwnd);
        break;
    default:
        // Unlike WM_MOUSEWHEEL above, such a message scrolls the sheet and still goes on to the
        // default procedure.
        if (ZrIsWheelMessage(msg)) Wheel(sheet, msg, wParam, lParam);
        break;
    }
    return standard();
}

}  // namespace

LRESULT CALLBACK SheetWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return SheetMessage(hwnd, msg, wParam, lParam); });
}

SheetHit SheetCellAtPoint(ZrWidget sheet, int x, int y)
{
    SheetCell cell;
    InitSheetCell(&cell);
    return HitTest(sheet, x, y, false, &cell);
}

// On a hit the caller gets the cell's full contents. On a miss the cell may hold the last one
// visited, so the column must be checked before it is used.
SheetHit SheetCellAtPointLoose(ZrWidget sheet, int x, int y, SheetCell* cell)
{
    InitSheetCell(cell);
    return HitTest(sheet, x, y, true, cell);
}

void ClickSheetCell(ZrWidget sheet, int column, int row, RectValue rect)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->cellCallback || column < 0 || row < 0) return;
    // The old selection is cleared before the cell is asked for, so the owner answers from the
    // cleared state.
    if (info->selectCallback) info->selectCallback(sheet, -1, -1);
    SheetCell cell;
    InitSheetCell(&cell);
    info->cellCallback(sheet, column, row, &cell, 1);
    if (!cell.selectable || cell.width == 0) return;
    if (cell.editable)
        BeginSheetEdit(sheet, info, rect.x, rect.y, rect.width, rect.height, column, row);
    // An editable cell that reports itself selected needs no second selection. For the others the
    // owner is told the cell, and a repaint is asked for only if no edit field was meant to open.
    if ((cell.editable && cell.selected) || !info->selectCallback) return;
    info->selectCallback(sheet, column, row);
    if (!cell.editable) ZrRepaintSheet(sheet);
}

void ScrollSheetByWheel(ZrWidget sheet, int wheel)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    // The scroll is at most one page, and fewer if the system's line setting is smaller; -1 stands
    // for a whole page. With 11 visible rows, 1 fixed and a setting of 3 the view moves by 3.
    int n = info->visibleRows - info->fixedRows;
    const int lines = ZrGetWheelScrollLines();
    if (lines != -1 && lines < n) n = lines;
    // Away from the user (a positive rotation) scrolls up.
    const int row = static_cast<int16_t>(wheel) > 0 ? info->viewRow - n : info->viewRow + n;
    MoveViewRow(sheet, info, row, true);
}

void ShowSheetContextMenu(ZrWidget sheet, int x, int y)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->contextMenuCallback) return;
    SheetCell cell;
    const SheetHit hit = SheetCellAtPointLoose(sheet, x, y, &cell);
    pseq* items = NewPSeq(8);
    // The owner is asked even when no cell was hit and then gets -1, -1, so it can offer a menu
    // for the empty area. A sequence left empty shows no menu.
    info->contextMenuCallback(sheet, items, hit.column, hit.row);
    if (CountSeq(items) > 0) {
        ZrWidget menu = ZrGetContextMenu();
        for (int i = 0; i < CountSeq(items); i++) {
            auto* item = static_cast<ZrMenuItem*>(GetPSeq(items, i));
            if (!item) continue;
            // An item may name the menu it belongs to, which places it in a submenu; the others go
            // into the context menu itself.
            ZrAppendMenuItem(item->menu ? item->menu : menu, item);
        }
        ZrTrackContextMenuAt(sheet, menu, 0, x, y);
    }
    // Frees the sequence; the items have been handed to the menus.
    DeleteSeq(items);
}

void SheetTooltipText(ZrWidget sheet, char* text, FontWord* font, int32_t* size, RectValue* rect,
                      int32_t* keepOnScreen, int32_t* hideOnHover, int32_t*)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    // No tip is shown while a cell is being edited. The rectangle comes in with the pointer's
    // position and goes out with the area of the tip.
    if (!info || info->edit || !text || !rect) return;
    // Taken now, because the rectangle is overwritten with the cell's before the owner's tip is
    // placed 20 pixels below the pointer.
    const PointValue below = {rect->x, rect->y + 20};
    SheetCell cell;
    const SheetHit hit = SheetCellAtPointLoose(sheet, int(rect->x), int(rect->y), &cell);
    if (hit.column < 0) return;
    *rect = hit.rect;
    if (info->tooltipCallback) {
        info->tooltipCallback(sheet, hit.column, hit.row, text);
        text[kSheetTooltipSize - 1] = 0;
        if (text[0]) {
            // A tip still showing for another cell is taken away before the new one appears.
            if (hit.column != gTipColumn || hit.row != gTipRow) ZrHideToolTip();
            *rect = {below.x, below.y, 0, 0};
        }
        gTipColumn = hit.column;
        gTipRow = hit.row;
    }
    // The owner's text has priority. Without one, a left-aligned cell can show its own text if
    // that was cut.
    if (text[0] || cell.align != SHEET_ALIGN_LEFT) return;
    const char* own = cell.text ? cell.text : "";
    const int room = cell.ellipsisWidth > 0 ? std::min(cell.width, cell.ellipsisWidth) : cell.width;
    // The text counts as shown in full only when it is narrower than the room, as in the painter's
    // ellipsis test. Height 0 and an empty text then mean no tip.
    if (room > SheetTextExtent(cell.font, cell.fontSize, own).width) {
        rect->height = 0;
        return;
    }
    strncpy(text, own, kSheetTooltipSize - 1);
    // strncpy writes no closing zero when the text fills the buffer.
    text[kSheetTooltipSize - 1] = 0;
    // The tip takes the cell's font and size, and its rectangle starts at the cell, so the full
    // text lies over the cut one.
    if (font) *font = cell.font;
    if (size) *size = cell.fontSize;
    *rect = {hit.rect.x - 3, hit.rect.y - 1, 0, float(cell.height + 3)};
    if (keepOnScreen) *keepOnScreen = 1;
    if (hideOnHover) *hideOnHover = 0;
}
