// "DBMSM5": inserts an empty row before or after a row of the sheet's table, or deletes one.
// Changes go into the current database in memory; only a save writes them.
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/dbedit/dbdialog.h"
#include "kernel/ui/dbedit/dbedit.h"

// Shows a popup with a row number field and turns its buttons into edits of the current table's
// tuple vector. A button handler reads the field and passes the number to DBMSInsertRowAt or
// DBMSDeleteRowAt, which check it against the tuple count, edit the vector and finish through
// Changed. Row numbers start at 1, vector indexes at 0. Both editing functions return 1 when the
// table changed, 0 when nothing was done and -1 when the row does not exist.
ZR_SOURCE_NAME("kernel/dbms/menu5");

using namespace dbedit;

namespace {

constexpr const char* kDialog = "DBMSM5";

ZrWidget W(const char* name) { return Widget(kDialog, name); }

// The format comes from a resource file: it is used only when its one conversion is "%d".
bool OneIntConversion(const char* format)
{
    int conversions = 0;
    for (const char* p = format; *p; p++) {
        if (*p != '%') continue;
        // "%%" prints a percent sign and takes no argument, so both characters are skipped.
        // Anything else but "%d" fails: "Row %5d" is refused at the '5', and a trailing '%' at the
        // terminator.
        if (p[1] == '%') {
            p++;
        } else if (p[1] == 'd') {
            conversions++;
            p++;
        } else {
            return false;
        }
    }
    return conversions == 1;
}

void TellMissingRow(int32_t n)
{
    char text[100];
    const char* format = GetRs("ZR", "DBMSM5RowDontExistsFormat");
    if (OneIntConversion(format))
        mSafeSPrintf(text, format, n);
    else
        mSafeSPrintf(text, "%s %d", format, n);
    DbEditNotice(text, 0, 2, 1, "Ok", "_nil", "_nil");
}

void Changed(int32_t delta)
{
    // Call this after the tuple vector has changed, with the same change in row count: 1 or -1.
    DBMSAddSheetRows(delta);
    if (DBMSDatabase* db = DBMSGetCurrentDb()) db->modified = 1;
    if (ZrWidget sheet = Widget("DBMSM3", "Sheet")) ZrRepaintSheet(sheet);
    DBMSEnableSave(1);
}

void Show(ZrWidget) { ZrSetNumericFieldInput(W("RowNF"), 1); }

int PressInsert(ZrWidget)
{
    // Offset -1 puts the new row at index n - 1, in front of row n.
    DBMSInsertRow(-1);
    return 0;
}

int PressAppend(ZrWidget)
{
    // Offset 0 puts it at index n, right behind row n.
    DBMSInsertRow(0);
    return 0;
}

int PressDelete(ZrWidget)
{
    DBMSDeleteRow();
    return 0;
}

void Build()
{
    ZrWidget control = BeginDialog(kDialog, "popup/dbms/menu5.res", &Show, nullptr);
    ResetRSWidgetProps();
    Put(kDialog, "RowNF",
        CreateRSNumField(kPkg, kDialog, "RowNF", control, nullptr, nullptr, nullptr));
    const struct {
        const char* name;
        ZrButtonCB press;
    } buttons[] = {{"InsertButton", &PressInsert},
                   {"AppendButton", &PressAppend},
                   {"DeleteRowButton", &PressDelete},
                   {"CancelButton", &PressCancel}};
    for (const auto& b : buttons) {
        ResetRSWidgetProps();
        Put(kDialog, b.name, CreateRSButton(kPkg, kDialog, b.name, control, b.press));
    }
    EndWidgets();
    FitDialog(kDialog);
    ZrWidget cancel = W("CancelButton");
    // Right-aligns the button with a margin of 6, using the width the control has after FitDialog:
    // 300 wide with a button of 80 gives x = 214.
    ZrSetWidgetX(cancel, ZrGetWidgetWidth(control) - ZrGetWidgetWidth(cancel) - 6);
}

}  // namespace

void DBMSShowMenu5()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void DBMSHideMenu5() { HideIfShown(kDialog); }

