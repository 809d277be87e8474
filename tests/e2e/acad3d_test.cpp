// An imported drawing in 3D on the full edition's toolkit route: a small plan with a cube of 3D
// faces and a thick wall line (made by acad3d_check.py with ezdxf) let go on the canvas, "Show in
// 3D" ticked in the import dialog, OK; File > Export > VRML... writes a world in which the
// independent reader finds the red cube of six faces of 1 m and the blue wall of 3 x 2.6 m on
// one floor; the cube's layer given a material in the layers' surface window wears it in the
// next photo. Pictures go to artifacts/acad3d.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/dwgroute.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/acad3d");

std::string Script() { return unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad3d_check.py"); }

// The file let go on the canvas and its import dialog closed with OK, linked to its file (with
// "Show in 3D" when asked).
void Import(shipped::Run& run, const fs::path& file, bool in3D, const std::string& shot,
            const char* title = "DWG/DXF import", const char* link = "Link to file")
{
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, title);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    // Linked to its file the drawing stays one object, framed (unlinked it is split into parts).
    ASSERT_NO_FATAL_FAILURE(SetBox(dialog, link, true));
    if (in3D) {
        ASSERT_NO_FATAL_FAILURE(SetBox(dialog, "Show in 3D", true));
    }
    shipped::Run::Keep(dialog, kArtifacts / (shot + ".bmp"));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(1000);
}

// The view at the scale chosen from the menu that lists it (along the menu bar from File).
void ViewAt(shipped::Run& run, const char* scale)
{
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    bool found = false;
    for (int i = 0; i < 10 && !found; ++i) {
        Sleep(300);
        found = harness::HighlightMenuEntry(run.Window(), scale);
        if (!found) Press(VK_RIGHT);
    }
    if (!found) {
        for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
        FAIL() << "Scale > " << scale << " is not there";
    }
    Press(VK_RETURN);
    Sleep(1000);
}

// Where the canvas differs from the earlier picture (screen coordinates): the imported drawing
// with its frame.
RECT Changed(shipped::Run& run, const harness::Capture& before)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    RECT box {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (!harness::NearColour(now.At(x, y), before.At(x, y), 24)) {
                box.left = std::min<LONG>(box.left, x);
                box.right = std::max<LONG>(box.right, x);
                box.top = std::min<LONG>(box.top, y);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    OffsetRect(&box, origin.x, origin.y);
    return box;
}

// The black pixels of the canvas inside the screen rectangle.
long BlackInk(shipped::Run& run, const RECT* within)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    long n = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x) {
            const POINT p {origin.x + x, origin.y + y};
            if (!PtInRect(within, p)) continue;
            n += harness::NearColour(now.At(x, y), 0, 60);
        }
    return n;
}

// The imported drawing's layer dialog from its context menu, opened on its frame: the band
// between the frame's outer edge and the drawing, a few pixels wide.
HWND OpenLayers(shipped::Run& run, const RECT& frame, const char* title, const char* entry)
{
    for (int dx : {3, 2, 4}) {
        run.Focus();
        const POINT band {frame.left + dx, (frame.top + frame.bottom) / 2};
        planner::ClickAt(band);
        planner::ClickAt(band, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) continue;
        Sleep(300);
        shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "context-menu.bmp");
        if (!harness::HighlightMenuEntry(run.Window(), entry)) {
            Press(VK_ESCAPE);
            Sleep(300);
            continue;
        }
        Press(VK_RETURN);
        HWND dialog = shipped::VisiblePopup(run, title, 10000);
        // Over the toolbox, off the plan.
        if (dialog) {
            SetWindowPos(dialog, HWND_TOP, 0, 60, 0, 0, SWP_NOSIZE);
            SetForegroundWindow(dialog);
        }
        Sleep(300);
        return dialog;
    }
    return nullptr;
}

// The layer sheet's row (client coordinates of its middle) just above or below the row whose
// colour cell shows the colour; y -1 when none does.
POINT RowBeside(HWND sheet, unsigned colour, int rows)
{
    const harness::Capture c = harness::CaptureWindow(sheet);
    // Columns: name 150, uses 80, colour 50, shown 70, frozen 70, 3D 90; rows 14 below a header
    // of 20.
    for (int y = 20; y < c.height; ++y)
        if (harness::NearColour(c.At(255, y), colour, 16)) {
            const int row = (y - 20) / 14 + rows;
            return POINT {0, 20 + 14 * row + 7};
        }
    return POINT {0, -1};
}

// Dravik Design on the toolkit route: the architect's plan imported, its layer dialog opened from
// the drawing's context menu; the walls' layer switched off and applied leaves the walls' black
// ink out of the plan, Ctrl+Z brings it back; the walls' 3D set to extruded 2.6 m through the 3D
// dialog and applied. The dialogs in English and, in a second start, in German.
TEST(ACad3BodyE2E, DravikDesignSwitchesAnImportedPlansWallsOffAndBackWithOneUndo)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "flat-plan.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, false, "plan-import-dialog"));
    // The import zoomed to the plan; at 1:100 the flat of 9 x 7 m takes about 340 x 265 pixels.
    ASSERT_NO_FATAL_FAILURE(ViewAt(run, "1:100"));
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";
    const long walls = BlackInk(run, &frame);
    ASSERT_GT(walls, 2000) << "the plan's walls bring little black ink";

    HWND layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the drawing's context menu opened no layer dialog";
    HWND sheet = harness::FindChild(layers, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    Sleep(500);
    shipped::Run::Keep(layers, kArtifacts / "layers-dialog.bmp");
    // A-WALL stands just above A-WIND, whose colour is cyan.
    const POINT wall = RowBeside(sheet, 0x00FFFFu, -1);
    ASSERT_GE(wall.y, 0) << "no cyan layer A-WIND in the list";
    harness::PostClick(sheet, 150 + 80 + 50 + 35, wall.y);
    Sleep(500);
    shipped::Run::Keep(layers, kArtifacts / "layers-walls-off.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "Apply"));
    EXPECT_TRUE(WaitUntil([&] { return BlackInk(run, &frame) < walls / 2; }, 10000))
        << "the walls still show: " << BlackInk(run, &frame) << " of " << walls;
    shipped::Run::Keep(run.Window(), kArtifacts / "plan-walls-off.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(
        WaitUntil([&] { return std::labs(BlackInk(run, &frame) - walls) < walls / 20; }, 10000))
        << "Ctrl+Z did not bring the walls back: " << BlackInk(run, &frame) << " of " << walls;
    shipped::Run::Keep(run.Window(), kArtifacts / "plan-walls-back.bmp");

    // The walls' 3D: extruded 2.6 m high from the floor.
    layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the layer dialog did not open again";
    sheet = harness::FindChild(layers, "zr-sheet");
    harness::PostClick(sheet, 150 + 80 + 50 + 70 + 70 + 45, wall.y);
    HWND extrusion = shipped::VisiblePopup(run, "3D of layers", 10000);
    ASSERT_NE(extrusion, nullptr) << "the 3D cell opened no 3D dialog";
    HWND modes = plankit::ComboWith(extrusion, "Extruded");
    ASSERT_NE(modes, nullptr) << "the 3D dialog offers no Extruded";
    // Chosen in the list, which tells the control of its choice as the dropped list does.
    SendMessageA(modes, CB_SETCURSEL, 2, 0);
    SendMessageA(modes, WM_COMMAND, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return plankit::ComboText(modes) == "Extruded"; }))
        << plankit::ComboText(modes);
    HWND height = nullptr;
    WaitUntil([&] { return (height = plankit::EditBeside(extrusion, "Height")) != nullptr; });
    if (!height) shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "no-height-field.bmp");
    ASSERT_NE(height, nullptr) << "no Height field";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(height) != FALSE; }))
        << "choosing Extruded left the height greyed";
    harness::MouseClickCentre(height);
    SendMessageA(height, EM_SETSEL, 0, -1);
    harness::PostText(height, "2600");
    Press(VK_TAB);
    Sleep(300);
    shipped::Run::Keep(extrusion, kArtifacts / "extrusion-dialog.bmp");
    const auto cell3D = [&] {
        const harness::Capture c = harness::CaptureWindow(sheet);
        std::vector<unsigned> cell;
        for (int y = wall.y - 5; y <= wall.y + 5; ++y)
            for (int x = 150 + 80 + 50 + 70 + 70 + 2; x < 150 + 80 + 50 + 70 + 70 + 88; ++x)
                cell.push_back(c.At(x, y));
        return cell;
    };
    const std::vector<unsigned> before3D = cell3D();
    ASSERT_TRUE(harness::ClickButton(extrusion, "OK"));
    WaitUntil([&] { return !IsWindowVisible(extrusion); });
    EXPECT_TRUE(WaitUntil([&] { return cell3D() != before3D; }))
        << "the walls' 3D cell did not take the dialog's answer";
    Sleep(300);
    SetForegroundWindow(layers);
    Sleep(300);
    shipped::Run::Keep(layers, kArtifacts / "layers-walls-extruded.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    // The plan still shows the walls.
    EXPECT_GT(BlackInk(run, &frame), walls * 9 / 10);
}

