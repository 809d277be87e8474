// The house page of Dravik Design as a user meets it: chosen from the System menu in English and
// German, its drawing steps shared with the precise drawing page (a step typed on one shows on
// the other), its "House defaults" button opening the house-defaults dialog. Pictures of the
// page go to artifacts/house.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/pricelists.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
using namespace spdpage;

namespace {

namespace fs = std::filesystem;

struct HouseTexts {
    const Language* language;
    const char* page;    // the System menu's entry
    const char* button;  // the house defaults' button
    const char* title;   // its dialog's title
    const char* cancel;
};
// The house defaults' dialog is told apart from the precise drawing page's "Defaults" by its
// title.
const HouseTexts kHouseEnglish {&kEnglish, "House", "House defaults...", "House defaults",
                                "Cancel"};
const HouseTexts kHouseGerman {&kGerman, "Haus", "Haus-Vorgaben...", "Haus-Vorgaben", "Abbrechen"};

// The window's picture once its paint has settled (a loaded machine paints late).
void KeepHouse(HWND window, const std::string& name)
{
    fs::create_directories("artifacts/house");
    harness::SaveShot(planner::Still(window, 60000), "artifacts/house/" + name + ".bmp");
}

// A loaded machine only takes longer: every wait of these scenarios is this long.
constexpr DWORD kLong = 60000;

bool ShowPage(Started& run, const char* entry)
{
    run.Focus();
    return run.OpenMenu('S') && Choose(run, entry);
}

}  // namespace

TEST(HouseE2E, ThePageSharesTheStepsAndOpensTheHouseDefaultsInEnglishAndGerman)
{
    for (const HouseTexts* t : {&kHouseEnglish, &kHouseGerman}) {
        SCOPED_TRACE(t->language->name);
        Started run(harness::Edition::Design, *t->language, {});
        ASSERT_TRUE(run.Ready()) << run.Why();
        SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(ShowPage(run, t->page)) << "no System entry " << t->page;
        HWND toolbox = planner::Toolbox(run.Window());
        ASSERT_NE(toolbox, nullptr);
        HWND button = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            button = harness::ButtonWithText(toolbox, t->button);
            return button && StepFields(toolbox).size() == 2;
        })) << "the page shows no step fields and no "
            << t->button;
        KeepHouse(run.Window(), std::string("page-") + t->language->name);
        // An angle step typed here is the precise drawing page's too.
        std::vector<HWND> fields = StepFields(toolbox);
        planner::ClickAt(planner::Centre(PageRun::Rect(fields[1])));
        planner::Keys({VK_CONTROL, 'A'});
        planner::Keys({'1'});
        planner::Keys({'5'});
        planner::Keys({VK_RETURN});
        EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(fields[1]) == "15"; }, kLong))
            << harness::FieldText(fields[1]);
        ASSERT_TRUE(ShowPage(run, t->language->page));
        EXPECT_TRUE(WaitUntil([&] {
            std::vector<HWND> shown = StepFields(planner::Toolbox(run.Window()));
            return shown.size() == 2 && harness::FieldText(shown[1]) == "15";
        })) << "the precise drawing page does not show the step typed on the house page";
        // Back on the house page its button opens the house defaults.
        ASSERT_TRUE(ShowPage(run, t->page));
        ASSERT_TRUE(WaitUntil(
            [&] { return (button = harness::ButtonWithText(toolbox, t->button)) != nullptr; }));
        harness::MouseClickCentre(button);
        HWND dialog = WaitForShownPopup(run.Process().pid, t->title, kLong);
        ASSERT_NE(dialog, nullptr) << "the house defaults did not open";
        KeepHouse(dialog, std::string("house-defaults-") + t->language->name);
        EXPECT_TRUE(harness::ClickDialogButton(dialog, t->cancel));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, kLong));
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}

namespace {

// The first entry under the windows' caption (before the doors', the borders', the measures' and
// the arrows'), in screen coordinates.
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

// The millimetres after "<label> " in a status text, German digits grouped by points read too;
// -1 when not there.
double Millimetres(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label + " ");
    if (at == std::string::npos) return -1;
    std::string digits;
    for (size_t k = at + label.size() + 1; k < text.size() && text[k] != ' '; k++)
        if (text[k] != '.') digits += text[k] == ',' ? '.' : text[k];
    double mm = -1;
    return std::sscanf(digits.c_str(), "%lf", &mm) == 1 ? mm : -1;
}

}  // namespace

struct WindowTexts {
    const Language* language;
    const char* page;
    const char* info;  // the entry's tip begins so
    const char* length;
    const char* depth;
    const char* height;
    const char* elevation;
};
const WindowTexts kWindowEnglish {
    &kEnglish, "House", "A window in a wall line", "Length", "Depth", "Height", "Elevation"};
const WindowTexts kWindowGerman {&kGerman,     "Haus",  "Ein Fenster in einer Wandlinie",
                                 "L\xe4nge",   "Tiefe", "H\xf6he",
                                 "Erh\xf6hung"};

// The share of the columns from x0 to x1 with dark ink within a pixel of the row.
double RowInk(PageRun& page, int x0, int x1, int y)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    const RECT& c = page.Canvas();
    int inked = 0;
    for (int x = x0; x <= x1; x++) {
        bool dark = false;
        for (int dy = -1; dy <= 1; dy++) dark = dark || Dark(shot, x - c.left, y + dy - c.top);
        inked += dark;
    }
    return double(inked) / (x1 - x0 + 1);
}

