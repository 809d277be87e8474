// "DBMSM3": the current table in a sheet. The sheet keeps no copy: each cell is computed from the
// model when the sheet asks, and each edit is checked against its column's type before it is
// stored.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/dbedit/dbdialog.h"
#include "kernel/ui/dbedit/dbedit.h"

ZR_SOURCE_NAME("kernel/dbms/menu3");

using namespace dbedit;

namespace {

constexpr const char* kDialog = "DBMSM3";
// Size of both the scratch text and the buffer in Text, which is copied over it whole; the two
// must stay equal.
constexpr int kScratchSize = 2000;

// Points into the current database and is not owned here. DBMSSheetCellText sets it when a data
// column is asked for, and Close clears it, so the other dialogs read a non-null value as a sheet
// in use.
DBMSTable* sheetTable = nullptr;
// Includes the leading column of row numbers, as rowCount includes the header row: 4 visible
// attributes and 10 tuples give 5 and 11.
int32_t columnCount = 0;
int32_t rowCount = 0;
int32_t currentColumn = -1;
int32_t currentRow = -1;
// By sheet column: the width last answered for the header, which the cells below it then take
// over.
std::vector<int32_t> columnWidths;
// By sheet column: the widest text of its data cells + 12, measured when the sheet is fitted and
// after every stored edit.
std::vector<int32_t> contentWidths;

// One buffer for the whole sheet: each call of DBMSSheetCellText overwrites it, so its text must
// be used or copied before the next cell is asked for.
struct Scratch {
    char text[kScratchSize];
    int32_t width;
    int32_t align;
    int32_t readOnly;
} scratch = {"", 0, 2, 1};

DbEditChooseFileFn chooseFileFn = nullptr;

ZrWidget W(const char* name) { return Widget(kDialog, name); }

// Looked up by name on each call and not kept, so it follows a change of database or table. Null
// while either is unset.
DBMSTable* CurrentTable()
{
    DBMSDatabase* db = DBMSGetCurrentDb();
    const char* name = DBMSGetCurrentTableName();
    return db && name ? DBMSFindTable(db, name) : nullptr;
}

// The schema index of the c-th visible column (c from 1), or -1.
int SchemaIndexOf(const DBMSTable* table, int c)
{
    // Hidden attributes are stepped over: with visible, hidden, visible, column 2 gives index 2.
    // Column 0 matches nothing, as seen is raised before it is compared.
    int seen = 0;
    for (size_t k = 0; k < table->schema.size(); k++)
        if (DBMSIsVisible(table->schema[k]) && ++seen == c) return static_cast<int>(k);
    return -1;
}

int VisibleCount(const DBMSTable* table)
{
    int n = 0;
    for (const DBMSAttribute* a : table->schema)
        if (DBMSIsVisible(a)) n++;
    return n;
}

// The hash keeps the text's pointer as an integer. Null when the attribute has no properties or
// lacks this key, so callers supply their own default.
const char* Prop(const DBMSAttribute* a, const char* key)
{
    if (!a->props || !IsStrHashKey(a->props, key)) return nullptr;
    return reinterpret_cast<const char*>(GetStrHash(a->props, key));
}

void Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Text(const char* format, ...)
{
    va_list list;
    va_start(list, format);
    // Formatted into a separate buffer first, so that an argument may itself point into the
    // scratch text.
    char probe[kScratchSize];
    int n = std::vsnprintf(probe, sizeof probe, format, list);
    va_end(list);
    std::memcpy(scratch.text, probe, sizeof probe);
    // vsnprintf answers the length the full text would have had, so 2000 or more means it was cut
    // to 1999 characters and a terminator.
    if (n >= kScratchSize)
        ZR_ERROR("ERROR", "mSafeSPrintf: buffer overwrite, size %d written '%s'", kScratchSize,
                 scratch.text);
}

// The cell is one machine word whose meaning depends on the type: a pointer to text for STR and
// TABLE, a pointer to a double for FLOAT and MONEY, the value itself for INT and BOOL. A null
// pointer shows as empty text or as zero.
void FormatCell(const DBMSAttribute* a, intptr_t cell)
{
    const char* type = a->type;
    if (!std::strcmp(type, "STR")) {
        scratch.align = 0;
        const char* text = reinterpret_cast<const char*>(cell);
        if (!text) text = "";
        // A first byte of 26 marks the rest as a resource key, which is shown as its looked-up
        // text.
        Text("%s", text[0] == 26 ? GetRsKey(text + 1) : text);
    } else if (!std::strcmp(type, "FLOAT")) {
        scratch.align = 1;
        const char* decimal = Prop(a, "decimal");
        // Two decimals unless the attribute's "decimal" property says otherwise.
        const int decimals = decimal ? std::atoi(decimal) : 2;
        const double value = cell ? *reinterpret_cast<const double*>(cell) : 0.0;
        if (SNPrintDecimal(scratch.text, kScratchSize, value, 0, 1, decimals) < 0) {
            static int32_t once = 0;
            if (once == 0)
                ZrDoErrorF("ERROR", kZrSourceName, 319, &once,
                           "mSafeSPrintDecimal: buffer overwrite, size %d written '%s'",
                           kScratchSize, scratch.text);
        }
    } else if (!std::strcmp(type, "MONEY")) {
        scratch.align = 1;
        const double value = cell ? *reinterpret_cast<const double*>(cell) : 0.0;
        SNPrintMoney(scratch.text, kScratchSize, value, 0, 1, kMoneyPlain);
    } else if (!std::strcmp(type, "INT")) {
        scratch.align = 1;
        Text("%d", static_cast<int32_t>(cell));
    } else if (!std::strcmp(type, "BOOL")) {
        Text("%s", cell ? "true" : "false");
    } else if (!std::strcmp(type, "TABLE")) {
        const char* text = reinterpret_cast<const char*>(cell);
        Text("%s", text ? text : "");
    }
}

// The double belongs to the tuple's cell. It must come from malloc, because DBMSSheetEditAccept
// releases the old one with free.
double* NewBox(double value)
{
    double* box = static_cast<double*>(std::malloc(sizeof(double)));
    if (box) *box = value;
    return box;
}

// The flag on the database is what DBMSHasUnsavedChanges reads, so an edit that skipped this could
// be dropped without a question.
void MarkModified()
{
    if (DBMSDatabase* db = DBMSGetCurrentDb()) db->modified = 1;
    DBMSEnableSave(1);
}

// The text's width in the cell's font; without a drawing window to measure on, the sheet's own
// window measures.
double TextPixels(ZrWidget sheet, FontWord font, const char* text)
{
    double measured = 0;
    ScrnTextWidthUnrotated(11, font, text, &measured);
    SheetInfo* info = sheet ? ZrGetSheetInfo(sheet) : nullptr;
    // Tried only when the first measurement gave nothing for a text that is not empty. The limit
    // of 1e9 is far wider than a cell text, so it is measured whole.
    if (measured <= 0 && text[0] && info && info->pixwindow) {
        char* fitted = nullptr;
        ScrnFitTextToWidth(info->pixwindow, 11, font, text, 1e9, &fitted, &measured);
        delete[] fitted;
    }
    return measured;
}

// The widest text of the column's data cells.
void MeasureColumn(ZrWidget sheet, int column)
{
    // Column 0 is left out because its width is fixed at 30. The upper test also covers a call
    // before the columns were first measured.
    if (column < 1 || column >= static_cast<int>(contentWidths.size())) return;
    int32_t widest = 0;
    for (int row = 1; row < rowCount; row++) {
        // Fetches the text the way the sheet does, so measured and shown text agree; the shared
        // scratch is overwritten on the way.
        DBMSSheetCellText(column, row);
        widest = std::max(
            widest, static_cast<int32_t>(TextPixels(sheet, MakeFont(4, 0, 0), scratch.text)) + 12);
    }
    contentWidths[column] = widest;
}

void MeasureColumns(ZrWidget sheet)
{
    // The maximum keeps a negative count from turning into a huge size. Entry 0 stays 0.
    contentWidths.assign(static_cast<size_t>(std::max(columnCount, 0)), 0);
    for (int column = 1; column < columnCount; column++) MeasureColumn(sheet, column);
}

void Select(ZrWidget sheet, int column, int row) { DBMSSheetCurrentCell(sheet, column, row); }

void BeginEdit(ZrWidget sheet, int column, int row) { DBMSSheetCurrentCell(sheet, column, row); }

int PressSave(ZrWidget)
{
    DBMSSaveCurrentDb();
    return 0;
}

int PressExport(ZrWidget)
{
    DBMSExportButton();
    return 0;
}

int PressRowEdit(ZrWidget)
{
    DBMSShowMenu5();
    RunPopupCallback(kPkg, "DBMSM5");
    return 0;
}

void Show(ZrWidget)
{
    // Counts and measures the table chosen just before, so a window built for one table fits the
    // next one.
    DBMSFitSheet();
    DBMSEnableSave(0);
}

int Close(ZrWidget)
{
    // The row editor works on the rows of this sheet, so it goes first.
    DBMSHideMenu5();
    if (sheetTable) ZrClearSheet(W("Sheet"));
    sheetTable = nullptr;
    return 1;
}

void Build()
{
    ZrWidget control = BeginDialog(kDialog, "popup/dbms/menu3.res", &Show, &Close);
    // Members not assigned below stay null.
    RSSheetCallbacks callbacks {};
    callbacks.select = &Select;
    callbacks.cell = &DBMSSheetCellInfo;
    callbacks.size = &DBMSSheetSize;
    callbacks.beginEdit = &BeginEdit;
    callbacks.acceptEdit = &DBMSSheetEditAccept;
    ResetRSWidgetProps();
    Put(kDialog, "Sheet",
        CreateRSSheet(kPkg, kDialog, "Sheet", control, 0, 0, 0, 1, 1, &callbacks));
    const struct {
        const char* name;
        ZrButtonCB press;
    } buttons[] = {{"SaveButton", &PressSave},
                   {"ExportButton", &PressExport},
                   {"CancelButton", &PressCancel},
                   {"RowEditButton", &PressRowEdit}};
    for (const auto& b : buttons) {
        ResetRSWidgetProps();
        Put(kDialog, b.name, CreateRSButton(kPkg, kDialog, b.name, control, b.press));
    }
    // Nothing is placed or fitted here: sizes depend on the table, so Show leaves that to
    // DBMSFitSheet.
    EndWidgets();
}

}  // namespace

