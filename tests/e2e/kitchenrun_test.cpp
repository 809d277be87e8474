// The shipped sample kitchen in the shipped programs. Dravik Design: the calculation at the
// Swedish list lists each kind of cabinet under an article of its own at the list's price, under
// the Kitchen heading; a drawer cabinet let go alone in the room's lower arm, a rectangular room
// from the Standard page's Rooms section drawn round the run; the Material dialog, opened from a
// run's cabinet's context
// menu and driven by the pointer (each row taken in by a click on its name), sets framed doors and
// knob handles for "Its room" with OK: the run's cabinets change, the lone cabinet outside the
// room keeps its plain bar handles, and one Ctrl+Z gives the plan back. The full edition: the
// Material dialog from the context menu, wholly on the screen, sets knobs for the whole drawing
// and the fronts change; the exported VRML world hangs
// the wall cabinets with their tops at 2400 mm; a spot from the Kitchen page on the front of the
// wall cabinet without lights, a camera aimed at the worktop under it, photographed, and again
// once the spot is taken back: ImageMagick finds the spot's pool of light on the worktop and
// nothing brighter beside it, where the run's other lights shine in both. In English and German,
// a run placed from the Kitchen page gets framed doors and knobs from its Material dialog, which
// greys while no cabinet is selected and comes back with a click on one; the calculation and the
// quotation printed to PDF (read by pdftotext) then name those kinds after each cabinet's size, at
// the prices as before. A run along a wall of a room of walls, chosen with the room's group, gets
// them for "Its group": every cabinet of the run is named with them in the calculation.
// Pictures go to artifacts/kitchenrun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/roadkit.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace kitchenrun {

using plankit::Added;
using plankit::Choose;
using plankit::ComboText;
using plankit::ComboWith;
using plankit::Drop;

const fs::path kArtifacts = fs::absolute("artifacts/kitchenrun");

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

void Close(HWND dialog)
{
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(dialog); });
}

// The sample kitchen as the plan shows it: the room's outline runs from x 6 to 10.2 and from y
// 0.6 (the run's wall) to 4.2; floor cabinets 0.6 deep from x 6 (drawer and door 0.6, sink 0.8,
// drawers, hob, door, then the tall cabinet), four wall cabinets 0.6 wide and 0.33 deep over
// them, a spot in the middle of the first one's front.
struct Sample {
    shipped::Run& run;
    RECT plan = run.Plan();
    RECT outline {};
    double ppm = 0;

    POINT At(double x, double y) const
    {
        return POINT {outline.left + LONG(std::lround((x - 6) * ppm)),
                      outline.top + LONG(std::lround((y - 0.6) * ppm))};
    }
    harness::Capture Repainted() const
    {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return planner::Painted(run.Canvas());
    }
    void Away() const { planner::ClickTaken(POINT {plan.right - 10, plan.bottom - 10}); }
    // The pixels inside the rectangle (screen) that differ between two pictures.
    long Changed(const harness::Capture& a, const harness::Capture& b, const RECT& in) const
    {
        RECT window {};
        GetWindowRect(run.Canvas(), &window);
        long n = 0;
        for (LONG y = in.top - window.top; y < in.bottom - window.top; y++)
            for (LONG x = in.left - window.left; x < in.right - window.left; x++)
                n += a.At(x, y) != b.At(x, y);
        return n;
    }
    RECT Box(double x0, double y0, double x1, double y1) const
    {
        const POINT a = At(x0, y0), b = At(x1, y1);
        return RECT {a.x, a.y, b.x, b.y};
    }
    HWND Material(double x, double y) const
    {
        return shipped::DoubleClickFor(run, At(x, y), "Material", 30000);
    }
    // The Material dialog of the cabinet at the point as a user opens it from the cabinet's
    // context menu: a right click on it and a click on the entry.
    HWND MaterialFromMenu(double x, double y) const
    {
        const POINT at = At(x, y);
        for (int attempt = 0; attempt < 3; attempt++) {
            Away();
            run.Focus();
            harness::MouseClickAt(at.x, at.y, true);
            if (!WaitForPopupMenu(run.Process().pid, 5000)) continue;
            if (!harness::ClickMenuEntry(run.Window(), "&Material...")) return nullptr;
            return shipped::VisiblePopup(run, "Material", 30000);
        }
        return nullptr;
    }
};

// The row of the list taken into the change with a click on the row's name, and the entry
// picked with the pointer; the failure says what did not work.
::testing::AssertionResult SetRow(shipped::Run& run, HWND dialog, HWND list, const char* name,
                                  const char* entry)
{
    HWND shown = plankit::NameOnRow(dialog, list, name);
    if (!shown) return ::testing::AssertionFailure() << "no name " << name << " on the row";
    RECT r {};
    GetWindowRect(shown, &r);
    planner::ClickAt(planner::Centre(r));
    if (!WaitUntil([&] { return IsWindowEnabled(list) != FALSE; }, 3000))
        return ::testing::AssertionFailure()
               << "a click on the row's name " << name << " leaves its list greyed";
    if (const char* why = plankit::Pick(run.Process(), list, entry))
        return ::testing::AssertionFailure() << entry << ": " << why;
    return ::testing::AssertionSuccess();
}

// The dialog lies wholly on the work area of its screen.
::testing::AssertionResult OnTheScreen(HWND dialog)
{
    RECT r {};
    GetWindowRect(dialog, &r);
    MONITORINFO mi {};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &mi);
    const RECT& a = mi.rcWork;
    if (r.left >= a.left && r.top >= a.top && r.right <= a.right && r.bottom <= a.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the dialog [" << r.left << " " << r.top << " " << r.right << " " << r.bottom
           << "] leaves the work area [" << a.left << " " << a.top << " " << a.right << " "
           << a.bottom << "]";
}

void PressOk(HWND dialog)
{
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    ASSERT_NE(ok, nullptr) << "no OK";
    RECT r {};
    GetWindowRect(ok, &r);
    planner::ClickAt(planner::Centre(r));
    WaitUntil([&] { return !IsWindowVisible(dialog); });
}

// A copy of the shipped sample kitchen opened in a new drawing: its outline found, or a failure.
void OpenSample(Sample* s, const std::string& name)
{
    fs::create_directories(kArtifacts);
    const fs::path copy = kArtifacts / (name + ".zr");
    std::error_code ignored;
    fs::remove(copy, ignored);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" / "kitchen.zr",
                  copy);
    ASSERT_TRUE(ChooseMenuEntry(s->run.Process(), s->run.Window(), "&File", "&New"));
    // The command comes once the menu has gone.
    ASSERT_TRUE(WaitUntil([&] { return !WaitForPopupMenu(s->run.Process().pid, 0); }, 30000));
    const harness::Capture blank = s->Repainted();
    ASSERT_TRUE(s->run.Open(copy)) << "the sample kitchen did not open";
    s->Repainted();
    s->outline = Added(s->run.Canvas(), blank, s->plan);
    ASSERT_GT(s->outline.right - s->outline.left, 200) << "the sample kitchen does not show";
    s->ppm = (s->outline.right - s->outline.left) / 4.2;
}

