// The customer database dialog "CustomerDB" of DravikMain, opened beside the quotation
// information: the salesperson's customers (customer.db) found by the beginning of a name,
// added, edited, removed, given a picture and saved; Use copies the chosen one into the
// quotation information's customer fields (its record changes only when that dialog is
// executed). Each showing starts from the file.
#pragma once

#include <cstdint>
#include <string>

#include "dravik/main/customerdb.h"
#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

void DravikOpenCustomerDbPopup();
void DravikBuildCustomerDbPopup();
void DravikReopenCustomerDb(double x, double y, float, float);

// The best match of a search text: the customer whose name agrees longest with the text from the
// start, case aside (both ending together counts one more); the first of equals; an exact name
// ends the walk. -1 only for an empty list.
int32_t DravikFindCustomer(const CustomerList& list, const char* text);

// Where a picture of that size is drawn in the data sheet's picture cell, relative to the cell:
// fitted whole into 200 by 84 pixels, its proportions kept, centred; empty for no size.
RectValue DravikFitCustomerPicture(double width, double height);

// The dialog's state, for its tests.
const CustomerList& DravikCustomerDialogList();
int32_t DravikSelectedCustomer();
int32_t DravikCustomerListUnsaved();
void DravikSearchCustomer(const char* text);

// Callbacks (a button answering 1 closes the dialog).
void DravikShowCustomerDb(ZrWidget window);
void DravikSelectCustomerRow(ZrWidget sheet, int column, int row);
int DravikEditCustomerData(ZrWidget sheet, int column, int row, const char* text);
void DravikSelectCustomerDataRow(ZrWidget sheet, int column, int row);
int DravikAcceptCustomerSearch(ZrWidget sheet, int column, int row, const char* text);
int DravikAddCustomer(ZrWidget button);
int DravikRemoveCustomer(ZrWidget button);
int DravikSaveCustomers(ZrWidget button);
int DravikUseCustomer(ZrWidget button);
int DravikCancelCustomerDb(ZrWidget button);