void DBMSShowMenu3()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void DBMSHideMenu3() { HideIfShown(kDialog); }

DBMSTable* DBMSGetSheetTable() { return sheetTable; }
int32_t DBMSGetSheetRow() { return currentRow; }
// The tuples must already be added or removed: the measuring walks up to the new count and reads
// them. All columns are measured again, since a removed row may have held the widest text.
void DBMSAddSheetRows(int32_t delta)
{
    rowCount += delta;
    MeasureColumns(W("Sheet"));
}

void DBMSResetSheet()
{
    sheetTable = nullptr;
    columnCount = rowCount = 0;
    // -1 matches no cell, so none is drawn as current until one is selected.
    currentColumn = currentRow = -1;
    columnWidths.clear();
    contentWidths.clear();
}

int32_t DBMSHasUnsavedChanges()
{
    const DBMSDatabase* db = DBMSGetCurrentDb();
    return db && db->modified ? 1 : 0;
}

void DBMSEnableSave(int32_t flag)
{
    // Pending edits keep the button usable, also after a failed save or a new show.
    ZrEnableWidget(W("SaveButton"), flag || DBMSHasUnsavedChanges());
}

int32_t DBMSSheetRowsToShow(int32_t screenHeight, int32_t rows)
{
    const int32_t wanted = screenHeight < 601    ? 18
                           : screenHeight < 769  ? 25
                           : screenHeight < 865  ? 30
                           : screenHeight < 1025 ? 35
                                                 : 40;
    // On a screen 768 high 25 rows are wanted: a table of 10 sheet rows shows 10, one of 100 shows
    // 25, and one of 3 still shows 5.
    const int32_t shown = rows < wanted ? rows : wanted;
    return shown < 5 ? 5 : shown;
}

