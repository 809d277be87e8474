// The rounding-table dialog: the rules of PriceRoundingTable, changed in main.db at once.
#include "dravik/main/rounddlg.h"

#include <cstdio>
#include <cstring>

#include "dravik/main/calcdlg.h"
#include "dravik/main/colour.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/price.h"
#include "dravik/main/series.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Shows a rule table as a sheet and writes each change straight back. The sheet asks for its size
// and for each cell through callbacks that read the table anew, so no copy of the rules is held
// and a repaint is enough to show a change. Row 0 is the header and row n shows the rule with key
// n, which means that the keys have to run from "01" without gaps. The current cell and one text
// buffer are shared by all the callbacks.
ZR_SOURCE_NAME("dravik/main/rounddlg");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "RoundTable";
constexpr const char kTable[] = "PriceRoundingTable";
constexpr int kColumns = 6;
constexpr int kTextSize = 200;

// Columns 0 and 5 hold numbers and have a null `rule`; columns 1 to 4 each stand for one rule, and
// only these may be compared with or written as the rule text.
struct Column {
    int32_t width;
    const char* header;
    const char* rule;  // the rule a click in the column chooses
};
const Column kColumnTable[kColumns] = {
    {80, "BreakValueLabel", nullptr}, {40, "DontRoundLabel", "noRound"},
    {40, "RoundDownLabel", "down"},   {40, "RoundNormalLabel", "normal"},
    {40, "RoundUpLabel", "up"},       {80, "RoundToLabel", nullptr},
};

// The cell drawn as current; -1 matches none, so nothing is marked until a cell is selected.
int gColumn = -1, gRow = -1;
// One buffer for all cells: a cell's text points into it and holds only until the next cell is
// formatted.
char gText[kTextSize];

ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }

// The rule key of a sheet row: "01" ... "09", "10" ...
void RuleKey(char* key, size_t size, int row)
{
    if (row < 10)
        mSafeSPrintfN(key, size, "0%d", row);
    else
        mSafeSPrintfN(key, size, "%d", row);
}

// A rule without a text gives an empty string, which matches no column, so no mark is shown.
const char* RuleOf(const char* key)
{
    const char* rule = GetTupleSTR(kPkg, kTable, key, "round");
    return rule ? rule : "";
}

// The rule row's text in the column; false when the row has no rule.
bool RuleText(int column, int row, bool* editable)
{
    char key[50];
    RuleKey(key, sizeof key, row);
    *editable = false;
    if (!FindTuplePkg(kPkg, kTable, key)) {
        std::snprintf(gText, sizeof gText, " ");
        return false;
    }
    const char* rule = RuleOf(key);
    // A rule that does not round has no use for a step, so its step cell stays blank and closed to
    // editing.
    const bool noRound = std::strcmp(rule, "noRound") == 0;
    if (column == 0) {
        SNPrintDecimal(gText, kTextSize, GetTupleFLOAT(kPkg, kTable, key, "breakValue"), 0, 1, 1);
    } else if (column <= 4) {
        // The mark is worked out from the one stored text: "down" gives an X in column 2 and
        // blanks in 1, 3 and 4, so two marks in a row cannot occur.
        std::snprintf(gText, sizeof gText, "%s",
                      std::strcmp(rule, kColumnTable[column].rule) == 0 ? "X" : " ");
    } else if (noRound) {
        std::snprintf(gText, sizeof gText, " ");
    } else {
        SNPrintDecimal(gText, kTextSize, GetTupleFLOAT(kPkg, kTable, key, "roundTo"), 0, 1, 1);
        *editable = true;
    }
    return true;
}

int Activated(ZrWidget sheet, int column, int row)
{
    DravikRoundCellSelected(sheet, column, row);
    return 0;
}

// The rules are stored already; what remains is to repaint the calculation sheets, which may show
// prices rounded by them.
int PressEnd(ZrWidget)
{
    DravikRepaintCalcSheets();
    return 1;
}

}  // namespace

int32_t DravikCountRoundingRules()
{
    return static_cast<int32_t>(DravikSortedTupleKeys(kPkg, kTable).size());
}

// One row more than there are rules, for the header: nine rules give ten rows.
void DravikRoundSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = DravikCountRoundingRules() + 1;
}

