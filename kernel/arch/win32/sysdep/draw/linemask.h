// Thin solid lines drawn by our own rasteriser into a one-bit picture and put on a pixel window
// in one blit in the pen's colour. The pixels are those of LineTo with a one-pixel solid pen
// (first point drawn, last not, ties broken per octant as the screen breaks them), so an outline
// of very many short lines looks as before while GDI is asked once instead of once per line.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"

struct ZrLineMask;

// A clear picture of the device rectangle; null when it is empty or there is no memory.
ZrLineMask* ZrNewLineMask(int left, int top, int width, int height);
void ZrFreeLineMask(ZrLineMask* mask);
int64_t ZrLineMaskBytes(const ZrLineMask* mask);

// The line from (x0, y0) to (x1, y1) in device pixels; what falls outside the picture is left out.
// 0 for a line too long to step through here (the caller draws it with GDI), else 1.
int ZrLineMaskLine(ZrLineMask* mask, int x0, int y0, int x1, int y1);

// Puts the set pixels on the pixel window in the colour, through its clip region, in one blit of
// the box its lines span; the others leave the window as it is.
void ZrDrawLineMask(PixWindowRec* px, const ZrLineMask* mask, uint32_t colour);
