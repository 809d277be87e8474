// Surfaces of the precise drawing page and what stands on them, as their user meets them. In
// Dravik Design: the defaults dialog's Surface page given a thickness and an elevation, a room of
// lines drawn and a surface dropped in it, which tells both in its status; a flight of stairs
// from the Walls page dropped in the room stands on the surface's top, one dropped beside the
// room on the floor. In the full edition: the shipped sample of two rooms rendered through a
// camera standing in one of them, once with its surfaces and once after they are deleted; the
// slab shows in the first photo (spdsurface_render_check.py compares the two with ImageMagick).
// The colours of new surfaces chosen from the defaults dialog reach their file and the next
// surface.
// Pictures go to artifacts/spdsurface.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/spddialog.h"
#include "tests/e2e/unixrun.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/installed.h"

// Named: the tests of a group are built in one unit.
namespace spdsurfacee2e {

using namespace mainwin;

namespace fs = std::filesystem;

const fs::path kArtifacts = fs::absolute("artifacts/spdsurface");
// The fill of a new surface ("TopFace" of the factory table, the state "Grey").
constexpr unsigned kGrey = 0x7F7F7F;

void Keep(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

std::string TipText()
{
    for (HWND tip = FindWindowExA(nullptr, nullptr, "zr-tooltip", nullptr); tip;
         tip = FindWindowExA(nullptr, tip, "zr-tooltip", nullptr))
        if (IsWindowVisible(tip)) return harness::WindowText(tip);
    return "";
}

// What the program tells of the object in hand, in its tip or its status bar, once it holds
// every one of the texts; what it told last otherwise.
std::string Told(shipped::Run& run, const std::string& start, const std::vector<std::string>& all)
{
    std::string told;
    WaitUntil([&] {
        for (const std::string& text :
             {TipText(), planner::StatusPartStartingWith(run.Window(), run.Process().pid, start)}) {
            if (text.find(start) == std::string::npos) continue;
            told = text;
            if (std::all_of(all.begin(), all.end(), [&](const std::string& s) {
                    return text.find(s) != std::string::npos;
                }))
                return true;
        }
        return false;
    });
    return told;
}

// The plan's pixels of the fill (screen): their box, empty when there are none.
RECT FillBox(shipped::Run& run, unsigned colour)
{
    const RECT plan = run.Plan();
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const harness::Capture c = harness::CaptureWindow(run.Canvas());
    RECT box {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = plan.top - canvas.top; y < plan.bottom - canvas.top; y++)
        for (LONG x = plan.left - canvas.left; x < plan.right - canvas.left; x++)
            if (harness::NearColour(c.At(x, y), colour, 12)) {
                box.left = std::min(box.left, x + canvas.left);
                box.top = std::min(box.top, y + canvas.top);
                box.right = std::max(box.right, x + canvas.left + 1);
                box.bottom = std::max(box.bottom, y + canvas.top + 1);
            }
    return box.left == LONG_MAX ? RECT {} : box;
}

bool Filled(shipped::Run& run, POINT p)
{
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    return harness::NearColour(
        harness::CaptureWindow(run.Canvas()).At(p.x - canvas.left, p.y - canvas.top), kGrey, 12);
}

// The page's entry of the caption, the lowest place that shows it (a section's title above it
// may begin with the same word).
POINT LowestEntry(shipped::Run& run, const std::string& caption)
{
    std::vector<RECT> found;
    WaitUntil([&] { return !(found = run.Captions(caption)).empty(); });
    if (found.empty()) return POINT {-1, -1};
    return planner::Centre(*std::max_element(
        found.begin(), found.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; }));
}

void Click(POINT p) { planner::ClickFromAbove(p); }

// The program started in English with the precise drawing page shown.
::testing::AssertionResult OnThePage(shipped::Run& run)
{
    if (!run.Ready()) return ::testing::AssertionFailure() << run.Why();
    if (!run.ContinueInEnglish()) return ::testing::AssertionFailure() << "no start dialog";
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!run.ShowPage({"Precise drawing"}, "Polyline"))
        return ::testing::AssertionFailure() << "no precise drawing page";
    return ::testing::AssertionSuccess();
}

// The page's defaults dialog with its Surface page in front (its colours button shows); null when
// one did not show, with the reason. A press or click the busy program missed is given again.
HWND SurfaceDefaults(shipped::Run& run, std::string* why)
{
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        HWND button = nullptr;
        WaitUntil([&] { return (button = harness::ButtonWithText(run.Toolbox(), "Defaults...")); });
        if (!button) return *why = "no Defaults... on the page", nullptr;
        run.Focus();
        harness::MouseClickCentre(button);
        dialog = WaitForShownPopup(run.Process().pid, "Defaults", 10000);
    }
    if (!dialog) return *why = "Defaults... opened no dialog", nullptr;
    std::vector<HWND> tabs = spddialog::Shown(dialog, "SysTabControl32");
    if (tabs.size() != 1) return *why = "the dialog shows no tabs", nullptr;
    auto surfacePage = [&] {
        return harness::VisibleWithText(dialog, "Button", "Colours of new surfaces...") != nullptr;
    };
    for (int attempt = 0; attempt < 3 && !surfacePage(); ++attempt)
        if (spddialog::ChooseTab(tabs[0], "Surface")) WaitUntil(surfacePage, 3000);
    if (!surfacePage()) {
        Keep(dialog, "no-surface-page");
        return *why = "the Surface tab did not come to the front", nullptr;
    }
    return dialog;
}