TEST(HouseE2E, AWindowSetIntoAWallLineInThreeClicksInEnglishAndGerman)
{
    for (const WindowTexts* t : {&kWindowEnglish, &kWindowGerman}) {
        SCOPED_TRACE(t->language->name);
        PageRun page(*t->language);
        ASSERT_TRUE(page.Open());
        const POINT nowhere = page.At(700, 420);
        // The wall: a line of 400 pixels on the precise drawing page.
        page.Pick("Line");
        const POINT a = page.At(100, 300), b = page.At(500, 300);
        for (POINT q : {a, b}) {
            planner::ClickAt(q);
        }
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        // The window entry of the house page, its tip with the house defaults' sizes.
        ASSERT_TRUE(ShowPage(page.Run(), t->page));
        HWND toolbox = planner::Toolbox(page.Run().Window());
        ASSERT_NE(toolbox, nullptr);
        POINT entry {};
        ASSERT_TRUE(WindowEntry(toolbox, &entry)) << "no window entry under its caption";
        planner::PointTo(entry.x, entry.y);
        std::string tip;
        EXPECT_TRUE(WaitUntil([&] { return (tip = TipText()).rfind(t->info, 0) == 0; }, kLong))
            << "the entry's tip: " << tip;
        EXPECT_EQ(Millimetres(tip, t->height), 1200) << tip;
        EXPECT_EQ(Millimetres(tip, t->elevation), 700) << tip;
        KeepHouse(page.Run().Window(), std::string("window-page-") + t->language->name);
        // Start and end on the wall, then the side below it.
        planner::ClickAt(entry);
        const POINT s = page.At(200, 300), e = page.At(360, 300), side = page.At(280, 340);
        planner::PointTo(page.At(300, 200).x, page.At(300, 200).y);
        for (POINT q : {s, e, side}) {
            planner::ClickAt(q);
        }
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        // Picked within its outline: its sizes in the tip (or the status line).
        planner::ClickAt(POINT {side.x + 20, side.y - 20});
        std::string placed;
        WaitUntil(
            [&] {
                placed = TipText();
                if (placed.find(t->elevation) == std::string::npos)
                    placed = planner::StatusPartStartingWith(page.Run().Window(),
                                                             page.Run().Process().pid, t->length);
                return placed.find(t->elevation) != std::string::npos;
            },
            kLong);
        KeepHouse(page.Run().Window(), std::string("window-placed-") + t->language->name);
        const double length = Millimetres(placed, t->length);
        const double depth = Millimetres(placed, t->depth);
        ASSERT_GT(length, 0) << placed;
        ASSERT_GT(depth, 0) << placed;
        // 160 pixels along the wall, 40 across it.
        EXPECT_NEAR(length / depth, 4, 0.3) << placed;
        EXPECT_EQ(Millimetres(placed, t->height), 1200) << placed;
        EXPECT_EQ(Millimetres(placed, t->elevation), 700) << placed;
        planner::ClickAt(nowhere);
        // Its far face shows; Ctrl+Z takes the window away, Ctrl+Y brings it back.
        auto face = [&] { return RowInk(page, s.x + 10, e.x - 10, side.y); };
        EXPECT_TRUE(WaitUntil([&] { return face() > 0.8; }, kLong))
            << "the window's far face: " << face();
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return face() < 0.2; }, kLong)) << "Ctrl+Z left the window";
        planner::Keys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(WaitUntil([&] { return face() > 0.8; }, kLong))
            << "Ctrl+Y did not bring it back";
        KeepHouse(page.Run().Window(), std::string("window-redone-") + t->language->name);
        ASSERT_TRUE(page.SaveAs(fs::path("artifacts/house") /
                                (std::string("window-") + t->language->name + ".zr")));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
}

// Each kind of window as the house defaults name it: chosen in the dialog of the house page's
// button, then set into the wall by the window tool. The drawing is saved for the reader, which
// counts a window of each kind (window-kinds.expected).
TEST(HouseE2E, EachKindOfWindowChosenInTheHouseDefaults)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 420);
    page.Pick("Line");
    const POINT a = page.At(60, 300), b = page.At(660, 300);
    for (POINT q : {a, b}) {
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    ASSERT_TRUE(ShowPage(page.Run(), "House"));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(WindowEntry(toolbox, &entry));
    const struct {
        const char* label;  // the kind's entry in the dialog's list
        int x;              // where the window starts on the wall
    } kinds[] = {{"Oval window", 120}, {"Open opening", 300}, {"Paned window", 480}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.label);
        HWND button = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            // The precise drawing page's button of the same text is there too, hidden.
            button = harness::VisibleWithText(toolbox, "Button", "House defaults...");
            return button != nullptr;
        }));
        // The page in front, as the user clicks into it.
        page.Run().Focus();
        harness::MouseClickCentre(button);
        HWND dialog = WaitForShownPopup(page.Run().Process().pid, "House defaults", kLong);
        ASSERT_NE(dialog, nullptr) << "the house defaults did not open";
        // The pointer off the button: a tip that a loaded machine shows late lies over the tabs.
        planner::PointTo(nowhere.x, nowhere.y);
        std::vector<HWND> tabs = spddialog::Shown(dialog, "SysTabControl32");
        ASSERT_FALSE(tabs.empty());
        ASSERT_TRUE(spddialog::ChooseTab(tabs[0], "Window")) << "no window tab";
        HWND list = nullptr;
        LRESULT item = -1;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND combo : spddialog::Shown(dialog, "ComboBox")) {
                    const std::vector<std::string> texts = pricelists::ListTexts(combo);
                    for (size_t i = 0; i < texts.size(); i++)
                        if (texts[i] == k.label) {
                            list = combo;
                            item = LRESULT(i);
                            return true;
                        }
                }
                return false;
            },
            kLong))
            << "no list of window kinds";
        pricelists::ChooseByKeys(list, item);
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), item);
        KeepHouse(dialog, std::string("kind-") + k.label);
        ASSERT_TRUE(spddialog::Click(dialog, "OK"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, kLong));
        planner::ClickAt(entry);
        const POINT s = page.At(k.x, 300), e = page.At(k.x + 100, 300);
        const POINT side = page.At(k.x + 50, 330);
        planner::PointTo(page.At(k.x, 200).x, page.At(k.x, 200).y);
        for (POINT q : {s, e, side}) {
            planner::ClickAt(q);
        }
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
    }
    KeepHouse(page.Run().Window(), "window-kinds");
    {
        fs::create_directories("artifacts/house");
        std::ofstream expected(fs::path("artifacts/house") / "window-kinds.expected");
        for (const char* row :
             {"1 DividedWindow", "1 EllipticalWindow", "1 OpenRectWindow", "1 Line"})
            expected << row << "\n";
    }
    ASSERT_TRUE(page.SaveAs(fs::path("artifacts/house") / "window-kinds.zr"));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

