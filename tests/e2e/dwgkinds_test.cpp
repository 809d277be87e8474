// The full edition (zrsys.exe; Dravik Design has no export menu) on the default DWG route with a
// drawing that holds a leader and a multiline (the codec's fixture entities-2000.dxf): let go on
// the canvas and imported, saved and opened again, moved and the move undone, then written by
// File > Export > DWG/DXF... as DXF 2000. The export names the one leader it left out in its
// message window (so the leader came through the save, the reopening and the undo); ezdxf reads the
// written file with the drawing's multiline, lines, hatches, multiline texts and splines, and
// without a leader; its drawing's block holds the fixture's curves, points, solids, rays and
// polylines with their coordinates (dwg_kinds_export_check.py). Dravik Design on the same route
// with the architect's flat plan (a third room name with an umlaut added): its room names, the
// doors' widths from their attributes and the dimension chain shown as the golden image has them,
// printed to PDF with their texts, and exploded into labels that print the same texts. The full
// edition in developer mode on the toolkit route leaves the fixture's leader and tolerance out of
// its export, and names them, until the programming window's check box asks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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
#include "tests/e2e/unixrun.h"

namespace {

namespace fs = std::filesystem;

using mainwin::WaitForWrittenFile;
using mainwin::WaitUntil;

std::string Check(const std::string& args, const fs::path& out)
{
    return unixrun::Run("/usr/bin/python3 " +
                            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/flat_plan_check.py") +
                            " " + args,
                        out, 120000);
}

const fs::path kDir = fs::absolute("artifacts/dwgkinds-e2e");

std::string EditTexts(HWND window)
{
    std::string all;
    for (HWND field : harness::Descendants(window, "Edit")) {
        char text[4096] = "";
        SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        all += text;
    }
    return all;
}

TEST(DwgKindsE2E, TheExportOfAnImportedLeaderSaysItWasLeftOut)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    const fs::path source = kDir / "leader-and-mline.dxf";
    const fs::path written = kDir / "leader-and-mline-exported.dxf";
    fs::remove(source);
    fs::remove(written);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / "libs" / "dwg" / "data" / "entities-2000.dxf",
                  source);

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    // A drawing of a few metres at this scale may be questioned: it is taken as it is.
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 3000))
        harness::ClickDialogButton(question, "Import anyway");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(1000);
    shipped::Run::Keep(run.Window(), kDir / "imported.bmp");

    // Saved, a new drawing, the saved one opened again; moved and the move undone: what the
    // export below counts of leaders came through all of it.
    const fs::path saved = kDir / "leader-and-mline.zr";
    fs::remove(saved);
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    Sleep(1500);
    // What the new drawing shows; the reopened one shows more.
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    auto inked = [&] {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        for (int y = 0; y < now.height; ++y)
            for (int x = 320; x < now.width; ++x)
                if (now.At(x, y) != empty.At(x, y)) return true;
        return false;
    };
    run.Focus();
    mainwin::AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Recent files", VK_UP))
        << "File > Recent files is not there";
    mainwin::Press(VK_RIGHT);
    Sleep(300);
    mainwin::Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil(inked, 20000)) << "the reopened drawing shows nothing";
    Sleep(1000);
    shipped::Run::Keep(run.Window(), kDir / "reopened.bmp");
    // Where it shows: the box of what differs from the new drawing's canvas.
    auto where = [&] {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        RECT box {LONG_MAX, LONG_MAX, -1, -1};
        for (int y = 0; y < now.height; ++y)
            for (int x = 320; x < now.width; ++x)
                if (now.At(x, y) != empty.At(x, y))
                    box = RECT {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
        return box;
    };
    const RECT box = where();
    auto same = [&] {
        const RECT now = where();
        return std::abs(now.left - box.left) <= 1 && std::abs(now.top - box.top) <= 1 &&
               std::abs(now.right - box.right) <= 1 && std::abs(now.bottom - box.bottom) <= 1;
    };
    ASSERT_GE(box.right, 0) << "nothing of the drawing on the canvas";
    POINT on {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ClientToScreen(run.Canvas(), &on);
    run.Focus();
    planner::ClickAt(on);
    Sleep(300);
    planner::DragFromTo(on, POINT {on.x + 60, on.y + 40});
    Sleep(500);
    EXPECT_TRUE(WaitUntil([&] { return !same(); })) << "the drawing did not move";
    shipped::Run::Keep(run.Window(), kDir / "moved.bmp");
    planner::Keys({VK_CONTROL, 'Z'});
    // The mark of the selection may stay: a click on the empty corner lets go of it.
    RECT client {};
    GetClientRect(run.Canvas(), &client);
    POINT corner {client.right - 8, client.bottom - 8};
    ClientToScreen(run.Canvas(), &corner);
    bool back = false;
    for (int i = 0; i < 5 && !back; ++i) {
        planner::ClickAt(corner);
        back = WaitUntil(same, 1500);
    }
    EXPECT_TRUE(back) << "Undo did not bring the drawing back where it was";
    shipped::Run::Keep(run.Window(), kDir / "move-undone.bmp");

    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND exportDialog = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    ASSERT_NE(exportDialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> fields = harness::VisibleDescendants(exportDialog, "Edit");
    ASSERT_FALSE(fields.empty()) << "the export dialog shows no field for its file";
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(written.string()).c_str()));
    const std::vector<HWND> lists = harness::Descendants(exportDialog, "ComboBox");
    ASSERT_FALSE(lists.empty()) << "the export dialog shows no release list";
    const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>("AutoCAD 2000 (AC1015)"));
    ASSERT_NE(item, CB_ERR);
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
    ASSERT_TRUE(harness::ClickButton(exportDialog, "OK"));

    HWND told = shipped::VisiblePopup(run, "Leaders left out", 30000);
    if (!told) shipped::Run::Keep(run.Window(), kDir / "no-message.bmp");
    ASSERT_NE(told, nullptr) << "the export did not say that it left the leader out";
    const std::string text = EditTexts(told);
    EXPECT_NE(text.find("were left out; their number:\r\n1"), std::string::npos) << text;
    shipped::Run::Keep(told, kDir / "leaders-left-out.bmp");
    ASSERT_TRUE(harness::ClickButton(told, "OK"));
    ASSERT_TRUE(WaitForWrittenFile(written)) << "not written: " << written;

    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dxf_kind_counts.py") + " " +
            unixrun::UnixPath(written) + " MLINE=1 LEADER=0 LINE=22 HATCH=2 MTEXT=8 SPLINE=2",
        kDir / "exported-kinds.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    // The curves, points, fills, rays and polylines as the fixture has them (kinds, counts and
    // coordinates), through the save, the reopening, the move and its undo.
    const std::string kinds = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_kinds_export_check.py") + " " +
            unixrun::UnixPath(written) + " " + unixrun::UnixPath(source),
        kDir / "exported-coordinates.txt", 120000);
    EXPECT_NE(kinds.find("status 0"), std::string::npos) << kinds;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

