// The rounding-table dialog "RoundTable" of DravikMain: the price rounding rules of
// PriceRoundingTable (main.db) as a sheet, one line per rule: its break value, a mark for its kind
// (no rounding, down, normal, up) that a click moves, and its step, typed in. Every change is
// written into main.db at once and applies to the drawing's price. Only the calculation dialog's
// hidden rounding button leads to it (DravikOpenRoundTable).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"

void DravikOpenRoundTable();
void DravikBuildRoundTablePopup();
void DravikReopenRoundTable(double x, double y, float, float);
int32_t DravikCountRoundingRules();

// The sheet's callbacks.
void DravikRoundSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
void DravikRoundCellFormat(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
void DravikRoundCellSelected(ZrWidget sheet, int column, int row);
int DravikRoundCellEdited(ZrWidget sheet, int column, int row, const char* text);
