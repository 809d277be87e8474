// A surface drawn over the house page's openings, on the full edition as its user draws it: a
// room of four lines on the precise drawing page, a window set into its upper wall and a door
// into its lower one from the house page, then a surface dropped in the room. Still chosen, the
// new surface lies under the window's and the door's lines, as it does once the plan is drawn
// again. Pictures of each step go to artifacts/house.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace housesurfacee2e {

using namespace mainwin;
using namespace spdpage;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/house");
// A loaded machine only takes longer: every wait here is this long.
constexpr DWORD kLong = 60000;
// The fill of a new surface ("TopFace" of the factory table, the state "Grey").
constexpr unsigned kGrey = 0x7F7F7F;

void KeepShot(HWND window, const std::string& name)
{
    fs::create_directories(kArtifacts);
    harness::SaveShot(planner::Still(window, kLong), (kArtifacts / (name + ".bmp")).string());
}

// The titles of the process's visible windows and the status line: what was on screen when a
// wait ran out.
std::string OnScreen(PageRun& page)
{
    struct Found {
        DWORD pid;
        std::string text;
    } found {page.Run().Process().pid, ""};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Found*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == f->pid && IsWindowVisible(w))
                f->text += " [" + harness::ClassName(w) + " \"" + harness::WindowText(w) + "\"]";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return "windows:" + found.text + "; status: \"" +
           planner::StatusPartStartingWith(page.Run().Window(), page.Run().Process().pid, "") +
           "\"";
}

// A line's pixel: darker than the surface's grey fill.
bool Black(const harness::Capture& c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
    const unsigned p = c.pixels[size_t(y) * c.width + x];
    return ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
}

// The line pixels in the box from a to b (screen), on the canvas as it stands now.
int BlackIn(HWND canvas, POINT a, POINT b)
{
    const harness::Capture shot = harness::CaptureWindow(canvas);
    RECT c {};
    GetWindowRect(canvas, &c);
    int n = 0;
    for (LONG y = a.y; y <= b.y; y++)
        for (LONG x = a.x; x <= b.x; x++) n += Black(shot, x - c.left, y - c.top);
    return n;
}

bool Filled(HWND canvas, POINT p)
{
    RECT c {};
    GetWindowRect(canvas, &c);
    return harness::NearColour(harness::CaptureWindow(canvas).At(p.x - c.left, p.y - c.top), kGrey,
                               12);
}

// The entry of the house page's section (counted from the page's last caption) in the column of
// its first row, in screen coordinates.
bool EntryUnder(HWND toolbox, size_t fromEnd, size_t column, POINT* at)
{
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    return WaitUntil(
        [&] {
            harness::Capture page;
            if (!planner::SettledPageOf(toolbox, &page)) return false;
            const std::vector<std::pair<int, int>> rows = InkRows(page);
            std::vector<size_t> captions;
            for (size_t i = 1; i < rows.size(); i++)
                if (HasDivider(page, {rows[i].first - 2, rows[i].second + 2}))
                    captions.push_back(i);
            if (captions.size() < fromEnd + 1) return false;
            const size_t caption = captions[captions.size() - fromEnd];
            if (caption + 1 >= captions[captions.size() - fromEnd + 1]) return false;
            const std::pair<int, int> entry = rows[caption + 1];
            const std::vector<std::pair<int, int>> columns =
                InkColumns(page, entry.first, entry.second);
            if (columns.size() <= column) return false;
            *at = POINT {tb.left + (columns[column].first + columns[column].second) / 2,
                         tb.top + entry.first + 4};
            return true;
        },
        kLong);
}

bool ShowPage(PageRun& page, const char* entry)
{
    page.Run().Focus();
    return page.Run().OpenMenu('S') && Choose(page.Run(), entry);
}

void Away(PageRun& page)
{
    const POINT far = page.At(760, 20);
    planner::PointTo(far.x, far.y);
    planner::Keys({VK_ESCAPE});
}

