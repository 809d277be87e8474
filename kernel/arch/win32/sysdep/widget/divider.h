// Dividers: static controls that separate groups of controls in a dialog with an optional label
// followed by an etched horizontal line.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"

struct DividerInfo {
    FontWord font;
    int32_t textSize;  // pixels: the requested size times 7/6, rounded
    rgb background;    // kind 5: the button face
    rgb textColor;     // kind 5: the window text
};

ZrWidget ZrCreateDivider(ZrWidget parent, int x, int y, int width, const char* label, FontWord font,
                         double size, const char* colorName);
ZrWidget ZrCreateDividerText(ZrWidget parent, int x, int y, int width, const char* label, int bold,
                             const char* colorName);

void ZrSetDividerTextColor(ZrWidget divider, rgb colour);
void ZrSetDividerTextColorName(ZrWidget divider, const char* name);
DividerInfo* ZrGetDividerInfo(ZrWidget divider);
FontWord ZrGetDividerFont(ZrWidget divider);
int ZrGetDividerTextSize(ZrWidget divider);
rgb ZrGetDividerBackground(ZrWidget divider);
rgb ZrGetDividerTextColor(ZrWidget divider);
// Stores a copy of the record, replacing the one stored before.
void ZrPutDividerInfo(ZrWidget divider, const DividerInfo* info);
void ZrDeleteDividerInfo(ZrWidget divider);
// Sizes the divider to the text (never narrower than it is) and repaints the parent over the old
// and the new area.
void ZrFitDividerToText(ZrWidget divider, const char* text);

void ZrInitDividers();
void ZrFreeDividers();