// The full edition on the toolkit route: the architect's plan imported in 3D, its walls' layer
// extruded from the floor to 2.6 m in the layer dialog's 3D dialog; the 3D world the program
// then exports is 2.6 m high and lies within the plan.
TEST(ACad3BodyE2E, TheFullEditionRaisesAnImportedPlansWallsTo26Metres)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "flat-plan-3d.dxf";
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zrsys");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, true, "plan-import-dialog-3d"));
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";

    HWND layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the drawing's context menu opened no layer dialog";
    HWND sheet = harness::FindChild(layers, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    Sleep(500);
    // A-WALL stands just above A-WIND, whose colour is cyan.
    const POINT wall = RowBeside(sheet, 0x00FFFFu, -1);
    ASSERT_GE(wall.y, 0) << "no cyan layer A-WIND in the list";
    harness::PostClick(sheet, 150 + 80 + 50 + 70 + 70 + 45, wall.y);
    HWND extrusion = shipped::VisiblePopup(run, "3D of layers", 10000);
    ASSERT_NE(extrusion, nullptr) << "the 3D cell opened no 3D dialog";
    HWND modes = plankit::ComboWith(extrusion, "Extruded");
    ASSERT_NE(modes, nullptr) << "the 3D dialog offers no Extruded";
    SendMessageA(modes, CB_SETCURSEL, 2, 0);
    SendMessageA(modes, WM_COMMAND, 0, 0);
    HWND height = nullptr;
    WaitUntil([&] { return (height = plankit::EditBeside(extrusion, "Height")) != nullptr; });
    ASSERT_NE(height, nullptr) << "no Height field";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(height) != FALSE; }));
    SetForegroundWindow(extrusion);
    harness::MouseClickCentre(height);
    SendMessageA(height, EM_SETSEL, 0, -1);
    harness::PostText(height, "2600");
    Press(VK_TAB);
    Sleep(300);
    ASSERT_TRUE(harness::ClickButton(extrusion, "OK"));
    WaitUntil([&] { return !IsWindowVisible(extrusion); });
    Sleep(300);
    ASSERT_TRUE(harness::ClickButton(layers, "Apply"));
    Sleep(500);
    shipped::Run::Keep(run.Window(), kArtifacts / "full-plan-walls-extruded.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });

    const fs::path world = kArtifacts / "flat-plan-walls.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world)) << "no VRML world written";
    const std::string checked =
        unixrun::Run("python3 " + Script() + " walls " + unixrun::UnixPath(world),
                     kArtifacts / "vrml-walls-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;
    fs::remove(plan);
}

// The full edition: a plan whose furniture's layer has a name too long for the layer list
// imported, its layer dialog opened from the drawing's context menu. The pointer resting on the
// cut name shows the whole name as a tip that stays while it rests; moved onto a short name,
// which fits, the tip goes and none comes.
TEST(ACad3BodyE2E, ALayersNameCutInTheLayerListShowsWholeAsATip)
{
    fs::create_directories(kArtifacts);
    const std::string kLong =
        "A-FURN Furniture of the living room, existing and new, with its lamps";
    const fs::path plan = kArtifacts / "flat-plan-long-layer.dxf";
    {
        std::ifstream in(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                             "flat-plan.dxf",
                         std::ios::binary);
        std::ofstream out(plan, std::ios::binary);
        int renamed = 0;
        for (std::string line; std::getline(in, line);) {
            const bool cr = !line.empty() && line.back() == '\r';
            if ((cr ? line.substr(0, line.size() - 1) : line) == "A-FURN") {
                line = kLong + (cr ? "\r" : "");
                renamed++;
            }
            out << line << '\n';
        }
        ASSERT_GE(renamed, 2) << "the sample plan has no A-FURN layer with furniture on it";
    }
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zrsys");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, false, "long-layer-import-dialog"));
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";
    HWND layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the drawing's context menu opened no layer dialog";
    HWND sheet = harness::FindChild(layers, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    // Rows 14 pixels high below a header of 20; the name's column 150 wide.
    int longRow = -1, shortRow = -1;
    WaitUntil([&] {
        const auto rows = plankit::SheetRows(sheet);
        for (size_t r = 1; r < rows.size(); r++) {
            if (rows[r].empty()) continue;
            if (rows[r][0] == kLong) longRow = int(r);
            if (rows[r][0] == "A-WALL") shortRow = int(r);
        }
        return longRow > 0 && shortRow > 0;
    });
    ASSERT_GT(longRow, 0) << "the layer list shows no " << kLong;
    ASSERT_GT(shortRow, 0) << "the layer list shows no A-WALL";
    const RECT screen {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT on {60, 20 + 14 * (longRow - 1) + 7};
    ClientToScreen(sheet, &on);
    planner::PointTo(on.x - 4, on.y);
    planner::PointTo(on.x, on.y);
    std::string tip;
    WaitUntil([&] { return !(tip = plankit::TipOver(layers, screen)).empty(); }, 5000);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "long-layer-tip.bmp");
    EXPECT_EQ(tip, kLong) << "resting on the cut name shows not its whole text";
    EXPECT_EQ(plankit::TipMissed(layers, kLong, 2500), 0)
        << "the name's tip went or flickered with the pointer resting";

    POINT off {60, 20 + 14 * (shortRow - 1) + 7};
    ClientToScreen(sheet, &off);
    planner::PointTo(off.x, off.y);
    WaitUntil([&] { return plankit::TipOver(layers, screen).empty(); }, 5000);
    Sleep(1000);
    EXPECT_EQ(plankit::TipOver(layers, screen), "") << "on A-WALL, which fits, a tip shows";
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "long-layer-tip-gone.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    fs::remove(plan);
}

// The same dialogs in German: the drawing's "Layer..." entry, the layer list, the 3D, the
// colour-index and the merge dialogs with their German texts.
TEST(ACad3BodyE2E, TheLayerDialogsSpeakGerman)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "flat-plan-de.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    shipped::Run run(harness::Edition::Design, {}, {{"ZR", "Language", "german"}});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    const std::string started = run.ContinueIn(shipped::kGermanInGerman);
    ASSERT_EQ(started, "") << "the first start in German, the flag dialog in German";
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, false, "plan-import-dialog-de", "DWG/DXF-Import",
                                   "Mit Datei verkn\xfcpfen"));
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";
    HWND layers = OpenLayers(run, frame, "Importierte Zeichnungen", "Layer...");
    ASSERT_NE(layers, nullptr) << "the German context menu opened no layer dialog";
    EXPECT_NE(harness::VisibleWithText(layers, "Button", "Leere Layer l\xf6schen"), nullptr);
    EXPECT_NE(harness::VisibleWithText(layers, "Button",
                                       "\xdc"
                                       "bernehmen"),
              nullptr);
    shipped::Run::Keep(layers, kArtifacts / "layers-dialog-de.bmp");
    HWND sheet = harness::FindChild(layers, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    const POINT wall = RowBeside(sheet, 0x00FFFFu, -1);
    ASSERT_GE(wall.y, 0) << "no cyan layer A-WIND in the list";
    harness::PostClick(sheet, 150 + 80 + 50 + 70 + 70 + 45, wall.y);
    HWND extrusion = shipped::VisiblePopup(run, "3D der Layer", 10000);
    ASSERT_NE(extrusion, nullptr) << "the 3D cell opened no German 3D dialog";
    EXPECT_NE(plankit::ComboWith(extrusion, "Extrudiert"), nullptr);
    EXPECT_NE(harness::VisibleWithText(extrusion, "Static", "H\xf6he"), nullptr);
    EXPECT_NE(harness::VisibleWithText(extrusion, "Static", "Unterkante"), nullptr);
    shipped::Run::Keep(extrusion, kArtifacts / "extrusion-dialog-de.bmp");
    ASSERT_TRUE(harness::ClickButton(extrusion, "Abbrechen"));
    // The colour-index and the merge dialogs in German.
    ASSERT_TRUE(harness::ClickButton(layers, "Farbe..."));
    HWND colours = shipped::VisiblePopup(run, "Farbindex", 10000);
    ASSERT_NE(colours, nullptr) << "Farbe... opened no German colour-index dialog";
    SetWindowPos(colours, HWND_TOP, 620, 60, 0, 0, SWP_NOSIZE);
    EXPECT_NE(harness::VisibleWithText(colours, "Button",
                                       "\xdc"
                                       "bernehmen"),
              nullptr);
    Sleep(300);
    shipped::Run::Keep(colours, kArtifacts / "colour-index-dialog-de.bmp");
    ASSERT_TRUE(harness::ClickButton(colours, "Abbrechen"));
    WaitUntil([&] { return !IsWindowVisible(colours); });
    ASSERT_TRUE(harness::ClickButton(layers, "Zusammenf\xfchren..."));
    HWND merge = shipped::VisiblePopup(run, "Layer zusammenf\xfchren", 10000);
    ASSERT_NE(merge, nullptr) << "the German merge dialog did not open";
    SetWindowPos(merge, HWND_TOP, 620, 60, 0, 0, SWP_NOSIZE);
    EXPECT_NE(harness::VisibleWithText(merge, "Button", "Zusammenf\xfchren"), nullptr);
    Sleep(300);
    shipped::Run::Keep(merge, kArtifacts / "merge-dialog-de.bmp");
    ASSERT_TRUE(harness::ClickButton(merge, "Abbrechen"));
    WaitUntil([&] { return !IsWindowVisible(merge); });
    SetWindowPos(layers, HWND_TOP, 0, 60, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(layers);
    Sleep(300);
    // The Advanced tab ("Erweitert"), right of the first in the row of tabs.
    HWND tabs = harness::FindChild(layers, "SysTabControl32");
    ASSERT_NE(tabs, nullptr);
    RECT tab {};
    GetWindowRect(tabs, &tab);
    harness::MouseClickAt(tab.left + 95, tab.top + 10);
    EXPECT_TRUE(WaitUntil([&] {
        return harness::VisibleWithText(layers, "Button", "Zeichnung zeigen") != nullptr;
    })) << "no German Advanced tab";
    EXPECT_NE(harness::VisibleWithText(layers, "Button", "Eine Farbe"), nullptr);
    shipped::Run::Keep(layers, kArtifacts / "layers-advanced-de.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "Abbrechen"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(layers); }));
}

TEST(ACad3BodyE2E, TheFullEditionExportsAnImportedDrawingsFacesAndThickLinesIn3D)
{
    fs::create_directories(kArtifacts);
    const fs::path source = kArtifacts / "cube-and-wall.dxf";
    const std::string made =
        unixrun::Run("/usr/bin/python3 " + Script() + " make " + unixrun::UnixPath(source),
                     kArtifacts / "make.txt", 120000);
    ASSERT_NE(made.find("status 0"), std::string::npos) << made;

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zrsys");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, source, true, "import-dialog-3d"));
    // The import zoomed to the drawing; the camera below is placed at 1:50.
    ASSERT_NO_FATAL_FAILURE(ViewAt(run, "1:50"));
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the drawing shows";
    shipped::Run::Keep(run.Window(), kArtifacts / "imported.bmp");

    const fs::path world = kArtifacts / "cube-and-wall.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, world)) << "no VRML world written";
    const std::string checked =
        unixrun::Run("python3 " + Script() + " check " + unixrun::UnixPath(world),
                     kArtifacts / "vrml-check.txt", 120000);
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    // The thin plan line's layer extruded to 1.2 m in the layer dialog: the next world holds its
    // face of 3 x 1.2 m beside the cube and the wall. PLAN comes after the red CUBE in the list.
    HWND layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the drawing's context menu opened no layer dialog";
    HWND sheet = harness::FindChild(layers, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    Sleep(500);
    shipped::Run::Keep(layers, kArtifacts / "cube-layers-dialog.bmp");
    const POINT planRow = RowBeside(sheet, 0xFF0000u, 1);
    ASSERT_GE(planRow.y, 0) << "no red layer CUBE in the list";
    harness::PostClick(sheet, 150 + 80 + 50 + 70 + 70 + 45, planRow.y);
    HWND extrusion = shipped::VisiblePopup(run, "3D of layers", 10000);
    ASSERT_NE(extrusion, nullptr) << "the 3D cell opened no 3D dialog";
    HWND modes = plankit::ComboWith(extrusion, "Extruded");
    ASSERT_NE(modes, nullptr) << "the 3D dialog offers no Extruded";
    SendMessageA(modes, CB_SETCURSEL, 2, 0);
    SendMessageA(modes, WM_COMMAND, 0, 0);
    HWND height = nullptr;
    WaitUntil([&] { return (height = plankit::EditBeside(extrusion, "Height")) != nullptr; });
    ASSERT_NE(height, nullptr) << "no Height field";
    SetForegroundWindow(extrusion);
    harness::MouseClickCentre(height);
    SendMessageA(height, EM_SETSEL, 0, -1);
    harness::PostText(height, "1200");
    Press(VK_TAB);
    Sleep(300);
    ASSERT_TRUE(harness::ClickButton(extrusion, "OK"));
    WaitUntil([&] { return !IsWindowVisible(extrusion); });
    Sleep(300);
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    const fs::path raised = kArtifacts / "cube-wall-and-raised-line.wrl";
    ASSERT_TRUE(shipped::ExportVrml(run, raised)) << "no VRML world written";
    const std::string again =
        unixrun::Run("python3 " + Script() + " raised " + unixrun::UnixPath(raised),
                     kArtifacts / "vrml-raised-check.txt", 120000);
    EXPECT_NE(again.find("status 0"), std::string::npos) << again;

    // A camera from the Standard page north of the cube (the plan's red square), aimed at it
    // over the wall: its photo shows the cube red and the wall blue.
    const harness::Capture plan = harness::CaptureWindow(run.Canvas());
    RECT cube {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < plan.height; ++y)
        for (int x = 0; x < plan.width; ++x)
            if (harness::NearColour(plan.At(x, y), 0xFF0000u, 40)) {
                cube.left = std::min<LONG>(cube.left, x);
                cube.right = std::max<LONG>(cube.right, x);
                cube.top = std::min<LONG>(cube.top, y);
                cube.bottom = std::max<LONG>(cube.bottom, y);
            }
    ASSERT_GT(cube.right, cube.left) << "the plan shows no red cube";
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const POINT aim {origin.x + (cube.left + cube.right) / 2,
                     origin.y + (cube.top + cube.bottom) / 2};
    const LONG side = cube.right - cube.left;
    const POINT camera {aim.x - side, aim.y - 3 * side};
    const double dx = double(camera.x - aim.x), dy = double(camera.y - aim.y),
                 d = std::hypot(dx, dy);
    const POINT body {camera.x + LONG(std::lround(50 * dx / d)),
                      camera.y + LONG(std::lround(50 * dy / d))};
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    run.Focus();
    planner::ClickAt(run.Entry("Camera"));
    planner::PointTo(camera.x - 20, camera.y - 20);
    planner::DragFromTo(camera, aim);
    harness::PostKey(run.Canvas(), VK_ESCAPE);
    Sleep(300);
    if (HWND preview = shipped::VisiblePopup(run, "Camera preview", 5000)) {
        shipped::Run::Keep(preview, kArtifacts / "camera-preview.bmp");
        PostMessageA(preview, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindowVisible(preview); });
    }
    HWND setup = shipped::DoubleClickFor(run, body, "Render setup", 10000);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    const fs::path photo =
        shipped::SaveSmallPhoto(run, setup, kArtifacts / "render-cube-and-wall.bmp");
    ASSERT_FALSE(photo.empty());
    const std::string colours =
        unixrun::Run("python3 " + Script() + " photo " + unixrun::UnixPath(photo),
                     kArtifacts / "render-check.txt", 120000);
    EXPECT_NE(colours.find("status 0"), std::string::npos) << colours;

    // The cube's layer given the material Beech in the layers' surface window, opened from the
    // layer dialog as a user does: the camera's next photo shows the cube in wood, no longer red,
    // and the wall still blue (ImageMagick compares the two photos).
    // On a failure: a picture of the screen under the name, and what the program showed.
    auto seen = [&](const char* shot) {
        shipped::Run::Keep(GetDesktopWindow(), kArtifacts / (std::string(shot) + ".bmp"));
        return harness::Seen(run.Process().pid);
    };
    HWND reopened = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(reopened, nullptr) << "the drawing's context menu opened no layer dialog"
                                 << seen("surface-no-layers");
    // The cube's row chosen by its name: the surface buttons wait for a chosen row.
    HWND rows = harness::FindChild(reopened, "zr-sheet");
    ASSERT_NE(rows, nullptr) << seen("surface-no-sheet");
    POINT cubeRow {0, -1};
    ASSERT_TRUE(WaitUntil([&] { return (cubeRow = RowBeside(rows, 0xFF0000u, 0)).y >= 0; }))
        << "no red layer CUBE in the list" << seen("surface-no-cube-row");
    harness::PostClick(rows, 75, cubeRow.y);
    HWND button = harness::VisibleWithText(reopened, "Button", "Surfaces...");
    ASSERT_NE(button, nullptr) << seen("surface-no-button");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(button) != 0; }, 5000))
        << "choosing the CUBE row left Surfaces... greyed" << seen("surface-button-greyed");
    SetForegroundWindow(reopened);
    ASSERT_TRUE(harness::ClickButton(reopened, "Surfaces...")) << seen("surface-no-click");
    HWND surfaces = shipped::VisiblePopup(run, "Change colour", 10000);
    ASSERT_NE(surfaces, nullptr) << "the Surfaces button opened no surface window"
                                 << seen("surface-no-window");
    SetForegroundWindow(surfaces);
    HWND choice = plankit::ComboWith(surfaces, "CUBE");
    ASSERT_NE(choice, nullptr) << "the layers' surfaces are not offered" << seen("surface-no-cube");
    EXPECT_EQ(plankit::ComboText(choice), "CUBE") << "the chosen layer's surface is not shown";
    HWND material = nullptr;
    for (HWND b : harness::VisibleDescendants(surfaces, "Button"))
        if (harness::WindowText(b) == "Material" &&
            (GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            material = b;
    ASSERT_NE(material, nullptr) << "the surface window offers no Material"
                                 << seen("surface-no-material");
    RECT box {};
    GetWindowRect(material, &box);
    planner::ClickAt(POINT {box.left + 6, (box.top + box.bottom) / 2});
    HWND states = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        states = plankit::ComboWith(surfaces, "Beech");
        return states && IsWindowVisible(states);
    })) << "no Beech among the materials"
        << seen("surface-no-beech");
    if (const char* why = plankit::Pick(run.Process(), states, "Beech"))
        FAIL() << "Beech: " << why << seen("surface-beech-not-picked");
    shipped::Run::Keep(surfaces, kArtifacts / "cube-surface-beech.bmp");
    ASSERT_TRUE(harness::ClickButton(surfaces, "OK")) << seen("surface-no-ok");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(surfaces); }, 10000))
        << "the surface window stayed open" << seen("surface-window-stayed");
    SetForegroundWindow(reopened);
    ASSERT_TRUE(harness::ClickButton(reopened, "OK")) << seen("surface-layers-no-ok");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(reopened); }, 10000))
        << "the layer dialog stayed open" << seen("surface-layers-stayed");
    const fs::path wood = shipped::SaveSmallPhoto(run, setup, kArtifacts / "render-cube-beech.bmp");
    ASSERT_FALSE(wood.empty()) << seen("surface-no-photo");
    const std::string changed =
        unixrun::Run("python3 " + Script() + " surface " + unixrun::UnixPath(photo) + " " +
                         unixrun::UnixPath(wood),
                     kArtifacts / "render-surface-check.txt", 120000);
    EXPECT_NE(changed.find("status 0"), std::string::npos) << changed;
}

}  // namespace