namespace {

// The entry under the windows' caption in the column given (0 the window, 1 the curved window),
// in screen coordinates.
bool WindowEntryAt(HWND toolbox, size_t column, POINT* at)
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
        if (captions.size() < 5) return false;
        const size_t caption = captions[captions.size() - 5];
        if (caption + 1 >= captions[captions.size() - 4]) return false;
        const std::pair<int, int> entry = rows[caption + 1];
        const std::vector<std::pair<int, int>> columns =
            InkColumns(page, entry.first, entry.second);
        if (columns.size() <= column) return false;
        *at = POINT {tb.left + (columns[column].first + columns[column].second) / 2,
                     tb.top + entry.first + 4};
        return true;
    });
}

struct CurvedTexts {
    const Language* language;
    const char* page;
    const char* info;
    const char* radius;
    const char* thickness;
    const char* height;
};
const CurvedTexts kCurvedEnglish {&kEnglish, "House",     "A window in an arc wall",
                                  "Radius",  "Thickness", "Height"};
const CurvedTexts kCurvedGerman {&kGerman, "Haus",  "Ein Fenster in einer Bogenwand",
                                 "Radius", "Dicke", "H\xf6he"};

}  // namespace

// A curved window set into an arc wall: the arc drawn through three points on the precise
// drawing page (a circle of 100 pixels), the curved window's three clicks on it and the fourth
// 20 pixels inside; picked, its radius is five times its thickness; Ctrl+Z and Ctrl+Y. The
// English drawing is saved for the reader, which counts the window and the arc.
TEST(HouseE2E, ACurvedWindowInAnArcWallInEnglishAndGerman)
{
    for (const CurvedTexts* t : {&kCurvedEnglish, &kCurvedGerman}) {
        SCOPED_TRACE(t->language->name);
        PageRun page(*t->language);
        ASSERT_TRUE(page.Open());
        const POINT nowhere = page.At(700, 620);
        const POINT c = page.At(400, 500);
        page.Pick("Arc3P");
        const POINT f = page.At(300, 500), g = page.At(400, 400), h = page.At(500, 500);
        for (POINT q : {f, g}) {
            planner::ClickAt(q);
        }
        planner::PointTo(h.x - 40, h.y - 30);
        planner::ClickAt(h);
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        ASSERT_TRUE(ShowPage(page.Run(), t->page));
        HWND toolbox = planner::Toolbox(page.Run().Window());
        ASSERT_NE(toolbox, nullptr);
        POINT entry {};
        ASSERT_TRUE(WindowEntryAt(toolbox, 1, &entry)) << "no curved window entry";
        planner::PointTo(entry.x, entry.y);
        std::string tip;
        EXPECT_TRUE(WaitUntil([&] { return (tip = TipText()).rfind(t->info, 0) == 0; }, kLong))
            << "the entry's tip: " << tip;
        EXPECT_EQ(Millimetres(tip, t->height), 1200) << tip;
        planner::ClickAt(entry);
        // On the arc at 135, 90 and 45 degrees, then the far face 20 pixels inside.
        const POINT p1 = page.At(329, 429), p3 = page.At(471, 429), inner = page.At(400, 420);
        planner::PointTo(page.At(250, 350).x, page.At(250, 350).y);
        for (POINT q : {p1, g}) {
            planner::ClickAt(q);
        }
        planner::PointTo(p3.x + 30, p3.y - 20);
        planner::ClickAt(p3);
        planner::ClickAt(inner);
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        KeepHouse(page.Run().Window(), std::string("curved-window-") + t->language->name);
        // Picked within its wall: its radius and thickness in the status line.
        planner::ClickAt(POINT {c.x, c.y - 90});
        std::string placed;
        WaitUntil(
            [&] {
                placed = TipText();
                if (placed.find(t->thickness) == std::string::npos)
                    placed = planner::StatusPartStartingWith(page.Run().Window(),
                                                             page.Run().Process().pid, t->radius);
                return placed.find(t->thickness) != std::string::npos;
            },
            kLong);
        KeepHouse(page.Run().Window(), std::string("curved-window-picked-") + t->language->name);
        const double radius = Millimetres(placed, t->radius);
        const double thickness = Millimetres(placed, t->thickness);
        ASSERT_GT(radius, 0) << placed;
        ASSERT_GT(thickness, 0) << placed;
        EXPECT_NEAR(radius / thickness, 5, 0.4) << placed;
        EXPECT_EQ(Millimetres(placed, t->height), 1200) << placed;
        planner::ClickAt(nowhere);
        // Its far face shows across the top of the arc; Ctrl+Z takes it away, Ctrl+Y back.
        // (The fourth click may have snapped a few pixels off.)
        auto face = [&] {
            double most = 0;
            for (int dy = -4; dy <= 4; dy += 2)
                most = std::max(most, RowInk(page, inner.x - 8, inner.x + 8, inner.y + dy));
            return most;
        };
        EXPECT_TRUE(WaitUntil([&] { return face() > 0.8; }, kLong))
            << "the window's far face: " << face();
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return face() < 0.2; }, kLong)) << "Ctrl+Z left the window";
        planner::Keys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(WaitUntil([&] { return face() > 0.8; }, kLong))
            << "Ctrl+Y did not bring it back";
        KeepHouse(page.Run().Window(), std::string("curved-window-redone-") + t->language->name);
        if (t == &kCurvedEnglish) {
            fs::create_directories("artifacts/house");
            std::ofstream expected(fs::path("artifacts/house") / "curved-window.expected");
            for (const char* row : {"1 CurvedWindow", "1 ArcR"}) expected << row << "\n";
        }
        const std::string name =
            t == &kCurvedEnglish ? "curved-window.zr" : "curved-window-german.zr";
        ASSERT_TRUE(page.SaveAs(fs::path("artifacts/house") / name));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
}

namespace {

// The entry in the column given under the caption `fromEnd` places from the page's end (the doors
// and gates' caption is the fourth from the end, before the borders', the measures' and the
// arrows'), in screen coordinates.
bool EntryUnder(HWND toolbox, size_t fromEnd, size_t column, POINT* at)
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
    });
}

