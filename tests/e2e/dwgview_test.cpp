// Dravik Design on the default DWG route with a plan far bigger than the canvas at 1:50 (a 36 x
// 22 m frame in millimetres, crossed in its middle, written here as a DXF of Release 12), and
// with a small one of 4.2 x 2.6 m that comes in near 1:24: let go on the canvas and imported
// through the shipped dialog, the view zooms to it. The status bar then shows 1:n, n the smallest
// whole denominator at which the plan and a metre round it fit the canvas beside the toolbox
// (worked out here from the frame and the canvas's size); the whole frame is in sight there, in
// the middle of that part, at its size for 1:n, and the placeholder's pictogram is gone. A click
// and a right click on each of the frame's four outermost lines, on the line's outermost drawn
// pixel, give the drawing's menu (its Layers...). Ctrl+Z takes back the import, not a zoom: the
// scale stays. The full edition's File > Import > DWG/DXF... opened again after a Cancel, after
// an import and after a file that cannot be read takes input each time, and leaves no
// placeholder behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/dwgroute.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"

namespace {

namespace fs = std::filesystem;

using mainwin::WaitUntil;

const fs::path kDir = fs::absolute("artifacts/dwgview-e2e");

// The big frame's size in millimetres.
constexpr double kWidthMm = 36000, kHeightMm = 22000;

// A DXF of Release 12 with the lines (x0, y0, x1, y1) on layer 0.
void WriteLines(const fs::path& file, const std::vector<std::array<double, 4>>& lines)
{
    std::ofstream out(file);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    out << "0\nSECTION\n2\nENTITIES\n";
    for (const auto& l : lines)
        out << "0\nLINE\n8\n0\n10\n"
            << l[0] << "\n20\n"
            << l[1] << "\n30\n0\n11\n"
            << l[2] << "\n21\n"
            << l[3] << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
}

// The denominator the status bar shows, 0 when it shows none.
double StatusScale(shipped::Run& run)
{
    const std::string status =
        planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Scale");
    const size_t colon = status.find("1:");
    return colon == std::string::npos ? 0 : std::atof(status.substr(colon + 2).c_str());
}

// The import dialog's scale and unit, each clicked in its cell, and what it asks answered.
void ChooseCells(HWND dialog, int scaleCell, int unitCell)
{
    ASSERT_NO_FATAL_FAILURE(dwgroute::ChooseScaleAndUnit(dialog, scaleCell, unitCell));
    planner::Answers(dialog);
}

// The canvas's black ink right of the toolbox (canvas coordinates); empty (right < left) when
// there is none.
RECT BlackInk(const harness::Capture& c, int from)
{
    RECT box {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < c.height; ++y)
        for (int x = from; x < c.width; ++x)
            if (harness::NearColour(c.At(x, y), 0x000000u, 60)) {
                box.left = std::min<LONG>(box.left, x);
                box.right = std::max<LONG>(box.right, x);
                box.top = std::min<LONG>(box.top, y);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

// A frame of the size (millimetres), crossed in its middle.
void WriteFrame(const fs::path& file, double w = kWidthMm, double h = kHeightMm)
{
    WriteLines(file, {{0, 0, w, 0},
                      {w, 0, w, h},
                      {w, h, 0, h},
                      {0, h, 0, 0},
                      {w / 2, 0, w / 2, h},
                      {0, h / 2, w, h / 2}});
}

// The dialog's controls that take no input.
std::vector<std::string> Greyed(HWND dialog)
{
    std::vector<std::string> greyed;
    for (const char* kind : {"Button", "Edit", "zr-setting"})
        for (HWND w : harness::VisibleDescendants(dialog, kind))
            if (!IsWindowEnabled(w))
                greyed.push_back(std::string(kind) + " \"" + harness::WindowText(w) + "\"");
    return greyed;
}

// The red of the placeholder's pictogram in the canvas right of the toolbox.
long RedInk(shipped::Run& run)
{
    const harness::Capture c = planner::Still(run.Canvas());
    const RECT plan = run.Plan();
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    long red = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = std::max<int>(0, plan.left - origin.x); x < c.width; ++x)
            red += harness::NearColour(c.At(x, y), 0xFF0000u, 40) ? 1 : 0;
    return red;
}

struct Leave {
    std::vector<fs::path> files;
    ~Leave()
    {
        std::error_code ignored;
        for (const fs::path& f : files) fs::remove(f, ignored);
    }
};

}  // namespace

// The frame of the size (millimetres) imported into Dravik Design and looked at as the head says;
// big: larger than the canvas at 1:50.
void ImportAndLookAtFrame(double widthMm, double heightMm, bool big, const std::string& tag)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    const fs::path plan = kDir / (tag + "-frame-r12.dxf");
    fs::remove(plan);
    WriteFrame(plan, widthMm, heightMm);
    const Leave leave {{plan}};

    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    planner::Still(run.Canvas());
    EXPECT_EQ(StatusScale(run), 50) << "a new drawing is not at 1:50";

    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    planner::Answers(dialog);
    // Scale 1, millimetres: the frame is 36 x 22 m.
    ASSERT_NO_FATAL_FAILURE(ChooseCells(dialog, 0, 0));
    shipped::Run::Keep(dialog, kDir / (tag + "-import-dialog.bmp"));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    planner::Answers(run.Window());
    const harness::Capture shown = planner::Still(run.Canvas());
    shipped::Run::Keep(run.Window(), kDir / (tag + "-imported.bmp"));

