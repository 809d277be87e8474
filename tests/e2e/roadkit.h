// What the salesperson's scenarios on the shipped Dravik Design share: walls and entries let go
// on the canvas, the plan sections and the run's elevation found in the canvas's picture, and
// text typed into a dialog's field.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"

namespace road {

using mainwin::WaitUntil;

// The plan sections' fill on the canvas.
constexpr unsigned kSectionFill = 0xC4C6CC;

// Model metres per canvas pixel at 1:50.
inline double MetresPerPixel()
{
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
    ReleaseDC(nullptr, screen);
    return 1 / ppm;
}

// The blocks of the colour on the canvas between the rows (screen), in screen coordinates, left
// to right, each widened to its outline: up to the first white pixel beside it on its middle row
// (a section's gables and outline are darker than its fill).
inline std::vector<RECT> Blocks(HWND canvas, unsigned colour, LONG top, LONG bottom)
{
    const harness::Capture all = harness::CaptureWindow(canvas);
    RECT w {};
    GetWindowRect(canvas, &w);
    harness::Capture band;
    const int y0 = std::max<int>(top - w.top, 0),
              y1 = std::min<int>(bottom - w.top, all.height - 1);
    if (y1 < y0) return {};
    band.width = all.width;
    band.height = y1 - y0 + 1;
    band.pixels.assign(all.pixels.begin() + ptrdiff_t(y0) * all.width,
                       all.pixels.begin() + ptrdiff_t(y0 + band.height) * all.width);
    std::vector<RECT> found;
    for (RECT r : planner::ColourBlocks(band, colour)) {
        const int mid = (r.top + r.bottom) / 2;
        while (r.left > 0 && (band.At(r.left - 1, mid) & 0xFFFFFF) != 0xFFFFFF) --r.left;
        while (r.right + 1 < band.width && (band.At(r.right + 1, mid) & 0xFFFFFF) != 0xFFFFFF)
            ++r.right;
        r.top += y0;
        r.bottom += y0;
        found.push_back(planner::ToScreen(canvas, r));
    }
    return found;
}

inline bool Ink(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// The ink in a small upright box around the point (screen): a shelf placed there adds to it.
inline size_t InkAt(HWND canvas, POINT p)
{
    RECT r {p.x - 4, p.y - 12, p.x + 4, p.y + 12};
    RECT w {};
    GetWindowRect(canvas, &w);
    OffsetRect(&r, -w.left, -w.top);
    return planner::InkIn(harness::CaptureWindow(canvas), r);
}

// The run's elevation as the canvas shows it below the plan: the gables, ladders of upright
// lines the height of the elevation, and the height they span, in screen coordinates.
struct Elevation {
    std::vector<RECT> gables;  // left to right
    LONG top = 0, bottom = 0;
    // The middle of the bay between two gables, at a fraction of the height from the top.
    POINT In(size_t bay, double down) const
    {
        return POINT {(gables[bay].right + gables[bay + 1].left) / 2,
                      top + LONG(std::lround((bottom - top) * down))};
    }
};

// The columns of the area (screen) that hold ink over more than the share of its rows, grouped
// into gables where they lie closer together than a gable is deep (apart pixels; a 60 cm gable's
// back beside a 38 cm one's front needs less).
inline Elevation FindElevation(HWND canvas, RECT area, int apart = 14)
{
    const harness::Capture c = harness::CaptureWindow(canvas);
    RECT w {};
    GetWindowRect(canvas, &w);
    OffsetRect(&area, -w.left, -w.top);
    Elevation e;
    std::vector<int> tall;
    for (int x = std::max<int>(area.left, 0); x <= std::min<int>(area.right, c.width - 1); ++x) {
        int ink = 0;
        for (int y = std::max<int>(area.top, 0); y <= std::min<int>(area.bottom, c.height - 1); ++y)
            ink += Ink(c.At(x, y));
        if (ink >= 60) tall.push_back(x);
    }
    for (int x : tall) {
        if (e.gables.empty() || x - e.gables.back().right > apart)
            e.gables.push_back(RECT {x, 0, x, 0});
        else
            e.gables.back().right = x;
    }
    if (tall.empty()) return e;
    int top = c.height, bottom = -1;
    for (int y = std::max<int>(area.top, 0); y <= std::min<int>(area.bottom, c.height - 1); ++y)
        if (Ink(c.At(tall.front(), y))) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    e.top = top + w.top;
    e.bottom = bottom + w.top;
    for (RECT& g : e.gables) {
        g.left += w.left;
        g.right += w.left;
        g.top = e.top;
        g.bottom = e.bottom;
    }
    return e;
}

// The text typed into the dialog's field over what it holds, as a user types it.
inline void TypeInto(HWND dialog, HWND field, const std::string& text)
{
    SetForegroundWindow(dialog);
    RECT r {};
    GetWindowRect(field, &r);
    harness::MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(field, EM_SETSEL, 0, -1);
    harness::PostText(field, text);
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(field) == text; }))
        << harness::FieldText(field) << " typed for " << text;
}

// The nearest edit field right of the control on its row.
inline HWND EditRightOf(HWND dialog, HWND control)
{
    if (!control) return nullptr;
    RECT c {};
    GetWindowRect(control, &c);
    HWND best = nullptr;
    LONG nearest = LONG_MAX;
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        const LONG middle = (e.top + e.bottom) / 2, gap = e.left - c.right;
        if (gap < 0 || middle < c.top - 4 || middle > c.bottom + 4) continue;
        if (gap < nearest) nearest = gap, best = edit;
    }
    return best;
}

// A wall from the page's entry, dragged from the start to the end.
inline void DrawWall(POINT entry, POINT from, POINT to)
{
    planner::ClickAt(entry);
    planner::PointTo(from.x, from.y);
    planner::DragFromTo(from, to);
    planner::Keys({VK_ESCAPE});
    Sleep(300);
}

// An entry taken from the page and let go at the point, the pointer coming from the right;
// Escape then drops the fresh one the cursor keeps.
inline void Drop(shipped::Run& run, POINT entry, POINT at)
{
    planner::ClickAt(entry);
    planner::PointTo(at.x + 60, at.y + 20);
    planner::PointTo(at.x + 20, at.y + 5);
    planner::PointTo(at.x, at.y);
    Sleep(300);
    planner::ClickAt(at);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(500);
}

// Company > Quotation information... with the customer's name typed in: the dialog, still open,
// or null (the failure said why).
inline HWND TypeCustomerName(shipped::Run& run, const std::string& name)
{
    if (!run.Menu('C', {"Quotation information..."})) {
        ADD_FAILURE() << "the Company menu has no Quotation information...";
        return nullptr;
    }
    HWND info = mainwin::WaitForShownPopup(run.Process().pid, "Quotation information");
    if (!info) {
        ADD_FAILURE() << "Company > Quotation information... opened nothing";
        return nullptr;
    }
    HWND field = EditRightOf(info, harness::VisibleWithText(info, nullptr, "Customer address"));
    if (!field) {
        ADD_FAILURE() << "no customer name field";
        return nullptr;
    }
    TypeInto(info, field, name);
    return info;
}

}  // namespace road
