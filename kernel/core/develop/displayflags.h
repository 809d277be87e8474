// The output-mode flags that drawing code consults to leave out screen-only parts: set while the
// drawing goes to a printer or an image, and while it is exported to DWG or DXF. The printing,
// image and exchange code set and clear them in pairs.
#pragma once

void SetPrinting(int flag);
int IsPrinting();
void SetDwgExporting(int flag);
int IsDwgExporting();
// Set while the objects of an EMF export are reshaped for it (the measures read it).
void SetExportReshape(int flag);
int IsExportReshape();
