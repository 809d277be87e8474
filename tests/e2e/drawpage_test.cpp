// The 2D drawing page of the real program: chosen from the System menu, its first showing says
// once what it draws, and the page shows its entries; in English and in German, a picture of each
// kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

// What a loaded machine may take to show the outcome of a step.
constexpr DWORD kSlow = 60000;

struct Language {
    const char* name;
    std::string prefs;
    const char* page;       // the System menu's entry
    const char* continue_;  // the notice's button that keeps the page
};

const Language kLanguages[] = {
    {"english", "", "2D drawing", "Keep this page"},
    {"german", Record("ZR", "Language", "german") + "\r\n", "2D-Zeichnen", "Diese Seite behalten"},
};

// Walks the open menu down to the entry and chooses it with Enter.
bool Choose(MainWindowRun& run, const std::string& text)
{
    harness::Spied shown;
    for (int step = 0; step < 20; ++step) {
        if (!harness::Spy(run.Window(), &shown)) break;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.highlighted && item.text == text) {
                Press(VK_RETURN);
                return WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); }, 3000);
            }
        Press(VK_DOWN);
    }
    ADD_FAILURE() << "no entry " << text << " in "
                  << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    return false;
}

// Shows the page from the System menu and answers its notice; the toolbox, or null.
HWND OpenPage(MainWindowRun& run, const Language& language)
{
    if (!run.OpenMenu('S') || !Choose(run, language.page)) return nullptr;
    HWND notice = harness::WaitForDialogWithButton(run.Process(), language.continue_, 10000);
    if (!notice || !harness::ClickDialogButton(notice, language.continue_)) return nullptr;
    WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
    return planner::Toolbox(run.Window());
}

// The dark pixels of a picture that are not dark at the same place in an earlier one.
size_t NewInk(const harness::Capture& before, const harness::Capture& after)
{
    auto dark = [](unsigned p) {
        return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
    };
    size_t ink = 0;
    for (int y = 0; y < after.height; y++)
        for (int x = 0; x < after.width; x++)
            if (dark(after.pixels[size_t(y) * after.width + x]) && !dark(before.At(x, y))) ink++;
    return ink;
}

// The rows of the picture holding dark pixels, in runs split by gaps of more than 8 rows: the
// page's rows of captions, choices and entries, top to bottom, as (first row, last row).
std::vector<std::pair<int, int>> InkRows(const harness::Capture& c)
{
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < c.height; y++) {
        bool ink = false;
        for (int x = 0; x < c.width && !ink; x++) {
            unsigned p = c.pixels[size_t(y) * c.width + x];
            ink = ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        }
        if (!ink) continue;
        if (rows.empty() || y - rows.back().second > 8)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

using planner::InkIn;

bool Dark(const harness::Capture& c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
    unsigned p = c.pixels[size_t(y) * c.width + x];
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

// The pixels inside the rectangle (picture coordinates) that a full repaint of the canvas changes:
// marks that drawing left on the screen and that the drawing does not hold. The picture before
// and after are kept under the name.
size_t StrayPixels(HWND canvas, RECT r, const std::string& name)
{
    // What the program still draws late (a loaded machine) settles first: a trace left for good
    // stays in every picture and is still found by the repaint below.
    planner::Answers(canvas);
    const harness::Capture before = planner::Painted(canvas);
    RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    const harness::Capture after = planner::Painted(canvas);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(before, "artifacts/" + name + "-drawn.bmp");
    harness::SaveShot(after, "artifacts/" + name + "-repainted.bmp");
    size_t stray = 0;
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, after.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, after.width - 1); x++)
            if (before.At(x, y) != after.At(x, y)) stray++;
    return stray;
}

// The middle of the rectangle entry's picture: a small outline, 10 to 18 pixels across with its
// corners cut, empty inside; (-1, -1) when the page shows none.
POINT RectangleIcon(const harness::Capture& c)
{
    for (int y = 0; y + 6 < c.height; y++)
        for (int x = 1; x < c.width; x++) {
            if (!Dark(c, x, y) || Dark(c, x - 1, y)) continue;
            int end = x;
            while (Dark(c, end + 1, y)) end++;
            const int length = end - x + 1;
            if (length < 10 || length > 18) continue;
            bool sides = true;
            for (int k = 1; k <= 5 && sides; k++)
                sides = Dark(c, x - 1, y + k) && Dark(c, end + 1, y + k);
            if (sides && !Dark(c, (x + end) / 2, y + 3)) return POINT {(x + end) / 2, y + 3};
        }
    return POINT {-1, -1};
}

}  // namespace

