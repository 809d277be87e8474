// The print-as popup: every package of the installation's list that prints, by its own title;
// the chosen package's print dialog runs.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void OpenPrintCompanysPopup();
void BuildPrintCompanysPopup();
void ReopenPrintCompanysPopup(double x, double y, float width, float height);
void RefreshPrintCompanysPopup(ZrWidget window);
void FillCompanyList();
// How many configured packages print (the File menu offers printing for others from two on).
int32_t CountPrintPackages();
// 1 when a print dialog was run (the popup then closes).
int PrintSelectedCompany();
