// The full edition's sample kitchen taken out and brought back on the default DWG route, as a
// user trial did: File > Export > DWG/DXF... writes it (DWG 2000 in millimetres, then the
// variants: DXF 2000 in metres and DWG of Release 12), File > New, the file let go on the canvas
// and imported, every layer of the imported drawing switched to 3D in its layer window, a camera
// from the Standard page aimed at the run of cabinets: the photo shows the cabinets
// (kitphoto_check.py reads it with ImageMagick). File > Import > DWG/DXF... with a Release 12 DWG
// chosen through Browse... leaves the dialog's controls usable and OK places the drawing; with
// none of its layers in 3D, the strip's Quick picture and Picture say there is nothing to
// photograph. Pictures go to artifacts/kitphoto.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/dwgroute.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/renderdialog.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

using namespace mainwin;
namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = fs::absolute("artifacts/kitphoto");

std::string Script()
{
    return unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/kitphoto_check.py");
}

void Shot(HWND window, const std::string& name)
{
    shipped::Run::Keep(window, kArtifacts / (name + ".bmp"));
}

void Settled(shipped::Run& run)
{
    planner::Answers(run.Window());
    planner::Still(run.Canvas());
}

// The wider of a dialog's two settings: its unit row, mm cm dm m ft in.
RECT UnitRow(HWND dialog)
{
    RECT r {};
    HWND unit = nullptr;
    for (HWND setting : harness::Descendants(dialog, "zr-setting")) {
        RECT s {};
        GetWindowRect(setting, &s);
        if (!unit || s.right - s.left > r.right - r.left) unit = setting, r = s;
    }
    return r;
}

// The unit's cell of the row clicked (0 mm, 3 m), taken once the row shows it.
void ChooseUnit(HWND dialog, int cell)
{
    const RECT r = UnitRow(dialog);
    ASSERT_GT(r.right, r.left) << "the dialog shows no unit row";
    SetForegroundWindow(dialog);
    const int w = (r.right - r.left) / 6;
    const POINT at {r.left + w * cell + w / 2, (r.top + r.bottom) / 2};
    const HWND setting = WindowFromPoint(at);
    const harness::Capture before = harness::CaptureWindow(setting);
    planner::ClickAt(at);
    WaitUntil([&] { return harness::CaptureWindow(setting).pixels != before.pixels; }, 3000);
    planner::Answers(setting);
}

// File > Export > DWG/DXF... writing the drawing in the release and unit (the extension chooses
// DWG or DXF).
void Export(shipped::Run& run, const fs::path& file, const char* version, int unit)
{
    std::error_code ignored;
    fs::remove(file, ignored);
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF export");
    ASSERT_NE(dialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_FALSE(fields.empty());
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(file.string()).c_str()));
    const std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
    ASSERT_FALSE(lists.empty());
    const LRESULT item =
        SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(version));
    ASSERT_NE(item, CB_ERR) << "the export dialog offers no " << version;
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
    ASSERT_NO_FATAL_FAILURE(ChooseUnit(dialog, unit));
    Shot(dialog, "export-" + file.stem().string());
    ASSERT_TRUE(shipped::CloseWith(dialog, "OK")) << "the export dialog stayed open for " << file;
    ASSERT_TRUE(WaitForWrittenFile(file)) << "not written: " << file;
}

// The box of the dark lines that the plan (the canvas right of the toolbox) shows beyond the
// earlier picture, in screen coordinates.
RECT Changed(shipped::Run& run, const harness::Capture& before)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    RECT plan = run.Plan();
    POINT corner {0, 0};
    ClientToScreen(run.Canvas(), &corner);
    OffsetRect(&plan, -corner.x, -corner.y);
    RECT box {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = std::max<LONG>(0, plan.top); y < std::min<LONG>(now.height, plan.bottom); ++y)
        for (int x = std::max<LONG>(0, plan.left); x < std::min<LONG>(now.width, plan.right); ++x)
            if (harness::NearColour(now.At(x, y), 0, 90) &&
                !harness::NearColour(before.At(x, y), 0, 90)) {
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

// A dark pixel the drawing added (screen), {-1, -1} when none.
POINT AddedInk(shipped::Run& run, const harness::Capture& before)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    RECT plan = run.Plan();
    POINT corner {0, 0};
    ClientToScreen(run.Canvas(), &corner);
    OffsetRect(&plan, -corner.x, -corner.y);
    for (int y = std::max<LONG>(0, plan.top); y < std::min<LONG>(now.height, plan.bottom); ++y)
        for (int x = std::max<LONG>(0, plan.left); x < std::min<LONG>(now.width, plan.right); ++x)
            if (harness::NearColour(now.At(x, y), 0, 90) &&
                !harness::NearColour(before.At(x, y), 0, 90)) {
                POINT p {x, y};
                ClientToScreen(run.Canvas(), &p);
                return p;
            }
    return POINT {-1, -1};
}