// The share of the rows from y0 to y1 with dark ink within a pixel of the column; the canvas as
// it stands now (the house page moves it).
double ColumnInk(PageRun& page, int x, int y0, int y1)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    RECT c {};
    GetWindowRect(page.Run().Canvas(), &c);
    int inked = 0;
    for (int y = y0; y <= y1; y++) {
        bool dark = false;
        for (int dx = -1; dx <= 1; dx++) dark = dark || Dark(shot, x + dx - c.left, y - c.top);
        inked += dark;
    }
    return double(inked) / (y1 - y0 + 1);
}

struct DoorTexts {
    const Language* language;
    const char* page;
    const char* info;  // the door entry's tip begins so
    const char* height;
    char file;  // the File menu's letter
};
const DoorTexts kDoorsEnglish {&kEnglish, "House", "A door in a wall line", "Height", 'F'};
const DoorTexts kDoorsGerman {&kGerman, "Haus", "Eine T\xfcr in einer Wandlinie", "H\xf6he", 'D'};

// The dark pixels in the box from a to b (screen coordinates).
int BoxInk(PageRun& page, POINT a, POINT b)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    RECT c {};
    GetWindowRect(page.Run().Canvas(), &c);
    int inked = 0;
    for (int y = a.y; y <= b.y; y++)
        for (int x = a.x; x <= b.x; x++) inked += Dark(shot, x - c.left, y - c.top);
    return inked;
}

void Clicks(std::initializer_list<POINT> points)
{
    for (POINT q : points) {
        planner::ClickAt(q);
    }
}

}  // namespace

