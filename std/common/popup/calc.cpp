// The calculation sheet.
#include "std/common/popup/calc.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/calc/list.h"
#include "std/common/stdcommon.h"

ZR_SOURCE_NAME("std/common/popup/calc");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Calc";
constexpr const char* kTexts = "StdCommonCalc";
constexpr int32_t kRowHeight = 18;
constexpr int32_t kFontSize = 11;
constexpr double kShownAbove = 1e-10;

// The indexes follow the grids: 0 to 7 are the main grid's columns, 8 and 9 the label and text of
// its description rows, 10 and 11 the label and value of the totals.
constexpr int32_t kDefaultWidths[12] = {20, 100, 100, 100, 60, 75, 75, 75, 126, 498, 140, 75};
// The widths in use, which resizing the popup changes and ResetCalcColumnWidths sets back.
int32_t gWidths[12] = {20, 100, 100, 100, 60, 75, 75, 75, 126, 498, 140, 75};
// One current cell for both grids together; -1 means none, and as rows count from 0 it then
// matches no row.
int gCurrentColumn = -1, gCurrentRow = -1;
// One text buffer per grid: the sheet copies a cell's text before it asks for the next.
char gMainText[1024];
char gTotalText[1024];
// The popup may be built again on a reload, but its selection hooks must go on their lists only
// once.
bool gSelectionHooked = false;
// While the popup sizes itself to its grids, the size it takes is no resize of the user's.
bool gFitting = false;

// Numbered colours of the cells.
enum : int {
    kGrey = 2,
    kWhite = 3,
    kGreen = 5,
    kDarkRed = 16,
    kLightGreen = 18,
    kLightBeige = 30
};

// Looked up anew at each use, because a reload replaces the widgets under the same names.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

const char* Rs(const char* key)
{
    // A missing text shows its own key, so callers can build a string from the result without a
    // null check.
    const char* text = GetRs(kPkg, key);
    return text ? text : key;
}

// The window is tested first, since this is also asked before the popup has ever been built.
bool Visible() { return W("Window") && ZrIsPopupVisible(W("Window")); }

std::string Decimal(double value, int decimals)
{
    char text[128];
    SafeSPrintDecimal(text, sizeof text, value, 0, 0, decimals);
    return text;
}

std::string Money(double value)
{
    char text[128];
    SNPrintMoney(text, sizeof text, value, 0, 0, kMoneyCode);
    return text;
}