int32_t DBMSCountSheet()
{
    const DBMSTable* table = CurrentTable();
    // The old counts are kept when there is no table.
    if (!table) return 0;
    columnCount = 1 + VisibleCount(table);
    rowCount = 1 + static_cast<int32_t>(table->tuples.size());
    return 1;
}

void DBMSSheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = columnCount;
    *rows = rowCount;
}

void DBMSFitSheet()
{
    if (!DBMSCountSheet()) return;
    ZrWidget sheet = W("Sheet");
    // Must follow the counting and precede the sizing, because the widths answered for the header
    // row use these measurements.
    MeasureColumns(sheet);
    ZrAutoSizeSheet(sheet, columnCount, DBMSSheetRowsToShow(ZrScreenHeight(), rowCount));
    ZrWidget rowEdit = W("RowEditButton"), exportButton = W("ExportButton");
    ZrWidget save = W("SaveButton"), cancel = W("CancelButton");
    const PointValue at = ZrGetWidgetPos(sheet);
    const double y = at.y + ZrGetWidgetHeight(sheet) + 12;
    ZrSetWidgetPos(rowEdit, at.x, y);
    ZrSetWidgetPos(exportButton, at.x + 6 + ZrGetWidgetWidth(rowEdit), y);
    ZrSetWidgetPos(save, ZrGetWidgetX(exportButton) + 12 + ZrGetWidgetWidth(exportButton), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(save) + 6 + ZrGetWidgetWidth(save), y);
    // When the row of buttons ends short of the sheet's right edge, Cancel and Save move to that
    // edge. With the sheet at 10 and 500 wide, a Cancel of 80 goes to 430 and a Save of 70 to 354.
    // On a narrower sheet they stay in line after Export.
    if (ZrGetWidgetRight(cancel) < ZrGetWidgetRight(sheet)) {
        const double cancelX = at.x + ZrGetWidgetWidth(sheet) - ZrGetWidgetWidth(cancel);
        ZrSetWidgetPos(cancel, cancelX, y);
        ZrSetWidgetPos(save, cancelX - 6 - ZrGetWidgetWidth(save), y);
    }
    // Comes last because the control is sized to where the sheet and buttons ended up.
    FitDialog(kDialog);
}

