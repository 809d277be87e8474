// The sheet's records, creation, callbacks and the operations that need no message: sizes, the
// view origin and its bounds, selection, activation, the scroll bars, the cell rectangle walk and
// the texts copied to the clipboard.
#include "kernel/arch/win32/sysdep/widget/sheet.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheetwalk.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sheet");

LRESULT CALLBACK SheetWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

std::unordered_map<HWND, SheetInfo*>* gSheets;
bool gClassRegistered;

void RegisterSheetClass()
{
    if (gClassRegistered) return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SheetWndProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(ZrGetProgramInstance());
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "zr-sheet";
    RegisterClassExA(&wc);
    gClassRegistered = true;
}

SheetInfo* NewSheetInfo(ZrWidget sheet, int x, int y, int width, int height, int hScroll,
                        int vScroll)
{
    auto* info = new SheetInfo {};
    info->bounds = {double(x), double(y), float(width), float(height)};
    info->horizontalScrollBar = hScroll;
    info->verticalScrollBar = vScroll;
    info->editColumn = -1;
    info->editRow = -1;
    info->background = MakeRgbKind(RgbKindNone);
    info->horizontalStep = 1;
    info->verticalStep = 1;
    info->sheet = sheet;
    return info;
}

int VScrollWidth(const SheetInfo* info)
{
    return info->verticalScrollBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int HScrollHeight(const SheetInfo* info)
{
    return info->horizontalScrollBar ? GetSystemMetrics(SM_CXHSCROLL) : 0;
}

// The width of the columns' row-0 cells with their pitch and the frame.
int AutoWidth(ZrWidget sheet, SheetInfo* info, int columns, SheetCell* cell)
{
    int width = 4;
    for (int c = 0; c < columns; c++) {
        info->cellCallback(sheet, c, 0, cell, 1);
        if (cell->width != 0) width += cell->width + 6;
    }
    return width + VScrollWidth(info) - 2;
}

void Resize(ZrWidget sheet, SheetInfo* info, int width, int height)
{
    SetWindowPos(ToHwnd(sheet), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    info->bounds.width = float(width);
    info->bounds.height = float(height);
}

void SetScrollBar(HWND hwnd, int bar, int count, int visible, int position, int step)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL | SIF_TRACKPOS;
    si.nMin = 0;
    si.nMax = std::max(count - 1, 0) / step;
    si.nPage = static_cast<UINT>(std::max(visible / step, 0));
    si.nPos = position / step;
    si.nTrackPos = 0;
    // Setting a bar redraws it, also unchanged: a repaint of the sheet sets it again only when
    // its range, page or place is not what the sheet set last.
    const char* mark = bar == SB_VERT ? kSheetVScrollSet : kSheetHScrollSet;
    SCROLLINFO now = {};
    now.cbSize = sizeof now;
    now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (GetPropA(hwnd, mark) && GetScrollInfo(hwnd, bar, &now) && now.nMin == si.nMin &&
        now.nMax == si.nMax && now.nPage == si.nPage && now.nPos == si.nPos)
        return;
    SetScrollInfo(hwnd, bar, &si, TRUE);
    SetPropA(hwnd, mark, reinterpret_cast<HANDLE>(1));
}

// Clamps a count's index into 0 .. count - 1 (0 for an empty count).
int ClampIndex(int index, int count) { return count <= 0 ? 0 : std::clamp(index, 0, count - 1); }

// The cells' text with the locale of the current language, so that other programs read it right.
void PutTextOnClipboard(const std::string& text)
{
    ZrClipboardPutText(text.c_str(), GetRsLanguage());
}

}  // namespace

// ---- Records ----

void ZrInitSheets()
{
    if (!gSheets) gSheets = new std::unordered_map<HWND, SheetInfo*>;
}

void ZrDeleteAllSheets()
{
    if (!gSheets) return;
    for (auto& [hwnd, info] : *gSheets) DeleteZrSheet(info);
    delete gSheets;
    gSheets = nullptr;
}