// A room of lines, 400 x 300 pixels, from the page's polyline (left at 150, 150 of the plan); a
// surface dropped at the point inside it. Whether it filled the room in the colour.
bool RoomWithSurface(shipped::Run& run, POINT inside, unsigned colour)
{
    run.Focus();
    const RECT plan = run.Plan();
    auto at = [&](int x, int y) { return POINT {plan.left + x, plan.top + y}; };
    planner::ClickAt(run.Entry("Polyline"));
    for (POINT p : {at(150, 150), at(550, 150), at(550, 450), at(150, 450), at(150, 150)}) Click(p);
    planner::Keys({VK_ESCAPE});
    planner::Answers(run.Window());
    const POINT entry = LowestEntry(run, "Surface");
    if (entry.x < 0) return false;
    planner::ClickAt(entry);
    Click(inside);
    planner::PointTo(at(700, 600).x, at(700, 600).y);
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const bool filled = WaitUntil([&] {
        return harness::NearColour(
            harness::CaptureWindow(run.Canvas()).At(inside.x - canvas.left, inside.y - canvas.top),
            colour, 12);
    });
    planner::Keys({VK_ESCAPE});
    return filled;
}

TEST(SpdSurfaceE2E, AFlightDroppedOnARaisedSurfaceStandsOnIt)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OnThePage(run));
    // New surfaces 50 mm thick, 400 mm up: the Surface page of the defaults dialog.
    std::string why;
    HWND dialog = SurfaceDefaults(run, &why);
    ASSERT_NE(dialog, nullptr) << why;
    std::vector<HWND> fields = spddialog::Shown(dialog, "Edit");
    ASSERT_EQ(fields.size(), 2u) << "the Surface page shows no thickness and elevation";
    spddialog::TypeInto(fields[0], "50");
    spddialog::TypeInto(fields[1], "400");
    Keep(dialog, "defaults-surface");
    ASSERT_TRUE(spddialog::Click(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000)) << "OK left it open";

    const RECT plan = run.Plan();
    auto at = [&](int x, int y) { return POINT {plan.left + x, plan.top + y}; };
    const POINT inside = at(250, 250), beside = at(750, 300);
    EXPECT_FALSE(Filled(run, inside));
    ASSERT_TRUE(RoomWithSurface(run, inside, kGrey)) << "the room is not filled";
    // Selected, it tells the thickness and the elevation it took.
    Click(inside);
    const std::string surface = Told(run, "Area", {"Thickness: 50 mm", "Elevation: 400 mm"});
    EXPECT_NE(surface.find("Thickness: 50 mm"), std::string::npos) << surface;
    EXPECT_NE(surface.find("Elevation: 400 mm"), std::string::npos) << surface;
    Keep(run.Window(), "raised-surface");
    Click(at(700, 600));

    // A flight in the room stands on the top, 450 mm up; one beside it on the floor.
    ASSERT_TRUE(run.ShowPage({"Walls"}, "Flight")) << "System > Walls shows no Flight";
    const POINT flight = run.Entry("Flight");
    ASSERT_GE(flight.x, 0);
    struct Case {
        POINT at;
        const char* elevation;
    };
    for (const Case& c : {Case {inside, "Elevation 450 mm"}, Case {beside, "Elevation 0 mm"}}) {
        SCOPED_TRACE(c.elevation);
        run.Focus();
        planner::ClickAt(flight);
        Click(c.at);
        harness::PostKey(run.Canvas(), VK_ESCAPE);
        planner::Answers(run.Window());
        // Selected by a click on its steps (it hangs below the point it was dropped at), it
        // tells its level.
        Click(POINT {c.at.x - 20, c.at.y + 60});
        const std::string told = Told(run, "Width", {c.elevation});
        EXPECT_NE(told.find(c.elevation), std::string::npos) << told;
        Keep(run.Window(), std::string("flight-") + (c.at.x == inside.x ? "on" : "beside"));
        Click(at(700, 650));
    }
}

