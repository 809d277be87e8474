// The quotation information dialog "QuotationInfo" of DravikMain: the head of the quotation (the
// customer and delivery address, the selling company, the salesman and the terms, three free
// texts) and the language it is printed in. Each showing fills the fields from the current head
// records; only Execute stores them. The language choice acts at once on the package's print
// language; Execute also keeps it as the preference "PrintLanguage". Its customer button opens
// the customer database beside it.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void DravikOpenQuotationInfo();
void DravikBuildQuotationInfoPopup();
void DravikReopenQuotationInfo(double x, double y, float, float);

// The field of the dialog, or null when it is not built.
ZrWidget DravikQuotationInfoWidget(const char* name);

// Callbacks (a button answering 1 closes the dialog).
void DravikShowQuotationInfo(ZrWidget window);
void DravikSelectPrintLanguage(ZrWidget list, const char* text, const char* name);
int DravikExecuteQuotationInfo(ZrWidget button);
int DravikCancelQuotationInfo(ZrWidget button);
int DravikOpenCustomerDbFromInfo(ZrWidget button);
