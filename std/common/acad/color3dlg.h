// The colour-index dialog "ACad3Color": the nine standard colours, the six greys and the palette
// 10-249, each cell painted in its colour. The caller registers with the popup-call registry
// ("color" and "disable" in, "return color" out); indices 0 (by block) and 256 (by layer) are
// never picked.
#pragma once

#include <cstdint>

// The index of a cell of one of the three sheets (0 standard, 1 greys, 2 palette); 0 outside.
int32_t ACad3ColorCellIndex(int32_t sheet, int32_t column, int32_t row);
// The index under a pixel of the named sheet's client area ("StdColorSheet", "GraysSheet",
// "FullSheet"); 0 where no cell is.
int32_t ACad3ColorIndexAt(const char* sheet, int x, int y);
// Picks an index as a click would (0 and values past 255 refused: the current one stays).
void SelectACad3Color(int32_t index, int32_t changed);
int32_t GetACad3ColorCurrent();
void ShowACad3ColorDialog();
// A caller's request: the dialog opens on the colour and hands the pick to done.
void CallACad3ColorDialog(int32_t colour, int32_t disable, void (*done)(int32_t picked));
