// The program's own render drivers, given to the rendering kit by the render runs: the scan-line
// driver "zrlidrvscl", which resamples the rendered rows to the render window's size and shows
// each finished row at once, and the lines driver "zrlines", which draws the segments of a
// hidden-line render scaled into the window and can save them as a BMP file. Both hand their
// picture to the window as its stored image when it ends. The kit calls them by the protocol of
// libs/lads/drivers/drivers.h.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "libs/lads/lads.h"

// The enquiry functions given to LiDriverCreate.
LtStatus ScanDriverEnquire(uint32_t code, LiTypedValue* answer);
LtStatus LinesDriverEnquire(uint32_t code, LiTypedValue* answer);

// The targets, set by the render runs before each run.
void PutScanDriverTarget(ZrWidget window, int32_t width, int32_t height);
void PutLinesDriverTarget(ZrWidget window, int32_t width, int32_t height, int32_t renderWidth,
                          int32_t renderHeight, const char* file);

// Every segment of a hidden-line render goes to the hook while one is set (the render window
// gathers them into a 2D path).
typedef void (*HiddenLineHook3D)(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void PutHiddenLineHook3D(HiddenLineHook3D hook);
void CallHiddenLineHook3D(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The rows the scan-line driver wrote in the picture in progress or the last one.
uint32_t ScanDriverRowsWritten();
