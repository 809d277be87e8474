// Turning what has been drawn into DIBs: a window's client area, the bitmap of a memory pixel
// window, a half-size smoothed copy of it, and an enhanced metafile rendered into a bitmap (and
// saved as a BMP file). Also a developer's description of a DIB, and the desktop wallpaper.
// Printer pixel windows are never captured.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/geom.h"

struct HENHMETAFILE__;

// The client area from its top-left corner, no larger than the limit's size when one is given.
DibHandle ZrCaptureWindowDIB(PixWindowRec* px, const RectValue* limit);
// The pixel window's drawing bitmap, taken out of its context while it is read.
DibHandle ZrMemPxToDIB(PixWindowRec* px);

// 15 (5-5-5), 16 (5-6-5), 24, 32 or the screen's bit count; 0 when it cannot be found. Kept
// after the first answer unless recompute is set. Any mask pointer may be null.
int ZrGetScreenPixelFormat(uint32_t* red, uint32_t* green, uint32_t* blue, int recompute);
int ZrIsScreenFormatSupported();
// A 24-bit DIB of half the width and height, each pixel the truncated average of a 2 x 2 block;
// null for odd sizes or formats other than 15, 16, 24 and 32 bits.
DibHandle ZrMemPxToHalfDIB(PixWindowRec* px);
// The same from top-down rows of pixels in one of those formats.
DibHandle ZrHalfDIBFromBits(const uint8_t* bits, int width, int height, int rowBytes, int format);

// The rectangle (x, y, width, height) gives the bitmap's size; the picture keeps its aspect,
// centred on the window colour. The source is a file name or, with the handle flag, a handle.
// With labelsApart a text whose box meets the box of a text drawn before it is left out: a
// plan shrunk to a small picture keeps its labels readable instead of piled on each other.
int ZrCreateDIBFromEnhMetaFile(const char* outName, const void* source, RectValue rect,
                               int isHandle, int labelsApart = 0);
int ZrCreateDIBFromEnhMetaFileName(const char* outName, const char* metaFileName, RectValue rect,
                                   int labelsApart = 0);
int ZrCreateDIBFromEnhMetaFileHandle(const char* outName, HENHMETAFILE__* metafile, RectValue rect);
DibHandle ZrRenderEnhMetaFileDIB(const void* source, RectValue rect, int isHandle,
                                 int labelsApart = 0);
DibHandle ZrPlayEnhMetaFileToDIB(PixWindowRec* px, HENHMETAFILE__* metafile, int left, int top,
                                 int right, int bottom, int labelsApart = 0);
DibHandle ZrPlayEnhMetaFileFileToDIB(PixWindowRec* px, const char* fileName, int left, int top,
                                     int right, int bottom, int labelsApart = 0);

void PrintDIBInfo(PixWindowRec* px, DibHandle dib);
int ZrSetDesktopWallpaper(const char* fileName);
