// The drawing aids along the walls in Dravik Design, in English and German, as its user works
// with them: two walls meeting at a corner drawn with the line tool; the first doubled at a typed
// 300 mm, the pointer below it and an arrow key turning the copy above (the ink of the copy where
// it was asked, none on the other side, its length that of the wall); cornice borders laid on both
// walls from the house page with one click each; a point grid drawn in three clicks; a line drawn
// from beside one dot of the grid to beside another. The surface entry's tip shows the thickness
// and elevation of new surfaces. The drawing is saved for the readers, which count its shapes
// (spdaids-<language>.expected) and find the borders' choices, the mitred corner and the line's
// ends on the dots (aidsref.py), then opened and saved again: the readers find the same in the
// second file. The sample room opened from its shipped file, a wall doubled at a typed 300 mm and
// saved (spdaids_room_check.py). Pictures of each step are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/superdraw_page.h"

namespace spdaids {

using namespace spdpage;

namespace {

// The millimetres of a size in a status text: "<label> <number> mm", the number in either
// language's form (German groups thousands with a point and has a decimal comma); -1 when absent.
double Millimetres(const std::string& text, const std::string& label, bool german)
{
    const size_t at = text.find(label + " ");
    if (at == std::string::npos) return -1;
    std::string number;
    for (size_t i = at + label.size() + 1; i < text.size() && text[i] != ' '; i++) {
        const char c = text[i];
        if (german && c == '.') continue;
        number += german && c == ',' ? '.' : c;
    }
    double mm = -1;
    return std::sscanf(number.c_str(), "%lf", &mm) == 1 ? mm : -1;
}

std::string TipAfterClick(POINT at, const std::string& start)
{
    planner::ClickAt(at);
    std::string tip;
    WaitUntil([&] { return (tip = TipText()).rfind(start, 0) == 0; });
    return tip;
}

RECT CanvasRect(PageRun& page)
{
    RECT r {};
    GetWindowRect(page.Run().Canvas(), &r);
    return r;
}

// Blue: the grid's dots.
bool Blue(const harness::Capture& c, int x, int y)
{
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return false;
    const unsigned p = c.pixels[size_t(y) * c.width + x];
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) >= 0xC0;
}

bool InkNear(PageRun& page, POINT p, int reach = 2, bool blue = false)
{
    const harness::Capture c = harness::CaptureWindow(page.Run().Canvas());
    const RECT r = CanvasRect(page);
    for (int dx = -reach; dx <= reach; dx++)
        for (int dy = -reach; dy <= reach; dy++) {
            const int x = p.x + dx - r.left, y = p.y + dy - r.top;
            if (blue ? Blue(c, x, y) : Dark(c, x, y)) return true;
        }
    return false;
}

// Escape taken by the program.
void Escape(PageRun& page)
{
    planner::Keys({VK_ESCAPE});
    planner::Answers(page.Run().Window());
}

// The picture of the window kept once the program has answered and the picture has settled.
void Shot(HWND window, const std::string& name)
{
    planner::Answers(window);
    planner::Still(window);
    Keep(window, name);
}

void Line(PageRun& page, POINT a, POINT b)
{
    page.Pick("Line");
    planner::PointTo(a.x, a.y);
    planner::ClickAt(a);
    planner::PointTo(b.x, b.y);
    planner::ClickAt(b);
    Escape(page);
}

void Aids(const Language& language)
{
    const std::string name = language.name;
    const bool german = name == "german";
    const fs::path saved = kArtifacts / ("spdaids-" + name + ".zr");
    {
        PageRun page(language);
        ASSERT_TRUE(page.Open());
        const POINT nowhere = page.At(700, 420);

        // 0. The surface entry's tip: what it does, then the new surfaces' thickness (1 mm unless
        // the defaults say else) and elevation.
        const POINT surface = page.Entries().at("Surface");
        planner::PointTo(surface.x, surface.y);
        const std::string info = german ? "F\xfcllt einen geschlossenen Bereich des Plans"
                                        : "Fills a closed region of the plan";
        std::string tip;
        EXPECT_TRUE(WaitUntil([&] { return (tip = TipText()).rfind(info, 0) == 0; }))
            << "the surface entry's tip: " << tip;
        EXPECT_EQ(Millimetres(tip, german ? "Dicke" : "Thickness", german), 1) << tip;
        EXPECT_EQ(Millimetres(tip, german ? "Erh\xf6hung" : "Elevation", german), 0) << tip;
        Keep(page.Run().Window(), "aids-surface-tip-" + name);
        planner::PointTo(nowhere.x, nowhere.y);

        // 1. Two walls meeting at a corner: 300 pixels along, then 200 up; the first's length tells
        // the drawing's scale.
        POINT a = page.At(120, 330), corner = POINT {a.x + 300, a.y};
        const POINT top = POINT {corner.x, corner.y - 200};
        Line(page, a, corner);
        Line(page, corner, top);
        planner::ClickAt(nowhere);
        const std::string wall = TipAfterClick(POINT {a.x + 100, a.y}, language.length);
        const double length = Millimetres(wall, language.length, german);
        ASSERT_GT(length, 0) << wall;
        const double mmPerPx = length / 300;
        auto px = [&](double mm) { return int(std::lround(mm / mmPerPx)); };
        planner::ClickAt(nowhere);

        // 2. The doubler: the first wall picked, 300 mm typed, the pointer below the wall and an
        // arrow key turning the copy above it; the click places it.
        page.Pick("Doubler");
        const POINT pick = POINT {a.x + 100, a.y};
        planner::PointTo(pick.x, pick.y + 1);
        planner::ClickAt(POINT {pick.x, pick.y + 1});
        const POINT below = POINT {a.x + 150, a.y + 60};
        planner::PointTo(below.x, below.y);
        PageRun::Type("300");
        planner::PointTo(below.x + 2, below.y);
        Shot(page.Run().Window(), "aids-doubler-below-" + name);
        planner::Keys({VK_UP});
        planner::Answers(page.Run().Window());
        planner::PointTo(below.x, below.y);
        Shot(page.Run().Window(), "aids-doubler-flipped-" + name);
        planner::ClickAt(below);
        planner::PointTo(nowhere.x, nowhere.y);
        Escape(page);
        EXPECT_TRUE(WaitUntil([&] {
            return InkNear(page, POINT {a.x + 60, a.y - px(300)});
        })) << "the copy above the wall";
        Shot(page.Run().Window(), "aids-doubled-" + name);
        EXPECT_FALSE(InkNear(page, POINT {a.x + 60, a.y + px(300)})) << "a copy below the wall";
        const std::string copy = TipAfterClick(POINT {a.x + 60, a.y - px(300)}, language.length);
        EXPECT_NEAR(Millimetres(copy, language.length, german), length, 0.5) << copy;
        planner::ClickAt(nowhere);

        // 3. The house page: a border on each wall, laid inside the corner by one click each; then
        // a point grid of 2 x 1 m in three clicks inside the corner, clear of the walls.
        const RECT before = CanvasRect(page);
        ASSERT_TRUE(page.OpenHouse());
        planner::Answers(page.Run().Window());
        // The house page is wider: the drawing moves with the canvas's left edge.
        const int shift = CanvasRect(page).left - before.left;
        a.x += shift;
        corner.x += shift;
        page.Pick("Border");
        planner::PointTo(a.x + 200, a.y - 1);
        planner::ClickAt(POINT {a.x + 200, a.y - 1});
        planner::PointTo(nowhere.x, nowhere.y);
        Escape(page);
        page.Pick("Border");
        planner::PointTo(corner.x - 1, corner.y - 100);
        planner::ClickAt(POINT {corner.x - 1, corner.y - 100});
        planner::PointTo(nowhere.x, nowhere.y);
        Escape(page);
        Keep(page.Run().Window(), "aids-borders-" + name);
        page.Pick("ReferencePointGrid");
        POINT g = POINT {a.x + 30, a.y - 200};
        for (POINT q : {g, POINT {g.x + px(2500), g.y}, POINT {g.x + px(2500), g.y + px(1500)}}) {
            planner::PointTo(q.x, q.y);
            planner::ClickAt(q);
        }
        planner::PointTo(nowhere.x, nowhere.y);
        Escape(page);
        EXPECT_TRUE(WaitUntil([&] {
            return InkNear(page, POINT {g.x + px(1000), g.y + px(1000)}, 3, true);
        })) << "a dot of the grid";
        Shot(page.Run().Window(), "aids-grid-" + name);

        // 4. Back on the superdraw page, a line from beside one dot to beside another: its ends
        // catch onto the dots (the reader finds them there).
        const RECT house = CanvasRect(page);
        ASSERT_TRUE(page.Open());
        planner::Answers(page.Run().Window());
        g.x += CanvasRect(page).left - house.left;
        const double dot = 1000 / mmPerPx;
        const POINT d1 = POINT {g.x + int(std::lround(dot)), g.y};
        const POINT d2 = POINT {g.x + int(std::lround(2 * dot)), g.y + int(std::lround(dot))};
        Line(page, POINT {d1.x + 2, d1.y + 2}, POINT {d2.x - 2, d2.y + 2});
        Shot(page.Run().Window(), "aids-grid-snapped-" + name);

        // The reader's counts: the two walls, the copy and the line on the dots, a border on each
        // wall, the grid, and none of the tools left behind.
        fs::create_directories(kArtifacts);
        for (const char* kept : {"spdaids-", "spdaids-resaved-"}) {
            std::ofstream expected(kArtifacts / (kept + name + ".expected"));
            for (const char* row : {"4 Line", "2 BorderLine", "0 BorderArc", "1 ReferencePointGrid",
                                    "0 Doubler", "0 Border"})
                expected << row << "\n";
        }
        ASSERT_TRUE(page.SaveAs(saved));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }

    // Opened and saved again.
    PageRun again(
        language, harness::Edition::Design,
        {harness::ToWinPath(fs::absolute(kArtifacts / ("spdaids-" + name + ".zr")).string())});
    ASSERT_TRUE(again.Open());
    Shot(again.Run().Window(), "aids-reopened-" + name);
    ASSERT_TRUE(again.SaveAs(kArtifacts / ("spdaids-resaved-" + name + ".zr")));
    EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
}

// A border's page of the property window: a wall drawn, a border laid on it from the house page,
// the window opened and the border taken by a click; "Baseboard" is unticked on the border page,
// OK; the saved drawing's border is a cornice only (aidsref.py).
void BorderPage(const Language& language)
{
    const std::string name = language.name;
    const bool german = name == "german";
    PageRun page(language);
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 420);
    POINT a = page.At(150, 300), b = page.At(450, 300);
    Line(page, a, b);
    planner::ClickAt(nowhere);
    const RECT before = CanvasRect(page);
    ASSERT_TRUE(page.OpenHouse());
    planner::Answers(page.Run().Window());
    const int shift = CanvasRect(page).left - before.left;
    a.x += shift;
    b.x += shift;
    page.Pick("Border");
    const POINT lay = POINT {a.x + 150, a.y - 1};
    planner::PointTo(lay.x, lay.y);
    planner::ClickAt(lay);
    planner::PointTo(nowhere.x, nowhere.y);
    Escape(page);
    Shot(page.Run().Window(), "aids-border-laid-" + name);
    // The window opened by a double click on the wall and its border (the second click of it
    // goes on to the shape under the first); then, the window open, a fresh click takes the
    // border on top and the window follows it with the border page.
    const POINT on = POINT {a.x + 100, a.y};
    planner::PointTo(on.x, on.y);
    harness::MouseClickAt(on.x, on.y);
    harness::MouseClickAt(on.x, on.y);
    planner::WaitForRelease(on);
    HWND settings =
        WaitForShownPopup(page.Run().Process().pid, german ? "Einstellungen" : "Settings", 10000);
    ASSERT_NE(settings, nullptr) << "no property window";
    HWND tabs = harness::FindChild(settings, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    planner::ClickAt(nowhere);
    planner::Answers(page.Run().Window());
    planner::ClickAt(on);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) == 3; }, 3000))
        << "the window does not show the border's three pages";
    Keep(settings, "aids-border-window-" + name);
    Keep(page.Run().Window(), "aids-border-alone-" + name);
    ASSERT_TRUE(spddialog::ChooseTab(tabs, german ? "Bord\xfcre" : "Border")) << "no border page";
    const char* baseboard = german ? "Sockelleiste" : "Baseboard";
    HWND box = harness::VisibleWithText(settings, "Button", baseboard);
    HWND cornice =
        harness::VisibleWithText(settings, "Button", german ? "Deckenleiste" : "Cornice");
    ASSERT_TRUE(box && cornice) << "no check boxes";
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "a new border is both";
    EXPECT_EQ(SendMessageA(cornice, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(spddialog::Click(settings, baseboard));
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Keep(settings, "aids-border-page-" + name);
    ASSERT_TRUE(spddialog::Click(settings, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(settings); }, 3000));
    planner::ClickAt(nowhere);
    ASSERT_TRUE(page.SaveAs(kArtifacts / ("spdborderpage-" + name + ".zr")));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

// The full edition's View menu: "Drawing help" off hides a point grid drawn from the house page,
// on shows it again.
void GridFollowsTheDrawingHelp(const Language& language)
{
    const std::string name = language.name;
    const bool german = name == "german";
    PageRun page(language, harness::Edition::Full);
    ASSERT_TRUE(page.Open());
    ASSERT_TRUE(page.OpenHouse());
    planner::Answers(page.Run().Window());
    const POINT nowhere = page.At(700, 420);
    page.Pick("ReferencePointGrid");
    const POINT g = page.At(150, 150);
    for (POINT q : {g, POINT {g.x + 300, g.y}, POINT {g.x + 300, g.y + 200}}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    Escape(page);
    // The grid's origin is a dot.
    ASSERT_TRUE(WaitUntil([&] { return InkNear(page, g, 3, true); }, 3000)) << "no grid drawn";
    // German has two menus of the letter A ("Anordnen", "Ansicht"): right on to the one that
    // holds the entry.
    const std::string item = german ? "Zeichen&hilfen" : "Drawing &help";
    auto drawingHelp = [&] {
        page.Run().Focus();
        if (!page.Run().OpenMenu(german ? 'A' : 'V')) return false;
        for (int i = 0; i < 6; i++) {
            harness::Spied shown;
            if (!harness::Spy(page.Run().Window(), &shown)) return false;
            const std::vector<std::string> texts = harness::MenuTexts(shown.popup);
            if (std::find(texts.begin(), texts.end(), item) != texts.end()) break;
            Press(VK_RIGHT);
            // On once the next menu shows.
            WaitUntil(
                [&] {
                    harness::Spied next;
                    return harness::Spy(page.Run().Window(), &next) &&
                           harness::MenuTexts(next.popup) != texts;
                },
                3000);
        }
        return Choose(page.Run(), item);
    };
    ASSERT_TRUE(drawingHelp());
    EXPECT_TRUE(WaitUntil([&] { return !InkNear(page, g, 3, true); }, 3000))
        << "the grid shows without the drawing help";
    Keep(page.Run().Window(), "aids-grid-hidden-" + name);
    ASSERT_TRUE(drawingHelp());
    EXPECT_TRUE(WaitUntil([&] { return InkNear(page, g, 3, true); }, 3000))
        << "the grid back with the drawing help";
}

// In developer mode: a sloping surface in four clicks, its set-up dialog opened by a double click
// on it, 1200 mm typed for side 1 and 60 m for side 2 (shown as the 50 m limit once the field
// takes it), Apply, OK; the saved drawing's value read by slopingref.py.
void Sloping(const Language& language)
{
    const std::string name = language.name;
    const bool german = name == "german";
    PageRun page(language, harness::Edition::Design, {"dev"});
    ASSERT_TRUE(page.Open());
    const POINT nowhere = page.At(700, 420);
    const POINT c = page.At(200, 200);
    // The developer's window that opens with the program dragged off the points of the plan
    // clicked, as the developer does: it stays in front of the plan.
    ASSERT_TRUE(planner::DragPopupsOffPoints(
        page.Run().Process().pid,
        {c, POINT {c.x + 200, c.y}, POINT {c.x + 200, c.y + 120}, POINT {c.x, c.y + 120}, nowhere}))
        << "the developer's window stays over the plan";
    page.Pick("SlopingSurface");
    for (POINT q :
         {c, POINT {c.x + 200, c.y}, POINT {c.x + 200, c.y + 120}, POINT {c.x, c.y + 120}}) {
        planner::PointTo(q.x, q.y);
        planner::ClickAt(q);
    }
    planner::PointTo(nowhere.x, nowhere.y);
    Escape(page);
    Shot(page.Run().Window(), "aids-sloping-" + name);
    const POINT inside = POINT {c.x + 100, c.y + 60};
    planner::ClickAt(inside);
    harness::MouseClickAt(inside.x, inside.y);
    harness::MouseClickAt(inside.x, inside.y);
    const char* title = german ? "Schr\xe4ge Fl\xe4"
                                 "che"
                               : "Sloping surface";
    HWND dialog = WaitForShownPopup(page.Run().Process().pid, title, 10000);
    ASSERT_NE(dialog, nullptr) << "no set-up dialog";
    std::vector<HWND> fields = spddialog::Shown(dialog, "Edit");
    ASSERT_EQ(fields.size(), 2u);
    spddialog::TypeInto(fields[0], "1200");
    planner::Keys({VK_TAB});
    spddialog::TypeInto(fields[1], "60000");
    planner::Keys({VK_TAB});
    // The field shows the limit once it has taken the value.
    std::string shown;
    WaitUntil([&] {
        char text[64] = "";
        SendMessageA(fields[1], WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        shown = text;
        return shown.find(german ? "50.000" : "50000") != std::string::npos;
    });
    Shot(dialog, "aids-sloping-dialog-" + name);
    EXPECT_NE(shown.find(german ? "50.000" : "50000"), std::string::npos) << shown;
    ASSERT_TRUE(spddialog::Click(dialog, german ? "\xdc"
                                                  "bernehmen"
                                                : "Apply"));
    ASSERT_TRUE(spddialog::Click(dialog, "OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 3000));
    planner::ClickAt(nowhere);
    ASSERT_TRUE(page.SaveAs(kArtifacts / ("spdsloping-" + name + ".zr")));
    EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
}

// The sample room opened from a copy of the shipped file: its bottom wall picked with the
// doubler, 300 mm typed, the copy put inside the room; saved, opened again and saved once more.
// spdaids_room_check.py finds one line more than in the sample, 0.3 m inside the bottom wall and
// as long, in both saved files.
void SampleRoom(const Language& language)
{
    const std::string name = language.name;
    const bool german = name == "german";
    fs::create_directories(kArtifacts);
    const fs::path room = kArtifacts / ("aids-room-" + name + ".zr");
    fs::remove(room);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" /
                      "measured-room.zr",
                  room);
    fs::permissions(room, fs::perms::owner_write, fs::perm_options::add);
    const fs::path saved = kArtifacts / ("aids-room-doubled-" + name + ".zr");
    {
        PageRun page(language, harness::Edition::Design,
                     {harness::ToWinPath(fs::absolute(room).string())});
        ASSERT_TRUE(page.Open());
        planner::Answers(page.Run().Window());
        harness::Spied opened;
        harness::Spy(page.Run().Window(), &opened);
        // The whole room in view, once the status bar tells the new scale.
        ASSERT_TRUE(mainwin::ChooseMenuEntry(page.Run().Process(), page.Run().Window(),
                                             german ? "&Ma\337stab" : "Sca&le",
                                             german ? "&Ganze Zeichnung" : "&Whole drawing"));
        WaitUntil([&] {
            harness::Spied now;
            return harness::Spy(page.Run().Window(), &now) && now.status != opened.status;
        });
        Shot(page.Run().Window(), "aids-room-opened-" + name);
        // The room's wall opposite its chain, where the whole drawing stands beside each
        // language's toolbox (the window's pixels): 2.5 m along it, and 40 pixels inside.
        RECT w {};
        GetWindowRect(page.Run().Window(), &w);
        const POINT wall =
            german ? POINT {w.left + 786, w.top + 456} : POINT {w.left + 664, w.top + 452};
        const POINT inside = POINT {wall.x + 10, wall.y - 40};
        const POINT nowhere = POINT {w.left + 1100, w.top + 800};
        page.Pick("Doubler");
        for (int dx : {-20, -10, 0}) planner::PointTo(wall.x + dx, wall.y + 1);
        Shot(page.Run().Window(), "aids-room-doubler-picking-" + name);
        planner::ClickAt(POINT {wall.x, wall.y + 1});
        planner::Answers(page.Run().Window());
        planner::PointTo(inside.x, inside.y);
        PageRun::Type("300");
        planner::PointTo(inside.x + 2, inside.y);
        Shot(page.Run().Window(), "aids-room-doubler-" + name);
        planner::ClickAt(inside);
        planner::PointTo(nowhere.x, nowhere.y);
        Escape(page);
        Shot(page.Run().Window(), "aids-room-doubled-" + name);
        ASSERT_TRUE(page.SaveAs(saved));
        EXPECT_EQ(harness::CloseAndWait(page.Run().Process(), page.Run().Window()), 0u);
    }
    PageRun again(language, harness::Edition::Design,
                  {harness::ToWinPath(fs::absolute(saved).string())});
    ASSERT_TRUE(again.Open());
    Shot(again.Run().Window(), "aids-room-reopened-" + name);
    ASSERT_TRUE(again.SaveAs(kArtifacts / ("aids-room-resaved-" + name + ".zr")));
    EXPECT_EQ(harness::CloseAndWait(again.Run().Process(), again.Run().Window()), 0u);
}

}  // namespace

TEST(SpdAidsE2E, DoublerBordersAndGridInEnglish) { Aids(kEnglish); }
TEST(SpdAidsE2E, DoublerBordersAndGridInGerman) { Aids(kGerman); }
TEST(SpdAidsE2E, BaseboardUntickedOnTheBorderPageInEnglish) { BorderPage(kEnglish); }
TEST(SpdAidsE2E, BaseboardUntickedOnTheBorderPageInGerman) { BorderPage(kGerman); }
TEST(SpdAidsE2E, TheGridFollowsTheDrawingHelpInEnglish) { GridFollowsTheDrawingHelp(kEnglish); }
TEST(SpdAidsE2E, TheGridFollowsTheDrawingHelpInGerman) { GridFollowsTheDrawingHelp(kGerman); }
TEST(SpdAidsE2E, TheSampleRoomsWallDoubledInEnglish) { SampleRoom(kEnglish); }
TEST(SpdAidsE2E, TheSampleRoomsWallDoubledInGerman) { SampleRoom(kGerman); }
TEST(SpdAidsE2E, SlopingSurfaceHeightsInDeveloperModeInEnglish) { Sloping(kEnglish); }
TEST(SpdAidsE2E, SlopingSurfaceHeightsInDeveloperModeInGerman) { Sloping(kGerman); }

}  // namespace spdaids