TEST(DrawPageE2E, TheSystemMenuShowsThePageAfterItsNotice)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        MainWindowRun run(language.prefs);
        ASSERT_TRUE(run.Ready());
        HWND toolbox = planner::Toolbox(run.Window());
        ASSERT_NE(toolbox, nullptr);
        const harness::Capture standard = harness::CaptureWindow(toolbox);

        // The first showing in a run says what the page draws; Continue keeps the page. The
        // standard page may show entries too: the page's own are the ink where it had none.
        toolbox = OpenPage(run, language);
        ASSERT_NE(toolbox, nullptr) << "the page or its notice did not come";
        harness::Capture page = harness::CaptureWhen(
            toolbox, [&](const harness::Capture& c) { return NewInk(standard, c) > 300; }, kSlow);
        EXPECT_GT(NewInk(standard, page), 300u) << "the page shows nothing of its own";
        // Its captions and choices are painted between the rows of entries: the five captions
        // with their choices, the rows of entries and the measures' and connectors' captions.
        const harness::Capture settled = planner::PageOf(harness::CaptureWhen(
            toolbox,
            [](const harness::Capture& c) { return InkRows(planner::PageOf(c)).size() >= 10; },
            kSlow));
        EXPECT_GE(InkRows(settled).size(), 10u)
            << "captions or choices missing: " << ::testing::PrintToString(InkRows(settled));
        std::filesystem::create_directories("artifacts");
        harness::SaveShot(harness::CaptureWindow(run.Window()),
                          std::string("artifacts/drawpage-") + language.name + ".bmp");
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}

// A rectangle taken from the page is sized in one press, drag and release; Ctrl+Z takes it away
// and Ctrl+Y brings it back.
TEST(DrawPageE2E, ARectangleIsDrawnWithTheMouseUndoneAndRedone)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, kLanguages[0]);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
    const POINT icon = RectangleIcon(page);
    ASSERT_GE(icon.x, 0) << "no rectangle entry on the page";
    RECT tb {};
    GetWindowRect(toolbox, &tb);
    planner::ClickAt(POINT {tb.left + icon.x, tb.top + icon.y});

    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const POINT from {tb.right + 150, canvas.top + 150};
    const POINT to {from.x + 160, from.y + 100};
    planner::DragTaken(from, to);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    // The outline's pixels, seen in the canvas's picture.
    const RECT box {from.x - canvas.left - 8, from.y - canvas.top - 8, to.x - canvas.left + 8,
                    to.y - canvas.top + 8};
    auto inkNow = [&](bool wanted) {
        harness::Capture c = harness::CaptureWhen(
            run.Canvas(),
            [&](const harness::Capture& p) { return (InkIn(p, box) > 200) == wanted; }, kSlow);
        return InkIn(c, box);
    };
    EXPECT_GT(inkNow(true), 200u) << "no rectangle where the mouse drew it";
    // Nothing else is left on the canvas right of the toolbox, inside its frame: the sizes shown
    // while dragging are gone with the release.
    const RECT right {tb.right - canvas.left + 2, 2, canvas.right - canvas.left - 3,
                      canvas.bottom - canvas.top - 3};
    harness::Capture drawn = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) { return InkIn(c, right) - InkIn(c, box) < 20; }, kSlow);
    EXPECT_LT(InkIn(drawn, right) - InkIn(drawn, box), 20u)
        << "something is left beside the rectangle";
    // Nothing on the screen that a repaint of the drawing would not show: the stretch marker
    // that followed the corner is gone without a trace.
    EXPECT_EQ(StrayPixels(run.Canvas(), right, "drawpage-rectangle"), 0u);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-rectangle.bmp");

    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_LT(inkNow(false), 50u) << "Ctrl+Z left the rectangle";
    planner::Keys({VK_CONTROL, 'Y'});
    EXPECT_GT(inkNow(true), 200u) << "Ctrl+Y did not bring the rectangle back";
    // The run ends with the program killed: a changed drawing would ask to be saved.
}

