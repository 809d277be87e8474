// A print run of the PrintOut dialog: every part of the print-out (the drawing area or each
// frame on its own printer, the quotation information, the material list) one document of a new
// EMF spool, in its copies and the print language; then printed on the printers, or left for
// the print preview.
#pragma once

#include <cstdint>

struct PkgObject;

// The run from the package's print settings: 1 when every part was spooled. The setting
// preferences are written, the print language's strings held for the run, the selection given
// back afterwards.
int32_t RunPrintOut(PkgObject* pkg);
// Print: the run, then the spool to the printers; non-zero when printed (the dialog closes).
int32_t PrintOutPrint();
// Preview: the run, then the spool in the EMF preview window; always 0 (the dialog stays).
int32_t PrintOutPreview();