// Cut quietly at the buffer: a paint is no place for a report.
void SetText(char* buffer, const std::string& text)
{
    // Leaves one byte of the 1024 for the closing zero, so both grids' buffers must keep at least
    // that size.
    const size_t n = std::min<size_t>(text.size(), 1023);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// What every cell of both grids starts as; the shared current cell draws the frame round its row.
void StartCell(SheetCell* cell, int32_t width, int row)
{
    cell->width = width;
    cell->height = kRowHeight;
    cell->verticalLineType = row == gCurrentRow ? 3 : 4;
    // A cell's horizontal line is its lower edge, so the frame's upper side is drawn by the row
    // above. With row 5 current, rows 4 and 5 get line type 3 here, and only row 5 gets it for the
    // vertical lines. Row 0 always has it, to set off the header.
    cell->horizontalLineType = row == 0 || row == gCurrentRow || row == gCurrentRow - 1 ? 3 : 4;
    cell->align = SHEET_ALIGN_CENTRE;
    cell->fontSize = kFontSize;
    cell->selectable = 0;
    cell->editable = 0;
    cell->background = GetIndexColor(kWhite);
    cell->text = "";
}

void EndCell(SheetCell* cell, int column, int row, char* buffer, const std::string& text, bool bold,
             bool italic)
{
    // Reads editable, so callers must set that before they call EndCell. A cell that cannot be
    // edited is never marked current, even when the current position is on it.
    cell->selected = cell->current =
        cell->editable && column == gCurrentColumn && row == gCurrentRow;
    // The text passed in is often a temporary, so the cell is pointed at the grid's own buffer,
    // which outlives this call.
    SetText(buffer, text);
    cell->text = buffer;
    cell->font = MakeFont(4, bold ? 1 : 0, italic ? 1 : 0);
}

// A colour that shows a value was typed.
int ValueColour(double value) { return value >= kShownAbove ? kLightGreen : kGreen; }

void RepaintBoth()
{
    RepaintCalcTotalSheet();
    RepaintCalcMainSheet();
}

// A typed value changes the drawing and its price. While the sheet shows the whole drawing's
// rows, up to date, and they give the price, the status price follows at once from them; else
// the recalculation gathers the list again.
void Changed()
{
    // Asked before the drawing is marked modified, so that the answer describes the state before
    // this edit. If the price was stale already, FollowCalcPrice is not called and the price stays
    // stale.
    const bool current = !IsPriceStale();
    SetDrawingModified(1);
    if (current && FollowCalcPrice()) SetPriceStale(0);
}

// The totals 12 pixels below the main grid, right edges in line; Close below them.
void PlaceCalcTotals()
{
    ZrWidget main = W("MainSheet"), totals = W("TotalSheet"), close = W("CloseButton");
    if (!main || !totals || !close) return;
    // The totals go first, because Close is placed from their edges. With the main grid's right
    // edge at 640 and totals 215 wide, the totals start at x 425.
    ZrSetWidgetPos(totals, ZrGetWidgetRight(main) - ZrGetWidgetWidth(totals),
                   ZrGetWidgetDown(main) + 12);
    ZrSetWidgetPos(close, ZrGetWidgetRight(totals) - ZrGetWidgetWidth(close),
                   ZrGetWidgetDown(totals) + 12);
}

void AutoSizeCalcPopup()
{
    ZrWidget main = W("MainSheet"), totals = W("TotalSheet");
    if (!main || !totals) return;
    // Grids first, then the positions that depend on their size, then the control, and the window
    // last. The column and row counts are those the sheets were made with in BuildCalcPopup.
    ZrAutoSizeSheet(main, 8, 15);
    ZrRepaintSheet(main);
    ZrAutoSizeSheet(totals, 2, 7);
    ZrRepaintSheet(totals);
    PlaceCalcTotals();
    // Fitting the window can call OnCalcPopupResize, which would take the new size for the user's
    // and widen the columns; the flag makes it return at once.
    gFitting = true;
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
    gFitting = false;
}

void OnCalcPopupShow(ZrWidget)
{
    // The list must be gathered before painting and sizing, as the callbacks for size and cells
    // read from it.
    GatherCalcList(0);
    RepaintBoth();
    AutoSizeCalcPopup();
}

int PressClose(ZrWidget)
{
    // Only hides the window, so the next ShowCalcPopup finds it built and its show callback
    // gathers the list again.
    ZrPopupHide(W("Window"));
    return 0;
}

// The rows follow a standard object selected or deselected while the popup is shown.
void OnCalcSelectionChanged(Snapper* obj, Snapper*)
{
    // The null test has to stand before the package name is asked for. Objects of other packages
    // leave the rows as they are.
    if (!Visible() || !obj || !IsStdSubPkg(GetObjPkgName(obj))) return;
    GatherCalcList(0);
    // Repainted but not fitted again, so the popup keeps its size while the user selects objects.
    RepaintBoth();
}

void AddMainMenu(ZrWidget, pseq* items, int, int)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "CopySheet", GetRs(kTexts, "CopySheet"), "", "", 1, 0,
                                    0, &CopyCalcMainSheet, nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "CopySheetVisibleCells",
                                    GetRs(kTexts, "CopySheetVisibleCells"), "", "", 1, 0, 0,
                                    &CopyCalcVisibleCells, nullptr));
}

void AddTotalMenu(ZrWidget, pseq* items, int, int)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "CopySheet", GetRs(kTexts, "CopySheet"), "", "", 1, 0,
                                    0, &CopyCalcTotalSheet, nullptr));
}

