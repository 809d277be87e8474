// The full edition on the default DWG route tells the user, in English and in German, why File >
// Export > DWG/DXF... wrote nothing: without a file it asks for one and the dialog stays; a file in
// a folder that does not exist is not written, and the message names it (its picture kept). DWG of
// Release 12, refused once, is written without a notice; the status line says where. The drawing
// holds a fire extinguisher. A new user's Save As and the export's Browse open in the documents
// folder, and the release chosen before Browse is the one written; a name typed with ".dxf" is
// written as DXF of the release the list shows (ezdxf reads it); the toolkit route's export
// dialog names its file in the status line too.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/e2e/dwgroute.h"
#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"
#include "tests/e2e/unixrun.h"

namespace dwgexportmsg_e2e {

namespace fs = std::filesystem;

using mainwin::WaitUntil;

const fs::path kDir = fs::absolute("artifacts/dwgexportmsg-e2e");

struct Language {
    const char* name;
    char file;  // the File menu's key
    const char* exportEntry;
    const char* title;  // the dialog's
    const char* flag;
    const char* go;
    const char* askForFile;
    const char* notWrittenTitle;
    const char* notWritten;
    const char* noFolder;  // the notice's reason for a folder that is not there
    const char* extinguisher;
    const char* cancel;
    const char* dontSave;
    const char* written;  // the status line after an export
};

const Language kLanguages[] = {
    {"english", 'F', "&Export", "DWG/DXF export", "English", "Continue", "file to write",
     "File not written", "could not be written", "The folder does not exist.", "Fire extinguisher",
     "Cancel", "Don't save", "DWG/DXF file written:"},
    {"german", 'D', "&Exportieren", "DWG/DXF-Export", "Deutsch", "Weiter", "zu schreibende Datei",
     "Datei nicht geschrieben", "konnte nicht geschrieben werden",
     "Der Ordner ist nicht vorhanden.", "Feuerl\xf6scher", "Abbrechen", "Nicht speichern",
     "DWG/DXF-Datei geschrieben:"},
};

// A notice with an OK button other than the dialog, and its text (static or edit fields).
HWND Notice(shipped::Run& run, HWND dialog, std::string* button)
{
    HWND told = nullptr;
    WaitUntil(
        [&] {
            for (const char* label : {"Ok", "OK"})
                if (HWND box = harness::WaitForDialogWithButton(run.Process(), label, 200))
                    if (box != dialog && IsWindowVisible(box)) told = box, *button = label;
            return told != nullptr;
        },
        20000);
    return told;
}

std::string NoticeText(HWND notice)
{
    std::string text = harness::DialogStaticText(notice);
    for (HWND field : harness::Descendants(notice, "Edit")) {
        char buffer[2048] = "";
        SendMessageA(field, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        text += buffer;
    }
    return text;
}

// Whatever this run's steps left in the documents folder, under any extension a dialog gave
// the name (a failed step can leave "x.dxf.dwg").
void RemoveRunFiles(const fs::path& folder, const std::string& run)
{
    std::error_code ec;
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("dravik-folder-", 0) == 0 && name.find(run) != std::string::npos)
            found.push_back(entry.path());
    }
    for (const fs::path& f : found) fs::remove(f, ec);
}

