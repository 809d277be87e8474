// The Lights page of the shipped programs. The full edition in English, a price list chosen: the
// plain light on the standard page, the Lights page with its captions, two saucers (one on a box
// that serves as table) and an uplighter placed from it. The render setup's photo with the lamps
// shows the saucer's pool of light on the table (ImageMagick against the photo without them); a
// double click on the lamp opens the light dialog, Red, 100 and "All" with OK change it, the dialog
// opened again shows them, one Ctrl+Z takes them back and the photo again equals the one before.
// The lamps set red once more and a chandelier from the ceiling section whose light is set 2.4 m
// high, two spot racks joined with three spots that slide apart and share the height 2.4 m typed
// for one, and a louvre fitting lengthened by its handle, are saved and opened again unchanged;
// a Kelmar stand and two cylinders from the free-standing series' page join them; with the price
// shown, the calculation then lists each lamp with its price (the saucers on one line, quantity
// 2) and the free-standing products at the chosen list's prices, and the status bar shows its
// total. A box set under the middle spot and one under the louvre fitting, a camera aimed at
// each: the photo with the lamp's kind at 4000 shows its light on the box against the photo
// with it at 5.
// Dravik Design: a room of four walls, two wall shells let go beside two walls at a right angle
// lie on them; two racks joined, three spots sliding apart and sharing a height typed for one, a
// louvre fitting stretched; with a sink and a corner cabinet taken to its end, whose outer twin
// shows behind the run's line and is let go there, the plan is saved and opened again, and the
// calculation lists them; the full edition photographs that plan;
// the sample kitchen opened, its handles set to knobs for the whole drawing in the Material
// dialog, and taken back with one undo; the hob chosen for the door cabinet, the dialog greyed
// for the room's outline; a refrigerator and a dishwasher placed from the page and listed in
// the calculation at the chosen list's prices; the kitchen saved and opened again with its hob
// and its total; the dialog, moved and left open, shown again in German at its place, painted,
// once German is chosen in the control panel.
// Dravik Design in German: the page "Leuchten" with the captions of its sections. The Kitchen page
// in both: its fields' labels; in German a sink cabinet placed from it, a hob cabinet that snaps to
// its side and a wall cabinet over them, a spot and a light bar on its front, which go with it when
// it is deleted and come back with it on undo; the sink's Material dialog in German; a corner
// cabinet that turns into its outer twin behind the run's line and is let go there, and moves
// along when the hob beside it is stretched.
// Pictures go to artifacts/lamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/inproc.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

using plankit::Added;
using plankit::Choose;
using plankit::ComboText;
using plankit::ComboWith;
using plankit::EditBeside;

const fs::path kArtifacts = fs::absolute("artifacts/lamps");

// The entry let go at the point, the windows standing there (the camera preview a render left
// open) first dragged out of the way as the user does: in front of the plan they take the drop.
void Drop(shipped::Run& run, POINT entry, POINT at)
{
    EXPECT_TRUE(planner::DragPopupsOffPoints(run.Process().pid, {at}))
        << "a window stays over the plan at " << at.x << "," << at.y;
    plankit::Drop(run, entry, at);
}

// A loaded machine only takes longer: the scenarios' waits are this long.
constexpr DWORD kLong = 60000;

// The canvas's picture once the program has answered and its paint has settled.
harness::Capture Settled(HWND window, HWND canvas)
{
    planner::Answers(window, kLong);
    return planner::Still(canvas, kLong);
}

// The box (screen) of what the plan shows changed since the picture, once two measures of the
// settled plan agree and, when given, it is no longer the box the plan showed before the last
// step (a loaded machine paints late); the last measure after the time.
RECT AddedNow(HWND window, HWND canvas, const harness::Capture& before, const RECT& plan,
              const RECT* was = nullptr)
{
    RECT added {}, last {-1, -1, -1, -1};
    WaitUntil(
        [&] {
            Settled(window, canvas);
            added = Added(canvas, before, plan);
            const bool same = EqualRect(&added, &last) != 0;
            last = added;
            return same && added.right > added.left && (!was || !EqualRect(&added, was));
        },
        kLong);
    return added;
}
RECT AddedNow(shipped::Run& run, const harness::Capture& before, const RECT& plan,
              const RECT* was = nullptr)
{
    return AddedNow(run.Window(), run.Canvas(), before, plan, was);
}

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, fs::path("artifacts/lamps") / (name + ".bmp"));
}

// The price list of that code chosen in the calculation's price-list dialog, as a new user does
// before the list shows prices.
void ChooseList(shipped::Run& run, const std::string& code, shipped::PriceLists* read = nullptr)
{
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_EQ(lists.label.count(code), 1u) << "the installed pricelists.db holds no " << code;
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, code));
    if (read) *read = lists;
}

// The light dialog of a double click on the lamp.
HWND OpenDialog(shipped::Run& run, POINT lamp)
{
    const RECT plan = run.Plan();
    EXPECT_TRUE(planner::DragPopupsOffPoints(run.Process().pid,
                                             {lamp, POINT {plan.right - 10, plan.bottom - 10}}))
        << "a window stays over the lamp at " << lamp.x << "," << lamp.y;
    return shipped::DoubleClickFor(run, lamp, "Light settings", 8000);
}

void Close(HWND dialog)
{
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(dialog); });
}

// The render setup's photo saved under the name in the artifacts: the file, or an empty path.
fs::path Photo(shipped::Run& run, HWND setup, const std::string& name)
{
    return shipped::SavePhoto(run, setup, kArtifacts / (name + ".bmp"));
}

// The same on A6 paper, for a photo read only for its light and colours.
fs::path SmallPhoto(shipped::Run& run, HWND setup, const std::string& name)
{
    return shipped::SaveSmallPhoto(run, setup, kArtifacts / (name + ".bmp"));
}

// The centres (screen) of the spots inside the band of the plan (screen), left to right: each
// spot's bar runs across the rack, a dark column at least the given length; adjacent columns
// are one bar, its middle the spot's centre.
std::vector<POINT> SpotsIn(HWND canvas, const RECT& band, LONG barLength)
{
    RECT window {};
    GetWindowRect(canvas, &window);
    const harness::Capture shot = harness::CaptureWindow(canvas);
    auto dark = [](unsigned c) {
        return ((c >> 16) & 0xff) < 90 && ((c >> 8) & 0xff) < 90 && (c & 0xff) < 90;
    };
    std::vector<POINT> spots;
    LONG runStart = -1, sumY = 0, count = 0;
    for (LONG x = band.left - window.left; x <= band.right - window.left + 1; x++) {
        LONG colY = 0, colN = 0;
        for (LONG y = band.top - window.top; y < band.bottom - window.top; y++)
            if (dark(shot.At(x, y))) colY += y, colN++;
        const bool bar = colN >= barLength;
        if (bar && runStart < 0) runStart = x, sumY = 0, count = 0;
        if (bar) sumY += colY, count += colN;
        if (!bar && runStart >= 0) {
            spots.push_back(
                POINT {window.left + (runStart + x - 1) / 2, window.top + sumY / count});
            runStart = -1;
        }
    }
    return spots;
}

// An edit's text, asked of the control itself (another process's edit keeps it from
// GetWindowText).
std::string FieldText(HWND edit)
{
    char text[100] = "";
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A length as a field shows it ("2.40 m", "240 cm", "2400 mm"), in metres; -1 without a number.
double Metres(const std::string& text)
{
    char* end = nullptr;
    const size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return -1;
    const double value = std::strtod(text.c_str() + first, &end);
    const std::string unit = end ? std::string(end) : "";
    if (unit.find("mm") != std::string::npos) return value / 1000;
    if (unit.find("cm") != std::string::npos) return value / 100;
    return value;
}

// The visible edit just below the label, where the render setup puts the camera's heights.
HWND EditBelow(HWND dialog, const std::string& label)
{
    HWND text = harness::VisibleWithText(dialog, "Static", label);
    if (!text) return nullptr;
    RECT l {};
    GetWindowRect(text, &l);
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        if (std::abs(e.left - l.left) <= 10 && e.top >= l.bottom - 2 && e.top <= l.bottom + 30)
            return edit;
    }
    return nullptr;
}

// A length typed over the field's text in the unit it shows (its number alone), taken with Tab
// as a user's keys are: a text set from outside is no edit and is never taken.
void TypeLength(HWND edit, double metres)
{
    const std::string shown = FieldText(edit);
    const double factor = shown.find("mm") != std::string::npos   ? 1000
                          : shown.find("cm") != std::string::npos ? 100
                                                                  : 1;
    char text[40];
    std::snprintf(text, sizeof text, "%g", metres * factor);
    PostMessageA(edit, EM_SETSEL, 0, -1);
    harness::PostText(edit, text);
    WaitUntil([&] { return FieldText(edit) == text; }, kLong);
    PostMessageA(edit, WM_CHAR, '\t', 0);
    // Taken: the field shows the length anew, with its unit.
    WaitUntil([&] { return FieldText(edit) != text; }, kLong);
}

// The Spot entry on the row of the Spot rack's, right of it.
POINT SpotBeside(shipped::Run& run, POINT rackEntry)
{
    for (const RECT& r : run.Captions("Spot"))
        if (std::abs((r.top + r.bottom) / 2 - rackEntry.y) < 6 && r.left > rackEntry.x + 20)
            return planner::Centre(r);
    return POINT {-1, -1};
}

// The light height (m) the light dialog of the lamp shows; -1 without a dialog or field.
double LightHeightAt(shipped::Run& run, POINT lamp)
{
    HWND shown = OpenDialog(run, lamp);
    EXPECT_NE(shown, nullptr) << "no light dialog for the lamp at " << lamp.x << "," << lamp.y;
    if (!shown) return -1.0;
    HWND field = EditBeside(shown, "Light height");
    const double metres = field ? Metres(FieldText(field)) : -1.0;
    Close(shown);
    return metres;
}

// The light height typed in the lamp's light dialog and taken with OK; the dialog kept as a
// picture under the name.
bool SetLightHeight(shipped::Run& run, POINT lamp, double metres, const std::string& shot)
{
    HWND dialog = OpenDialog(run, lamp);
    EXPECT_NE(dialog, nullptr) << "no light dialog for the lamp at " << lamp.x << "," << lamp.y;
    if (!dialog) return false;
    HWND height = EditBeside(dialog, "Light height");
    EXPECT_NE(height, nullptr) << "the light dialog offers no light height";
    if (!height) return false;
    TypeLength(height, metres);
    Keep(dialog, shot);
    return harness::ClickButton(dialog, "OK") &&
           WaitUntil([&] { return !IsWindowVisible(dialog); });
}

}  // namespace