void BuildMenuBar(ZrWidget window)
{
    ZrWidget bar = ZrCreateMenu();
    ZrWidget edit =
        ZrAppendMenu(bar, ZrNewMenu(bar, "Edit", GetRs(kTexts, "Edit"), "", nullptr, nullptr));
    struct Item {
        const char* name;
        ZrMenuEntryCB copy;
    };
    // An entry without a callback is the separator and gets "---" in place of a resource text.
    for (Item item : {Item {"CopyMain", &CopyCalcMainSheet},
                      Item {"CopySheetVisibleCells", &CopyCalcVisibleCells},
                      Item {"Separator", nullptr}, Item {"CopyTotal", &CopyCalcTotalSheet}})
        ZrAppendMenuItem(edit, ZrNewMenuItem(edit, item.name,
                                             item.copy ? GetRs(kTexts, item.name) : "---", "", "",
                                             1, 0, 0, item.copy, nullptr));
    ZrInstallMenuBar(window, bar);
    Put("MenuBar", bar);
    Put("EditMenu", edit);
}

// Declared ahead because the build registers the reload function, which calls it in turn.
void BuildCalcPopup();

void ReloadCalcPopup(double x, double y, float, float)
{
    BuildCalcPopup();
    ZrSetWidgetPos(W("Window"), x, y);
    // Sizes the new window before it appears. The repaints that depend on visibility do nothing
    // yet, but the sizing repaints both sheets itself, and the show callback gathers and paints
    // once more.
    RefreshCalcPopup();
    ZrPopupShow(W("Window"));
}

void BuildCalcPopup()
{
    // Set for the whole build, since a resize reported while the widgets are being made must not
    // alter the column widths.
    gFitting = true;
    ScriptDialogWindow look;
    look.closing = &ZrAllowPopupClose;
    look.resized = &OnCalcPopupResize;
    // The constant is unsigned and too large for a positive int32_t, hence the explicit cast.
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/calc.res", &ReloadCalcPopup, &OnCalcPopupShow, look);
    ZrWidget window = frame.window, control = frame.control;
    // The braces set every callback to null first, so those not assigned below stay unset.
    RSSheetCallbacks main {};
    main.select = &SetCalcCurrentCell;
    main.cell = &GetCalcMainCell;
    main.size = &GetCalcMainSheetSize;
    main.acceptEdit = &OnCalcMainCellEdit;
    main.contextMenu = &AddMainMenu;
    ResetRSWidgetProps();
    Put("MainSheet", CreateRSSheet(kPkg, kPopup, "MainSheet", control, 8, 15, 0, 1, 1, &main));
    RSSheetCallbacks totals {};
    // The same function as for the main grid, which is how the two come to share one current cell.
    totals.select = &SetCalcCurrentCell;
    totals.cell = &GetCalcTotalCell;
    totals.size = &GetCalcTotalSheetSize;
    totals.acceptEdit = &OnCalcTotalCellEdit;
    totals.contextMenu = &AddTotalMenu;
    ResetRSWidgetProps();
    Put("TotalSheet", CreateRSSheet(kPkg, kPopup, "TotalSheet", control, 2, 7, 0, 1, 1, &totals));
    ResetRSWidgetProps();
    Put("CloseButton", CreateRSButton(kPkg, kPopup, "CloseButton", control, &PressClose));
    BuildMenuBar(window);
    ClearForthDict();
    // A first placement with the sizes the script gave; showing the popup fits the grids and
    // places the totals again.
    PlaceCalcTotals();
    gFitting = false;
    // The hook finds its widgets by name, so a single registration also serves every later build
    // of the popup. Selecting and deselecting need the same work and share one function.
    if (!gSelectionHooked) {
        gSelectionHooked = true;
        PutSelectedHook(&OnCalcSelectionChanged);
        PutDeselectedHook(&OnCalcSelectionChanged);
    }
}

void MainHeaderCell(SheetCell* cell, int column)
{
    static const char* const kHeaders[] = {
        "Nr",       "Supplier", "Category",      "ProductReference",
        "Quantity", "aPrice",   "DiscountShort", "Price"};
    cell->background = GetIndexColor(kGrey);
    // Columns outside the eight get an empty text instead of a read past the table.
    EndCell(cell, column, 0, gMainText, column < 8 ? Rs(kHeaders[column]) : "", true, false);
}