// The doors and gates of the house page on Dravik Design: a door, a double door, a roll gate and
// a sliding door set into a wall line, the door's leaf opened by the mouse to the wall's other
// side; Ctrl+Z and Ctrl+Y on the last; the door dragged along the wall, the double door's end
// stretched by its handle, Ctrl+Z and Ctrl+Y on the stretch; saved, opened again and saved again
// (the reader counts the same openings in both, doors-*.expected). Pictures of each step go to
// artifacts/house.
TEST(HouseE2E, DoorsAndGatesSetIntoAWallInEnglishAndGerman)
{
    for (const DoorTexts* t : {&kDoorsEnglish, &kDoorsGerman}) {
        SCOPED_TRACE(t->language->name);
        PageRun page(*t->language);
        ASSERT_TRUE(page.Open());
        page.Pick("Line");
        Clicks({page.At(20, 300), page.At(580, 300)});
        planner::PointTo(page.At(600, 450).x, page.At(600, 450).y);
        planner::Keys({VK_ESCAPE});
        ASSERT_TRUE(ShowPage(page.Run(), t->page));
        HWND toolbox = planner::Toolbox(page.Run().Window());
        ASSERT_NE(toolbox, nullptr);
        // The house page moves the drawing: the wall's left end, found on the canvas, is x 20.
        RECT tb {};
        GetWindowRect(toolbox, &tb);
        const LONG top = page.At(0, 0).y;
        LONG wallStart = 0;
        ASSERT_TRUE(WaitUntil([&] {
            const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
            RECT c {};
            GetWindowRect(page.Run().Canvas(), &c);
            // The first of 100 dark pixels in a row: the wall, not a border.
            int run = 0;
            for (int x = 0; x < shot.width; x++) {
                run = Dark(shot, x, top + 300 - c.top) ? run + 1 : 0;
                if (run == 100) {
                    wallStart = c.left + x - 99;
                    return true;
                }
            }
            return false;
        })) << "no wall on the house page";
        auto at = [&](int dx, int dy) { return POINT {wallStart - 20 + dx, top + dy}; };
        const POINT nowhere = at(580, 450);
        POINT entries[4] {};
        for (size_t i = 0; i < 4; i++)
            ASSERT_TRUE(EntryUnder(toolbox, 4, i, &entries[i])) << "no entry " << i << " of doors";
        planner::PointTo(entries[0].x, entries[0].y);
        std::string tip;
        EXPECT_TRUE(WaitUntil([&] { return (tip = TipText()).rfind(t->info, 0) == 0; }, kLong))
            << "the door entry's tip: " << tip;
        EXPECT_EQ(Millimetres(tip, t->height), 2110) << tip;
        KeepHouse(page.Run().Window(), std::string("doors-page-") + t->language->name);
        // The door: start, end, far face, then the leaf opened above the wall line, to the other
        // side; the double door's leaves below; the gates in three clicks.
        const struct {
            int entry;
            std::vector<POINT> clicks;
        } openings[] = {
            {0, {at(60, 300), at(130, 300), at(95, 330), at(64, 240)}},
            {1, {at(180, 300), at(270, 300), at(225, 330), at(190, 400)}},
            {2, {at(360, 300), at(440, 300), at(400, 330)}},
            {3, {at(490, 300), at(560, 300), at(525, 330)}},
        };
        for (const auto& o : openings) {
            planner::ClickAt(entries[o.entry]);
            for (POINT q : o.clicks) {
                planner::ClickAt(q);
            }
            planner::PointTo(nowhere.x, nowhere.y);
            planner::Keys({VK_ESCAPE});
        }
        planner::ClickAt(nowhere);
        // Ctrl+Z takes the sliding door away, Ctrl+Y brings it back: its left jamb at 490.
        auto slideEnd = [&] { return ColumnInk(page, at(490, 0).x, at(0, 306).y, at(0, 324).y); };
        EXPECT_TRUE(WaitUntil([&] { return slideEnd() > 0.8; }, kLong))
            << "the sliding door: " << slideEnd();
        KeepHouse(page.Run().Window(), std::string("doors-placed-") + t->language->name);
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return slideEnd() < 0.2; }, kLong))
            << "Ctrl+Z left the sliding door";
        planner::Keys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(WaitUntil([&] { return slideEnd() > 0.8; }, kLong))
            << "Ctrl+Y did not bring it back";
        KeepHouse(page.Run().Window(), std::string("doors-redone-") + t->language->name);
        // The door's leaf swung up: its line rises above the wall from the hinge.
        EXPECT_TRUE(WaitUntil([&] { return BoxInk(page, at(56, 225), at(80, 290)) > 25; }, kLong))
            << "no leaf above the wall";
        // Its left jamb at 60; dragged 30 pixels along the wall, it stands at 90.
        auto jambInk = [&](int dx) {
            return ColumnInk(page, at(dx, 0).x, at(0, 306).y, at(0, 324).y);
        };
        EXPECT_GT(jambInk(60), 0.8) << "the door's jamb";
        planner::DragFromTo(at(95, 315), at(125, 315));
        planner::ClickAt(nowhere);
        EXPECT_TRUE(WaitUntil([&] { return jambInk(90) > 0.8; }, kLong))
            << "the door did not slide along the wall";
        EXPECT_LT(jambInk(60), 0.2);
        KeepHouse(page.Run().Window(), std::string("doors-dragged-") + t->language->name);
        // The double door's far end picked up and set 30 pixels further. The tool rounds the
        // door's width, so its far jamb is looked for right of its middle.
        LONG far0 = 0;
        for (int dx = 340; dx >= 240 && !far0; dx--)
            if (jambInk(dx) > 0.8) far0 = at(dx, 0).x;
        ASSERT_NE(far0, 0) << "no far jamb of the double door";
        planner::ClickAt(at(225, 315));
        // The yellow handle marker at that end on the wall line, on the canvas as it stands now,
        // once the choice shows its handles.
        POINT corner {far0, at(0, 300).y};
        {
            RECT c {};
            GetWindowRect(page.Run().Canvas(), &c);
            long sx = 0, sy = 0, n = 0;
            WaitUntil(
                [&] {
                    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
                    sx = sy = n = 0;
                    for (int dy = -8; dy <= 8; dy++)
                        for (int dx = -10; dx <= 10; dx++) {
                            const int x = corner.x - c.left + dx, y = corner.y - c.top + dy;
                            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                            const unsigned px = shot.pixels[size_t(y) * shot.width + x];
                            if (((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) > 150 &&
                                (px & 0xFF) < 100) {
                                sx += x;
                                sy += y;
                                n++;
                            }
                        }
                    return n > 0;
                },
                kLong);
            ASSERT_GT(n, 0) << "no handle at the double door's far end";
            corner = POINT {c.left + int(sx / n), c.top + int(sy / n)};
        }
        KeepHouse(page.Run().Window(), std::string("doors-selected-") + t->language->name);
        planner::ClickAt(corner);
        const POINT to {far0 + 30, at(0, 300).y};
        planner::ClickAt(to);
        planner::ClickAt(nowhere);
        // The tool gives the door a width of its steps: the far jamb leaves its place.
        auto farJamb = [&] { return ColumnInk(page, far0, at(0, 306).y, at(0, 324).y); };
        EXPECT_TRUE(WaitUntil([&] { return farJamb() < 0.2; }, kLong))
            << "the end did not move: " << farJamb();
        KeepHouse(page.Run().Window(), std::string("doors-stretched-") + t->language->name);
        // Ctrl+Z gives the double door its former end back, the door staying where it was
        // dragged; Ctrl+Y the stretched end.
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return farJamb() > 0.8; }, kLong))
            << "Ctrl+Z left the stretch: " << farJamb();
        EXPECT_GT(jambInk(90), 0.8) << "Ctrl+Z took back the drag as well";
        KeepHouse(page.Run().Window(), std::string("doors-stretch-undone-") + t->language->name);
        planner::Keys({VK_CONTROL, 'Y'});
        EXPECT_TRUE(WaitUntil([&] { return farJamb() < 0.2; }, kLong))
            << "Ctrl+Y did not stretch it again: " << farJamb();
        const std::string name = std::string("doors-") + t->language->name;
        {
            fs::create_directories("artifacts/house");
            for (const std::string& file : {name, name + "-reopened"}) {
                std::ofstream expected(fs::path("artifacts/house") / (file + ".expected"));
                for (const char* row :
                     {"1 StandardDoor", "1 DoubleDoor", "1 RollGate", "1 SlideDoor", "1 Line"})
                    expected << row << "\n";
            }
        }
        const fs::path saved = fs::absolute(fs::path("artifacts/house") / (name + ".zr"));
        ASSERT_TRUE(page.SaveAs(saved));
        // Opened again from the File menu's second entry, and saved again.
        page.Run().Focus();
        ASSERT_TRUE(page.Run().OpenMenu(t->file));
        planner::Keys({VK_DOWN});
        planner::Keys({VK_RETURN});
        HWND dialog = harness::WaitForDialog(page.Run().Process());
        HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
        ASSERT_NE(edit, nullptr) << "no open dialog";
        const std::string path = harness::ToWinPath(saved.string());
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ASSERT_TRUE(harness::ClickButton(dialog, "&Open") ||
                    harness::ClickButton(dialog, "\xd6&ffnen"));
        EXPECT_TRUE(
            WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kLong));
        // The drawing is read in once the title names it and the program's loop answers again;
        // its paint then settles (KeepHouse).
        const std::string file = saved.filename().string();
        EXPECT_TRUE(WaitUntil(
            [&] {
                char title[512] = {};
                GetWindowTextA(page.Run().Window(), title, sizeof title);
                return std::string(title).find(file) != std::string::npos;
            },
            kLong))
            << "the title does not name " << file;
        EXPECT_TRUE(planner::Answers(page.Run().Window(), kLong));
        KeepHouse(page.Run().Window(), std::string("doors-reopened-") + t->language->name);
        EXPECT_LT(farJamb(), 0.2) << "the reopened double door's end";
        EXPECT_GT(jambInk(180), 0.8) << "the reopened double door";
        EXPECT_GT(jambInk(90), 0.8) << "the reopened door";
        ASSERT_TRUE(page.SaveAs(fs::path("artifacts/house") / (name + "-reopened.zr")));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
}