void DBMSSheetCurrentCell(ZrWidget, int column, int row)
{
    currentColumn = column;
    currentRow = row;
    // Keeps an open row editor on the selected row; the header, row 0, leaves its number alone.
    if (row > 0 && IsShown("DBMSM5")) ZrSetNumericFieldInput(Widget("DBMSM5", "RowNF"), row);
}

// Answers through the scratch: text, width, alignment and read-only flag. Row 0 is the header and
// column 0 the row numbers, so attributes and tuples count from 1.
void DBMSSheetCellText(int column, int row)
{
    scratch.align = 2;
    if (column == 0) {
        if (row == 0)
            Text("#");
        else
            Text("%d", row);
        scratch.width = 30;
        scratch.readOnly = 1;
        return;
    }
    DBMSTable* table = CurrentTable();
    sheetTable = table;
    const int k = table ? SchemaIndexOf(table, column) : -1;
    if (k < 0) {
        zprintf("ERROR !!!! %d %d not found in %s\n", column, row,
                DBMSGetCurrentTableName() ? DBMSGetCurrentTableName() : "");
        return;
    }
    const DBMSAttribute* a = table->schema[k];
    // The name is the header's text; for a data row FormatCell then writes the value over it.
    Text("%s", a->name);
    scratch.readOnly = DBMSIsReadOnly(a);
    const char* w = Prop(a, "w");
    // 0 means that no width was set; DBMSSheetCellInfo widens it from the measured header.
    scratch.width = w ? std::atoi(w) : 0;
    if (row == 0) return;
    if (static_cast<int>(table->tuples.size()) < row) return;
    const DBMSTuple* tuple = table->tuples[row - 1];
    // A tuple with fewer values than the schema reads as 0 in the missing places, which shows as
    // empty text, zero or "false".
    FormatCell(a, k < static_cast<int>(tuple->values.size()) ? tuple->values[k] : 0);
}

