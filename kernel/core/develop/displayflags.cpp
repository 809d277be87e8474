#include "kernel/core/develop/displayflags.h"

namespace {

int gPrinting = 0;
int gDwgExporting = 0;
int gExportReshape = 0;

}  // namespace

void SetPrinting(int flag) { gPrinting = flag; }
int IsPrinting() { return gPrinting; }
void SetDwgExporting(int flag) { gDwgExporting = flag; }
int IsDwgExporting() { return gDwgExporting; }
void SetExportReshape(int flag) { gExportReshape = flag; }
int IsExportReshape() { return gExportReshape; }