TEST(HouseSurfaceE2E, ANewSurfaceLiesUnderTheHousePagesWindowAndDoor)
{
    PageRun page(kEnglish, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    // The room, 400 by 300 pixels, of four lines.
    const POINT a = page.At(100, 150), b = page.At(500, 150), c = page.At(500, 450),
                d = page.At(100, 450);
    for (auto [from, to] : {std::pair {a, b}, {b, c}, {c, d}, {d, a}}) {
        page.Pick("Line");
        planner::ClickAt(from);
        planner::ClickAt(to);
        Away(page);
    }
    const RECT before = page.Canvas();
    ASSERT_TRUE(ShowPage(page, "House"));
    HWND toolbox = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (toolbox = planner::Toolbox(page.Run().Window())); }))
        << OnScreen(page);
    POINT windowEntry {}, doorEntry {};
    ASSERT_TRUE(EntryUnder(toolbox, 5, 0, &windowEntry)) << "no window entry; " << OnScreen(page);
    ASSERT_TRUE(EntryUnder(toolbox, 4, 0, &doorEntry)) << "no door entry; " << OnScreen(page);
    // The house page is wider: the drawing moves with the canvas's left edge.
    RECT moved {};
    GetWindowRect(page.Run().Canvas(), &moved);
    const LONG shift = moved.left - before.left;
    auto house = [&](POINT p, int dx, int dy) { return POINT {p.x + shift + dx, p.y + dy}; };

    // The window: its start and end on the upper wall, its far face 30 pixels into the room.
    planner::ClickAt(windowEntry);
    for (POINT q : {house(a, 100, 0), house(a, 220, 0), house(a, 160, 30)}) planner::ClickAt(q);
    Away(page);
    // The door: start and end on the lower wall, its far face outside, its leaf opened up into
    // the room.
    planner::ClickAt(doorEntry);
    for (POINT q : {house(d, 200, 0), house(d, 270, 0), house(d, 235, 30), house(d, 204, -60)})
        planner::ClickAt(q);
    Away(page);
    planner::ClickAt(house(a, 700, 420));
    ASSERT_TRUE(ShowPage(page, page.Lang().page));
    ASSERT_TRUE(WaitUntil(
        [&] {
            RECT r {};
            GetWindowRect(page.Run().Canvas(), &r);
            return r.left == before.left;
        },
        kLong))
        << "the canvas did not come back on the precise drawing page; " << OnScreen(page);
    HWND canvas = page.Run().Canvas();
    // The window's far face runs across the room 30 pixels below the wall; the door's leaf rises
    // from its hinge into the room.
    const POINT faceFrom = POINT {a.x + 110, a.y + 26}, faceTo = POINT {a.x + 210, a.y + 34};
    const POINT leafFrom = POINT {d.x + 196, d.y - 70}, leafTo = POINT {d.x + 240, d.y - 6};
    int face = 0, leaf = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            face = BlackIn(canvas, faceFrom, faceTo);
            leaf = BlackIn(canvas, leafFrom, leafTo);
            return face > 80 && leaf > 25;
        },
        kLong))
        << "the openings before the surface: window face " << face << ", door leaf " << leaf << "; "
        << OnScreen(page);
    KeepShot(page.Run().Window(), "surface-openings");

    // The surface dropped in the room, away from both, and left chosen.
    page.Pick("Surface");
    const POINT inside = POINT {a.x + 60, a.y + 150};
    planner::ClickAt(inside);
    const POINT far = page.At(760, 20);
    planner::PointTo(far.x, far.y);
    ASSERT_TRUE(WaitUntil([&] { return Filled(canvas, inside); }, kLong))
        << "no grey surface in the room; " << OnScreen(page);
    KeepShot(page.Run().Window(), "surface-new");
    int faceAfter = 0, leafAfter = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            faceAfter = BlackIn(canvas, faceFrom, faceTo);
            leafAfter = BlackIn(canvas, leafFrom, leafTo);
            return faceAfter * 10 >= face * 8 && leafAfter * 10 >= leaf * 8;
        },
        kLong))
        << "the new surface covers the openings: window face " << faceAfter << " of " << face
        << ", door leaf " << leafAfter << " of " << leaf << " line pixels; " << OnScreen(page);
    EXPECT_TRUE(Filled(canvas, inside)) << "the surface went";
}

}  // namespace housesurfacee2e
