// A plan of many runs of the main series in the planner probe started with the shipped
// configuration and the Arrange menu with the strip's arranging buttons, driven by pointer and
// keyboard as its user drives it:
// - two runs and their elevations chosen with the strip's rectangle are copied with Ctrl+C:
//   Edit > Paste is offered, and Ctrl+V adds both runs, each pasted section with an elevation
//   of its own, none on top of another;
// - the same two runs replicated as a whole, each copy with its elevations;
// - a run of three sections replicated from Arrange > Replicate..., the count typed into the
//   dialog (its total length follows the count): each copy's elevation stands beside its own
//   run, as the first run's does;
// - the arrangements' dialog of the arrangement page worked by the keyboard alone: Down chooses
//   in the list that has the focus, Tab goes to the next list, Enter takes the arrangement
//   chosen, whose name the page then shows under its title, and Escape closes the dialog;
// - Ctrl+S after a click into the toolbox asks where to save the new drawing, as it does from
//   the drawing;
// - the shipped arrangement let go in the drawing leaves no copy of its elevation behind, nor a
//   speck of its labels: the screen shows what Edit > Redraw draws.
// Pictures go to artifacts/q5many.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/q5plan.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
using namespace quotation;
using namespace q5e2e;
using namespace q5plan;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/q5many");

class Q5ManyE2E : public Planning {
protected:
    void SetUp() override
    {
        artifacts = kArtifacts;
        fs::create_directories(kArtifacts);
    }