namespace {

// The red pixels of the canvas inside the screen rectangle: the doors' layer.
long RedInk(shipped::Run& run, const RECT& within)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    long n = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x) {
            const POINT p {origin.x + x, origin.y + y};
            if (PtInRect(&within, p)) n += harness::NearColour(now.At(x, y), 0xFF0000u, 80);
        }
    return n;
}

// The canvas pixels inside the screen rectangle that differ from the earlier picture.
long InkChanged(shipped::Run& run, const harness::Capture& before, const RECT& within)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    long n = 0;
    for (int y = 0; y < now.height && y < before.height; ++y)
        for (int x = 0; x < now.width && x < before.width; ++x) {
            const POINT p {origin.x + x, origin.y + y};
            if (PtInRect(&within, p) && now.At(x, y) != before.At(x, y)) n++;
        }
    return n;
}

// The entry of the context menu opened by a right click at the point.
bool ContextEntry(shipped::Run& run, POINT at, const char* entry, const std::string& shot)
{
    run.Focus();
    planner::ClickAt(at);
    planner::ClickAt(at, true);
    if (!WaitForPopupMenu(run.Process().pid, 5000)) return false;
    Sleep(300);
    shipped::Run::Keep(GetDesktopWindow(), kArtifacts / (shot + ".bmp"));
    if (!harness::HighlightMenuEntry(run.Window(), entry)) {
        Press(VK_ESCAPE);
        Sleep(300);
        return false;
    }
    Press(VK_RETURN);
    Sleep(800);
    return true;
}

