// What a salesperson met on the shipped editions, each step taken as the user takes it: the flag
// dialog after a German start and its notice that names where a price list is chosen, the
// autosave minutes typed over, the isometric marker's double click, the Walls page's Other
// buttons and its measure pulled out (in the free plan and along a wall), a tray's 2.5D box from
// its context menu, and the price-list dialog's password at the edition's own user level.
// Pictures go to artifacts/salesfloor-*.bmp.
#include "tests/e2e/shipped.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/pricelists.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shippedlists.h"

using namespace mainwin;

namespace {

const std::filesystem::path kArtifacts = "artifacts";

// The flag pictures above their buttons show the flags' colours, not the dialog's plain face:
// each flag lies 24 pixels above its button, centred over it.
::testing::AssertionResult FlagsShown(HWND flags, const std::vector<std::string>& buttons)
{
    for (const std::string& label : buttons) {
        HWND button = harness::VisibleWithText(flags, "Button", label);
        if (!button) return ::testing::AssertionFailure() << "no button " << label;
        RECT b {};
        GetWindowRect(button, &b);
        const int mid = (b.left + b.right) / 2;
        const RECT flag {mid - 40, b.top - 24 - 55, mid + 40, b.top - 24 - 5};
        size_t colours = 0;
        const harness::Capture shot = harness::CaptureWhen(
            flags,
            [&](const harness::Capture& c) {
                RECT w {};
                GetWindowRect(flags, &w);
                std::vector<unsigned> seen;
                for (int y = flag.top; y < flag.bottom; ++y)
                    for (int x = flag.left; x < flag.right; ++x) {
                        const unsigned p = c.At(x - w.left, y - w.top);
                        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
                    }
                colours = seen.size();
                return colours >= 3;
            },
            10000);
        if (colours < 3) {
            harness::SaveShot(shot, (kArtifacts / "salesfloor-flags-blank.bmp").string());
            return ::testing::AssertionFailure()
                   << "the flag over " << label << " shows " << colours << " colour(s)";
        }
    }
    return ::testing::AssertionSuccess();
}

HWND FlagDialog(const shipped::Run& run)
{
    HWND flags = nullptr;
    WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; },
              60000);
    return flags;
}

// The flag dialog's notice names where the price list is chosen, as the menu and the
// calculation have it.
::testing::AssertionResult NamesThePriceListPlace(HWND flags, const std::string& place)
{
    std::string text;
    const bool found = WaitUntil([&] {
        for (HWND edit : harness::VisibleDescendants(flags, "Edit"))
            if ((text = harness::FieldText(edit)).find(place) != std::string::npos) return true;
        return false;
    });
    if (found) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the notice does not name " << place << ": " << text;
}

// A button of the flag dialog pressed while the dialog shows.
void PressInDialog(HWND dialog, const std::string& label)
{
    SetForegroundWindow(dialog);
    WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
    if (HWND b = harness::VisibleWithText(dialog, "Button", label)) harness::MouseClickCentre(b);
}

}  // namespace