namespace {

// An entry of the page: where its caption lies from the rectangle's picture (pixels, English
// captions at the page's own font).
struct PageEntry {
    const char* name;
    int dx, dy;
    bool radial;  // sized by its radius handle, which points up and right
};
const PageEntry kShapes[] = {{"line", 6, -95, false},      {"arc", 37, -95, true},
                             {"rectangle", 22, -9, false}, {"circle", 79, -9, false},
                             {"band", 122, -9, true},      {"measure", 18, 48, false}};

// Where the shape's drag starts and ends on the screen: the arcs are pulled up and right along
// their radius handle from the lower left of their cell, the others down and right.
std::pair<POINT, POINT> DragOf(size_t i, const RECT& tb, const RECT& canvas)
{
    const POINT cell {tb.right + 30 + int(i % 2) * 190, canvas.top + 40 + int(i / 2) * 150};
    if (kShapes[i].radial) return {POINT {cell.x, cell.y + 80}, POINT {cell.x + 80, cell.y}};
    return {cell, POINT {cell.x + 120, cell.y + 80}};
}

// The bounding box of the dark pixels inside the rectangle (picture coordinates); empty when none.
RECT InkBox(const harness::Capture& c, RECT r)
{
    RECT box {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max<int>(r.top, 0); y <= std::min<int>(r.bottom, c.height - 1); y++)
        for (int x = std::max<int>(r.left, 0); x <= std::min<int>(r.right, c.width - 1); x++)
            if (Dark(c, x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

}  // namespace

// Each shape of the page is chosen there and drawn on the canvas in one press, drag and release.
TEST(DrawPageE2E, EachShapeIsDrawnFromThePage)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, kLanguages[0]);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
    const POINT icon = RectangleIcon(page);
    ASSERT_GE(icon.x, 0) << "no rectangle entry on the page";
    RECT tb {}, canvas {};
    GetWindowRect(toolbox, &tb);
    GetWindowRect(run.Canvas(), &canvas);
    for (size_t i = 0; i < std::size(kShapes); i++) {
        const PageEntry& shape = kShapes[i];
        SCOPED_TRACE(shape.name);
        planner::ClickAt(POINT {tb.left + icon.x + shape.dx, tb.top + icon.y + shape.dy});
        const auto [from, to] = DragOf(i, tb, canvas);
        const RECT cell {
            std::min(from.x, to.x) - canvas.left - 30, std::min(from.y, to.y) - canvas.top - 30,
            std::max(from.x, to.x) - canvas.left + 30, std::max(from.y, to.y) - canvas.top + 30};
        planner::DragTaken(from, to);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        harness::Capture drawn = harness::CaptureWhen(
            run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, cell) > 60; }, kSlow);
        EXPECT_GT(InkIn(drawn, cell), 60u) << "nothing drawn where the mouse went";
        if (shape.radial) {
            // Pulled 80 pixels out along the handle from its centre: a quarter of a circle about
            // 110 pixels across, where the class's own radius is some 17 pixels.
            const RECT box = InkBox(drawn, cell);
            EXPECT_GT(box.right - box.left, 80) << "the drag did not size it";
            EXPECT_GT(box.bottom - box.top, 80) << "the drag did not size it";
        }
    }
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-shapes.bmp");
    // Nothing left on the screen that the drawing does not hold.
    const RECT right {tb.right - canvas.left + 2, 2, canvas.right - canvas.left - 3,
                      canvas.bottom - canvas.top - 3};
    EXPECT_EQ(StrayPixels(run.Canvas(), right, "drawpage-shapes"), 0u);
    // No shape took the program down: no error dialog came.
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";

    // Saved, and opened again by a program of its own: every shape is where it was drawn.
    const std::string drawing = run.Sandbox().Dir() + "\\shapes.zr";
    ASSERT_TRUE(run.SaveAs(drawing));
    ASSERT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    harness::Process own = harness::Launch(run.Sandbox().Exe(), {drawing});
    HWND window = harness::WaitForWindow(own, "zr-window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(harness::WaitForText(window, "shapes")) << harness::WindowText(window);
    HWND reopened = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (reopened = DrawingCanvas(window)) != nullptr; }, 15000));
    for (size_t i = 0; i < std::size(kShapes); i++) {
        SCOPED_TRACE(std::string("reopened ") + kShapes[i].name);
        const auto [from, to] = DragOf(i, tb, canvas);
        const RECT cell {
            std::min(from.x, to.x) - canvas.left - 30, std::min(from.y, to.y) - canvas.top - 30,
            std::max(from.x, to.x) - canvas.left + 30, std::max(from.y, to.y) - canvas.top + 30};
        harness::Capture c = harness::CaptureWhen(
            reopened, [&](const harness::Capture& p) { return InkIn(p, cell) > 60; }, kSlow);
        EXPECT_GT(InkIn(c, cell), 60u) << "the shape is not where it was saved";
    }
    harness::SaveShot(harness::CaptureWindow(window), "artifacts/drawpage-shapes-reopened.bmp");
    EXPECT_EQ(harness::CloseAndWait(own, window), 0u);
    harness::Kill(own);
}

namespace {

// The page opened in English and two rectangles of 120 by 80 pixels drawn from it, the second
// 130 pixels right of the first, their upper left corners a and b, top pixels down the canvas.
struct TwoRectangles {
    POINT icon {-1, -1};  // the rectangle entry's picture, in the toolbox
    RECT tb {}, canvas {};
    POINT a {}, b {};

