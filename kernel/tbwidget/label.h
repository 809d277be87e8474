// The text label of toolbox pages: one line painted at its baseline in the toolbox's pixel window.
#pragma once

#include <string>

#include "kernel/basic/colour.h"
#include "kernel/tbwidget/tbwidget.h"

struct Label : TbWidget {
    std::string text;
    FontWord font;
    uint32_t size;  // font units of the requested size, in the low 16 bits
    double x;       // left end of the text
    double y;       // baseline
};

Label* NewLabel(PixWindowRec* pixWin, const char* text, FontWord font, int size, double x,
                double y);
Label* CreateLabel(PixWindowRec* pixWin, const char* text, FontWord font, int size, double x,
                   double y);
Label* CreateFontLabel(PixWindowRec* pixWin, const char* text, int size, int bold, int italic,
                       double x, double y);
void SetLabelText(Label* label, const char* text);
void ChangeLabelText(Label* label, const char* text);
RectValue GetLabelTextBox(Label* label);
RectValue GetLabelBounds(Label* label);
void DrawLabel(Label* label);
int EraseLabel(Label* label);
void RedrawLabels(ZrWidget window, RectValue damaged);
void DeleteLabel(Label* label);

// The font of toolbox texts; the object model registers its own, else the user-interface face.
typedef FontWord (*ToolboxFontFn)(int bold, int italic);
void SetToolboxFontSource(ToolboxFontFn font);