    // The strip button's screen centre, from the probe's strip.txt.
    static POINT StripButton(Quotation& q, const std::string& name)
    {
        POINT found {0, 0};
        const bool listed = WaitUntil([&] {
            std::istringstream in(
                harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\strip.txt"));
            std::string n;
            long x = 0, y = 0;
            while (in >> n >> x >> y)
                if (n == name) {
                    found = POINT {x, y};
                    return true;
                }
            return false;
        });
        if (!listed) ADD_FAILURE() << "no strip button " << name;
        return found;
    }

    // A run of sections dropped one after the other from the point, left to right.
    static std::vector<Object> DropRun(Quotation& q, const Page& shelves, POINT at, size_t n)
    {
        std::vector<Object> all;
        const size_t before =
            Named(Objects(harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\q5.txt")),
                  "Q5Shelf")
                .size();
        for (size_t k = 0; k < n; ++k) {
            Drop(q, shelves, "Q5Shelf", at);
            all = WaitFor(q, [&](const std::vector<Object>& a) {
                return Named(a, "Q5Shelf").size() == before + k + 1;
            });
            if (::testing::Test::HasFailure()) return all;
            // The next at the free end of the one just dropped: the rightmost of the new ones.
            int last = -1;
            for (int i : Named(all, "Q5Shelf"))
                if (std::abs(all[size_t(i)].leftEnd.y - at.y) < 40 &&
                    (last < 0 || all[size_t(i)].x > all[size_t(last)].x))
                    last = i;
            if (last >= 0) at = all[size_t(last)].rightEnd;
        }
        return all;
    }

    // Two runs put down side by side (two sections and one), then everything, their elevations
    // too, chosen with the strip's rectangle.
    static void ChooseTwoRunsByTheRectangle(Quotation& q, HWND toolbox)
    {
        const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
        q.Run().Focus();
        DropRun(q, shelves, Free(q, 0.3, 0.15), 2);
        if (::testing::Test::HasFailure()) return;
        DropRun(q, shelves, Free(q, 0.75, 0.15), 1);
        if (::testing::Test::HasFailure()) return;
        std::vector<Object> all = WaitFor(q, [](const std::vector<Object>& a) {
            return Named(a, "Q5Shelf").size() == 3 && ElevationOffsets(a).size() == 3;
        });
        if (::testing::Test::HasFailure()) return;
        // Everything drawn inside the rectangle, with room round it; the toolbox is left of it.
        RECT around {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (const Object& o : all) {
            around.left = std::min(around.left, o.box.left);
            around.top = std::min(around.top, o.box.top);
            around.right = std::max(around.right, o.box.right);
            around.bottom = std::max(around.bottom, o.box.bottom);
        }
        Shot(q.Run().Canvas(), "two-runs");
        planner::ClickAt(StripButton(q, "InfoMultiSelectRectButton"));
        const POINT edge = Free(q, 0, 0);
        ASSERT_GT(around.left - 12, edge.x) << "the runs lie under the toolbox";
        planner::DragFromTo(OnScreen(q, {around.left - 12, around.top - 12}),
                            OnScreen(q, {around.right + 12, around.bottom + 12}));
        WaitFor(q, [](const std::vector<Object>& a) {
            return std::count_if(a.begin(), a.end(), [](const Object& o) { return o.chosen; }) >= 3;
        });
    }

    // Arrange > Replicate... opened from the menu by the keyboard; null when it did not open.
    static HWND OpenReplicate(Quotation& q)
    {
        EXPECT_TRUE(
            ChooseMenuEntry(q.Run().Process(), q.Run().Window(), "&Arrange", "Re&plicate..."));
        HWND dialog = WaitForShownPopup(q.Run().Process().pid, "Replicate");
        EXPECT_NE(dialog, nullptr) << "Arrange > Replicate... opened no dialog";
        return dialog;
    }

    // The count, the lowest field of the dialog's Line page, clicked and typed into.
    static HWND TypeCount(HWND dialog, WORD digit)
    {
        std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
        if (edits.empty()) return nullptr;
        HWND count = *std::max_element(edits.begin(), edits.end(), [](HWND a, HWND b) {
            RECT ra {}, rb {};
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.top < rb.top;
        });
        harness::MouseClickCentre(count);
        SendMessageA(count, EM_SETSEL, 0, -1);
        planner::Keys({digit});
        return count;
    }

    // The menu of the bar opened by the keyboard (File, then the arrows to it) and the entry's
    // state read; the menus closed again. False when the menu lists no such entry.
    static bool EntryGreyed(Quotation& q, const std::string& menu, const std::string& entry,
                            bool* greyed)
    {
        q.Run().Focus();
        AltLetter('F');
        if (!WaitForPopupMenu(q.Run().Process().pid, 3000)) return false;
        bool found = false;
        for (int step = 0; step < 12 && !found; ++step) {
            harness::Spied shown;
            if (!harness::Spy(q.Run().Window(), &shown)) break;
            bool there = false;
            for (const harness::SpiedMenuItem& item : shown.bar)
                there = there || (item.highlighted && item.text == menu);
            if (there)
                for (const harness::SpiedMenuItem& item : shown.popup)
                    if (item.text == entry) {
                        *greyed = item.grayed;
                        found = true;
                    }
            if (!found) {
                Press(VK_RIGHT);
                Sleep(200);
            }
        }
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        WaitUntil([&] { return !WaitForPopupMenu(q.Run().Process().pid, 0); }, 3000);
        return found;
    }

    // Each section's elevation: its offset from the section, by section.
    static std::vector<std::pair<int, POINT>> ElevationOffsets(const std::vector<Object>& all)
    {
        std::vector<std::pair<int, POINT>> out;
        for (int i : Named(all, "Q5Shelf")) {
            const int e = Elevation(all, i);
            if (e < 0) continue;
            // In millimetres of the model: the elevation's box also holds the depth drawn.
            const Object &s = all[size_t(i)], &v = all[size_t(e)];
            out.push_back({i, POINT {LONG(std::lround((v.x - s.x) * 1000)),
                                     LONG(std::lround((v.y - s.y) * 1000))}});
        }
        return out;
    }

    // The number of different places the elevations' boxes stand at.
    static size_t ElevationPlaces(const std::vector<Object>& all)
    {
        std::set<std::pair<long, long>> places;
        for (int i : Named(all, "Q5Shelf"))
            if (const int e = Elevation(all, i); e >= 0)
                places.insert(
                    {std::lround(all[size_t(e)].x * 1000), std::lround(all[size_t(e)].y * 1000)});
        return places.size();
    }
};

// Two runs and their elevations chosen with the rectangle, copied with Ctrl+C and pasted with
// Ctrl+V: before, Paste stayed greyed and nothing was said.
TEST_F(Q5ManyE2E, TwoRunsChosenByTheRectangleAreCopiedAndPastedWithTheirElevations)
{
    Quotation q({"q5", "report", "arrange"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    ChooseTwoRunsByTheRectangle(q, toolbox);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "copy-chosen");
    planner::Keys({VK_CONTROL, 'C'});
    bool greyed = true;
    ASSERT_TRUE(
        WaitUntil([&] { return EntryGreyed(q, "&Edit", "&Paste", &greyed) && !greyed; }, 15000))
        << "Edit > Paste is still greyed after Ctrl+C";
    planner::Keys({VK_CONTROL, 'V'});
    std::string report;
    const std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            return Named(a, "Q5Shelf").size() == 6 && ElevationOffsets(a).size() == 6;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    Shot(q.Run().Canvas(), "copy-pasted");
    EXPECT_EQ(ElevationPlaces(all), 6u) << "elevations on top of each other:\n" << report;
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// The same two runs replicated once to the right as a whole: before, Replicate refused them
// ("refers to another object that is not copied") while each run alone replicated.
TEST_F(Q5ManyE2E, TwoRunsChosenByTheRectangleAreReplicatedWithTheirElevations)
{
    Quotation q({"q5", "report", "arrange"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    ChooseTwoRunsByTheRectangle(q, toolbox);
    ASSERT_FALSE(HasFailure());
    HWND dialog = OpenReplicate(q);
    ASSERT_NE(dialog, nullptr);
    HWND count = TypeCount(dialog, '2');
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(count) == "2"; }));
    Shot(dialog, "row-replicate-dialog");
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "OK"));
    const bool closed = WaitUntil([&] { return !IsWindowVisible(dialog); });
    if (!closed) Shot(q.Run().Window(), "row-replicate-open");
    ASSERT_TRUE(closed) << "OK left the dialog open";
    std::string report;
    const std::vector<Object> all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            return Named(a, "Q5Shelf").size() == 6 && ElevationOffsets(a).size() == 6;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    planner::Answers(q.Run().Window());
    Shot(q.Run().Canvas(), "row-replicated");
    EXPECT_EQ(ElevationPlaces(all), 6u) << "elevations on top of each other:\n" << report;
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// A run of three sections replicated twice to the right: every copy's elevation stands where
// the first run's stands against its run. Before, the copies' elevations lay in one pile.
TEST_F(Q5ManyE2E, AReplicatedRunsCopiesEachKeepTheirElevationBesideThem)
{
    Quotation q({"q5", "report", "arrange"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    q.Run().Focus();
    DropRun(q, shelves, Free(q, 0.1, 0.15), 3);
    ASSERT_FALSE(HasFailure());
    std::vector<Object> all = WaitFor(q, [](const std::vector<Object>& a) {
        return Named(a, "Q5Shelf").size() == 3 && ElevationOffsets(a).size() == 3;
    });
    ASSERT_FALSE(HasFailure());
    const std::vector<std::pair<int, POINT>> first = ElevationOffsets(all);
    for (const auto& [section, offset] : first) {
        EXPECT_EQ(offset.x, first[0].second.x) << "the run's elevation is not straight";
        EXPECT_EQ(offset.y, first[0].second.y) << "the run's elevation is not straight";
    }
    const int middle = Named(all, "Q5Shelf")[1];
    planner::ClickAt(OnScreen(q, all[size_t(middle)].Centre()));
    HWND dialog = OpenReplicate(q);
    ASSERT_NE(dialog, nullptr);
    // The count is the lowest field of the Line page; the total length is the field whose
    // value changes with it.
    std::vector<HWND> edits = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_FALSE(edits.empty());
    auto top = [](HWND w) {
        RECT r {};
        GetWindowRect(w, &r);
        return r.top;
    };
    HWND count = *std::max_element(edits.begin(), edits.end(),
                                   [&](HWND a, HWND b) { return top(a) < top(b); });
    auto values = [&] {
        std::vector<double> v;
        for (HWND e : edits) v.push_back(std::atof(harness::FieldText(e).c_str()));
        return v;
    };
    const std::vector<double> five = values();
    ASSERT_EQ(harness::FieldText(count), "5");
    harness::MouseClickCentre(count);
    SendMessageA(count, EM_SETSEL, 0, -1);
    planner::Keys({'3'});
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(count) == "3"; }));
    std::vector<double> three;
    size_t total = edits.size();
    WaitUntil([&] {
        three = values();
        for (size_t k = 0; k < edits.size(); ++k)
            if (edits[k] != count && std::fabs(three[k] - five[k]) > 1e-9) total = k;
        return total < edits.size();
    });
    Shot(dialog, "replicate-dialog");
    ASSERT_LT(total, edits.size()) << "the total length did not follow the count";
    // Two spacings fewer: the difference is twice the distance to the next, an unchanged field.
    bool spacing = false;
    for (size_t k = 0; k < edits.size(); ++k)
        spacing = spacing || (edits[k] != count && k != total && three[k] > 0 &&
                              std::fabs(five[total] - three[total] - 2 * three[k]) < 1e-6);
    EXPECT_TRUE(spacing) << "total " << five[total] << " became " << three[total];
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "OK left the dialog open";
    std::string report;
    all = WaitFor(
        q,
        [](const std::vector<Object>& a) {
            return Named(a, "Q5Shelf").size() == 9 && ElevationOffsets(a).size() == 9;
        },
        &report);
    ASSERT_FALSE(HasFailure());
    planner::Answers(q.Run().Window());
    Shot(q.Run().Canvas(), "replicated");
    EXPECT_EQ(ElevationPlaces(all), 9u) << "elevations on top of each other:\n" << report;
    for (const auto& [section, offset] : ElevationOffsets(all)) {
        EXPECT_LE(std::abs(offset.x - first[0].second.x), 1) << section << "\n" << report;
        EXPECT_LE(std::abs(offset.y - first[0].second.y), 1) << section << "\n" << report;
    }
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// The window that has the keyboard's focus in the process's thread of the window.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus
                                                                              : nullptr;
}

// The arrangements' dialog worked by the keyboard: before, Tab, Down, Enter and Escape did
// nothing in it.
TEST_F(Q5ManyE2E, TheArrangementsDialogIsWorkedByTheKeyboard)
{
    Quotation q({"q5", "DravikQ5Arrangement"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    WaitForPage(q, toolbox, "DravikQ5Arrangement");
    std::vector<HWND> lists;
    HWND dialog = OpenArrangements(q, toolbox, &lists);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_TRUE(WaitUntil([&] { return RowShown(lists[0], 1); })) << "no catalogues listed";
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) == lists[0]; }))
        << "the catalogues' list has not the focus";
    // Down chooses the first catalogue, which lists its drawings; Tab goes to them, Down
    // chooses the first, Enter takes it.
    planner::Keys({VK_DOWN});
    ASSERT_TRUE(WaitUntil([&] { return RowShown(lists[1], 0); })) << "Down chose no catalogue";
    planner::Keys({VK_TAB});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) == lists[1]; }))
        << "Tab did not go to the drawings' list";
    planner::Keys({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) == lists[0]; }))
        << "Shift+Tab did not go back to the catalogues";
    planner::Keys({VK_TAB});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) == lists[1]; }));
    planner::Keys({VK_DOWN});
    planner::Answers(dialog);
    KeepStill(dialog, (kArtifacts / "arrangements-keyboard.bmp").string());
    planner::Keys({VK_RETURN});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "Enter left it open";
    // The page names the arrangement on a line of its own, under the page's title: it was drawn
    // over the title.
    const std::string pagePath = q.Run().Sandbox().UserDataDir() + "\\q5-page.txt";
    auto box = [](const std::string& text, const std::string& name) {
        std::istringstream in(text);
        RECT r {-1, -1, -1, -1};
        for (std::string line; std::getline(in, line);)
            if (line.rfind("labelbox " + name + " ", 0) == 0)
                std::istringstream(line.substr(10 + name.size())) >> r.left >> r.top >> r.right >>
                    r.bottom;
        return r;
    };
    RECT c {};
    GetWindowRect(q.Run().Canvas(), &c);
    int step = 0;
    std::string page;
    EXPECT_TRUE(WaitUntil(
        [&] {
            planner::PointTo(c.right - 30 - ++step % 2 * 10, c.bottom - 30);
            page = harness::ReadTextFile(pagePath);
            return page.find("label ArrangementLabel attic run") != std::string::npos;
        },
        kSlowMs))
        << page;
    const RECT title = box(page, "ArrangementTitleLabel"), name = box(page, "ArrangementLabel");
    ASSERT_GE(title.bottom, 0) << page;
    ASSERT_GE(name.bottom, 0) << page;
    RECT both {};
    EXPECT_FALSE(IntersectRect(&both, &title, &name)) << "the name is drawn over the title\n"
                                                      << page;
    EXPECT_GE(name.top, title.bottom) << page;
    Shot(toolbox, "arrangement-named");
    const std::string prefs = harness::ReadTextFile(q.Run().Sandbox().UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find(Record("DravikMain", "ArrangementsCatalogue", "storage rooms")),
              std::string::npos)
        << prefs;
    EXPECT_NE(prefs.find(Record("DravikMain", "ArrangementsFile", "attic run.zr")),
              std::string::npos)
        << prefs;

    // Opened again, Escape closes it.
    dialog = OpenArrangements(q, toolbox, &lists);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dialog) != nullptr; }));
    planner::Keys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); })) << "Escape left it open";
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// The shipped arrangement chosen before (the user's preferences name it) let go in the drawing:
// the screen then shows what Edit > Redraw draws. Before, a copy of part of the arrangement's
// elevation (two gables) stayed where it was pasted, beside the one drawn where it went.
TEST_F(Q5ManyE2E, ADroppedArrangementLeavesNoCopyOfItsElevationBehind)
{
    Quotation q({"q5", "report"}, "", ShippedConfig(),
                Record("DravikMain", "ArrangementsCatalogue", "storage rooms") + "\r\n" +
                    Record("DravikMain", "ArrangementsFile", "attic run.zr") + "\r\n");
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    WaitForPage(q, toolbox, "DravikQ5Shelves");
    const Page page = Show(q, "DravikQ5Arrangement");
    q.Run().Focus();
    Drop(q, page, "Arrangement", Free(q, 0.45, 0.35));
    if (HasFailure()) return;
    // The arrangement's runs and their elevations stand, their number no longer growing.
    size_t last = 0;
    const std::vector<Object> all = WaitFor(q, [&](const std::vector<Object>& a) {
        const size_t now = Named(a, "Q5Shelf").size();
        const bool settled = now > 0 && now == last && ElevationPlaces(a) > 0;
        last = now;
        return settled;
    });
    if (HasFailure()) return;
    // The pointer away from the drawing's objects, so that nothing shows it hovering.
    RECT c {};
    GetWindowRect(q.Run().Canvas(), &c);
    planner::PointTo(c.right - 20, c.bottom - 20);
    planner::Answers(q.Run().Window());
    const harness::Capture dropped = planner::Still(q.Run().Canvas());
    harness::SaveShot(dropped, (kArtifacts / "arrangement-dropped.bmp").string());
    ASSERT_TRUE(ChooseMenuEntry(q.Run().Process(), q.Run().Window(), "&Edit", "Redra&w"))
        << "no Edit > Redraw; shown: " << harness::Seen(q.Run().Process().pid);
    planner::Answers(q.Run().Window());
    const harness::Capture redrawn = planner::Still(q.Run().Canvas());
    harness::SaveShot(redrawn, (kArtifacts / "arrangement-redrawn.bmp").string());
    ASSERT_EQ(dropped.width, redrawn.width);
    ASSERT_EQ(dropped.height, redrawn.height);
    // An elevation's gable is a line about as tall as the elevation: the shortest elevation's
    // height on screen, from the report.
    LONG tallest = LONG_MAX;
    for (int i : Named(all, "Q5Shelf"))
        if (const int e = Elevation(all, i); e >= 0)
            tallest = std::min(tallest, all[size_t(e)].box.bottom - all[size_t(e)].box.top);
    ASSERT_LT(tallest, LONG_MAX);
    // Ink the redraw does not draw again, as columns of it: a column of such ink as long as half
    // a gable is a line of the elevation left behind.
    auto dark = [](unsigned p) {
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384;
    };
    int longest = 0;
    POINT where {-1, -1}, first {-1, -1};
    size_t stale = 0;
    for (int x = 0; x < dropped.width; x++)
        for (int y = 0, run = 0; y < dropped.height; y++) {
            const size_t k = size_t(y) * dropped.width + x;
            const bool left = dark(dropped.pixels[k]) && !dark(redrawn.pixels[k]);
            if (left && stale == 0) first = POINT {x, y};
            stale += left ? 1 : 0;
            run = left ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                where = POINT {x, y};
            }
        }
    EXPECT_LT(longest, tallest / 2)
        << "after the drop a line of " << longest << " pixels ending at (" << where.x << ", "
        << where.y << ") of the canvas stayed that Edit > Redraw no longer draws (" << stale
        << " such pixels; elevations " << tallest << " pixels tall); pictures "
        << "arrangement-dropped.png and arrangement-redrawn.png in " << kArtifacts.string();
    // Nor a speck of it: the old labels' last pixels stayed, drawn past the box that was erased.
    EXPECT_EQ(stale, 0u) << "after the drop " << stale << " pixels of ink stayed, the first at ("
                         << first.x << ", " << first.y << ") of the canvas, that Edit > Redraw "
                         << "no longer draws; pictures arrangement-dropped.png and "
                         << "arrangement-redrawn.png in " << kArtifacts.string();
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

