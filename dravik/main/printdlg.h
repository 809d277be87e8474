// The product's print dialog: what is printed (the quotation list, the drawings or both), how
// the drawings are taken (area, frame, fax mode, scale, copies), which printers take them, and
// then Print, Preview or a PDF file. Its choices live on the DravikMain package object and in
// the preferences.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct PkgObject;

void DravikShowPrintDialog();
void DravikBuildPrintDialog();
void DravikReopenPrintDialog(double x, double y, float, float);
// The frame, scale and copies fields into the package object (the scale at most 1000, written
// back to the field).
int32_t DravikTakePrintDialogValues(PkgObject* pkg);
// The dialog's print choices as they stand.
struct DravikPrintChoices;
DravikPrintChoices DravikReadPrintChoices();
// The package's print slot.
intptr_t DravikPrintDialogSlot(PkgObject* pkg);