SheetInfo* ZrGetSheetInfo(ZrWidget sheet)
{
    if (!sheet || !gSheets) return nullptr;
    auto it = gSheets->find(ToHwnd(sheet));
    if (it == gSheets->end()) return nullptr;
    SheetInfo* info = it->second;
    if (!info->pixwindow) {
        info->pixwindow = PixWindow(nullptr, sheet);
        info->pooled = ZrHasPxWindow(sheet);
    }
    return info;
}

// The window's record leaves the table without being freed (the window procedure frees it).
SheetInfo* TakeSheetInfo(ZrWidget sheet)
{
    if (!sheet || !gSheets) return nullptr;
    auto it = gSheets->find(ToHwnd(sheet));
    if (it == gSheets->end()) return nullptr;
    SheetInfo* info = it->second;
    gSheets->erase(it);
    return info;
}

void DeleteZrSheet(SheetInfo* record)
{
    if (!record) {
        ZR_NIL_PTR("DeleteZrSheet");
        return;
    }
    // A pooled pixel window is released through the pool while the pool still holds it; once
    // the pool has let it go the record's pointer is stale.
    if (record->pixwindow) {
        if (record->pooled) {
            if (ZrHasPxWindow(record->sheet) && ZrGetPxWindow(record->sheet) == record->pixwindow)
                ZrDeleteFromPxPool(record->sheet);
        } else {
            ZrClearPixWindow(record->pixwindow);
        }
    }
    delete record;
}

void InitSheetCell(SheetCell* cell)
{
    *cell = SheetCell {};
    cell->width = 30;
    cell->verticalLineType = 4;
    cell->height = 18;
    cell->horizontalLineType = 4;
    cell->background = MakeRgbKind(RgbKindNone);
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->text = "";
    cell->fontSize = 12;
    cell->font = MakeFont(4, 0, 0);
    cell->integerPart = "0";
    cell->fractionPart = ".00";
    cell->fractionWidth = 10;
    cell->dropDownMaxListHeight = 200;
}

// ---- Creation ----

ZrWidget ZrCreateSheet(ZrWidget parent, int x, int y, int width, int height, int horizontalScroll,
                       int verticalScroll)
{
    RegisterSheetClass();
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (horizontalScroll) style |= WS_HSCROLL;
    if (verticalScroll) style |= WS_VSCROLL;
    HWND hwnd = CreateWindowExA(0, "zr-sheet", nullptr, style, x, y, width, height, ToHwnd(parent),
                                reinterpret_cast<HMENU>(1),
                                reinterpret_cast<HINSTANCE>(ZrGetProgramInstance()), nullptr);
    if (!hwnd) return nullptr;
    ZrWidget sheet = ToWidget(hwnd);
    ZrPutChild(parent, sheet, "Sheet", ZR_WK_SHEET);
    ZrSetSysFont(sheet, 1);
    ZrInitSheets();
    auto it = gSheets->find(hwnd);
    if (it != gSheets->end()) DeleteZrSheet(it->second);
    (*gSheets)[hwnd] = NewSheetInfo(sheet, x, y, width, height, horizontalScroll, verticalScroll);
    ZrSetToolTipCallback(sheet, &SheetTooltipText);
    return sheet;
}

ZrWidget ZrCreateVScrollSheet(ZrWidget parent, int x, int y, int width, int height)
{
    return ZrCreateSheet(parent, x, y, width, height, 0, 1);
}

void ZrRegisterSheetCallbacks(ZrWidget sheet, SheetSelectCB select, SheetActivateCB activate,
                              SheetReleaseCB release, SheetCellCB cell, SheetSizeCB size,
                              SheetViewCB view, SheetDrawCellCB drawCell)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrRegisterSheetCallbacks");
        return;
    }
    if (SheetInfo* info = ZrGetSheetInfo(sheet)) {
        info->selectCallback = select;
        info->activateCallback = activate;
        info->releaseCallback = release;
        info->cellCallback = cell;
        info->sizeCallback = size;
        info->viewCallback = view;
        info->drawCellCallback = drawCell;
    }
}