struct PartTexts {
    const char* title;
    const char* link;
    const char* test;
    const char* explode;
    const char* lines;
    const char* wholeDrawing;  // null: imported at 1:1 and looked at in the view's 1:100
};

std::string PartsScript()
{
    return unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/acad_parts_check.py");
}

// The lines ezdxf explodes the plan's insert at (x, y) mm into, in drawing units.
std::vector<std::array<double, 4>> EzdxfLines(const fs::path& plan, double x, double y)
{
    const std::string out =
        unixrun::Run("/usr/bin/python3 " + PartsScript() + " leaf " + unixrun::UnixPath(plan) +
                         " " + std::to_string(x) + " " + std::to_string(y),
                     kArtifacts / "parts-ezdxf-leaf.txt", 120000);
    std::vector<std::array<double, 4>> lines;
    std::istringstream in(out);
    std::string word;
    while (in >> word)
        if (word == "LINE") {
            std::array<double, 4> l {};
            in >> l[0] >> l[1] >> l[2] >> l[3];
            lines.push_back(l);
        }
    return lines;
}

// From the middle of the segment (screen points), the red ink's run along it either way: where
// it ends on each side.
std::pair<POINT, POINT> RedRunThrough(shipped::Run& run, POINT a, POINT b)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    auto red = [&](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = int(std::lround(x)) - origin.x + dx;
                const int py = int(std::lround(y)) - origin.y + dy;
                if (px >= 0 && py >= 0 && px < now.width && py < now.height &&
                    harness::NearColour(now.At(px, py), 0xFF0000u, 80))
                    return true;
            }
        return false;
    };
    const double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
    auto end = [&](double sign) {
        double t = 0;
        while (t < len && red(mx + sign * (t + 1) * ux, my + sign * (t + 1) * uy)) t += 1;
        return POINT {LONG(std::lround(mx + sign * t * ux)), LONG(std::lround(my + sign * t * uy))};
    };
    return {end(-1), end(1)};
}

