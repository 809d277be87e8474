// The steps declared in tests/e2e/roadkit.h, compiled once for all scenarios.
#include "tests/e2e/roadkit.h"

namespace road {

// Gives the size of a screen pixel in the drawing at a scale of 1:50. An inch is 0.0254 m, so 96
// dots per inch are about 3780 per metre, or 75.6 per metre drawn, which makes a pixel about
// 0.0132 m.
double MetresPerPixel()
{
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
    ReleaseDC(nullptr, screen);
    return 1 / ppm;
}

// Finds the blocks of one colour between two screen heights. Only that band of the capture is
// searched, so the same colour above or below it doesn't count; a band wholly outside the canvas
// gives an empty list.
std::vector<RECT> Blocks(HWND canvas, unsigned colour, LONG top, LONG bottom)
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
        // Each block is widened along its middle row until a white pixel, which takes in outlines
        // and other ink that touches the colour.
        const int mid = (r.top + r.bottom) / 2;
        while (r.left > 0 && (band.At(r.left - 1, mid) & 0xFFFFFF) != 0xFFFFFF) --r.left;
        while (r.right + 1 < band.width && (band.At(r.right + 1, mid) & 0xFFFFFF) != 0xFFFFFF)
            ++r.right;
        // The search counted rows from the top of the band, so the band's offset is added back
        // before the block is turned into screen coordinates.
        r.top += y0;
        r.bottom += y0;
        found.push_back(planner::ToScreen(canvas, r));
    }
    return found;
}

bool Ink(unsigned p)
{
    // All three channels have to be dark, so a strong colour such as pure red isn't ink.
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

size_t InkAt(HWND canvas, POINT p)
{
    RECT r {p.x - 4, p.y - 12, p.x + 4, p.y + 12};
    RECT w {};
    GetWindowRect(canvas, &w);
    // The capture starts at the window's corner, so the screen rectangle is shifted to match it.
    OffsetRect(&r, -w.left, -w.top);
    return planner::InkIn(harness::CaptureWindow(canvas), r);
}

// Finds the gables of an elevation as columns with at least 60 ink pixels; shorter strokes and
// lettering stay below that. It works in capture coordinates and turns the result back into screen
// coordinates at the end.
Elevation FindElevation(HWND canvas, RECT area, int apart)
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
        // Columns no more than apart from the last one join the same gable. With apart at 10, the
        // columns 100, 101, 104 and 300 give one gable from 100 to 104 and another at 300.
        if (e.gables.empty() || x - e.gables.back().right > apart)
            e.gables.push_back(RECT {x, 0, x, 0});
        else
            e.gables.back().right = x;
    }
    // Leaves before the first tall column is used below; without gables, top and bottom aren't
    // measured.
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

// Finds the field that belongs to a label or button by position: the nearest one to its right
// whose middle lies within the control's height, give or take 4 pixels. Null if none fits or no
// control is given.
HWND EditRightOf(HWND dialog, HWND control)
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

void DrawWall(POINT entry, POINT from, POINT to)
{
    planner::ClickAt(entry);
    planner::PointTo(from.x, from.y);
    planner::DragFromTo(from, to);
    // Escape puts the wall tool down, so that later clicks don't start another wall.
    planner::Keys({VK_ESCAPE});
    Sleep(300);
}

void Drop(shipped::Run& run, POINT entry, POINT at)
{
    planner::ClickAt(entry);
    // The pointer nears the place in steps, so the program sees it moving over the canvas before
    // the click that drops the piece.
    planner::PointTo(at.x + 60, at.y + 20);
    planner::PointTo(at.x + 20, at.y + 5);
    planner::PointTo(at.x, at.y);
    Sleep(300);
    planner::ClickAt(at);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(500);
}

}  // namespace road

namespace road {

// Gives a point midway between two neighbouring gables, at a fraction of the height from 0 at the
// top to 1 at the bottom. Gables ending at 104 and starting at 300 give x = 202. The bay needs a
// gable after it, so it must be below the number of gables less one.
POINT Elevation::In(size_t bay, double down) const
{
    return POINT {(gables[bay].right + gables[bay + 1].left) / 2,
                  top + LONG(std::lround((bottom - top) * down))};
}

}  // namespace road
