// The extra components dialog "ExtraCompPopup" of DravikMain: for the selected ExtraComponents
// object, the catalogue of the product groups' priced articles (searched by article number or
// description) with its Add button, and the chosen articles under their group headings, where
// amounts and free articles are typed; the New row button adds a free article. The dialog
// follows the selection: another object refreshes it, none disables its sheets.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"

struct Snapper;

void DravikOpenExtraPopup();
void DravikBuildExtraPopup();
void DravikReopenExtraPopup(double x, double y, float, float);
// Shows the lists of an ExtraComponents object; anything else disables the sheets and Add.
void DravikRefreshExtraPopup(Snapper* obj);
void DravikRepaintExtraSheets();
void DravikExtraPopupShown(ZrWidget window);

// The sheets' callbacks (the catalogue "Sheet", the chosen "NewArticleSheet").
void DravikExtraSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
void DravikExtraCellFormat(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
void DravikExtraCellSelected(ZrWidget sheet, int column, int row);
int DravikExtraCellEdited(ZrWidget sheet, int column, int row, const char* text);
// The buttons (1 closes the dialog) and the search widgets.
int DravikExtraAddPressed(ZrWidget button);
int DravikExtraNewRowPressed(ZrWidget button);
void DravikExtraSearchEntered(ZrWidget field, const void* data);
void DravikExtraSearchModeChanged(ZrWidget box, const char* label, const char* name);
