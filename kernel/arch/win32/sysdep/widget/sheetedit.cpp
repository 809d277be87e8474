// In-place editing of sheet cells: a standard edit control laid over the cell's text line, its
// keys (Return, Tab and the arrows move to the next editable cell in their own orders when the
// owner accepts the text; Escape closes), the text reported as it is typed, and the focus rules.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/sheetwalk.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/arch/win32/sysdep/widget/win32widget.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sheetedit");

namespace {

WNDPROC gPreviousEditProc;
int gEditShift;
int gActivation;

std::string FieldText(HWND field)
{
    const int length = GetWindowTextLengthA(field);
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, 0);
    GetWindowTextA(field, text.data(), length + 1);
    return text.data();
}

LRESULT PassOn(HWND field, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return gPreviousEditProc ? CallWindowProcA(gPreviousEditProc, field, msg, wParam, lParam)
                             : DefWindowProcA(field, msg, wParam, lParam);
}

// The open field of the sheet is this window.
SheetInfo* OwnRecord(HWND field)
{
    SheetInfo* info = ZrGetSheetInfo(ToWidget(GetParent(field)));
    return info && ToHwnd(info->edit) == field ? info : nullptr;
}

// Passes the message on, then tells the owner the text.
LRESULT PassOnAndReport(HWND field, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SheetInfo* info = OwnRecord(field);
    if (!info || !info->textChangedCallback) return PassOn(field, msg, wParam, lParam);
    const LRESULT answer = PassOn(field, msg, wParam, lParam);
    info = OwnRecord(field);
    if (info && info->textChangedCallback)
        info->textChangedCallback(info->sheet, info->editColumn, info->editRow,
                                  FieldText(field).c_str());
    return answer;
}

void SelectAll(HWND field) { SendMessageA(field, EM_SETSEL, 0, -1); }

void PageKey(ZrWidget sheet, bool down)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    const int old = info->viewRow;
    const int page = info->visibleRows - info->fixedRows;
    info->viewRow += down ? page : -page;
    ViewStartYAdjustToBound(sheet, old);
    EndSheetEdit(sheet);
}

// A moving key: moves when the owner lets the field go, else selects the whole text.
void MoveKey(HWND field, void (*move)(ZrWidget))
{
    ZrWidget sheet = ToWidget(GetParent(field));
    if (AcceptSheetEdit(sheet))
        move(sheet);
    else
        SelectAll(field);
}

void FocusLost(HWND field, HWND next)
{
    ZrWidget sheet = ToWidget(GetParent(field));
    if (!next || ZrGetEnclosingPopup(ToWidget(next)) != ZrGetEnclosingPopup(ToWidget(field))) {
        EndSheetEdit(sheet);
        return;
    }
    if (AcceptSheetEdit(sheet)) {
        EndSheetEdit(sheet);
    } else if (next == GetParent(field)) {
        SelectAll(field);
        SetFocus(field);
    } else {
        EndSheetEdit(sheet);
    }
}

LRESULT EditMessage(HWND field, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND sheetWindow = GetParent(field);
    ZrWidget sheet = ToWidget(sheetWindow);
    switch (msg) {
    case WM_CHAR:
        switch (wParam) {
        case 9:
        case 10:
        case 13:
            return 0;
        case 27:
            EndSheetEdit(sheet);
            return 0;
        default:
            return PassOnAndReport(field, msg, wParam, lParam);
        }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_TAB:
            MoveKey(field, gEditShift ? &SheetEditMoveLeft : &SheetEditMoveRight);
            return 0;
        case VK_RETURN:
            MoveKey(field, gEditShift ? &SheetEditMoveUp : &SheetEditMoveDown);
            return 0;
        case VK_UP:
            MoveKey(field, &SheetEditMoveUp);
            return 0;
        case VK_DOWN:
            MoveKey(field, &SheetEditMoveDown);
            return 0;
        case VK_PRIOR:
        case VK_NEXT:
            PageKey(sheet, wParam == VK_NEXT);
            return 0;
        case VK_SHIFT:
            SetCapture(sheetWindow);
            gEditShift = 1;
            break;
        case VK_DELETE:
            return PassOnAndReport(field, msg, wParam, lParam);
        default:
            break;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SHIFT) {
            gEditShift = 0;
            ReleaseCapture();
        }
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        EndSheetEdit(sheet);
        break;
    case WM_LBUTTONDOWN:
        // As a spreadsheet's cell: a click takes the whole value until something is typed, so
        // that typing replaces it; a double click puts the caret where it points.
        if (!SendMessageA(field, EM_GETMODIFY, 0, 0)) {
            SetFocus(field);
            SelectAll(field);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (!SendMessageA(field, EM_GETMODIFY, 0, 0)) {
            PassOn(field, WM_LBUTTONDOWN, wParam, lParam);
            return PassOn(field, WM_LBUTTONUP, wParam, lParam);
        }
        break;
    case WM_MOUSEACTIVATE:
        gActivation = 1;
        break;
    case WM_KILLFOCUS:
        if (gActivation) {
            gActivation = 0;
            break;
        }
        if (!OwnRecord(field)) break;
        FocusLost(field, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(ToWidget(field), LOWORD(lParam))) return TRUE;
        break;
    case WM_DESTROY: {
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(field, WM_GETFONT, 0, 0));
        ZrDeleteChild(ToWidget(field));
        const LRESULT answer = PassOn(field, msg, wParam, lParam);
        if (font) DeleteObject(font);
        return answer;
    }
    default:
        break;
    }
    return PassOn(field, msg, wParam, lParam);
}

LRESULT CALLBACK SheetEditWndProc(HWND field, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return EditMessage(field, msg, wParam, lParam); });
}

enum class Move {
    Down,
    Up,
    Right,
    Left
};

