// Dravik Design (zr.exe) on the toolkit route (ACAD_VERSION set): a drawing imported unlinked,
// saved, opened again and saved again carries the source's tables in its model section and one
// part for each of the source's entities, both times. A drawing linked to its file: saved, the
// drawing opened again shows what the file holds when it is opened, so a file changed meanwhile
// shows its new lines; with the file gone, opening says once that the drawing could not be read,
// naming the file, and the imported object stays in the drawing (saved again, the drawing file
// still holds it).
//
// A drawing of an older version (304 or 316, written by dwgmodel_check.py) with two drawing
// frames, one of a file that is there and one of a file that is gone, opens on Dravik Design in
// English and in German with one notice in the user's language naming the missing file, shows the
// drawing that is there, and is saved and opened again with both references kept.
//
// The full edition (zrsys.exe) on the default DWG route keeps its imported drawings in an exchange
// model that the drawing file carries. A field of 1000 lines let go on the canvas, imported,
// picked and deleted stays in that model until the next export, which drops it: the drawing saved
// before the export carries it, the one saved after does not. A plan with a polygon mesh, two 3D
// faces and a frame imported meanwhile stays: the model carries the mesh with its cells joined
// into one polyface mesh in a block of its own, and ezdxf reads the export with the mesh's grid,
// the faces and the frame, and nothing of the deleted field.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/dwgroute.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

namespace dwgmodel_e2e {

namespace fs = std::filesystem;

using mainwin::WaitForWrittenFile;
using mainwin::WaitUntil;

const fs::path kDir = fs::absolute("artifacts/dwgmodel-e2e");

std::string Check(const std::string& args, const fs::path& out)
{
    return unixrun::Run("/usr/bin/python3 " +
                            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwgmodel_check.py") +
                            " " + args,
                        out, 120000);
}

// Pixels right of the toolbox page that differ from the picture taken first.
int Differing(const harness::Capture& first, const harness::Capture& now)
{
    int n = 0;
    for (int y = 0; y < now.height && y < first.height; ++y)
        for (int x = 320; x < now.width && x < first.width; ++x)
            n += now.At(x, y) != first.At(x, y);
    return n;
}

void Import(shipped::Run& run, const fs::path& file)
{
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Import anyway", 3000))
        harness::ClickDialogButton(question, "Import anyway");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(2000);
}

TEST(DwgModelE2E, ADeletedImportLeavesTheModelAtTheExportAndAMeshComesWithItsCellsJoined)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    const std::string made = Check("make " + unixrun::UnixPath(kDir), kDir / "made.txt");
    const fs::path field = kDir / "line-field.dxf", plan = kDir / "mesh-plan.dxf";
    ASSERT_TRUE(fs::exists(field) && fs::exists(plan)) << made;

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    Sleep(1000);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());

    // The field fills the view it is zoomed to: a click in the middle of the canvas takes it.
    ASSERT_NO_FATAL_FAILURE(Import(run, field));
    const int shown = Differing(empty, harness::CaptureWindow(run.Canvas()));
    shipped::Run::Keep(run.Window(), kDir / "field-imported.bmp");
    ASSERT_GT(shown, 10000) << "the line field does not show";
    RECT client {};
    GetClientRect(run.Canvas(), &client);
    POINT middle {(320 + client.right) / 2, client.bottom / 2};
    ClientToScreen(run.Canvas(), &middle);
    run.Focus();
    planner::ClickAt(middle);
    Sleep(500);
    shipped::Run::Keep(run.Window(), kDir / "field-picked.bmp");
    mainwin::Press(VK_DELETE);
    EXPECT_TRUE(WaitUntil(
        [&] { return Differing(empty, harness::CaptureWindow(run.Canvas())) < shown / 20; }, 10000))
        << "the line field is still shown";
    shipped::Run::Keep(run.Window(), kDir / "field-deleted.bmp");

    ASSERT_NO_FATAL_FAILURE(Import(run, plan));
    shipped::Run::Keep(run.Window(), kDir / "mesh-plan-imported.bmp");
    EXPECT_GT(Differing(empty, harness::CaptureWindow(run.Canvas())), 200)
        << "the mesh plan does not show";

    const fs::path before = kDir / "before-export.zr", after = kDir / "after-export.zr";
    const fs::path written = kDir / "exported.dxf";
    for (const fs::path& f : {before, after, written}) fs::remove(f);
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(before.string())));
    run.Focus();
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
    ASSERT_TRUE(WaitForWrittenFile(written)) << "not written: " << written;
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(exportDialog); }, 20000));
    Sleep(1000);
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(after.string())));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);

    const std::string mesh = "+block *P: CEntPolyFaceMesh 1";
    const std::string kept = Check("model " + unixrun::UnixPath(before) + " '" + mesh +
                                       "' '+block " + "*Model_Space: CEntBlockRef 2'",
                                   kDir / "model-before.txt");
    EXPECT_NE(kept.find("status 0"), std::string::npos) << kept;
    EXPECT_NE(kept.find("CEntLine 1000"), std::string::npos)
        << "before the export the model still holds the deleted field: " << kept;
    const std::string purged =
        Check("model " + unixrun::UnixPath(after) + " '" + mesh + "' '+block " +
                  "*Model_Space: CEntBlockRef 1' '-CEntLine 1000'",
              kDir / "model-after.txt");
    EXPECT_NE(purged.find("status 0"), std::string::npos) << purged;
    const std::string read = Check("export " + unixrun::UnixPath(written), kDir / "export.txt");
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    fs::remove(field);
    fs::remove(plan);
}