// The rows of the layer window's list as its Copy gives them: number, name, handle, on, locked,
// ref, 3D.
std::vector<std::vector<std::string>> LayerRows(const std::string& copied)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(copied);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        if (cells.size() >= 7 && !cells[0].empty() && std::isdigit((unsigned char)cells[0][0]))
            rows.push_back(cells);
    }
    return rows;
}

// Every layer of the imported drawings but the one named switched to 3D in the layer window,
// opened from the drawing's menu on one of its lines.
void LayersIn3D(shipped::Run& run, POINT line, const std::string& name, const std::string& except)
{
    run.Focus();
    planner::ClickAt(line);
    Sleep(300);
    planner::ClickAt(line, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the drawing";
    if (!harness::HighlightMenuEntry(run.Window(), "Layers...")) {
        for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
        FAIL() << "the drawing's menu has no \"Layers...\"";
    }
    Press(VK_RETURN);
    HWND layers = WaitForShownPopup(run.Process().pid, "Imported drawings' layers");
    ASSERT_NE(layers, nullptr) << "Layers... opened no window of the layers";
    SetWindowPos(layers, HWND_TOP, 0, 60, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(layers);
    Sleep(500);
    const std::vector<HWND> sheets = harness::Descendants(layers, "zr-sheet");
    ASSERT_EQ(sheets.size(), 1u);
    auto listed = [&] {
        quotation::EmptyClipboardNow();
        POINT copy {60, 29};
        ClientToScreen(sheets[0], &copy);
        planner::ClickAt(copy, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) return std::string();
        if (!harness::HighlightMenuEntry(run.Window(), "Copy")) {
            for (int i = 0; i < 3; i++) Press(VK_ESCAPE);
            return std::string();
        }
        Press(VK_RETURN);
        std::string text;
        WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
        return text;
    };
    const std::string before = listed();
    const std::vector<std::vector<std::string>> rows = LayerRows(before);
    ASSERT_FALSE(rows.empty()) << "no layers listed: " << before;
    // Rows of 20 pixels under the header; the 3D cell after six columns.
    for (const auto& row : rows) {
        if (row[1] == except || row[6] == "true") continue;
        POINT cell {406, std::stoi(row[0]) * 20 + 9};
        ClientToScreen(sheets[0], &cell);
        planner::ClickAt(cell);
        planner::Answers(layers);
    }
    const std::string after = listed();
    std::ofstream(kArtifacts / (name + "-layers.txt"), std::ios::binary) << after;
    Shot(layers, name + "-layers");
    const std::vector<std::vector<std::string>> now = LayerRows(after);
    EXPECT_EQ(now.size(), rows.size()) << after;
    for (const auto& row : now)
        EXPECT_EQ(row[6], row[1] == except ? "false" : "true") << "3D of the layer " << row[1];
    ASSERT_TRUE(shipped::CloseWith(layers, "Close"));
}

// The file let go on a new drawing's canvas and imported in the unit (0 mm, 3 m), every layer but
// the one named switched to 3D: the screen box of what it drew, empty on a failure.
RECT ImportIn3D(shipped::Run& run, const fs::path& file, int unit, const std::string& name,
                const std::string& except = "")
{
    run.Focus();
    EXPECT_TRUE(run.Menu('F', {"&New"})) << "no File > New";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    Settled(run);
    RedrawWindow(run.Canvas(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const harness::Capture blank = planner::Painted(run.Canvas());
    std::string why;
    EXPECT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), &why))
        << why;
    HWND importer = shipped::VisiblePopup(run, "DWG/DXF import");
    EXPECT_NE(importer, nullptr) << "no import dialog for " << file;
    if (!importer) return {};
    planner::Answers(importer);
    ChooseUnit(importer, unit);
    Shot(importer, name + "-import-dialog");
    harness::ClickButton(importer, "OK");
    if (!WaitUntil([&] { return !IsWindowVisible(importer); }, 30000)) {
        Shot(GetDesktopWindow(), name + "-import-stuck");
        ADD_FAILURE() << "the import dialog stayed open for " << file;
        return {};
    }
    Settled(run);
    const RECT plan = run.Plan();
    planner::ClickAt(POINT {plan.right - 12, plan.bottom - 12});
    Settled(run);
    Shot(run.Window(), name + "-imported");
    const RECT drawn = Changed(run, blank);
    EXPECT_GT(drawn.right - drawn.left, 150) << "the imported kitchen is not drawn at its size";
    EXPECT_GT(drawn.bottom - drawn.top, 150) << "the imported kitchen is not drawn at its size";
    const POINT line = AddedInk(run, blank);
    EXPECT_GE(line.x, 0) << "no line of the imported kitchen shows";
    if (drawn.right - drawn.left <= 150 || drawn.bottom - drawn.top <= 150 || line.x < 0) return {};
    const bool failed = ::testing::Test::HasFatalFailure();
    LayersIn3D(run, line, name, except);
    if (!failed && ::testing::Test::HasFatalFailure()) return {};
    planner::ClickAt(POINT {plan.right - 12, plan.bottom - 12});
    Settled(run);
    return drawn;
}

// A camera from the Standard page standing at the point and aimed at the target (screen), and
// its photo saved: the photo's file.
fs::path Photograph(shipped::Run& run, POINT camera, POINT target, const std::string& name)
{
    EXPECT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const POINT entry = run.Entry("Camera");
    EXPECT_GE(entry.x, 0);
    if (entry.x < 0) return {};
    shipped::AimCamera(run, entry, camera, target);
    const RECT plan = run.Plan();
    planner::ClickAt(POINT {plan.right - 12, plan.bottom - 12});
    Settled(run);
    Shot(run.Window(), name + "-camera");
    HWND setup = shipped::OpenRenderSetup(run, camera, target);
    EXPECT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    if (!setup) return {};
    const fs::path photo = shipped::SavePhoto(run, setup, kArtifacts / (name + "-photo.bmp"));
    PostMessageA(setup, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(setup); });
    return photo;
}