// Each kind of door the house defaults offer, chosen in the dialog of the house page's button,
// then set into the wall by the door tool in four clicks. The reader counts a door of each kind
// in the saved drawing (door-kinds.expected).
TEST(HouseE2E, EachKindOfDoorChosenInTheHouseDefaults)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    page.Pick("Line");
    Clicks({page.At(20, 300), page.At(580, 300)});
    planner::PointTo(page.At(600, 450).x, page.At(600, 450).y);
    planner::Keys({VK_ESCAPE});
    ASSERT_TRUE(ShowPage(page.Run(), "House"));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(EntryUnder(toolbox, 4, 0, &entry));
    RECT c {};
    GetWindowRect(page.Run().Canvas(), &c);
    const POINT nowhere = POINT {c.right - 40, c.bottom - 40};
    const struct {
        const char* label;  // the kind's entry in the dialog's list
        int x;              // where the door starts, right of the toolbox
    } kinds[] = {{"Panel door", 60},
                 {"Open doorway", 160},
                 {"Double door", 260},
                 {"Double glass door", 360},
                 {"Glass door", 460}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.label);
        HWND button = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            button = harness::VisibleWithText(toolbox, "Button", "House defaults...");
            return button != nullptr;
        }));
        page.Run().Focus();
        harness::MouseClickCentre(button);
        HWND dialog = WaitForShownPopup(page.Run().Process().pid, "House defaults", kLong);
        ASSERT_NE(dialog, nullptr) << "the house defaults did not open";
        std::vector<HWND> tabs = spddialog::Shown(dialog, "SysTabControl32");
        ASSERT_FALSE(tabs.empty());
        ASSERT_TRUE(spddialog::ChooseTab(tabs[0], "Door")) << "no door tab";
        HWND list = nullptr;
        LRESULT item = -1;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND combo : spddialog::Shown(dialog, "ComboBox")) {
                    const std::vector<std::string> texts = pricelists::ListTexts(combo);
                    for (size_t i = 0; i < texts.size(); i++)
                        if (texts[i] == k.label) {
                            list = combo;
                            item = LRESULT(i);
                            return true;
                        }
                }
                return false;
            },
            kLong))
            << "no list of door kinds";
        pricelists::ChooseByKeys(list, item);
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), item);
        ASSERT_TRUE(spddialog::Click(dialog, "OK"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, kLong));
        // The drawing starts right of the page as it stands now.
        RECT tb {};
        GetWindowRect(toolbox, &tb);
        auto at = [&](int dx, int dy) { return POINT {tb.right + dx, page.At(0, dy).y}; };
        planner::ClickAt(entry);
        Clicks({at(k.x, 300), at(k.x + 80, 300), at(k.x + 40, 330), at(k.x + 4, 400)});
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
    }
    KeepHouse(page.Run().Window(), "door-kinds");
    {
        fs::create_directories("artifacts/house");
        std::ofstream expected(fs::path("artifacts/house") / "door-kinds.expected");
        for (const char* row : {"1 StandardDoor", "1 OpenRectDoor", "1 MirrorDoor",
                                "1 MirrorGlassDoor", "1 GlassDoor", "1 Line"})
            expected << row << "\n";
    }
    ASSERT_TRUE(page.SaveAs(fs::path("artifacts/house") / "door-kinds.zr"));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

namespace {

// The rightmost dark column of the canvas's row between the screen columns, or -1.
int LastInk(PageRun& page, int y, int from, int to)
{
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    const RECT& c = page.Canvas();
    int last = -1;
    for (int x = from; x <= to; x++)
        for (int dy = -1; dy <= 1; dy++)
            if (Dark(shot, x - c.left, y - c.top + dy)) last = x;
    return last;
}

// A double click at the point; the shape property window it opens, or null.
HWND OpenSettingsAt(PageRun& page, POINT q)
{
    planner::PointTo(q.x, q.y);
    harness::MouseClickAt(q.x, q.y);
    harness::MouseClickAt(q.x, q.y);
    planner::WaitForRelease(q);
    return WaitForShownPopup(page.Run().Process().pid, "Settings", kLong);
}

std::string ListText(HWND list)
{
    char text[128] = {};
    SendMessageTimeoutA(list, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 3000, nullptr);
    return text;
}

// The apply-to list's last item, "All in the drawing", chosen by the keyboard on the closed list.
void ChooseAll(HWND list)
{
    spddialog::Front(list);
    harness::MouseClickCentre(list);
    WaitUntil([&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; });
    harness::MouseClickCentre(list);
    WaitUntil([&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) == 0; });
    planner::Keys({VK_END});
    WaitUntil([&] { return ListText(list) == "All in the drawing"; });
}

}  // namespace