TEST(DwgExportMessagesE2E, TheFullEditionSaysWhyNothingWasWrittenInBothLanguages)
{
    fs::create_directories(kDir);
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        std::vector<std::array<std::string, 3>> prefs;
        if (l.file != 'F') prefs.push_back({"ZR", "Language", l.name});
        shipped::Run run(harness::Edition::Full, {}, prefs);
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
        // A fire extinguisher from the standard page: the drawing has something to export.
        const POINT entry = run.Entry(l.extinguisher);
        ASSERT_GE(entry.x, 0) << "the standard page offers no " << l.extinguisher;
        const RECT plan = run.Plan();
        plankit::Drop(run, entry,
                      POINT {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2});

        // The dialog with the file and the release chosen, OK pressed.
        std::string why;
        auto press = [&](const fs::path& file, const char* version) -> HWND {
            if (!run.Menu(l.file, {l.exportEntry, "&DWG/DXF..."})) {
                why = "no File > Export > DWG/DXF...";
                harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                                  (kDir / (std::string("no-menu-") + l.name + ".bmp")).string());
                return nullptr;
            }
            HWND dialog = shipped::VisiblePopup(run, l.title, 20000);
            why = "no export dialog";
            if (!dialog) return nullptr;
            const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
            const std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
            why = "the export dialog has no file field or version list";
            if (fields.empty() || lists.empty()) return nullptr;
            SendMessageA(
                fields[0], WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>(
                    (file.empty() ? std::string() : harness::ToWinPath(file.string())).c_str()));
            const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                              reinterpret_cast<LPARAM>(version));
            why = std::string("no version ") + version;
            if (item == CB_ERR) return nullptr;
            SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
            SetForegroundWindow(dialog);
            HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
            why = "no OK button";
            if (!ok) return nullptr;
            harness::MouseClickCentre(ok);
            return dialog;
        };

        // No file: asked for one, the dialog stays.
        {
            HWND dialog = press(fs::path(), "AutoCAD 2000 (AC1015)");
            ASSERT_NE(dialog, nullptr) << why;
            std::string button;
            HWND told = Notice(run, dialog, &button);
            ASSERT_NE(told, nullptr) << "an empty file name was not refused";
            EXPECT_NE(NoticeText(told).find(l.askForFile), std::string::npos) << NoticeText(told);
            EXPECT_TRUE(harness::ClickDialogButton(told, button));
            EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog closed without a file";
            ASSERT_TRUE(shipped::CloseWith(dialog, l.cancel));
        }
        // DWG of Release 12: written, the dialog closed, no notice.
        const fs::path r12 = kDir / (std::string("plan-") + l.name + ".dwg");
        fs::remove(r12);
        {
            HWND dialog = press(r12, "Release 12 (AC1009)");
            ASSERT_NE(dialog, nullptr) << why;
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 60000))
                << "the dialog stayed open on DWG of Release 12";
            std::string head(6, '\0');
            EXPECT_TRUE(WaitUntil(
                [&] {
                    std::ifstream(r12, std::ios::binary).read(head.data(), 6);
                    return head == "AC1009";
                },
                30000))
                << "no DWG of Release 12 written: " << head;
            EXPECT_EQ(harness::WaitForDialogWithButton(run.Process(), "Ok", 500), nullptr)
                << "a notice came with DWG of Release 12";
            std::string status;
            EXPECT_TRUE(WaitUntil([&] {
                status =
                    planner::StatusPartStartingWith(run.Window(), run.Process().pid, l.written);
                return !status.empty();
            })) << "the status line does not say that the file was written";
            EXPECT_NE(status.find(harness::ToWinPath(r12.string())), std::string::npos) << status;
            harness::SaveShot(
                harness::CaptureWindow(harness::FindChild(run.Window(), "msctls_statusbar32")),
                (kDir / (std::string("status-") + l.name + ".bmp")).string());
            EXPECT_EQ(plankit::StatusUnreadable(run.Window(), status), "");
        }
        // A folder that is not there: the message names the file, nothing is written.
        const fs::path nowhere = kDir / (std::string("no-folder-") + l.name) / "plan.dxf";
        fs::remove_all(nowhere.parent_path());
        {
            HWND dialog = press(nowhere, "AutoCAD 2000 (AC1015)");
            ASSERT_NE(dialog, nullptr) << why;
            HWND told = shipped::VisiblePopup(run, l.notWrittenTitle, 60000);
            ASSERT_NE(told, nullptr) << "no message that the file was not written";
            const std::string text = NoticeText(told);
            EXPECT_NE(text.find(l.notWritten), std::string::npos) << text;
            EXPECT_NE(text.find("plan.dxf"), std::string::npos)
                << "the file is not named: " << text;
            // Why, on a line after the file's name.
            const size_t named = text.find("plan.dxf");
            EXPECT_NE(text.find(l.noFolder, named == std::string::npos ? 0 : named),
                      std::string::npos)
                << "the reason is not told: " << text;
            harness::SaveShot(harness::CaptureWindow(told),
                              (kDir / (std::string("not-written-") + l.name + ".bmp")).string());
            ASSERT_TRUE(harness::ClickButton(told, "OK"));
            EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(told); })) << "OK left it open";
            EXPECT_FALSE(fs::exists(nowhere.parent_path()));
        }
        // Closed without keeping the extinguisher.
        PostMessageA(run.Window(), WM_CLOSE, 0, 0);
        HWND question = harness::WaitForDialogWithButton(run.Process(), l.dontSave, 10000);
        ASSERT_NE(question, nullptr) << "no question whether to keep the drawing";
        EXPECT_TRUE(harness::ClickDialogButton(question, l.dontSave));
        EXPECT_EQ(harness::WaitForExit(run.Process(), 30000), 0u) << "the program did not quit";
    }
}