    bool Draw(MainWindowRun& run, int top)
    {
        HWND toolbox = OpenPage(run, kLanguages[0]);
        if (!toolbox) {
            ADD_FAILURE() << "the page did not come";
            return false;
        }
        harness::Capture page = harness::CaptureWhen(
            toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
        icon = RectangleIcon(page);
        if (icon.x < 0) {
            ADD_FAILURE() << "no rectangle entry on the page";
            return false;
        }
        GetWindowRect(toolbox, &tb);
        GetWindowRect(run.Canvas(), &canvas);
        a = POINT {tb.right + 30, canvas.top + top};
        b = POINT {a.x + 250, a.y};
        for (POINT at : {a, b}) {
            Entry(0, 0);
            planner::DragTaken(at, POINT {at.x + 120, at.y + 80});
            harness::PostKey(run.Canvas(), VK_ESCAPE);
        }
        return true;
    }
    // The page's entry whose caption lies so far from the rectangle's picture.
    void Entry(int dx, int dy) const
    {
        planner::ClickAt(POINT {tb.left + icon.x + dx, tb.top + icon.y + dy});
    }
    POINT Local(POINT p) const { return POINT {p.x - canvas.left, p.y - canvas.top}; }
    // The second rectangle taken by its top side, away from its handles, and moved down; it
    // stays selected.
    void MoveSecondDown(int pixels) const
    {
        const POINT grip {b.x + 30, b.y};
        planner::ClickTaken(grip);
        planner::DragTaken(grip, POINT {grip.x, grip.y + pixels});
    }
};

}  // namespace

// A connector is placed in two clicks between two rectangles drawn from the page, from the
// middle of the first one's right side to the middle of the second one's left side; when the
// second rectangle is moved down, the first and the connector, joined to it, go with it.
TEST(DrawPageE2E, AConnectorJoinsTwoRectanglesAndFollowsOne)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    TwoRectangles page;
    ASSERT_TRUE(page.Draw(run, 120));
    auto local = [&](POINT p) { return page.Local(p); };
    const POINT a = page.a, b = page.b;
    // The connector: its entry, then the two sides' middles.
    const POINT aRight {a.x + 120, a.y + 40}, bLeft {b.x, b.y + 40};
    page.Entry(22, 101);
    planner::ClickTaken(aRight);
    planner::ClickTaken(bLeft);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    auto band = [&](POINT from, POINT to) {
        POINT f = local(from), t = local(to);
        return RECT {std::min(f.x, t.x) + 12, std::min(f.y, t.y) - 4, std::max(f.x, t.x) - 12,
                     std::max(f.y, t.y) + 4};
    };
    const RECT between = band(aRight, bLeft);
    harness::Capture joined = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, between) > 40; }, kSlow);
    // Shown dashed while it is selected: about half of its pixels.
    EXPECT_GT(InkIn(joined, between), 40u) << "no connector between the rectangles";
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-connector.bmp");

    // The second rectangle taken by its top side, away from its handles, and moved 60 down.
    page.MoveSecondDown(60);
    // The three moved together: the connector joins the rectangles 60 lower, and nothing is
    // left where they were. Looked at while they are selected: a connector has no line of its
    // own and is shown, dashed, only until the selection goes.
    const RECT lower = band(POINT {aRight.x, aRight.y + 60}, POINT {bLeft.x, bLeft.y + 60});
    const RECT before {between.left, between.top - 45, between.right, between.bottom + 20};
    harness::Capture moved = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) { return InkIn(c, lower) > 40 && InkIn(c, before) < 5; },
        kSlow);
    EXPECT_GT(InkIn(moved, lower), 40u) << "the connector did not go with the rectangles";
    EXPECT_LT(InkIn(moved, before), 5u) << "something is left where they were";
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-connector-moved.bmp");

    // Escape lets the selection go: the connector is hidden again, the rectangles stay below.
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    const POINT aLeft = local(POINT {a.x, a.y + 100});
    const RECT aSide {aLeft.x - 3, aLeft.y - 20, aLeft.x + 3, aLeft.y + 20};
    harness::Capture released = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, lower) < 5; }, kSlow);
    EXPECT_LT(InkIn(released, lower), 5u) << "the connector still shows when nothing is selected";
    EXPECT_GT(InkIn(released, aSide), 30u) << "the first rectangle is not where it was moved";
    EXPECT_LT(InkIn(released, before), 5u) << "something is left where they were";
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-connector-released.bmp");
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

// A measure taken from the page between two rectangles drawn there, from the first one's lower
// right corner to the second one's lower left corner, shows its number; when the second
// rectangle is moved down, the measure, joined to both, goes with them and nothing is left where
// it was.
TEST(DrawPageE2E, AMeasureBetweenTwoRectanglesGoesWithThemWhenOneIsMoved)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    TwoRectangles page;
    ASSERT_TRUE(page.Draw(run, 120));
    auto local = [&](POINT p) { return page.Local(p); };
    const POINT a = page.a, b = page.b;
    // The measure follows the pointer to the first one's corner, where its start snaps on, and
    // is pulled from there to the second one's corner, where its end snaps on.
    const POINT aCorner {a.x + 120, a.y + 80}, bCorner {b.x, b.y + 80};
    page.Entry(18, 48);
    planner::PointTo(aCorner.x + 10, aCorner.y + 10);
    planner::PointTo(aCorner.x, aCorner.y);
    planner::DragTaken(aCorner, bCorner);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    // The dimension line and its number between the corners, inside a band around it.
    auto band = [&](POINT from, POINT to) {
        POINT f = local(from), t = local(to);
        return RECT {f.x + 12, f.y - 10, t.x - 12, t.y + 4};
    };
    const RECT between = band(aCorner, bCorner);
    harness::Capture measured = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, between) > 60; }, kSlow);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-measure-between.bmp");
    ASSERT_GT(InkIn(measured, between), 60u) << "no measure between the rectangles";
    const size_t ink = InkIn(measured, between);

    // The second rectangle taken by its top side, away from its handles, and moved 60 down.
    page.MoveSecondDown(60);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    const RECT lower = band(POINT {aCorner.x, aCorner.y + 60}, POINT {bCorner.x, bCorner.y + 60});
    harness::Capture moved = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) {
            return InkIn(c, lower) > ink / 2 && InkIn(c, between) < 5;
        },
        kSlow);
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-measure-between-moved.bmp");
    EXPECT_GT(InkIn(moved, lower), ink / 2) << "the measure did not go with the rectangles";
    EXPECT_LT(InkIn(moved, between), 5u) << "something is left where the measure was";
    EXPECT_EQ(StrayPixels(run.Canvas(), between, "drawpage-measure-between"), 0u);
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

