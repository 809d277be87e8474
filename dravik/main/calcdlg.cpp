// The calculation dialog: the quotation's rows and totals, built once from its layout script.
#include "dravik/main/calcdlg.h"

#include <cmath>
#include <string>

#include "dravik/main/adjust.h"
#include "dravik/main/colour.h"
#include "dravik/main/listrow.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/pricelistdlg.h"
#include "dravik/main/quotation.h"
#include "dravik/main/rounddlg.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/price.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Shows the quotation as two sheets, the article rows and the totals, and turns edits in them into
// price overrides, free texts and a discount. DravikBuildCalcPopup makes the widgets and registers
// the callbacks; DravikCalcShown then sizes, places and fills them when the window shows. The
// sheets hold no data: the format callbacks ask the list and the quotation for each cell and pass
// it on through the shared gLook. An accepted change therefore calls InvalidatePrice instead of
// writing to cells.
ZR_SOURCE_NAME("dravik/main/calcdlg");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "Calc";
// The kind asked of the level check, whichever function is installed.
constexpr int32_t kEditKind = 257;
constexpr int kTextSize = 200;
constexpr int kColumns = 7;
// Amounts nearer to zero than this count as zero, so that a tiny negative left by floating-point
// arithmetic is not taken for a missing price.
constexpr double kEpsilon = 1e-10;

// The header is a text key of the package, looked up when the cell is drawn; null leaves the
// header cell empty.
struct Column {
    int32_t width;
    const char* header;
};
// The order fixes the column numbers used in FormatArticle and DravikCalcCellEdited, where 4 is
// the price and 5 the free text. Moving a column means changing both. The widths add up to 690.
const Column kSheetColumns[kColumns] = {
    {20, nullptr},           {60, "ListArticleLabel"}, {290, "ListDescriptionLabel"},
    {60, "ListAmountLabel"}, {80, "ListAPriceLabel"},  {80, "ListFreeTextLabel"},
    {100, "ListTotalLabel"},
};
const int32_t kTotalWidths[2] = {200, 100};
// The material total, the discount, the rounding of the price rules and the final price: the
// rows add up to the price the status line and the printout give.
constexpr int32_t kTotalRows = 4;
// The final price must stay right below the rounding: DravikTotalCellFormat draws its dividing
// line under row kFinalRow - 1.
constexpr int32_t kRoundingRow = 2, kFinalRow = 3;

// Null means that IsUserLevelAllowed decides.
int32_t (*gLevelCheck)(int32_t) = nullptr;
// The selected cell of each sheet, -1 for none. The select callbacks write them and the format
// callbacks read them.
int gListColumn = -1, gListRow = -1;
int gTotalColumn = -1, gTotalRow = -1;

// The look the row formatters give the cell being drawn.
struct CellLook {
    char text[kTextSize];
    rgb background;
    bool bold, italic, editable;
    int32_t lineBelow;
    int32_t align;
};
// One look serves both sheets, and a formatted cell's text points into it. It is valid until the
// next cell is formatted, so a text needed longer must be copied.
CellLook gLook;

// Finds a widget by the name it was registered under. The result is also used as a test for
// whether the dialog has been built.
ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }

// Decides whether the discount can be edited and whether the sort choice is enabled.
bool EditAllowed() { return (gLevelCheck ? gLevelCheck : &IsUserLevelAllowed)(kEditKind) != 0; }

template <class... Args> void Text(const char* format, Args... args)
{
    DravikCellText(gLook.text, kTextSize, format, args...);
}

void Money(char* out, int size, double amount)
{
    // Rounded to cents before printing, so the formatter never sees smaller fractions.
    SNPrintMoney(out, size, RoundToCents(amount), 0, 1, kMoneyPlain);
}

// A price or a total: "NoPrice" when it is negative.
void PriceText(double value)
{
    // -1 shows the "NoPrice" text, while -1e-12 is within the tolerance and prints as an amount.
    if (value < 0 && std::fabs(value) >= kEpsilon)
        Text("%s", GetRs(kPkg, "NoPrice"));
    else
        Money(gLook.text, kTextSize, value);
}

// 2 sorts by rooms; other values show as sorting by articles. Without the package it answers 1.
int32_t SortMode()
{
    PkgObject* pkg = GetPkg(kPkg);
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, &DravikProp::sortMode)) : 1;
}

// Accepts null, so FormatArticle can ask about the row after the last one.
bool IsHeading(const ListRow* row)
{
    return row && (row->rowType == kDravikRowRoom || row->rowType == kDravikRowGroup);
}