// What the window shows: an edit field's or a list's current text.
std::string Shown(HWND window)
{
    char text[512] = "";
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

bool SamePath(const fs::path& a, const std::string& b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.string().c_str(), -1, b.c_str(),
                          -1) == CSTR_EQUAL;
}

// The names of the folder's files that this test makes (leftovers included).
std::string Listed(const fs::path& folder)
{
    std::string names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("dravik-folder", 0) == 0)
            names += " " + e.path().filename().string();
    return names;
}

// The system's save dialog of the program given a bare file name and confirmed.
bool SaveInDialog(shipped::Run& run, const std::string& name)
{
    HWND dialog = harness::WaitForDialog(run.Process(), 20000);
    HWND edit = dialog ? harness::FindChild(dialog, "Edit") : nullptr;
    if (!edit) return false;
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    return harness::ClickButton(dialog, "&Save") &&
           WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 20000);
}

TEST(DwgExportMessagesE2E, BrowseKeepsTheReleaseAndTheDialogsOpenInTheDocumentsFolder)
{
    ASSERT_TRUE(dwgroute::UseDefault("zrsys"));
    char folder[MAX_PATH] = "";
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, folder), S_OK);
    const fs::path documents = folder;
    // The documents folder may be one real folder for every prefix on the machine (Wine links
    // it to the home folder): names of this run's own, so that a run beside it never removes or
    // overwrites them.
    const std::string run8 = mainwin::RunName();
    const fs::path drawing = documents / ("dravik-folder-probe-" + run8 + ".zr");
    const fs::path first = documents / ("dravik-folder-2000-" + run8 + ".dwg");
    const fs::path exported = documents / ("dravik-folder-r12-" + run8 + ".dwg");
    const fs::path dxf = documents / ("dravik-folder-dxf-" + run8 + ".dxf");
    struct Removed {
        std::vector<fs::path> files;
        fs::path folder;
        std::string run;
        void Now()
        {
            std::error_code ec;
            for (const fs::path& f : files) fs::remove(f, ec);
        }
        ~Removed()
        {
            Now();
            RemoveRunFiles(folder, run);
        }
    } removed {{drawing, fs::path(drawing.string() + "~"), first, exported, dxf}, documents, run8};
    removed.Now();
    fs::create_directories(kDir);

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    Sleep(1000);
    const POINT entry = run.Entry("Fire extinguisher");
    ASSERT_GE(entry.x, 0) << "the standard page offers no fire extinguisher";
    const RECT plan = run.Plan();
    plankit::Drop(run, entry, POINT {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2});

    // A new user's first Save As: a bare name lands in the documents folder.
    ASSERT_TRUE(run.Menu('F', {"Save &As..."}));
    ASSERT_TRUE(SaveInDialog(run, drawing.stem().string())) << "no Save As dialog";
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(drawing); }, 30000))
        << "Save As did not start in " << documents;

    // Three exports through Browse: DWG 2000 as the dialog offers it, then Release 12 chosen as a
    // user chooses it (the list opened, its entry clicked) before Browse, then 2000 again into a
    // name typed with ".dxf". Each file goes to the documents folder in the release chosen and
    // of the kind its name gives, and the status line names it.
    struct Round {
        const char* release;  // shown in the list
        const char* head;     // the file's version
        fs::path file;
        std::string typed;  // in the file dialog
    };
    for (const Round& round :
         {Round {"AutoCAD 2000 (AC1015)", "AC1015", first, first.stem().string()},
          Round {"Release 12 (AC1009)", "AC1009", exported, exported.stem().string()},
          Round {"AutoCAD 2000 (AC1015)", "AC1015", dxf, dxf.filename().string()}}) {
        SCOPED_TRACE(round.release);
        ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
        HWND dialog = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
        ASSERT_NE(dialog, nullptr) << "no export dialog";
        const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
        const std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
        ASSERT_TRUE(!fields.empty() && !lists.empty());
        if (Shown(lists[0]) != round.release) {
            harness::MouseClickCentre(lists[0]);
            HWND dropped = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                dropped = FindWindowA("ComboLBox", nullptr);
                return dropped && IsWindowVisible(dropped);
            })) << "the version list does not open";
            RECT r;
            GetWindowRect(dropped, &r);
            const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                              reinterpret_cast<LPARAM>(round.release));
            const LRESULT high = SendMessageA(lists[0], CB_GETITEMHEIGHT, 0, 0);
            ASSERT_GE(item, 0) << "the list offers no " << round.release;
            harness::MouseClickAt((r.left + r.right) / 2, LONG(r.top + 2 + (item + 0.5) * high));
            ASSERT_TRUE(WaitUntil([&] { return Shown(lists[0]) == round.release; }))
                << Shown(lists[0]);
        }
        HWND browse = harness::VisibleWithText(dialog, "Button", "Browse...");
        ASSERT_NE(browse, nullptr);
        harness::MouseClickCentre(browse);
        ASSERT_TRUE(SaveInDialog(run, round.typed)) << "no file dialog";
        EXPECT_TRUE(WaitUntil([&] { return SamePath(round.file, Shown(fields[0])); }))
            << "Browse did not start in " << documents << ": " << Shown(fields[0]);
        EXPECT_EQ(Shown(lists[0]), round.release) << "the release chosen before Browse was lost";

        SetForegroundWindow(dialog);
        HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        harness::MouseClickCentre(ok);
        // A click the virtual display lost right after the file dialog closed is given again, as a
        // user would; what was on screen then is kept for the message below.
        std::string before;
        if (!WaitUntil([&] { return !IsWindowVisible(dialog); }, 10000)) {
            before = harness::Seen(run.Process().pid);
            harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                              (kDir / (std::string("browse-ok-") + round.head + ".bmp")).string());
            SetForegroundWindow(dialog);
            harness::MouseClickCentre(ok);
            // A window over the button takes the pointer's click; the button's own click still
            // tells whether OK writes the file.
            if (!WaitUntil([&] { return !IsWindowVisible(dialog); }, 10000))
                PostMessageA(ok, BM_CLICK, 0, 0);
        }
        // A DWG starts with its version; a DXF, text, names it in its header.
        const bool asDxf = round.file.extension() == ".dxf";
        std::string head(asDxf ? 4096 : 6, '\0');
        auto written = [&] {
            std::ifstream(round.file, std::ios::binary).read(head.data(), head.size());
            if (!asDxf) return head == round.head;
            const size_t at = head.find("$ACADVER");
            return head.rfind("  0", 0) == 0 && at != std::string::npos &&
                   head.find(round.head, at) == head.find_first_of("A", at + 9);
        };
        // A refusal fails at once with the notice's text (its reason included) and a picture.
        HWND refused = nullptr;
        WaitUntil(
            [&] {
                return written() ||
                       (refused = shipped::VisiblePopup(run, "File not written", 0)) != nullptr;
            },
            60000);
        if (refused && !written()) {
            harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                              (kDir / (std::string("refused-") + round.head + ".bmp")).string());
            FAIL() << "the export answered File not written: " << NoticeText(refused)
                   << "\nshown:\n"
                   << harness::Seen(run.Process().pid) << "in " << documents << ":"
                   << Listed(documents);
        }
        EXPECT_TRUE(WaitUntil(written, 60000))
            << "the file written is not of the release chosen: " << head
            << "\nshown after the first OK:\n"
            << before << "shown now:\n"
            << harness::Seen(run.Process().pid) << "in " << documents << ":" << Listed(documents);
        if (asDxf) {
            const std::string read = unixrun::Run(
                "/usr/bin/python3 " +
                    unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dxf_kind_counts.py") + " " +
                    unixrun::UnixPath(round.file) + " version=" + round.head,
                kDir / "typed-dxf.txt", 120000);
            EXPECT_NE(read.find("status 0"), std::string::npos) << read;
        }
        std::string status;
        EXPECT_TRUE(WaitUntil([&] {
            status = planner::StatusPartStartingWith(run.Window(), run.Process().pid,
                                                     "DWG/DXF file written:");
            return status.find(round.file.filename().string()) != std::string::npos;
        })) << "the status line does not say where the file went: "
            << status;
    }
}

