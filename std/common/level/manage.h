// The level dialog "ManageStandardLevelPopup": the storeys of one building as a sheet (label,
// storey height, height from ground), edits that restack the storeys above, a number of storeys
// of one height added on top, written into the drawing by Apply or OK as one undo step. While
// open it follows the selection: a standard level or its label loads its building, anything
// else greys the dialog out but Cancel.
#pragma once

#include <cstdint>

struct LevelRecord;
struct Snapper;

// One row of the dialog: a level of the drawing, or one added in the dialog (level null).
struct LevelRow {
    Snapper* level;
    LevelRecord* record;  // the dialog's own copy
    double height;
    double heightFromGround;
};

void ShowManageStandardLevelPopup();
// 1 when the dialog is hidden or has nothing typed that is not applied.
int32_t IsManageLevelPopupIdle();

// The rows, highest first.
int32_t CountLevelRows();
const LevelRow* GetLevelRow(int32_t index);
// The row key: building name and height from ground in whole millimetres, zero-filled to 8.
void MakeLevelRowKey(const LevelRecord* record, char* key, int size);
// Fills the rows from the building of a level or of its label.
void LoadLevelRows(Snapper* obj);
// The sheet's edit and the buttons' work, as the dialog's widgets call them.
int32_t OnLevelCellEdit(int32_t column, int32_t row, const char* text);
int32_t AddLevelRows();
int32_t ApplyLevelRows();
// The text and colour of a cell as the sheet shows it (row 0 the header).
void GetLevelSheetCellText(int32_t column, int32_t row, char* text, int size, int32_t* color,
                           int32_t* editable);
// Forgets the rows (the quit callback).
void FreeLevelRows();
