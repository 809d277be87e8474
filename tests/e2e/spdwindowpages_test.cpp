// The window pages of the property window in Dravik Design, in English and German: a window set
// into a wall line from the house page, double-clicked, made half as long again and turned into
// another kind on its page; the plan shows the longer window, the kind's own tab comes, and
// Ctrl+Z in the drawing takes the whole apply back; on the shipped windows sample a divided
// window turned elliptical and back with Ctrl+Z, then given four divisions: three bars in the
// plan. Pictures go to artifacts/spdwindowpages.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/spdsettle.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

namespace spdwindowpages {

using namespace mainwin;
using namespace spdpage;
using spdsettle::Settled;
namespace fs = std::filesystem;

const fs::path kOut = "artifacts/spdwindowpages";

void Keep(HWND window, const std::string& name)
{
    fs::create_directories(kOut);
    harness::SaveShot(harness::CaptureWindow(window), (kOut / (name + ".bmp")).string());
}

struct Words {
    const Language* language;
    const char* page;
    const char* title;
    const char* windowTab;
    const std::vector<const char*> kindTabs;  // the tabs only a framed kind shows
    const char* apply;
    const char* innerTab;
};
const Words kEn {
    &kEnglish, "House",      "Settings", "Window", {"Elliptical window", "Outer frame"},
    "Apply",   "Inner frame"};
const Words kDe {&kGerman,
                 "Haus",
                 "Einstellungen",
                 "Fenster",
                 {"Ovalfenster", "Au\xdf"
                                 "enrahmen"},
                 "\xdc"
                 "bernehmen",
                 "Innenrahmen"};

HWND WindowTitled(DWORD pid, const std::string& title)
{
    struct Look {
        DWORD pid;
        std::string title;
        HWND found;
    } look {pid, title, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* l = reinterpret_cast<Look*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char text[128] = {};
            GetWindowTextA(w, text, sizeof text);
            if (owner == l->pid && IsWindowVisible(w) && l->title == text) {
                l->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
}

bool TabsShow(HWND tabs, const char* label)
{
    spddialog::Front(tabs);
    const harness::Capture shot = spddialog::TabStrip(tabs);
    for (const char* face : {"Tahoma", "MS Sans Serif", "Verdana"})
        if (!harness::FindText(shot, label, false, face).empty()) return true;
    return false;
}

// The first entry under the windows' caption of the house page, in screen coordinates.
bool WindowEntry(HWND toolbox, POINT* at)
{
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    return WaitUntil([&] {
        harness::Capture page;
        if (!planner::SettledPageOf(toolbox, &page)) return false;
        const std::vector<std::pair<int, int>> rows = InkRows(page);
        std::vector<size_t> captions;
        for (size_t i = 1; i < rows.size(); i++)
            if (HasDivider(page, {rows[i].first - 2, rows[i].second + 2})) captions.push_back(i);
        // The windows' caption before the doors', the borders', the measures' and the arrows'.
        if (captions.size() < 5) return false;
        const size_t caption = captions[captions.size() - 5];
        if (caption + 1 >= captions[captions.size() - 4]) return false;
        const std::pair<int, int> entry = rows[caption + 1];
        const std::vector<std::pair<int, int>> columns =
            InkColumns(page, entry.first, entry.second);
        if (columns.empty()) return false;
        *at =
            POINT {tb.left + (columns[0].first + columns[0].second) / 2, tb.top + entry.first + 4};
        return true;
    });
}

// The leftmost and rightmost inked columns of the screen row y between from and to.
std::pair<int, int> Span(PageRun& page, int y, int from, int to)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    const RECT& c = page.Canvas();
    int left = -1, right = -1;
    for (int x = from; x <= to; ++x) {
        bool dark = false;
        for (int dy = -1; dy <= 1; ++dy) dark = dark || Dark(shot, x - c.left, y + dy - c.top);
        if (dark) {
            if (left < 0) left = x;
            right = x;
        }
    }
    return {left, right};
}

long Digits(HWND field)
{
    char text[64] = {};
    SendMessageTimeoutA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 3000, nullptr);
    long n = 0;
    for (const char* c = text; *c && *c != ',' && !(c[0] == '.' && c[1] && c[2] && c[3] < '0'); ++c)
        if (*c >= '0' && *c <= '9') n = n * 10 + (*c - '0');
    return n;
}

void Scenario(const Words& w)
{
    PageRun page(*w.language);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 420);
    page.Pick("Line");
    for (POINT q : {page.At(100, 300), page.At(500, 300)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    page.Run().Focus();
    ASSERT_TRUE(page.Run().OpenMenu('S') && Choose(page.Run(), w.page));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(WindowEntry(toolbox, &entry)) << "no window entry";
    planner::PointTo(entry.x, entry.y);
    planner::ClickAt(entry);
    const POINT s = page.At(200, 300), e = page.At(360, 300), side = page.At(280, 340);
    planner::PointTo(page.At(300, 200).x, page.At(300, 200).y);
    for (POINT q : {s, e, side}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    const auto face = [&] { return Span(page, side.y, page.At(110, 0).x, page.At(490, 0).x); };
    const std::pair<int, int> before = face();
    ASSERT_GT(before.second - before.first, 100) << "the window's far face";
    // Opened by a double click inside the window.
    const POINT inside {side.x + 20, side.y - 20};
    planner::PointTo(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    planner::WaitForRelease(inside);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = WindowTitled(page.Run().Process().pid, w.title)) != nullptr; },
        10000))
        << "no window " << w.title;
    SetWindowPos(window, nullptr, page.Canvas().left + 10, side.y + 60, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    Settled(page);
    HWND tabs = harness::FindChild(window, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.windowTab)) << w.windowTab;
    Keep(window, std::string("window-page-") + w.language->name);
    bool framed = false;
    for (const char* t : w.kindTabs) framed = framed || TabsShow(tabs, t);
    // The width, the page's first field, half as long again.
    std::vector<HWND> fields = spddialog::Shown(window, "Edit");
    ASSERT_GE(fields.size(), 2u);
    const long width = Digits(fields[0]);
    ASSERT_GT(width, 300) << "the width in millimetres";
    spddialog::TypeInto(fields[0], std::to_string(width * 3 / 2));
    // Another kind from the page's list (the topmost list; the apply-to list is below).
    std::vector<HWND> lists = spddialog::Shown(window, "ComboBox");
    ASSERT_GE(lists.size(), 2u);
    spddialog::Front(lists[0]);
    // Opened and closed by two clicks, the list keeps the focus; an arrow key then chooses
    // (Enter would press the window's default button).
    spdsettle::OpenAndClose(lists[0]);
    const LRESULT was = SendMessageA(lists[0], CB_GETCURSEL, 0, 0);
    planner::Keys({framed ? static_cast<WORD>(VK_HOME) : static_cast<WORD>(VK_DOWN)});
    spdsettle::Chosen(lists[0], framed ? 0 : was + 1);
    Keep(window, std::string("window-chosen-") + w.language->name);
    EXPECT_TRUE(spdsettle::AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    WaitUntil(
        [&] {
            const std::pair<int, int> now = face();
            return std::abs((now.second - now.first) - (before.second - before.first) * 3 / 2) <= 6;
        },
        15000);
    const std::pair<int, int> after = face();
    EXPECT_NEAR(after.second - after.first, (before.second - before.first) * 3 / 2, 6)
        << "the plan shows the longer window";
    EXPECT_NEAR(after.first, before.first, 3) << "its origin stays";
    bool framedNow = false;
    for (const char* t : w.kindTabs) framedNow = framedNow || TabsShow(tabs, t);
    EXPECT_TRUE(framedNow) << "the new kind's tab";
    Keep(window, std::string("window-kind-") + w.language->name);
    Keep(page.Run().Window(), std::string("window-longer-") + w.language->name);
    // Ctrl+Z in the drawing: the old window back.
    // (A click on the empty drawing first: the house page's step fields take Ctrl+Z otherwise.)
    page.Run().Focus();
    planner::PointTo(nowhere.x, nowhere.y);
    planner::ClickAt(nowhere);
    Settled(page);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::pair<int, int> now = face();
            return std::abs(now.first - before.first) <= 2 &&
                   std::abs(now.second - before.second) <= 2;
        },
        15000))
        << face().first << " " << face().second;
    Keep(page.Run().Window(), std::string("window-undone-") + w.language->name);
}