void DescriptionCell(SheetCell* cell, int column, int row)
{
    // Description rows are the even ones from 2 on: row 2 belongs to index 0, row 4 to index 1.
    const CalcRow* calc = GetCalcRow((row - 2) / 2);
    std::string text;
    bool italic = false;
    if (column == 0) {
        text = std::string(Rs("Description")).substr(0, 254) + ":";
        // Replaces the width from StartCell. On these rows column 0 holds the label and column 1
        // the long text, while the remaining columns are 0 wide, so the description can run across
        // the space of several ordinary columns.
        cell->width = gWidths[8];
        cell->background = GetIndexColor(kLightBeige);
        cell->align = SHEET_ALIGN_RIGHT;
        italic = true;
    } else if (column == 1) {
        text = calc ? GetCalcRowDescription(calc) : "";
        cell->width = gWidths[9];
        cell->background = GetIndexColor(kGreen);
        cell->align = SHEET_ALIGN_LEFT;
        cell->selectable = cell->editable = 1;
    } else {
        cell->width = 0;
    }
    EndCell(cell, column, row, gMainText, text, false, italic);
}

void RowCell(SheetCell* cell, int column, int row)
{
    // Article rows are the odd ones: row 1 is index 0, row 3 is index 1, row 5 is index 2.
    const CalcRow* calc = GetCalcRow((row - 1) / 2);
    std::string text;
    if (!calc) {
        // Without an article the cell stays blank and closed to editing, but it still goes through
        // EndCell to get its font and text.
        EndCell(cell, column, row, gMainText, text, false, false);
        return;
    }
    switch (column) {
    case 1:
        text = GetCalcRowSupplier(calc);
        break;
    case 2:
        text = GetCalcRowCategory(calc);
        break;
    case 3:
        text = GetCalcRowReference(calc);
        break;
    case 4:
        text = Decimal(calc->quantity, 0);
        break;
    case 5:
        text = Money(GetCalcRowPrice(calc));
        break;
    case 6:
        text = Decimal(GetCalcRowDiscount(calc), 1);
        break;
    case 7:
        text = Money(GetCalcRowTotal(calc));
        break;
    default:
        break;
    }
    // Quantity and row total come from the list and keep the plain white background of StartCell.
    // The columns opened here must match the cases in OnCalcMainCellEdit, or typed text would be
    // ignored.
    if (column != 4 && column != 7) {
        cell->selectable = cell->editable = 1;
        cell->background = GetIndexColor(kGreen);
        cell->align = SHEET_ALIGN_LEFT;
        if (column == 5 || column == 6) {
            cell->align = SHEET_ALIGN_CENTRE;
            const double value = column == 5 ? GetCalcRowPrice(calc) : GetCalcRowDiscount(calc);
            // Repeats the column's value as a colour: an amount from 1e-10 up gets the light
            // green, zero the same green as the text columns.
            cell->background = GetIndexColor(ValueColour(value));
        }
    }
    EndCell(cell, column, row, gMainText, text, false, false);
}

// A typed amount: empty is 0; 0 when the text is no number.
bool ReadAmount(const char* text, double* value)
{
    // Emptying a cell is thus the way to take an amount back to 0, and a null text counts as empty
    // too.
    if (!text || !*text) {
        *value = 0;
        return true;
    }
    return ParseDecimal(text, value, 0) != 0;
}

}  // namespace

void ShowCalcPopup()
{
    // Nothing is gathered here, since showing the popup runs OnCalcPopupShow.
    if (!W("Window")) BuildCalcPopup();
    ZrPopupShow(W("Window"));
}

// For callers that changed what the list is made from: unlike a mere repaint, it gathers the rows
// again and refits the popup to their number.
void RefreshCalcPopup()
{
    GatherCalcList(0);
    RepaintBoth();
    AutoSizeCalcPopup();
}

void RepaintCalcMainSheet()
{
    // A hidden popup is skipped without loss, because showing it repaints both grids.
    if (Visible() && W("MainSheet")) ZrRepaintSheet(W("MainSheet"));
}

void RepaintCalcTotalSheet()
{
    if (Visible() && W("TotalSheet")) ZrRepaintSheet(W("TotalSheet"));
}

int32_t IsCalcPopupVisible() { return Visible() ? 1 : 0; }