// Started once in German (by its button and Continue, or by a double click on its flag) and
// quit: the next start's flag dialog shows both flags, in German, also after a press on each
// language's button; at both starts its notice says where a price list is chosen.
TEST(SalesFloorE2E, TheFlagsShowAfterAGermanStart)
{
    std::filesystem::create_directories(kArtifacts);
    // Dravik Design by the button, the full edition by a double click.
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "a double click on the German flag" : "German, Continue");
        shipped::Run run(doubleClick ? harness::Edition::Full : harness::Edition::Design);
        ASSERT_TRUE(run.Ready()) << run.Why();
        HWND flags = FlagDialog(run);
        ASSERT_NE(flags, nullptr) << "no flag dialog at the first start";
        EXPECT_TRUE(FlagsShown(flags, {"English", "German"}));
        EXPECT_TRUE(NamesThePriceListPlace(flags, "Company > Calculation... > Price list..."));
        if (doubleClick) {
            RECT b {};
            GetWindowRect(harness::VisibleWithText(flags, "Button", "German"), &b);
            const POINT flag {(b.left + b.right) / 2, b.top - 24 - 30};
            SetForegroundWindow(flags);
            planner::PointTo(flag.x, flag.y);
            harness::MouseClickAt(flag.x, flag.y);
            harness::MouseClickAt(flag.x, flag.y);
        } else {
            PressInDialog(flags, "German");
            PressInDialog(flags, "Continue");
        }
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(flags); }, 10000));
        ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change to German";
        ASSERT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);

        ASSERT_TRUE(run.Restart()) << run.Why();
        flags = FlagDialog(run);
        ASSERT_NE(flags, nullptr) << "no flag dialog at the second start";
        ASSERT_TRUE(WaitUntil([&] { return harness::VisibleWithText(flags, "Button", "Weiter"); }))
            << "the second start's flag dialog is not in German";
        shipped::Run::Keep(flags, kArtifacts / "salesfloor-flags-german.bmp");
        EXPECT_TRUE(FlagsShown(flags, {"Englisch", "Deutsch"}));
        EXPECT_TRUE(NamesThePriceListPlace(flags, "Firma > Kalkulation... > Preisliste..."));
        for (const char* language : {"Englisch", "Deutsch"}) {
            PressInDialog(flags, language);
            EXPECT_TRUE(FlagsShown(flags, {"Englisch", "Deutsch"})) << "after " << language;
        }
    }
}

namespace {

// The visible edit field right of the control on its row, nearest to it.
HWND FieldRightOf(HWND dialog, HWND control)
{
    RECT c {};
    GetWindowRect(control, &c);
    const int row = (c.top + c.bottom) / 2;
    HWND best = nullptr;
    LONG nearest = 0;
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit")) {
        RECT e {};
        GetWindowRect(edit, &e);
        if (e.top > row || e.bottom < row || e.left < c.left) continue;
        if (!best || e.left < nearest) best = edit, nearest = e.left;
    }
    return best;
}

// The visible button whose text begins with the words.
HWND ButtonStarting(HWND dialog, const std::string& words)
{
    for (HWND b : harness::VisibleDescendants(dialog, "Button"))
        if (harness::WindowText(b).rfind(words, 0) == 0) return b;
    return nullptr;
}

}  // namespace

// The autosave minutes taken over as a user does it: tabbed into from the switch, and when the
// panel opens again with the keyboard still in the field, clicked into; each time what is typed
// replaces the minutes shown.
TEST(SalesFloorE2E, TypedMinutesReplaceTheAutosaveInterval)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "opened again, clicked into" : "tabbed into");
        ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is missing";
        HWND panel = WaitForShownPopup(run.Process().pid, "Control panel", 20000);
        ASSERT_NE(panel, nullptr) << "the control panel did not open";
        HWND autosave = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            return (autosave = ButtonStarting(panel, "Save automatically"));
        })) << "the panel has no autosave switch";
        HWND minutes = FieldRightOf(panel, autosave);
        ASSERT_NE(minutes, nullptr) << "no minutes field beside the autosave switch";
        SetForegroundWindow(panel);
        WaitUntil([&] { return GetForegroundWindow() == panel; }, 3000);
        const std::string typed = again ? "7" : "12";
        if (!again) {
            RECT box {};
            GetWindowRect(autosave, &box);
            harness::MouseClickAt(box.left + 6, (box.top + box.bottom) / 2);
            ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(minutes) != FALSE; }))
                << "the minutes stay greyed with autosave on";
            Press(VK_TAB);
        } else {
            ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(minutes) != FALSE; }))
                << "autosave is off again";
            RECT f {};
            GetWindowRect(minutes, &f);
            harness::MouseClickAt(f.right - 4, (f.top + f.bottom) / 2);
        }
        const std::string before = harness::FieldText(minutes);
        // The field takes the keyboard before the first key.
        Sleep(300);
        for (char c : typed) Press(WORD(c));
        EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(minutes) == typed; }, 5000))
            << "typed " << typed << " over " << before << ", the field reads "
            << harness::FieldText(minutes);
        ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
    }
}