// A line made a net wall from the Edit menu, its net page opened by a double click: the net's
// defaults shown (frame 20, wire 10, spacings 100 mm), the vertical spacing typed, applied and
// saved with the drawing (the saved value read by spdnetpage_check.py).
void NetScenario(const Words& w, const char* netItem, const char* netTab)
{
    PageRun page(*w.language);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 500);
    page.Pick("Line");
    const POINT a = page.At(150, 200), b = page.At(450, 200);
    planner::ClickAt(a);
    planner::PointTo(b.x, b.y);
    planner::ClickAt(b);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    planner::ClickAt(POINT {(a.x + b.x) / 2, a.y});
    Settled(page);
    ASSERT_TRUE(page.Run().OpenMenu(w.language == &kGerman ? 'B' : 'E'));
    ASSERT_TRUE(Choose(page.Run(), netItem)) << netItem;
    Settled(page);
    const POINT near {a.x + (b.x - a.x) / 5, a.y};
    planner::PointTo(near.x, near.y);
    harness::MouseClickAt(near.x, near.y);
    harness::MouseClickAt(near.x, near.y);
    planner::WaitForRelease(near);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = WindowTitled(page.Run().Process().pid, w.title)) != nullptr; },
        10000));
    SetWindowPos(window, nullptr, page.Canvas().left + 10, a.y + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    Settled(page);
    HWND tabs = harness::FindChild(window, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, netTab)) << "no net page";
    Keep(window, std::string("net-page-") + w.language->name);
    std::vector<HWND> fields = spddialog::Shown(window, "Edit");
    ASSERT_EQ(fields.size(), 4u);
    std::vector<long> shown;
    for (HWND f : fields) shown.push_back(Digits(f));
    EXPECT_EQ(shown, (std::vector<long> {20, 10, 100, 100}));
    spddialog::TypeInto(fields[3], "250");
    EXPECT_TRUE(spdsettle::AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    EXPECT_EQ(Digits(fields[3]), 250);
    fs::create_directories(kOut);
    const fs::path saved = kOut / (std::string("net-spacing-") + w.language->name + ".zr");
    fs::remove(saved);
    planner::ClickAt(nowhere);
    ASSERT_TRUE(page.SaveAs(saved.string()));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 20000));
    // The saved spacing is read by spdnetpage_check.py (superdraw_netpage_check).
}