void GetCalcMainCell(ZrWidget, int column, int row, SheetCell* cell, int)
{
    // A column outside the grid gets width 0 and never reads past the widths of the main columns.
    StartCell(cell, column >= 0 && column < 8 ? gWidths[column] : 0, row);
    if (row == 0) {
        MainHeaderCell(cell, column);
        return;
    }
    if (row % 2 == 1 && column == 0) {
        char number[32];
        // Article numbers count from 1: row 1 shows 1 and row 3 shows 2. This stands before the
        // test for the end of the list, so it does not depend on an article being there.
        mSafeSPrintf(number, "%d", (row + 1) / 2);
        EndCell(cell, column, row, gMainText, number, false, false);
        return;
    }
    // Each article takes two rows after the header, so three articles fill rows 1 to 6 and row 7
    // is blank.
    if (row > 2 * CountCalcRows()) {
        EndCell(cell, column, row, gMainText, "", false, false);
        return;
    }
    if (row % 2 == 0)
        DescriptionCell(cell, column, row);
    else
        RowCell(cell, column, row);
}

void GetCalcTotalCell(ZrWidget, int column, int row, SheetCell* cell, int)
{
    // Column 1 takes width 11, any other column width 10.
    StartCell(cell, gWidths[10 + (column == 1 ? 1 : 0)], row);
    cell->align = SHEET_ALIGN_RIGHT;
    cell->selectable = 1;
    if (column == 0) {
        static const char* const kLabels[] = {"TotalPriceLabel",   "DiscountShortLabel",
                                              "InstallationLabel", "DeliveryLabel",
                                              "PriceExcVATLabel",  "VAT",
                                              "FinalPriceLabel"};
        cell->background = GetIndexColor(kGrey);
        EndCell(cell, column, row, gTotalText, row >= 0 && row < 7 ? Rs(kLabels[row]) : "", true,
                false);
        return;
    }
    std::string text;
    int colour = kWhite;
    switch (row) {
    case 0:
        text = Money(GetCalcSum());
        break;
    case 1:
        text = Decimal(GetTotalDiscount(), 1);
        colour = ValueColour(GetTotalDiscount());
        break;
    case 2:
        text = Money(GetTotalInstallation());
        colour = ValueColour(GetTotalInstallation());
        break;
    case 3:
        text = Money(GetTotalDelivery());
        colour = ValueColour(GetTotalDelivery());
        break;
    case 4:
        text = Money(GetCalcPriceExclVAT());
        break;
    case 5:
        text = Decimal(GetTotalVAT(), 1);
        colour = ValueColour(GetTotalVAT());
        break;
    case 6:
        text = Money(GetCalcFinalPrice());
        colour = kDarkRed;
        break;
    default:
        break;
    }
    // The typed amounts: discount, installation, delivery and VAT. OnCalcTotalCellEdit accepts the
    // same four rows, and the two lists must change together; the remaining rows are results.
    cell->editable = row == 1 || row == 2 || row == 3 || row == 5;
    cell->background = GetIndexColor(colour);
    EndCell(cell, column, row, gTotalText, text, false, false);
}

// One header row and two rows for each article: three articles make 7 rows, an empty list just the
// header.
void GetCalcMainSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 8;
    *rows = 2 * CountCalcRows() + 1;
}

void GetCalcTotalSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 2;
    *rows = 7;
}

int OnCalcMainCellEdit(ZrWidget, int column, int row, const char* text)
{
    // The header row takes no edits, and a null text changes nothing.
    if (row <= 0 || !text) return 1;
    if (row % 2 == 1) {
        // The reverse of the painting: rows 5 and 6 both lead to index 2, the first as the
        // article's values, the second as its description.
        const int32_t index = (row - 1) / 2;
        double value = 0;
        switch (column) {
        case 1:
            SetCalcRowSupplier(index, text);
            break;
        case 2:
            SetCalcRowCategory(index, text);
            break;
        case 3:
            SetCalcRowReference(index, text);
            break;
        case 5:
            // A text that is no number leaves the stored price alone, and the repaint below shows
            // that price again.
            if (ReadAmount(text, &value)) SetCalcRowPrice(index, value);
            break;
        case 6:
            if (ReadAmount(text, &value)) SetCalcRowDiscount(index, value);
            break;
        default:
            return 1;
        }
    } else if (column == 1) {
        SetCalcRowDescription((row - 2) / 2, text);
    } else {
        return 1;
    }
    Changed();
    // Both grids, because a row's price or discount also moves the sums in the totals.
    RepaintBoth();
    return 1;
}