    // The n of the frame grown by a metre on every side in the canvas beside the toolbox.
    RECT client {}, toolbox {};
    GetClientRect(run.Canvas(), &client);
    GetWindowRect(run.Toolbox(), &toolbox);
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const int left = std::max<int>(0, toolbox.right - origin.x);
    // The placeholder's pictogram (red in its middle) went with the import: the frame is black.
    long red = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = left; x < shown.width; ++x)
            red += harness::NearColour(shown.At(x, y), 0xFF0000u, 40) ? 1 : 0;
    EXPECT_EQ(red, 0) << "the placeholder's pictogram is left in the plan";
    // The scale counts the canvas's width less the toolbox's right edge in the main window.
    RECT edge = toolbox;
    MapWindowPoints(nullptr, GetParent(run.Toolbox()), reinterpret_cast<POINT*>(&edge), 2);
    const double freeW = client.right - edge.right, freeH = client.bottom;
    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254;
    ReleaseDC(nullptr, screen);
    const double w = widthMm / 1000, h = heightMm / 1000;
    const double exact = ppm * std::max((w + 2) / freeW, (h + 2) / freeH);
    const double n = std::ceil(exact);
    if (big) {
        ASSERT_GT(n, 50) << "the frame would fit the canvas at 1:50";
    }
    const double scale = StatusScale(run);
    // A quotient a rounding away from a whole number may round either way.
    if (exact - std::floor(exact) < 1e-3)
        EXPECT_TRUE(scale == n || scale == std::floor(exact)) << "1:" << scale << ", want 1:" << n;
    else
        EXPECT_EQ(scale, n) << "the status bar shows 1:" << scale
                            << " after the import, want 1:" << exact << " (" << freeW << " x "
                            << freeH << " pixels free)";

    // The whole frame in sight beside the toolbox, in the middle of the free part, at its size.
    const RECT ink = BlackInk(shown, left);
    ASSERT_GT(ink.right, ink.left) << "nothing of the plan shows beside the toolbox";
    const double pxPerM = ppm / (scale > 0 ? scale : n);
    EXPECT_NEAR(ink.right - ink.left, w * pxPerM, 3) << "the frame is not drawn at 1:" << scale;
    EXPECT_NEAR(ink.bottom - ink.top, h * pxPerM, 3) << "the frame is not drawn at 1:" << scale;
    EXPECT_GT(ink.left, left) << "the frame runs under the toolbox";
    EXPECT_LT(ink.right, client.right - 1) << "the frame runs off the canvas";
    EXPECT_GT(ink.top, 0) << "the frame runs off the canvas";
    EXPECT_LT(ink.bottom, client.bottom - 1) << "the frame runs off the canvas";
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (left + client.right) / 2.0, 3)
        << "the frame is not in the middle beside the toolbox";
    // Up and down within a tenth of a metre more: the block's box takes in the marker of its
    // snap at the frame's corner.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, freeH / 2, 3 + 0.1 * pxPerM)
        << "the frame is not in the middle of the canvas";

    // Right clicks on the outermost drawn pixel of each side, a quarter along it (the crossing
    // lines are at the middle): the drawing's menu each time.
    struct Side {
        const char* name;
        POINT from;
        int dx, dy;
    };
    const LONG qx = ink.left + (ink.right - ink.left) / 4,
               qy = ink.top + (ink.bottom - ink.top) / 4;
    for (const Side& side :
         {Side {"left", {ink.left - 6, qy}, 1, 0}, Side {"right", {ink.right + 6, qy}, -1, 0},
          Side {"top", {qx, ink.top - 6}, 0, 1}, Side {"bottom", {qx, ink.bottom + 6}, 0, -1}}) {
        SCOPED_TRACE(side.name);
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        POINT at = side.from;
        for (int i = 0; i < 20 && !harness::NearColour(now.At(at.x, at.y), 0x000000u, 60); ++i)
            at = POINT {at.x + side.dx, at.y + side.dy};
        ASSERT_TRUE(harness::NearColour(now.At(at.x, at.y), 0x000000u, 60))
            << "no drawn pixel of the " << side.name << " line";
        ClientToScreen(run.Canvas(), &at);
        run.Focus();
        planner::ClickAt(at);
        Sleep(300);
        planner::ClickAt(at, true);
        ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr)
            << "no menu on the " << side.name << " line at " << at.x << ", " << at.y;
        Sleep(300);
        shipped::Run::Keep(run.Window(), kDir / (tag + "-menu-" + side.name + ".bmp"));
        const bool layers = harness::HighlightMenuEntry(run.Window(), "Layers...");
        for (int i = 0; i < 2; i++) mainwin::Press(VK_ESCAPE);
        WaitUntil([&] { return !WaitForPopupMenu(run.Process().pid, 0); });
        EXPECT_TRUE(layers) << "a right click on the " << side.name
                            << " line gave a menu without Layers...";
        planner::ClickAt(POINT {origin.x + client.right - 12, origin.y + 12});
        planner::Answers(run.Window());
    }

    // Ctrl+Z: the import goes, the view stays at 1:n.
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    planner::Answers(run.Window());
    EXPECT_TRUE(WaitUntil(
        [&] {
            const RECT now = BlackInk(harness::CaptureWindow(run.Canvas()), left);
            return now.right - now.left < (ink.right - ink.left) / 2;
        },
        10000))
        << "Ctrl+Z did not take the import back";
    shipped::Run::Keep(run.Window(), kDir / (tag + "-undone.bmp"));
    EXPECT_EQ(StatusScale(run), scale) << "Ctrl+Z changed the scale";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