// The architect's plan imported unlinked, which splits it into parts, selected together: a door
// moved, another deleted and brought back with Ctrl+Z, the first exploded to its entities
// and its leaf exploded to superdraw lines, each keeping the door's red ink where the plan had it.
void PartsScenario(shipped::Run& run, const PartTexts& t, const std::string& tag)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / ("flat-plan-parts" + tag + ".dxf");
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, t.title);
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    Sleep(500);
    ASSERT_NO_FATAL_FAILURE(SetBox(dialog, t.link, false));
    if (t.wholeDrawing) {
        // Scale 1:50 and millimetres.
        ASSERT_NO_FATAL_FAILURE(dwgroute::ChooseScaleAndUnit(dialog, 1, 0));
    }
    ASSERT_TRUE(harness::ClickButton(dialog, t.test));
    Sleep(1500);
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Test closed the dialog";
    shipped::Run::Keep(dialog, kArtifacts / ("parts-import-dialog" + tag + ".bmp"));
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(1500);
    shipped::Run::Keep(run.Window(), kArtifacts / ("parts-imported" + tag + ".bmp"));
    // Off the plan, in the canvas's top right corner: the selection of all parts ends.
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const POINT off {canvas.right - 30, canvas.top + 30};
    planner::ClickAt(off);
    Sleep(500);
    if (t.wholeDrawing) {
        // At 1:50 the plan of 9 x 7 m is 458 x 395 m: the view shows the whole drawing only at a
        // scale that fits that to the canvas.
        run.Focus();
        AltLetter('F');
        ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
        for (int i = 0; i < 4; ++i) Press(VK_RIGHT);
        Sleep(300);
        ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), t.wholeDrawing))
            << "Scale > " << t.wholeDrawing << " is not there";
        Press(VK_RETURN);
        Sleep(1000);
        planner::ClickAt(off);
        Sleep(500);
    }
    const RECT box = Changed(run, empty);
    ASSERT_GT(box.right, box.left) << "nothing of the plan shows";
    if (t.wholeDrawing) {
        const std::string status =
            planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Scale");
        const size_t colon = status.find("1:");
        ASSERT_NE(colon, std::string::npos) << "no scale in the status bar: " << status;
        const double n = std::atof(status.substr(colon + 2).c_str());
        HDC screen = GetDC(nullptr);
        const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254;
        ReleaseDC(nullptr, screen);
        // ezdxf's 9165.9 mm at 1:50, shown at 1:n.
        const double expected = 9.1659 * 50 * ppm / n;
        EXPECT_NEAR(box.right - box.left, expected, expected * 0.03)
            << "the plan is not shown at 1:50 (" << status << ")";
    }
    // ezdxf's extents of the plan: x from -82.95 to 9082.95 mm, y from -900 to 7000 mm.
    const double ppmm = (box.right - box.left) / 9165.9;
    auto at = [&](double x, double y) {
        return POINT {LONG(std::lround(box.left + (x + 82.95) * ppmm)),
                      LONG(std::lround(box.top + (7000 - y) * ppmm))};
    };
    auto around = [&](double x0, double y0, double x1, double y1) {
        const POINT a = at(x0, y1), b = at(x1, y0);
        return RECT {a.x - 3, a.y - 3, b.x + 3, b.y + 3};
    };
    // The doors at (1000, 0) and (6500, 4400): a leaf of 900 mm up and its swing to the right.
    const RECT door1 = around(1000, 0, 1900, 900), door3 = around(6500, 4400, 7400, 5300);
    const long red1 = RedInk(run, door1), red3 = RedInk(run, door3);
    ASSERT_GT(red1, 20) << "no red door at (1000, 0)";
    ASSERT_GT(red3, 20) << "no red door at (6500, 4400)";
    const POINT leaf1 = at(1000, 450), leaf3 = at(6500, 4850);

    // One deleted, and back with Ctrl+Z.
    planner::ClickAt(leaf1);
    Press(VK_DELETE);
    EXPECT_TRUE(WaitUntil([&] { return RedInk(run, door1) < red1 / 4; }, 10000))
        << "the door was not deleted: " << RedInk(run, door1) << " of " << red1;
    shipped::Run::Keep(run.Window(), kArtifacts / ("parts-door-deleted" + tag + ".bmp"));
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return std::labs(RedInk(run, door1) - red1) <= red1 / 10; }, 10000))
        << "Ctrl+Z did not bring the door back: " << RedInk(run, door1) << " of " << red1;
    shipped::Run::Keep(run.Window(), kArtifacts / ("parts-door-back" + tag + ".bmp"));
    planner::ClickAt(off);

    // Another moved by 40 pixels to the right: its red ink goes with it, and the door brought
    // back stays where it is (the whole plan went with the drag once).
    // Pressed and dragged at once, as a user moves a door.
    planner::DragFromTo(leaf3, POINT {leaf3.x + 40, leaf3.y});
    RECT moved = door3;
    OffsetRect(&moved, 40, 0);
    EXPECT_TRUE(WaitUntil([&] { return RedInk(run, moved) > red3 * 8 / 10; }, 10000))
        << "the moved door is not where it was dragged: " << RedInk(run, moved) << " of " << red3;
    EXPECT_LE(std::labs(RedInk(run, door1) - red1), red1 / 10)
        << "the door brought back moved with the other: " << RedInk(run, door1) << " of " << red1;
    shipped::Run::Keep(run.Window(), kArtifacts / ("parts-door-moved" + tag + ".bmp"));
    planner::ClickAt(off);

    // The first door exploded to its entities, then its leaf to superdraw lines: the door keeps
    // its red ink where it was.
    ASSERT_TRUE(ContextEntry(run, leaf1, t.explode, "parts-context-menu" + tag))
        << "no " << t.explode << " on the door";
    EXPECT_TRUE(WaitUntil([&] { return std::labs(RedInk(run, door1) - red1) <= red1 / 5; }, 10000))
        << "the exploded door moved: " << RedInk(run, door1) << " of " << red1;
    planner::ClickAt(off);
    ASSERT_TRUE(ContextEntry(run, leaf1, t.lines, "parts-context-menu-lines" + tag))
        << "no " << t.lines << " on the leaf";
    Sleep(1000);
    planner::ClickAt(off);
    Sleep(500);
    // The leaf's superdraw line runs in red between the end points of ezdxf's explode.
    const std::vector<std::array<double, 4>> lines = EzdxfLines(plan, 1000, 0);
    ASSERT_EQ(lines.size(), 1u) << "ezdxf explodes the door into no single leaf line";
    const auto& l = lines[0];
    const POINT e0 = at(l[0], l[1]), e1 = at(l[2], l[3]);
    const auto [r0, r1] = RedRunThrough(run, e0, e1);
    EXPECT_LE(std::max(std::labs(r0.x - e0.x), std::labs(r0.y - e0.y)), 2)
        << "the leaf line starts at " << r0.x << "," << r0.y << ", ezdxf's at " << e0.x << ","
        << e0.y;
    EXPECT_LE(std::max(std::labs(r1.x - e1.x), std::labs(r1.y - e1.y)), 2)
        << "the leaf line ends at " << r1.x << "," << r1.y << ", ezdxf's at " << e1.x << ","
        << e1.y;
    EXPECT_TRUE(WaitUntil([&] { return RedInk(run, door1) > red1 * 7 / 10; }, 10000))
        << "the door lost its ink: " << RedInk(run, door1) << " of " << red1;
    shipped::Run::Keep(run.Window(), kArtifacts / ("parts-exploded" + tag + ".bmp"));
    if (!t.wholeDrawing) return;

    // A zero point from the standard page on the living room's floor, 0.9 m high in its
    // settings.
    const harness::Capture placed = harness::CaptureWindow(run.Canvas());
    const POINT entry = run.Entry("Zero point");
    ASSERT_GE(entry.x, 0) << "no Zero point on the standard page";
    const POINT zp = at(4200, 5600);
    plankit::Drop(run, entry, zp);
    planner::ClickAt(off);
    Sleep(500);
    // Its symbol keeps its size in the plan: at this scale a few pixels.
    EXPECT_GT(InkChanged(run, placed, RECT {zp.x - 8, zp.y - 8, zp.x + 8, zp.y + 8}), 0)
        << "no zero point where it was let go";
    auto settingsText = [&](const char* set) {
        if (!ContextEntry(run, zp, "&Settings...", "parts-zero-point-menu"))
            return std::string("-");
        HWND dialog = shipped::VisiblePopup(run, "Zero point");
        if (!dialog) {
            shipped::Run::Keep(GetDesktopWindow(), kArtifacts / "parts-zero-point-no-dialog.bmp");
            return std::string("-");
        }
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        if (fields.size() != 1) return std::string("-");
        if (set) {
            // Typed over what the field holds, as a user types it.
            SetForegroundWindow(dialog);
            RECT r {};
            GetWindowRect(fields[0], &r);
            harness::MouseClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            SendMessageA(fields[0], EM_SETSEL, 0, -1);
            harness::PostText(fields[0], set);
            WaitUntil([&] { return harness::FieldText(fields[0]) == set; }, 5000);
        }
        const std::string text = harness::FieldText(fields[0]);
        shipped::Run::Keep(dialog, kArtifacts / "parts-zero-point-settings.bmp");
        harness::ClickButton(dialog, "OK");
        WaitUntil([&] { return !IsWindowVisible(dialog); }, 10000);
        planner::ClickAt(off);
        return text;
    };
    ASSERT_NE(settingsText("90 cm"), "-") << "no settings dialog of the zero point";
    const std::string high = settingsText(nullptr);
    // 0.9 m in the field's unit, whichever the user chose.
    const double shown = std::atof(high.c_str());
    EXPECT_TRUE(std::fabs(shown - 0.9) < 1e-9 || std::fabs(shown - 90) < 1e-9 ||
                std::fabs(shown - 900) < 1e-9)
        << "the zero point's height reads " << high;

    // Saved, a new drawing, the saved one opened: the parts where they were, the zero point with
    // its height.
    const fs::path saved = kArtifacts / ("parts-saved" + tag + ".zr");
    fs::remove(saved);
    long redBefore = 0;
    const RECT whole = Changed(run, empty);
    redBefore = RedInk(run, whole);
    run.Focus();
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    EXPECT_TRUE(WaitUntil([&] { return RedInk(run, whole) == 0; }, 10000))
        << "File > New left the plan";
    ASSERT_TRUE(run.Open(saved)) << "the saved drawing did not open";
    Sleep(1500);
    planner::ClickAt(off);
    Sleep(500);
    const RECT again = Changed(run, empty);
    EXPECT_LE(std::labs(again.left - whole.left) + std::labs(again.right - whole.right) +
                  std::labs(again.top - whole.top) + std::labs(again.bottom - whole.bottom),
              8)
        << "the reopened plan spans another box";
    EXPECT_LE(std::labs(RedInk(run, whole) - redBefore), redBefore / 20)
        << "the reopened plan's doors: " << RedInk(run, whole) << " red pixels of " << redBefore;
    shipped::Run::Keep(run.Window(), kArtifacts / ("parts-reopened" + tag + ".bmp"));
    EXPECT_EQ(settingsText(nullptr), high) << "the zero point's height was not kept";

    // Last, the moved door's colour entry: the surface window offers the layer its lines take
    // their colour from, the block's "0", not the layer the door is inserted on.
    const POINT door3Now {leaf3.x + 40, leaf3.y};
    ASSERT_TRUE(ContextEntry(run, door3Now, "Change &colour...", "parts-colour-menu"))
        << "no Change colour... on the door";
    HWND colours = shipped::VisiblePopup(run, "Change colour", 10000);
    ASSERT_NE(colours, nullptr) << "the entry opened no colour window";
    EXPECT_NE(plankit::ComboWith(colours, "0"), nullptr) << "the door lines' layer is not offered";
    EXPECT_EQ(plankit::ComboWith(colours, "A-DOOR"), nullptr)
        << "the door's insert layer is offered, though none of its lines takes its colour";
    shipped::Run::Keep(colours, kArtifacts / "parts-colours.bmp");
    SetForegroundWindow(colours);
    if (HWND cancel = harness::VisibleWithText(colours, "Button", "Cancel"))
        harness::MouseClickCentre(cancel);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(colours); }, 5000))
        << "the colour window stayed open";
    Sleep(500);
    planner::ClickAt(off);
    // After that Cancel the next context menu still acts on Return.
    ASSERT_TRUE(ContextEntry(run, door3Now, "Change &colour...", "parts-colour-menu-again"))
        << "no Change colour... on the door after Cancel";
    HWND second = shipped::VisiblePopup(run, "Change colour", 10000);
    ASSERT_NE(second, nullptr) << "Return in the context menu did nothing after Cancel";
    SetForegroundWindow(second);
    if (HWND cancel = harness::VisibleWithText(second, "Button", "Cancel"))
        harness::MouseClickCentre(cancel);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(second); }, 5000));
}

}  // namespace

TEST(ACad3BodyE2E, DravikDesignSplitsAnUnlinkedPlanIntoPartsThatAreDeletedMovedAndExploded)
{
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    for (int i = 0; i < 4; ++i) Press(VK_RIGHT);
    Sleep(300);
    // At 1:100 the flat of 9 x 7 m takes about 340 x 265 pixels beside the middle.
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "1:100")) << "Scale > 1:100 is not there";
    Press(VK_RETURN);
    Sleep(500);
    PartsScenario(run,
                  {"DWG/DXF import", "Link to file", "Test", "E&xplode to entities",
                   "Explode to &lines", "&Whole drawing"},
                  "");
}

// The same in German: the import dialog's "Testen" and link box, the parts' menu entries.
TEST(ACad3BodyE2E, ThePartsOfASplitPlanExplodeInGerman)
{
    shipped::Run run(harness::Edition::Design, {}, {{"ZR", "Language", "german"}});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    const std::string started = run.ContinueIn(shipped::kGermanInGerman);
    ASSERT_EQ(started, "") << "the first start in German, the flag dialog in German";
    // The fifth menu of the bar is the scale's.
    run.Focus();
    Press(VK_F10);
    for (int i = 0; i < 4; ++i) Press(VK_RIGHT);
    Press(VK_DOWN);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no scale menu";
    Sleep(300);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "1:100")) << "no 1:100 in the menu";
    Press(VK_RETURN);
    Sleep(500);
    PartsScenario(run,
                  {"DWG/DXF-Import", "Mit Datei verkn\xfcpfen", "Testen", "In &Elemente zerlegen",
                   "In &Linien zerlegen", nullptr},
                  "-de");
}