void FormatHeading(const ListRow& row, int column)
{
    gLook.lineBelow = 3;
    if (row.rowType == kDravikRowRoom) {
        gLook.background = MakeRgb(198, 198, 198);
        gLook.bold = true;
    } else {
        // When sorting by rooms, group headings get a lighter grey than room headings, so the two
        // levels can be told apart. A group with a roomIndex above 0 is italic, otherwise bold.
        gLook.background = SortMode() == 2 ? MakeRgb(220, 220, 220) : MakeRgb(198, 198, 198);
        gLook.bold = row.roomIndex <= 0;
        gLook.italic = row.roomIndex > 0;
    }
    // Only the description column carries the heading's text; the other cells get just its
    // background and line.
    if (column == 2) {
        Text("%s", row.text.c_str());
        gLook.align = SHEET_ALIGN_LEFT;
    }
}

void FormatArticle(const ListRow& row, int index, int column)
{
    gLook.background = MakeRgb(255, 255, 255);
    // The last article before a heading takes the same line type as the heading, which closes the
    // block above it.
    if (IsHeading(DravikGetListRow(index + 1))) gLook.lineBelow = 3;
    switch (column) {
    case 1:
        Text("%s", row.article.c_str());
        break;
    case 2:
        Text("%s %s", row.text.c_str(), row.note.c_str());
        gLook.align = SHEET_ALIGN_LEFT;
        break;
    case 3:
        SNPrintDecimal(gLook.text, kTextSize, DravikGetRowAmount(&row), 0, 1, 0);
        break;
    case 4:
        PriceText(DravikGetRowPrice(&row));
        // This flag does two things: DravikCalcCellFormat makes the cell editable and paints it
        // light green in place of the white set above.
        gLook.editable = true;
        break;
    case 5: {
        std::string text;
        DravikGetFreeText(row.key.c_str(), &text);
        Text("%s", text.c_str());
        gLook.editable = true;
        break;
    }
    case 6:
        PriceText(DravikGetRowTotal(&row));
        break;
    default:
        break;
    }
}

// Must run before each cell is formatted. The formatters set only what differs from these values,
// so without it a cell would inherit the bold type, colour or editable flag of the one drawn
// before.
void ResetLook()
{
    Text(" ");
    gLook.background = MakeRgbKind(RgbKindNone);
    gLook.bold = gLook.italic = gLook.editable = false;
    gLook.lineBelow = 4;
    gLook.align = SHEET_ALIGN_CENTRE;
}

void CopySheet() { ZrCopySheetToClipboard(W("Sheet")); }
void CopySheetVisibleCells() { ZrCopySheetViewToClipboard(W("Sheet"), 1); }

// Both entries act on the sheet as a whole, so the clicked column and row are ignored.
void CalcContextMenu(ZrWidget, pseq* items, int, int)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "CopySheet", GetRs(kPkg, "CopySheet"), "", "", 1, 0, 0,
                                    &CopySheet, nullptr));
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "CopySheetVisibleCells", GetRs(kPkg, "CopySheetVisibleCells"),
                             "", "", 1, 0, 0, &CopySheetVisibleCells, nullptr));
}

void SortChanged(ZrWidget, const char*, const char* name) { DravikSetSortMode(name); }
void RangeChanged(ZrWidget, const char*, const char* name) { DravikSetCalcRange(name); }

int PressRoundTable(ZrWidget)
{
    DravikOpenRoundTable();
    RunPopupCallback(kPkg, "RoundTable");
    return 0;
}

int PressPricelist(ZrWidget)
{
    // During an automatic test the press does nothing: neither the dialog nor the popup callback
    // runs.
    if (IsAutoTestRunning()) return 0;
    DravikOpenPriceListDialog(W("Window"));
    RunPopupCallback(kPkg, "Pricelist");
    return 0;
}

// Lines the totals and buttons up with the sheet's right edge. A sheet at x = 10, 690 wide, with
// totals 300 wide puts the totals at 400. The order matters: the end button reads the position
// just given to the totals, and the price list button that of the end button. The sheets must have
// their sizes before this is called.
void PlaceWidgets()
{
    ZrWidget sheet = W("Sheet"), totals = W("TotalSheet"), end = W("EndButton");
    ZrWidget pricelist = W("PricelistButton");
    ZrSetWidgetPos(totals, ZrGetWidgetX(sheet) + ZrGetWidgetWidth(sheet) - ZrGetWidgetWidth(totals),
                   ZrGetWidgetY(sheet) + ZrGetWidgetHeight(sheet) + 12);
    ZrSetWidgetPos(end, ZrGetWidgetX(totals) + ZrGetWidgetWidth(totals) - ZrGetWidgetWidth(end),
                   ZrGetWidgetY(totals) + ZrGetWidgetHeight(totals) + 12);
    ZrSetWidgetPos(pricelist, ZrGetWidgetX(end) - 6 - ZrGetWidgetWidth(pricelist),
                   ZrGetWidgetY(end));
}