TEST(SpdSurfaceE2E, TheSampleRendersWithItsSlabs)
{
    fs::create_directories(kArtifacts);
    const fs::path sample = kArtifacts / "surfaces.zr";
    fs::remove(sample);
    fs::copy_file(
        fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" / "surfaces.zr", sample);
    shipped::Run run(harness::Edition::Full, {harness::ToWinPath(sample.string())});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    // The whole drawing in view.
    run.Focus();
    harness::Spied before;
    harness::Spy(run.Window(), &before);
    ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "Sca&le", "&Whole drawing"))
        << "no Scale > Whole drawing";
    // Drawn at the new scale once the status bar tells it and the canvas has settled.
    WaitUntil([&] {
        harness::Spied now;
        return harness::Spy(run.Window(), &now) && now.status != before.status;
    });
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
    RECT rooms {};
    WaitUntil(
        [&] {
            rooms = FillBox(run, kGrey);
            return rooms.right > rooms.left + 40;
        },
        20000);
    ASSERT_GT(rooms.right - rooms.left, 40) << "the sample's surfaces do not show";
    Keep(run.Window(), "sample");
    // The camera in the empty room near its far wall, aimed down at the floor in front of it
    // (the lines stand as walls: from outside, or across the room, no floor shows).
    const LONG w = rooms.right - rooms.left, h = rooms.bottom - rooms.top;
    const POINT middle {rooms.left + w * 2 / 3, rooms.top + h / 2};
    const POINT camera {rooms.right - w / 8, rooms.top + h * 3 / 5};
    shipped::AimCamera(run, run.Entry("Camera"), camera, middle);
    auto photo = [&](const std::string& name) {
        HWND setup = shipped::OpenRenderSetup(run, camera, middle);
        EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
        if (!setup) return fs::path();
        const fs::path file = kArtifacts / (name + ".bmp");
        const bool saved = !shipped::SaveSmallPhoto(run, setup, file).empty();
        PostMessageA(setup, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(setup); });
        return saved ? file : fs::path();
    };
    const fs::path with = photo("render-with-surfaces");
    ASSERT_FALSE(with.empty());
    // Each surface selected by a click in its room, away from the column and the table, and
    // deleted.
    for (const POINT p : {POINT {rooms.left + w / 12, rooms.top + h / 2},
                          POINT {rooms.right - w / 4, rooms.top + h / 5}}) {
        run.Focus();
        Click(p);
        planner::Keys({VK_DELETE});
        EXPECT_TRUE(WaitUntil([&] { return !Filled(run, p); })) << "a surface was not deleted";
    }
    Keep(run.Window(), "sample-without-surfaces");
    const fs::path without = photo("render-without-surfaces");
    ASSERT_FALSE(without.empty());
    const std::string check = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/spdsurface_render_check.py") +
            " " + unixrun::UnixPath(with) + " " + unixrun::UnixPath(without),
        kArtifacts / "render-check.txt", 120000);
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
    run.Focus();
    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 10000))
        harness::ClickDialogButton(question, "Don't save");
}

// The colours of new surfaces chosen from the defaults dialog's Surface page: the kernel's colour
// dialog on them, "Tomato red" for the fill with Apply; the file of the defaults then holds it
// (read by read_surfaces.py), and a surface dropped next fills its room in it.
TEST(SpdSurfaceE2E, NewSurfacesTakeTheColoursChosenInTheDefaultsDialog)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(OnThePage(run));
    std::string why;
    HWND dialog = SurfaceDefaults(run, &why);
    ASSERT_NE(dialog, nullptr) << why;
    ASSERT_TRUE(spddialog::Click(dialog, "Colours of new surfaces..."));
    HWND colours = shipped::VisiblePopup(run, "Change colour", 10000);
    ASSERT_NE(colours, nullptr) << "the button opened no colour dialog";
    HWND parts = plankit::ComboWith(colours, "Surface");
    HWND states = plankit::ComboWith(colours, "Tomato red");
    ASSERT_NE(parts, nullptr) << "the fill is not offered";
    ASSERT_NE(states, nullptr) << "no Tomato red";
    // Chosen with the arrow keys, as the lists hear a user.
    for (auto [list, entry] : {std::pair {parts, "Surface"}, std::pair {states, "Tomato red"}}) {
        const LRESULT item = SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry));
        shipped::ChooseByKeys(list, item);
        ASSERT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), item) << entry;
    }
    Keep(colours, "new-surface-colours");
    HWND apply = harness::VisibleWithText(colours, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }, 3000))
        << "the choice did not enable Apply";
    harness::MouseClickCentre(apply);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) == FALSE; }, 5000));
    ASSERT_TRUE(spddialog::Click(colours, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(colours); }, 5000));
    ASSERT_TRUE(spddialog::Click(dialog, "Cancel"));
    // The file of the defaults, kept for the reader.
    const fs::path kept = kArtifacts / "stdsurfacedefault";
    fs::create_directories(kArtifacts);
    fs::copy_file(run.Installation().UserDataDir() + "\\stdsurfacedefault", kept,
                  fs::copy_options::overwrite_existing);
    const std::string read = unixrun::Run(
        "python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/../custom/surface/read_surfaces.py") +
            " --superdraw-defaults " + unixrun::UnixPath(kept) + " LwTomato",
        kArtifacts / "defaults-check.txt", 60000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    // Tomato red, as the colour tables give it.
    const RECT plan = run.Plan();
    const POINT inside {plan.left + 250, plan.top + 250};
    EXPECT_TRUE(RoomWithSurface(run, inside, 0xFF6347)) << "the new surface is not tomato red";
    Keep(run.Window(), "tomato-surface");
}

}  // namespace spdsurfacee2e
