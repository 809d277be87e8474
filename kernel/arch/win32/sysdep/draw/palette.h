// Colours of the platform layer: system colours as colour words, the named colour table,
// colour strings, the colour-cube palette of 8-bit screens with its one reserved entry, and the
// off-screen surfaces (memory bitmaps, the preview page store, compatible memory pixel windows).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/colour.h"

struct HDC__;
struct HBITMAP__;

// System colours (kind 4).
rgb ZrGetBtnHighlightColor();
rgb ZrGetBtnShadowColor();
rgb ZrGet3DDkShadowColor();
rgb ZrGetBtnFaceColor();
rgb ZrGetWindowColor();
rgb ZrGetWindowTextColor();
rgb ZrGetBtnTextColor();
rgb ZrGetHighlightTextColor();

rgb ZrColorRefToRgb(uint32_t colorRef);
void ZrInitWindowsColor(HDC__* dc);
void ZrPutWindowsColor(const char* name, uint32_t colorRef);
int ZrGetWindowsColor(const char* name, uint32_t* colorRef);
rgb ZrParseColorString(const char* text);
void ZrFreeColors();

// Colour-cube palette.
int ZrCubeColorIndex(rgb color);
void ZrInitColormap();
int ZrSelectCubePalette(PixWindowRec* px);
void ZrSetCubeColormap(HDC__* dc);
int ZrCubeReservedIndex();
void ZrSetReservedPaletteColor(int index, rgb color);

// Memory bitmaps.
struct ZrMemBmpRec {
    HDC__* dc;
    HBITMAP__* bitmap;
    HBITMAP__* previous;
    int32_t width;
    int32_t height;
};
ZrMemBmpRec* ZrMemBmp(PixWindowRec* px, int width, int height);
void ZrFreeMemBmp(ZrMemBmpRec* bmp);
void ZrCopyMemBmpToPixWindow(ZrMemBmpRec* bmp, PixWindowRec* px, double x, double y, float width,
                             float height);

// Page store of a print preview.
struct MemBmpPages;
MemBmpPages* NewMemBmpPages(PixWindowRec* px, int width, int height);
HDC__* MemBmpPagesBegin(MemBmpPages* store);
void MemBmpPagesEnd(MemBmpPages* store);
int MemBmpPagesCount(MemBmpPages* store);
int MemBmpPagesWidth(MemBmpPages* store);
int MemBmpPagesHeight(MemBmpPages* store);
ZrMemBmpRec* MemBmpPagesGet(MemBmpPages* store, int index);
void FreeMemBmpPages(MemBmpPages* store);

// Memory pixel windows compatible with a window.
PixWindowRec* CreateCompatibleMemPx(PixWindowRec* px, int width, int height);
void ClearCompatibleMemPx(PixWindowRec* memPx);
void DeleteCompatibleMemPx(PixWindowRec* memPx);
HBITMAP__* GetCompatibleMemPxBitmap(PixWindowRec* px);
void FreeCompatibleMemPxTable();

// The screen's depth, read once from the first device context the program gets.
int ZrIsLowColorScreen();
int ZrIsPaletteScreen();