// The run stands along the upper wall of the room, whose left part reaches down to the bottom
// of the drawing: a camera in that part, a quarter of the drawing across, looks up at the run.
POINT Inside(const RECT& drawn)
{
    const LONG w = drawn.right - drawn.left, h = drawn.bottom - drawn.top;
    return POINT {drawn.left + w / 4, drawn.top + LONG(0.8 * h)};
}

POINT AtTheRun(const RECT& drawn)
{
    const LONG w = drawn.right - drawn.left, h = drawn.bottom - drawn.top;
    return POINT {drawn.left + w / 4, drawn.top + LONG(0.15 * h)};
}

// The photo read by the checker: the cabinets inked, not an empty picture.
// With walls, the photo is of a lit room: no black faces (the foreground colour's walls white).
void ExpectCabinets(const fs::path& photo, const std::string& name, bool walls = false)
{
    ASSERT_FALSE(photo.empty()) << name << ": no photo";
    const std::string read = unixrun::Run(
        "/usr/bin/python3 " + Script() + (walls ? " room " : " photo ") + unixrun::UnixPath(photo),
        kArtifacts / (name + "-photo-check.txt"), 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << name << ": " << read;
}

class KitchenDwgPhotoE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(kArtifacts);
        ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    }
};

}  // namespace

