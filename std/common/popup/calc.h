// The calculation sheet "Calc": the calculation list as a spreadsheet. "MainSheet" has a header
// row and two rows per list row (supplier, category, reference, quantity, unit price, discount
// and row total; then the description); "TotalSheet" has the quotation's totals. Prices,
// discounts, texts and the four totals are typed in place; the Edit menu and the grids' context
// menus copy the grids as tab-separated text. The popup follows the selection while it is shown;
// its layout and texts are popup/calc.res.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct SheetCell;

void ShowCalcPopup();
// Gathers the list again and repaints and sizes the popup.
void RefreshCalcPopup();
// Repaint one grid while the popup is shown.
void RepaintCalcMainSheet();
void RepaintCalcTotalSheet();
int32_t IsCalcPopupVisible();

// The grids' callbacks.
void GetCalcMainCell(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
void GetCalcTotalCell(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
void GetCalcMainSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
void GetCalcTotalSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
// Answers 1 (accepted).
int OnCalcMainCellEdit(ZrWidget sheet, int column, int row, const char* text);
// Answers 0 for a text that is no number, so that the editor stays open.
int OnCalcTotalCellEdit(ZrWidget sheet, int column, int row, const char* text);
// The cell both grids share as current; (-1, -1) for none.
void SetCalcCurrentCell(ZrWidget sheet, int column, int row);
void GetCalcCurrentCell(int* column, int* row);
// A new client size: the three text columns and the description label share what the width
// grew or shrank beyond the grid and its margin of 18, and the grid takes the height.
void OnCalcPopupResize(ZrWidget popup, int width, int height);

// The column widths in pixels (0 to 7 the main grid's, 8 and 9 a description row's label and
// text, 10 and 11 the totals'); they last while the program runs.
int32_t GetCalcColumnWidth(int32_t index);
void ResetCalcColumnWidths();

// The clipboard commands: every cell of the main grid, its cells in view with the header, every
// cell of the totals.
void CopyCalcMainSheet();
void CopyCalcVisibleCells();
void CopyCalcTotalSheet();