TEST(LampsE2E, TheFullEditionsLampsLightTheRenderAndAreSetInTheLightDialog)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    shipped::PriceLists lists;
    ASSERT_NO_FATAL_FAILURE(ChooseList(run, "SE27", &lists));
    // The plain light stands in the standard page's 3D section; a box there is the table.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    EXPECT_GE(run.Entry("Light").x, 0) << "the 3D section offers no plain light";
    const POINT boxEntry = run.Entry("Box"), cameraEntry = run.Entry("Camera");
    ASSERT_GE(boxEntry.x, 0) << "the 3D section offers no Box";
    const RECT plan = run.Plan();
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    const POINT tableAt {plan.left + 300, plan.top + 300};
    Drop(run, boxEntry, tableAt);
    const RECT table = Added(run.Canvas(), empty, plan);
    ASSERT_GT(table.right - table.left, 10) << "the box left no mark in the plan";
    const POINT top {(table.left + table.right) / 2, (table.top + table.bottom) / 2};
    // The camera below and right of the table, aimed at it.
    const POINT camera {top.x + 180, top.y + 320};
    shipped::AimCamera(run, cameraEntry, camera, top);
    // The render setup of a double click on the camera's body.
    auto photoFrom = [&](POINT from, POINT at, const std::string& name) {
        HWND setup = shipped::OpenRenderSetup(run, from, at);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        const fs::path file = SmallPhoto(run, setup, name);
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        return file;
    };
    auto photo = [&](const std::string& name) { return photoFrom(camera, top, name); };
    const fs::path dark = photo("render-without-lamps");
    ASSERT_FALSE(dark.empty());

    ASSERT_TRUE(run.ShowPage({"Lights"}, "Uplighter")) << "System > Lights shows no Uplighter";
    for (const char* caption : {"Saucer", "Desk lamp", "Swing", "ZigZag", "Candlestick"})
        EXPECT_FALSE(run.Captions(caption).empty()) << "the page shows no " << caption;
    // The kitchen's candlestick stands in the table lights' row, beside the saucer.
    {
        const std::vector<RECT> candle = run.Captions("Candlestick"),
                                saucer = run.Captions("Saucer");
        ASSERT_EQ(candle.size(), 1u);
        ASSERT_EQ(saucer.size(), 1u);
        EXPECT_NEAR(candle[0].bottom, saucer[0].bottom, 2) << "the candlestick is not in the row";
        EXPECT_GT(candle[0].left, saucer[0].right) << "the candlestick is not beside the saucer";
    }
    Keep(run.Window(), "page-english");
    // The Kitchen page from the same menu: the fields' labels, a height and a depth in each of
    // the three sections.
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"))
        << "System > Kitchen shows no field for the wall cabinets' top";
    EXPECT_EQ(run.Captions("Height").size(), 3u);
    EXPECT_EQ(run.Captions("Depth").size(), 3u);
    Keep(run.Window(), "kitchen-english");
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Uplighter")) << "System > Lights shows no Uplighter";
    const POINT saucer = top, second {plan.left + 120, plan.top + 120},
                uplighter {plan.left + 560, plan.top + 140};
    const POINT saucerEntry = run.Entry("Saucer"), uplighterEntry = run.Entry("Uplighter");
    ASSERT_GE(saucerEntry.x, 0);
    ASSERT_GE(uplighterEntry.x, 0);
    Drop(run, saucerEntry, saucer);
    Drop(run, saucerEntry, second);
    Drop(run, uplighterEntry, uplighter);
    Keep(run.Window(), "placed");
    const fs::path lit = photo("render-with-lamps");
    ASSERT_FALSE(lit.empty());
    // The saucer's light on the table: the largest part the lamps brighten.
    auto brighter = [&](const fs::path& lit, const fs::path& dark, const std::string& report) {
        const std::string pool = unixrun::Run(
            "python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/q5lamps_render_check.py") + " " +
                unixrun::UnixPath(lit) + " " + unixrun::UnixPath(dark),
            kArtifacts / report, 120000);
        EXPECT_NE(pool.find("status 0"), std::string::npos) << pool;
    };
    brighter(lit, dark, "render-check.txt");

    HWND dialog = OpenDialog(run, saucer);
    if (!dialog) {
        std::string titles;
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            titles += "[" + harness::WindowText(w) + (IsWindowVisible(w) ? "+" : "-") + "]";
        Keep(run.Window(), "no-dialog");
        FAIL() << "a double click on the lamp opened no light dialog; popups " << titles << "\n"
               << harness::ReadTextFile(run.Installation().UserDataDir() + "\\log.cfg");
    }
    auto setRed = [&](HWND dialog, const std::string& shot) {
        HWND colour = ComboWith(dialog, "Yellow"), brightness = ComboWith(dialog, "4000");
        HWND areas = ComboWith(dialog, "All such lamps");
        EXPECT_NE(colour, nullptr);
        EXPECT_NE(brightness, nullptr);
        EXPECT_NE(areas, nullptr);
        if (!colour || !brightness || !areas) return false;
        EXPECT_EQ(ComboText(colour), "White");
        EXPECT_EQ(ComboText(brightness), "60");
        Choose(colour, "Red");
        Choose(brightness, "100");
        Choose(areas, "All such lamps");
        if (!shot.empty()) Keep(dialog, shot);
        return harness::ClickButton(dialog, "OK") &&
               WaitUntil([&] { return !IsWindowVisible(dialog); });
    };
    ASSERT_TRUE(setRed(dialog, "dialog"));
    auto expectLamp = [&](POINT lamp, const char* colour, const char* brightness) {
        HWND shown = OpenDialog(run, lamp);
        ASSERT_NE(shown, nullptr) << "no light dialog for the lamp at " << lamp.x << "," << lamp.y;
        EXPECT_EQ(ComboText(ComboWith(shown, "Yellow")), colour);
        EXPECT_EQ(ComboText(ComboWith(shown, "4000")), brightness);
        Close(shown);
    };
    // "All" reached the lamps of the saucer's kind only.
    expectLamp(second, "Red", "100");
    expectLamp(uplighter, "White", "60");

    run.Focus();
    planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
    planner::Keys({VK_CONTROL, 'Z'});
    expectLamp(saucer, "White", "60");
    expectLamp(second, "White", "60");
    Keep(run.Window(), "undone");
    const fs::path undone = photo("render-undone");
    ASSERT_FALSE(undone.empty());
    const std::string same =
        unixrun::Run("compare -metric AE -fuzz 2% " + unixrun::UnixPath(undone) + " " +
                         unixrun::UnixPath(lit) + " null:",
                     kArtifacts / "undone-check.txt", 120000);
    EXPECT_NE(same.find("status 0"), std::string::npos)
        << "the render after the undo differs from the one before the change: " << same;

    // Red once more. A chandelier from the ceiling section: its dialog offers the ceiling height
    // and the light height, the light set 2.4 m high.
    dialog = OpenDialog(run, saucer);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(setRed(dialog, ""));
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Chandelier")) << "the Lights page shows no Chandelier";
    for (const char* caption : {"Pendant", "Plant light", "Plafond", "Ceiling lamp", "Swing bar",
                                "Louvre fitting", "Wall shell", "Wall lamp with shade"})
        EXPECT_FALSE(run.Captions(caption).empty()) << "the page shows no " << caption;
    const POINT chandelier {plan.left + 620, plan.top + 420};
    Drop(run, run.Entry("Chandelier"), chandelier);
    dialog = OpenDialog(run, chandelier);
    ASSERT_NE(dialog, nullptr) << "a double click on the chandelier opened no light dialog";
    EXPECT_NE(harness::VisibleWithText(dialog, "Static", "Ceiling height"), nullptr);
    HWND height = EditBeside(dialog, "Light height");
    ASSERT_NE(height, nullptr) << "the chandelier's dialog offers no light height";
    Keep(dialog, "chandelier-dialog");
    std::string typed = FieldText(height);
    const size_t at =
        typed.find("2.73") != std::string::npos ? typed.find("2.73") : typed.find("273");
    ASSERT_NE(at, std::string::npos) << "the chandelier's light height reads " << typed;
    typed.replace(at, typed[at + 1] == '.' ? 4 : 3, typed[at + 1] == '.' ? "2.40" : "240");
    SendMessageA(height, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    auto chandelierHeight = [&] { return LightHeightAt(run, chandelier); };
    EXPECT_NEAR(chandelierHeight(), 2.4, 1e-6);
    // Two spot racks joined end to end and three spots let go at the same place of the first:
    // they slide apart; a light height typed for one reaches the others.
    const double ppm = (table.right - table.left) / 0.7;
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Spot rack"));
    const POINT rackEntry = run.Entry("Spot rack");
    const POINT spotEntry = SpotBeside(run, rackEntry);
    ASSERT_GE(spotEntry.x, 0) << "the Lights page shows no Spot beside the Spot rack";
    const POINT rack {plan.left + 60, plan.top + 760};
    Drop(run, rackEntry, rack);
    Drop(run, rackEntry, POINT {rack.x + LONG(2.5 * ppm), rack.y});
    for (int i = 0; i < 3; i++) Drop(run, spotEntry, POINT {rack.x + LONG(1.25 * ppm), rack.y});
    Keep(run.Window(), "racks");
    const RECT band {rack.x - 10, rack.y - LONG(0.8 * ppm), rack.x + LONG(5.2 * ppm),
                     rack.y + LONG(0.8 * ppm)};
    std::vector<POINT> spots;
    WaitUntil([&] { return (spots = SpotsIn(run.Canvas(), band, LONG(0.4 * ppm))).size() >= 3; },
              kLong);
    ASSERT_EQ(spots.size(), 3u) << "the three spots do not stand apart on the rack";
    for (size_t i = 1; i < spots.size(); i++)
        EXPECT_GE(spots[i].x - spots[i - 1].x, LONG(0.12 * ppm) - 2)
            << "spots closer than their own width";
    auto spotHeight = [&](POINT at) { return LightHeightAt(run, at); };
    EXPECT_NEAR(spotHeight(spots[2]), 2.2, 1e-6) << "the spot did not take the rack's height";
    dialog = OpenDialog(run, spots[0]);
    ASSERT_NE(dialog, nullptr);
    height = EditBeside(dialog, "Light height");
    ASSERT_NE(height, nullptr);
    typed = FieldText(height);
    const size_t two =
        typed.find("2.20") != std::string::npos ? typed.find("2.20") : typed.find("220");
    ASSERT_NE(two, std::string::npos) << "the spot's light height reads " << typed;
    typed.replace(two, typed[two + 1] == '.' ? 4 : 3, typed[two + 1] == '.' ? "2.40" : "240");
    SendMessageA(height, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    EXPECT_NEAR(spotHeight(spots[2]), 2.4, 1e-6) << "the height did not reach the other spots";

    // A louvre fitting lengthened by its right handle: half a metre longer, in its steps.
    const POINT tubeAt {plan.left + 700, plan.top + 600};
    const POINT corner {plan.right - 10, plan.bottom - 10};
    // What a drop adds to the plan, nothing selected before and after; the plan before it kept.
    auto dropped = [&](POINT entry, POINT at, harness::Capture& before) {
        // A window moved out of the way moves before the picture of the plan is taken.
        EXPECT_TRUE(planner::DragPopupsOffPoints(run.Process().pid, {at, corner}));
        run.Focus();
        planner::ClickAt(corner);
        before = Settled(run.Window(), run.Canvas());
        Drop(run, entry, at);
        planner::ClickAt(corner);
        return AddedNow(run, before, plan);
    };
    harness::Capture noTube;
    const RECT tube = dropped(run.Entry("Louvre fitting"), tubeAt, noTube);
    ASSERT_GT(tube.right - tube.left, LONG(ppm)) << "no louvre fitting in the plan";
    planner::ClickAt(POINT {(tube.left + tube.right) / 2, (tube.top + tube.bottom) / 2});
    const POINT grip {tube.right - 3, (tube.top + tube.bottom) / 2};
    planner::DragFromTo(grip, POINT {grip.x + LONG(0.5 * ppm), grip.y});
    planner::ClickAt(corner);
    const RECT longer = AddedNow(run, noTube, plan, &tube);
    Keep(run.Window(), "tube-stretched");
    EXPECT_NEAR(double(longer.right - longer.left - (tube.right - tube.left)), 0.5 * ppm,
                0.06 * ppm)
        << "the louvre fitting did not grow by half a metre";
    EXPECT_NEAR(double(longer.left), double(tube.left), 2) << "the fitting's left end moved";

    ASSERT_EQ(plankit::SaveAndReopen(run, kArtifacts / "lamps.zr"), "");
    Keep(run.Window(), "reopened");
    expectLamp(saucer, "Red", "100");
    expectLamp(second, "Red", "100");
    expectLamp(uplighter, "White", "60");
    EXPECT_NEAR(chandelierHeight(), 2.4, 1e-6);
    EXPECT_NEAR(spotHeight(spots[1]), 2.4, 1e-6);

    // The free-standing series' page of the firm's range: a Kelmar stand and two cylinders let
    // go in a row where the plan is free (their elevations come below them), each listed at its
    // SE27 price.
    ASSERT_TRUE(run.ShowPage({"Product range", "Pavonex free-standing"}, "Kelmar II"))
        << "System > Product range > Pavonex free-standing shows no Kelmar II";
    Keep(run.Toolbox(), "pavonex-page");
    struct Free {
        const char* caption;
        size_t nth;  // the cylinders' heights show in both of their rows
        const char* key;
    } const freeStanding[] = {{"Kelmar II", 0, "Pvn KelmarII"},
                              {"45 cm", 0, "Pvn CylinderH45ALU"},
                              {"65 cm", 1, "Pvn Cylinder2H65Chrome"}};
    for (size_t i = 0; i < std::size(freeStanding); ++i) {
        const POINT entry = run.Entry(freeStanding[i].caption, freeStanding[i].nth);
        ASSERT_GE(entry.x, 0) << "the page shows no " << freeStanding[i].caption;
        Drop(run, entry, POINT {plan.right - 380 + LONG(i) * 120, plan.top + 60});
    }
    Keep(run.Window(), "pavonex-placed");

    // The price shown in the status bar, asked for in the control panel. The calculation lists
    // each lamp with its price, the two saucers on one line, and each free-standing product at
    // the chosen list's price; the status bar's price is its total.
    ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is not there";
    HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
    ASSERT_NE(panel, nullptr) << "the control panel did not open";
    HWND counted =
        harness::VisibleWithText(panel, "Button", "Show the drawing's price in the status bar");
    ASSERT_NE(counted, nullptr);
    RECT box {};
    GetWindowRect(counted, &box);
    harness::MouseClickAt(box.left + 6, (box.top + box.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(counted, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
    HWND calc = shipped::OpenCalculation(run);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    std::string copied;
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            return copied.find("\t950.110.01\t") != std::string::npos;
        },
        quotation::kSlowMs);
    std::ofstream(kArtifacts / "calculation.txt", std::ios::binary) << copied;
    Keep(calc, "calculation");
    EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    size_t saucerLines = 0;
    for (size_t at = copied.find("\t950.110.01\t"); at != std::string::npos;
         at = copied.find("\t950.110.01\t", at + 1))
        saucerLines++;
    EXPECT_EQ(saucerLines, 1u) << "the saucers are not on one line:\n" << copied;
    // Saucers, uplighter, chandelier, spot racks, spots and the louvre fitting.
    const std::pair<const char*, int> lamps[] = {{"950.110.01", 2}, {"950.210.01", 1},
                                                 {"950.340.01", 1}, {"950.500.01", 2},
                                                 {"950.510.01", 3}, {"950.360.01", 1}};
    double sum = 0;
    for (const auto& [article, amount] : lamps) {
        const auto row = rows.find(article);
        ASSERT_NE(row, rows.end()) << article << " is not listed:\n" << copied;
        EXPECT_EQ(row->second.amount, amount) << article << "\n" << copied;
        EXPECT_GT(row->second.unit, 0) << article << " has no price\n" << copied;
        EXPECT_NEAR(row->second.total, row->second.unit * amount, 0.005) << article;
    }
    const q5e2e::Catalogue catalogue(run.Installation().Home());
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    for (const Free& f : freeStanding) {
        SCOPED_TRACE(f.key);
        const auto article = catalogue.article.find(f.key);
        ASSERT_NE(article, catalogue.article.end()) << "no catalogue row " << f.key;
        const auto row = rows.find(article->second);
        ASSERT_NE(row, rows.end()) << article->second << " is not listed:\n" << copied;
        ASSERT_EQ(se27.count(article->second), 1u) << article->second << " is not in SE27";
        EXPECT_GT(row->second.unit, 0) << copied;
        EXPECT_NEAR(row->second.unit, se27.at(article->second), 0.005) << copied;
        EXPECT_EQ(row->second.amount, 1) << copied;
    }
    for (const auto& [article, row] : rows) sum += row.total;
    std::string shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown = planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Price: ");
            return shown == quotation::ShownPrice(quotation::Rounded(sum));
        },
        quotation::kSlowMs))
        << shown << " for the calculation's " << sum;

    // The light of the spots and of the louvre fitting in the render: a box centred under the
    // lamp (placed where the table's drop put its centre), a camera aimed at it, the lamp set to
    // 4000 and then to 5 for all of its kind; the bright photo shows its pool on the box.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));
    auto lightsTheBox = [&](POINT lamp, POINT other, const std::string& name) {
        SCOPED_TRACE(name);
        const POINT under {lamp.x - ((table.left + table.right) / 2 - tableAt.x),
                           lamp.y - ((table.top + table.bottom) / 2 - tableAt.y)};
        harness::Capture noBox;
        const RECT onBox = dropped(run.Entry("Box"), under, noBox);
        ASSERT_TRUE(PtInRect(&onBox, lamp)) << "the box is not under the lamp";
        const POINT from {lamp.x + 160, lamp.y - 260};
        shipped::AimCamera(run, run.Entry("Camera"), from, lamp);
        Keep(run.Window(), name + "-box");
        auto lampPhoto = [&](const char* brightness, const std::string& shot) {
            HWND shown = OpenDialog(run, lamp);
            EXPECT_NE(shown, nullptr) << "no light dialog for the lamp";
            if (!shown) return fs::path();
            Choose(ComboWith(shown, "4000"), brightness);
            Choose(ComboWith(shown, "All such lamps"), "All such lamps");
            if (!harness::ClickButton(shown, "OK") ||
                !WaitUntil([&] { return !IsWindowVisible(shown); }))
                return fs::path();
            expectLamp(other, "White", brightness);
            return photoFrom(from, lamp, shot);
        };
        const fs::path bright = lampPhoto("4000", "render-" + name + "-on");
        ASSERT_FALSE(bright.empty());
        const fs::path dim = lampPhoto("5", "render-" + name + "-dimmed");
        ASSERT_FALSE(dim.empty());
        brighter(bright, dim, "render-" + name + "-check.txt");
    };
    lightsTheBox(spots[1], spots[2], "spots");
    const POINT fitting {(longer.left + longer.right) / 2, (longer.top + longer.bottom) / 2};
    lightsTheBox(fitting, fitting, "louvre");
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The full edition's photo of a floor seen from 6 m, as a user sets it up: a box from the
// standard page made a floor of 4 x 4 m, 2 cm thick, in its dialog; an Edge from the Lights page
// on it, its light 2.5 m above the floor; a camera aimed beside it and raised in the render setup.
// Then the Edge deleted, a wall drawn down the plan and a wall shell hung on its room side, its
// light set low so that its two lights make their own pools. Both plans are saved; the photos and
// plans are read by lamps_photo_check.py (the floor brightest where the Edge's photometric file
// puts the most light; the shell's pools on the room side, midway between its two lights).
TEST(LampsE2E, TheFullEditionsPhotoShowsTheEdgesMeasuredLightAndAShellOnATurnedWall)
{
    fs::create_directories(kArtifacts);
    // The check reads what this run leaves, never an earlier run's.
    for (const char* old : {"edge.zr", "edge-photo.bmp", "wall.zr", "wall-photo.bmp"})
        fs::remove(kArtifacts / old);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const RECT plan = run.Plan();
    const POINT corner {plan.right - 10, plan.bottom - 10};
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    const POINT dropAt {plan.left + 200, plan.top + 150};
    Drop(run, run.Entry("Box"), dropAt);
    const RECT small = Added(run.Canvas(), empty, plan);
    ASSERT_GT(small.right - small.left, 10) << "the box left no mark in the plan";
    HWND box = shipped::DoubleClickFor(
        run, POINT {(small.left + small.right) / 2, (small.top + small.bottom) / 2}, "Box");
    ASSERT_NE(box, nullptr) << "a double click on the box opened no dialog";
    const struct {
        const char* label;
        double metres;
    } sizes[] = {{"Length", 4}, {"Width", 4}, {"Height", 0.02}};
    for (const auto& size : sizes) {
        HWND field = EditBeside(box, size.label);
        ASSERT_NE(field, nullptr) << "the box's dialog has no " << size.label;
        TypeLength(field, size.metres);
    }
    Keep(box, "floor-dialog");
    ASSERT_TRUE(harness::ClickButton(box, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }));
    run.Focus();
    planner::ClickAt(corner);
    const RECT floor = AddedNow(run, empty, plan, &small);
    const double ppm = (floor.right - floor.left) / 4.0;
    ASSERT_GT(ppm, 40) << "the floor is not 4 m wide";
    EXPECT_NEAR(double(floor.bottom - floor.top), 4 * ppm, 3) << "the floor is not 4 m deep";
    auto at = [&](double x, double y) {
        return POINT {(floor.left + floor.right) / 2 + LONG(std::lround(x * ppm)),
                      (floor.top + floor.bottom) / 2 + LONG(std::lround(y * ppm))};
    };

    // The Edge in the floor's middle: its housing 1.35 m long, its light at 2.72 over the
    // floor's foot, dimmed to the least brightness so that the floor does not turn white.
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Edge")) << "System > Lights shows no Edge";
    const harness::Capture noEdge = harness::CaptureWindow(run.Canvas());
    Drop(run, run.Entry("Edge"), at(0, 0));
    planner::ClickAt(corner);
    const RECT edge = AddedNow(run, noEdge, plan);
    EXPECT_NEAR(double(edge.right - edge.left), 1.35 * ppm, 4) << "no Edge 1.35 m long";
    const POINT housing = at(0, 0.12);
    HWND dialog = OpenDialog(run, housing);
    ASSERT_NE(dialog, nullptr) << "a double click on the Edge opened no light dialog";
    HWND height = EditBeside(dialog, "Light height");
    ASSERT_NE(height, nullptr) << "the Edge's dialog offers no light height";
    TypeLength(height, 2.72);
    Choose(ComboWith(dialog, "4000"), "5");
    Keep(dialog, "edge-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));

    // The camera 0.6 m behind the housing's long side, aimed across it; raised to 6 m and aimed
    // at the floor in the render setup.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera"));
    const POINT target = at(-0.44, 0), camera = at(-0.44, -0.6);
    shipped::AimCamera(run, run.Entry("Camera"), camera, target);
    Keep(run.Window(), "edge-plan");
    auto photo = [&](const std::string& name) {
        HWND setup = shipped::OpenRenderSetup(run, camera, target);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        Keep(setup, name + "-setup");
        HWND up = EditBelow(setup, "Camera height"), down = EditBelow(setup, "Target height");
        EXPECT_TRUE(up && down) << "the render setup shows no camera and target heights";
        if (!up || !down) return fs::path();
        TypeLength(up, 6);
        TypeLength(down, 0);
        EXPECT_NEAR(Metres(FieldText(up)), 6, 1e-9) << FieldText(up);
        EXPECT_NEAR(Metres(FieldText(down)), 0, 1e-9) << FieldText(down);
        Keep(setup, name + "-setup");
        const fs::path file = Photo(run, setup, name);
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        return file;
    };
    ASSERT_FALSE(photo("edge-photo").empty());
    run.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(),
                                       harness::ToWinPath((kArtifacts / "edge.zr").string())));

    // The Edge deleted; a wall dragged down the plan from 0.75 m right of the camera, and a wall
    // shell hung on its face: on any wall not along x a second light offset along the drawing's
    // y would lie on the face, not in the room. The new wall turns toward the drag about the
    // press and runs to the pointer, 1.2 m down the plan.
    run.Focus();
    planner::ClickAt(corner);
    planner::ClickAt(housing);
    planner::Keys({VK_DELETE});
    const double wx = -0.44 + 0.75;  // the wall's middle line
    // The wall toolbox's first showing in the full edition says what it draws; its first button
    // keeps it.
    ASSERT_TRUE(run.Menu('S', {"Walls"}));
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "Keep this page", 10000);
    ASSERT_NE(notice, nullptr) << "no word about the wall toolbox at its first showing";
    ASSERT_TRUE(harness::ClickDialogButton(notice, "Keep this page"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    ASSERT_TRUE(WaitUntil([&] { return !run.Captions("Wall").empty(); }))
        << "System > Walls shows no Wall";
    run.Focus();
    const harness::Capture noWall = Settled(run.Window(), run.Canvas());
    // The page draws walls of its chosen length, 1200 mm, and thickness, 95 mm.
    const POINT from = at(wx, -0.6), to = at(wx, 0.6);
    planner::ClickAt(run.Entry("Wall"));
    planner::PointTo(from.x, from.y);
    Keep(run.Window(), "wall-pointed");
    planner::DragFromTo(from, to);
    planner::Keys({VK_ESCAPE});
    const RECT wall = AddedNow(run, noWall, plan);
    Keep(run.Window(), "wall-drawn");
    // Its ink across its length, whichever step of the page's angle it took.
    const double across =
        std::hypot(double(wall.right - wall.left), double(wall.bottom - wall.top));
    EXPECT_GT(across, 1.1 * ppm) << "no wall 1.2 m long";
    EXPECT_LT(across, 1.35 * ppm) << "no wall 1.2 m long";
    ASSERT_TRUE(run.ShowPage({"Lights"}, "Wall shell"));
    const harness::Capture noShell = Settled(run.Window(), run.Canvas());
    // Let go 5 cm in front of the wall's face, as it was drawn.
    const POINT shellAt {wall.left - LONG(0.05 * ppm), (wall.top + wall.bottom) / 2};
    Drop(run, run.Entry("Wall shell"), shellAt);
    planner::ClickAt(corner);
    const RECT shell = AddedNow(run, noShell, plan);
    // Thin across the wall, whichever way the wall runs.
    ASSERT_GT(std::max(shell.right - shell.left, shell.bottom - shell.top), 5)
        << "no wall shell in the plan";
    Keep(run.Window(), "wall-plan");
    dialog =
        OpenDialog(run, POINT {(shell.left + shell.right) / 2, (shell.top + shell.bottom) / 2});
    ASSERT_NE(dialog, nullptr) << "a double click on the wall shell opened no light dialog";
    height = EditBeside(dialog, "Light height");
    ASSERT_NE(height, nullptr) << "the wall shell's dialog offers no light height";
    TypeLength(height, 0.1);
    Choose(ComboWith(dialog, "4000"), "100");
    Keep(dialog, "wall-dialog");
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }));
    ASSERT_FALSE(photo("wall-photo").empty());
    run.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(),
                                       harness::ToWinPath((kArtifacts / "wall.zr").string())));

    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// Dravik Design at its fixed level, a price list chosen: a room of four walls from the Walls