TEST(DwgKindsE2E, DravikDesignShowsPrintsAndExplodesAFlatPlansTexts)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    const fs::path plan = kDir / "flat-plan-kitchen.dxf";
    fs::remove(plan);
    const std::string made =
        Check("make " +
                  unixrun::UnixPath(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "samples" /
                                    "dwg" / "flat-plan.dxf") +
                  " " + unixrun::UnixPath(plan),
              kDir / "made.txt");
    ASSERT_TRUE(fs::exists(plan)) << made;

    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(plan.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped plan's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    // The view zooms to the plan: once it has come, the shot against the golden image.
    Sleep(2000);
    const fs::path shot = kDir / "flat-plan-shown.png";
    ASSERT_TRUE(harness::SaveShot(harness::CaptureWindow(run.Canvas()), shot.string()));
    shipped::Run::Keep(run.Window(), kDir / "flat-plan-window.bmp");
    const std::string compared =
        Check("shown " + unixrun::UnixPath(fs::path(ZR_E2E_DATA) / "flat-plan-golden.png") + " " +
                  unixrun::UnixPath(shot),
              kDir / "flat-plan-shown.txt");
    EXPECT_NE(compared.find("status 0"), std::string::npos) << compared;

    auto printed = [&](const fs::path& pdf, const std::string& words = "") {
        run.Focus();
        ASSERT_TRUE(mainwin::ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
        HWND print = mainwin::WaitForShownPopup(run.Process().pid, "Print");
        ASSERT_NE(print, nullptr) << "the print dialog did not open";
        mainwin::SetBox(print, "Quotation list", false);
        mainwin::SetBox(print, "Drawings", true);
        // The drawing's printer (the left one of the two) on A4.
        std::vector<HWND> printers;
        for (HWND b : harness::VisibleDescendants(print, "Button"))
            if (harness::WindowText(b) == "Printer...") printers.push_back(b);
        ASSERT_EQ(printers.size(), 2u);
        std::sort(printers.begin(), printers.end(), [](HWND x, HWND y) {
            RECT rx {}, ry {};
            GetWindowRect(x, &rx);
            GetWindowRect(y, &ry);
            return rx.left < ry.left;
        });
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(printers[0]) != 0; }, 5000));
        harness::MouseClickCentre(printers[0]);
        ASSERT_NO_FATAL_FAILURE(mainwin::ChoosePaper(run.Process().pid, "A4"));
        ASSERT_NO_FATAL_FAILURE(mainwin::WritePdf(run.Process(), print, pdf));
        mainwin::PressButton(print, "Cancel");
        const std::string read =
            Check("pdf " + unixrun::UnixPath(pdf) + words, fs::path(pdf).replace_extension(".txt"));
        EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    };
    // At 1:100 the plan fits on the A4 sheet.
    run.Focus();
    mainwin::AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    for (int i = 0; i < 4; ++i) mainwin::Press(VK_RIGHT);
    Sleep(300);
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "1:100")) << "Scale > 1:100 is not there";
    mainwin::Press(VK_RETURN);
    Sleep(1000);
    ASSERT_NO_FATAL_FAILURE(printed(kDir / "flat-plan.pdf"));

    // Exploded from the plan's menu: its texts are labels now, which print the same strings.
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT on {-1, -1};
    // A wall's black right of the toolbox page.
    for (int y = 0; y < now.height && on.x < 0; ++y)
        for (int x = 320; x < now.width && on.x < 0; ++x)
            if (harness::NearColour(now.At(x, y), 0x000000, 48)) on = POINT {x, y};
    ASSERT_GE(on.x, 0) << "nothing of the plan on the canvas";
    ClientToScreen(run.Canvas(), &on);
    run.Focus();
    planner::ClickAt(on);
    Sleep(300);
    planner::ClickAt(on, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the plan";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Explode into lines"))
        << "the plan's menu has no Explode into lines";
    mainwin::Press(VK_RETURN);
    Sleep(1500);
    shipped::Run::Keep(run.Window(), kDir / "flat-plan-exploded.bmp");
    ASSERT_NO_FATAL_FAILURE(printed(kDir / "flat-plan-exploded.pdf"));

    // A label of its own: the living room's name picked and deleted goes alone. It stands where
    // the plan had it, 1.2 to 2.4 m right of the outer walls' left side and 4.08 m above their
    // bottom (the walls are 9 x 7 m: the columns and rows with long runs of black).
    const harness::Capture after = harness::CaptureWindow(run.Canvas());
    std::vector<int> columns(size_t(after.width), 0), rows(size_t(after.height), 0);
    for (int y = 0; y < after.height; ++y)
        for (int x = 320; x < after.width; ++x)
            if (harness::NearColour(after.At(x, y), 0x000000, 48)) {
                columns[size_t(x)]++;
                rows[size_t(y)]++;
            }
    int left = -1, right = -1, bottom = -1;
    for (int x = 0; x < after.width; ++x)
        if (columns[size_t(x)] > 60) {
            if (left < 0) left = x;
            right = x;
        }
    for (int y = 0; y < after.height; ++y)
        if (rows[size_t(y)] > 60) bottom = y;
    ASSERT_TRUE(left >= 0 && right > left && bottom > 0) << "no walls on the canvas";
    const double pxPerMm = (right - left) / 9000.0;
    POINT label {LONG(left + 1800 * pxPerMm), LONG(bottom - 4080 * pxPerMm)};
    ClientToScreen(run.Canvas(), &label);
    run.Focus();
    planner::ClickAt(label);
    Sleep(300);
    shipped::Run::Keep(run.Window(), kDir / "flat-plan-label-picked.bmp");
    mainwin::Press(VK_DELETE);
    Sleep(1000);
    ASSERT_NO_FATAL_FAILURE(
        printed(kDir / "flat-plan-label-deleted.pdf", " '!Wohnen' 'Bad 6,1 m' '9,8 m' 885 760"));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(plan);
}