// A measure taken from the page whose start snaps onto a rectangle's lower middle and whose other
// end is pulled out to the right: the measure turns level, the rectangle stays as drawn.
TEST(DrawPageE2E, AMeasureFromARectanglesLowerMiddleLeavesTheRectangleAsItIs)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, kLanguages[0]);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
    const POINT icon = RectangleIcon(page);
    ASSERT_GE(icon.x, 0) << "no rectangle entry on the page";
    RECT tb {}, canvas {};
    GetWindowRect(toolbox, &tb);
    GetWindowRect(run.Canvas(), &canvas);
    auto local = [&](POINT p) { return POINT {p.x - canvas.left, p.y - canvas.top}; };
    const POINT a {tb.right + 80, canvas.top + 120};
    planner::ClickAt(POINT {tb.left + icon.x, tb.top + icon.y});
    planner::DragTaken(a, POINT {a.x + 120, a.y + 80});
    harness::PostKey(run.Canvas(), VK_ESCAPE);

    // The measure follows the pointer to the lower middle, where its start snaps on; pressed
    // there and pulled 150 pixels right.
    planner::ClickAt(POINT {tb.left + icon.x + 18, tb.top + icon.y + 48});
    const POINT lower {a.x + 60, a.y + 80};
    planner::PointTo(lower.x + 10, lower.y + 10);
    planner::PointTo(lower.x, lower.y);
    planner::DragTaken(lower, POINT {lower.x + 150, lower.y + 60});
    harness::PostKey(run.Canvas(), VK_ESCAPE);

    // The rectangle's four sides where they were drawn, and nothing below it but the measure,
    // which runs level from its lower middle.
    const POINT topLeft = local(a);
    const RECT sides[] = {{topLeft.x + 10, topLeft.y - 1, topLeft.x + 110, topLeft.y + 1},
                          {topLeft.x - 1, topLeft.y + 10, topLeft.x + 1, topLeft.y + 70},
                          {topLeft.x + 119, topLeft.y + 10, topLeft.x + 121, topLeft.y + 70}};
    const RECT below {topLeft.x - 60, topLeft.y + 86, topLeft.x + 180, topLeft.y + 200};
    const POINT start = local(lower);
    const RECT level {start.x + 100, start.y - 2, start.x + 140, start.y + 2};
    harness::Capture drawn = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) { return InkIn(c, level) > 20 && InkIn(c, below) == 0; },
        kSlow);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-measure-on-rect.bmp");
    EXPECT_GT(InkIn(drawn, level), 20u) << "no level measure from the lower middle";
    for (const RECT& side : sides) EXPECT_GT(InkIn(drawn, side), 50u) << "a side has moved";
    EXPECT_EQ(InkIn(drawn, below), 0u) << "the rectangle was turned under the measure";
    EXPECT_EQ(StrayPixels(run.Canvas(), below, "drawpage-measure-on-rect"), 0u);
}