// The next candidate from (i, j) in the move's order; answers false when the candidate before
// wrapping is the edited cell (every other cell was visited).
bool NextCandidate(Move move, int columns, int rows, int c, int r, int& i, int& j)
{
    int ni = i, nj = j;
    switch (move) {
    case Move::Down:
        nj++;
        if (ni == c && nj == r) return false;
        if (nj >= rows) {
            nj = 0;
            if (++ni >= columns) ni = 0;
        }
        break;
    case Move::Up:
        nj--;
        if (ni == c && nj == r) return false;
        if (nj < 0) {
            nj = rows - 1;
            if (--ni < 0) ni = columns - 1;
        }
        break;
    case Move::Right:
        ni++;
        if (ni == c && nj == r) return false;
        if (ni >= columns) {
            ni = 0;
            if (++nj >= rows) nj = 0;
        }
        break;
    case Move::Left:
        ni--;
        if (ni == c && nj == r) return false;
        if (ni < 0) {
            ni = columns - 1;
            if (--nj < 0) nj = rows - 1;
        }
        break;
    }
    i = ni;
    j = nj;
    return true;
}

void MoveEdit(ZrWidget sheet, Move move)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info) return;
    const int c = info->editColumn, r = info->editRow;
    EndSheetEdit(sheet);
    info = ZrGetSheetInfo(sheet);
    int32_t columns = 0, rows = 0;
    if (!info || !SheetDimensions(sheet, info, &columns, &rows)) return;
    if (c < 0 || r < 0 || c >= columns || r >= rows) return;
    SheetCell cell;
    InitSheetCell(&cell);
    int i = c, j = r;
    // Every cell once, and the edited one when the wrap reaches it: an owner whose answers change
    // meanwhile cannot keep the search going for ever.
    const long long limit = static_cast<long long>(columns) * rows + 1;
    for (long long step = 0; step < limit; step++) {
        if (!NextCandidate(move, columns, rows, c, r, i, j)) return;
        info->cellCallback(sheet, i, j, &cell, 1);
        if (!cell.editable || cell.width == 0) continue;
        ViewStartXAdjustToCurrentX(sheet, i);
        ViewStartYAdjustToCurrentY(sheet, j);
        const RectValue rect = GetSheetCellRect(sheet, info, i, j);
        if (rect.width > 0)
            BeginSheetEdit(sheet, info, rect.x, rect.y, rect.width, rect.height, i, j);
        return;
    }
}

}  // namespace

void BeginSheetEdit(ZrWidget sheet, SheetInfo* record, double x, double y, double width,
                    double height, int column, int row)
{
    if (!sheet || !record) return;
    EndSheetEdit(sheet);
    if (record->selectCallback) record->selectCallback(sheet, column, row);
    if (record->beginEditCallback) record->beginEditCallback(sheet, column, row);
    if (!record->cellCallback) return;
    SheetCell cell;
    InitSheetCell(&cell);
    record->cellCallback(sheet, column, row, &cell, 0);
    std::string text;
    if (cell.align == SHEET_ALIGN_DECIMAL) {
        char joined[200];
        mSafeSPrintf(joined, "%s%s", cell.integerPart ? cell.integerPart : "",
                     cell.fractionPart ? cell.fractionPart : "");
        text = joined;
    } else {
        text = cell.text ? cell.text : "";
    }
    const SheetTextExtentValue extent = SheetTextExtent(cell.font, cell.fontSize, "");
    const int th = extent.ascent + extent.descent;
    record->editRect = {x, y, float(width), float(height)};
    HWND field =
        CreateWindowExA(0, "edit", nullptr, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, int(x - 2),
                        int(y + height - th - 1), int(width + 5), th, ToHwnd(sheet),
                        reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!field) return;
    WNDPROC previous = ZrReplaceWndProc(field, SheetEditWndProc);
    if (previous != SheetEditWndProc) gPreviousEditProc = previous;
    record->edit = ToWidget(field);
    record->editColumn = column;
    record->editRow = row;
    if (HFONT font = ZrCreateTrueTypeFont(cell.font, cell.fontSize))
        SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    SetFocus(field);
    SetWindowTextA(field, text.c_str());
    SelectAll(field);
}

void EndSheetEdit(ZrWidget sheet)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->edit) return;
    if (info->endEditCallback) info->endEditCallback(sheet, info->editColumn, info->editRow);
    info = ZrGetSheetInfo(sheet);
    if (!info || !info->edit) return;
    HWND field = ToHwnd(info->edit);
    info->edit = nullptr;
    DestroyWindow(field);
    info = ZrGetSheetInfo(sheet);
    if (info && info->selectCallback) info->selectCallback(sheet, -1, -1);
}

int AcceptSheetEdit(ZrWidget sheet)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->edit || !info->acceptEditCallback) return 0;
    HWND field = ToHwnd(info->edit);
    if (!SendMessageA(field, EM_GETMODIFY, 0, 0)) return 1;
    return info->acceptEditCallback(sheet, info->editColumn, info->editRow,
                                    FieldText(field).c_str());
}

void SheetEditMoveDown(ZrWidget sheet) { MoveEdit(sheet, Move::Down); }
void SheetEditMoveUp(ZrWidget sheet) { MoveEdit(sheet, Move::Up); }
void SheetEditMoveRight(ZrWidget sheet) { MoveEdit(sheet, Move::Right); }
void SheetEditMoveLeft(ZrWidget sheet) { MoveEdit(sheet, Move::Left); }

void ZrSetSheetEdit(ZrWidget edit, const char* text)
{
    if (!edit) {
        ZR_NIL_PTR("ZrSetSheetEdit");
        return;
    }
    SendMessageA(ToHwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    SelectAll(ToHwnd(edit));
}