TEST(KitchenRunE2E, DravikDesignSetsTheMaterialOfTheCabinetsOfARoomOnly)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    Sample s {run};
    ASSERT_NO_FATAL_FAILURE(OpenSample(&s, "room-sample"));

    // The sample's calculation at the Swedish list: the door, drawer, drawer-and-door, wall and
    // tall cabinets and the floor and wall corners each under an article of its own at the list's
    // price, the drawer cabinet named as one.
    const shipped::PriceLists lists = shipped::ReadPriceLists(
        run.Installation().DataHome() + "\\pricelists.db", kArtifacts / "pricelists-dump.txt");
    ASSERT_TRUE(shipped::ChoosePriceList(run, lists, "SE27"));
    HWND calc = shipped::OpenCalculation(run);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    std::string copied;
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0));
            return copied.find("\t960.100.01\t") != std::string::npos;
        },
        quotation::kSlowMs);
    std::ofstream(kArtifacts / "sample-calculation.txt", std::ios::binary) << copied;
    EXPECT_TRUE(shipped::CloseWith(calc, "Close"));
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    for (const char* article : {"960.100.01", "960.101.01", "960.102.01", "960.130.01",
                                "960.140.01", "960.200.01", "960.210.01"}) {
        SCOPED_TRACE(article);
        const auto row = rows.find(article);
        ASSERT_NE(row, rows.end()) << "not listed:\n" << copied;
        ASSERT_EQ(se27.count(article), 1u) << "SE27 does not price it";
        EXPECT_NEAR(row->second.unit, se27.at(article), 0.005) << copied;
    }
    EXPECT_NE(rows.at("960.100.01").unit, rows.at("960.130.01").unit)
        << "the floor and the wall cabinet cost the same";
    EXPECT_NE(copied.find("\t960.101.01\tBase cabinet, five drawers"), std::string::npos) << copied;
    // The kitchen's articles stand under the Kitchen heading, not the furnishings' one.
    std::istringstream lines(copied);
    std::string heading;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream c(line);
        for (std::string cell; std::getline(c, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 3) continue;
        // A heading's row shows a blank in the article's cell.
        if (cells[1].find_first_not_of(' ') == std::string::npos) heading = cells[2];
        if (cells[1].rfind("960.", 0) == 0) {
            EXPECT_EQ(heading, "Kitchen") << cells[1] << ":\n" << copied;
        }
    }

    // A drawer cabinet alone in the lower arm, away from the run.
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    const harness::Capture noLone = s.Repainted();
    Drop(run, run.Entry("Drawers"), s.At(7.2, 3.4));
    s.Away();
    const RECT lone = Added(run.Canvas(), noLone, s.plan);
    ASSERT_GT(lone.right - lone.left, 20) << "no drawer cabinet in the lower arm";
    ASSERT_GT(lone.top, s.At(0, 2.6).y) << "the drawer cabinet is not in the lower arm";

    // A room drawn round the run, from outside the outline's upper left corner to the floor in
    // front of the run; its dialog answered with Cancel keeps it.
    const bool rooms = run.ShowPage({"Standard"}, "Rectangle");
    Keep(run.Window(), "standard-page");
    ASSERT_TRUE(rooms) << "System > Standard shows no Rooms";
    const POINT rectangle = run.Entry("Rectangle");
    ASSERT_GE(rectangle.x, 0) << "the Rooms section offers no Rectangle";
    run.Focus();
    planner::ClickAt(rectangle);
    const POINT from = s.At(5.8, 0.4), to = s.At(10.0, 1.6);
    planner::PointTo(from.x, from.y);
    planner::DragTaken(from, to);
    HWND roomDialog = shipped::VisiblePopup(run, "Room", 30000);
    ASSERT_NE(roomDialog, nullptr) << "drawing the room opened no Room dialog";
    ASSERT_TRUE(harness::ClickButton(roomDialog, "Cancel"));
    WaitUntil([&] { return !IsWindowVisible(roomDialog); });
    run.Focus();
    planner::Keys({VK_ESCAPE});
    s.Away();
    const harness::Capture before = s.Repainted();
    Keep(run.Window(), "room-drawn");

    // The sink's dialog from its context menu: framed doors and knob handles for its room, each
    // row taken in by a click on its name, the entries picked with the pointer.
    HWND dialog = s.MaterialFromMenu(7.0, 1.1);
    ASSERT_NE(dialog, nullptr) << "the sink cabinet's Material... opens no Material dialog";
    EXPECT_TRUE(OnTheScreen(dialog));
    Keep(dialog, "room-material-opened");
    HWND doors = ComboWith(dialog, "Framed"), handles = ComboWith(dialog, "Knob");
    HWND area = ComboWith(dialog, "Its room");
    ASSERT_TRUE(doors && handles && area) << "no door, handle or area list";
    EXPECT_TRUE(SetRow(run, dialog, doors, "Kind", "Framed"));
    EXPECT_TRUE(SetRow(run, dialog, handles, "Kind", "Knob"));
    if (const char* why = plankit::Pick(run.Process(), area, "Its room"))
        ADD_FAILURE() << "Its room: " << why;
    Keep(dialog, "room-material-dialog");
    ASSERT_NO_FATAL_FAILURE(PressOk(dialog));
    s.Away();

    // The run changed beyond the sink; the lone cabinet did not.
    const RECT first = s.Box(6.0, 0.95, 6.6, 1.2);
    EXPECT_TRUE(WaitUntil([&] { return s.Changed(s.Repainted(), before, first) > 0; }, 30000))
        << "the first cabinet of the run does not show the new handles";
    EXPECT_EQ(s.Changed(s.Repainted(), before, lone), 0) << "the cabinet outside the room changed";
    Keep(run.Window(), "room-framed");
    for (const auto& [x, y, kind, handle, why] :
         {std::tuple {8.9, 1.1, "Framed", "Knob", "the run's door cabinet"},
          std::tuple {7.2, 3.4, "None", "Bar", "the drawer cabinet outside the room"}}) {
        SCOPED_TRACE(why);
        HWND shown = s.Material(x, y);
        ASSERT_NE(shown, nullptr) << "no Material dialog";
        EXPECT_EQ(ComboText(ComboWith(shown, "Framed")), kind);
        EXPECT_EQ(ComboText(ComboWith(shown, "Knob")), handle);
        Close(shown);
    }
    s.Away();
    // One undo: the run as it was.
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    s.Away();
    const RECT runBox = s.Box(6.0, 0.6, 9.2, 1.2);
    EXPECT_TRUE(WaitUntil([&] { return s.Changed(s.Repainted(), before, runBox) == 0; }, 30000))
        << "one Ctrl+Z does not give the run's fronts back";
    Keep(run.Window(), "room-undone");
    HWND shown = s.Material(8.9, 1.1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ComboText(ComboWith(shown, "Knob")), "Bar") << "the undo left the knobs";
    Close(shown);
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