// The toolkit route's dialog alike: Browse opens in the documents folder, OK writes the file
// there and the status line names it. Its type follows a name typed with its own extension in
// the file dialog: the dialog shows it before OK, and the file written is of it.
TEST(DwgExportMessagesE2E, TheToolkitRouteSaysWhereItWrote)
{
    char folder[MAX_PATH] = "";
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, folder), S_OK);
    // The dialog starts on DXF, and its file dialog gives the name that extension; a name typed
    // with ".dwg" then makes it DWG.
    const std::string stem = "dravik-folder-toolkit-" + mainwin::RunName();
    const fs::path offered = fs::path(folder) / (stem + ".dxf");
    const fs::path file = fs::path(folder) / (stem + ".dwg");
    fs::remove(file);
    struct Removed {
        fs::path file;
        std::string run;
        ~Removed()
        {
            std::error_code ec;
            fs::remove(file, ec);
            RemoveRunFiles(file.parent_path(), run);
        }
    } removed {file, mainwin::RunName()};

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish());
    // The route is read when the entry runs (the program's key is put aside as the run starts).
    const dwgroute::Route route("zrsys");
    ASSERT_NE(route.key, nullptr);
    Sleep(1000);
    const POINT entry = run.Entry("Fire extinguisher");
    ASSERT_GE(entry.x, 0) << "the standard page offers no fire extinguisher";
    const RECT plan = run.Plan();
    plankit::Drop(run, entry, POINT {(plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2});

    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."}));
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    ASSERT_NE(dialog, nullptr) << "no export dialog";
    ASSERT_TRUE(harness::Descendants(dialog, "ComboBox").empty()) << "not the toolkit's dialog";
    HWND browse = harness::VisibleWithText(dialog, "Button", "Browse...");
    ASSERT_NE(browse, nullptr);
    const std::vector<HWND> fields = harness::VisibleDescendants(dialog, "Edit");
    ASSERT_FALSE(fields.empty());
    harness::MouseClickCentre(browse);
    ASSERT_TRUE(SaveInDialog(run, stem)) << "no file dialog";
    EXPECT_TRUE(WaitUntil([&] { return SamePath(offered, Shown(fields[0])); })) << Shown(fields[0]);
    // The rows of choices as they look on DXF; the type's row changes with the typed name.
    auto rows = [&] {
        std::vector<std::vector<unsigned>> looks;
        for (HWND row : harness::Descendants(dialog, "zr-setting"))
            looks.push_back(harness::CaptureWindow(row).pixels);
        return looks;
    };
    Sleep(500);
    const auto onDxf = rows();
    SetForegroundWindow(dialog);
    harness::MouseClickCentre(browse);
    ASSERT_TRUE(SaveInDialog(run, file.filename().string())) << "no file dialog";
    EXPECT_TRUE(WaitUntil([&] { return SamePath(file, Shown(fields[0])); })) << Shown(fields[0]);
    Sleep(500);
    EXPECT_NE(rows(), onDxf) << "the dialog still shows DXF for " << file.filename().string();
    SetForegroundWindow(dialog);
    HWND ok = harness::VisibleWithText(dialog, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    harness::MouseClickCentre(ok);
    // This route places a zero point first, and says so.
    HWND told = harness::WaitForDialogWithButton(run.Process(), "OK", 20000);
    ASSERT_NE(told, nullptr) << "no word of the zero point";
    EXPECT_NE(harness::DialogStaticText(told).find("zero point"), std::string::npos);
    ASSERT_TRUE(harness::ClickDialogButton(told, "OK"));
    std::string head(4, '\0');
    if (!WaitUntil(
            [&] {
                std::ifstream(file, std::ios::binary).read(head.data(), 4);
                return head == "AC10";
            },
            60000)) {
        fs::create_directories(kDir);
        harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                          (kDir / "toolkit-not-written.png").string());
        ADD_FAILURE() << "no DWG " << file << " (it begins " << head << ")\nshown:\n"
                      << harness::Seen(run.Process().pid) << "in " << folder << ":"
                      << Listed(folder);
    }
    std::string status;
    EXPECT_TRUE(WaitUntil([&] {
        status = planner::StatusPartStartingWith(run.Window(), run.Process().pid,
                                                 "DWG/DXF file written:");
        return status.find(file.filename().string()) != std::string::npos;
    })) << "the status line does not say where the file went: "
        << status;
}

}  // namespace dwgexportmsg_e2e
