// Reading the pixels of a device-independent bitmap the program made, and freeing it with the
// test's scope.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"

// 0xRRGGBB of a pixel of a bottom-up 24- or 32-bit DIB, y counted from the top.
inline uint32_t DibPixel(DibHandle dib, int x, int y)
{
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    int bits = h->biBitCount, rowSize = (bits * h->biWidth + 31) / 32 * 4;
    const uint8_t* q =
        ZrDIBBits(h) + size_t(h->biHeight - 1 - y) * rowSize + size_t(x) * (bits / 8);
    uint32_t p = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    return p;
}

struct DibOwner {
    DibHandle dib;
    explicit DibOwner(DibHandle d) : dib(d) { }
    ~DibOwner() { ZrFreeDIB(dib); }
    DibOwner(const DibOwner&) = delete;
    DibOwner& operator=(const DibOwner&) = delete;
};