TEST(DwgImportViewE2E, AnImportedPlanBiggerThanTheViewIsShownWholeBesideTheToolbox)
{
    ImportAndLookAtFrame(kWidthMm, kHeightMm, true, "big");
}

// A frame of 4.2 x 2.6 m comes in near 1:24, where a right click on its outermost line once gave
// the plan's menu.
TEST(DwgImportViewE2E, ASmallPlansOutermostLinesGiveItsMenuCloseUp)
{
    ImportAndLookAtFrame(4200, 2600, false, "small");
}

// File > Import > DWG/DXF... of the full edition again and again: after a Cancel, after an
// import of the frame let go on the canvas, after a file that cannot be read (its message
// closed, then Cancel), each new import dialog takes input (Browse... and the rows not greyed),
// and no placeholder's pictogram stays in the plan.
TEST(DwgImportViewE2E, EveryNewImportDialogTakesInputAndNoPlaceholderStays)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    const fs::path plan = kDir / "again-frame-r12.dxf", bad = kDir / "not-a-drawing.dxf";
    WriteFrame(plan);
    std::ofstream(bad) << "no drawing in here\n";
    const Leave leave {{plan, bad}};

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    auto opened = [&](const std::string& when) {
        run.Focus();
        EXPECT_TRUE(run.Menu('F', {"&Import", "&DWG/DXF..."})) << "no File > Import > DWG/DXF...";
        HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
        EXPECT_NE(dialog, nullptr) << "no import dialog " << when;
        if (!dialog) return dialog;
        planner::Answers(dialog);
        const std::vector<std::string> greyed = Greyed(dialog);
        EXPECT_TRUE(greyed.empty())
            << "greyed in the import dialog " << when << ": " << ::testing::PrintToString(greyed);
        return dialog;
    };
    HWND dialog = opened("at first");
    ASSERT_NE(dialog, nullptr);
    // Its placeholder shows, red in the middle, beside the dialog.
    EXPECT_GT(RedInk(run), 0) << "no placeholder shows for File > Import > DWG/DXF...";
    ASSERT_TRUE(shipped::CloseWith(dialog, "Cancel"));
    dialog = opened("after a Cancel");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(shipped::CloseWith(dialog, "Cancel"));
    planner::Answers(run.Window());
    EXPECT_EQ(RedInk(run), 0) << "a cancelled import left its placeholder";

    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped frame's import dialog did not open";
    planner::Answers(dialog);
    ASSERT_NO_FATAL_FAILURE(ChooseCells(dialog, 0, 0));
    ASSERT_TRUE(shipped::CloseWith(dialog, "OK")) << "the import dialog stayed open";
    planner::Answers(run.Window());
    shipped::Run::Keep(run.Window(), kDir / "again-imported.bmp");
    EXPECT_EQ(RedInk(run), 0) << "the dropped frame's import left its placeholder";

    dialog = opened("after an import");
    ASSERT_NE(dialog, nullptr);
    const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_FALSE(fields.empty());
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(bad.string()).c_str()));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    HWND message = shipped::VisiblePopup(run, "Drawing not read", 20000);
    EXPECT_NE(message, nullptr) << "no message for the file that cannot be read";
    if (message) {
        EXPECT_TRUE(shipped::CloseWith(message, "OK"));
    }
    EXPECT_TRUE(IsWindowVisible(dialog)) << "OK closed the dialog on a file that was not read";
    ASSERT_TRUE(shipped::CloseWith(dialog, "Cancel"));
    dialog = opened("after a file that was not read");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(shipped::CloseWith(dialog, "Cancel"));
    planner::Answers(run.Window());
    shipped::Run::Keep(run.Window(), kDir / "again-done.bmp");
    EXPECT_EQ(RedInk(run), 0) << "an import dialog left its placeholder";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