TEST(KitchenRunE2E, TheFullEditionsPhotoShowsTheSpotsPoolAndTheWallCabinetsHangAtTheirTop)
{
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    Sample s {run};
    ASSERT_NO_FATAL_FAILURE(OpenSample(&s, "render-sample"));

    // The door cabinet's Material dialog from its context menu, wholly on the screen: knob
    // handles for the whole drawing change the run's fronts, and the dialog shows them again.
    const harness::Capture plain = s.Repainted();
    HWND dialog = s.MaterialFromMenu(8.9, 1.1);
    ASSERT_NE(dialog, nullptr) << "the door cabinet's Material... opens no Material dialog";
    EXPECT_TRUE(OnTheScreen(dialog));
    HWND handles = ComboWith(dialog, "Knob"), area = ComboWith(dialog, "Whole drawing");
    ASSERT_TRUE(handles && area) << "no handle or area list";
    EXPECT_TRUE(SetRow(run, dialog, handles, "Kind", "Knob"));
    if (const char* why = plankit::Pick(run.Process(), area, "Whole drawing"))
        ADD_FAILURE() << "Whole drawing: " << why;
    Keep(dialog, "knobs-dialog");
    ASSERT_NO_FATAL_FAILURE(PressOk(dialog));
    s.Away();
    EXPECT_TRUE(WaitUntil(
        [&] { return s.Changed(s.Repainted(), plain, s.Box(6.0, 0.95, 9.2, 1.2)) > 0; }, 30000))
        << "the run's fronts do not show the knobs";
    Keep(run.Window(), "knobs");
    HWND again = s.Material(8.9, 1.1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ComboText(ComboWith(again, "Knob")), "Knob");
    Close(again);
    s.Away();

    // The world as the VRML export writes it: the wall cabinets' tops at 2.4 m.
    const fs::path world = kArtifacts / "sample-kitchen.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world)) << "no VRML world written";
    const std::string heights = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/kitchenrun_vrml_check.py") +
            " " + unixrun::UnixPath(world),
        kArtifacts / "vrml-check.txt", 180000);
    EXPECT_NE(heights.find("status 0"), std::string::npos) << heights;

    // A camera in the room's lower arm aimed at the worktop under the third wall cabinet, the
    // one without lights; a spot from the Kitchen page on that cabinet's front.
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT cameraEntry = run.Entry("Camera");
    ASSERT_GE(cameraEntry.x, 0);
    const POINT camera = s.At(7.5, 3.6), target = s.At(7.5, 1.1);
    shipped::AimCamera(run, cameraEntry, camera, target);
    s.Away();
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"));
    const POINT spotEntry = run.Entry("Cabinet spot");
    ASSERT_GE(spotEntry.x, 0) << "the Kitchen page shows no cabinet spot";
    const harness::Capture noSpot = s.Repainted();
    Drop(run, spotEntry, s.At(7.5, 0.93));
    s.Away();
    const RECT spot = Added(run.Canvas(), noSpot, s.plan);
    EXPECT_GT(spot.right - spot.left, 2) << "no spot on the wall cabinet's front";
    EXPECT_LT(spot.right - spot.left, LONG(0.2 * s.ppm)) << "more than a spot changed";
    const RECT front = s.Box(7.2, 0.75, 7.8, 1.1);
    const POINT spotAt = planner::Centre(spot);
    EXPECT_TRUE(PtInRect(&front, spotAt)) << "the spot is not on the third wall cabinet's front";
    auto photo = [&](const std::string& name) {
        HWND setup = shipped::OpenRenderSetup(run, camera, target);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        const fs::path file = shipped::SaveSmallPhoto(run, setup, kArtifacts / (name + ".bmp"));
        Close(setup);
        return file;
    };
    const fs::path lit = photo("render-spot-on");
    ASSERT_FALSE(lit.empty());
    Keep(run.Window(), "photographed");
    // The spot taken back by one undo: its light is off, the run's other lights still on.
    s.Away();
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    s.Away();
    EXPECT_TRUE(WaitUntil([&] { return s.Changed(s.Repainted(), noSpot, spot) == 0; }, 30000))
        << "the undo does not take the spot back";
    Keep(run.Window(), "spot-undone");
    const fs::path dark = photo("render-spot-off");
    ASSERT_FALSE(dark.empty());
    const std::string pool = unixrun::Run(
        "python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/../std/kitchen/render_check.py") +
            " " + unixrun::UnixPath(lit) + " " + unixrun::UnixPath(dark),
        kArtifacts / "render-check.txt", 120000);
    EXPECT_NE(pool.find("status 0"), std::string::npos) << pool;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// The Kitchen page's field that shows the text, the first from the top, or null.
HWND PageField(shipped::Run& run, const std::string& text)
{
    HWND found = nullptr;
    WaitUntil([&] {
        std::vector<HWND> edits = harness::VisibleDescendants(run.Toolbox(), "Edit");
        std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
            RECT ra {}, rb {};
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
        });
        for (HWND e : edits)
            if (harness::FieldText(e) == text) return (found = e) != nullptr;
        return false;
    });
    return found;
}

// The text typed over the field's own and taken with Enter.
void Retype(shipped::Run& run, HWND field, const std::string& text)
{
    run.Focus();
    RECT r {};
    GetWindowRect(field, &r);
    harness::MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(field, EM_SETSEL, 0, -1);
    harness::PostText(field, text);
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(field) == text; }))
        << harness::FieldText(field) << " typed for " << text;
    harness::PostKey(field, VK_RETURN);
    planner::Answers(field);
    planner::Painted(run.Toolbox());
}

// Whether the plan's free part (screen) shows nothing beyond the picture once its paint has
// settled. The clicks of a refused entry have been taken by then (the click away waits for
// that), so a cabinet placed would show.
bool NothingAdded(HWND canvas, const harness::Capture& before, const RECT& plan)
{
    const harness::Capture now = planner::Painted(canvas);
    RECT window {};
    GetWindowRect(canvas, &window);
    for (LONG y = plan.top - window.top; y < plan.bottom - window.top; y++)
        for (LONG x = plan.left - window.left; x < plan.right - window.left; x++)
            if (now.At(x, y) != before.At(x, y)) return false;
    return true;
}

// The screen's pixels of an entry's picture, below its caption's centre.
std::vector<unsigned> EntryPicture(shipped::Run& run, POINT caption)
{
    RECT w {};
    GetWindowRect(run.Window(), &w);
    const harness::Capture shot = harness::CaptureWindow(run.Window());
    std::vector<unsigned> pixels;
    for (int y = caption.y + 8; y < caption.y + 48; y++)
        for (int x = caption.x - 16; x < caption.x + 16; x++)
            pixels.push_back(shot.At(x - w.left, y - w.top));
    return pixels;
}

size_t Differing(const std::vector<unsigned>& a, const std::vector<unsigned>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += !harness::NearColour(a[i], b[i]);
    return n;
}

