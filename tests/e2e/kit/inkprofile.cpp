// The steps declared in tests/e2e/inkprofile.h, compiled once for all scenarios.
#include "tests/e2e/inkprofile.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace inkprofile {

// Pixels are read in rows of the given width from the top, so the vector must hold at least width
// times height values. Each column's scan stops at its first dark pixel.
std::string InkProfile(const std::vector<unsigned>& pixels, int width, int height)
{
    std::string columns;
    for (int x = 0; x < width; x++) {
        bool ink = false;
        for (int y = 0; y < height && !ink; y++) {
            const unsigned p = pixels[size_t(y) * width + x];
            // The three channels are summed and set against 384: a grey of 127 gives 381 and is
            // ink, a grey of 128 gives 384 and is not, so the faint smoothing at a letter's edge
            // stays blank.
            ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
        }
        columns += ink ? '#' : '.';
    }
    // Trimming makes two profiles comparable wherever their text starts: "..#.##.." has its first
    // ink at 2 and its last at 5, which leaves "#.##".
    const size_t first = columns.find('#'), last = columns.rfind('#');
    return first == std::string::npos ? "" : columns.substr(first, last - first + 1);
}

std::string LabelProfile(const harness::Capture& shot, HWND window, HWND label)
{
    RECT d {}, l {};
    GetWindowRect(window, &d);
    GetWindowRect(label, &l);
    const int width = l.right - l.left, height = l.bottom - l.top;
    if (width <= 0 || height <= 0) return "";
    std::vector<unsigned> rows;
    // The label's screen rectangle is shifted by the window's corner, because the picture's origin
    // is the top left of the window.
    for (int y = l.top - d.top; y < l.bottom - d.top; y++)
        for (int x = l.left - d.left; x < l.right - d.left; x++) rows.push_back(shot.At(x, y));
    return InkProfile(rows, width, height);
}

std::string SystemProfile(const std::string& text, const char* face, int cell)
{
    constexpr int kW = 800, kH = 60;
    std::vector<unsigned> pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kW;
    // The negative height makes the bitmap top-down, so row 0 in memory is the top row, the order
    // InkProfile reads.
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    HFONT font = CreateFontA(cell, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
    if (bitmap && bits && font) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        auto* px = static_cast<unsigned*>(bits);
        std::fill(px, px + kW * kH, 0xFFFFFFu);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0);
        TextOutA(dc, 8, 8, text.c_str(), int(text.size()));
        // GDI may hold drawing calls back in a batch; the flush puts the text into the bitmap
        // before its memory is read directly.
        GdiFlush();
        pixels.assign(px, px + kW * kH);
        // The old objects go back first, since a font or bitmap must not be deleted while a device
        // context still holds it.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (font) DeleteObject(font);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return pixels.empty() ? "" : InkProfile(pixels, kW, kH);
}

std::string NearestSystemProfile(const std::string& text, const std::string& shown, bool* same)
{
    std::string nearest;
    *same = false;
    // After a match the inner condition fails at once for the remaining faces, so nearest keeps
    // the matching profile.
    for (const char* face : {"Tahoma", "MS Sans Serif", "Arial"})
        for (int cell = 10; cell <= 24 && !*same; cell++) {
            const std::string drawn = SystemProfile(text, face, cell);
            if (drawn.empty()) continue;
            *same = drawn == shown;
            const auto off = [&](const std::string& p) {
                return std::abs(int(p.size()) - int(shown.size()));
            };
            // The strict comparison keeps the earlier face and height when two are equally far off
            // in width.
            if (*same || nearest.empty() || off(drawn) < off(nearest)) nearest = drawn;
        }
    return nearest;
}

int WidestGapInFirstWord(const std::string& profile)
{
    std::vector<std::pair<size_t, int>> gaps;  // (start, width)
    for (size_t x = 0; x < profile.size();) {
        if (profile[x] == '#') {
            x++;
            continue;
        }
        const size_t from = x;
        while (x < profile.size() && profile[x] == '.') x++;
        gaps.push_back({from, int(x - from)});
    }
    int widest = 0, inWord = 0;
    // In "#.#..#...#" the gaps are 1, 2 and 3 wide: the 3 ends the word and the result is 2. When
    // the first gap is already the widest, or there is none, the result is 0.
    for (const auto& g : gaps) widest = std::max(widest, g.second);
    for (const auto& g : gaps) {
        if (g.second == widest) break;
        inWord = std::max(inWord, g.second);
    }
    return inWord;
}

}  // namespace inkprofile
