// The window of the imported drawings' layers (an imported drawing's menu, or the developer key
// "o"): a sheet of the model's layers, name, colour, on and locked flags, reference count and
// whether the layer stands in 3D; a click on the on, locked or 3D cell switches that flag, marks
// the drawing modified and redraws every DwgBlock.
#pragma once

#include <cstdint>

class CLayer;

void OpenDwgGlobalDataViewer();
// The model's layers in the table's order (upper-cased names); 0 without a model.
int32_t CountGlobalDwgLayers();
// The layer of a sheet row (from 1); null for the header, past the end or without a model.
CLayer* GetGlobalDwgLayerByRow(int32_t row);
// A click on a cell, as the sheet reports it: column 3 switches the layer on or off, column 4
// locks or unlocks it, column 6 puts it into 3D or takes it out, column 0 selects it; each of
// these redraws the DwgBlocks of the view.
// The count of DwgBlocks redrawn, or -1 when the click selected no layer.
int32_t ClickGlobalDwgLayerCell(int32_t column, int32_t row);
