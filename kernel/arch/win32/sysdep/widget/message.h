// Message widgets: static labels painted by the program (background, font, colours, word wrap,
// etched when disabled), a plain one fitting itself to its text, and small .icn glyph messages.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"

struct HBITMAP__;
struct HDC__;
struct strseq;

struct MessageInfo {
    FontWord font;
    int32_t fontHeight;
    HBITMAP__* glyph;
    rgb bgColor;
    rgb textColor;
};

ZrWidget ZrCreateMessage(ZrWidget owner, int x, int y, int width, int height, const char* label,
                         FontWord font, double size, int multiLine, const char* colorText);
ZrWidget ZrCreateUIMessage(ZrWidget owner, int x, int y, int width, int height, const char* label,
                           int bold, int multiLine, const char* colorText);
ZrWidget ZrCreateFontFittedMessage(ZrWidget owner, int x, int y, const char* label, FontWord font,
                                   double size, const char* colorText);
ZrWidget ZrCreateFittedMessageEx(ZrWidget owner, int x, int y, const char* label, int bold,
                                 const char* colorText);
ZrWidget ZrCreateFittedMessage(ZrWidget owner, int x, int y, const char* label,
                               const char* colorText);
ZrWidget ZrCreateGlyphMessage(ZrWidget owner, int x, int y, const char* label,
                              const char* colorText);

void ZrSetMessageLabelStr(ZrWidget widget, const char* text);
int ZrSetMessageTextBold(ZrWidget widget, int bold);
void ZrSetMessageFont(ZrWidget widget, FontWord font);
void ZrSetMessageTextColor(ZrWidget widget, rgb colour);
void ZrSetMessageBgColor(ZrWidget widget, rgb colour);
void ZrSetMessageTextColorStr(ZrWidget widget, const char* text);
void ZrSetMessageBgColorStr(ZrWidget widget, const char* text);
FontWord ZrGetMessageFont(ZrWidget widget);
int ZrGetMessageFontHeight(ZrWidget widget);
rgb ZrGetMessageTextColor(ZrWidget widget);
rgb ZrGetMessageBgColor(ZrWidget widget);
HBITMAP__* ZrGetMessageGlyph(ZrWidget widget);
MessageInfo* ZrGetMessageInfo(ZrWidget widget);
void ZrRefitMessage(ZrWidget widget);
void ZrFitMessageToText(ZrWidget widget, const char* text);
// The text broken into lines no wider than the width on the context; the caller owns the lines.
strseq* ZrWrapTextLines(const char* text, HDC__* dc, int width);
// The size a fitted message of one line takes in the font selected into the DC: its measured
// extent, or the system's drawing of it where that comes out wider.
void ZrFittedLineSize(HDC__* dc, const char* text, int* width, int* height);

void ZrInitMessageTable();
void ZrFreeMessageTable();