// The sample kitchen written as DWG 2000 in millimetres, then as DXF 2000 in metres and as DWG
// of Release 12, each brought into a new drawing and photographed in 3D from inside the room: each
// photo shows the cabinets.
TEST_F(KitchenDwgPhotoE2E, TheSampleKitchenBroughtBackFromEachReleaseShowsInItsPhoto)
{
    const fs::path sample = kArtifacts / "kitchen.zr";
    std::error_code ignored;
    fs::remove(sample, ignored);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "samples" / "kitchen.zr",
                  sample);
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.Open(sample)) << "the sample kitchen did not open";
    Settled(run);
    Shot(run.Window(), "sample");

    const fs::path dwg = kArtifacts / "kitchen-2000.dwg", dxf = kArtifacts / "kitchen-m.dxf",
                   r12 = kArtifacts / "kitchen-r12.dwg";
    ASSERT_NO_FATAL_FAILURE(Export(run, dwg, "AutoCAD 2000 (AC1015)", 0));
    ASSERT_NO_FATAL_FAILURE(Export(run, dxf, "AutoCAD 2000 (AC1015)", 3));
    ASSERT_NO_FATAL_FAILURE(Export(run, r12, "Release 12 (AC1009)", 0));

    // Each file in a new drawing, photographed from inside the room.
    for (const auto& [file, unit, name] :
         {std::tuple {dwg, 0, "dwg2000"}, std::tuple {dxf, 3, "dxf-m"},
          std::tuple {r12, 0, "r12"}}) {
        SCOPED_TRACE(name);
        const RECT drawn = ImportIn3D(run, file, unit, name);
        if (drawn.right <= drawn.left) continue;
        ExpectCabinets(Photograph(run, Inside(drawn), AtTheRun(drawn), name), name, true);
    }
    // The room's walls come back as faces on "Ostravend 3D" (colour 7, white in 3D): from
    // outside the room a camera sees their backs. Left out of 3D, a camera below the drawing sees
    // the cabinets over the wall's line.
    const RECT drawn = ImportIn3D(run, dwg, 0, "dwg2000-no-walls", "Ostravend 3D");
    if (drawn.right > drawn.left) {
        const LONG h = drawn.bottom - drawn.top;
        const POINT outside {Inside(drawn).x,
                             std::min(drawn.bottom + h / 4, run.Plan().bottom - 80)};
        ExpectCabinets(Photograph(run, outside, AtTheRun(drawn), "dwg2000-no-walls-outside"),
                       "dwg2000-no-walls-outside");
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(sample, ignored);
}

namespace {

// The codec's own writer, as the checks use it: the DXF written as DWG of the release.
bool WriteDwg(const fs::path& dxf, const fs::path& dwg, const char* release)
{
    const fs::path list = kArtifacts / "dwgtool.txt";
    std::ofstream(list) << "convert " << harness::ToWinPath(dxf.string()) << " "
                        << harness::ToWinPath(dwg.string()) << " dwg " << release << "\n";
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

// The open dialog's only list entry selected by a click, as a user does; where it shows (screen).
bool SelectOnlyEntry(const harness::Process& process, HWND dialog, POINT* screen)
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
    *screen = POINT {at.x + 12, at.y + 6};
    ClientToScreen(list, screen);
    return WaitUntil([&] { return SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; });
}

// The dialog's buttons, fields and settings that are greyed, by their text or class.
std::vector<std::string> Greyed(HWND dialog)
{
    std::vector<std::string> greyed;
    for (const char* kind : {"Button", "Edit", "zr-setting"})
        for (HWND w : harness::VisibleDescendants(dialog, kind))
            if (!IsWindowEnabled(w))
                greyed.push_back(std::string(kind) + " \"" + harness::WindowText(w) + "\"");
    return greyed;
}

}  // namespace