// Dravik Design's Kitchen page in English at both screen sizes: "abc" typed as the floor
// cabinets' height (taken with Enter, kept as typed) refuses the next cabinet with one notice and
// places nothing; 350 mm as their depth greys the sink's picture at once, and it then places
// nothing, while the hob still comes 0.35 m deep; in German after the control panel's change of
// language at both sizes, and from the System menu again after the program is quit and started
// again.
TEST(KitchenRunE2E, DravikDesignsKitchenPageRefusesWhatItCannotPlaceAndIsKept)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    for (const auto& [w, h] : {std::pair {800, 600}, std::pair {1280, 1024}}) {
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, w, h, SWP_NOZORDER));
        ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Top of wall cabinets"))
            << "System > Kitchen shows no field for the wall cabinets' top at " << w << "x" << h;
        Keep(run.Window(), "page-english-" + std::to_string(w) + "x" + std::to_string(h));
    }
    const RECT plan = run.Plan();
    auto away = [&] { planner::ClickTaken(POINT {plan.right - 10, plan.bottom - 10}); };
    auto repainted = [&] {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return planner::Painted(run.Canvas());
    };

    // "abc" as the height: the drawer cabinet let go shows one notice and is not placed.
    HWND height = PageField(run, "870 mm");
    ASSERT_NE(height, nullptr) << "no floor cabinet height of 870 mm on the page";
    Retype(run, height, "abc");
    const harness::Capture empty = repainted();
    const POINT drawers = run.Entry("Drawers");
    ASSERT_GE(drawers.x, 0);
    run.Focus();
    planner::ClickAt(drawers);
    planner::PointTo(plan.left + 280, plan.top + 280);
    planner::ClickAt(POINT {plan.left + 300, plan.top + 300});
    HWND notice = harness::WaitForDialog(run.Process(), 30000);
    ASSERT_NE(notice, nullptr) << "no notice for the height abc";
    EXPECT_NE(harness::DialogStaticText(notice).find("not a length"), std::string::npos)
        << harness::DialogStaticText(notice);
    Keep(notice, "notice-abc");
    EXPECT_TRUE(harness::ClickDialogButton(notice, "Continue")) << "the notice has no Continue";
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }, 5000));
    EXPECT_EQ(harness::WaitForDialog(run.Process(), 2000), nullptr) << "a second notice";
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    away();
    EXPECT_TRUE(NothingAdded(run.Canvas(), empty, plan)) << "a cabinet was placed";

    // 350 mm deep: the sink entry places nothing, the hob comes 0.35 m deep.
    Retype(run, height, "870 mm");
    HWND depth = PageField(run, "600 mm");
    ASSERT_NE(depth, nullptr) << "no floor cabinet depth of 600 mm on the page";
    away();
    const POINT sink = run.Entry("Sink"), hob = run.Entry("Hob");
    ASSERT_GE(sink.x, 0);
    ASSERT_GE(hob.x, 0);
    Keep(run.Window(), "page-600");
    const std::vector<unsigned> sinkActive = EntryPicture(run, sink);
    const std::vector<unsigned> hobActive = EntryPicture(run, hob);
    Retype(run, depth, "350 mm");
    // At once, with the focus still in the field: the sink's picture greyed, the hob's as it was.
    EXPECT_TRUE(
        WaitUntil([&] { return Differing(EntryPicture(run, sink), sinkActive) > 100; }, 60000))
        << "the sink entry looks the same at 350 mm";
    Keep(run.Window(), "page-350");
    EXPECT_LT(Differing(EntryPicture(run, hob), hobActive), 10u)
        << "the hob entry changed at 350 mm";
    Drop(run, sink, POINT {plan.left + 300, plan.top + 300});
    away();
    EXPECT_TRUE(NothingAdded(run.Canvas(), empty, plan)) << "the sink was placed at 350 mm";
    Drop(run, hob, POINT {plan.left + 300, plan.top + 300});
    away();
    const RECT placed = Added(run.Canvas(), empty, plan);
    const LONG w = placed.right - placed.left, d = placed.bottom - placed.top;
    ASSERT_GT(w, 10) << "the hob was not placed at 350 mm";
    EXPECT_NEAR(double(d) / w, 0.35 / 0.6, 0.12) << "the hob is not 0.35 m deep";
    Keep(run.Window(), "hob-350");

    // German from the control panel: the page in German at both sizes.
    ASSERT_TRUE(run.Menu('F', {"&Control Panel..."})) << "File > Control Panel... is missing";
    HWND panel = shipped::VisiblePopup(run, "Control panel", 10000);
    ASSERT_NE(panel, nullptr) << "the control panel did not open";
    std::vector<HWND> combos;
    std::vector<std::string> languages;
    WaitUntil([&] {
        combos = harness::VisibleDescendants(panel, "ComboBox");
        languages = combos.empty() ? std::vector<std::string> {} : shipped::ListTexts(combos[0]);
        return !languages.empty();
    });
    const auto german = std::find(languages.begin(), languages.end(), "German");
    ASSERT_NE(german, languages.end());
    shipped::ChooseByKeys(combos[0], LRESULT(german - languages.begin()));
    ASSERT_TRUE(shipped::CloseWith(panel, "OK")) << "the control panel stayed";
    ASSERT_TRUE(run.FindWindowAgain()) << "no main window after the change of language";
    const std::string top = "Oberkante H\xe4ngeschr\xe4nke";
    for (const auto& [w, h] : {std::pair {800, 600}, std::pair {1280, 1024}}) {
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, w, h, SWP_NOZORDER));
        EXPECT_TRUE(WaitUntil([&] { return !run.Captions(top).empty(); }, 20000))
            << "the Kitchen page is not shown in German at " << w << "x" << h;
        Keep(run.Window(), "page-german-" + std::to_string(w) + "x" + std::to_string(h));
    }
    // Quit and started again: the page is still offered, in German.
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 5000))
        harness::ClickDialogButton(question, "Nicht speichern");
    ASSERT_EQ(harness::WaitForExit(run.Process(), 30000), 0u) << "the program did not quit";
    ASSERT_TRUE(run.Restart()) << "the program did not start again";
    HWND flags = nullptr;
    if (WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; },
                  15000)) {
        HWND go = harness::VisibleWithText(flags, "Button", "Weiter");
        ASSERT_NE(go, nullptr) << "the German flag dialog has no Weiter";
        WaitUntil([&] {
            SetForegroundWindow(flags);
            harness::MouseClickCentre(go);
            return WaitUntil([&] { return !IsWindowVisible(flags); }, 3000);
        });
    }
    EXPECT_TRUE(run.ShowPage({"K\xfc"
                              "che"},
                             top))
        << "System > K\xfc"
           "che of the restarted program shows no Kitchen page";
    Keep(run.Window(), "page-restarted");
}

// The texts of the Material dialog and the Kitchen page in one language.
struct Words {
    bool german;
    const char* page;
    const char* caption;
    const char* sink;
    const char* door;
    const char* kind;
    const char* plain;
    const char* framed;
    const char* bar;
    const char* knob;
    const char* cancel;
    const char* all;
    // The dialog's door and handle groups; the calculation and the print dialog.
    const char* doors;
    const char* handles;
    const char* calculation;
    const char* calculationTitle;
    char companyMenu;
    const char* copy;
    const char* close;
    const char* fileMenu;
    const char* printEntry;
    const char* printTitle;
    const char* quotationList;
    const char* drawings;
    const char* priceList;
    const char* priceListTitle;
};
const Words kEnglish {false,
                      "Kitchen",
                      "Top of wall cabinets",
                      "Sink",
                      "Door",
                      "Kind",
                      "Plain",
                      "Framed",
                      "Bar",
                      "Knob",
                      "Cancel",
                      "Whole drawing",
                      "Doors",
                      "Handles",
                      "&Calculation...",
                      "Calculation",
                      'C',
                      "Copy",
                      "Close",
                      "&File",
                      "&Print...",
                      "Print",
                      "Quotation list",
                      "Drawings",
                      "Price list...",
                      "Price list"};