namespace {

// The codec's own writer, as the command the checks use: the plan as DWG 2000.
bool WriteDwg(const fs::path& dxf, const fs::path& dwg)
{
    const fs::path list = kArtifacts / "browse-dwgtool.txt";
    {
        std::ofstream out(list);
        out << "convert " << harness::ToWinPath(dxf.string()) << " "
            << harness::ToWinPath(dwg.string()) << " dwg AC1015\n";
    }
    std::string command = "\"" + fs::absolute("dwgtool.exe").string() + "\" batch \"" +
                          harness::ToWinPath(list.string()) + "\"";
    STARTUPINFOA si {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    fs::remove(list);
    return fs::exists(dwg) && fs::file_size(dwg) > 0;
}

// The open dialog's only list entry selected by a click, as a user does.
bool SelectOnlyEntry(const harness::Process& process, HWND dialog)
{
    HWND list = nullptr;
    if (!WaitUntil([&] {
            list = harness::FindChild(dialog, "SysListView32");
            return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1;
        }))
        return false;
    POINT at {0, 0};
    HANDLE other =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process.pid);
    if (!other) return false;
    void* remote = VirtualAllocEx(other, nullptr, sizeof at, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        SendMessageA(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(other, remote, &at, sizeof at, nullptr);
        VirtualFreeEx(other, remote, 0, MEM_RELEASE);
    }
    CloseHandle(other);
    harness::PostClick(list, at.x + 12, at.y + 6);
    return WaitUntil([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; });
}

// Pixels of the dialog's picture inside the child, right of its x, that differ from the colour.
int PaintedIn(const harness::Capture& shot, HWND dialog, HWND child, LONG fromX, unsigned colour)
{
    RECT d {}, c {};
    GetWindowRect(dialog, &d);
    GetWindowRect(child, &c);
    int n = 0;
    for (LONG y = std::max(c.top, d.top); y < std::min(c.bottom, d.bottom); ++y)
        for (LONG x = std::max({c.left, d.left, fromX}); x < std::min(c.right, d.right); ++x) {
            const size_t at = size_t(y - d.top) * size_t(shot.width) + size_t(x - d.left);
            if (at < shot.pixels.size() && shot.pixels[at] != colour) n++;
        }
    return n;
}

}  // namespace

// Browse in the import dialog: the open dialog's panel beside its list names the release of the
// DWG chosen in it (written by the program's own DWG writer), and shows nothing before.
TEST(ACad3BodyE2E, BrowseNamesTheReleaseOfTheChosenDwg)
{
    fs::create_directories(kArtifacts);
    const fs::path folder = kArtifacts / "browse";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path dxf = kArtifacts / "browse-plan.dxf", dwg = folder / "flat-plan.dwg";
    fs::remove(dxf, ignored);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  dxf, fs::copy_options::overwrite_existing);
    // Gone once the program has ended: till then the folder is its dialog's.
    struct Leave {
        fs::path folder, file;
        ~Leave()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            fs::remove(file, ignored);
        }
    } leave {folder, dxf};
    ASSERT_TRUE(WriteDwg(dxf, dwg)) << "the DWG writer wrote no " << dwg;
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(dxf.string()), &why)) << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(dialog, "Browse..."));
    HWND open = harness::WaitForDialog(run.Process());
    ASSERT_NE(open, nullptr) << "Browse... showed no open dialog";
    // The folder holding only the DWG, entered in the name field.
    HWND edit = GetDlgItem(open, 0x480);
    if (!edit && GetDlgItem(open, 0x47c))
        edit = harness::FindChild(GetDlgItem(open, 0x47c), "Edit");
    if (!edit) edit = harness::FindChild(open, "Edit");
    ASSERT_NE(edit, nullptr);
    const std::string where = harness::ToWinPath(folder.string());
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(where.c_str()));
    harness::PostKey(edit, VK_RETURN);
    Sleep(1000);
    std::vector<HWND> panels = harness::Descendants(open, "zr-control");
    std::vector<HWND> pictures = harness::Descendants(open, "zr-canvas");
    ASSERT_EQ(panels.size(), 1u) << "the open dialog has no preview panel";
    ASSERT_EQ(pictures.size(), 1u) << "the preview panel has no picture";
    RECT picture {};
    GetWindowRect(pictures[0], &picture);
    const COLORREF f = GetSysColor(COLOR_BTNFACE);
    const unsigned face =
        (unsigned(GetRValue(f)) << 16) | (unsigned(GetGValue(f)) << 8) | GetBValue(f);
    const harness::Capture before = harness::CaptureWindow(open);
    EXPECT_EQ(PaintedIn(before, open, panels[0], picture.right + 2, face), 0)
        << "the panel shows a text before a file is chosen";
    ASSERT_TRUE(SelectOnlyEntry(run.Process(), open)) << "the DWG was not selected in the list";
    const harness::Capture shot = harness::CaptureWhen(open, [&](const harness::Capture& c) {
        return PaintedIn(c, open, panels[0], picture.right + 2, face) > 50;
    });
    harness::SaveShot(shot, (kArtifacts / "browse-release.bmp").string());
    EXPECT_GT(PaintedIn(shot, open, panels[0], picture.right + 2, face), 50)
        << "the panel names no release beside the picture";
    ASSERT_TRUE(harness::ClickButton(open, "Cancel"));
    WaitUntil([&] { return !IsWindow(open) || !IsWindowVisible(open); });
    harness::ClickButton(dialog, "Cancel");
}

namespace {

// The canvas pixels inside the screen rectangle near the colour.
long InkOf(shipped::Run& run, const RECT& within, unsigned colour, int tolerance = 40)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    long n = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (PtInRect(&within, POINT {origin.x + x, origin.y + y}))
                n += harness::NearColour(now.At(x, y), colour, tolerance);
    return n;
}

