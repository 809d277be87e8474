// The PrintOut dialog: what is printed (the drawing area, the chosen print-area frame or every
// frame; the material list; the quotation information), on which printers, in how many copies,
// at which scale, with which logos and names. Print and Preview start a print run, PDF writes
// the print-out into one PDF file, and the list can be saved as text. Built in code once and
// kept; the File menu's Print, the package's print entry and the developer key "p" open it. Its
// buttons to the list editor, the quotation editor and the calculation sheet are greyed while
// their dialogs are not registered.
#pragma once

#include <cstdint>

struct PkgObject;

void OpenPrintOutDialog();
// The dialog into the print settings of the package (copies 1 to 50, the scale 0 to 1000).
void ReadPrintOutDialog(PkgObject* pkg);
// The package's print entry slot.
intptr_t StdPrintDialogSlot(PkgObject* pkg);