void FitDialog()
{
    // The inner control first, since the window is fitted around it. Call this after PlaceWidgets,
    // or the fit uses the old positions.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

}  // namespace

// Passing null brings back the default check.
void SetCalcLevelCheck(int32_t (*allowed)(int32_t kind)) { gLevelCheck = allowed; }

// The limits belong to the lower step: a height of 600 gives 15 rows, 601 to 768 give 18, and 769
// or more give 25.
int32_t DravikCalcVisibleRows(int32_t screenHeight)
{
    if (screenHeight > 768) return 25;
    if (screenHeight <= 600) return 15;
    return 18;
}

void DravikCalcSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = DravikCountListRows() + 1;
}

// The sheet asks sizes only for its hit tests and clicks, which read the cell's flags too: every
// call fills the whole look.
void DravikCalcCellFormat(ZrWidget, int column, int row, SheetCell* cell, int)
{
    // A column out of range gets width 0 instead of reading past the table.
    cell->width = column >= 0 && column < kColumns ? kSheetColumns[column].width : 0;
    cell->height = 18;
    cell->current = cell->selected = column == gListColumn && row == gListRow;

    ResetLook();
    if (row == 0) {
        const char* header =
            column >= 0 && column < kColumns ? kSheetColumns[column].header : nullptr;
        Text("%s", header ? GetRs(kPkg, header) : "");
    } else if (column == 0) {
        // Sheet row 1 is list row 0, because the header takes row 0; the number shown is the sheet
        // row and counts headings too.
        Text("%d", row);
    } else if (const ListRow* listRow = DravikGetListRow(row - 1)) {
        if (listRow->rowType == kDravikRowArticle)
            FormatArticle(*listRow, row - 1, column);
        else
            FormatHeading(*listRow, column);
    }
    // Points into gLook without copying, so the sheet must use the text before it asks for another
    // cell.
    cell->text = gLook.text;
    cell->editable = cell->selectable = column >= 1 && row >= 1 && gLook.editable;
    cell->verticalLineType = 4;
    cell->horizontalLineType = row == 0 || gLook.lineBelow == 3 ? 3 : 4;
    if (row == 0)
        cell->background = column == 0 ? MakeRgb(212, 151, 151) : GetIndexColor(0);
    else if (column == 0)
        cell->background = MakeRgb(220, 220, 220);
    else
        cell->background = gLook.editable ? DravikLightGreenRgb() : gLook.background;
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->align = gLook.align;
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0 || gLook.bold, gLook.italic);
}

void DravikCalcCellSelected(ZrWidget, int column, int row)
{
    gListColumn = column;
    gListRow = row;
}

// Answers 1 when the edit is accepted and 0 when it is refused. Headings, the header row and
// columns other than price and free text are refused.
int DravikCalcCellEdited(ZrWidget, int column, int row, const char* text)
{
    const ListRow* listRow = row >= 1 ? DravikGetListRow(row - 1) : nullptr;
    if (!listRow || listRow->rowType != kDravikRowArticle || !text) return 0;
    const char* key = listRow->key.c_str();
    if (column == 4) {
        double price = 0;
        // An emptied price cell drops the override, whereas typing 0 stores an override of 0.
        if (!*text) {
            DravikRemovePriceOverride(key);
        } else if (ParseMoney(text, &price, 1)) {
            // A negative price also drops the override; one within the tolerance of zero is
            // stored.
            if (price < 0 && std::fabs(price) >= kEpsilon)
                DravikRemovePriceOverride(key);
            else
                DravikPutPriceOverride(key, price);
        } else {
            // A text that is no amount changes nothing: the user gets a notice and the edit is
            // refused.
            char notice[100];
            mSafeSPrintf(notice, "%s", GetRs(kPkg, "CalcAPriceError"));
            ZrDoNoticeCaption(kPkg, W("Window"), GetRs(kPkg, "DravikSystem"), notice, 3, 1,
                              "Continue", nullptr, nullptr);
            return 0;
        }
    } else if (column == 5) {
        if (*text) DravikPutFreeText(key, text);
    } else {
        return 0;
    }
    // The totals depend on the price just changed. They are repainted only if their widget exists.
    if (ZrWidget totals = W("TotalSheet")) ZrRepaintSheet(totals);
    InvalidatePrice();
    return 1;
}

void DravikTotalSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 2;
    *rows = kTotalRows;
}

void DravikTotalCellFormat(ZrWidget, int column, int row, SheetCell* cell, int)
{
    cell->width = column == 0 || column == 1 ? kTotalWidths[column] : 0;
    cell->height = 18;
    cell->current = cell->selected = column == gTotalColumn && row == gTotalRow;

    ResetLook();
    // Kept apart from gLook, from which this sheet takes only the text.
    bool bold = false, editable = false;
    if (column == 0) {
        if (row == 0) Text("%s", GetRs(kPkg, "TotalMaterial"));
        if (row == 1) Text("%s", GetRs(kPkg, "Discount"));
        if (row == kRoundingRow) Text("%s", GetRs(kPkg, "Rounding"));
        if (row == kFinalRow) {
            const char* symbol = DravikGetCurrencySymbol();
            // Without a currency symbol the label is the bare "TotalPrice" text, with no trailing
            // space.
            const bool hasSymbol = symbol && *symbol;
            zprintf("hasSymbol = %s, symbol = %s\n", hasSymbol ? "true" : "false",
                    symbol ? symbol : "");
            char label[256];
            if (hasSymbol)
                mSafeSPrintf(label, "%s %s", GetRs(kPkg, "TotalPrice"), symbol);
            else
                mSafeSPrintf(label, "%s", GetRs(kPkg, "TotalPrice"));
            Text("%s", label);
            bold = true;
        }
    } else if (column == 1) {
        if (row == 0) Money(gLook.text, kTextSize, DravikGetListTotal());
        if (row == 1) {
            double discount = 0;
            DravikGetTotalDiscount(&discount);
            SNPrintDecimal(gLook.text, kTextSize, discount, 0, 1, 2);
            // Besides allowing the edit, this turns the cell light green below.
            editable = EditAllowed();
        }
        if (row == kRoundingRow) Money(gLook.text, kTextSize, DravikQuotationRounding());
        if (row == kFinalRow)
            SNPrintMoney(gLook.text, kTextSize, DravikQuotationPrice(), 0, 1, kMoneyPlain);
    }
    cell->text = gLook.text;
    cell->selectable = cell->editable = editable;
    cell->verticalLineType = 4;
    // Row 2 gets the other line type, which sets the final price off from the rows that lead to
    // it.
    cell->horizontalLineType = row == kFinalRow - 1 ? 3 : 4;
    cell->background = editable ? DravikLightGreenRgb() : MakeRgb(255, 255, 255);
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->align = SHEET_ALIGN_CENTRE;
    cell->fontSize = 11;
    cell->font = MakeFont(4, bold, 0);
}

void DravikTotalCellSelected(ZrWidget, int column, int row)
{
    gTotalColumn = column;
    gTotalRow = row;
}

int DravikTotalCellEdited(ZrWidget, int column, int row, const char* text)
{
    if (column != 1 || row != 1 || !text) return 1;
    double percent = 0;
    // An empty text skips the parser and stores 0, which removes the discount. A text that does
    // not parse leaves the discount as it was.
    if (*text && !ParseDecimal(text, &percent, 1)) return 1;
    DravikPutTotalDiscount(percent);
    InvalidatePrice();
    return 1;
}

// Runs when the window shows. The steps build on each other: the sheets get their sizes, the
// widgets are placed by those sizes, and the dialog is fitted around the result. The list rows are
// updated last, when the widgets are ready.
void DravikCalcShown(ZrWidget)
{
    const double start = GetTimeMs();
    ZrWidget sheet = W("Sheet"), totals = W("TotalSheet");
    // The row count is worked out again from the screen height, which may have changed since the
    // dialog was built.
    ZrAutoSizeSheet(sheet, kColumns, DravikCalcVisibleRows(ZrScreenHeight()));
    zprintf(" %f ms\n", GetTimeMs() - start);
    ZrAutoSizeSheet(totals, 2, kTotalRows);
    zprintf(" %f ms\n", GetTimeMs() - start);
    PlaceWidgets();
    FitDialog();
    ZrRepaintSheet(sheet);
    ZrRepaintSheet(totals);
    PkgObject* pkg = GetPkg(kPkg);
    // Without the package the range is 1, which selects "All".
    const auto range = static_cast<int32_t>(pkg ? GetPropOrNil(pkg, &DravikProp::calcRange) : 1);
    ZrSelectCheckBoxWidget2(W("SortCheckBox"), SortMode() == 2 ? "Rooms" : "Articles", 0);
    ZrSelectCheckBoxWidget2(W("CalcRangeCheckBox"), range == 1 ? "All" : "Group", 0);
    ZrEnableWidget(W("SortContainer"), EditAllowed());
    DravikUpdateListRows(1);
}