// The main window's control keys while the toolbox has the keyboard: before, Ctrl+S did nothing
// until a click into the drawing.
TEST_F(Q5ManyE2E, CtrlSAsksWhereToSaveWhileTheToolboxHasTheKeyboard)
{
    Quotation q({"q5"}, "", ShippedConfig());
    ASSERT_TRUE(q.Run().Ready());
    HWND toolbox = planner::Toolbox(q.Run().Window());
    ASSERT_NE(toolbox, nullptr);
    const Page shelves = WaitForPage(q, toolbox, "DravikQ5Shelves");
    // A choice of the page that is chosen already, clicked again: the toolbox has the keyboard.
    POINT chosen {-1, -1};
    for (const auto& [choice, items] : shelves.choices)
        for (const auto& [name, item] : items)
            if (item.selected && item.enabled && chosen.x < 0) chosen = item.at;
    ASSERT_GE(chosen.x, 0) << "no choice chosen on the page";
    planner::ClickAt(chosen);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(q.Run().Window()) == toolbox; }))
        << "the click gave the toolbox no focus";
    planner::Keys({VK_CONTROL, 'S'});
    HWND save = WaitForSystemDialog(q.Run().Process().pid, [](HWND d) {
        return harness::WindowText(d).find("Save") != std::string::npos;
    });
    ASSERT_NE(save, nullptr) << "Ctrl+S opened no save dialog";
    KeepStill(save, (kArtifacts / "toolbox-ctrl-s.bmp").string());
    ASSERT_TRUE(harness::ClickButton(save, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(save) || !IsWindowVisible(save); }));
    EXPECT_EQ(planner::CloseWithoutSaving(q.Run().Process(), q.Run().Window()), 0u);
}

}  // namespace