// Pixels a metre at 1:50.
double PixelsPerMetre()
{
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
    ReleaseDC(nullptr, screen);
    return ppm;
}

// The dark pixels of the screen rectangle on the canvas.
int InkIn(PageRun& page, RECT r)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    int n = 0;
    for (LONG y = r.top; y <= r.bottom; ++y)
        for (LONG x = r.left; x <= r.right; ++x)
            n += Dark(shot, x - page.Canvas().left, y - page.Canvas().top) ? 1 : 0;
    return n;
}

// The runs of ink along the screen row y from x0 to x1.
int InkRuns(PageRun& page, int y, int x0, int x1)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    int runs = 0;
    bool in = false;
    for (int x = x0; x <= x1; ++x) {
        const bool dark = Dark(shot, x - page.Canvas().left, y - page.Canvas().top);
        if (dark && !in) ++runs;
        in = dark;
    }
    return runs;
}

// The shipped windows sample opened in Dravik Design: a room of 6 by 4 m with a bay, its top wall
// holding a divided window from 0.8 to 2 m, 0.2 m deep. The window is turned into another kind
// on its page and Ctrl+Z brings it back; then its vertical divisions are set to 4 on the inner
// frame page and the plan shows three bars across it where it showed one.
void SampleScenario(const Words& w)
{
    const fs::path sample = fs::path(ZR_E2E_SOURCE) / "../../home/std/samples/windows.zr";
    const fs::path copy = fs::temp_directory_path() / "windows-sample-pages.zr";
    fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
    struct Gone {
        fs::path path;
        ~Gone()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } gone {copy};
    PageRun page(*w.language, harness::Edition::Design, {copy.string()});
    ASSERT_TRUE(page.Open());
    ASSERT_TRUE(planner::TakesInput(page.Run().Window())) << "the opened sample takes no input";
    // No tool in hand; the room lies under the toolbox at first: dragged on the empty drawing
    // into view.
    planner::PointTo(page.At(100, 600).x, page.At(100, 600).y);
    planner::Keys({VK_ESCAPE});
    Settled(page);
    // Dragged right until the room's left wall stands 130 pixels right of the toolbox (the drag
    // starts some 30 pixels after the press), in steps that stay on the screen, and 50 down.
    const int needed = page.At(130, 0).x - page.Canvas().left - 6;
    const int steps = (needed + 319) / 320;
    for (int i = 0; i < steps; ++i) {
        planner::ClickAt(page.At(100, 600));
        Sleep(300);
        planner::DragFromTo(page.At(100, 600),
                            page.At(100 + needed / steps + 30, 600 + (i == 0 ? 50 : 0)));
        Settled(page);
    }
    Keep(page.Run().Window(), std::string("sample-opened-") + w.language->name);
    // The left wall: the first column right of the toolbox with a run of ink 3.5 m long; the
    // room's origin at its top.
    const double ppm = PixelsPerMetre();
    POINT origin {-1, -1};
    {
        const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
        const int left = page.At(5, 0).x - page.Canvas().left;
        // Off the canvas's own edges.
        for (int x = left; x < shot.width - 5 && origin.y < 0; ++x)
            for (int y = 5, run = 0; y < shot.height - 5; ++y) {
                run = Dark(shot, x, y) ? run + 1 : 0;
                if (run > 3.5 * ppm) {
                    origin =
                        POINT {LONG(page.Canvas().left + x), LONG(page.Canvas().top + y - run + 1)};
                    break;
                }
            }
    }
    ASSERT_GE(origin.y, 0) << "no left wall in view";
    auto at = [&](double x, double y) {
        return POINT {origin.x + LONG(std::lround(x * ppm)), origin.y + LONG(std::lround(y * ppm))};
    };
    const RECT symbol {at(0.8, 0).x - 2, at(0, -0.05).y, at(2.0, 0).x + 2, at(0, 0.25).y};
    const int drawn = InkIn(page, symbol);
    ASSERT_GT(drawn, 50) << "the divided window's plan symbol";
    // The bars cross the glass between the inner frames: the most runs of ink along a row of
    // the window's depth, its frames' ends left out.
    const int x0 = at(0.92, 0).x, x1 = at(1.88, 0).x;
    auto bars = [&] {
        int most = 0;
        for (int y = origin.y + 3; y <= at(0, 0.2).y - 3; ++y)
            most = std::max(most, InkRuns(page, y, x0, x1));
        return most;
    };
    // Each bar is drawn by its two edges.
    const int barsBefore = bars() / 2;
    EXPECT_EQ(barsBefore, 1) << "two divisions: one bar";
    // Opened by a double click inside the window.
    auto open = [&]() -> HWND {
        const POINT empty = at(3, 2);
        planner::ClickAt(empty);
        Settled(page);
        const POINT inside = at(1.1, 0.1);
        planner::PointTo(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        harness::MouseClickAt(inside.x, inside.y);
        planner::WaitForRelease(inside);
        HWND window = nullptr;
        WaitUntil(
            [&] { return (window = WindowTitled(page.Run().Process().pid, w.title)) != nullptr; },
            10000);
        if (window)
            SetWindowPos(window, nullptr, at(0, 0).x, at(0, 4.4).y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
        Settled(page);
        return window;
    };
    HWND window = open();
    if (!window) Keep(page.Run().Window(), std::string("sample-no-window-") + w.language->name);
    ASSERT_NE(window, nullptr) << "no window " << w.title;
    HWND tabs = harness::FindChild(window, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(TabsShow(tabs, w.kindTabs[1])) << "a divided window's outer frame";
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.windowTab));
    std::vector<HWND> lists = spddialog::Shown(window, "ComboBox");
    ASSERT_GE(lists.size(), 2u);
    spddialog::Front(lists[0]);
    spdsettle::OpenAndClose(lists[0]);
    // The elliptical kind, the list's first.
    planner::Keys({VK_HOME});
    spdsettle::Chosen(lists[0], 0);
    EXPECT_TRUE(spdsettle::AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    WaitUntil([&] { return TabsShow(tabs, w.kindTabs[0]); }, 15000);
    EXPECT_TRUE(TabsShow(tabs, w.kindTabs[0])) << "the elliptical window's page";
    Keep(page.Run().Window(), std::string("sample-kind-") + w.language->name);
    const int changed = InkIn(page, symbol);
    EXPECT_NE(changed, drawn) << "the plan shows the other kind";
    page.Run().Focus();
    planner::ClickAt(at(3, 2));
    Settled(page);
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return std::abs(InkIn(page, symbol) - drawn) <= 3; }, 15000))
        << "Ctrl+Z: " << InkIn(page, symbol) << " dark pixels, before " << drawn;
    Keep(page.Run().Window(), std::string("sample-kind-undone-") + w.language->name);
    // Four vertical divisions on the inner frame page.
    window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, w.innerTab)) << w.innerTab;
    HWND vertical = nullptr;
    int counts = 0;
    for (HWND f : spddialog::Shown(window, "Edit")) {
        char text[32] = {};
        SendMessageTimeoutA(f, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 3000, nullptr);
        // The two counts, horizontal then vertical: bare whole numbers.
        if (std::string(text).find_first_not_of("0123456789") == std::string::npos && *text) {
            ++counts;
            vertical = f;
        }
    }
    ASSERT_EQ(counts, 2) << "the division counts";
    Keep(window, std::string("sample-inner-frame-") + w.language->name);
    spddialog::TypeInto(vertical, "4");
    EXPECT_TRUE(spdsettle::AppliedTo(page, window, w.apply)) << "Apply changed nothing";
    // Deselected, without its handles.
    page.Run().Focus();
    planner::ClickAt(at(3, 2));
    Settled(page);
    WaitUntil([&] { return bars() / 2 == 3; }, 15000);
    Keep(page.Run().Window(), std::string("sample-divisions-") + w.language->name);
    EXPECT_EQ(bars() / 2, 3) << "four divisions: three bars";
}

}  // namespace spdwindowpages

