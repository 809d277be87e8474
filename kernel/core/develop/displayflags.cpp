#include "kernel/core/develop/displayflags.h"

#include <cstdint>

namespace {

int32_t gPrinting = 0;
int32_t gDwgExporting = 0;

int32_t gAssemblePartsVisible = 1;
int32_t gMeasurePartsVisible = 1;
int32_t gLineDrawingPartsVisible = 1;
int32_t gDrawingHelpVisible = 1;
int32_t gWallPartsVisible = 1;
int32_t g3DPartsVisible = 1;
int32_t gExportReshape = 0;

}  // namespace

void SetPrinting(int flag) { gPrinting = flag; }
int IsPrinting() { return gPrinting; }
void SetDwgExporting(int flag) { gDwgExporting = flag; }
int IsDwgExporting() { return gDwgExporting; }

void SetAssemblePartsVisible(int flag) { gAssemblePartsVisible = flag ? 1 : 0; }
int GetAssemblePartsVisible() { return gAssemblePartsVisible; }
void SetMeasurePartsVisible(int flag) { gMeasurePartsVisible = flag ? 1 : 0; }
int GetMeasurePartsVisible() { return gMeasurePartsVisible; }
void SetLineDrawingPartsVisible(int flag) { gLineDrawingPartsVisible = flag ? 1 : 0; }
int GetLineDrawingPartsVisible() { return gLineDrawingPartsVisible; }
void SetDrawingHelpVisible(int flag) { gDrawingHelpVisible = flag ? 1 : 0; }
int GetDrawingHelpVisible() { return gDrawingHelpVisible; }
void SetWallPartsVisible(int flag) { gWallPartsVisible = flag ? 1 : 0; }
int GetWallPartsVisible() { return gWallPartsVisible; }
void Set3DPartsVisible(int flag) { g3DPartsVisible = flag ? 1 : 0; }
int Get3DPartsVisible() { return g3DPartsVisible; }
int GetRichTextPartsVisible() { return 1; }

void ResetPartsVisible()
{
    gAssemblePartsVisible = gMeasurePartsVisible = gLineDrawingPartsVisible = 1;
    gDrawingHelpVisible = gWallPartsVisible = g3DPartsVisible = 1;
}

void SetExportReshape(int flag) { gExportReshape = flag; }
int IsExportReshape() { return gExportReshape; }