// A line drawn level from the page and let go, then clicked: the click marks it, so its handles
// show; its right end pulled on along it lengthens it, and pulled up from there turns it about
// its middle, its left end going down.
TEST(DrawPageE2E, APlacedLineIsStretchedAndTurnedByItsEnd)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, kLanguages[0]);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
    const POINT icon = RectangleIcon(page);
    ASSERT_GE(icon.x, 0) << "no rectangle entry on the page";
    RECT tb {}, canvas {};
    GetWindowRect(toolbox, &tb);
    GetWindowRect(run.Canvas(), &canvas);
    auto local = [&](POINT p) { return POINT {p.x - canvas.left, p.y - canvas.top}; };
    auto around = [](POINT p, int r) { return RECT {p.x - r, p.y - r, p.x + r, p.y + r}; };
    const POINT a {tb.right + 100, canvas.top + 300};
    planner::ClickAt(POINT {tb.left + icon.x + kShapes[0].dx, tb.top + icon.y + kShapes[0].dy});
    planner::DragTaken(a, POINT {a.x + 150, a.y});
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    const POINT start = local(a);
    const RECT drawn = around(POINT {start.x + 100, start.y}, 2);
    const RECT grown = around(POINT {start.x + 200, start.y}, 2);
    const RECT beyond = around(POINT {start.x + 270, start.y}, 4);
    harness::Capture level = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, drawn) > 0; }, kSlow);
    ASSERT_GT(InkIn(level, drawn), 0u) << "no line drawn";
    ASSERT_EQ(InkIn(level, grown), 0u) << "the line is drawn too long";

    // Its handle lies a few pixels inside its end.
    planner::ClickTaken(POINT {a.x + 60, a.y});
    planner::DragTaken(POINT {a.x + 146, a.y}, POINT {a.x + 230, a.y});
    planner::PointTo(a.x + 300, a.y + 150);
    harness::Capture stretched = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, grown) > 0; }, kSlow);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-line-stretched.bmp");
    EXPECT_GT(InkIn(stretched, grown), 0u) << "the line did not grow by its end";
    EXPECT_EQ(InkIn(stretched, beyond), 0u) << "the line grew too long";
    // The length shown while stretching goes with the release, without a trace (once the tip
    // that the pointer's rest over the line brought has gone).
    WaitUntil([] {
        for (HWND tip = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); tip;
             tip = FindWindowExA(nullptr, tip, "zr-tooltip", nullptr))
            if (IsWindowVisible(tip)) return false;
        return true;
    });
    const RECT right {tb.right - canvas.left + 2, 2, canvas.right - canvas.left - 3,
                      canvas.bottom - canvas.top - 3};
    EXPECT_EQ(StrayPixels(run.Canvas(), right, "drawpage-line-stretched"), 0u);

    // About 230 pixels long now; its end pulled 100 pixels up turns it about its middle, to the
    // pointer's direction in the page's angle steps: 45 degrees.
    planner::ClickTaken(POINT {a.x + 60, a.y});
    planner::DragTaken(POINT {a.x + 226, a.y}, POINT {a.x + 226, a.y - 100});
    planner::PointTo(a.x + 300, a.y + 150);
    const POINT middle {start.x + 115, start.y};
    const RECT up = around(POINT {middle.x + 45, middle.y - 45}, 6);
    const RECT down = around(POINT {middle.x - 45, middle.y + 45}, 6);
    const RECT flat = around(POINT {middle.x + 80, middle.y}, 3);
    harness::Capture turned = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) {
            return InkIn(c, up) > 0 && InkIn(c, down) > 0 && InkIn(c, flat) == 0;
        },
        kSlow);
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-line-turned.bmp");
    EXPECT_GT(InkIn(turned, up), 0u) << "the right half is not turned up";
    EXPECT_GT(InkIn(turned, down), 0u) << "the left half is not turned down";
    EXPECT_EQ(InkIn(turned, flat), 0u) << "the line still lies level";
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

// Lines taken from the page hang their starts on a circle's lower and upper attaches, each
// turned towards the pointer that brought it; the circle, moved by its outline, carries both.
TEST(DrawPageE2E, LineEndsHangOnACirclesAttachesAndGoWithIt)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, kLanguages[0]);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
    const POINT icon = RectangleIcon(page);
    ASSERT_GE(icon.x, 0) << "no rectangle entry on the page";
    RECT tb {}, canvas {};
    GetWindowRect(toolbox, &tb);
    GetWindowRect(run.Canvas(), &canvas);
    auto local = [&](POINT p) { return POINT {p.x - canvas.left, p.y - canvas.top}; };
    auto entry = [&](const PageEntry& e) {
        planner::ClickAt(POINT {tb.left + icon.x + e.dx, tb.top + icon.y + e.dy});
    };

    // A circle some 120 pixels across, from its left point P to the right.
    const POINT p {tb.right + 120, canvas.top + 260};
    entry(kShapes[3]);
    planner::DragTaken(p, POINT {p.x + 120, p.y});
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    // Two lines, each brought to the circle from outside, where its start snaps onto the attach
    // pointing at the pointer, and pulled out 100 pixels.
    const POINT bottom {p.x + 60, p.y + 60}, top {p.x + 60, p.y - 60};
    for (int side : {1, -1}) {
        const POINT at = side > 0 ? bottom : top;
        entry(kShapes[0]);
        planner::PointTo(at.x, at.y + side * 30);
        planner::PointTo(at.x, at.y + side * 6);
        planner::DragTaken(POINT {at.x, at.y + side * 6}, POINT {at.x, at.y + side * 100});
        harness::PostKey(run.Canvas(), VK_ESCAPE);
    }
    auto column = [&](int x, int y0, int y1) {
        return RECT {x - 4, std::min(y0, y1), x + 4, std::max(y0, y1)};
    };
    const POINT b = local(bottom), t = local(top);
    harness::Capture hung = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) {
            return InkIn(c, column(b.x, b.y + 10, b.y + 90)) > 60 &&
                   InkIn(c, column(t.x, t.y - 10, t.y - 90)) > 60;
        },
        kSlow);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-circle-lines.bmp");
    ASSERT_GT(InkIn(hung, column(b.x, b.y + 10, b.y + 90)), 60u) << "no line below the circle";
    ASSERT_GT(InkIn(hung, column(t.x, t.y - 10, t.y - 90)), 60u) << "no line above the circle";

    // The circle taken by its outline, away from its attaches, and moved 60 right.
    const POINT grip {p.x + 117, p.y - 21};
    planner::ClickTaken(grip);
    planner::DragTaken(grip, POINT {grip.x + 60, grip.y});
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    // Both lines start 60 further right; none is left where they were.
    harness::Capture moved = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) {
            return InkIn(c, column(b.x + 60, b.y + 10, b.y + 90)) > 60 &&
                   InkIn(c, column(t.x + 60, t.y - 10, t.y - 90)) > 60 &&
                   InkIn(c, column(b.x, b.y + 10, b.y + 90)) == 0 &&
                   InkIn(c, column(t.x, t.y - 10, t.y - 90)) == 0;
        },
        kSlow);
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-circle-lines-moved.bmp");
    EXPECT_GT(InkIn(moved, column(b.x + 60, b.y + 10, b.y + 90)), 60u) << "the lower line stayed";
    EXPECT_GT(InkIn(moved, column(t.x + 60, t.y - 10, t.y - 90)), 60u) << "the upper line stayed";
    EXPECT_EQ(InkIn(moved, column(b.x, b.y + 10, b.y + 90)), 0u) << "a line is left below";
    EXPECT_EQ(InkIn(moved, column(t.x, t.y - 10, t.y - 90)), 0u) << "a line is left above";
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