const Words kGerman {true,
                     "K\xfc"
                     "che",
                     "Oberkante H\xe4ngeschr\xe4nke",
                     "Sp\xfcle",
                     "T\xfcr",
                     "Art",
                     "Glatt",
                     "Rahmen",
                     "B\xfcgel",
                     "Knopf",
                     "Abbrechen",
                     "Ganze Zeichnung",
                     "T\xfcren",
                     "Griffe",
                     "&Kalkulation...",
                     "Kalkulation",
                     'F',
                     "Kopieren",
                     "Schlie\xdf"
                     "en",
                     "&Datei",
                     "&Drucken...",
                     "Drucken",
                     "Angebotsliste",
                     "Zeichnungen",
                     "Preisliste...",
                     "Preisliste"};

// The door and the sink cabinet's articles.
constexpr const char* kDoorArticle = "960.100.01";
constexpr const char* kSinkArticle = "960.110.01";

// The description column's width in the calculation's sheet.
constexpr int kDescriptionWidth = 290;

// One article row of the calculation: its text (description and note), its unit price and the
// tip its description shows under the pointer (when asked for): its text, where it lies (screen),
// the description cell's left edge and the work area of its screen, and how many pixels of the
// tip's ground stand right of its text.
struct Line {
    std::string text;
    double unit = 0;
    std::string tip;
    RECT tipBox {};
    LONG cellLeft = 0;
    RECT work {};
    int groundAfterText = -1;
};

// The program's tip shown now, or null.
HWND ShownTipWindow(DWORD pid)
{
    struct Search {
        DWORD pid;
        HWND tip;
    } search {pid, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->pid && IsWindowVisible(window) &&
                harness::ClassName(window) == "zr-tooltip")
                s->tip = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.tip;
}

// The text of the program's tip shown now, or "".
std::string ShownTip(DWORD pid)
{
    HWND tip = ShownTipWindow(pid);
    return tip ? harness::WindowText(tip) : "";
}

// The columns of the tip's ground between its text's last inked column and its right border (the
// outermost column), or -1 when it shows no text: 0 when the text runs into the border, cut.
int GroundAfterText(const harness::Capture& tip)
{
    if (tip.width < 4 || tip.height < 4) return -1;
    const unsigned ground = tip.At(1, 1);
    int last = -1;
    for (int x = 1; x < tip.width - 1; x++)
        for (int y = 1; y < tip.height - 1; y++)
            if (!harness::NearColour(tip.At(x, y), ground, 60)) last = x;
    return last < 0 ? -1 : tip.width - 2 - last;
}

// The calculation as Company > Calculation... shows it, its rows copied from the sheet once the
// row of each article (and, when given, its text) is there; the article's row, by article.
std::map<std::string, Line> Calculation(shipped::Run& run, const Words& w, const std::string& name,
                                        const std::map<std::string, std::string>& wanted,
                                        bool tips = false)
{
    std::map<std::string, Line> lines;
    HWND calc = shipped::OpenCalculation(run, w.calculation, w.calculationTitle, w.companyMenu);
    EXPECT_NE(calc, nullptr) << w.calculation << " opened nothing";
    if (!calc) return lines;
    std::string copied;
    // Each copy takes its own time, which the wait does not count: the clock ends it.
    const DWORD start = GetTickCount();
    WaitUntil(
        [&] {
            copied = shipped::CopyRows(run, quotation::Quotation::Sheet(calc, 0), w.copy);
            for (const auto& [article, text] : wanted)
                if (copied.find("\t" + article + "\t" + text) == std::string::npos)
                    return GetTickCount() - start >= quotation::kSlowMs;
            return true;
        },
        quotation::kSlowMs);
    Keep(calc, name);
    std::ofstream(kArtifacts / (name + ".txt"), std::ios::binary) << copied;
    const std::map<std::string, q5e2e::Row> rows = q5e2e::Rows(copied);
    HWND sheet = quotation::Quotation::Sheet(calc, 0);
    std::istringstream in(copied);
    for (std::string row; std::getline(in, row);) {
        std::vector<std::string> cells;
        std::istringstream c(row);
        for (std::string cell; std::getline(c, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 7 || !rows.count(cells[1])) continue;
        Line& line = lines[cells[1]];
        line = Line {cells[2], rows.at(cells[1]).unit, ""};
        if (!tips || !wanted.count(cells[1])) continue;
        // The pointer rests on the row's description after the Notes column, where no tip shows.
        POINT off {quotation::kColumnX[5] + 20, quotation::RowY(std::atoi(cells[0].c_str()))};
        POINT on {quotation::kColumnX[2] + 100, off.y};
        ClientToScreen(sheet, &off);
        ClientToScreen(sheet, &on);
        planner::PointTo(off.x, off.y);
        WaitUntil([&] { return ShownTip(run.Process().pid).empty(); }, 2000);
        planner::PointTo(on.x - 2, on.y);
        planner::PointTo(on.x, on.y);
        WaitUntil([&] { return !(line.tip = ShownTip(run.Process().pid)).empty(); }, 5000);
        if (HWND tip = ShownTipWindow(run.Process().pid)) {
            GetWindowRect(tip, &line.tipBox);
            line.groundAfterText = GroundAfterText(harness::CaptureWindow(tip));
            MONITORINFO mi {};
            mi.cbSize = sizeof mi;
            GetMonitorInfoA(MonitorFromWindow(tip, MONITOR_DEFAULTTONEAREST), &mi);
            line.work = mi.rcWork;
        }
        POINT cell {quotation::kColumnX[2], 0};
        ClientToScreen(sheet, &cell);
        line.cellLeft = cell.x;
        Keep(GetDesktopWindow(), name + "-tip-" + cells[1]);
    }
    planner::PointTo(0, 0);
    EXPECT_TRUE(shipped::CloseWith(calc, w.close));
    for (const auto& [article, text] : wanted)
        EXPECT_EQ(lines.count(article), 1u) << article << " is not listed:\n" << copied;
    return lines;
}

// The list of the code chosen in the calculation's price-list dialog with the pointer, both closed
// again; the failure says which step failed.
::testing::AssertionResult ChooseList(shipped::Run& run, const Words& w,
                                      const shipped::PriceLists& lists, const std::string& code)
{
    if (!lists.label.count(code) || !lists.price.count(code))
        return ::testing::AssertionFailure() << "the installed pricelists.db holds no " << code;
    HWND calc = shipped::OpenCalculation(run, w.calculation, w.calculationTitle, w.companyMenu);
    if (!calc) return ::testing::AssertionFailure() << w.calculation << " opened nothing";
    PressButton(calc, w.priceList);
    HWND dialog = WaitForShownPopup(run.Process().pid, w.priceListTitle);
    if (!dialog) return ::testing::AssertionFailure() << w.priceList << " opened no dialog";
    const std::string& label = lists.label.at(code);
    HWND combo = nullptr;
    LRESULT at = CB_ERR;
    WaitUntil([&] {
        const std::vector<HWND> combos = harness::VisibleDescendants(dialog, "ComboBox");
        if (combos.empty()) return false;
        combo = combos[0];
        const std::vector<std::string> offered = shipped::ListTexts(combo);
        const auto found = std::find(offered.begin(), offered.end(), label);
        at = found == offered.end() ? CB_ERR : LRESULT(found - offered.begin());
        return at != CB_ERR;
    });
    if (at == CB_ERR) return ::testing::AssertionFailure() << "the dialog offers no " << label;
    shipped::ChooseByKeys(combo, at);
    if (SendMessageA(combo, CB_GETCURSEL, 0, 0) != at)
        return ::testing::AssertionFailure() << "the dialog did not take " << label;
    if (!shipped::CloseWith(dialog, "OK"))
        return ::testing::AssertionFailure() << "the price-list dialog stayed";
    if (!shipped::CloseWith(calc, w.close))
        return ::testing::AssertionFailure() << "the calculation stayed";
    return ::testing::AssertionSuccess();
}

// The quotation list alone printed to PDF from File > Print, its text as pdftotext reads it in
// the order it was written, every run of spaces and line ends one blank (a long description
// wraps onto lines of its own).
std::string PrintedQuotation(shipped::Run& run, const Words& w, const std::string& name)
{
    run.Focus();
    EXPECT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), w.fileMenu, w.printEntry));
    HWND print = WaitForShownPopup(run.Process().pid, w.printTitle, 30000);
    EXPECT_NE(print, nullptr) << w.printEntry << " opened no print dialog";
    if (!print) return "";
    const fs::path pdf = kArtifacts / (name + ".pdf");
    [&] {
        ASSERT_NO_FATAL_FAILURE(SetBox(print, w.quotationList, true));
        ASSERT_NO_FATAL_FAILURE(SetBox(print, w.drawings, false));
        Keep(print, name + "-print");
        ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, pdf));
    }();
    EXPECT_TRUE(shipped::CloseWith(print, w.cancel)) << "the print dialog stayed open";
    const std::string raw =
        unixrun::Run("pdftotext -raw -enc Latin1 " + unixrun::UnixPath(pdf) + " -",
                     kArtifacts / (name + ".txt"), 60000);
    std::string text;
    for (char c : raw)
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += c;
        }
    return text;
}