const char* DBMSSheetScratchText() { return scratch.text; }
int32_t DBMSSheetScratchWidth() { return scratch.width; }
int32_t DBMSSheetScratchAlign() { return scratch.align; }
int32_t DBMSSheetScratchReadOnly() { return scratch.readOnly; }

void DBMSSheetCellInfo(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly)
{
    DBMSSheetCellText(column, row);
    cell->width = scratch.width;
    cell->height = 18;
    // Headers and row numbers cannot be selected or edited, nor can cells of a read-only column.
    cell->selectable = cell->editable = column > 0 && row > 0 && !scratch.readOnly;
    cell->current = cell->selected = column == currentColumn && row == currentRow;
    cell->fontSize = 11;
    cell->font = MakeFont(4, row == 0, 0);
    cell->text = scratch.text;
    cell->align = scratch.align;
    // The corner starts a new walk over the header, so widths of an earlier table are dropped
    // here.
    if (column == 0 && row == 0) columnWidths.clear();
    if (row == 0) {
        // A header must never leave its column without width.
        const double measured = TextPixels(sheet, cell->font, scratch.text);
        // A header measuring 57.6 in a column of 40 gives 57 + 12 = 69; one that already fits
        // keeps its width.
        if (cell->width < measured) cell->width = static_cast<int32_t>(measured) + 12;
        // Nor may a cell's text be cut: the column is as wide as its widest text.
        if (column < static_cast<int>(contentWidths.size()))
            cell->width = std::max(cell->width, contentWidths[column]);
        // Kept by column, so that a walk that does not start at the corner cannot grow the list.
        if (column >= static_cast<int>(columnWidths.size())) columnWidths.resize(column + 1, 0);
        columnWidths[column] = cell->width;
    } else if (column < static_cast<int>(columnWidths.size())) {
        // Data cells take their header's width, so the header row has to be asked for first for
        // this to apply.
        cell->width = columnWidths[column];
    }
    if (sizesOnly) return;
    cell->verticalLineType = 4;
    cell->horizontalLineType = row == 0 ? 3 : 4;
    cell->background = GetIndexColor(column == 0 && row == 0 ? 4 : row > 0 ? 3 : 0);
}