namespace {

// A popup of the program by its title, once shown; null after the time.
HWND WaitForPopup(const harness::Process& process, const std::string& title)
{
    HWND popup = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                 w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == process.pid && IsWindowVisible(w) && harness::WindowText(w) == title)
                    popup = w;
            }
            return popup != nullptr;
        },
        kSlow);
    return popup;
}

// The visible buttons of the popup with the text, top to bottom (a container's frame is a
// button too, and is left out).
std::vector<HWND> ButtonsWithText(HWND popup, const std::string& text)
{
    std::vector<HWND> found;
    for (HWND b : harness::VisibleDescendants(popup, "Button"))
        if (harness::WindowText(b) == text &&
            (GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX)
            found.push_back(b);
    std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return found;
}

void ClickMiddleOf(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    planner::ClickAt(planner::Centre(r));
}

}  // namespace

// A connector placed between two rectangles, opened with a double click: Swap turns it straight
// down, the second rectangle with its end; an angle that is no number is refused with a notice;
// set to a length of 1 m at 90 degrees by the dialog's presets, its end goes 1 m straight up
// from its start, and the second rectangle with it, so that it now stands above and right of the
// first.
TEST(DrawPageE2E, TheConnectorDialogSetsTheEndByLengthAndAngle)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    // Low enough for the second rectangle to rise 1 m.
    TwoRectangles page;
    ASSERT_TRUE(page.Draw(run, 260));
    auto local = [&](POINT p) { return page.Local(p); };
    const POINT a = page.a, b = page.b;
    const POINT aRight {a.x + 120, a.y + 40}, bLeft {b.x, b.y + 40};
    page.Entry(22, 101);
    planner::ClickTaken(aRight);
    planner::ClickTaken(bLeft);
    harness::PostKey(run.Canvas(), VK_ESCAPE);

    // Its dialog, from a double click on its middle.
    SetForegroundWindow(run.Window());
    const POINT middle {(aRight.x + bLeft.x) / 2, aRight.y};
    planner::PointTo(middle.x, middle.y);
    harness::MouseClickAt(middle.x, middle.y);
    harness::MouseClickAt(middle.x, middle.y);
    HWND dialog = WaitForPopup(run.Process(), "Connector");
    ASSERT_NE(dialog, nullptr) << "no connector dialog";
    // It shows the connector as it is: level.
    std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_EQ(edits.size(), 4u);
    char angle[32] = "";
    SendMessageTimeoutA(edits[3], WM_GETTEXT, sizeof angle, reinterpret_cast<LPARAM>(angle),
                        SMTO_ABORTIFHUNG, 3000, nullptr);
    EXPECT_STREQ(angle, "0") << "the angle of a level connector";
    const POINT start = local(aRight);
    const POINT oldB = local(b);
    const RECT oldTop {oldB.x + 10, oldB.y - 1, oldB.x + 110, oldB.y + 1};

    // Swap puts X in Y and Y in X and applies at once: the level connector, 130 pixels long,
    // now runs straight down from its start, and the second rectangle hangs from its end, its
    // top side 40 pixels above it.
    std::vector<HWND> swap = ButtonsWithText(dialog, "Swap X and Y");
    ASSERT_EQ(swap.size(), 1u);
    ClickMiddleOf(swap.front());
    const RECT swappedTop {start.x + 20, start.y + 87, start.x + 100, start.y + 93};
    harness::Capture swapped = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) {
            return InkIn(c, swappedTop) > 60 && InkIn(c, oldTop) == 0;
        },
        kSlow);
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/drawpage-connector-swapped.bmp");
    EXPECT_GT(InkIn(swapped, swappedTop), 60u) << "Swap did not turn the connector down";
    EXPECT_EQ(InkIn(swapped, oldTop), 0u) << "the second rectangle stayed where it was";

    // An angle that is no number: OK says so, applies nothing and keeps the dialog open.
    SendMessageA(edits[3], EM_SETSEL, 0, -1);
    harness::PostText(edits[3], "45x");
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(edits[3]) == "45x"; }));
    PostMessageA(edits[3], WM_CHAR, 9, 1);
    std::vector<HWND> ok = ButtonsWithText(dialog, "OK");
    ASSERT_EQ(ok.size(), 1u);
    ClickMiddleOf(ok.front());
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "Continue", 10000);
    ASSERT_NE(notice, nullptr) << "no notice for an angle that is no number";
    EXPECT_NE(harness::DialogStaticText(notice).find("angle"), std::string::npos)
        << harness::DialogStaticText(notice);
    harness::ClickDialogButton(notice, "Continue");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed on an angle that is no number";
    harness::Capture kept = harness::CaptureWhen(
        run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, swappedTop) > 60; }, kSlow);
    EXPECT_GT(InkIn(kept, swappedTop), 60u) << "the refused angle moved the connector";

    // The presets, rows of items side by side, top to bottom X, Y, length and angle: the length
    // row's fourth item, "1 m", and the angle row's third, 90 degrees.
    std::vector<HWND> rows = harness::VisibleDescendants(dialog, "zr-setting");
    ASSERT_EQ(rows.size(), 4u);
    std::sort(rows.begin(), rows.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    auto item = [](HWND row, int index, int count) {
        RECT r {};
        GetWindowRect(row, &r);
        return POINT {r.left + (2 * index + 1) * (r.right - r.left) / (2 * count),
                      (r.top + r.bottom) / 2};
    };
    planner::ClickAt(item(rows[2], 3, 5));
    planner::ClickAt(item(rows[3], 2, 6));
    harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/drawpage-connector-dialog.bmp");
    ClickMiddleOf(ok.front());
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000)) << "OK kept the dialog";

    // The second rectangle's top side now runs right of the first's right side, 1 m above the
    // connector's start less half its height; nothing is left where it was.
    HDC screen = GetDC(nullptr);
    const LONG metreUp = LONG(std::lround(GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50));
    ReleaseDC(nullptr, screen);
    const RECT raisedTop {start.x + 10, start.y - metreUp - 41, start.x + 110,
                          start.y - metreUp - 39};
    harness::Capture moved = harness::CaptureWhen(
        run.Canvas(),
        [&](const harness::Capture& c) {
            return InkIn(c, raisedTop) > 60 && InkIn(c, oldTop) == 0 && InkIn(c, swappedTop) == 0;
        },
        kSlow);
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-connector-set.bmp");
    EXPECT_GT(InkIn(moved, raisedTop), 60u) << "the second rectangle did not rise with the end";
    EXPECT_EQ(InkIn(moved, oldTop), 0u) << "the second rectangle is still where it was";
    EXPECT_EQ(InkIn(moved, swappedTop), 0u) << "the second rectangle is still below the first";
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