// File > New, then the drawing saved last opened again from File > Recent files.
void Reopen(shipped::Run& run)
{
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    Sleep(1500);
    run.Focus();
    mainwin::AltLetter('F');
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no File menu";
    ASSERT_TRUE(harness::HighlightMenuEntry(run.Window(), "&Recent files", VK_UP))
        << "File > Recent files is not there";
    mainwin::Press(VK_RIGHT);
    Sleep(300);
    mainwin::Press(VK_RETURN);
}

TEST(DwgModelE2E, DravikDesignKeepsImportedDrawingsThroughSaveAndOpenLinkedOrNot)
{
    fs::create_directories(kDir);
    const std::string made = Check("make-linked " + unixrun::UnixPath(kDir), kDir / "made.txt");
    const fs::path a = kDir / "linked-a.dxf", b = kDir / "linked-b.dxf";
    ASSERT_TRUE(fs::exists(a) && fs::exists(b)) << made;
    const fs::path linked = kDir / "linked.dxf", saved = kDir / "linked.zr";
    const fs::path kept = kDir / "linked-kept.zr";
    const fs::path unlinked = kDir / "unlinked.zr", again = kDir / "unlinked-again.zr";
    for (const fs::path& f :
         {unlinked, again, kDir / "linked-no-notice.bmp", kDir / "linked-not-saved.bmp"})
        fs::remove(f);
    fs::remove(linked);
    fs::copy_file(a, linked);
    fs::remove(saved);
    fs::remove(kept);

    shipped::Run run(harness::Edition::Design);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    // The route is asked when a drawing comes in (the start writes the program's settings).
    dwgroute::Route route("zr");
    ASSERT_NE(route.key, nullptr);
    Sleep(1000);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    auto drop = [&](const fs::path& file, bool link) {
        std::string why;
        ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(file.string()), &why))
            << why;
        HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
        ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
        Sleep(500);
        ASSERT_NO_FATAL_FAILURE(mainwin::SetBox(dialog, "Link to file", link));
        ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
            << "the import dialog stayed open";
        Sleep(1500);
    };

    // Unlinked: the saved drawing holds the model and the parts, and so does it opened again.
    ASSERT_NO_FATAL_FAILURE(drop(b, false));
    shipped::Run::Keep(run.Window(), kDir / "unlinked-imported.bmp");
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(unlinked.string())));
    ASSERT_NO_FATAL_FAILURE(Reopen(run));
    ASSERT_TRUE(WaitUntil(
        [&] { return Differing(empty, harness::CaptureWindow(run.Canvas())) > 100; }, 20000))
        << "the reopened unlinked drawing shows nothing";
    Sleep(1000);
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(again.string())));
    for (const fs::path& f : {unlinked, again}) {
        const std::string read =
            Check("imported " + unixrun::UnixPath(f) + " " + unixrun::UnixPath(b),
                  fs::path(f).replace_extension(".txt"));
        EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    }
    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&New"})) << "File > New is not there";
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "Don't save", 3000))
        harness::ClickDialogButton(question, "Don't save");
    Sleep(1500);

    // Linked.
    ASSERT_NO_FATAL_FAILURE(drop(linked, true));
    shipped::Run::Keep(run.Window(), kDir / "linked-imported.bmp");
    ASSERT_GT(Differing(empty, harness::CaptureWindow(run.Canvas())), 100)
        << "the linked drawing does not show";
    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())));

    // Opened again as the file is; then with the file's new lines.
    ASSERT_NO_FATAL_FAILURE(Reopen(run));
    ASSERT_TRUE(WaitUntil(
        [&] { return Differing(empty, harness::CaptureWindow(run.Canvas())) > 100; }, 20000))
        << "the reopened drawing shows nothing";
    Sleep(1500);
    const int frameOnly = Differing(empty, harness::CaptureWindow(run.Canvas()));
    shipped::Run::Keep(run.Window(), kDir / "linked-reopened.bmp");
    fs::remove(linked);
    fs::copy_file(b, linked);
    ASSERT_NO_FATAL_FAILURE(Reopen(run));
    EXPECT_TRUE(WaitUntil(
        [&] { return Differing(empty, harness::CaptureWindow(run.Canvas())) > frameOnly * 3 / 2; },
        20000))
        << "the drawing did not read its changed file again (" << frameOnly << " pixels before)";
    shipped::Run::Keep(run.Window(), kDir / "linked-changed.bmp");

    // The file gone: one notice naming it, and the object stays.
    fs::remove(linked);
    ASSERT_NO_FATAL_FAILURE(Reopen(run));
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "OK", 20000);
    if (!notice) shipped::Run::Keep(GetDesktopWindow(), kDir / "linked-no-notice.bmp");
    ASSERT_NE(notice, nullptr) << "opening did not say that the linked drawing is missing";
    EXPECT_EQ(harness::WindowText(notice), "DWG/DXF drawing");
    const std::string text = harness::DialogStaticText(notice);
    EXPECT_NE(text.find("The drawing could not be read:"), std::string::npos) << text;
    EXPECT_NE(text.find("linked.dxf"), std::string::npos) << text;
    shipped::Run::Keep(notice, kDir / "linked-missing.bmp");
    harness::ClickDialogButton(notice, "OK");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }, 10000));
    EXPECT_EQ(harness::WaitForDialogWithButton(run.Process(), "OK", 3000), nullptr)
        << "the notice came more than once";
    Sleep(1000);
    run.Focus();
    const bool keptSaved = mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(kept.string()));
    if (!keptSaved) shipped::Run::Keep(GetDesktopWindow(), kDir / "linked-not-saved.bmp");
    ASSERT_TRUE(keptSaved);
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    const std::string objects =
        Check("objects " + unixrun::UnixPath(kept) + " StdCommon:ACad3=1", kDir / "kept.txt");
    EXPECT_NE(objects.find("status 0"), std::string::npos) << objects;
    fs::remove(a);
    fs::remove(b);
}

