// The output-mode flags that drawing code consults to leave out screen-only parts: set while the
// drawing goes to a printer or an image, and while it is exported to DWG or DXF. The printing,
// image and exchange code set and clear them in pairs.
//
// Beside them the View menu's visibility flags, which decide whether groups of auxiliary parts
// are drawn. They start at 1 in every run and are not kept in the preferences, so a fresh start
// shows every group whatever was switched off before.
#pragma once

void SetPrinting(int flag);
int IsPrinting();
void SetDwgExporting(int flag);
int IsDwgExporting();

void SetAssemblePartsVisible(int flag);
int GetAssemblePartsVisible();
void SetMeasurePartsVisible(int flag);
int GetMeasurePartsVisible();
void SetLineDrawingPartsVisible(int flag);
int GetLineDrawingPartsVisible();
void SetDrawingHelpVisible(int flag);
int GetDrawingHelpVisible();
void SetWallPartsVisible(int flag);
int GetWallPartsVisible();
void Set3DPartsVisible(int flag);
int Get3DPartsVisible();
// Read by the rich-text class; nothing sets it.
int GetRichTextPartsVisible();
// Every visibility flag back to its start value 1.
void ResetPartsVisible();
// Set while the objects of an EMF export are reshaped for it (the measures read it).
void SetExportReshape(int flag);
int IsExportReshape();
