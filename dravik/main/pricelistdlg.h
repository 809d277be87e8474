// The price-list dialog "Pricelist" of DravikMain: the current price list chosen from a drop-down
// (ZeroPrice first, then the lists of the price-list database), its password typed in a masked
// field, applied with OK or Apply. Where the user level allows (kind 257: levels 20 and 21) the
// dialog also imports a spreadsheet. The choice is kept for the run and in the preference
// "Pricelist"; OK and Apply then rebuild the quotation's rows. The download block of the maker's
// dialog is not offered: nothing defines where price lists would be downloaded from. The
// calculation dialog's price-list button and the print dialog's question open it.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"

// The dialog the list was opened from (none: the main window) comes back to the front when the
// dialog closes.
void DravikOpenPriceListDialog(ZrWidget opener = nullptr);
void DravikBuildPriceListDialog();
void DravikReopenPriceListDialog(double x, double y, float, float);
void DravikLayoutPriceListDialog();
void DravikFillPriceListDropDown();
// 1 when the password field holds the selected list's password (the empty text for a list
// without one).
int32_t DravikCheckSelectedPriceListPassword();
void DravikApplySelectedPriceList();

// The price list applied last in this run ("" before any), and its currency symbol's cache.
const std::string& DravikSelectedPriceList();
// Forgets it, as a new run starts without one.
void DravikForgetSelectedPriceList();

// Whether the user level allows a kind of feature (null: the build's user level); tests give a
// level of their own.
void SetPriceListDialogLevelCheck(int32_t (*allowed)(int32_t kind));

// Callbacks and button actions (a button answering 1 closes the dialog).
void DravikPriceListShown(ZrWidget window);
void DravikPriceListSelected(ZrWidget box, const char* text, const char* name);
int DravikPriceListOk(ZrWidget button);
int DravikPriceListCancel(ZrWidget button);
int DravikPriceListApply(ZrWidget button);
int DravikPriceListBrowse(ZrWidget button);
int DravikPriceListImport(ZrWidget button);