// Black pixels right of the toolbox page that were not black in the picture taken first: the
// lines of an imported drawing, not the dotted outline or the marker of one whose file is gone.
int BlackAdded(const harness::Capture& first, const harness::Capture& now)
{
    int n = 0;
    for (int y = 0; y < now.height && y < first.height; ++y)
        for (int x = 320; x < now.width && x < first.width; ++x)
            n += harness::NearColour(now.At(x, y), 0, 60) &&
                 !harness::NearColour(first.At(x, y), 0, 60);
    return n;
}

// The dialog (other than `other`) with an OK button of the program, and the button's label.
HWND Notice(shipped::Run& run, HWND other, std::string* button, DWORD ms)
{
    HWND told = nullptr;
    WaitUntil(
        [&] {
            for (const char* label : {"Ok", "OK"})
                if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 100))
                    if (box != other && IsWindowVisible(box)) told = box, *button = label;
            return told != nullptr;
        },
        ms);
    return told;
}

// File, Open (the second entry of the file menu, in either language) with the path typed; the
// dialog is confirmed without waiting, as the opening may show a notice.
bool OpenByMenu(shipped::Run& run, char fileMenu, const fs::path& file)
{
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        if (attempt > 0) {
            for (int i = 0; i < 2; i++) mainwin::Press(VK_ESCAPE);
            Sleep(500);
        }
        run.Focus();
        mainwin::AltLetter(fileMenu);
        if (!WaitForPopupMenu(run.Process().pid, 5000)) continue;
        mainwin::Press(VK_DOWN);
        mainwin::Press(VK_RETURN);
        dialog = harness::WaitForDialog(run.Process());
    }
    HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
    if (!edit) return false;
    const std::string path = harness::ToWinPath(file.string());
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20000);
}