// The full edition: a closed double polyline of 6000 x 4000 mm at 200 mm typed on the precise
// drawing page, its second line outside, closed on its first point; a window set into its
// bottom wall from the house page. The window's property window left on "All in the drawing";
// the wall's, opened next, starts on the selected object. The wall's thickness set to 300 for the
// whole drawing: the window takes the new thickness, and the plan exported to DXF (read by ezdxf)
// is 6600 x 4600 mm with every outer corner closed.
TEST(HouseE2E, AWallsThicknessChangedForTheWholeDrawingKeepsItsCornersAndOpenings)
{
    const fs::path out = fs::absolute("artifacts/house");
    fs::create_directories(out);
    PageRun page(kEnglish, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(760, 120);
    const POINT a = page.At(150, 560);
    page.Pick("PolyLine3");
    planner::PointTo(a.x, a.y);
    planner::ClickAt(a);
    planner::PointTo(a.x + 60, a.y - 5);
    PageRun::Type("6000");
    planner::Keys({VK_TAB});
    PageRun::Type("0");
    planner::Keys({VK_RETURN});
    Sleep(300);
    // The thickness typed, the second line below (outside the round that goes up next).
    PageRun::Type("200");
    planner::PointTo(a.x + 100, a.y + 40);
    planner::ClickAt(POINT {a.x + 100, a.y + 40});
    for (const char* angle : {"90", "180", "270"}) {
        Sleep(300);
        PageRun::Type(std::string(angle) == "180" ? "6000" : "4000");
        planner::Keys({VK_TAB});
        PageRun::Type(angle);
        planner::Keys({VK_RETURN});
    }
    Sleep(300);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
    planner::Still(page.Run().Canvas());
    KeepHouse(page.Run().Window(), "thickness-drawn");
    // The scale: the bottom wall's clicked line from a to its end.
    const int right = LastInk(page, a.y, a.x + 20, page.Canvas().right - 5);
    ASSERT_GT(right, a.x + 100) << "the bottom wall is not drawn";
    const double px = (right - a.x) / 6000.0;  // pixels per millimetre
    auto at = [&](double x, double y) {
        return POINT {a.x + int(std::lround(x * px)), a.y - int(std::lround(y * px))};
    };
    // A window from 2000 to 3200 mm along the bottom wall, across it to its outer line.
    ASSERT_TRUE(ShowPage(page.Run(), "House"));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(WindowEntry(toolbox, &entry)) << "no window entry under its caption";
    planner::ClickAt(entry);
    planner::PointTo(at(2600, 1000).x, at(2600, 1000).y);
    for (POINT q : {at(2000, 0), at(3200, 0), at(2600, -200)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
    auto depthOfWindow = [&] {
        const POINT on = at(2400, -100);
        planner::ClickAt(on);
        std::string tip;
        WaitUntil(
            [&] {
                tip = TipText();
                if (tip.find("Elevation") == std::string::npos)
                    tip = planner::StatusPartStartingWith(page.Run().Window(),
                                                          page.Run().Process().pid, "Length");
                return tip.find("Elevation") != std::string::npos;
            },
            kLong);
        planner::ClickAt(nowhere);
        return Millimetres(tip, "Depth");
    };
    EXPECT_EQ(depthOfWindow(), 200) << "the window spans the wall";
    KeepHouse(page.Run().Window(), "thickness-window");
    // The window's property window: "All in the drawing" chosen, OK.
    HWND settings = OpenSettingsAt(page, at(2400, -100));
    ASSERT_NE(settings, nullptr) << "no property window for the window";
    std::vector<HWND> lists = spddialog::Shown(settings, "ComboBox");
    ASSERT_FALSE(lists.empty());
    ChooseAll(lists.back());
    ASSERT_EQ(ListText(lists.back()), "All in the drawing");
    ASSERT_TRUE(spddialog::Click(settings, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(settings); }, kLong));
    // The left wall's: opened on the selected object alone.
    settings = OpenSettingsAt(page, at(0, 2000));
    ASSERT_NE(settings, nullptr) << "no property window for the wall";
    lists = spddialog::Shown(settings, "ComboBox");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(ListText(lists.back()), "The selected object")
        << "the window's range carried over to the wall";
    KeepHouse(settings, "thickness-wall-settings");
    // 300 mm for the whole drawing.
    HWND tabs = harness::FindChild(settings, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, "Line"));
    std::vector<HWND> fields = spddialog::Shown(settings, "Edit");
    ASSERT_GE(fields.size(), 2u);
    spddialog::TypeInto(fields[1], "300");
    lists = spddialog::Shown(settings, "ComboBox");
    ChooseAll(lists.back());
    ASSERT_TRUE(spddialog::Click(settings, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(settings); }, kLong));
    planner::Answers(page.Run().Window());
    planner::Still(page.Run().Canvas());
    KeepHouse(page.Run().Window(), "thickness-300");
    EXPECT_EQ(depthOfWindow(), 300) << "the window keeps the old thickness";
    // The plan written as DXF.
    const fs::path dxf = out / "thickness-300.dxf";
    fs::remove(dxf);
    page.Run().Focus();
    ASSERT_TRUE(page.Run().OpenMenu('F'));
    ASSERT_TRUE(shipped::Walk(page.Run().Window(), "&Export", true));
    ASSERT_TRUE(shipped::Walk(page.Run().Window(), "&DWG/DXF...", false));
    HWND dialog = WaitForShownPopup(page.Run().Process().pid, "DWG/DXF export", kLong);
    ASSERT_NE(dialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_FALSE(edits.empty());
    SendMessageA(edits[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(dxf.string()).c_str()));
    const std::vector<HWND> releases = harness::Descendants(dialog, "ComboBox");
    ASSERT_FALSE(releases.empty());
    const LRESULT item = SendMessageA(releases[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>("AutoCAD 2000 (AC1015)"));
    ASSERT_NE(item, CB_ERR);
    SendMessageA(releases[0], CB_SETCURSEL, WPARAM(item), 0);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitForWrittenFile(dxf)) << "not written: " << dxf;
    const std::string read =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/wall_corners_check.py") +
                         " " + unixrun::UnixPath(dxf) + " 6600 4600",
                     out / "thickness-300-corners.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    EXPECT_EQ(planner::CloseWithoutSaving(page.Run().Process(), page.Run().Window()), 0u);
}

// A window set into one wall line and dragged across another, at a place of it that is neither an
// end nor its middle: it turns to that line and lies along it.
TEST(HouseE2E, AWindowDraggedAcrossAnotherWallLineTurnsToIt)
{
    PageRun page(kEnglish);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(800, 600);
    page.Pick("Line");
    for (POINT q : {page.At(100, 300), page.At(500, 300)}) planner::ClickAt(q);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    page.Pick("Line");
    for (POINT q : {page.At(650, 100), page.At(650, 560)}) planner::ClickAt(q);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    ASSERT_TRUE(ShowPage(page.Run(), "House"));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    ASSERT_TRUE(WindowEntry(toolbox, &entry)) << "no window entry under its caption";
    planner::ClickAt(entry);
    planner::PointTo(page.At(300, 200).x, page.At(300, 200).y);
    for (POINT q : {page.At(200, 300), page.At(360, 300), page.At(280, 340)}) planner::ClickAt(q);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
    // Taken by its body and let go on the second line 110 pixels below its top end (its middle
    // lies at 330).
    const POINT grab = page.At(280, 320);
    planner::PointTo(grab.x, grab.y);
    planner::DragFromTo(grab, page.At(650, 210));
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Answers(page.Run().Window());
    planner::Still(page.Run().Canvas());
    KeepHouse(page.Run().Window(), "window-turned");
    // The rows beside the second line that hold ink: the window's 160 pixels along it.
    const harness::Capture shot = harness::CaptureWindow(page.Run().Canvas());
    const RECT& c = page.Canvas();
    int top = INT_MAX, bottom = INT_MIN;
    for (int y = page.At(0, 60).y; y <= page.At(0, 590).y; y++)
        for (int dx = -45; dx <= 45; dx++)
            if (std::abs(dx) >= 5 && Dark(shot, page.At(650 + dx, 0).x - c.left, y - c.top)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LE(top, bottom) << "nothing beside the second line";
    EXPECT_GT(bottom - top, 120) << "the window does not lie along the second line";
    // Its first place on the first line is empty again.
    EXPECT_LT(RowInk(page, page.At(210, 0).x, page.At(350, 0).x, page.At(0, 340).y), 0.2)
        << "the window stayed on the first line";
}

namespace {

// A closed double polyline typed from the point: its sides' lengths and angles in turn, the
// thickness 200 mm with the second line on the pointer's side (the first side's `side` point).
void TypedRoom(PageRun& page, POINT from, POINT side,
               std::initializer_list<std::pair<const char*, const char*>> sides, POINT nowhere)
{
    page.Pick("PolyLine3");
    planner::PointTo(from.x, from.y);
    planner::ClickAt(from);
    bool first = true;
    for (const auto& s : sides) {
        if (!first) Sleep(300);
        PageRun::Type(s.first);
        planner::Keys({VK_TAB});
        PageRun::Type(s.second);
        planner::Keys({VK_RETURN});
        if (first) {
            Sleep(300);
            PageRun::Type("200");
            planner::PointTo(side.x, side.y);
            planner::ClickAt(side);
        }
        first = false;
    }
    Sleep(300);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
}

}  // namespace

// The full edition: two rooms of double polylines at 200 mm typed on the precise drawing page, one
// counter-clockwise with its second line outside the round, one clockwise with it outside too, so
// that their eight walls run right, up, left and down with the thickness on either hand. A roll
// gate from the house page set into each wall in three clicks (from the line drawn to the other,
// or back), one more dragged from its entry onto a wall; saved, the drawing read
// apart from the program (spdgate_wall_check.py): every gate's body lies between its wall's two
// faces and along the wall.
TEST(HouseE2E, RollGatesStandInTheirWallsWhicheverWayTheWallsWereDrawn)
{
    const fs::path out = fs::absolute("artifacts/house");
    fs::create_directories(out);
    PageRun page(kEnglish, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(760, 40);
    // Room A from its lower left corner: right, up, left, down; the thickness below, outside.
    const POINT a = page.At(60, 560);
    TypedRoom(page, a, POINT {a.x + 60, a.y + 40},
              {{"4000", "0"}, {"3000", "90"}, {"4000", "180"}, {"3000", "270"}}, nowhere);
    planner::Still(page.Run().Canvas());
    KeepHouse(page.Run().Window(), "gates-room-a");
    // The row of the bottom wall's inner line ends in the right wall's outer one.
    const int right = LastInk(page, a.y, a.x + 20, a.x + 500);
    ASSERT_GT(right, a.x + 100) << "room A's bottom wall is not drawn";
    const double px = (right - a.x) / 4200.0;  // pixels per millimetre
    // Room B from its lower left corner, 400 mm right of A's outer line: up, right, down,
    // left; the thickness left of its first wall, outside.
    const POINT b {a.x + LONG(std::lround(4600 * px)), a.y};
    TypedRoom(page, b, POINT {b.x - 40, b.y - 60},
              {{"3000", "90"}, {"4000", "0"}, {"3000", "270"}, {"4000", "180"}}, nowhere);
    planner::Still(page.Run().Canvas());
    KeepHouse(page.Run().Window(), "gates-rooms");
    ASSERT_GT(LastInk(page, b.y, b.x + 20, b.x + 500), b.x + 250) << "room B is not drawn";
    // A point of a room in millimetres from its lower left corner, y up.
    auto in = [&](POINT o, double x, double y) {
        return POINT {o.x + LONG(std::lround(x * px)), o.y - LONG(std::lround(y * px))};
    };
    ASSERT_TRUE(ShowPage(page.Run(), "House"));
    HWND toolbox = planner::Toolbox(page.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    POINT entry {};
    if (!EntryUnder(toolbox, 4, 2, &entry)) {
        KeepHouse(page.Run().Window(), "gates-no-entry");
        FAIL() << "no roll gate entry under the house page's doors caption (gates-no-entry.bmp)";
    }
    // Each gate: start, end, far face, in room millimetres. The lines drawn are A's inner faces
    // and B's inner faces; A's gates go from the inner face out, B's from the outer face in.
    const struct {
        const POINT* room;
        double x0, y0, x1, y1, x2, y2;
    } gates[] = {
        {&a, 600, 0, 1500, 0, 1050, -200},         // A bottom, drawn right
        {&a, 4000, 550, 4000, 1000, 4200, 775},    // A right, drawn up
        {&a, 3400, 3000, 2500, 3000, 2950, 3200},  // A top, drawn left
        {&a, 0, 2450, 0, 2000, -200, 2225},        // A left, drawn down
        {&b, -200, 2000, -200, 2450, 0, 2225},     // B left, drawn up
        {&b, 600, 3200, 1500, 3200, 1050, 3000},   // B top, drawn right
        {&b, 4200, 1000, 4200, 550, 4000, 775},    // B right, drawn down
        {&b, 3400, -200, 2500, -200, 2950, 0},     // B bottom, drawn left
    };
    for (const auto& g : gates) {
        planner::ClickAt(entry);
        const POINT first = in(*g.room, g.x0, g.y0);
        planner::PointTo(first.x, first.y);
        for (POINT q : {first, in(*g.room, g.x1, g.y1), in(*g.room, g.x2, g.y2)}) {
            planner::PointTo(q.x, q.y);
            planner::ClickAt(q);
        }
        planner::PointTo(nowhere.x, nowhere.y);
        planner::Keys({VK_ESCAPE});
        planner::Answers(page.Run().Window());
    }
    // One taken from its entry by a drag and let go on room A's bottom wall, where it follows the
    // pointer; then its three clicks.
    const POINT drop = in(a, 2500, 0);
    planner::PointTo(entry.x, entry.y);
    planner::DragFromTo(entry, drop);
    for (POINT q : {drop, in(a, 3400, 0), in(a, 2950, -200)}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
    planner::Still(page.Run().Canvas());
    KeepHouse(page.Run().Window(), "gates-set");
    const fs::path saved = out / "gates-in-walls.zr";
    // Two pixels of the pointer's place are what a click beside a line can miss it by; a gate
    // beside its wall stands out by the wall's 200 mm.
    ASSERT_TRUE(page.SaveAs(saved));
    const std::string read =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/spdgate_wall_check.py") +
                         " " + unixrun::UnixPath(saved) + " 9 " + std::to_string(2 / px / 1000),
                     out / "gates-in-walls.txt", 120000);
    EXPECT_NE(read.find("ok\nstatus 0"), std::string::npos) << read;
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}