// The screen box of the canvas's black ink inside the rectangle.
RECT InkBox(shipped::Run& run, const RECT& within)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    RECT box {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x) {
            const POINT p {origin.x + x, origin.y + y};
            if (!PtInRect(&within, p) || !harness::NearColour(now.At(x, y), 0, 60)) continue;
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

void PostDoubleClick(HWND window, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    Sleep(400);
}

HCURSOR CursorNow()
{
    CURSORINFO info {};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The centres of the black runs along a row of the canvas (client x).
std::vector<int> BlackRuns(const harness::Capture& c, int y)
{
    std::vector<int> runs;
    int start = -1;
    for (int x = 0; x <= c.width; ++x) {
        const bool black = x < c.width && harness::NearColour(c.At(x, y), 0, 60);
        if (black && start < 0) start = x;
        if (!black && start >= 0) {
            runs.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return runs;
}

}  // namespace

// Dravik Design on the toolkit route, the architect's plan imported: the walls switched off, the
// furniture frozen, the dimensions recoloured to index 30 through the colour-index dialog and
// the walls extruded 2.6 m, applied at once, one Ctrl+Z brings all four back; the dimensions and
// the doors merged into the new layer "MERGED" (after the question) take layer 0's black, "Delete
// empty layers" is a step of its own before the merge's; on the Advanced tab the drawing in the one
// colour 1 turns red, is hidden and shown again; the Measure button of the strip measures the inner
// wall's thickness to the millimetre, and leaving the canvas gives back the cursor of before.
TEST(ACad3BodyE2E, DravikDesignRecoloursMergesAndMeasuresAnImportedPlan)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "flat-plan-merge.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, false, "merge-import-dialog"));
    // The import zoomed to the plan; at 1:100 the flat of 9 x 7 m takes about 340 x 265 pixels.
    ASSERT_NO_FATAL_FAILURE(ViewAt(run, "1:100"));
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";
    constexpr unsigned kGreen = 0x00FF00u;
    const long greens = InkOf(run, frame, kGreen);
    ASSERT_GT(greens, 40) << "the plan's green dimensions do not show";

    constexpr unsigned kBlue = 0x0000FFu;
    const long blues = InkOf(run, frame, kBlue), blacks = BlackInk(run, &frame);
    ASSERT_GT(blues, 40) << "the plan's blue furniture does not show";

    // Four changes in one Apply: the walls off, the furniture frozen, the dimensions in colour
    // 30 and the walls extruded 2.6 m.
    HWND layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the drawing's context menu opened no layer dialog";
    HWND sheet = harness::FindChild(layers, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    const POINT wall = RowBeside(sheet, 0x00FFFFu, -1), furniture = RowBeside(sheet, kBlue, 0);
    ASSERT_GE(wall.y, 0) << "no layer A-WALL above the cyan A-WIND";
    ASSERT_GE(furniture.y, 0) << "no blue layer A-FURN";
    harness::PostClick(sheet, 150 + 80 + 50 + 35, wall.y);
    Sleep(300);
    harness::PostClick(sheet, 150 + 80 + 50 + 70 + 35, furniture.y);
    Sleep(300);
    harness::PostClick(sheet, 150 + 80 + 50 + 70 + 70 + 45, wall.y);
    HWND extrusion = shipped::VisiblePopup(run, "3D of layers", 10000);
    ASSERT_NE(extrusion, nullptr) << "the 3D cell opened no 3D dialog";
    HWND modes = plankit::ComboWith(extrusion, "Extruded");
    ASSERT_NE(modes, nullptr);
    SendMessageA(modes, CB_SETCURSEL, 2, 0);
    SendMessageA(modes, WM_COMMAND, 0, 0);
    HWND height = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        height = plankit::EditBeside(extrusion, "Height");
        return height && IsWindowEnabled(height);
    })) << "no Height field for the extruded walls";
    harness::MouseClickCentre(height);
    SendMessageA(height, EM_SETSEL, 0, -1);
    harness::PostText(height, "2600");
    Press(VK_TAB);
    Sleep(300);
    ASSERT_TRUE(harness::ClickButton(extrusion, "OK"));
    WaitUntil([&] { return !IsWindowVisible(extrusion); });
    SetForegroundWindow(layers);
    Sleep(300);
    // The dimensions' colour cell opens the colour-index dialog; index 30 picked in the palette.
    const POINT dims = RowBeside(sheet, kGreen, 0);
    ASSERT_GE(dims.y, 0) << "no green layer A-DIMS in the list";
    const int colourX = 150 + 80 + 25;
    harness::PostClick(sheet, colourX, dims.y);
    HWND colours = shipped::VisiblePopup(run, "Colour index", 10000);
    ASSERT_NE(colours, nullptr) << "the colour cell opened no colour-index dialog";
    SetWindowPos(colours, HWND_TOP, 620, 60, 0, 0, SWP_NOSIZE);
    Sleep(300);
    shipped::Run::Keep(colours, kArtifacts / "colour-index-dialog.bmp");
    std::vector<HWND> sheets = harness::Descendants(colours, "zr-sheet");
    ASSERT_EQ(sheets.size(), 3u);
    auto area = [](HWND w) {
        RECT r {};
        GetClientRect(w, &r);
        return long(r.right) * r.bottom;
    };
    HWND palette = *std::max_element(sheets.begin(), sheets.end(),
                                     [&](HWND a, HWND b) { return area(a) < area(b); });
    RECT cells {};
    GetClientRect(palette, &cells);
    // Column 2, row 5 of the palette: 10 + 10 * 2 + 0.
    harness::PostClick(palette, int(2.5 * cells.right / 24), int(5.5 * cells.bottom / 10));
    HWND index = harness::FindChild(colours, "Edit");
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(index) == "30"; }))
        << "the dialog shows " << harness::FieldText(index);
    shipped::Run::Keep(colours, kArtifacts / "colour-index-30.bmp");
    ASSERT_TRUE(harness::ClickButton(colours, "OK"));
    WaitUntil([&] { return !IsWindowVisible(colours); });
    unsigned orange = 0;
    ASSERT_TRUE(WaitUntil([&] {
        orange = harness::CaptureWindow(sheet).At(colourX, dims.y);
        return !harness::NearColour(orange, kGreen, 40);
    })) << "the colour cell kept its green";
    // The chosen layer's surface in the surface window of the layers.
    ASSERT_TRUE(harness::ClickButton(layers, "Surfaces..."));
    HWND surfaces = shipped::VisiblePopup(run, "Change colour", 10000);
    ASSERT_NE(surfaces, nullptr) << "the Surfaces button opened no surface window";
    HWND choice = plankit::ComboWith(surfaces, "A-DIMS");
    ASSERT_NE(choice, nullptr) << "the layers' surfaces are not offered";
    EXPECT_NE(plankit::ComboWith(surfaces, "A-WALL"), nullptr);
    const LRESULT current = SendMessageA(choice, CB_GETCURSEL, 0, 0);
    EXPECT_EQ(current, SendMessageA(choice, CB_FINDSTRINGEXACT, WPARAM(-1),
                                    reinterpret_cast<LPARAM>("A-DIMS")))
        << "the chosen layer's surface is not the one shown";
    shipped::Run::Keep(surfaces, kArtifacts / "layers-surfaces.bmp");
    SetForegroundWindow(surfaces);
    if (HWND cancel = harness::VisibleWithText(surfaces, "Button", "Cancel"))
        harness::MouseClickCentre(cancel);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(surfaces); }, 5000))
        << "the surface window stayed open";
    SetForegroundWindow(layers);
    Sleep(300);
    shipped::Run::Keep(layers, kArtifacts / "layers-four-changes.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "Apply"));
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run, frame, orange) > greens / 2; }, 10000))
        << "the dimensions are not in colour 30: " << InkOf(run, frame, orange);
    EXPECT_LT(InkOf(run, frame, kGreen), greens / 10);
    EXPECT_LT(InkOf(run, frame, kBlue), blues / 10) << "the frozen furniture still shows";
    EXPECT_LT(BlackInk(run, &frame), blacks / 2) << "the walls still show";
    shipped::Run::Keep(run.Window(), kArtifacts / "plan-four-changes.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    run.Focus();
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil(
        [&] {
            return InkOf(run, frame, kGreen) > greens * 9 / 10 &&
                   InkOf(run, frame, kBlue) > blues * 9 / 10 &&
                   BlackInk(run, &frame) > blacks * 9 / 10;
        },
        10000))
        << "one Ctrl+Z did not bring all back: green " << InkOf(run, frame, kGreen) << " of "
        << greens << ", blue " << InkOf(run, frame, kBlue) << " of " << blues << ", black "
        << BlackInk(run, &frame) << " of " << blacks;
    shipped::Run::Keep(run.Window(), kArtifacts / "plan-four-undone.bmp");

    // A-DIMS and A-DOOR merged into the new layer MERGED.
    layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the layer dialog did not open again";
    ASSERT_TRUE(harness::ClickButton(layers, "Merge..."));
    HWND merge = shipped::VisiblePopup(run, "Merge layers", 10000);
    ASSERT_NE(merge, nullptr) << "Merge... opened no merge dialog";
    SetWindowPos(merge, HWND_TOP, 620, 60, 0, 0, SWP_NOSIZE);
    std::vector<HWND> lists = harness::Descendants(merge, "zr-sheet");
    ASSERT_EQ(lists.size(), 2u);
    std::sort(lists.begin(), lists.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    // By name: A-DIMS first; with it gone A-DOOR.
    PostDoubleClick(lists[0], 40, 20 + 7);
    PostDoubleClick(lists[0], 40, 20 + 7);
    HWND target = harness::FindChild(merge, "Edit");
    ASSERT_NE(target, nullptr);
    harness::MouseClickCentre(target);
    harness::PostText(target, "MERGED");
    Sleep(500);
    shipped::Run::Keep(merge, kArtifacts / "merge-dialog.bmp");
    ASSERT_TRUE(harness::ClickButton(merge, "Merge"));
    HWND question = harness::WaitForDialog(run.Process(), 10000);
    ASSERT_NE(question, nullptr) << "no question before the new layer";
    EXPECT_NE(
        harness::DescendantWithText(question, "Static", "Layer MERGED does not exist. Create it?"),
        nullptr);
    shipped::Run::Keep(question, kArtifacts / "merge-question.bmp");
    const std::vector<std::string> answers = harness::ButtonTexts(question);
    ASSERT_FALSE(answers.empty());
    ASSERT_TRUE(harness::ClickButton(question, answers.front())) << answers.front();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(merge); }, 10000))
        << "the merge left its dialog open";
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run, frame, kGreen) < greens / 10; }, 10000))
        << "the merged dimensions are still green: " << InkOf(run, frame, kGreen);
    shipped::Run::Keep(layers, kArtifacts / "layers-merged.bmp");
    shipped::Run::Keep(run.Window(), kArtifacts / "plan-merged.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "Delete empty layers"));
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    run.Focus();
    // The deletion is undone alone, then the merge.
    planner::Keys({VK_CONTROL, 'Z'});
    Sleep(1500);
    EXPECT_LT(InkOf(run, frame, kGreen), greens / 10) << "the first Ctrl+Z undid the merge";
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run, frame, kGreen) > greens * 9 / 10; }, 10000))
        << "the second Ctrl+Z did not undo the merge: " << InkOf(run, frame, kGreen);

    // The Advanced tab: the drawing in the forced colour 1 with low quality, then hidden and
    // shown again.
    const RECT walls = InkBox(run, frame);
    const long black = BlackInk(run, &frame);
    layers = OpenLayers(run, frame, "Imported drawings", "Layers...");
    ASSERT_NE(layers, nullptr) << "the layer dialog did not open for its Advanced tab";
    HWND tabs = harness::FindChild(layers, "SysTabControl32");
    ASSERT_NE(tabs, nullptr) << "the layer dialog has no tabs";
    // The second tab, right of "Layers" in the row of tabs.
    RECT tab {};
    GetWindowRect(tabs, &tab);
    const POINT tabAt {tab.left + 95, tab.top + 10};
    harness::MouseClickAt(tabAt.x, tabAt.y);
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND w : harness::VisibleDescendants(layers, "zr-sheet"))
            if (w != sheet) list = w;
        return list != nullptr;
    })) << "the Advanced tab shows no drawing list";
    harness::PostClick(list, 60, 20 + 10);
    Sleep(500);
    SetBox(layers, "One colour", true);
    HWND forced = nullptr;
    for (HWND b : harness::VisibleDescendants(layers, "Button"))
        if (harness::WindowText(b).rfind("Colour ", 0) == 0) forced = b;
    ASSERT_NE(forced, nullptr) << "no forced colour's button";
    harness::MouseClickCentre(forced);
    colours = shipped::VisiblePopup(run, "Colour index", 10000);
    ASSERT_NE(colours, nullptr) << "the forced colour's button opened no colour-index dialog";
    SetWindowPos(colours, HWND_TOP, 620, 60, 0, 0, SWP_NOSIZE);
    sheets = harness::Descendants(colours, "zr-sheet");
    ASSERT_EQ(sheets.size(), 3u);
    // The standard colours: the sheet of nine in a row, the widest of the two short ones.
    std::sort(sheets.begin(), sheets.end(), [&](HWND a, HWND b) { return area(a) < area(b); });
    RECT standard {};
    GetClientRect(sheets[1], &standard);
    harness::PostClick(sheets[1], standard.right / 18, standard.bottom / 2);
    index = harness::FindChild(colours, "Edit");
    EXPECT_TRUE(WaitUntil([&] { return harness::FieldText(index) == "1"; }))
        << "the dialog shows " << harness::FieldText(index);
    ASSERT_TRUE(harness::ClickButton(colours, "OK"));
    WaitUntil([&] { return !IsWindowVisible(colours); });
    SetWindowPos(layers, HWND_TOP, 0, 60, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(layers);
    Sleep(300);
    SetBox(layers, "Low", true);
    Sleep(300);
    shipped::Run::Keep(layers, kArtifacts / "layers-advanced.bmp");
    ASSERT_TRUE(harness::ClickButton(layers, "Apply"));
    constexpr unsigned kRed = 0xFF0000u;
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run, frame, kRed) > black / 2; }, 10000))
        << "the drawing is not red: " << InkOf(run, frame, kRed) << " of " << black;
    shipped::Run::Keep(run.Window(), kArtifacts / "plan-forced-red.bmp");
    const long red = InkOf(run, frame, kRed);
    SetBox(layers, "Show the drawing", false);
    ASSERT_TRUE(harness::ClickButton(layers, "Apply"));
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run, frame, kRed) < red / 20; }, 10000))
        << "the hidden drawing still shows: " << InkOf(run, frame, kRed);
    SetBox(layers, "Show the drawing", true);
    ASSERT_TRUE(harness::ClickButton(layers, "Apply"));
    EXPECT_TRUE(WaitUntil([&] { return InkOf(run, frame, kRed) > red * 9 / 10; }, 10000))
        << "the drawing did not come back: " << InkOf(run, frame, kRed);
    // Its own colours again.
    SetBox(layers, "One colour", false);
    ASSERT_TRUE(harness::ClickButton(layers, "OK"));
    WaitUntil([&] { return !IsWindowVisible(layers); });
    EXPECT_TRUE(WaitUntil([&] { return BlackInk(run, &frame) > black * 9 / 10; }, 10000))
        << "the drawing's own colours did not come back";

    // The inner wall between x 5240 and 5355 mm, zoomed to by Scale > Area.
    ASSERT_GT(walls.right - walls.left, 200);
    ASSERT_GT(black, 2000);
    const double pxPerMetre = (walls.right - walls.left) / 9.0;
    auto at = [&](double x, double y) {
        return POINT {walls.left + LONG(std::lround(x * pxPerMetre)),
                      walls.bottom - LONG(std::lround(y * pxPerMetre))};
    };
    run.Focus();
    AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr);
    for (int i = 0; i < 4; ++i) Press(VK_RIGHT);
    Sleep(300);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Area...")) << "no Scale > Area...";
    Press(VK_RETURN);
    Sleep(500);
    planner::DragFromTo(at(5.0, 3.8), at(5.6, 3.2));
    Sleep(1500);
    shipped::Run::Keep(run.Window(), kArtifacts / "measure-zoomed.bmp");
    const harness::Capture zoomed = harness::CaptureWindow(run.Canvas());
    const int row = zoomed.height / 2;
    const std::vector<int> runs = BlackRuns(zoomed, row);
    ASSERT_EQ(runs.size(), 2u) << "the inner wall's two lines across the canvas's middle";
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const POINT first {origin.x + runs[0], origin.y + row},
        second {origin.x + runs[1], origin.y + row};
    // The cursor over the canvas before measuring.
    planner::PointTo(first.x, first.y - 40);
    Sleep(300);
    const HCURSOR before = CursorNow();
    const std::vector<HWND> strip = mainwin::StripButtons(run.Window());
    ASSERT_EQ(strip.size(), 12u);
    ASSERT_TRUE(IsWindowEnabled(strip[11])) << "the Measure button is greyed";
    harness::MouseClickCentre(strip[11]);
    Sleep(300);
    planner::PointTo(first.x, first.y - 40);
    Sleep(300);
    EXPECT_NE(CursorNow(), before) << "no measure cursor";
    planner::ClickAt(first);
    planner::PointTo((first.x + second.x) / 2, first.y);
    planner::ClickAt(second);
    planner::PointTo(second.x, second.y - 30);
    std::string status;
    WaitUntil([&] {
        status = planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Distance:");
        return !status.empty();
    });
    shipped::Run::Keep(run.Window(), kArtifacts / "measured.bmp");
    ASSERT_FALSE(status.empty()) << "no distance in the status bar";
    const long mm = std::strtol(status.c_str() + std::strlen("Distance:"), nullptr, 10);
    EXPECT_LE(std::labs(mm - 115), 1) << status;
    // Out over the toolbox and back: the mode has ended, the cursor is the one of before.
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    planner::PointTo(canvas.left + 40, canvas.top + 200);
    Sleep(300);
    planner::PointTo(first.x, first.y - 40);
    Sleep(300);
    EXPECT_EQ(CursorNow(), before) << "the measure cursor stayed";
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// Dravik Design on the toolkit route shows the architect's plan where and as large as it is: at
// 1:100 the walls' black box is the plan's 9 x 7 m at the screen's pixels per metre within 2
// pixels, and the drawing with its frame matches the golden image (ImageMagick, with a fuzz).
TEST(ACad3BodyE2E, DravikDesignShowsTheArchitectsPlanAtItsSizeAsTheGoldenImageHasIt)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "flat-plan-golden.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, false, "golden-import-dialog"));
    // The import zoomed to the plan; at 1:100 the flat of 9 x 7 m takes about 340 x 265 pixels.
    ASSERT_NO_FATAL_FAILURE(ViewAt(run, "1:100"));
    // Away from the plan, so that no tip or highlight stands on it.
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    planner::PointTo(canvas.right - 20, canvas.bottom - 20);
    Sleep(1000);
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";
    // The row and the column with the most black are outer walls' lines (broken where windows
    // and dimension lines cross them): their ends are the plan's 9 m across and 7 m down.
    const harness::Capture shown = harness::CaptureWindow(run.Canvas());
    POINT at {0, 0};
    ClientToScreen(run.Canvas(), &at);
    auto extent = [&](bool rows) {
        int most = 0, span = 0;
        const int outer0 = rows ? frame.top - at.y : frame.left - at.x;
        const int outer1 = rows ? frame.bottom - at.y : frame.right - at.x;
        const int inner0 = rows ? frame.left - at.x : frame.top - at.y;
        const int inner1 = rows ? frame.right - at.x : frame.bottom - at.y;
        for (int i = outer0; i <= outer1; ++i) {
            int n = 0, first = -1, last = -1;
            for (int j = inner0; j <= inner1; ++j)
                if (harness::NearColour(rows ? shown.At(j, i) : shown.At(i, j), 0, 60)) {
                    n++;
                    if (first < 0) first = j;
                    last = j;
                }
            if (n > most) most = n, span = last - first;
        }
        return span;
    };
    const int across = extent(true), down = extent(false);
    HDC screen = GetDC(nullptr);
    const double pxPerMetre = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254 / 100;
    ReleaseDC(nullptr, screen);
    EXPECT_NEAR(across, 9.0 * pxPerMetre, 2.0);
    EXPECT_NEAR(down, 7.0 * pxPerMetre, 2.0);
    const fs::path shot = kArtifacts / "plan-golden-shot.png";
    ASSERT_TRUE(harness::SaveShot(harness::CaptureWindow(run.Canvas()), shot.string()));
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const std::string box = std::to_string(frame.left - origin.x) + " " +
                            std::to_string(frame.top - origin.y) + " " +
                            std::to_string(frame.right - frame.left + 1) + " " +
                            std::to_string(frame.bottom - frame.top + 1);
    const std::string compared =
        unixrun::Run("/usr/bin/python3 " + Script() + " golden " +
                         unixrun::UnixPath(fs::path(ZR_E2E_DATA) / "acad3-plan-golden.png") + " " +
                         unixrun::UnixPath(shot) + " " + box,
                     kArtifacts / "plan-golden.txt", 120000);
    EXPECT_NE(compared.find("status 0"), std::string::npos) << compared;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}