// The use box of the list's row ticked with a click on its box, as a user ticks it.
::testing::AssertionResult Tick(HWND dialog, HWND list, const char* name)
{
    HWND box = plankit::NameOnRow(dialog, list, name);
    if (!box) return ::testing::AssertionFailure() << "no box " << name << " on the row";
    RECT r {};
    GetWindowRect(box, &r);
    planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
    if (!WaitUntil([&] { return IsWindowEnabled(list) != FALSE; }, 3000))
        return ::testing::AssertionFailure() << "ticking " << name << " leaves its list greyed";
    return ::testing::AssertionSuccess();
}

// A run placed from the Kitchen page, a sink and a door cabinet; the door cabinet's Material
// dialog from its context menu, opened clear of the cabinet, its door kind ticked; a page entry
// taken and let go with Escape while the dialog is open greys it but Cancel (no cabinet is
// selected any more), and a click on that cabinet in the plan makes it usable again with the tick
// kept; framed doors and knobs for the
// whole drawing chosen with the pointer and OK: the plan shows the door cabinet's new front, and
// its dialog shows the kinds when it is opened once more. The calculation, at the Swedish list
// chosen in its price-list dialog, lists the door and the sink cabinet with their size before
// and with the chosen kinds after it (the description's tip over the cut cell showing the whole
// text), at the list's prices both times; the quotation printed to PDF names the kinds too.
void ChangeTheFrontsOfARun(const Words& w)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    if (w.german)
        ASSERT_EQ(run.ContinueInGerman(), "");
    else
        ASSERT_TRUE(run.ContinueInEnglish());
    const std::string lang = w.german ? "german" : "english";
    const shipped::PriceLists lists =
        shipped::ReadPriceLists(run.Installation().DataHome() + "\\pricelists.db",
                                kArtifacts / ("fronts-" + lang + "-pricelists-dump.txt"));
    ASSERT_TRUE(ChooseList(run, w, lists, "SE27"));
    const std::map<std::string, double>& se27 = lists.price.at("SE27");
    ASSERT_TRUE(run.ShowPage({w.page}, w.caption)) << "no Kitchen page";
    const RECT plan = run.Plan();
    auto repainted = [&] {
        RedrawWindow(run.Canvas(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return planner::Painted(run.Canvas());
    };
    auto away = [&] { planner::ClickTaken(POINT {plan.right - 10, plan.bottom - 10}); };
    const POINT sinkAt {plan.left + 300, plan.top + 300};
    Drop(run, run.Entry(w.sink), sinkAt);
    away();
    const harness::Capture sinkOnly = repainted();
    Drop(run, run.Entry(w.door), POINT {sinkAt.x + 60, sinkAt.y});
    away();
    const RECT door = Added(run.Canvas(), sinkOnly, plan);
    ASSERT_GT(door.right - door.left, 10) << "no door cabinet placed";
    const POINT doorAt = planner::Centre(door);
    const harness::Capture plain = repainted();
    Keep(run.Window(), "fronts-" + lang + "-plain");
    // The calculation before: each cabinet's article with its description and size.
    const std::map<std::string, Line> before = Calculation(
        run, w, "fronts-" + lang + "-calculation-before", {{kDoorArticle, ""}, {kSinkArticle, ""}});
    ASSERT_EQ(before.count(kDoorArticle) + before.count(kSinkArticle), 2u);

    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
        away();
        run.Focus();
        harness::MouseClickAt(doorAt.x, doorAt.y, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) continue;
        ASSERT_TRUE(harness::ClickMenuEntry(run.Window(), "&Material..."));
        dialog = shipped::VisiblePopup(run, "Material", 30000);
    }
    ASSERT_NE(dialog, nullptr) << "the cabinet's Material... opens no Material dialog";
    RECT over {}, both {};
    GetWindowRect(dialog, &over);
    EXPECT_FALSE(IntersectRect(&both, &over, &door))
        << "the dialog " << over.left << "," << over.top << "-" << over.right << "," << over.bottom
        << " covers the door cabinet " << door.left << "," << door.top << "-" << door.right << ","
        << door.bottom;
    HWND doors = ComboWith(dialog, w.framed), handles = ComboWith(dialog, w.knob);
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    ASSERT_TRUE(doors && handles && ok) << "no door or handle list or no OK";
    EXPECT_EQ(ComboText(doors), w.plain);
    EXPECT_EQ(ComboText(handles), w.bar);
    ASSERT_TRUE(Tick(dialog, doors, w.kind));

    // A page entry taken and let go takes the cabinet out of the selection: the dialog greys
    // but Cancel; a click on the cabinet in the plan gives it back, with its tick kept.
    HWND cancel = harness::VisibleWithText(dialog, "Button", w.cancel);
    ASSERT_NE(cancel, nullptr) << "no " << w.cancel;
    planner::ClickAt(run.Entry(w.sink));
    planner::PointTo(plan.right - 60, plan.bottom - 60);
    planner::PointTo(plan.right - 40, plan.bottom - 40);
    planner::Keys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(ok); }, 5000))
        << "OK stays usable with no cabinet selected";
    EXPECT_TRUE(IsWindowEnabled(cancel));
    Keep(dialog, "fronts-" + lang + "-no-cabinet");
    GetWindowRect(dialog, &over);
    ASSERT_FALSE(PtInRect(&over, doorAt)) << "the dialog hides the door cabinet";
    planner::ClickAt(doorAt);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(ok) && IsWindowEnabled(doors); }, 5000))
        << "a click on the door cabinet leaves the dialog greyed";
    Keep(dialog, "fronts-" + lang + "-cabinet-again");
    if (const char* why = plankit::Pick(run.Process(), doors, w.framed))
        ADD_FAILURE() << w.framed << ": " << why;
    EXPECT_TRUE(IsWindowEnabled(ok)) << "OK greyed after the door kind was chosen";
    EXPECT_TRUE(SetRow(run, dialog, handles, w.kind, w.knob));
    HWND area = ComboWith(dialog, w.all);
    ASSERT_NE(area, nullptr) << "no area list";
    if (const char* why = plankit::Pick(run.Process(), area, w.all))
        ADD_FAILURE() << w.all << ": " << why;
    Keep(dialog, "fronts-" + lang + "-dialog");
    ASSERT_TRUE(IsWindowEnabled(ok)) << "OK greyed";
    ASSERT_NO_FATAL_FAILURE(PressOk(dialog));
    away();

    RECT window {};
    GetWindowRect(run.Canvas(), &window);
    auto changed = [&] {
        const harness::Capture now = repainted();
        long n = 0;
        for (LONG y = door.top - window.top; y < door.bottom - window.top; y++)
            for (LONG x = door.left - window.left; x < door.right - window.left; x++)
                n += now.At(x, y) != plain.At(x, y);
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return changed() > 0; }, 30000))
        << "the door cabinet looks as before in the plan";
    Keep(run.Window(), "fronts-" + lang + "-changed");
    HWND again = shipped::DoubleClickFor(run, doorAt, "Material", 30000);
    ASSERT_NE(again, nullptr) << "no Material dialog on a double click";
    EXPECT_EQ(ComboText(ComboWith(again, w.framed)), w.framed);
    EXPECT_EQ(ComboText(ComboWith(again, w.knob)), w.knob);
    Close(again);

    // The calculation names the chosen kinds after each cabinet's size, in the dialog's words,
    // at the article's price as before; so does the printed quotation.
    const std::string kinds =
        std::string(", ") + w.doors + ": " + w.framed + ", " + w.handles + ": " + w.knob;
    const std::map<std::string, std::string> wanted = {
        {kDoorArticle, before.at(kDoorArticle).text + kinds + "\t"},
        {kSinkArticle, before.at(kSinkArticle).text + kinds + "\t"}};
    const std::map<std::string, Line> after =
        Calculation(run, w, "fronts-" + lang + "-calculation-changed", wanted, true);
    for (const char* article : {kDoorArticle, kSinkArticle}) {
        SCOPED_TRACE(article);
        ASSERT_EQ(after.count(article), 1u);
        EXPECT_EQ(after.at(article).text + "\t", wanted.at(article));
        // The column is narrower than most such texts: its tip shows the whole text.
        const Line& line = after.at(article);
        EXPECT_EQ(line.tip, line.text);
        // As a Windows list's tip over a cut item: laid over the cell from its left edge, wider
        // than the column, wholly on the screen, the text ending on the tip's own ground.
        const RECT& box = line.tipBox;
        EXPECT_LE(std::abs(box.left - line.cellLeft), 6)
            << "the tip starts at " << box.left << ", the cell at " << line.cellLeft;
        EXPECT_GT(box.right - box.left, kDescriptionWidth + 8)
            << "the tip is no wider than the column it stands for";
        EXPECT_TRUE(box.left >= line.work.left && box.right <= line.work.right)
            << box.left << "-" << box.right << " leaves the screen";
        EXPECT_GE(line.groundAfterText, 1) << "the tip's text runs into its border";
        ASSERT_EQ(se27.count(article), 1u) << "SE27 does not price it";
        EXPECT_NEAR(before.at(article).unit, se27.at(article), 0.005);
        EXPECT_NEAR(after.at(article).unit, se27.at(article), 0.005)
            << "the chosen kinds changed the price";
    }
    const std::string printed = PrintedQuotation(run, w, "fronts-" + lang + "-quotation");
    // Under the kitchen's own heading, in the print language (pdftotext's Latin-1).
    const size_t heading = printed.find(w.german ? "K\xFC"
                                                   "che "
                                                 : "Kitchen ");
    EXPECT_NE(heading, std::string::npos) << "no Kitchen heading:\n" << printed;
    for (const char* article : {kDoorArticle, kSinkArticle}) {
        EXPECT_NE(printed.find(after.at(article).text), std::string::npos)
            << article << " \"" << after.at(article).text << "\" is not printed:\n"
            << printed;
        EXPECT_GT(printed.find(article), heading) << article << " before its heading:\n" << printed;
    }
    if (!w.german) {
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
        return;
    }
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    HWND question = harness::WaitForDialogWithButton(run.Process(), "Nicht speichern", 10000);
    ASSERT_NE(question, nullptr) << "no question on closing";
    harness::ClickDialogButton(question, "Nicht speichern");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u) << "the program did not quit";
}