void ZrRegisterSheetCallbacks(ZrWidget sheet, SheetBeginEditCB beginEdit,
                              SheetAcceptEditCB acceptEdit, SheetTextChangedCB textChanged,
                              SheetEndEditCB endEdit)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrRegisterSheetCallbacks");
        return;
    }
    if (SheetInfo* info = ZrGetSheetInfo(sheet)) {
        info->beginEditCallback = beginEdit;
        info->acceptEditCallback = acceptEdit;
        info->textChangedCallback = textChanged;
        info->endEditCallback = endEdit;
    }
}

void ZrRegisterSheetCallbacks(ZrWidget sheet, SheetTooltipCB tooltip,
                              SheetContextMenuCB contextMenu)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrRegisterSheetCallbacks");
        return;
    }
    if (SheetInfo* info = ZrGetSheetInfo(sheet)) {
        info->tooltipCallback = tooltip;
        info->contextMenuCallback = contextMenu;
    }
}

// ---- Sizes ----

void ZrSetSheetFixedColumns(ZrWidget sheet, int n)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrSetSheetFixedColumns");
        return;
    }
    if (SheetInfo* info = ZrGetSheetInfo(sheet))
        info->fixedColumns = std::min(n, info->visibleColumns < 1 ? 1 : info->visibleColumns);
}

void ZrSetSheetFixedRows(ZrWidget sheet, int n)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrSetSheetFixedRows");
        return;
    }
    if (SheetInfo* info = ZrGetSheetInfo(sheet))
        info->fixedRows = std::min(n, info->visibleRows < 1 ? 1 : info->visibleRows);
}

void ZrSetSheetThumbTracking(ZrWidget sheet, int flag)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrSetSheetThumbTracking");
        return;
    }
    if (SheetInfo* info = ZrGetSheetInfo(sheet)) info->thumbTracking = flag;
}

void ZrAutoSizeSheet(ZrWidget sheet, int columns, int rows)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrAutoSizeSheet");
        return;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->cellCallback) return;
    SheetCell cell;
    InitSheetCell(&cell);
    const int width = AutoWidth(sheet, info, columns, &cell);
    int height = 0;
    for (int r = 0; r < rows; r++) {
        info->cellCallback(sheet, 0, r, &cell, 1);
        height += cell.height + 2;
    }
    Resize(sheet, info, width, height + HScrollHeight(info) + 1);
}

int ZrAutoSizeSheetToHeight(ZrWidget sheet, int columns, int maxHeight)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrAutoSizeSheetToHeight");
        return 0;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->cellCallback) return 0;
    SheetCell cell;
    InitSheetCell(&cell);
    const int width = AutoWidth(sheet, info, columns, &cell);
    int height = 0, rows = 0;
    while (rows < 999) {
        info->cellCallback(sheet, 0, rows, &cell, 1);
        if (height + cell.height + 2 > maxHeight) break;
        height += cell.height + 2;
        rows++;
    }
    Resize(sheet, info, width, height + HScrollHeight(info) + 1);
    return rows;
}

int ZrGetSheetInnerWidth(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrGetSheetInnerWidth");
        return 0;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return 0;
    return static_cast<int>(info->bounds.width - 1 - 6 - VScrollWidth(info));
}

int ZrGetSheetFrameWidth(ZrWidget sheet, int columns)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    const int bar = info ? VScrollWidth(info) : GetSystemMetrics(SM_CXVSCROLL);
    return 4 + 6 * columns + bar - 3;
}

int ZrGetDefaultSheetFrameWidth(int columns) { return ZrGetSheetFrameWidth(nullptr, columns); }

// ---- The view ----

void ZrSheetViewStart(ZrWidget sheet, int* column, int* row)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrSheetViewStart");
        return;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    if (column) *column = info->viewColumn;
    if (row) *row = info->viewRow;
}

void ZrSetSheetViewStart(ZrWidget sheet, int column, int row)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrSetSheetViewStart");
        return;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    const int oldColumn = info->viewColumn, oldRow = info->viewRow;
    info->viewColumn = column;
    info->viewRow = row;
    ViewStartXAdjustToBound(sheet, oldColumn);
    ViewStartYAdjustToBound(sheet, oldRow);
}