// Dravik Design in developer mode with the codec's fixture of every kind (a solid and a pattern
// hatch, 3D faces, a polyface and a polygon mesh): with "ACadShow3DFaces" and
// "ACadShowHatchPattern" at 0 they are left out, at 1 they show as the golden image has it. The
// developer key "o" opens the viewer of the imported layers, whose sheet lists the fixture's
// layers; the "on" cell of layer 0 switches it off, its geometry goes on the redraw, and the saved
// drawing then asks to be saved on closing. The developer's Viz3I export opens its file in the
// text viewer.
TEST(DwgKindsE2E, DravikDesignShowsFacesAndHatchesAndTheDevelopersLayerViewer)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zr"));
    const fs::path source = kDir / "every-kind.dxf";
    fs::remove(source);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / "libs" / "dwg" / "data" / "entities-2000.dxf",
                  source);
    // The imported fixture's canvas with both switches at the value.
    auto imported = [&](const char* on, shipped::Run& run) {
        EXPECT_TRUE(run.Ready()) << run.Why();
        if (!run.Ready()) return harness::Capture {};
        SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER);
        EXPECT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
        // The developer's window that opens with the program dragged off the plan, as the
        // developer does: it stays in front of the plan that the picture is taken of.
        if (HWND developer = shipped::VisiblePopup(run, "Programming", 10000)) {
            RECT d {};
            GetWindowRect(developer, &d);
            EXPECT_TRUE(planner::DragPopupsOffPoints(run.Process().pid, {planner::Centre(d)}))
                << "the developer's window stays over the plan";
        }
        std::string why;
        EXPECT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
            << why;
        HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
        EXPECT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
        if (!dialog) return harness::Capture {};
        Sleep(500);
        // At 1:50 (the second cell of the scale row): the fixture's 180 mm become 9 m.
        HWND scales = nullptr;
        RECT r {};
        for (HWND setting : harness::Descendants(dialog, "zr-setting")) {
            RECT t {};
            GetWindowRect(setting, &t);
            if (!scales || t.right - t.left < r.right - r.left) scales = setting, r = t;
        }
        EXPECT_NE(scales, nullptr) << "the import dialog shows no scale row";
        if (scales) {
            SetForegroundWindow(dialog);
            const int w = (r.right - r.left) / 4;
            planner::ClickAt(POINT {r.left + w + w / 2, (r.top + r.bottom) / 2});
            Sleep(300);
        }
        harness::ClickButton(dialog, "OK");
        if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 3000))
            harness::ClickDialogButton(question, "Import anyway");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000));
        Sleep(2000);
        shipped::Run::Keep(run.Window(), kDir / (std::string("every-kind-") + on + ".bmp"));
        return harness::CaptureWindow(run.Canvas());
    };
    harness::Capture hidden;
    {
        shipped::Run run(harness::Edition::Design, {"dev"},
                         {{{"ZR", "ACadShow3DFaces", "0"}}, {{"ZR", "ACadShowHatchPattern", "0"}}});
        hidden = imported("0", run);
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    }
    ASSERT_GT(hidden.width, 0);

    shipped::Run run(harness::Edition::Design, {"dev"},
                     {{{"ZR", "ACadShow3DFaces", "1"}}, {{"ZR", "ACadShowHatchPattern", "1"}}});
    const harness::Capture shown = imported("1", run);
    ASSERT_EQ(shown.width, hidden.width);
    ASSERT_EQ(shown.height, hidden.height);
    // The hatches' fill and strokes and the faces' and meshes' wire frames come with the switches.
    int more = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 320; x < shown.width; ++x) more += shown.At(x, y) != hidden.At(x, y) ? 1 : 0;
    EXPECT_GT(more, 300) << "the switches changed " << more << " pixels";
    const fs::path shot = kDir / "every-kind-shown.png";
    ASSERT_TRUE(harness::SaveShot(shown, shot.string()));
    const std::string compared =
        Check("shown " + unixrun::UnixPath(fs::path(ZR_E2E_DATA) / "every-kind-golden.png") + " " +
                  unixrun::UnixPath(shot),
              kDir / "every-kind-shown.txt");
    EXPECT_NE(compared.find("status 0"), std::string::npos) << compared;

    // The developer's Viz3I export from the drawing's menu: its faces and meshes, all on layer 0,
    // are one mesh named after it.
    POINT on {-1, -1};
    for (int y = 0; y < shown.height && on.x < 0; ++y)
        for (int x = 320; x < shown.width && on.x < 0; ++x)
            if (harness::NearColour(shown.At(x, y), 0x000000, 48)) on = POINT {x, y};
    ASSERT_GE(on.x, 0) << "nothing of the drawing on the canvas";
    ClientToScreen(run.Canvas(), &on);
    const fs::path viz = fs::path(run.Installation().UserDataDir()) / "test.3d";
    fs::remove(viz);
    run.Focus();
    planner::ClickAt(on);
    Sleep(300);
    planner::ClickAt(on, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the drawing";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "ExportViz3I(Developer)"))
        << "the drawing's menu has no Viz3I export in developer mode";
    mainwin::Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(viz); }, 20000)) << "no " << viz;
    // The file comes up in the system's text viewer, a window of its own titled by the file.
    HWND notepad = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            notepad = nullptr;
            for (HWND w = FindWindowExA(nullptr, nullptr, "Notepad", nullptr); w && !notepad;
                 w = FindWindowExA(nullptr, w, "Notepad", nullptr))
                if (IsWindowVisible(w) &&
                    harness::WindowText(w).find("test.3d") != std::string::npos)
                    notepad = w;
            return notepad != nullptr;
        },
        20000))
        << "the Viz3I file did not open in the text viewer";
    if (notepad) {
        shipped::Run::Keep(notepad, kDir / "every-kind-viz3i-viewer.bmp");
        PostMessageA(notepad, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notepad); }, 10000))
            << "the text viewer did not close";
    }
    const fs::path parts = kDir / "every-kind-viz3i.txt";
    fs::copy_file(viz, kDir / "every-kind.3d", fs::copy_options::overwrite_existing);
    const std::string read = unixrun::Run(
        "python3 " + unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/check_viz3i_parts.py") + " " +
            unixrun::UnixPath(kDir / "every-kind.3d") + " " + unixrun::UnixPath(parts) + " 0",
        kDir / "every-kind-viz3i-run.txt", 60000);
    EXPECT_EQ(harness::ReadTextFile(parts.string()).rfind("ok ", 0), 0u)
        << read << harness::ReadTextFile(parts.string());

    // Saved: unchanged from here on, until the viewer switches a layer.
    const fs::path saved = kDir / "every-kind.zr";
    fs::remove(saved);
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));
    RECT client {};
    GetClientRect(run.Canvas(), &client);
    POINT corner {client.right - 8, client.bottom - 8};
    ClientToScreen(run.Canvas(), &corner);
    run.Focus();
    planner::ClickAt(corner);
    Sleep(300);
    mainwin::Press('O');
    HWND viewer = mainwin::WaitForShownPopup(run.Process().pid, "Imported drawings' layers");
    ASSERT_NE(viewer, nullptr) << "the developer key o opened no viewer";
    std::vector<HWND> sheets = harness::Descendants(viewer, "zr-sheet");
    ASSERT_EQ(sheets.size(), 1u);
    auto copied = [&] {
        quotation::EmptyClipboardNow();
        POINT p {60, 29};
        ClientToScreen(sheets[0], &p);
        planner::ClickAt(p, true);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) return std::string();
        if (!harness::HighlightMenuEntry(run.Window(), "Copy")) return std::string();
        mainwin::Press(VK_RETURN);
        std::string text;
        WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
        return text;
    };
    const std::string listed = copied();
    for (const char* layer : {"\t0\t", "\tWalls\t", "\tHidden\t", "\tFrozen\t", "\tBlocks\t"})
        EXPECT_NE(listed.find(layer), std::string::npos) << layer << " not in " << listed;
    // Layer 0's row (rows of 20 pixels under the header; its "on" cell beyond the number, name
    // and handle columns).
    int row = 0;
    for (int r = 1; r < 100 && !row; r++)
        if (listed.find("\n" + std::to_string(r) + "\t0\t") != std::string::npos) row = r;
    ASSERT_GT(row, 0) << listed;
    const harness::Capture before = harness::CaptureWindow(run.Canvas());
    POINT cell {26 + 166 + 56 + 20, row * 20 + 9};
    ClientToScreen(sheets[0], &cell);
    planner::ClickAt(cell);
    Sleep(1500);
    shipped::Run::Keep(viewer, kDir / "viewer-layer-0-off.bmp");
    EXPECT_NE(copied().find(std::to_string(row) + "\t0\t\tfalse\t"), std::string::npos);
    const harness::Capture after = harness::CaptureWindow(run.Canvas());
    int gone = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 320; x < after.width; ++x) gone += after.At(x, y) != before.At(x, y) ? 1 : 0;
    EXPECT_GT(gone, 500) << "switching layer 0 off changed " << gone << " pixels";
    shipped::Run::Keep(run.Window(), kDir / "layer-0-off.bmp");
    harness::ClickButton(viewer, "Close");

    PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 10000);
    EXPECT_NE(question, nullptr) << "closing did not ask to save the switched layer";
    if (question) harness::ClickDialogButton(question, "Don't save");
    EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u);
    fs::remove(source);
    fs::remove(saved);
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