TEST(KitchenRunE2E, TheMaterialDialogChangesTheFrontsOfARunInEnglish)
{
    ChangeTheFrontsOfARun(kEnglish);
}

TEST(KitchenRunE2E, TheMaterialDialogChangesTheFrontsOfARunInGerman)
{
    ChangeTheFrontsOfARun(kGerman);
}

// A 4 x 3 m room of walls with a door and a window, and a run along its right wall in front of
// the window: two door cabinets, a sink and a wall cabinet above, and a tall cabinet let go past
// the run's end, round the corner at the bottom wall; the run one group, apart from the walls.
// A click on a wall chooses the wall, then the first door cabinet's Material dialog from its
// context menu: framed doors and knobs for "Its group" with OK. Both door cabinets show the kinds
// when their dialogs open again, and the calculation lists them in one row named with the kinds,
// the run's sink and wall cabinet named with them too, the tall cabinet not.
TEST(KitchenRunE2E, DravikDesignSetsTheMaterialOfTheCabinetsOfAGroupAlongAWall)
{
    fs::create_directories(kArtifacts);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const shipped::PriceLists lists =
        shipped::ReadPriceLists(run.Installation().DataHome() + "\\pricelists.db",
                                kArtifacts / "group-pricelists-dump.txt");
    ASSERT_TRUE(ChooseList(run, kEnglish, lists, "SE27"));
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Wall")) << "no Walls page";
    const RECT plan = run.Plan();
    const double ppm = 1 / road::MetresPerPixel();
    auto px = [&](double metres) { return LONG(std::lround(metres * ppm)); };
    const POINT wall = run.Entry("Wall");
    const POINT a {plan.left + 40, plan.top + 50};
    const POINT b {a.x + px(4), a.y}, c {a.x + px(4), a.y + px(3)}, d {a.x, a.y + px(3)};
    road::DrawWall(wall, a, b);
    road::DrawWall(wall, POINT {b.x, b.y + 40}, c);
    road::DrawWall(wall, POINT {c.x - 40, c.y}, d);
    road::DrawWall(wall, POINT {d.x, d.y - 40}, POINT {a.x + 2, a.y + 9});
    // A window in the right wall behind the run and a door in the left wall.
    const POINT window = run.Entry("Window"), door = run.Entry("Door");
    ASSERT_TRUE(window.x >= 0 && door.x >= 0) << "no Window or Door on the Walls page";
    planner::ClickAt(window);
    for (int y = a.y + px(1.6); y >= a.y + px(0.9); y -= 10) planner::PointTo(b.x - 4, y);
    planner::ClickAt(POINT {b.x - 4, a.y + px(0.9)});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    planner::ClickAt(door);
    planner::PointTo(a.x + 8, c.y - 70);
    planner::ClickAt(POINT {a.x + 4, c.y - 70});
    planner::PointTo(a.x + 40, c.y - 90);
    planner::ClickAt(POINT {a.x + 40, c.y - 90});
    planner::Keys({VK_ESCAPE});
    Sleep(300);
    ASSERT_TRUE(run.ShowPage({"Kitchen"}, "Door")) << "no Kitchen page";
    const POINT away {a.x + px(2), c.y - px(1.5)};
    const RECT one = plankit::Place(run, "Door", POINT {b.x - px(0.35), a.y + px(0.8)}, away);
    ASSERT_GT(one.right - one.left, 10) << "the first cabinet does not show";
    const RECT two = plankit::Place(
        run, "Door", POINT {(one.left + one.right) / 2, (one.top + one.bottom) / 2 + px(0.6)},
        away);
    ASSERT_GT(two.right - two.left, 10) << "the second cabinet does not show";
    const RECT sink =
        plankit::Place(run, "Sink", POINT {(two.left + two.right) / 2, two.bottom + px(0.4)}, away);
    ASSERT_GT(sink.right - sink.left, 10) << "the sink cabinet does not show";
    plankit::Place(run, "Tall top door",
                   POINT {(sink.left + sink.right) / 2, sink.bottom + px(0.3)}, away);
    plankit::Place(run, "One door", POINT {(one.left + one.right) / 2 + px(0.1), one.top + px(0.3)},
                   away);
    Keep(run.Window(), "group-plain");
    const std::map<std::string, Line> before =
        Calculation(run, kEnglish, "group-calculation-before", {{kDoorArticle, ""}});
    ASSERT_EQ(before.count(kDoorArticle), 1u);

    const POINT oneAt = planner::Centre(one), twoAt = planner::Centre(two);
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; attempt++) {
        planner::ClickTaken(away);
        run.Focus();
        planner::ClickAt(POINT {a.x + px(2), a.y + 2});
        Sleep(500);
        Keep(run.Window(), "group-room-chosen");
        harness::MouseClickAt(oneAt.x, oneAt.y, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) continue;
        ASSERT_TRUE(harness::ClickMenuEntry(run.Window(), "&Material..."));
        dialog = shipped::VisiblePopup(run, "Material", 30000);
    }
    ASSERT_NE(dialog, nullptr) << "the cabinet's Material... opens no Material dialog";
    HWND doors = ComboWith(dialog, "Framed"), handles = ComboWith(dialog, "Knob");
    HWND area = ComboWith(dialog, "Its group");
    ASSERT_TRUE(doors && handles && area) << "no door, handle or area list";
    EXPECT_TRUE(SetRow(run, dialog, doors, "Kind", "Framed"));
    EXPECT_TRUE(SetRow(run, dialog, handles, "Kind", "Knob"));
    if (const char* why = plankit::Pick(run.Process(), area, "Its group"))
        ADD_FAILURE() << "Its group: " << why;
    Keep(dialog, "group-material-dialog");
    ASSERT_NO_FATAL_FAILURE(PressOk(dialog));
    planner::ClickTaken(away);
    Keep(run.Window(), "group-framed");

    for (const auto& [at, why] :
         {std::pair {oneAt, "the cabinet whose dialog it was"}, std::pair {twoAt, "the other"}}) {
        SCOPED_TRACE(why);
        HWND shown = shipped::DoubleClickFor(run, at, "Material", 30000);
        ASSERT_NE(shown, nullptr) << "no Material dialog";
        EXPECT_EQ(ComboText(ComboWith(shown, "Framed")), "Framed");
        EXPECT_EQ(ComboText(ComboWith(shown, "Knob")), "Knob");
        Close(shown);
        planner::ClickTaken(away);
    }
    // Both cabinets in one row of the calculation, named with the kinds.
    const std::string kinds = ", Doors: Framed, Handles: Knob";
    const std::map<std::string, Line> after =
        Calculation(run, kEnglish, "group-calculation-changed",
                    {{kDoorArticle, before.at(kDoorArticle).text + kinds + "\t"}});
    ASSERT_EQ(after.count(kDoorArticle), 1u);
    EXPECT_EQ(after.at(kDoorArticle).text, before.at(kDoorArticle).text + kinds);
    std::ifstream copied(kArtifacts / "group-calculation-changed.txt", std::ios::binary);
    std::vector<std::string> doorRows;
    int cabinetRows = 0;
    for (std::string row; std::getline(copied, row);) {
        if (row.find("\t960.") == std::string::npos) continue;
        cabinetRows++;
        // The tall cabinet, let go past the run's end, stands at the bottom wall round the corner:
        // joined to the walls only, it is of no group with the run.
        if (row.find("\tTall cabinet") != std::string::npos)
            EXPECT_EQ(row.find(kinds), std::string::npos) << "named with the run's kinds: " << row;
        else
            EXPECT_NE(row.find(kinds + "\t"), std::string::npos)
                << "not named with the kinds: " << row;
        if (row.find(std::string("\t") + kDoorArticle + "\t") != std::string::npos)
            doorRows.push_back(row);
    }
    EXPECT_EQ(cabinetRows, 4) << "the sink, door, tall and wall cabinets' rows";
    ASSERT_EQ(doorRows.size(), 1u) << "the two door cabinets are not listed alike";
    EXPECT_NE(doorRows[0].find(kinds + "\t2\t"), std::string::npos) << doorRows[0];
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

}  // namespace kitchenrun