int ZrGetSheetVisibleColumns(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrGetSheetVisibleColumns");
        return 0;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    return info ? info->visibleColumns : 0;
}

int ZrGetSheetVisibleRows(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrGetSheetVisibleRows");
        return 0;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    return info ? info->visibleRows : 0;
}

ZrWidget ZrGetSheetEdit(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrGetSheetEdit");
        return nullptr;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    return info ? info->edit : nullptr;
}

void ViewStartXAdjustToBound(ZrWidget sheet, int oldColumn)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !SheetDimensions(sheet, info, &columns, &rows)) return;
    const int limit = std::max(columns - info->visibleColumns, 0);
    if (!info->horizontalScrollBar || info->viewColumn < 0)
        info->viewColumn = 0;
    else if (info->viewColumn > limit)
        info->viewColumn = limit;
    if (info->viewColumn != oldColumn && info->viewCallback)
        info->viewCallback(sheet, info->viewColumn, info->viewRow);
}

void ViewStartYAdjustToBound(ZrWidget sheet, int oldRow)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !SheetDimensions(sheet, info, &columns, &rows)) return;
    const int limit = std::max(rows - info->visibleRows, 0);
    if (!info->verticalScrollBar || info->viewRow < 0)
        info->viewRow = 0;
    else if (info->viewRow > limit)
        info->viewRow = limit;
    if (info->viewRow != oldRow && info->viewCallback)
        info->viewCallback(sheet, info->viewColumn, info->viewRow);
}

void ViewStartXAdjustToCurrentX(ZrWidget sheet, int column)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || column < info->fixedColumns) return;
    const int old = info->viewColumn;
    if (column < info->viewColumn + info->fixedColumns)
        info->viewColumn = column - info->fixedColumns;
    else if (column >= info->viewColumn + info->visibleColumns)
        info->viewColumn = column - info->visibleColumns + 1;
    else
        return;
    ViewStartXAdjustToBound(sheet, old);
    UpdateSheetScrollBars(sheet);
}

void ViewStartYAdjustToCurrentY(ZrWidget sheet, int row)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || row < info->fixedRows) return;
    const int old = info->viewRow;
    if (row < info->viewRow + info->fixedRows)
        info->viewRow = row - info->fixedRows;
    else if (row >= info->viewRow + info->visibleRows)
        info->viewRow = row - info->visibleRows + 1;
    else
        return;
    ViewStartYAdjustToBound(sheet, old);
    UpdateSheetScrollBars(sheet);
}

// ---- Selection and activation ----

void ZrClearSheet(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrClearSheet");
        return;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    if (info->selectCallback) info->selectCallback(sheet, -1, -1);
    info->viewColumn = 0;
    info->viewRow = 0;
    if (info->viewCallback) info->viewCallback(sheet, 0, 0);
}

void ZrSelectSheet(ZrWidget sheet, int column, int row)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrSelectSheet");
        return;
    }
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !info->cellCallback || !SheetDimensions(sheet, info, &columns, &rows)) return;
    column = ClampIndex(column, columns);
    row = ClampIndex(row, rows);
    SheetCell cell;
    InitSheetCell(&cell);
    info->cellCallback(sheet, column, row, &cell, 1);
    if (!cell.selectable) return;
    if (!cell.current && info->selectCallback) {
        if (columns == 0 || rows == 0)
            info->selectCallback(sheet, -1, -1);
        else
            info->selectCallback(sheet, column, row);
    }
    if (cell.editable) {
        const RectValue r = GetSheetCellRect(sheet, info, column, row);
        if (r.width > 0) BeginSheetEdit(sheet, info, r.x, r.y, r.width, r.height, column, row);
    }
}