struct FramesLanguage {
    const char* name;
    int32_t version;
    const char* flag;
    const char* go;
    char fileMenu;
    const char* title;   // of the conversion notice
    const char* text;    // its start
    const char* linked;  // the title of the notice of a linked drawing whose file is gone
};

const FramesLanguage kFramesLanguages[] = {
    {"english", 304, "English", "Continue", 'F', "Converting drawing frames",
     "This drawing holds DWG/DXF frames of an older version.", "DWG/DXF drawing"},
    {"german", 316, "Deutsch", "Weiter", 'D', "Zeichnungsrahmen werden umgewandelt",
     "Diese Zeichnung enth\xe4lt DWG/DXF-Rahmen einer \xe4lteren Version.", "DWG/DXF-Zeichnung"},
};

TEST(DwgModelE2E, AnOlderDrawingsFramesOpenAsLinkedDrawingsWithOneNoticeAndAreKept)
{
    for (const FramesLanguage& l : kFramesLanguages) {
        SCOPED_TRACE(l.name);
        const fs::path dir = kDir / (std::string("frames-") + l.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string winDir = harness::ToWinPath(dir.string());
        const std::string made = Check("make-frames " + unixrun::UnixPath(dir) + " '" + winDir +
                                           "' " + std::to_string(l.version),
                                       dir / "made.txt");
        const fs::path old = dir / ("frames-" + std::to_string(l.version) + ".zr");
        ASSERT_TRUE(fs::exists(old) && fs::exists(dir / "frame-plan.dxf")) << made;
        const std::string present = winDir + "\\frame-plan.dxf";
        const std::string gone = winDir + "\\gone-plan.dxf";
        const fs::path saved = dir / "frames-saved.zr", again = dir / "frames-again.zr";

        std::vector<std::array<std::string, 3>> prefs;
        if (l.fileMenu != 'F') prefs.push_back({"ZR", "Language", l.name});
        shipped::Run run(harness::Edition::Design, {}, prefs);
        ASSERT_TRUE(run.Ready()) << run.Why();
        ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
        HWND flags = nullptr;
        WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)) != nullptr; },
                  60000);
        ASSERT_NE(flags, nullptr) << "no flag dialog";
        HWND language = harness::VisibleWithText(flags, "Button", l.flag);
        HWND go = harness::VisibleWithText(flags, "Button", l.go);
        ASSERT_TRUE(language && go) << "the flag dialog has no " << l.flag << " and " << l.go;
        ASSERT_TRUE(WaitUntil(
            [&] {
                SetForegroundWindow(flags);
                harness::MouseClickCentre(language);
                Sleep(300);
                harness::MouseClickCentre(go);
                return WaitUntil([&] { return !IsWindowVisible(flags); }, 3000);
            },
            60000));
        Sleep(1000);
        dwgroute::Route route("zr");
        ASSERT_NE(route.key, nullptr);
        const harness::Capture empty = harness::CaptureWindow(run.Canvas());

        // Opened: one notice in the user's language naming the file that is gone.
        ASSERT_TRUE(OpenByMenu(run, l.fileMenu, old)) << "File, Open did not take " << old;
        std::string button;
        HWND notice = Notice(run, nullptr, &button, 30000);
        if (!notice) shipped::Run::Keep(GetDesktopWindow(), dir / "no-notice.bmp");
        ASSERT_NE(notice, nullptr) << "opening the older drawing told nothing";
        shipped::Run::Keep(notice, dir / "notice.bmp");
        EXPECT_EQ(harness::WindowText(notice), l.title);
        const std::string text = harness::DialogStaticText(notice);
        EXPECT_NE(text.find(l.text), std::string::npos) << text;
        EXPECT_NE(text.find(gone), std::string::npos) << text;
        EXPECT_EQ(text.find("frame-plan.dxf"), std::string::npos) << text;
        harness::ClickDialogButton(notice, button);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
        EXPECT_EQ(Notice(run, notice, &button, 3000), nullptr) << "a second notice came";

        // The drawing that is there shows.
        EXPECT_TRUE(WaitUntil(
            [&] { return BlackAdded(empty, harness::CaptureWindow(run.Canvas())) > 400; }, 20000))
            << "the frame's drawing does not show";
        shipped::Run::Keep(run.Window(), dir / "opened.bmp");

        // Saved: both references; opened again: the missing file told once, both kept.
        run.Focus();
        ASSERT_TRUE(
            mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string()), l.fileMenu));
        const std::string first =
            Check("frames " + unixrun::UnixPath(saved) + " '" + present + "' '" + gone + "'",
                  dir / "saved.txt");
        EXPECT_NE(first.find("status 0"), std::string::npos) << first;
        ASSERT_TRUE(OpenByMenu(run, l.fileMenu, saved));
        HWND missing = Notice(run, nullptr, &button, 30000);
        ASSERT_NE(missing, nullptr) << "opening again did not say that a file is gone";
        shipped::Run::Keep(missing, dir / "reopened-notice.bmp");
        EXPECT_EQ(harness::WindowText(missing), l.linked);
        const std::string told = harness::DialogStaticText(missing);
        EXPECT_NE(told.find("gone-plan.dxf"), std::string::npos) << told;
        harness::ClickDialogButton(missing, button);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(missing) || !IsWindowVisible(missing); }));
        EXPECT_EQ(Notice(run, missing, &button, 3000), nullptr) << "the notice came twice";
        EXPECT_TRUE(WaitUntil(
            [&] { return BlackAdded(empty, harness::CaptureWindow(run.Canvas())) > 400; }, 20000))
            << "the reopened drawing does not show the frame's drawing";
        shipped::Run::Keep(run.Window(), dir / "reopened.bmp");
        run.Focus();
        ASSERT_TRUE(
            mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(again.string()), l.fileMenu));
        EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
        const std::string second =
            Check("frames " + unixrun::UnixPath(again) + " '" + present + "' '" + gone + "'",
                  dir / "again.txt");
        EXPECT_NE(second.find("status 0"), std::string::npos) << second;
        for (const fs::path& f : {old, saved, again, dir / "frame-plan.dxf"}) fs::remove(f);
    }
}