// Everything between DravikBeginPopupWindow and DravikEndPopup belongs to one popup. Each widget
// is registered under its name, and W finds it by that name later, so a name changed here must
// change in each W call too.
void DravikBuildCalcPopup()
{
    ZrWidget control =
        DravikBeginPopupWindow(kPopup, "calc.res", &DravikReopenCalc, &DravikCalcShown);
    // The braces zero the callbacks, so those not set below stay null; the totals sheet has no
    // context menu this way.
    RSSheetCallbacks sheet {};
    sheet.select = &DravikCalcCellSelected;
    sheet.cell = &DravikCalcCellFormat;
    sheet.size = &DravikCalcSheetSize;
    sheet.acceptEdit = &DravikCalcCellEdited;
    sheet.contextMenu = &CalcContextMenu;
    DravikPutPopupWidget(kPopup, "Sheet",
                         CreateRSSheet(kPkg, kPopup, "Sheet", control, kColumns,
                                       DravikCalcVisibleRows(ZrScreenHeight()), 0, 1, 1, &sheet));
    RSSheetCallbacks totals {};
    totals.select = &DravikTotalCellSelected;
    totals.cell = &DravikTotalCellFormat;
    totals.size = &DravikTotalSheetSize;
    totals.acceptEdit = &DravikTotalCellEdited;
    DravikPutPopupWidget(
        kPopup, "TotalSheet",
        CreateRSSheet(kPkg, kPopup, "TotalSheet", control, 2, kTotalRows, 0, 0, 0, &totals));
    const struct {
        const char* container;
        const char* box;
        ZrCheckBoxSelectCB change;
    } boxes[] = {{"SortContainer", "SortCheckBox", &SortChanged},
                 {"RangeContainer", "CalcRangeCheckBox", &RangeChanged}};
    // The container comes first because it is the check box's parent, and is sized last because
    // its size depends on the box.
    for (const auto& b : boxes) {
        ZrWidget container = DravikPutPopupWidget(
            kPopup, b.container, CreateRSContainer(kPkg, kPopup, b.container, control, nullptr));
        DravikPutPopupWidget(kPopup, b.box,
                             CreateRSCheckBox(kPkg, kPopup, b.box, container, b.change));
        ZrAutoSizeWidget(container, 5);
    }
    // Made, and kept hidden whenever the dialog shows.
    ZrClearWidgetWanted(DravikPutPopupWidget(
        kPopup, "RoundTableButton",
        CreateRSButton(kPkg, kPopup, "RoundTableButton", control, &PressRoundTable)));
    DravikPutPopupWidget(kPopup, "PricelistButton",
                         CreateRSButton(kPkg, kPopup, "PricelistButton", control, &PressPricelist));
    DravikPutPopupWidget(kPopup, "EndButton",
                         CreateRSButton(kPkg, kPopup, "EndButton", control, &ZrAllowPopupClose));
    DravikEndPopup();
    PlaceWidgets();
    FitDialog();
}

// Builds the dialog on first use and afterwards shows the same window again.
void DravikShowCalc()
{
    if (!W("Window")) DravikBuildCalcPopup();
    // Shown again while it shows, it comes to the front as up to date as a new opening.
    const bool shown = DravikIsCalcShown() != 0;
    // Whether it was showing had to be read before this call, after which the answer would be yes
    // in either case. A fresh opening updates its rows through DravikCalcShown.
    ZrPopupShow(W("Window"));
    if (shown) DravikUpdateListRows(1);
}

// Unlike DravikShowCalc alone, this also runs the callback registered for the popup.
void DravikOpenCalc()
{
    DravikShowCalc();
    RunPopupCallback(kPkg, kPopup);
}

// Rebuilds the widgets even if they exist, then shows the popup at the given position. The last
// two arguments are not used.
void DravikReopenCalc(double x, double y, float, float)
{
    DravikBuildCalcPopup();
    ZrRepaintSheet(W("Sheet"));
    DravikShowPopupAt(kPopup, x, y);
}

int32_t DravikIsCalcShown() { return DravikIsPopupShown(kPopup); }

void DravikRepaintCalcSheets()
{
    // A hidden dialog needs no repaint, as DravikCalcShown repaints both sheets at the next
    // opening.
    if (!DravikIsPopupShown(kPopup)) return;
    ZrRepaintSheet(W("Sheet"));
    ZrRepaintSheet(W("TotalSheet"));
}