void ZrActivateSheetCell(ZrWidget sheet, int column, int row)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrActivateSheetCell");
        return;
    }
    ZrSelectSheet(sheet, column, row);
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !info->cellCallback || !SheetDimensions(sheet, info, &columns, &rows)) return;
    column = ClampIndex(column, columns);
    row = ClampIndex(row, rows);
    SheetCell cell;
    InitSheetCell(&cell);
    info->cellCallback(sheet, column, row, &cell, 1);
    if (!cell.selectable || cell.current || !info->activateCallback) return;
    const bool empty = columns == 0 || rows == 0;
    if (info->activateCallback(sheet, empty ? -1 : column, empty ? -1 : row))
        ZrHideEnclosingPopup(sheet);
}

// ---- Repainting and the scroll bars ----

void ZrRepaintSheet(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrRepaintSheet");
        return;
    }
    RedrawWindow(ToHwnd(sheet), nullptr, nullptr, RDW_INVALIDATE);
    UpdateSheetScrollBars(sheet);
}

void UpdateSheetScrollBars(ZrWidget sheet)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !SheetDimensions(sheet, info, &columns, &rows)) return;
    HWND hwnd = ToHwnd(sheet);
    if (info->verticalScrollBar)
        SetScrollBar(hwnd, SB_VERT, rows, info->visibleRows, info->viewRow, info->verticalStep);
    if (info->horizontalScrollBar)
        SetScrollBar(hwnd, SB_HORZ, columns, info->visibleColumns, info->viewColumn,
                     info->horizontalStep);
}

// ---- The cell rectangle ----

RectValue GetSheetCellRect(ZrWidget sheet, SheetInfo* record, int column, int row)
{
    RectValue found = {0, 0, 0, 0};
    int32_t columns = 0, rows = 0;
    if (!record || !record->cellCallback || !SheetDimensions(sheet, record, &columns, &rows))
        return found;
    SheetCell cell;
    InitSheetCell(&cell);
    SheetWalk walk(record, columns, rows);
    for (int c = record->viewColumn; c < columns; c++) {
        const int shownColumn = walk.ShownColumn(c);
        int y = 0;
        for (int r = record->viewRow, k = 0; r < rows; r++, k++) {
            const int shownRow = walk.ShownRow(r);
            record->cellCallback(sheet, shownColumn, shownRow, &cell, 1);
            if (shownColumn == column && shownRow == row)
                return {double(walk.x[k]), double(y), float(cell.width), float(cell.height)};
            y += cell.height + 2;
            if (cell.width != 0) walk.x[k] += cell.width + 6;
        }
    }
    return found;
}

// ---- Clipboard texts ----

std::string SheetText(ZrWidget sheet)
{
    std::string text;
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !info->cellCallback || !SheetDimensions(sheet, info, &columns, &rows)) return text;
    SheetCell cell;
    InitSheetCell(&cell);
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            info->cellCallback(sheet, c, r, &cell, 0);
            text += cell.text ? cell.text : "";
            text += "\t";
        }
        text += "\r\n";
    }
    return text;
}

std::string SheetViewText(ZrWidget sheet, int withHeader)
{
    std::string text;
    SheetInfo* info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !info->cellCallback || !SheetDimensions(sheet, info, &columns, &rows)) return text;
    SheetCell cell;
    InitSheetCell(&cell);
    auto addRow = [&](int r) {
        const int last = std::min(info->viewColumn + info->visibleColumns, int(columns));
        for (int c = info->viewColumn; c < last; c++) {
            info->cellCallback(sheet, c, r, &cell, 0);
            text += cell.text ? cell.text : "";
            text += "\t";
        }
        text += "\r\n";
    };
    if (withHeader && rows > 0) addRow(0);
    const int last = std::min(info->viewRow + info->visibleRows, int(rows));
    for (int r = info->viewRow + 1; r < last; r++) addRow(r);
    return text;
}

void ZrCopySheetToClipboard(ZrWidget sheet)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrCopySheetToClipboard");
        return;
    }
    PutTextOnClipboard(SheetText(sheet));
}

void ZrCopySheetViewToClipboard(ZrWidget sheet, int withHeader)
{
    if (!sheet) {
        ZR_NIL_PTR("ZrCopySheetViewToClipboard");
        return;
    }
    PutTextOnClipboard(SheetViewText(sheet, withHeader));
}