// The standard page's isometric marker is put down in the plan, and a double click on it removes
// it, as its tip says: the plan is as before.
TEST(SalesFloorE2E, ADoubleClickRemovesTheIsometricMarker)
{
    std::filesystem::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    // The page's 3D section in reach.
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT entry = run.Entry("Isometric view");
    ASSERT_GE(entry.x, 0) << "the page has no Isometric view";
    const RECT plan = run.Plan();
    const harness::Capture before = planner::Painted(run.Canvas());
    const POINT at {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2};
    plankit::Drop(run, entry, at);
    const RECT marker = plankit::Added(run.Canvas(), before, plan);
    ASSERT_GT(marker.right, marker.left) << "no marker in the plan";
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-isometric-placed.bmp");
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    // A point of the marker's own ink, on its middle column or row.
    auto changed = [&](POINT p) {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        return now.At(p.x - canvas.left, p.y - canvas.top) !=
               before.At(p.x - canvas.left, p.y - canvas.top);
    };
    POINT ink {-1, -1};
    const LONG mx = (marker.left + marker.right) / 2, my = (marker.top + marker.bottom) / 2;
    for (LONG y = marker.top; y < marker.bottom && ink.x < 0; ++y)
        if (changed(POINT {mx, y})) ink = POINT {mx, y};
    for (LONG x = marker.left; x < marker.right && ink.x < 0; ++x)
        if (changed(POINT {x, my})) ink = POINT {x, my};
    ASSERT_GE(ink.x, 0);
    auto left = [&] {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        size_t differ = 0;
        for (LONG y = marker.top; y < marker.bottom; ++y)
            for (LONG x = marker.left; x < marker.right; ++x)
                differ += now.At(x - canvas.left, y - canvas.top) !=
                          before.At(x - canvas.left, y - canvas.top);
        return differ;
    };
    run.Focus();
    planner::PointTo(ink.x, ink.y);
    harness::MouseClickAt(ink.x, ink.y);
    harness::MouseClickAt(ink.x, ink.y);
    EXPECT_TRUE(WaitUntil([&] { return left() == 0; }, 10000))
        << left() << " pixels of the marker stay after a double click on it";
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-isometric-removed.bmp");
}

// The Walls page's "Other" buttons, pressed with the pointer, each show the field where the
// other size is typed.
TEST(SalesFloorE2E, TheWallsPagesOtherButtonsOpenTheirFields)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls shows no Wall";
    // Thickness, height and length of the wall, each its own row, its field filled in with the
    // row's usual size.
    const char* const usual[] = {"95 mm", "2700 mm", "1200 mm"};
    for (size_t nth = 0; nth < 3; ++nth) {
        SCOPED_TRACE(usual[nth]);
        const std::vector<HWND> before = harness::VisibleDescendants(run.Window(), "Edit");
        const POINT other = run.Entry("Other", nth);
        ASSERT_GE(other.x, 0) << "the page shows fewer Other buttons";
        run.Focus();
        planner::PointTo(other.x, other.y);
        harness::MouseClickAt(other.x, other.y);
        HWND opened = nullptr;
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (HWND edit : harness::VisibleDescendants(run.Window(), "Edit"))
                    if (std::find(before.begin(), before.end(), edit) == before.end())
                        opened = edit;
                return opened != nullptr;
            },
            5000))
            << "the Other button opened no field";
        if (!opened) continue;
        RECT f {};
        GetWindowRect(opened, &f);
        EXPECT_GT(f.left, other.x) << "the field is not on the button's row, right of it";
        EXPECT_TRUE(f.top <= other.y && other.y <= f.bottom)
            << "the field is not on the button's row";
        EXPECT_EQ(harness::FieldText(opened), usual[nth]);
    }
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-walls-other.bmp");
}

