// Device-independent bitmaps: packed DIBs in one movable global block, their inspection,
// copying, conversion to and from GDI bitmaps, alpha handling, and BMP files.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

typedef struct ZrDibRec* DibHandle;
struct HBITMAP__;
struct HPALETTE__;

int ZrGetDIBSize(DibHandle dib, RectValue* out);
RectValue ZrGetDIBRect(DibHandle dib);
int ZrGetDIBInfo(DibHandle dib, RectValue* rect, int* bitCount);
int ZrDIBNumColors(const void* header);
int ZrDIBColorTableSize(const void* header);
uint8_t* ZrDIBBits(void* header);
DibHandle ZrCopyDIB(DibHandle dib);
void ZrFreeDIB(DibHandle dib);
HPALETTE__* ZrCreateDIBPalette(DibHandle dib);
DibHandle ZrBitmapToDIB(HBITMAP__* bitmap, HPALETTE__* palette);
HBITMAP__* ZrDIBToBitmap(DibHandle dib, HPALETTE__* palette, int deviceDependent);
int ZrFixDIBAlpha(DibHandle dib);
int ZrPremultiplyDIB(DibHandle dib);
DibHandle ZrLoadDIB(const char* fileName);
DibHandle ZrLoadDIBResource(int id);
int ZrReadBMPInfo(const char* fileName, RectValue* rect, int* bitCount);
// Why the last ZrLoadDIB or ZrReadBMPInfo gave nothing ("" after a success): the file's fault
// in words, for the caller to show.
const char* ZrDIBLoadError();
int ZrSaveDIB(DibHandle dib, const char* fileName);