// Answers 0 only after a refusal was shown to the user. Edits that do not apply, such as one
// outside the table, answer 1 and change nothing.
int DBMSSheetEditAccept(ZrWidget sheet, int column, int row, const char* text)
{
    DBMSTable* table = sheetTable ? sheetTable : CurrentTable();
    if (!table || row < 1 || row > static_cast<int>(table->tuples.size()) || !text) return 1;
    const int k = SchemaIndexOf(table, column);
    DBMSTuple* tuple = table->tuples[row - 1];
    if (k < 0 || k >= static_cast<int>(tuple->values.size())) return 1;
    // A read-only column is never written, whatever the sheet sends.
    if (DBMSIsReadOnly(table->schema[k])) return 1;
    const char* type = table->schema[k]->type;
    // A reference, so the assignments below write straight into the tuple.
    intptr_t& cell = tuple->values[k];
    double value = 0;
    const char* refusal = nullptr;
    if (!std::strcmp(type, "STR")) {
        std::free(reinterpret_cast<char*>(cell));
        // The tuple gets its own copy, as text belongs to the caller.
        cell = reinterpret_cast<intptr_t>(strdup(text));
    } else if (!std::strcmp(type, "FLOAT") || !std::strcmp(type, "MONEY")) {
        const bool money = type[0] == 'M';
        // Infinity and NaN are refused even when the parser accepts them.
        if (!(money ? ParseMoney(text, &value, 1) : ParseDecimal(text, &value, 1)) ||
            !std::isfinite(value)) {
            refusal = money ? "DBMSMoneyError" : "DBMSFloatError";
        } else {
            // Released only once the new text has parsed, so a refused edit leaves the old value
            // standing.
            std::free(reinterpret_cast<double*>(cell));
            cell = reinterpret_cast<intptr_t>(NewBox(value));
        }
    } else if (!std::strcmp(type, "INT")) {
        // Out of range would wrap to another number.
        if (!ParseDecimal(text, &value, 1) || !(std::fabs(value) < 2147483647.0))
            refusal = "DBMSIntError";
        else
            cell = RoundToInt(value);
    } else if (!std::strcmp(type, "BOOL")) {
        // "false" and "0" store 0; other text stores 1.
        cell = !std::strcmp(text, "false") || !std::strcmp(text, "0") ? 0 : 1;
    } else {
        // Other types, TABLE among them, are not edited here: the database is not marked as
        // modified.
        return 1;
    }
    if (refusal) {
        DbEditNotice(refusal, 1, 2, 1, "Continue", "_nil", "_nil");
        return 0;
    }
    MarkModified();
    // One cell changed, so measuring its column is enough. This also lets the column shrink when
    // its widest text was replaced.
    MeasureColumn(sheet, column);
    return 1;
}

int32_t DBMSSaveCurrentDb()
{
    DBMSDatabase* db = DBMSGetCurrentDb();
    const int32_t written = db ? DBMSSaveDb(db) : 0;
    // The button follows the modified flag as the save left it, not the 0 passed here.
    DBMSEnableSave(0);
    return written;
}

int32_t DBMSConfirmDropCurrentDb()
{
    if (!DBMSHasUnsavedChanges()) return 1;
    const char* answer = DbEditNotice("DBMSSaveChangesQuestion", 1, 4, 1, "Save", "No", "Cancel");
    // No answer counts as Cancel, so edits are not lost by accident.
    if (!answer || !std::strcmp(answer, "Cancel")) return 0;
    // Passes on the result of the save, so a failed one stops the caller from dropping the
    // database.
    if (!std::strcmp(answer, "Save")) return DBMSSaveCurrentDb();
    // "No" leaves the edits in memory; the caller discards them by dropping the database.
    return 1;
}

void SetDbEditChooseFileFunction(DbEditChooseFileFn choose) { chooseFileFn = choose; }

int32_t DBMSExportSheetTable(const char* path) { return DBMSExportCurrentTable(path); }

void DBMSExportButton()
{
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, GetRs("ZR", "DBMSTabSeparatedFile"), const_cast<char*>("*.txt"));
    int filterIndex = GetPrefINT("ZR", "WinDlgDBMSExportFilterInx");
    char path[kComDialPathSize] = "";
    const char* folder = GetDbmsExportPath();
    char* chosen = nullptr;
    if (chooseFileFn) {
        // A replacement gets the label of the filter instead of the filter list.
        chosen = chooseFileFn(path, W("Window"), GetRs("ZR", "DBMSTabSeparatedFile"), &filterIndex,
                              folder);
    } else {
        chosen =
            ZrChooseWritableSaveFile(path, W("Window"), filters, &filterIndex, "txt", folder, 1);
    }
    // Released before the test for cancelling, so both ways out free it.
    DeleteStrPSeq(filters);
    if (!chosen) return;
    // Reached only with a chosen file, so a cancelled dialog leaves the stored filter and folder
    // alone.
    PutPrefINT("ZR", "WinDlgDBMSExportFilterInx", filterIndex);
    char head[260];
    PutPrefSTR("ZR", "DBMSExportPath", ModifyFileName(head, chosen, "h"));
    // The choices are saved before the export runs, so they are kept whatever its result.
    SavePrefs();
    DBMSExportSheetTable(chosen);
}
