// Push buttons (owner-drawn Win32 buttons showing a text, an icon file, a resource image or an .icn
// glyph), the .icn glyph reader and painter, and the control font and colour-text conventions.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"

struct HICON__;
struct HBITMAP__;
struct HDC__;

typedef int (*ZrButtonCB)(ZrWidget button);

struct ButtonInfo {
    ZrButtonCB callback;
    FontWord font;
    int32_t fontHeight;
    HICON__* icon;
    HICON__* disabledIcon;
    HBITMAP__* glyph;
    int32_t imageId;
    rgb faceColor;
    rgb textColor;
    int32_t imageSizeKind : 4;
    uint32_t imageKind : 2;
    uint32_t isDefault : 1;
    uint32_t isCancel : 1;
    uint32_t noFocus : 1;
    uint32_t flat : 1;
    uint32_t thinBorder : 1;
    uint32_t hot : 1;
};

// Control fonts: a size s is drawn s * 7/6 pixels high, rounded with halves up.
int ZrFontPixels(double size);
double ZrFontPoints(int pixels);
// "#" and six hexadecimal digits give that colour; any other text (or none) the context default.
rgb ZrParseColorText(const char* text);

ZrWidget ZrCreateButton(ZrWidget parent, int x, int y, const char* label, const char* colorText,
                        int isDefault, int isCancel, ZrButtonCB callback);
void ZrSetButtonLabel(ZrWidget button, const char* text);
void ZrFitButton(ZrWidget button);
void ZrButtonTextSize(const ButtonInfo* info, const char* text, int* width, int* height);
void ZrSetButtonFont(ZrWidget button, FontWord font);
void ZrSetButtonFontSize(ZrWidget button, double size);
ButtonInfo* ZrGetButtonInfo(ZrWidget button);

void ZrSetButtonFaceColor(ZrWidget button, rgb colour);
void ZrSetButtonFaceColorStr(ZrWidget button, const char* text);
void ZrSetButtonNoFocus(ZrWidget button, int flag);
int ZrIsButtonNoFocus(ZrWidget button);
void ZrSetButtonFlat(ZrWidget button, int flag);
int ZrIsButtonFlat(ZrWidget button);
void ZrSetButtonThinBorder(ZrWidget button, int flag);
int ZrIsButtonThinBorder(ZrWidget button);
int ZrIsDefaultButton(ZrWidget button);
int ZrIsCancelButton(ZrWidget button);
void ZrSetButtonHot(ZrWidget button, int flag);
int ZrIsButtonHot(ZrWidget button);
void ZrSetButtonIcon(ZrWidget button, HICON__* icon);
HICON__* ZrGetButtonIcon(ZrWidget button);
void ZrSetButtonDisabledIcon(ZrWidget button, HICON__* icon);
HICON__* ZrGetButtonDisabledIcon(ZrWidget button);
void ZrSetButtonGlyph(ZrWidget button, HBITMAP__* glyph);
HBITMAP__* ZrGetButtonGlyph(ZrWidget button);
void ZrSetButtonImageId(ZrWidget button, int id);
int ZrGetButtonImageId(ZrWidget button);
void ZrSetButtonImageKind(ZrWidget button, int kind);
int ZrGetButtonImageKind(ZrWidget button);
int ZrGetButtonImageSizeKind(ZrWidget button);
ZrButtonCB ZrGetButtonCallback(ZrWidget button);
FontWord ZrGetButtonFont(ZrWidget button);
int ZrGetButtonFontHeight(ZrWidget button);
rgb ZrGetButtonFaceColor(ZrWidget button);
rgb ZrGetButtonTextColor(ZrWidget button);
void ZrGetButtonText(ZrWidget button, char* buffer, int size);
void ZrImageSizeForKind(int kind, int* width, int* height);
void ZrButtonImageSize(ZrWidget button, int* width, int* height);

// The press of a button: runs its callback; a nonzero answer hides the enclosing popup.
int ZrButtonCommand(ZrWidget control);
void ZrInitButtonTable();
void ZrFreeButtonTable();

// .icn glyph images. The bits are the caller's (free()); null when the file is missing or bad.
uint8_t* ZrLoadBitmapBits(const char* name, int* width, int* height, int* depth);
// The same from an open text file; path names it in reports.
uint8_t* ZrReadBitmapBits(FILE* file, const char* path, int* width, int* height, int* depth);
HBITMAP__* ZrLoadGlyphBitmap(const char* name, int* width, int* height);
void ZrDrawGlyph(HDC__* dc, HBITMAP__* bitmap, int x, int y, int enabled);