// The German program: a line, a rectangle, a circle and a measure drawn from its page, each where
// the mouse went, nothing else left on the screen; the picture is kept.
TEST(DrawPageE2E, ShapesAreDrawnFromTheGermanPage)
{
    const Language& german = kLanguages[1];
    MainWindowRun run(german.prefs);
    ASSERT_TRUE(run.Ready());
    HWND toolbox = OpenPage(run, german);
    ASSERT_NE(toolbox, nullptr);
    harness::Capture page = harness::CaptureWhen(
        toolbox, [](const harness::Capture& c) { return RectangleIcon(c).x >= 0; }, kSlow);
    const POINT icon = RectangleIcon(page);
    ASSERT_GE(icon.x, 0) << "no rectangle entry on the page";
    RECT tb {}, canvas {};
    GetWindowRect(toolbox, &tb);
    GetWindowRect(run.Canvas(), &canvas);
    // Each entry taken by its German caption ("Linie", "Rechteck", "Kreis" and the measure's,
    // shorter than the English one); the shapes' cells as on the English page.
    const struct {
        size_t shape;
        int dx, dy;
    } entries[] = {{0, 6, -95}, {2, 22, -9}, {3, 79, -9}, {5, 8, 48}};
    for (const auto& e : entries) {
        SCOPED_TRACE(kShapes[e.shape].name);
        planner::ClickAt(POINT {tb.left + icon.x + e.dx, tb.top + icon.y + e.dy});
        const auto [from, to] = DragOf(e.shape, tb, canvas);
        const RECT cell {
            std::min(from.x, to.x) - canvas.left - 30, std::min(from.y, to.y) - canvas.top - 30,
            std::max(from.x, to.x) - canvas.left + 30, std::max(from.y, to.y) - canvas.top + 30};
        planner::DragTaken(from, to);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        harness::Capture drawn = harness::CaptureWhen(
            run.Canvas(), [&](const harness::Capture& c) { return InkIn(c, cell) > 60; }, kSlow);
        EXPECT_GT(InkIn(drawn, cell), 60u) << "nothing drawn where the mouse went";
    }
    std::filesystem::create_directories("artifacts");
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/drawpage-german-shapes.bmp");
    const RECT right {tb.right - canvas.left + 2, 2, canvas.right - canvas.left - 3,
                      canvas.bottom - canvas.top - 3};
    EXPECT_EQ(StrayPixels(run.Canvas(), right, "drawpage-german-shapes"), 0u);
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}