// A length typed over the field's text in the unit it shows, taken with Tab as a user's keys are.
void TypeLength(HWND edit, double metres)
{
    const std::string shown = harness::FieldText(edit);
    const double factor = shown.find("mm") != std::string::npos   ? 1000
                          : shown.find("cm") != std::string::npos ? 100
                                                                  : 1;
    char text[40];
    std::snprintf(text, sizeof text, "%g", metres * factor);
    PostMessageA(edit, EM_SETSEL, 0, -1);
    harness::PostText(edit, text);
    WaitUntil([&] { return harness::FieldText(edit) == text; }, 3000);
    PostMessageA(edit, WM_CHAR, '\t', 0);
    Sleep(300);
}

// The fixture's 4 m face on the red layer "Roof" written as the DXF, the full edition started in
// English at the screen's size with System > Standard shown, and the file dropped on its plan and
// imported: the face's outline in the plan, and the plan as it was before the drop.
void ImportTheFace(shipped::Run& run, const fs::path& source, RECT* face, harness::Capture* empty,
                   const char* kind = "face")
{
    fs::create_directories(kDir);
    fs::remove(source);
    const std::string stem = source.stem().string();
    const std::string made =
        unixrun::Run("/usr/bin/python3 " +
                         unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_face_fixture.py") +
                         " " + unixrun::UnixPath(source) + " " + kind,
                     kDir / (stem + "-made.txt"), 60000);
    ASSERT_TRUE(fs::exists(source)) << made;
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    ASSERT_TRUE(run.ShowPage({"Standard"}, "Camera")) << "System > Standard shows no Camera";
    const RECT plan = run.Plan();
    *empty = harness::CaptureWindow(run.Canvas());
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 3000))
        harness::ClickDialogButton(question, "Import anyway");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000));
    Sleep(1500);
    *face = plankit::Added(run.Canvas(), *empty, plan);
    ASSERT_GT(face->right - face->left, 40) << "the face shows no outline in the plan";
}