// Dravik Design on the toolkit route: the architect's plan imported and Scale > Whole drawing
// chosen shows whole at the scale the status bar names, 1:n with n whole: the plan's frame lies
// inside the canvas beside the toolbox and fills it across or down, up to the margin of half a
// percent and the rounding to a whole n.
TEST(ACad3BodyE2E, AnImportedPlanZoomedToExtentsFillsTheViewAtTheScaleShown)
{
    fs::create_directories(kArtifacts);
    const fs::path plan = kArtifacts / "flat-plan-fit.dxf";
    fs::remove(plan);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" / "dwg" /
                      "flat-plan.dxf",
                  plan, fs::copy_options::overwrite_existing);
    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    run.Focus();
    Sleep(500);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, plan, false, "fit-import-dialog"));
    RECT canvas {};
    GetWindowRect(run.Canvas(), &canvas);
    const POINT off {canvas.right - 20, canvas.bottom - 20};
    planner::ClickAt(off);
    Sleep(500);
    run.Focus();
    ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "Sca&le", "&Whole drawing"))
        << "no Scale > Whole drawing";
    Sleep(1500);
    planner::PointTo(off.x, off.y);
    Sleep(500);
    shipped::Run::Keep(run.Window(), kArtifacts / "fit-extents.png");
    const RECT frame = Changed(run, empty);
    ASSERT_GT(frame.right, frame.left) << "nothing of the plan shows";
    const std::string status =
        planner::StatusPartStartingWith(run.Window(), run.Process().pid, "Scale");
    const size_t colon = status.find("1:");
    ASSERT_NE(colon, std::string::npos) << "no scale in the status bar: " << status;
    const double n = std::atof(status.substr(colon + 2).c_str());
    ASSERT_GT(n, 1) << status;
    EXPECT_EQ(n, std::floor(n)) << "not a whole scale: " << status;

    // The part of the canvas beside the toolbox, in pixels.
    RECT inner {};
    GetClientRect(run.Canvas(), &inner);
    POINT origin {0, 0};
    ClientToScreen(run.Canvas(), &origin);
    const RECT free = run.Plan();
    const double wide = inner.right - (free.left - origin.x), high = inner.bottom;
    const double fw = frame.right - frame.left + 1, fh = frame.bottom - frame.top + 1;
    const std::string seen = status + ", frame " + plankit::RectText(frame) + ", free part " +
                             std::to_string(wide) + " x " + std::to_string(high);
    EXPECT_GE(frame.left, free.left - 1) << "under the toolbox: " << seen;
    EXPECT_LE(frame.right, origin.x + inner.right) << seen;
    EXPECT_GE(frame.top, origin.y) << seen;
    EXPECT_LE(frame.bottom, origin.y + inner.bottom) << seen;
    // Filling the part across or down: the margin is 1 % of the larger side, a whole n rounds by
    // up to half a step.
    const double fill = std::max(fw / wide, fh / high);
    EXPECT_GT(fill, 0.99 * (1 - 0.5 / n) - 2 / wide) << "does not fill the view: " << seen;
    EXPECT_LT(fill, 1.0) << seen;

    HDC screen = GetDC(nullptr);
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254;
    ReleaseDC(nullptr, screen);
    // ezdxf's extents of the plan, 9165.9 mm across: at 1:n it is that wide on the screen, its
    // frame a little wider.
    EXPECT_GE(fw + 3, 9.1659 * ppm / n) << "smaller than 1:n: " << seen;
    EXPECT_LE(fw, 9.6 * ppm / n + 3) << "larger than 1:n: " << seen;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