int OnCalcTotalCellEdit(ZrWidget, int, int row, const char* text)
{
    double value = 0;
    if (row != 1 && row != 2 && row != 3 && row != 5) return 1;
    if (!ReadAmount(text, &value)) {
        // Paints the stored value back over the text that could not be read; the 0 returned sets
        // this case apart from an accepted edit.
        RepaintCalcTotalSheet();
        return 0;
    }
    switch (row) {
    case 1:
        SetTotalDiscount(value);
        break;
    case 2:
        SetTotalInstallation(value);
        break;
    case 3:
        SetTotalDelivery(value);
        break;
    // Only row 5 is left for this case, as the check at the top has turned away the others.
    default:
        SetTotalVAT(value);
        break;
    }
    Changed();
    // The article rows do not show these amounts, so the main grid needs no repaint.
    RepaintCalcTotalSheet();
    return 1;
}

void SetCalcCurrentCell(ZrWidget, int column, int row)
{
    // Stops here when the cell is unchanged, which spares both grids a needless repaint.
    if (column == gCurrentColumn && row == gCurrentRow) return;
    gCurrentColumn = column;
    gCurrentRow = row;
    // Both grids draw their row frame from this one position, so the old frame has to be cleared
    // in either of them.
    RepaintBoth();
}

void GetCalcCurrentCell(int* column, int* row)
{
    *column = gCurrentColumn;
    *row = gCurrentRow;
}

void OnCalcPopupResize(ZrWidget, int width, int height)
{
    ZrWidget main = W("MainSheet"), totals = W("TotalSheet"), close = W("CloseButton");
    if (!main || !totals || !close || gFitting) return;
    // The width gained beyond the grid and 18 pixels beside it is split in three. A popup 718 wide
    // round a grid of 640 gives 60, so 20 to each of the supplier, category and reference columns.
    // A narrower popup gives a negative share and shrinks them.
    const int share = (width - ZrGetWidgetWidth(main) - 18) / 3;
    for (int index : {1, 2, 3, 8}) gWidths[index] += share;
    // The description label grew by one share in the loop above; its text takes what remains of
    // the grid's inner width.
    gWidths[9] = ZrGetSheetInnerWidth(main) - gWidths[8];
    // Takes off the height from the top of the totals to the bottom of Close, and 45 more. At
    // height 700, with the totals starting at 400 and Close ending at 570, the grid gets 700 - 170
    // - 45 = 485.
    ZrAutoSizeSheetToHeight(main, 8, height + ZrGetWidgetY(totals) - ZrGetWidgetDown(close) - 45);
    // The grid has its new height now, so the totals and Close move with its lower edge, and the
    // control is fitted round them last.
    PlaceCalcTotals();
    ZrAutoSizeWidget(W("Control"), 6);
}

int32_t GetCalcColumnWidth(int32_t index) { return index >= 0 && index < 12 ? gWidths[index] : 0; }

void ResetCalcColumnWidths()
{
    // Changes only the stored values; the grids take them up when they are next sized or painted.
    // The current cell is dropped as well.
    std::memcpy(gWidths, kDefaultWidths, sizeof gWidths);
    gCurrentColumn = gCurrentRow = -1;
}

void CopyCalcMainSheet()
{
    // Needs the popup to have been built but not to be visible; before the first build it does
    // nothing.
    if (ZrWidget sheet = W("MainSheet")) ZrCopySheetToClipboard(sheet);
}

void CopyCalcVisibleCells()
{
    if (ZrWidget sheet = W("MainSheet")) ZrCopySheetViewToClipboard(sheet, 1);
}

void CopyCalcTotalSheet()
{
    if (ZrWidget sheet = W("TotalSheet")) ZrCopySheetToClipboard(sheet);
}
