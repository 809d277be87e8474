// The calculation dialog "Calc" of DravikMain: the quotation as a sheet of seven columns (row
// number, article, description, amount, unit price, free text, total) under a fixed header, a
// small sheet with the material total, the total discount and the final price, the list mode
// and range check boxes, the price-list button and the close button. Unit prices and free texts
// are entered in the sheet, the total discount at the levels that allow it (20 and 21); the
// sheet's context menu copies it as text. Opened from the Company menu ("Calculation...") and by
// the developer key z. Its rounding-table button is made hidden, as the product has it: the
// rounding dialog is reached through DravikOpenRoundTable.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"

// The menu command: shows the dialog (building it the first time) and runs its popup callback.
void DravikOpenCalc();
void DravikShowCalc();
void DravikBuildCalcPopup();
void DravikReopenCalc(double x, double y, float, float);
// Repaints both sheets when the dialog is shown.
void DravikRepaintCalcSheets();
// Whether the dialog is shown: the rows it shows are then kept in the print language.
int32_t DravikIsCalcShown();

// 25 rows above a screen height of 768 pixels, 15 up to 600, else 18.
int32_t DravikCalcVisibleRows(int32_t screenHeight);

// Whether the user level allows the total discount and the list mode (kind 257); null: the
// build's user level. Tests give a level of their own.
void SetCalcLevelCheck(int32_t (*allowed)(int32_t kind));

// The sheets' callbacks.
void DravikCalcSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
void DravikCalcCellFormat(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
void DravikCalcCellSelected(ZrWidget sheet, int column, int row);
int DravikCalcCellEdited(ZrWidget sheet, int column, int row, const char* text);
void DravikTotalSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
void DravikTotalCellFormat(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
void DravikTotalCellSelected(ZrWidget sheet, int column, int row);
int DravikTotalCellEdited(ZrWidget sheet, int column, int row, const char* text);
void DravikCalcShown(ZrWidget window);