// Dravik Design's user chooses the dealers' list in the price-list dialog: the password field
// opens for it, the typed password makes it the current list, and the preferences keep the
// list's name, not the password.
namespace {

// The Walls page's measure entry: in the row of the two distance entries, below the row's caption.
POINT MeasureEntry(const shipped::Run& run)
{
    const POINT beside = run.Entry("Distance 30 cm");
    if (beside.x < 0) return beside;
    for (size_t nth = 0; nth < 3; ++nth) {
        const POINT p = run.Entry("Measure", nth);
        if (p.x < 0) break;
        if (std::abs(p.y - beside.y) < 12) return p;
    }
    return POINT {-1, -1};
}

}  // namespace

// The Walls page's measure, pressed where the dimension starts and pulled to where it ends, is one
// level dimension line across the whole pull, not short measures standing where it was pressed.
TEST(SalesFloorE2E, TheWallsPagesMeasureIsPulledFromItsStartToItsEnd)
{
    std::filesystem::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls shows no Wall";
    const POINT entry = MeasureEntry(run);
    ASSERT_GE(entry.x, 0) << "the page has no Measure beside Distance 30 cm";
    const RECT plan = run.Plan();
    const harness::Capture before = planner::Painted(run.Canvas());
    const POINT from {plan.left + (plan.right - plan.left) / 4, (plan.top + plan.bottom) / 2};
    const POINT to {from.x + 320, from.y};
    run.Focus();
    planner::ClickAt(entry);
    planner::PointTo(from.x - 20, from.y - 20);
    planner::PointTo(from.x, from.y);
    planner::DragTaken(from, to);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    const RECT added = plankit::Added(run.Canvas(), before, plan);
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-measure-pulled.bmp");
    // The line with its end ticks runs from the press to the release, and only a little above and
    // below it (its number and the handles).
    EXPECT_LE(added.left, from.x + 4) << plankit::RectText(added);
    EXPECT_GE(added.right, to.x - 4) << plankit::RectText(added);
    EXPECT_GE(added.top, from.y - 30) << plankit::RectText(added);
    EXPECT_LE(added.bottom, from.y + 30) << plankit::RectText(added);
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

// A wall of 3.9 m drawn on the Walls page, and its measure pressed at the wall's lower left corner
// and pulled to its lower right corner: one dimension line along the wall's whole length.
TEST(SalesFloorE2E, AMeasurePulledAlongAWallFromCornerToCornerSpansTheWall)
{
    std::filesystem::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "System > Walls shows no Wall";
    const POINT measure = MeasureEntry(run);
    ASSERT_GE(measure.x, 0) << "the page has no Measure beside Distance 30 cm";
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    const LONG length = LONG(std::lround(3.9 * ppm));
    const POINT a {plan.left + 120, (plan.top + plan.bottom) / 2};
    const POINT b {a.x + length, a.y};
    run.Focus();
    road::DrawWall(run.Entry("Wall"), a, b);
    planner::ClickAt(POINT {plan.right - 20, plan.bottom - 20});
    planner::Answers(run.Window());
    const harness::Capture before = planner::Painted(run.Canvas());
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-measure-wall.bmp");
    // The wall's lower face lies its thickness (95 mm) below the line it was drawn on.
    const LONG face = LONG(std::lround(0.095 * ppm));
    const POINT from {a.x, a.y + face}, to {b.x, b.y + face};
    planner::ClickAt(measure);
    planner::PointTo(from.x - 20, from.y + 30);
    planner::PointTo(from.x, from.y);
    planner::DragTaken(from, to);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    const RECT added = plankit::Added(run.Canvas(), before, plan);
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-measure-along-wall.bmp");
    EXPECT_LE(added.left, from.x + 4) << plankit::RectText(added);
    EXPECT_GE(added.right, to.x - 4) << plankit::RectText(added);
    EXPECT_GE(added.top, a.y - 40) << plankit::RectText(added);
    EXPECT_LE(added.bottom, from.y + 40) << plankit::RectText(added);
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

// In Dravik Design a tray's context menu offers its 2.5D box: chosen, the box follows the
// pointer and a click puts it down where the pointer is.
TEST(SalesFloorE2E, ATraysContextMenuPutsItsBoxIn2Point5D)
{
    std::filesystem::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    // The whole kitchen page in reach.
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Tray")) << "System > Kitchen shows no Tray";
    const RECT plan = run.Plan();
    const POINT at {plan.left + (plan.right - plan.left) / 3, (plan.top + plan.bottom) / 2};
    const RECT tray = plankit::Place(run, "Tray", at, POINT {plan.right - 10, plan.bottom - 10});
    ASSERT_GT(tray.right, tray.left) << "no tray in the plan";
    // Where the box is to go, well right of the tray; nothing there yet.
    const POINT target {at.x + 300, at.y};
    const RECT around {target.x - 120, target.y - 120, target.x + 120, target.y + 120};
    const harness::Capture before = planner::Painted(run.Canvas());

    run.Focus();
    planner::ClickAt(planner::Centre(tray), true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no context menu";
    harness::Spied shown;
    harness::Spy(run.Window(), &shown);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Edit in &2.5D..."))
        << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    Press(VK_RETURN);
    Sleep(500);
    planner::PointTo(target.x - 20, target.y - 20);
    planner::PointTo(target.x, target.y);
    planner::ClickTaken(target);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    planner::Answers(run.Window());
    const RECT box = plankit::Added(run.Canvas(), before, around);
    shipped::Run::Keep(run.Window(), kArtifacts / "salesfloor-tray-2-5d.bmp");
    ASSERT_GT(box.right, box.left) << "no 2.5D box where it was put down";
    EXPECT_TRUE(box.left <= target.x + 40 && box.right >= target.x - 40 &&
                box.top <= target.y + 40 && box.bottom >= target.y - 40)
        << plankit::RectText(box);
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 500), nullptr) << "an error dialog came";
}

TEST(SalesFloorE2E, TheDealersListTakesItsPasswordInDravikDesign)
{
    std::filesystem::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish());
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "salesfloor-lists.txt");
    ASSERT_EQ(lists.label.count("DLR27"), 1u) << "the installation has no dealers' list";
    shipped::PriceListDialog opened;
    ASSERT_TRUE(shipped::OpenPriceListDialog(run, lists, &opened));
    HWND dialog = opened.dialog;
    const std::vector<HWND>& combos = opened.combos;
    const std::vector<std::string>& offered = opened.offered;
    const auto at = std::find(offered.begin(), offered.end(), lists.label.at("DLR27"));
    ASSERT_NE(at, offered.end()) << "the dialog does not offer " << lists.label.at("DLR27");
    shipped::ChooseByKeys(combos[0], LRESULT(at - offered.begin()));
    HWND password = nullptr;
    for (HWND edit : harness::VisibleDescendants(dialog, "Edit"))
        if (GetParent(edit) != combos[0]) password = edit;
    ASSERT_NE(password, nullptr) << "the dialog has no password field";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(password) != FALSE; }, 5000))
        << "the password field is greyed for the dealers' list";
    shipped::Run::Keep(dialog, kArtifacts / "salesfloor-dealers-password.bmp");
    harness::MouseClickCentre(password);
    harness::PostText(password, "dealer27");
    harness::PostKey(password, VK_RETURN);
    ASSERT_TRUE(shipped::CloseWith(dialog, "OK")) << "the dealers' list was not taken";
    const std::string prefs =
        harness::ReadTextFile(run.Installation().UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find(Record("DravikMain", "Pricelist", "DLR27")), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("dealer27"), std::string::npos) << "the password is stored";
}