// Two hatches of a DXF 2004 (dwg_hatch_check.py make: a pattern hatch of an edge loop of every
// kind around a polyline loop with bulges, associative, with seed points and the pattern's own
// values, and a one-colour gradient hatch) imported by the full edition on the default route,
// saved, opened again and exported as DXF 2004: ezdxf reads each hatch of the export with every
// value of its source but the tie to boundary objects (the import takes the drawing in as a copy,
// which is associated with nothing).
TEST(DwgModelE2E, ImportedHatchesKeepEveryValueThroughSaveOpenAndExport)
{
    const fs::path dir = kDir / "hatches";
    fs::create_directories(dir);
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    const fs::path source = dir / "hatches.dxf", saved = dir / "hatches.zr",
                   written = dir / "hatches-exported.dxf";
    for (const fs::path& f : {source, saved, written}) fs::remove(f);
    auto hatchCheck = [&](const std::string& args, const fs::path& out) {
        return unixrun::Run(
            "/usr/bin/python3 " +
                unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dwg_hatch_check.py") + " " + args,
            out, 120000);
    };
    const std::string made = hatchCheck("make " + unixrun::UnixPath(dir), dir / "made.txt");
    ASSERT_TRUE(fs::exists(source)) << made;

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    Sleep(1000);
    const harness::Capture empty = harness::CaptureWindow(run.Canvas());
    ASSERT_NO_FATAL_FAILURE(Import(run, source));
    const bool shows =
        WaitUntil([&] { return Differing(empty, harness::CaptureWindow(run.Canvas())) > 200; });
    shipped::Run::Keep(run.Window(), dir / "imported.bmp");
    ASSERT_TRUE(shows) << "the hatches do not show; on screen:\n"
                       << harness::Seen(run.Process().pid);

    ASSERT_TRUE(mainwin::SaveDrawingAs(run.Process(), harness::ToWinPath(saved.string())))
        << "on screen:\n"
        << harness::Seen(run.Process().pid);
    ASSERT_NO_FATAL_FAILURE(Reopen(run));
    const bool reopened = WaitUntil(
        [&] { return Differing(empty, harness::CaptureWindow(run.Canvas())) > 200; }, 20000);
    shipped::Run::Keep(run.Window(), dir / "reopened.bmp");
    ASSERT_TRUE(reopened) << "the reopened drawing shows nothing; on screen:\n"
                          << harness::Seen(run.Process().pid);

    run.Focus();
    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND exportDialog = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    if (!exportDialog) shipped::Run::Keep(run.Window(), dir / "no-export-dialog.bmp");
    ASSERT_NE(exportDialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog; on "
                                        "screen:\n"
                                     << harness::Seen(run.Process().pid);
    const std::vector<HWND> fields = harness::VisibleDescendants(exportDialog, "Edit");
    ASSERT_FALSE(fields.empty()) << "the export dialog shows no field for its file";
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(written.string()).c_str()));
    const std::vector<HWND> lists = harness::Descendants(exportDialog, "ComboBox");
    ASSERT_FALSE(lists.empty()) << "the export dialog shows no release list";
    const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>("AutoCAD 2004 (AC1018)"));
    ASSERT_NE(item, CB_ERR);
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
    ASSERT_TRUE(harness::ClickButton(exportDialog, "OK"));
    const bool exported = WaitForWrittenFile(written);
    if (!exported) shipped::Run::Keep(run.Window(), dir / "not-written.bmp");
    ASSERT_TRUE(exported) << "not written: " << written << "; on screen:\n"
                          << harness::Seen(run.Process().pid);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(exportDialog); }, 20000));
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);

    const std::string read = hatchCheck(
        "check " + unixrun::UnixPath(source) + " " + unixrun::UnixPath(written), dir / "check.txt");
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    fs::remove(source);
}

}  // namespace dwgmodel_e2e