// Only layers switched to 3D stand in 3D: the face's red outline right-clicked, the block's
// menu entry switches its layer.
void ShowTheFaceIn3D(shipped::Run& run, const harness::Capture& empty)
{
    const harness::Capture now = harness::CaptureWindow(run.Canvas());
    POINT at {-1, -1};
    for (int y = 0; y < now.height && at.x < 0; ++y)
        for (int x = 0; x < now.width && at.x < 0; ++x)
            if (harness::NearColour(now.At(x, y), 0xFF0000u, 60) &&
                !harness::NearColour(empty.At(x, y), 0xFF0000u, 60))
                at = POINT {x, y};
    ASSERT_GE(at.x, 0) << "no red line of the face shows";
    ClientToScreen(run.Canvas(), &at);
    run.Focus();
    planner::ClickAt(at);
    Sleep(300);
    planner::ClickAt(at, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the face";
    Sleep(300);
    if (!harness::HighlightMenuEntry(run.Window(), "Show this layer in 3D")) {
        for (int i = 0; i < 3; i++) mainwin::Press(VK_ESCAPE);
        FAIL() << "the face's menu has no \"Show this layer in 3D\"";
    }
    mainwin::Press(VK_RETURN);
    Sleep(500);
}

// The fixture imported and its layer shown in 3D, photographed by a camera 6 m up beside it aimed
// down at its middle (Photo of the render setup): the picture's pixels red well above green and
// blue (lit, so not the layer's pure red), against all the picture's pixels.
void PhotographTheFixture(const char* kind, const std::string& tag, int* red, int* all)
{
    const fs::path source = kDir / (tag + ".dxf");
    shipped::Run run(harness::Edition::Full);
    RECT face {};
    harness::Capture empty;
    ASSERT_NO_FATAL_FAILURE(ImportTheFace(run, source, &face, &empty, kind));
    const RECT plan = run.Plan();
    ASSERT_NO_FATAL_FAILURE(ShowTheFaceIn3D(run, empty));
    // Within the plan that shows: the camera below the face's middle, over the face where the
    // plan ends first.
    const LONG bottom = std::min(face.bottom, plan.bottom);
    const POINT camera {(face.left + face.right) / 2,
                        std::min<LONG>(bottom + (bottom - face.top) / 2, plan.bottom - 60)};
    const POINT middle {camera.x, std::min<LONG>((face.top + bottom) / 2, camera.y - 100)};
    shipped::AimCamera(run, run.Entry("Camera"), camera, middle);
    shipped::Run::Keep(run.Window(), kDir / (tag + "-plan.bmp"));
    HWND setup = shipped::OpenRenderSetup(run, camera, middle);
    ASSERT_NE(setup, nullptr) << "a double click on the camera opened no render setup";
    HWND up = EditBelow(setup, "Camera height"), down = EditBelow(setup, "Target height");
    ASSERT_TRUE(up && down) << "the render setup shows no camera and target heights";
    TypeLength(up, 6);
    TypeLength(down, 0);
    std::string why;
    HWND picture = shipped::Render(run, setup, "Photo", &why);
    ASSERT_NE(picture, nullptr) << why;
    HWND canvas = harness::FindChild(picture, "zr-render");
    ASSERT_NE(canvas, nullptr);
    // The picture once it has come whole: the same twice, a second apart.
    harness::Capture photo = harness::CaptureWindow(canvas);
    WaitUntil(
        [&] {
            Sleep(1000);
            const harness::Capture now = harness::CaptureWindow(canvas);
            const bool settled = now.pixels == photo.pixels && now.DistinctColours() > 2;
            photo = now;
            return settled;
        },
        60000);
    ASSERT_TRUE(harness::SaveShot(photo, (kDir / (tag + "-photo.bmp")).string()));
    *red = 0;
    *all = 0;
    for (int y = 0; y < photo.height; y++)
        for (int x = 0; x < photo.width; x++, ++*all) {
            const unsigned c = photo.At(x, y);
            const int r = int(c >> 16 & 0xff), g = int(c >> 8 & 0xff), b = int(c & 0xff);
            *red += r > 60 && r > g + 40 && r > b + 40 ? 1 : 0;
        }
    PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

// The full edition renders an imported drawing's 3D face in its layer's colour: a 4 m square
// on the red layer "Roof"; the face fills a fifth of the picture and more.
TEST(DwgKindsE2E, TheFullEditionRendersAnImportedFaceInItsLayersColour)
{
    int red = 0, all = 0;
    ASSERT_NO_FATAL_FAILURE(PhotographTheFixture("face", "roof-face", &red, &all));
    EXPECT_GT(red, all / 5) << red << " of " << all << " pixels are red";
}

// A body as the DWG export writes one, a polyface mesh in a block that another block inserts,
// comes into the photo as the face does: its red top, lit, over a fifth of the picture.
TEST(DwgKindsE2E, TheFullEditionRendersAnImportedMeshInNestedBlocks)
{
    int red = 0, all = 0;
    ASSERT_NO_FATAL_FAILURE(PhotographTheFixture("box", "roof-box", &red, &all));
    EXPECT_GT(red, all / 5) << red << " of " << all << " pixels are red";
}

// The strip's Quick picture of an imported drawing lights its 3D face: the red face shows red
// and lit, not black, over a fifth of the picture's middle, as ImageMagick reads the saved
// picture.
TEST(DwgKindsE2E, AQuickPictureLightsAnImportedFaceInItsLayersColour)
{
    const fs::path source = kDir / "quick-face.dxf";
    shipped::Run run(harness::Edition::Full);
    RECT face {};
    harness::Capture empty;
    ASSERT_NO_FATAL_FAILURE(ImportTheFace(run, source, &face, &empty));
    ASSERT_NO_FATAL_FAILURE(ShowTheFaceIn3D(run, empty));
    planner::ClickAt(POINT {run.Plan().right - 20, run.Plan().bottom - 20});
    const fs::path picture = shipped::QuickPicture(run, kDir / "quick-face.bmp");
    ASSERT_FALSE(picture.empty());
    // Per pixel of the middle: red well above green and blue, and its brightness.
    const std::string text = unixrun::Run(
        "convert " + unixrun::UnixPath(picture) +
            " -gravity center -crop 60%x60%+0+0 +repage -fx "
            "'r > 0.24 && r > g + 0.16 && r > b + 0.16 ? 1 : 0' -format 'red %[fx:mean]\\n' "
            "info: ; convert " +
            unixrun::UnixPath(picture) +
            " -gravity center -crop 60%x60%+0+0 +repage -fx "
            "'r > 0.24 && r > g + 0.16 && r > b + 0.16 ? r : 0' -format 'lit %[fx:mean]\\n' "
            "info:",
        kDir / "quick-face-read.txt", 60000);
    double red = -1, lit = -1;
    const size_t r = text.find("red "), l = text.find("lit ");
    ASSERT_TRUE(r != std::string::npos && l != std::string::npos &&
                std::sscanf(text.c_str() + r, "red %lf", &red) == 1 &&
                std::sscanf(text.c_str() + l, "lit %lf", &lit) == 1)
        << "ImageMagick read nothing of " << picture.string() << ": " << text;
    EXPECT_GT(red, 0.2) << "a " << red << " part of the picture's middle is the face's red";
    // The red pixels' mean red level: lit, not black. The face lies flat, so the daylight from
    // above gives it its full colour, as it gives the floor.
    const double level = red > 0 ? lit / red : 0;
    EXPECT_GT(level, 0.35) << "the face is dark: a mean red of " << level;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

// The camera's live preview follows the imported drawings' layers window at once: a click on the
// 3D cell of the face's layer brings the face into the preview, and a second click takes it out,
// with no other click or key between.
TEST(DwgKindsE2E, TheCamerasPreviewShowsALayerSwitchedInto3DAtOnce)
{
    const fs::path source = kDir / "preview-face.dxf";
    shipped::Run run(harness::Edition::Full);
    RECT face {};
    harness::Capture empty;
    ASSERT_NO_FATAL_FAILURE(ImportTheFace(run, source, &face, &empty));
    const RECT plan = run.Plan();
    POINT red {-1, -1};
    {
        const harness::Capture now = harness::CaptureWindow(run.Canvas());
        for (int y = 0; y < now.height && red.x < 0; ++y)
            for (int x = 0; x < now.width && red.x < 0; ++x)
                if (harness::NearColour(now.At(x, y), 0xFF0000u, 60) &&
                    !harness::NearColour(empty.At(x, y), 0xFF0000u, 60))
                    red = POINT {x, y};
        ASSERT_GE(red.x, 0) << "no red line of the face shows";
        ClientToScreen(run.Canvas(), &red);
    }
    // The camera below the face, aimed at its middle; its preview opens beside it.
    const LONG bottom = std::min(face.bottom, plan.bottom);
    const POINT camera {(face.left + face.right) / 2,
                        std::min<LONG>(bottom + (bottom - face.top) / 2, plan.bottom - 60)};
    const POINT middle {camera.x, std::min<LONG>((face.top + bottom) / 2, camera.y - 100)};
    HWND preview = plankit::AimCamera(run, camera, middle);
    ASSERT_NE(preview, nullptr) << "the placed camera opened no preview";
    HWND image = harness::FindChild(preview, "zr-render");
    ASSERT_NE(image, nullptr);
    // The preview's dark pixels (its lines and its status texts).
    auto ink = [&](const std::string& keep) {
        const harness::Capture c = harness::CaptureWindow(image);
        if (!keep.empty()) harness::SaveShot(c, (kDir / (keep + ".bmp")).string());
        int n = 0;
        for (unsigned p : c.pixels)
            n += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        return n;
    };
    Sleep(1500);
    const int without = ink("preview-face-out-of-3d");

    // The face's outline right-clicked: Layers... of its menu.
    run.Focus();
    planner::ClickAt(red);
    Sleep(300);
    planner::ClickAt(red, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the face";
    Sleep(300);
    if (!harness::HighlightMenuEntry(run.Window(), "Layers...")) {
        for (int i = 0; i < 3; i++) mainwin::Press(VK_ESCAPE);
        FAIL() << "the face's menu has no \"Layers...\"";
    }
    mainwin::Press(VK_RETURN);
    HWND layers = mainwin::WaitForShownPopup(run.Process().pid, "Imported drawings' layers");
    ASSERT_NE(layers, nullptr) << "Layers... opened no window of the layers";
    // Beside the preview, off it: where the screen shows the preview is what is looked at.
    RECT shown {}, own {};
    GetWindowRect(preview, &shown);
    GetWindowRect(layers, &own);
    const int across = own.right - own.left;
    const int x = shown.left >= across ? shown.left - across : int(shown.right);
    SetWindowPos(layers, HWND_TOP, x, shown.top, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(layers);
    Sleep(500);
    shipped::Run::Keep(GetDesktopWindow(), kDir / "preview-face-windows.bmp");
    const std::vector<HWND> sheets = harness::Descendants(layers, "zr-sheet");
    ASSERT_EQ(sheets.size(), 1u);
    quotation::EmptyClipboardNow();
    POINT copy {60, 29};
    ClientToScreen(sheets[0], &copy);
    planner::ClickAt(copy, true);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no menu on the sheet";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "Copy"));
    mainwin::Press(VK_RETURN);
    std::string listed;
    WaitUntil([&] { return !(listed = quotation::Clipboard()).empty(); }, 5000);
    int row = 0;
    for (int r = 1; r < 100 && !row; r++)
        if (listed.find(std::to_string(r) + "\tRoof\t") != std::string::npos) row = r;
    ASSERT_GT(row, 0) << listed;
    // Rows of 20 pixels under the header; the 3D cell after six columns.
    auto click3D = [&] {
        POINT cell {386 + 20, row * 20 + 9};
        ClientToScreen(sheets[0], &cell);
        planner::ClickAt(cell);
    };
    click3D();
    int with = without;
    EXPECT_TRUE(WaitUntil([&] { return (with = ink("")) > without + 200; }, 8000))
        << "the preview did not show the face: " << without << " dark pixels, then " << with;
    ink("preview-face-in-3d");
    shipped::Run::Keep(layers, kDir / "preview-face-layers.bmp");
    click3D();
    int again = with;
    EXPECT_TRUE(WaitUntil([&] { return (again = ink("")) < with - 200; }, 8000))
        << "the preview still shows the face: " << with << " dark pixels, then " << again;
    ink("preview-face-out-again");
    ASSERT_TRUE(harness::ClickButton(layers, "Close"));
    PostMessageA(preview, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

// Each entity of a kind in a DXF file: the lines after a group code 0 that name it.
int EntitiesOfKind(const fs::path& file, const std::string& kind)
{
    std::ifstream in(file, std::ios::binary);
    std::string line, previous;
    int n = 0;
    auto trimmed = [](std::string s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
        return s.substr(std::min(s.find_first_not_of(' '), s.size()));
    };
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (previous == "0" && line == kind) ++n;
        previous = line;
    }
    return n;
}

// The full edition in developer mode on the toolkit route with the codec's fixture (a leader and
// a tolerance among its kinds): written by File > Export > DWG/DXF... as DXF 2000, the leader and
// the tolerance are left out and the export's one summary names both kinds; with "Leaders and
// tolerances in DWG/DXF exports" ticked in File > Programming..., the next export writes them
// (ezdxf counts them as the source has them) and the summary names neither.
TEST(DwgKindsE2E, TheToolkitRouteWritesLeadersAndTolerancesOnlyWhenADeveloperTicksThem)
{
    fs::create_directories(kDir);
    const fs::path source = kDir / "toolkit-leaders.dxf";
    fs::remove(source);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / "libs" / "dwg" / "data" / "entities-2000.dxf",
                  source);
    const int leaders = EntitiesOfKind(source, "LEADER"),
              tolerances = EntitiesOfKind(source, "TOLERANCE");
    ASSERT_GT(leaders, 0);
    ASSERT_GT(tolerances, 0);

    shipped::Run run(harness::Edition::Full, {"dev"});
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    // The toolkit route, chosen by the program's registry value of this user (its first start
    // made the program's key anew).
    const dwgroute::Route route("zrsys");
    ASSERT_NE(route.key, nullptr);
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND importer = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(importer, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(importer, "OK"));
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 3000))
        harness::ClickDialogButton(question, "Import anyway");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(importer); }, 30000))
        << "the import dialog stayed open";
    Sleep(1000);

    // Written to the file; the notices the export raised (the missing zero point the first time,
    // the summary), their texts one after the other.
    auto exported = [&](const fs::path& file, std::string* told) {
        fs::remove(file);
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
        HWND dialog = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
        ASSERT_NE(dialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
        // The file chosen with Browse...; the format follows its extension.
        SetForegroundWindow(dialog);
        mainwin::PressButton(dialog, "Browse...");
        mainwin::SaveInDialog(run.Process().pid, harness::ToWinPath(file.string()));
        HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(ok) != 0; })) << "OK stays greyed";
        SetForegroundWindow(dialog);
        harness::MouseClickCentre(ok);
        // Until the dialog has gone and no notice follows for a few seconds.
        for (int quiet = 0; quiet < 15;) {
            HWND box = nullptr;
            for (const char* label : {"Ok", "OK"})
                if (HWND b = harness::WaitForDialogWithButton(run.Process(), label, 200))
                    if (b != dialog && IsWindowVisible(b)) box = b;
            if (!box) {
                quiet = IsWindowVisible(dialog) ? 0 : quiet + 1;
                continue;
            }
            *told += harness::DialogStaticText(box) + "\n";
            if (!harness::ClickDialogButton(box, "Ok")) harness::ClickDialogButton(box, "OK");
            Sleep(300);
        }
        ASSERT_TRUE(WaitForWrittenFile(file)) << "not written: " << file << "\n" << *told;
    };
    auto counted = [&](const fs::path& file, int n, int m) {
        return unixrun::Run(
            "/usr/bin/python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dxf_kind_counts.py") + " " +
                unixrun::UnixPath(file) + " LEADER=" + std::to_string(n) +
                " TOLERANCE=" + std::to_string(m),
            kDir / (file.stem().string() + ".txt"), 120000);
    };

    const fs::path without = kDir / "toolkit-leaders-off.dxf";
    std::string told;
    ASSERT_NO_FATAL_FAILURE(exported(without, &told));
    EXPECT_NE(told.find("Left out"), std::string::npos) << told;
    EXPECT_NE(told.find("LEADER: " + std::to_string(leaders)), std::string::npos) << told;
    EXPECT_NE(told.find("TOLERANCE: " + std::to_string(tolerances)), std::string::npos) << told;
    const std::string off = counted(without, 0, 0);
    EXPECT_NE(off.find("status 0"), std::string::npos) << off;

    // The developer's setting, ticked in the programming window.
    ASSERT_TRUE(run.Menu('F', {"P&rogramming..."})) << "no File > Programming... in developer mode";
    HWND programming = shipped::VisiblePopup(run, "Programming", 20000);
    ASSERT_NE(programming, nullptr) << "File > Programming... opened no programming window";
    HWND box = harness::VisibleWithText(programming, "Button",
                                        "Leaders and tolerances in DWG/DXF exports");
    ASSERT_NE(box, nullptr) << "the programming window has no check box for leaders";
    EXPECT_NE(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "ticked before it was asked";
    harness::MouseClickCentre(box);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }))
        << "the check box did not take the tick";
    shipped::Run::Keep(programming, kDir / "programming-leaders.bmp");
    PostMessageA(programming, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindowVisible(programming); });

    const fs::path with = kDir / "toolkit-leaders-on.dxf";
    told.clear();
    ASSERT_NO_FATAL_FAILURE(exported(with, &told));
    EXPECT_EQ(told.find("LEADER"), std::string::npos) << told;
    EXPECT_EQ(told.find("TOLERANCE"), std::string::npos) << told;
    const std::string on = counted(with, leaders, tolerances);
    EXPECT_NE(on.find("status 0"), std::string::npos) << on;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

}  // namespace
