// Putting DIBs on pixel windows: stretched copies with or without halftoning, alpha blending of
// 32-bit pictures (composed onto white first on devices that cannot blend), and copies with the
// colour of the top-left pixel left out. Blending and colour keying come from Msimg32.dll, bound
// when first needed.
// Source rectangles are in DIB pixels with y counted from the bottom row, as StretchDIBits
// counts it, on every path; destination rectangles are in device units. Coordinates reach GDI
// truncated toward zero.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/geom.h"

struct HDC__;
struct HBITMAP__;

// The raster operation of StretchDIBits copies: SRCCOPY at start, or SRCAND.
uint32_t ZrSetDIBRop(uint32_t rop);
// "SRCAND" sets SRCAND; any other name (or none) SRCCOPY.
void ZrSetDIBRopByName(const char* name);
uint32_t ZrGetDIBRop();

// 1 on success and when the destination lies outside the clip box, 0 on failure.
int ZrDrawDIB(PixWindowRec* px, RectValue source, RectValue dest, DibHandle dib, int halftone);
int ZrDrawDIBHalftone(PixWindowRec* px, RectValue source, RectValue dest, DibHandle dib);
int ZrDrawDIBTransparent(PixWindowRec* px, RectValue source, RectValue dest, DibHandle dib);
// The whole DIB into the destination; a width or height of 0 becomes the DIB's and is written
// back. Drawn at its own size (both 0) without halftoning.
int ZrDrawDIBAt(PixWindowRec* px, RectValue* dest, DibHandle dib, int transparent);

int ZrCopyDIBToPixWindow(HDC__* dc, RectValue source, RectValue dest, DibHandle dib, int halftone);
int ZrAlphaBlendDIB(HDC__* dc, RectValue source, RectValue dest, int alpha, DibHandle dib);
// The bitmap's source rectangle is in its own device coordinates (y from the top).
int ZrAlphaBlendBitmap(HDC__* dc, RectValue source, RectValue dest, int alpha, HBITMAP__* bitmap);
int ZrDeviceCanBlend(HDC__* dc);
int ZrDIBHasAlpha(DibHandle dib);
// The source rectangle of a 32-bit premultiplied picture blended over opaque white: a new 32-bit
// DIB of the rectangle's size, or null. Devices that cannot blend get this.
DibHandle ZrComposeDIBOnWhite(DibHandle dib, RectValue source);