int32_t DBMSRowEditorRow()
{
    ZrWidget field = W("RowNF");
    // Without the field the result is 0, which is below the first row and so fails the range
    // checks.
    return field ? ZrNumericFieldInput(field) : 0;
}

DBMSTuple* DBMSMakeEmptyTuple(const DBMSTable* table)
{
    DBMSTuple* tuple = DBMSNewTuple();
    for (const DBMSAttribute* a : table->schema) {
        // Types not named below keep a plain 0 in the cell; text and floating-point cells hold a
        // pointer to their own heap block. One cell is pushed per attribute, in schema order, so
        // cell i belongs to attribute i.
        intptr_t cell = 0;
        if (!std::strcmp(a->type, "STR") || !std::strcmp(a->type, "TABLE")) {
            cell = reinterpret_cast<intptr_t>(strdup(""));
        } else if (!std::strcmp(a->type, "FLOAT") || !std::strcmp(a->type, "MONEY")) {
            double* box = static_cast<double*>(std::malloc(sizeof(double)));
            if (box) *box = 0.0;
            cell = reinterpret_cast<intptr_t>(box);
        }
        tuple->values.push_back(cell);
    }
    return tuple;
}

int32_t DBMSInsertRowAt(int32_t n, int32_t offset)
{
    DBMSTable* table = DBMSGetCurrentDb() ? DBMSGetCurrentTable() : nullptr;
    if (!table) return 0;
    const int32_t count = static_cast<int32_t>(table->tuples.size());
    // An empty table takes its first row whatever number was typed. The offset must be cleared
    // too, since -1 would point before begin().
    if (count == 0) {
        n = 0;
        offset = 0;
    } else if (n < 1 || n > count) {
        TellMissingRow(n);
        return -1;
    }
    // With 3 rows and n = 2, offset -1 inserts at index 1 and offset 0 at index 2. The range check
    // keeps the index between 0 and the row count, so n = 3 with offset 0 appends at the end.
    table->tuples.insert(table->tuples.begin() + (n + offset), DBMSMakeEmptyTuple(table));
    Changed(1);
    return 1;
}

void DBMSInsertRow(int32_t offset)
{
    // Only a missing row (-1) moves the focus back to the field; having no table (0) does not.
    if (DBMSInsertRowAt(DBMSRowEditorRow(), offset) < 0) ZrSetWidgetFocus(W("RowNF"));
}

DBMSTable* DBMSFindRowTable()
{
    DBMSTable* table = DBMSFindTable(DBMSGetCurrentDb(), DBMSGetCurrentTableName());
    if (!table) return nullptr;
    const int32_t n = DBMSRowEditorRow();
    if (n >= 1 && n <= static_cast<int32_t>(table->tuples.size())) return table;
    // Null is returned for both failures, but only a bad row number is reported to the user.
    TellMissingRow(n);
    return nullptr;
}

int32_t DBMSDeleteRowAt(int32_t n)
{
    DBMSTable* table = DBMSFindTable(DBMSGetCurrentDb(), DBMSGetCurrentTableName());
    if (!table) return 0;
    if (n < 1 || n > static_cast<int32_t>(table->tuples.size())) {
        TellMissingRow(n);
        return -1;
    }
    char text[400];
    mSafeSPrintf(text, "%s %d?\n%s\n", GetRs("ZR", "DBMS5DoYouReallyWantToDeleteRow"), n,
                 GetRs("ZR", "DBMS5ThisRowWillBeGoneForEver"));
    const char* answer = DbEditNotice(text, 0, 4, 1, "Yes", "Cancel", "_nil");
    // Any answer but "Yes", a null one included, leaves the table as it was.
    if (!answer || std::strcmp(answer, "Yes") != 0) return 0;
    // Erasing removes just the pointer from the vector, so the tuple is handed to DBMSDeleteTuple
    // first, while its slot can still be read.
    DBMSDeleteTuple(table->tuples[n - 1], table);
    table->tuples.erase(table->tuples.begin() + (n - 1));
    Changed(-1);
    return 1;
}

void DBMSDeleteRow() { DBMSDeleteRowAt(DBMSRowEditorRow()); }
