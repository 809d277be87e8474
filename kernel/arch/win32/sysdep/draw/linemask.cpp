// Thin solid lines into a one-bit picture, put on a pixel window in one blit.
#include "kernel/arch/win32/sysdep/draw/linemask.h"

#include <algorithm>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/os/win32.h"

struct ZrLineMask {
    int left, top, width, height;
    int stride;  // bytes per row, rows from the top
    HBITMAP bitmap;
    uint8_t* bits;
    RECT ink;  // the box of the lines in it, in the picture's own pixels; empty at first
};

namespace {

// Lines longer than this many steps are left to GDI: a line that long is rare in an outline,
// and most of it would lie outside the picture.
constexpr int kMaxSteps = 1 << 13;

// The octants, numbered x falling 4 + y falling 2 + y major 1, whose ties (the exact midpoint
// between two pixels) stay on the major axis; in the others the minor step is taken. Measured
// against LineTo on the screen for every octant.
constexpr unsigned kTieBias = 0x1b;

void Set(ZrLineMask* m, int x, int y)
{
    x -= m->left;
    y -= m->top;
    if (unsigned(x) >= unsigned(m->width) || unsigned(y) >= unsigned(m->height)) return;
    m->bits[size_t(y) * size_t(m->stride) + size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
}

}  // namespace

ZrLineMask* ZrNewLineMask(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15) return nullptr;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 2;
    info.colours[0] = {0, 0, 0, 0};
    info.colours[1] = {255, 255, 255, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    auto* m = new ZrLineMask {left,
                              top,
                              width,
                              height,
                              ((width + 31) / 32) * 4,
                              bitmap,
                              static_cast<uint8_t*>(bits),
                              {width, height, 0, 0}};
    GdiFlush();
    std::fill(m->bits, m->bits + size_t(m->stride) * size_t(height), uint8_t(0));
    return m;
}

void ZrFreeLineMask(ZrLineMask* mask)
{
    if (!mask) return;
    GdiFlush();
    DeleteObject(mask->bitmap);
    delete mask;
}

int64_t ZrLineMaskBytes(const ZrLineMask* mask)
{
    return mask ? int64_t(mask->stride) * mask->height : 0;
}

int ZrLineMaskLine(ZrLineMask* m, int x0, int y0, int x1, int y1)
{
    if (!m) return 0;
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = std::abs(dx), ady = std::abs(dy);
    if (adx > kMaxSteps || ady > kMaxSteps) return 0;
    if (std::max(x0, x1) < m->left || std::min(x0, x1) >= m->left + m->width ||
        std::max(y0, y1) < m->top || std::min(y0, y1) >= m->top + m->height)
        return 1;
    RECT& ink = m->ink;
    ink.left = std::min<LONG>(ink.left, std::max(std::min(x0, x1) - m->left, 0));
    ink.top = std::min<LONG>(ink.top, std::max(std::min(y0, y1) - m->top, 0));
    ink.right = std::max<LONG>(ink.right, std::min(std::max(x0, x1) - m->left + 1, m->width));
    ink.bottom = std::max<LONG>(ink.bottom, std::min(std::max(y0, y1) - m->top + 1, m->height));
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool yMajor = ady > adx;
    const unsigned octant = (dx < 0 ? 4u : 0u) | (dy < 0 ? 2u : 0u) | (yMajor ? 1u : 0u);
    const int major = yMajor ? ady : adx, minor = yMajor ? adx : ady;
    const int e1 = 2 * minor, e2 = e1 - 2 * major;
    int e = e1 - major - int((kTieBias >> octant) & 1u);
    // Steps along the major axis, the minor one when the error says; the last point is not
    // drawn, as with LineTo.
    int at[2] = {x0, y0};
    const int step[2] = {sx, sy};
    const int along = yMajor ? 1 : 0, across = 1 - along;
    for (int i = 0; i < major; ++i) {
        Set(m, at[0], at[1]);
        at[along] += step[along];
        if (e >= 0) {
            at[across] += step[across];
            e += e2;
        } else {
            e += e1;
        }
    }
    return 1;
}

void ZrDrawLineMask(PixWindowRec* px, const ZrLineMask* m, uint32_t colour)
{
    if (!px || !m || m->ink.right <= m->ink.left || m->ink.bottom <= m->ink.top) return;
    ZrAcquirePxDC(px);
    HDC dc = px->dc;
    HDC memory = dc ? CreateCompatibleDC(dc) : nullptr;
    HBRUSH brush = memory ? CreateSolidBrush(COLORREF(colour)) : nullptr;
    if (brush) {
        GdiFlush();
        HGDIOBJ oldBitmap = SelectObject(memory, m->bitmap);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        // The picture's set pixels are white: the brush where the source is white, the window
        // where it is black (the mix D ^ (S & (P ^ D))).
        COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
        const RECT& ink = m->ink;
        BitBlt(dc, m->left + ink.left, m->top + ink.top, ink.right - ink.left, ink.bottom - ink.top,
               memory, ink.left, ink.top, 0x00E20746);
        SetBkColor(dc, oldBack);
        SetTextColor(dc, oldText);
        SelectObject(dc, oldBrush);
        SelectObject(memory, oldBitmap);
    }
    if (brush) DeleteObject(brush);
    if (memory) DeleteDC(memory);
    ZrReleasePxDC(px);
}