// File > Import > DWG/DXF... of the full edition, Browse... and a Release 12 DWG chosen in its
// folder as a user does (selected in the list and Open, then a double click on it): the import
// dialog shows the file with nothing greyed, and OK places the drawing.
TEST_F(KitchenDwgPhotoE2E, AReleaseTwelveDwgChosenThroughBrowseLeavesTheImportDialogUsable)
{
    const fs::path folder = kArtifacts / "r12-browse", dxf = kArtifacts / "r12-plan.dxf";
    const fs::path dwg = folder / "flat-plan-r12.dwg";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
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
    ASSERT_TRUE(WriteDwg(dxf, dwg, "AC1009")) << "the DWG writer wrote no " << dwg;
    {
        std::ifstream in(dwg, std::ios::binary);
        char head[7] = {};
        in.read(head, 6);
        ASSERT_EQ(std::string(head), "AC1009") << "not a DWG of Release 12";
    }
    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    const harness::Capture blank = harness::CaptureWindow(run.Canvas());

    ASSERT_TRUE(run.Menu('F', {"&Import", "&DWG/DXF..."})) << "no File > Import > DWG/DXF...";
    HWND importer = shipped::VisiblePopup(run, "DWG/DXF import");
    ASSERT_NE(importer, nullptr) << "File > Import > DWG/DXF... opened no import dialog";
    Shot(importer, "r12-import-dialog-opened");
    // Chosen once with Open, then again with a double click on the entry, as users do: the
    // second click's release lands wherever the pointer is once the open dialog has gone.
    for (const bool twice : {false, true}) {
        const std::string how = twice ? "double-click" : "open";
        SCOPED_TRACE(how);
        SetForegroundWindow(importer);
        PressButton(importer, "Browse...");
        HWND open = WaitForSystemDialog(run.Process().pid, [](HWND w) {
            return harness::DescendantWithText(w, "Button", "&Open") != nullptr;
        });
        ASSERT_NE(open, nullptr) << "Browse... showed no open dialog";
        HWND name = harness::FindChild(open, "Edit");
        ASSERT_NE(name, nullptr);
        SendMessageA(name, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(harness::ToWinPath(folder.string()).c_str()));
        ASSERT_TRUE(harness::ClickButton(open, "&Open"));
        POINT item {};
        ASSERT_TRUE(SelectOnlyEntry(run.Process(), open, &item))
            << "the DWG was not selected in the list";
        Sleep(500);
        Shot(open, "r12-open-dialog-" + how);
        if (twice) {
            SetForegroundWindow(open);
            harness::MouseClickAt(item.x, item.y);
            harness::MouseClickAt(item.x, item.y);
        } else {
            ASSERT_TRUE(harness::ClickButton(open, "&Open"));
        }
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(open) || !IsWindowVisible(open); }))
            << "the open dialog stayed";
        planner::Answers(importer);
        planner::Answers(run.Window());
        Sleep(500);
        Shot(GetDesktopWindow(), "r12-import-dialog-" + how);
        EXPECT_TRUE(IsWindowVisible(importer)) << "the import dialog went with the open dialog";
        EXPECT_TRUE(IsWindowEnabled(importer)) << "the import dialog takes no input";
        const std::vector<std::string> greyed = Greyed(importer);
        EXPECT_TRUE(greyed.empty())
            << "greyed in the import dialog: " << ::testing::PrintToString(greyed);
        bool shown = false;
        for (HWND field : harness::VisibleDescendants(importer, "Edit")) {
            std::string text = harness::FieldText(field);
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            shown = shown || text.find("flat-plan-r12.dwg") != std::string::npos;
        }
        EXPECT_TRUE(shown) << "the import dialog does not show the chosen file";
    }
    ASSERT_TRUE(shipped::CloseWith(importer, "OK")) << "OK left the import dialog open";
    Settled(run);
    Shot(run.Window(), "r12-imported");
    EXPECT_GE(AddedInk(run, blank).x, 0) << "the Release 12 drawing does not show";

    // None of its layers is in 3D yet: the strip's two picture buttons say that there is nothing
    // to photograph, and show no picture.
    const std::string nothing =
        "Nothing of this drawing is in 3D, so there is no picture to make. Place objects that "
        "have a 3D shape, or switch layers of an imported drawing into 3D.";
    for (const char* tip : {"Quick picture", "Picture"}) {
        SCOPED_TRACE(tip);
        POINT button {-1, -1};
        for (int pass = 0; button.x < 0 && pass < 3; ++pass) {
            run.Focus();
            button = shipped::StripButton(run, tip);
        }
        ASSERT_GE(button.x, 0) << "no strip button " << tip
                               << "; shown: " << harness::Seen(run.Process().pid);
        harness::MouseClickAt(button.x, button.y);
        const HWND notice = harness::WaitForDialog(run.Process(), 30000);
        ASSERT_NE(notice, nullptr)
            << tip << " said nothing; shown: " << harness::Seen(run.Process().pid);
        Shot(notice, std::string("r12-nothing-in-3d-") + (tip[0] == 'Q' ? "quick" : "picture"));
        EXPECT_NE(harness::DescendantWithText(notice, "Static", nothing), nullptr)
            << "shown: " << harness::Seen(run.Process().pid);
        EXPECT_EQ(shipped::VisiblePopup(run, "Picture", 0), nullptr) << "a picture of nothing";
        ASSERT_TRUE(harness::ClickButton(notice, "OK"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(notice); })) << "the notice stayed";
        planner::Answers(run.Window());
    }
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
}
