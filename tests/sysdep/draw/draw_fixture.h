// Drawing tests draw into a memory bitmap (a 32-bit top-down DIB section) through a device pixel
// window on its DC, read pixels back, and answer the error dialog by closing it, recording what
// it said.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "tests/support/report_capture.h"

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// 0x00RRGGBB of a COLORREF, the form pixels are read in.
inline uint32_t Rgb24(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

struct MemCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
    int width;
    int height;
    PixWindowRec* px = nullptr;

    MemCanvas(int w, int h) : width(w), height(h)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        previous = SelectObject(dc, bitmap);
        Fill(kWhite);
        px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
    }
    ~MemCanvas()
    {
        if (px && !px->deleted) ZrClearPixWindow(px);
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemCanvas(const MemCanvas&) = delete;
    MemCanvas& operator=(const MemCanvas&) = delete;

    void Fill(uint32_t color)
    {
        GdiFlush();
        for (int i = 0; i < width * height; ++i) bits[i] = color;
    }
    uint32_t At(int x, int y) const
    {
        GdiFlush();
        return bits[y * width + x] & 0xFFFFFF;
    }
    // Ink: pixels that are not white, as a bounding box; false when there is none.
    bool InkBox(RECT* box) const
    {
        GdiFlush();
        bool any = false;
        *box = {width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((bits[y * width + x] & 0xFFFFFF) != kWhite) {
                    any = true;
                    box->left = std::min<LONG>(box->left, x);
                    box->top = std::min<LONG>(box->top, y);
                    box->right = std::max<LONG>(box->right, x);
                    box->bottom = std::max<LONG>(box->bottom, y);
                }
        return any;
    }
    std::vector<uint32_t> Snapshot() const
    {
        GdiFlush();
        return std::vector<uint32_t>(bits, bits + width * height);
    }
    // Any pixel of the colour within the square of the given half side around (x, y).
    bool Near(int x, int y, int half, uint32_t color) const
    {
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i)
                if (i >= 0 && j >= 0 && i < width && j < height && At(i, j) == color) return true;
        return false;
    }
};

// Reports are recorded and the dialog closed with its first button (Quit), which in developer
// mode returns to the caller.
class DrawTest : public ReportCapture {
protected:
    DrawTest() : ReportCapture("draw") { }
    std::string TempPath(const char* name) const { return (dir() / name).string(); }
};