TEST(SpdWindowPagesE2E, AWindowMadeLongerAndOfAnotherKindOnItsPageAndCtrlZInEnglish)
{
    spdwindowpages::Scenario(spdwindowpages::kEn);
}

TEST(SpdWindowPagesE2E, AWindowMadeLongerAndOfAnotherKindOnItsPageAndCtrlZInGerman)
{
    spdwindowpages::Scenario(spdwindowpages::kDe);
}

TEST(SpdWindowPagesE2E, ANetWallsSpacingTypedOnItsPageIsSavedInEnglish)
{
    spdwindowpages::NetScenario(spdwindowpages::kEn, "Wall type: Net", "Net");
}

TEST(SpdWindowPagesE2E, ANetWallsSpacingTypedOnItsPageIsSavedInGerman)
{
    spdwindowpages::NetScenario(spdwindowpages::kDe, "Wandtyp: Netz", "Netz");
}

TEST(SpdWindowPagesE2E, TheSampleRoomsWindowsChangedOnTheirPagesInEnglish)
{
    spdwindowpages::SampleScenario(spdwindowpages::kEn);
}

TEST(SpdWindowPagesE2E, TheSampleRoomsWindowsChangedOnTheirPagesInGerman)
{
    spdwindowpages::SampleScenario(spdwindowpages::kDe);
}