void DravikRoundCellFormat(ZrWidget, int column, int row, SheetCell* cell, int)
{
    const bool inTable = column >= 0 && column < kColumns;
    cell->width = inTable ? kColumnTable[column].width : 0;
    cell->height = 18;
    cell->current = column == gColumn && row == gRow;
    cell->selected = 0;
    // A column outside the table gets no width and no text, and must not reach the column table
    // below.
    if (!inTable) return;
    bool editable = false;
    if (row == 0) {
        mSafeSPrintf(gText, "%s", GetRs(kPkg, kColumnTable[column].header));
        cell->align = SHEET_ALIGN_CENTRE;
    } else {
        RuleText(column, row, &editable);
        cell->align = column == 0 || column == 5 ? SHEET_ALIGN_RIGHT : SHEET_ALIGN_CENTRE;
    }
    cell->text = gText;
    // The break value can never be selected. The four mark columns can in any rule row, the step
    // only where it is editable: a "noRound" row offers columns 1 to 4, an "up" row column 5 as
    // well.
    cell->selectable = column >= 1 && row >= 1 && !(column > 4 && !editable);
    cell->editable = column >= 1 && row >= 1 && editable;
    cell->verticalLineType = 4;
    cell->horizontalLineType = row == 0 ? 3 : 4;
    cell->background = row == 0   ? GetIndexColor(0)
                       : editable ? DravikLightGreenRgb()
                                  : MakeRgb(255, 255, 255);
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0, 0);
}

void DravikRoundCellSelected(ZrWidget sheet, int column, int row)
{
    if (row > 0 && column >= 1 && column <= 4) {
        char key[50];
        RuleKey(key, sizeof key, row);
        // Replacing the one text moves the mark, with no old mark to clear. The function returns
        // before the current cell is changed, and the repaint also opens or closes the step cell
        // to suit the new rule.
        DravikWriteRoundingText(key, "round", kColumnTable[column].rule);
        if (sheet) ZrRepaintSheet(sheet);
        return;
    }
    gColumn = column;
    gRow = row;
}

int DravikRoundCellEdited(ZrWidget, int column, int row, const char* text)
{
    if (column != 5 || row <= 0 || !text) return 1;
    // An empty text stores 0, while one that is no number leaves the old step as it was. The
    // answer is 1 in every case.
    double value = 0;
    if (*text && !ParseDecimal(text, &value, 1)) return 1;
    char key[50];
    RuleKey(key, sizeof key, row);
    DravikWriteRoundingNumber(key, "roundTo", value);
    return 1;
}

void DravikBuildRoundTablePopup()
{
    // No show callback is given, since the sheet fetches its contents itself whenever it is drawn.
    ZrWidget control =
        DravikBeginPopupWindow(kPopup, "roundingtable.res", &DravikReopenRoundTable, nullptr);
    RSSheetCallbacks callbacks {};
    callbacks.select = &DravikRoundCellSelected;
    callbacks.activate = &Activated;
    callbacks.cell = &DravikRoundCellFormat;
    callbacks.size = &DravikRoundSheetSize;
    callbacks.acceptEdit = &DravikRoundCellEdited;
    ZrWidget sheet = DravikPutPopupWidget(
        kPopup, "Sheet",
        CreateRSSheet(kPkg, kPopup, "Sheet", control, kColumns, 12, 0, 1, 1, &callbacks));
    ZrWidget end = DravikPutPopupWidget(
        kPopup, "EndButton", CreateRSButton(kPkg, kPopup, "EndButton", control, &PressEnd));
    DravikEndPopup();
    // The button ends at the sheet's right edge: with the sheet at 10 and 300 wide, a button 80
    // wide goes to x 230. The sizing below has to follow this move.
    ZrSetWidgetPos(end, ZrGetWidgetX(sheet) + ZrGetWidgetWidth(sheet) - ZrGetWidgetWidth(end),
                   ZrGetWidgetY(sheet) + ZrGetWidgetHeight(sheet) + 12);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikOpenRoundTable()
{
    if (!W("Window")) DravikBuildRoundTablePopup();
    ZrPopupShow(W("Window"));
}

void DravikReopenRoundTable(double x, double y, float, float)
{
    DravikBuildRoundTablePopup();
    ZrRepaintSheet(W("Sheet"));
    DravikShowPopupAt(kPopup, x, y);
}