// page, a wall shell let go inside the room beside two of them at a right angle lies on its wall
// (along the upper wall, down the left one); from the Lights page two spot racks joined with three
// spots that slide apart and share the height 2.4 m typed for one, and a louvre fitting
// lengthened by its handle; a sink cabinet, a drawer cabinet back to back with it (the next one
// refused on the full line) and a corner cabinet beside it from the Kitchen page; saved and opened
// again, the spots keep their height and the calculation lists each lamp and each cabinet at the
// chosen list's price; saved once more, both saves read by lamps_plan_check.py. The full edition
// then opens that plan and photographs the room from a camera by its lower wall.
TEST(LampsE2E, DravikDesignHangsWallLampsOnItsWallsAndListsThem)
{
    fs::create_directories(kArtifacts);
    // What the full edition's part needs of Dravik Design's, which has ended by then.
    POINT a {};
    RECT drawn {};
    const fs::path reopened = kArtifacts / "design-reopened.zr";
    std::error_code ignored;
    {
        shipped::Run run(harness::Edition::Design);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
        // The euro list: the lamps are priced from it, as the series are.
        shipped::PriceLists lists;
        ASSERT_NO_FATAL_FAILURE(ChooseList(run, "DE27", &lists));
        ASSERT_TRUE(run.ShowPage({"Lights"}, "Wall shell"))
            << "System > Lights shows no Wall shell";
        const POINT shell = run.Entry("Wall shell");
        ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls shows no Wall";
        const RECT plan = run.Plan();
        const harness::Capture designEmpty = harness::CaptureWindow(run.Canvas());
        a = POINT {plan.left + 80, plan.top + 80};
        auto wall = [&](POINT from, POINT to) {
            planner::ClickAt(run.Entry("Wall"));
            planner::PointTo(from.x, from.y);
            planner::DragFromTo(from, to);
            planner::Keys({VK_ESCAPE});
        };
        // A room of four walls, 450 by 350 pixels (about 6 by 4.6 m at 1:50), drawn round from its
        // upper left corner: each wall started just past the last one's end and dragged to the next
        // corner, the last one ending on the first one's inner corner.
        run.Focus();
        const POINT b {a.x + 450, a.y}, c {a.x + 450, a.y + 350}, d {a.x, a.y + 350};
        wall(a, b);
        wall(POINT {b.x, b.y + 40}, c);
        wall(POINT {c.x - 40, c.y}, d);
        wall(POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
        Keep(run.Window(), "walls");
        ASSERT_TRUE(run.ShowPage({"Lights"}, "Wall shell"));
        // The plan painted anew before it is looked at (a click on the empty plan would place the
        // page's table lamp).
        RECT window {};
        GetWindowRect(run.Canvas(), &window);
        auto repainted = [&] {
            RedrawWindow(run.Canvas(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return Settled(run.Window(), run.Canvas());
        };
        auto dark = [&](const harness::Capture& shot, LONG x, LONG y) {
            const unsigned c = shot.At(x - window.left, y - window.top);
            return ((c >> 16) & 0xff) < 128 && ((c >> 8) & 0xff) < 128 && (c & 0xff) < 128;
        };
        // Each lamp let go inside the room beside its wall: the box (screen) of the ink it adds (a
        // wall it joins may be drawn anew; its own ink is not new), and the new ink.
        std::vector<std::vector<bool>> ink;
        auto hang = [&](POINT at) {
            const harness::Capture before = repainted();
            Drop(run, shell, at);
            const harness::Capture after = repainted();
            RECT added {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
            ink.assign(size_t(plan.bottom - plan.top),
                       std::vector<bool>(size_t(plan.right - plan.left)));
            for (LONG y = plan.top; y < plan.bottom; y++)
                for (LONG x = plan.left; x < plan.right; x++)
                    if (dark(after, x, y) && !dark(before, x, y)) {
                        ink[size_t(y - plan.top)][size_t(x - plan.left)] = true;
                        added = RECT {std::min(added.left, x), std::min(added.top, y),
                                      std::max(added.right, x + 1), std::max(added.bottom, y + 1)};
                    }
            return added;
        };
        auto isInk = [&](LONG x, LONG y) {
            return bool(ink[size_t(y - plan.top)][size_t(x - plan.left)]);
        };
        // A wall shell is half a metre wide and a few centimetres deep; its flat side lies on the
        // wall's face, its bow into the room: near its ends its ink is on the wall's side.
        const RECT upper = hang(POINT {a.x + 200, a.y + 14});
        ASSERT_GT(upper.right, upper.left) << "no lamp at the upper wall";
        EXPECT_GT(upper.right - upper.left, 3 * (upper.bottom - upper.top))
            << "the lamp at the upper wall does not lie along it";
        EXPECT_LT(upper.top, a.y + 20) << "the lamp did not go to the upper wall";
        for (LONG y = (upper.top + upper.bottom + 1) / 2; y < upper.bottom; y++)
            EXPECT_FALSE(isInk(upper.left, y) || isInk(upper.right - 1, y))
                << "the lamp at the upper wall bows towards it";
        const RECT left = hang(POINT {a.x + 14, a.y + 200});
        ASSERT_GT(left.right, left.left) << "no lamp at the left wall";
        EXPECT_GT(left.bottom - left.top, 3 * (left.right - left.left))
            << "the lamp at the left wall does not lie along it";
        EXPECT_LT(left.left, a.x + 20) << "the lamp did not go to the left wall";
        for (LONG x = (left.left + left.right + 1) / 2; x < left.right; x++)
            EXPECT_FALSE(isInk(x, left.top) || isInk(x, left.bottom - 1))
                << "the lamp at the left wall bows towards it";
        Keep(run.Window(), "wall-lamps");

        // In the room, two spot racks joined end to end and three spots let go at one place of the
        // first: they slide apart and take the rack's height; a light height typed for one reaches
        // the others. Above them a louvre fitting lengthened by its right handle.
        HDC screen = GetDC(nullptr);
        const double roomPpm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 50;
        ReleaseDC(nullptr, screen);
        const POINT corner {plan.right - 10, plan.bottom - 10};
        const POINT rackEntry = run.Entry("Spot rack"), spotEntry = SpotBeside(run, rackEntry);
        ASSERT_GE(rackEntry.x, 0) << "the Lights page shows no Spot rack";
        ASSERT_GE(spotEntry.x, 0) << "the Lights page shows no Spot beside the Spot rack";
        const POINT rack {a.x + 40, a.y + 260};
        const harness::Capture noRack = repainted();
        Drop(run, rackEntry, rack);
        planner::ClickAt(corner);
        const RECT firstRack = AddedNow(run, noRack, plan);
        EXPECT_NEAR(double(firstRack.right - firstRack.left), 2.5 * roomPpm, 0.1 * roomPpm)
            << "no spot rack 2.5 m long in the plan";
        Drop(run, rackEntry, POINT {rack.x + LONG(2.5 * roomPpm), rack.y});
        for (int i = 0; i < 3; i++)
            Drop(run, spotEntry, POINT {rack.x + LONG(1.25 * roomPpm), rack.y});
        planner::ClickAt(corner);
        Keep(run.Window(), "design-racks");
        const RECT band {rack.x - 10, rack.y - LONG(0.8 * roomPpm), rack.x + LONG(5.2 * roomPpm),
                         rack.y + LONG(0.8 * roomPpm)};
        std::vector<POINT> spots;
        WaitUntil(
            [&] { return (spots = SpotsIn(run.Canvas(), band, LONG(0.4 * roomPpm))).size() >= 3; },
            kLong);
        ASSERT_EQ(spots.size(), 3u) << "the three spots do not stand apart on the rack";
        for (size_t i = 1; i < spots.size(); i++)
            EXPECT_GE(spots[i].x - spots[i - 1].x, LONG(0.12 * roomPpm) - 2)
                << "spots closer than their own width";
        EXPECT_NEAR(LightHeightAt(run, spots[2]), 2.2, 1e-6) << "the spot did not take the rack's";
        ASSERT_TRUE(SetLightHeight(run, spots[0], 2.4, "design-spot-dialog"));
        for (const POINT& spot : {spots[1], spots[2]})
            EXPECT_NEAR(LightHeightAt(run, spot), 2.4, 1e-6)
                << "the height did not reach the others";
        // Nothing selected before the plan is looked at: the dialogs' double clicks chose a spot.
        run.Focus();
        planner::ClickAt(corner);
        const harness::Capture noTube = repainted();
        Drop(run, run.Entry("Louvre fitting"), POINT {a.x + 260, a.y + 130});
        planner::ClickAt(corner);
        const RECT tube = AddedNow(run, noTube, plan);
        ASSERT_NEAR(double(tube.right - tube.left), 1.25 * roomPpm, 0.1 * roomPpm)
            << "no louvre fitting 1.25 m long in the plan";
        planner::ClickAt(POINT {(tube.left + tube.right) / 2, (tube.top + tube.bottom) / 2});
        const POINT grip {tube.right - 3, (tube.top + tube.bottom) / 2};
        planner::DragFromTo(grip, POINT {grip.x + LONG(0.5 * roomPpm), grip.y});
        planner::ClickAt(corner);
        const RECT longer = AddedNow(run, noTube, plan, &tube);
        EXPECT_NEAR(double(longer.right - longer.left - (tube.right - tube.left)), 0.5 * roomPpm,
                    0.06 * roomPpm)
            << "the louvre fitting did not grow by half a metre";
        EXPECT_NEAR(double(longer.left), double(tube.left), 2) << "the fitting's left end moved";
        Keep(run.Window(), "design-lights");

        // From the Kitchen page a sink cabinet and a corner cabinet let go in front of its free
        // end; the plan saved and opened again.
        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
        const POINT sinkAt {plan.left + 700, plan.top + 300};
        const harness::Capture noSink = repainted();
        Drop(run, run.Entry("Sink"), sinkAt);
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        const RECT sink = AddedNow(run, noSink, plan);
        ASSERT_GT(sink.right - sink.left, 10) << "no sink cabinet in the plan";
        const double ppm = (sink.right - sink.left) / 0.8;
        // A drawer cabinet let go just behind the sink turns its back to the sink's and stays on
        // that line, 0.6 m wide; the 0.8 m line is then full: the next one let go there is not
        // snapped to it, and one undo takes it away again.
        const POINT behindAt {(sink.left + sink.right) / 2, sink.top - LONG(0.2 * ppm)};
        const POINT drawers = run.Entry("Drawers");
        ASSERT_GE(drawers.x, 0) << "the Kitchen page shows no drawer cabinet";
        const harness::Capture noBack = repainted();
        Drop(run, drawers, behindAt);
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        const RECT back = AddedNow(run, noBack, plan);
        ASSERT_GT(back.right - back.left, 10) << "no drawer cabinet behind the sink";
        EXPECT_NEAR(double(back.bottom), double(sink.top), 3) << "not back to back with the sink";
        EXPECT_NEAR(double(back.right - back.left), 0.6 * ppm, 3);
        EXPECT_GE(back.left, sink.left - 2) << "the drawer cabinet left the sink's back line";
        EXPECT_LE(back.right, sink.right + 2) << "the drawer cabinet left the sink's back line";
        const harness::Capture oneBack = repainted();
        Drop(run, drawers, behindAt);
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        const RECT refused = AddedNow(run, oneBack, plan);
        Keep(run.Window(), "design-full-line");
        ASSERT_GT(refused.right - refused.left, 10)
            << "the second drawer cabinet is not in the plan";
        const bool onLine = std::abs(refused.bottom - sink.top) <= 3 &&
                            refused.left >= sink.left - 2 && refused.right <= sink.right + 2;
        EXPECT_FALSE(onLine) << "a second cabinet was snapped to the full line";
        run.Focus();
        planner::Keys({VK_CONTROL, 'Z'});
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        EXPECT_TRUE(WaitUntil(
            [&] {
                const harness::Capture now = repainted();
                for (LONG y = refused.top; y < refused.bottom; y++)
                    for (LONG x = refused.left; x < refused.right; x++)
                        if (now.At(x - window.left, y - window.top) !=
                            oneBack.At(x - window.left, y - window.top))
                            return false;
                return true;
            },
            kLong))
            << "undo does not take the refused cabinet away";
        // The corner cabinet taken to the sink's free end shows its inner form in front of the
        // run's line (0.1 m in front of the sink's back) and its outer twin behind it; let go
        // behind, though nearer the sink's end than the drawer cabinet's, it stays there and is
        // listed below at the corner cabinet's price.
        const POINT cornerAt {sink.right + LONG(0.3 * ppm), sink.top},
            frontAt {cornerAt.x, sink.bottom + LONG(0.2 * ppm)};
        const RECT beside {sink.right - 2, sink.top - LONG(0.3 * ppm), sink.right + LONG(0.9 * ppm),
                           sink.bottom + LONG(0.3 * ppm)};
        auto besideNow = [&] {
            const harness::Capture now = Settled(run.Window(), run.Canvas());
            std::vector<uint32_t> out;
            for (LONG y = beside.top; y < beside.bottom; y++)
                for (LONG x = beside.left; x < beside.right; x++)
                    out.push_back(now.At(x - window.left, y - window.top));
            return out;
        };
        run.Focus();
        const std::vector<uint32_t> bareSide = besideNow();
        const RECT withoutCorner = AddedNow(run, noSink, plan);
        planner::ClickAt(run.Entry("Corner"));
        planner::PointTo(frontAt.x - 20, frontAt.y);
        planner::PointTo(frontAt.x, frontAt.y);
        // Each form looked at once the cabinet following the pointer shows anew there.
        std::vector<uint32_t> innerForm, outerForm;
        WaitUntil([&] { return (innerForm = besideNow()) != bareSide; }, kLong);
        planner::PointTo(cornerAt.x, cornerAt.y);
        WaitUntil([&] { return (outerForm = besideNow()) != innerForm; }, kLong);
        Keep(run.Window(), "design-corner-outer");
        EXPECT_NE(innerForm, outerForm) << "behind the run the corner cabinet keeps its inner form";
        planner::ClickAt(cornerAt);
        planner::Keys({VK_ESCAPE});
        planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        const RECT kitchen = AddedNow(run, noSink, plan, &withoutCorner);
        EXPECT_GT(kitchen.right - sink.right, LONG(0.5 * ppm))
            << "no corner cabinet beside the sink";
        Keep(run.Window(), "design-kitchen");
        // The calculation's rows, once the wall shells are in it; their totals' sum.
        auto calculation = [&](const char* name) {
            HWND calc = shipped::OpenCalculation(run);
            EXPECT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
            std::string copied;
            if (!calc) return copied;
            WaitUntil(
                [&] {
                    copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
                    return copied.find("\t950.400.01\t") != std::string::npos;
                },
                quotation::kSlowMs);
            std::ofstream(kArtifacts / (std::string(name) + ".txt"), std::ios::binary) << copied;
            Keep(calc, name);
            EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
            return copied;
        };
        auto sum = [](const std::string& copied) {
            double total = 0;
            for (const auto& [article, row] : q5e2e::Rows(copied)) total += row.total;
            return total;
        };
        const double quoted = sum(calculation("design-calculation-saved"));
        EXPECT_GT(quoted, 0) << "the calculation of the plan has no total";
        drawn = Added(run.Canvas(), designEmpty, plan);
        ASSERT_EQ(plankit::SaveAndReopen(run, kArtifacts / "design-kitchen.zr"), "");
        EXPECT_NEAR(double(Added(run.Canvas(), noSink, plan).right), double(kitchen.right), 3)
            << "the opened plan's kitchen is not where it was saved";
        // The opened plan's spots keep the height typed for one; the plan saved once more from
        // there, for the drawing's reader to compare with the first save (lamps_plan_check.py).
        for (const POINT& spot : {spots[0], spots[2]})
            EXPECT_NEAR(LightHeightAt(run, spot), 2.4, 1e-6) << "the opened spot lost its height";
        fs::remove(reopened, ignored);
        run.Focus();
        ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(reopened.string())));

        // The calculation of the opened plan: the lamps, the sink cabinet, the drawer cabinet and
        // the corner cabinet, each once with its article number and a price; the total as it was
        // saved.
        const std::string copied = calculation("design-calculation");
        EXPECT_NEAR(sum(copied), quoted, 0.005) << "the opened plan's total is not the saved one";
        const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
        const std::map<std::string, double>& de27 = lists.price.at("DE27");
        // The wall shells, the spot racks, the spots and the louvre fitting, each on one line.
        const std::pair<const char*, int> lamps[] = {
            {"950.400.01", 2}, {"950.500.01", 2}, {"950.510.01", 3}, {"950.360.01", 1}};
        for (const auto& [article, amount] : lamps) {
            const auto row = rows.find(article);
            ASSERT_NE(row, rows.end()) << article << " is not listed:\n" << copied;
            EXPECT_EQ(row->second.amount, amount) << article << "\n" << copied;
            ASSERT_EQ(de27.count(article), 1u) << "DE27 does not price " << article;
            EXPECT_GT(row->second.unit, 0) << article << " has no price\n" << copied;
            EXPECT_NEAR(row->second.unit, de27.at(article), 0.005) << article << "\n" << copied;
        }
        for (const char* article : {"960.110.01", "960.200.01", "960.101.01"}) {
            const auto row = rows.find(article);
            ASSERT_NE(row, rows.end()) << article << " is not listed:\n" << copied;
            EXPECT_EQ(row->second.amount, 1) << copied;
            ASSERT_EQ(de27.count(article), 1u) << "DE27 does not price " << article;
            EXPECT_NEAR(row->second.unit, de27.at(article), 0.005) << copied;
        }

        // The shipped sample kitchen opened: a double click on its door cabinet opens the Material
        // dialog on it; knob handles for the whole drawing with OK change the plan, and the dialog
        // opened again lists them; one Ctrl+Z takes the plan back to the bar handles.
        const fs::path sample = kArtifacts / "sample-kitchen.zr";
        fs::remove(sample, ignored);
        fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" /
                          "kitchen.zr",
                      sample);
        ASSERT_TRUE(mainwin::NewDrawing(run.Process(), run.Window(), kLong));
        const harness::Capture blank = repainted();
        ASSERT_TRUE(run.Open(sample)) << "the sample kitchen did not open";
        repainted();
        // The room's outline, 4.2 m wide, from x 6 and y 0.6; the door cabinet ends the run at 8.6.
        const RECT room = Added(run.Canvas(), blank, plan);
        ASSERT_GT(room.right - room.left, 100) << "the sample kitchen does not show";
        const double samplePpm = (room.right - room.left) / 4.2;
        const POINT door {room.left + LONG(2.9 * samplePpm), room.top + LONG(0.35 * samplePpm)};
        const harness::Capture bars = repainted();
        Keep(run.Window(), "sample-kitchen");
        auto material = [&] {
            HWND dialog = nullptr;
            for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
                run.Focus();
                planner::PointTo(door.x, door.y);
                harness::MouseClickAt(door.x, door.y);
                harness::MouseClickAt(door.x, door.y);
                dialog = shipped::VisiblePopup(run, "Material", 8000);
            }
            return dialog;
        };
        HWND dialog = material();
        ASSERT_NE(dialog, nullptr) << "a double click on the door cabinet opens no Material dialog";
        HWND handles = ComboWith(dialog, "Knob");
        HWND area = ComboWith(dialog, "Whole drawing");
        ASSERT_NE(handles, nullptr) << "the dialog has no handle list";
        ASSERT_NE(area, nullptr) << "the dialog has no area list";
        EXPECT_EQ(ComboText(handles), "Bar") << "the door cabinet's handles are not shown";
        HWND use = plankit::UseBox(dialog, handles);
        ASSERT_NE(use, nullptr) << "no use box on the handle row";
        SendMessageA(use, BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(handles) != 0; }, 3000))
            << "checking the row does not enable its list";
        Choose(handles, "Knob");
        Choose(area, "Whole drawing");
        Keep(dialog, "material-dialog");
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        WaitUntil([&] { return !IsWindowVisible(dialog); });
        auto differs = [&] {
            const harness::Capture now = repainted();
            int n = 0;
            for (LONG y = room.top; y < room.bottom; y++)
                for (LONG x = room.left; x < room.right; x++)
                    if (now.At(x - window.left, y - window.top) !=
                        bars.At(x - window.left, y - window.top))
                        n++;
            return n;
        };
        EXPECT_TRUE(WaitUntil([&] { return differs() > 0; }, kLong))
            << "the knob handles do not show in the plan";
        Keep(run.Window(), "sample-kitchen-knobs");
        dialog = material();
        ASSERT_NE(dialog, nullptr);
        handles = ComboWith(dialog, "Knob");
        EXPECT_EQ(ComboText(handles), "Knob") << "the dialog opened again does not list the knobs";
        Close(dialog);
        run.Focus();
        planner::Keys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitUntil([&] { return differs() == 0; }, kLong))
            << "one undo does not give the bar handles back";
        Keep(run.Window(), "sample-kitchen-undone");
        // The hob with four zones for the door cabinet alone: its plan changes (its doors give way
        // to the hob's front); the room's outline selected, the dialog greys all but Cancel.
        {
            const harness::Capture doors = repainted();
            dialog = material();
            ASSERT_NE(dialog, nullptr);
            HWND bench = ComboWith(dialog, "Hob, 4 zones");
            ASSERT_NE(bench, nullptr) << "the dialog has no worktop list";
            HWND benchUse = plankit::UseBox(dialog, bench);
            ASSERT_NE(benchUse, nullptr) << "no use box on the worktop row";
            SendMessageA(benchUse, BM_CLICK, 0, 0);
            Choose(bench, "Hob, 4 zones");
            ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
            WaitUntil([&] { return !IsWindowVisible(dialog); });
            const RECT cabinet {door.x - LONG(0.3 * samplePpm), room.top,
                                door.x + LONG(0.3 * samplePpm), room.top + LONG(0.7 * samplePpm)};
            auto changedIn = [&](const RECT& r) {
                const harness::Capture now = repainted();
                int n = 0;
                for (LONG y = r.top; y < r.bottom; y++)
                    for (LONG x = r.left; x < r.right; x++)
                        if (now.At(x - window.left, y - window.top) !=
                            doors.At(x - window.left, y - window.top))
                            n++;
                return n;
            };
            EXPECT_TRUE(WaitUntil([&] { return changedIn(cabinet) > 20; }, kLong))
                << "the hob does not show on the door cabinet";
            Keep(run.Window(), "sample-kitchen-hob");
            dialog = material();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(ComboText(ComboWith(dialog, "Hob, 4 zones")), "Hob, 4 zones");
            HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(IsWindowEnabled(ok));
            run.Focus();
            // The room's left or right outline, whichever the dialog beside the cabinet leaves
            // in sight.
            RECT over {};
            GetWindowRect(dialog, &over);
            POINT outline {room.left, room.top + LONG(2.5 * samplePpm)};
            if (PtInRect(&over, outline)) outline.x = room.right - 1;
            ASSERT_FALSE(PtInRect(&over, outline)) << "the dialog hides the room's outline";
            planner::PointTo(outline.x, outline.y);
            harness::MouseClickAt(outline.x, outline.y);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(ok); }, kLong))
                << "the dialog stays enabled for the room's outline";
            HWND cancel = harness::VisibleWithText(dialog, "Button", "Cancel");
            EXPECT_TRUE(cancel && IsWindowEnabled(cancel)) << "Cancel is greyed too";
            Close(dialog);
            planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
        }
        // The two appliances from the Kitchen page, let go in the room's free floor: each 0.6 m
        // wide in the plan.
        for (const auto& [label, dx, dy] :
             {std::tuple {"Refrigerator", 0.6, 1.6}, std::tuple {"Dishwasher", 1.5, 2.8}}) {
            SCOPED_TRACE(label);
            const POINT entry = run.Entry(label);
            ASSERT_GE(entry.x, 0) << "the Kitchen page shows no " << label;
            const harness::Capture before = repainted();
            Drop(run, entry,
                 POINT {room.left + LONG(dx * samplePpm), room.top + LONG(dy * samplePpm)});
            planner::ClickAt(POINT {plan.right - 10, plan.bottom - 10});
            const RECT added = AddedNow(run, before, plan);
            EXPECT_NEAR(double(added.right - added.left), 0.6 * samplePpm, 4)
                << "no appliance of 0.6 m in the plan";
        }
        Keep(run.Window(), "sample-kitchen-appliances");
        // The calculation lists each appliance once under its own article at the chosen list's
        // price.
        double kitchenTotal = 0;
        {
            HWND calc = shipped::OpenCalculation(run);
            ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
            std::string copied;
            WaitUntil(
                [&] {
                    copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
                    return copied.find("\t960.410.01\t") != std::string::npos;
                },
                quotation::kSlowMs);
            std::ofstream(kArtifacts / "sample-kitchen-calculation.txt", std::ios::binary)
                << copied;
            kitchenTotal = sum(copied);
            const std::map<std::string, q5e2e::Row> listed = q5e2e::Rows(copied);
            for (const char* article : {"960.400.01", "960.410.01"}) {
                const auto row = listed.find(article);
                ASSERT_NE(row, listed.end()) << article << " is not listed:\n" << copied;
                EXPECT_EQ(row->second.amount, 1) << copied;
                ASSERT_EQ(de27.count(article), 1u) << "DE27 does not price " << article;
                EXPECT_NEAR(row->second.unit, de27.at(article), 0.005) << copied;
                EXPECT_GT(row->second.unit, 0) << article;
            }
            EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
        }
        EXPECT_GT(kitchenTotal, 0) << "the sample kitchen's calculation has no total";
        // Saved and opened again: the kitchen where it was, the dialog lists the door cabinet's hob
        // and the calculation's total is the saved one.
        {
            const RECT before = Added(run.Canvas(), blank, plan);
            ASSERT_EQ(plankit::SaveAndReopen(run, kArtifacts / "sample-kitchen-material.zr"), "");
            const RECT after = Added(run.Canvas(), blank, plan);
            EXPECT_NEAR(double(after.left), double(before.left), 3);
            EXPECT_NEAR(double(after.right), double(before.right), 3)
                << "the opened kitchen is not where it was saved";
            dialog = material();
            ASSERT_NE(dialog, nullptr) << "no Material dialog on the opened kitchen";
            EXPECT_EQ(ComboText(ComboWith(dialog, "Hob, 4 zones")), "Hob, 4 zones")
                << "the opened door cabinet lost its hob";
            Close(dialog);
            HWND calc = shipped::OpenCalculation(run);
            ASSERT_NE(calc, nullptr);
            std::string copied;
            WaitUntil(
                [&] {
                    copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
                    return copied.find("\t960.410.01\t") != std::string::npos;
                },
                quotation::kSlowMs);
            EXPECT_NEAR(sum(copied), kitchenTotal, 0.005)
                << "the opened kitchen's total is not the saved one:\n"
                << copied;
            EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
        }
        // The dialog moved and left open, German chosen in the control panel: the main window made
        // anew shows it again, in German, at its place.
        {
            dialog = material();
            ASSERT_NE(dialog, nullptr);
            RECT placed {};
            GetWindowRect(dialog, &placed);
            // Up and to the left (down or right where it opened at the screen's edge): the wider
            // German dialog still fits on the screen there.
            const LONG dy = placed.top >= 40 ? -40 : 40, dx = placed.left >= 60 ? -60 : 60;
            SetWindowPos(dialog, nullptr, placed.left + dx, placed.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            WaitUntil([&] {
                RECT r {};
                GetWindowRect(dialog, &r);
                return r.left == placed.left + dx;
            });
            GetWindowRect(dialog, &placed);
            ASSERT_TRUE(run.Menu('F', {"&Control Panel..."}))
                << "File > Control Panel... is missing";
            HWND panel = WaitForShownPopup(run.Process().pid, "Control panel");
            ASSERT_NE(panel, nullptr) << "the control panel did not open";
            std::vector<HWND> combos;
            std::vector<std::string> languages;
            WaitUntil([&] {
                combos = harness::VisibleDescendants(panel, "ComboBox");
                languages =
                    combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
                return !languages.empty();
            });
            const auto german = std::find(languages.begin(), languages.end(), "German");
            ASSERT_NE(german, languages.end());
            shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
            ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
            // The dialog comes back over the new main window, painted: its area shows mostly its
            // face colour, with the ink of its labels and frames. Looked at before the main window
            // is focused, which under the test's display takes the front from its own popups.
            HWND again = nullptr;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    again = shipped::VisiblePopup(run, "Material", 0);
                    return again && harness::VisibleWithText(again, "Static", "Anwenden auf");
                },
                30000))
                << "the Material dialog was not shown again in German";
            if (again) {
                RECT r {};
                GetWindowRect(again, &r);
                EXPECT_NEAR(double(r.left), double(placed.left), 2) << "the dialog moved";
                EXPECT_NEAR(double(r.top), double(placed.top), 2) << "the dialog moved";
                const COLORREF face = GetSysColor(COLOR_3DFACE);
                const uint32_t faceRgb = (uint32_t(GetRValue(face)) << 16) |
                                         (uint32_t(GetGValue(face)) << 8) | GetBValue(face);
                double faceShare = 0, inkShare = 0;
                const harness::Capture shown = harness::CaptureWhen(
                    again,
                    [&](const harness::Capture& c) {
                        long faces = 0, ink = 0;
                        for (int y = 0; y < c.height; y++)
                            for (int x = 0; x < c.width; x++) {
                                const uint32_t p = c.At(x, y) & 0xffffff;
                                faces += p == faceRgb;
                                ink += ((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 &&
                                       (p & 0xff) < 100;
                            }
                        const double n = double(c.width) * c.height;
                        faceShare = n > 0 ? faces / n : 0;
                        inkShare = n > 0 ? ink / n : 0;
                        return faceShare > 0.5 && inkShare > 0.002;
                    },
                    10000);
                harness::SaveShot(shown, (kArtifacts / "material-reloaded-german.bmp").string());
                EXPECT_GT(faceShare, 0.5) << "the dialog shown again is not painted";
                EXPECT_GT(inkShare, 0.002) << "the dialog shown again shows no labels";
            }
            ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change of language";
            if (again) Close(again);
        }
        PostMessageA(run.Window(), WM_CLOSE, 0, 0);
        if (HWND question =
                harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
            harness::ClickDialogButton(question, "Nicht speichern");
        EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
    }

    // The lamps' plan opened in the full edition: a camera from the standard page's 3D section
    // stands in the room's lower right corner, aimed across the racks at the far corner;
    // its photo is kept for lamps_plan_check.py. The plan shows where Dravik Design drew it,
    // at the same scale, or is placed by the box of its drawing.
    const fs::path photo = kArtifacts / "design-photo.bmp";
    fs::remove(photo, ignored);
    shipped::Run full(harness::Edition::Full);
    ASSERT_TRUE(full.Ready()) << full.Why();
    ASSERT_TRUE(SetWindowPos(full.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(full.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(full.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const RECT fullPlan = full.Plan();
    const harness::Capture fullEmpty = harness::CaptureWindow(full.Canvas());
    ASSERT_TRUE(full.Open(reopened)) << "the full edition did not open the lamps' plan";
    const RECT shown = AddedNow(full, fullEmpty, fullPlan);
    ASSERT_GT(shown.right - shown.left, 100) << "the lamps' plan does not show";
    const double k = double(shown.right - shown.left) / double(drawn.right - drawn.left);
    auto there = [&](POINT p) {
        return POINT {shown.left + LONG(std::lround((p.x - drawn.left) * k)),
                      shown.top + LONG(std::lround((p.y - drawn.top) * k))};
    };
    const POINT camera = there(POINT {a.x + 400, a.y + 300}),
                target = there(POINT {a.x + 60, a.y + 60});
    shipped::AimCamera(full, full.Entry("Camera"), camera, target);
    Keep(full.Window(), "design-full-plan");
    HWND setup = shipped::OpenRenderSetup(full, camera, target);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    EXPECT_FALSE(SmallPhoto(full, setup, "design-photo").empty());
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });
    EXPECT_EQ(planner::CloseWithoutSaving(full.Process(), full.Window()), 0u);
}

TEST(LampsE2E, DravikDesignShowsTheLightsPageInGerman)
{
    MainWindowRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(run.Ready());
    // The System menu's entry of that text, chosen with the keys.
    auto choose = [&](const std::string& text) {
        if (!run.OpenMenu('S')) return false;
        bool chosen = false;
        harness::Spied shown;
        for (int step = 0; step < 30 && !chosen; ++step) {
            if (!harness::Spy(run.Window(), &shown)) break;
            for (const harness::SpiedMenuItem& item : shown.popup)
                if (item.highlighted && item.text == text) chosen = true;
            if (!chosen) Press(VK_DOWN);
        }
        EXPECT_TRUE(chosen) << text << ": "
                            << ::testing::PrintToString(harness::MenuTexts(shown.popup));
        if (chosen) Press(VK_RETURN);
        return chosen;
    };
    ASSERT_TRUE(choose("Leuchten"));
    HWND toolbox = planner::Toolbox(run.Window());
    ASSERT_NE(toolbox, nullptr);
    const struct {
        const char* text;
        bool bold;
    } captions[] = {
        {"Schreibtischleuchte", false}, {"Deckenfluter", false},          {"Schale", false},
        {"Kronleuchter", false},        {"Rasterleuchte", false},         {"Wandschale", false},
        {"Strahlerschiene", false},     {"Wandleuchte mit Schirm", false}};
    for (const auto& c : captions)
        EXPECT_TRUE(WaitUntil(
            [&] {
                return !harness::FindText(harness::CaptureWindow(toolbox), c.text, c.bold).empty();
            },
            15000))
            << "the German page shows no " << c.text;
    fs::create_directories("artifacts/lamps");
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/lamps/page-german.bmp");
    // The Kitchen page in German: its fields' labels.
    const std::string kitchen = "K\xfc"
                                "che";
    ASSERT_TRUE(choose(kitchen));
    auto shown = [&](const std::string& text) {
        std::vector<RECT> found;
        WaitUntil(
            [&] {
                return !(found = harness::FindText(harness::CaptureWindow(toolbox), text)).empty();
            },
            15000);
        return found.size();
    };
    EXPECT_EQ(shown("Oberkante H\xe4ngeschr\xe4nke"), 1u);
    EXPECT_EQ(shown("H\xf6he"), 3u);
    EXPECT_EQ(shown("Tiefe"), 3u);
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/lamps/kitchen-german.bmp");

    // From the page: a sink cabinet, then a hob cabinet let go just beside it, which snaps to
    // the sink's side; a wall cabinet over them.
    auto entry = [&](const std::string& text) {
        std::vector<RECT> found;
        WaitUntil(
            [&] {
                return !(found = harness::FindText(harness::CaptureWindow(toolbox), text)).empty();
            },
            15000);
        return found.empty() ? POINT {-1, -1}
                             : planner::Centre(planner::ToScreen(toolbox, found[0]));
    };
    RECT plan {}, box {};
    GetWindowRect(run.Canvas(), &plan);
    GetWindowRect(toolbox, &box);
    plan.left = std::max(plan.left, box.right + 1);
    const POINT corner {plan.right - 10, plan.bottom - 10};
    auto settled = [&] { return Settled(run.Window(), run.Canvas()); };
    auto drop = [&](POINT from, POINT at) {
        const harness::Capture before = settled();
        run.Focus();
        planner::ClickAt(from);
        planner::PointTo(at.x - 20, at.y - 20);
        planner::ClickAt(at);
        planner::Keys({VK_ESCAPE});
        planner::ClickAt(corner);
        return AddedNow(run.Window(), run.Canvas(), before, plan);
    };
    const POINT sinkEntry = entry("Sp\xfcle"), hobEntry = entry("Kochfeld"),
                wallEntry = entry("Eine T\xfcr");
    ASSERT_GE(sinkEntry.x, 0) << "the Kitchen page shows no sink cabinet";
    ASSERT_GE(hobEntry.x, 0) << "the Kitchen page shows no hob cabinet";
    ASSERT_GE(wallEntry.x, 0) << "the Kitchen page shows no wall cabinet";
    const harness::Capture empty = settled();
    const POINT sinkAt {(plan.left + plan.right) / 2 - 100, (plan.top + plan.bottom) / 2};
    const RECT sink = drop(sinkEntry, sinkAt);
    ASSERT_GT(sink.right - sink.left, 10) << "no sink cabinet in the plan";
    const LONG width = sink.right - sink.left;
    const RECT hob =
        drop(hobEntry, POINT {sink.right + width / 3, (sink.top + sink.bottom) / 2 + 4});
    ASSERT_GT(hob.right - hob.left, 10) << "no hob cabinet in the plan";
    EXPECT_NEAR(double(hob.left), double(sink.right), 3)
        << "the hob cabinet did not snap beside the sink";
    EXPECT_NEAR(double(hob.top), double(sink.top), 3)
        << "the hob cabinet is not in line with the sink";
    const RECT wall = drop(wallEntry, POINT {sink.left + width / 3, sink.top + 6});
    ASSERT_GT(wall.right - wall.left, 10) << "no wall cabinet in the plan";

    // A spot and a light bar let go over the wall cabinet's middle slide onto its front and
    // show over the cabinet, each no wider than itself.
    const POINT spotEntry = entry("Unterbauspot"), barEntry = entry("Lichtleiste");
    ASSERT_GE(spotEntry.x, 0) << "the Kitchen page shows no cabinet spot";
    ASSERT_GE(barEntry.x, 0) << "the Kitchen page shows no light bar";
    const POINT middle {(wall.left + wall.right) / 2, (wall.top + wall.bottom) / 2};
    const LONG wallWidth = wall.right - wall.left;
    const RECT spot = drop(spotEntry, middle);
    EXPECT_GT(spot.right - spot.left, 2) << "the spot does not show over the wall cabinet";
    EXPECT_LT(spot.right - spot.left, wallWidth / 3) << "more than a spot changed";
    const RECT bar = drop(barEntry, POINT {middle.x + wallWidth / 4, middle.y});
    EXPECT_GT(bar.right - bar.left, wallWidth / 2) << "the light bar does not show";
    EXPECT_LE(bar.right - bar.left, wallWidth + 2) << "more than a light bar changed";
    for (const RECT& r : {spot, bar}) {
        EXPECT_GE(r.left, wall.left - 2);
        EXPECT_LE(r.right, wall.right + 2);
        EXPECT_GE(r.top, wall.top - 2);
        EXPECT_LE(r.bottom, wall.bottom + 2);
    }
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/lamps/kitchen-run.bmp");

    // A double click on the sink's front opens the Material dialog in German.
    {
        const POINT front {sink.left + 6, sink.bottom - 6};
        HWND dialog = nullptr;
        for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
            run.Focus();
            planner::PointTo(front.x, front.y);
            harness::MouseClickAt(front.x, front.y);
            harness::MouseClickAt(front.x, front.y);
            WaitUntil(
                [&] {
                    for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr);
                         w && !dialog; w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                        DWORD owner = 0;
                        GetWindowThreadProcessId(w, &owner);
                        if (owner == run.Process().pid && IsWindowVisible(w) &&
                            harness::WindowText(w) == "Material")
                            dialog = w;
                    }
                    return dialog != nullptr;
                },
                8000);
        }
        ASSERT_NE(dialog, nullptr) << "a double click on the sink opens no Material dialog";
        EXPECT_NE(harness::VisibleWithText(dialog, "Static", "Anwenden auf"), nullptr)
            << "the Material dialog is not in German";
        EXPECT_NE(ComboWith(dialog, "Mit Sp\xfclenausschnitt"), nullptr)
            << "no sink in the worktop list";
        harness::SaveShot(planner::Still(dialog, kLong), "artifacts/lamps/material-german.bmp");
        Close(dialog);
        planner::ClickAt(corner);
    }

    // The wall cabinet deleted takes its lights along; one undo brings all three back.
    const harness::Capture lit = settled();
    RECT window {};
    GetWindowRect(run.Canvas(), &window);
    auto changed = [&](const RECT& r) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        int n = 0;
        for (LONG y = r.top; y < r.bottom; y++)
            for (LONG x = r.left; x < r.right; x++)
                if (now.At(x - window.left, y - window.top) !=
                    lit.At(x - window.left, y - window.top))
                    n++;
        return n;
    };
    POINT onWall {-1, -1};
    for (const POINT p :
         {POINT {wall.left + 3, wall.top + 3}, POINT {wall.right - 4, wall.top + 3},
          POINT {wall.left + 3, wall.bottom - 4}, POINT {wall.right - 4, wall.bottom - 4}})
        if (!PtInRect(&spot, p) && !PtInRect(&bar, p)) onWall = p;
    ASSERT_GE(onWall.x, 0) << "the lights cover the wall cabinet's corners";
    run.Focus();
    planner::ClickAt(onWall);
    planner::Keys({VK_DELETE});
    planner::ClickAt(corner);
    EXPECT_TRUE(WaitUntil([&] { return changed(spot) > 0 && changed(bar) > 0; }, kLong))
        << "the lights stay when their wall cabinet is deleted";
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/lamps/kitchen-deleted.bmp");
    planner::Keys({VK_CONTROL, 'Z'});
    planner::ClickAt(corner);
    EXPECT_TRUE(WaitUntil([&] { return changed(spot) == 0 && changed(bar) == 0; }, kLong))
        << "undo does not bring the lights back as they were";
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/lamps/kitchen-undone.bmp");

    // A corner cabinet taken to the hob's free end turns into its outer twin while the pointer
    // is behind the run's line and back into the inner corner in front of it: the place beside
    // the hob shows one picture in front, another behind, and the first again in front. Let go
    // behind, it stays there beside the hob.
    POINT cornerEntry {-1, -1};
    {
        std::vector<RECT> found;
        WaitUntil(
            [&] {
                return !(found = harness::FindText(harness::CaptureWindow(toolbox), "Ecke"))
                            .empty();
            },
            15000);
        for (const RECT& r : found) {
            const POINT c = planner::Centre(planner::ToScreen(toolbox, r));
            if (cornerEntry.x < 0 || c.x < cornerEntry.x) cornerEntry = c;
        }
    }
    ASSERT_GE(cornerEntry.x, 0) << "the Kitchen page shows no corner cabinet";
    const double ppm = wallWidth / 0.6;
    const RECT beside {hob.right - 2, hob.top - LONG(0.3 * ppm), hob.right + LONG(0.9 * ppm),
                       hob.bottom + LONG(0.3 * ppm)};
    auto picture = [&] {
        const harness::Capture now = settled();
        std::vector<uint32_t> out;
        for (LONG y = beside.top; y < beside.bottom; y++)
            for (LONG x = beside.left; x < beside.right; x++)
                out.push_back(now.At(x - window.left, y - window.top));
        return out;
    };
    const LONG cornerX = hob.right + LONG(0.3 * ppm);
    const POINT front {cornerX, hob.bottom + LONG(0.2 * ppm)},
        behind {cornerX, hob.top - LONG(0.2 * ppm)};
    const harness::Capture before = settled();
    const std::vector<uint32_t> bareBeside = picture();
    run.Focus();
    planner::ClickAt(cornerEntry);
    planner::PointTo(front.x - 20, front.y);
    planner::PointTo(front.x, front.y);
    // Each place looked at once the cabinet following the pointer shows anew there.
    std::vector<uint32_t> inFront, outer, inFrontAgain;
    WaitUntil([&] { return (inFront = picture()) != bareBeside; }, kLong);
    planner::PointTo(behind.x, behind.y);
    WaitUntil([&] { return (outer = picture()) != inFront; }, kLong);
    planner::PointTo(front.x, front.y);
    WaitUntil([&] { return (inFrontAgain = picture()) != outer; }, kLong);
    EXPECT_NE(inFront, outer) << "the corner cabinet shows the same behind the run as in front";
    EXPECT_EQ(inFront, inFrontAgain) << "in front of the run again it is not the inner corner";
    planner::ClickAt(behind);
    planner::Keys({VK_ESCAPE});
    planner::ClickAt(corner);
    const RECT placed = AddedNow(run.Window(), run.Canvas(), before, plan);
    EXPECT_NEAR(double(placed.left), double(hob.right), 3) << "the corner is not beside the hob";
    EXPECT_NEAR(double(placed.top), double(hob.top), 3);
    EXPECT_GT(placed.right - placed.left, LONG(0.5 * ppm));
    harness::SaveShot(harness::CaptureWindow(run.Window()), "artifacts/lamps/kitchen-corner.bmp");
    // Its insertion, swaps and all, is one undo step; taken back, the place beside the hob is as
    // it was, and let go there again the corner is back.
    const std::vector<uint32_t> withCorner = picture();
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    planner::ClickAt(corner);
    std::vector<uint32_t> without;
    for (LONG y = beside.top; y < beside.bottom; y++)
        for (LONG x = beside.left; x < beside.right; x++)
            without.push_back(before.At(x - window.left, y - window.top));
    EXPECT_TRUE(WaitUntil([&] { return picture() == without; }, kLong))
        << "undo does not take the corner cabinet away";
    planner::ClickAt(cornerEntry);
    planner::PointTo(behind.x - 20, behind.y);
    planner::ClickAt(behind);
    planner::Keys({VK_ESCAPE});
    planner::ClickAt(corner);
    EXPECT_TRUE(WaitUntil([&] { return picture() == withCorner; }, kLong))
        << "the corner cabinet let go again is not the outer twin beside the hob";

    // The hob stretched by its right handle 0.2 m wider: the corner cabinet beside it moves
    // along, the run's left end stays.
    const RECT runBefore = AddedNow(run.Window(), run.Canvas(), empty, plan);
    planner::ClickAt(POINT {(hob.left + hob.right) / 2, (hob.top + hob.bottom) / 2});
    const POINT grip {hob.right - 2, (hob.top + hob.bottom) / 2};
    planner::DragFromTo(grip, POINT {grip.x + LONG(0.2 * ppm), grip.y});
    planner::ClickAt(corner);
    const RECT runAfter = AddedNow(run.Window(), run.Canvas(), empty, plan, &runBefore);
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/lamps/kitchen-stretched.bmp");
    EXPECT_NEAR(double(runAfter.right - runBefore.right), 0.2 * ppm, 0.04 * ppm)
        << "the corner cabinet did not follow the stretched hob";
    EXPECT_NEAR(double(runAfter.left), double(runBefore.left), 2) << "the run's left end moved";

    // An inner corner cabinet let go in front of the sink's free end; a wall corner cabinet
    // dragged to the wall cabinet's end over it stays the inner corner wherever the pointer is:
    // the place over the floor corner shows the same in front of the run and behind it.
    auto entryLeftmost = [&](const std::string& text) {
        std::vector<RECT> found;
        WaitUntil(
            [&] {
                return !(found = harness::FindText(harness::CaptureWindow(toolbox), text)).empty();
            },
            15000);
        POINT at {-1, -1};
        for (const RECT& r : found) {
            const POINT c = planner::Centre(planner::ToScreen(toolbox, r));
            if (at.x < 0 || c.x < at.x || (c.x == at.x && c.y < at.y)) at = c;
        }
        return at;
    };
    const POINT wallCornerEntry = entryLeftmost("H\xe4ngeecke");
    ASSERT_GE(wallCornerEntry.x, 0) << "the Kitchen page shows no wall corner cabinet";
    const harness::Capture noFloorCorner = settled();
    const POINT ahead {sink.left - LONG(0.3 * ppm), sink.top + LONG(0.45 * ppm)},
        back {sink.left - LONG(0.3 * ppm), sink.top - LONG(0.3 * ppm)};
    run.Focus();
    planner::ClickAt(cornerEntry);
    planner::PointTo(ahead.x - 20, ahead.y);
    planner::ClickAt(ahead);
    planner::Keys({VK_ESCAPE});
    planner::ClickAt(corner);
    const RECT floorCorner = AddedNow(run.Window(), run.Canvas(), noFloorCorner, plan);
    ASSERT_GT(floorCorner.right - floorCorner.left, LONG(0.5 * ppm)) << "no floor corner cabinet";
    EXPECT_NEAR(double(floorCorner.right), double(sink.left), 3)
        << "the floor corner cabinet is not at the sink's end";
    const RECT over {floorCorner.left - 4, floorCorner.top - LONG(0.3 * ppm), sink.left + 2,
                     floorCorner.bottom + LONG(0.3 * ppm)};
    auto overPicture = [&] {
        const harness::Capture now = settled();
        std::vector<uint32_t> out;
        for (LONG y = over.top; y < over.bottom; y++)
            for (LONG x = over.left; x < over.right; x++)
                out.push_back(now.At(x - window.left, y - window.top));
        return out;
    };
    const std::vector<uint32_t> bare = overPicture();
    planner::ClickAt(wallCornerEntry);
    planner::PointTo(ahead.x - 20, ahead.y);
    planner::PointTo(ahead.x, ahead.y);
    std::vector<uint32_t> wallAhead, wallBack;
    WaitUntil([&] { return (wallAhead = overPicture()) != bare; }, kLong);
    planner::PointTo(back.x, back.y);
    wallBack = overPicture();
    EXPECT_NE(wallAhead, bare) << "no wall corner cabinet over the floor corner";
    EXPECT_EQ(wallAhead, wallBack) << "over the inner floor corner the wall corner turned outer";
    planner::ClickAt(back);
    planner::Keys({VK_ESCAPE});
    planner::ClickAt(corner);
    settled();
    harness::SaveShot(harness::CaptureWindow(run.Window()),
                      "artifacts/lamps/kitchen-wallcorner.bmp");
    // A tall cabinet from the page, let go on its own: 0.6 m wide and deep.
    const POINT tallEntry = entryLeftmost("Hochschrank");
    ASSERT_GE(tallEntry.x, 0) << "the Kitchen page shows no tall cabinet";
    const RECT tall = drop(tallEntry, POINT {plan.right - 150, plan.top + 150});
    EXPECT_NEAR(double(tall.right - tall.left), 0.6 * ppm, 3) << "no tall cabinet 0.6 m wide";
    EXPECT_NEAR(double(tall.bottom - tall.top), 0.6 * ppm, 6) << "no tall cabinet 0.6 m deep";
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    HWND question = harness::WaitForDialog(run.Process(), 10000);
    ASSERT_NE(question, nullptr) << "no question whether to save the kitchen";
    EXPECT_TRUE(harness::ClickButton(question, "Nicht speichern"));
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
}
