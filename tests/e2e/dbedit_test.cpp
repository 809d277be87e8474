// The database editor in real windows on the shipped price list: choose the database and its
// table, change a price in the sheet, save, and see the file and a reopened sheet hold the new
// price. A picture of the sheet is kept. With the administrator password required: a wrong one
// is refused, the right one opens the editor, and a changed one is asked after a restart.
#include "tests/e2e/e2e.h"
#include "tests/harness/dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ProbePath() { return ProbeBeside("dbeditprobe.exe"); }

struct PopupSearch {
    DWORD pid;
    const std::string* title;
    HWND found;
};

BOOL CALLBACK MatchPopup(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<PopupSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != s->pid || !IsWindowVisible(window) || harness::WindowText(window) != *s->title)
        return TRUE;
    s->found = window;
    return FALSE;
}

// The shown top-level window of the process with that title, or null.
HWND FindPopup(DWORD pid, const std::string& title)
{
    PopupSearch search {pid, &title, nullptr};
    EnumWindows(&MatchPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForPopup(DWORD pid, const std::string& title, bool shown = true)
{
    for (DWORD waited = 0; waited < 15000; waited += 50) {
        HWND found = FindPopup(pid, title);
        if ((found != nullptr) == shown) return found;
        Sleep(50);
    }
    return FindPopup(pid, title);
}

// A press as the button's parent receives it from the control.
bool Press(HWND popup, const std::string& label)
{
    HWND button = harness::DescendantWithText(popup, "Button", label);
    if (!button) return false;
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

struct EditorRun {
    // With an administrator password file, it is stored in the data tree and the editor asks
    // for it.
    explicit EditorRun(const char* language, const std::string& adminFile = "")
        : language(language), admin(!adminFile.empty())
    {
        std::error_code error;
        if (admin && sandbox.Ok())
            std::filesystem::copy_file(adminFile, sandbox.Dir() + "\\zrdat\\admpass.dat",
                                       std::filesystem::copy_options::overwrite_existing, error);
        Start();
    }
    ~EditorRun() { harness::Kill(p); }
    void Start()
    {
        if (!sandbox.Ok()) return;
        std::vector<std::string> args {harness::ToWinPath(out), language};
        if (admin) args.push_back("admin");
        p = harness::Launch(sandbox.Exe(), args);
    }
    // The program ended and started again on the same data tree.
    void Restart()
    {
        if (p.handle) TerminateProcess(p.handle, 99);
        harness::WaitForExit(p, 10000);
        harness::Kill(p);
        Start();
    }
    // The sheet texts written so far, one per show, without carriage returns.
    std::vector<std::string> Shows() const
    {
        std::string text = harness::ReadTextFile(out);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        std::vector<std::string> shows;
        for (size_t at = text.find("sheet "); at != std::string::npos;
             at = text.find("sheet ", at + 1)) {
            const size_t end = text.find("end\n", at);
            if (end == std::string::npos) break;
            shows.push_back(text.substr(at, end - at));
        }
        return shows;
    }
    bool WaitForShows(size_t n) const
    {
        for (DWORD waited = 0; waited < 15000; waited += 50) {
            if (Shows().size() >= n) return true;
            Sleep(50);
        }
        return false;
    }
    std::string PriceFile() const { return sandbox.Dir() + "/dravik/res/main/price.db"; }
    std::string PasswdFile() const { return sandbox.Dir() + "/zrdat/admpass.dat"; }

    const char* language;
    bool admin;
    TempDir dir {"dbeditprobe"};
    std::string out = (dir.path() / "sheet.txt").string();
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    harness::Process p;
};

bool Enabled(HWND popup, const std::string& label)
{
    HWND button = harness::DescendantWithText(popup, "Button", label);
    return button && IsWindowEnabled(button);
}

bool WaitEnabled(HWND popup, const std::string& label)
{
    for (DWORD waited = 0; waited < 10000 && !Enabled(popup, label); waited += 50) Sleep(50);
    return Enabled(popup, label);
}

// When the file was last written, asked of the file system without opening the file; 0 when
// there is none.
ULONGLONG Written(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    const FILETIME& t = data.ftLastWriteTime;
    return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// The stored password: tests/ui/dbedit/data/admpass.dat holds a hash of "Linde-7".
std::string StoredPasswordFile()
{
    return std::string(ZR_E2E_DATA) + "/../../ui/dbedit/data/admpass.dat";
}

}  // namespace

TEST(DbEditorE2E, ChangesAPriceSavesItAndShowsItAgainAfterReopening)
{
    EditorRun run("english");
    ASSERT_TRUE(run.p.handle) << "no probe at " << ProbePath();
    HWND databases = WaitForPopup(run.p.pid, "Database editor");
    ASSERT_NE(databases, nullptr);
    // No password is required: the button is hidden.
    HWND newPasswd = harness::DescendantWithText(databases, nullptr, "Change password...");
    EXPECT_TRUE(newPasswd == nullptr || !IsWindowVisible(newPasswd));

    ASSERT_TRUE(Press(databases, "Open"));
    HWND tables = WaitForPopup(run.p.pid, "Tables");
    ASSERT_NE(tables, nullptr);
    ASSERT_TRUE(Press(tables, "Open"));
    HWND editor = WaitForPopup(run.p.pid, "Edit table");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(run.WaitForShows(1)) << harness::ReadTextFile(run.out);
    const std::string first = run.Shows()[0];
    EXPECT_NE(first.find("#\tarticle\tcomment\tprice\t\n"), std::string::npos) << first;
    EXPECT_NE(first.find("1\t401.120.15\tGable 35x120 cm, white\t245.00\t"), std::string::npos)
        << first;

    int x = 0, y = 0, width = 0, height = 0;
    std::istringstream(first.substr(6)) >> x >> y >> width >> height;
    ASSERT_GT(width, 0) << first;
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(editor), "artifacts/dbedit-opened.bmp"));
    HWND sheet = harness::FindChild(editor, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    harness::PostClick(sheet, x + width / 2, y + height / 2);
    HWND edit = harness::WaitForChild(sheet, "Edit");
    ASSERT_NE(edit, nullptr);
    harness::PostText(edit, "259.9");
    harness::PostKey(edit, VK_RETURN);

    HWND save = harness::DescendantWithText(editor, "Button", "Save");
    ASSERT_NE(save, nullptr);
    for (DWORD waited = 0; waited < 10000 && !IsWindowEnabled(save); waited += 50) Sleep(50);
    EXPECT_TRUE(IsWindowEnabled(save)) << "an edit enables Save";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(editor), "artifacts/dbedit-sheet.bmp"));
    ASSERT_TRUE(Press(editor, "Save"));
    // The file is read once the save is done, when nothing is left to save: a reader holding it
    // open while the program puts the new file in its place makes the save fail.
    for (DWORD waited = 0; waited < 10000 && IsWindowEnabled(save); waited += 50) Sleep(50);
    EXPECT_FALSE(IsWindowEnabled(save)) << "nothing left to save";
    EXPECT_EQ(harness::WaitForDialog(run.p, 0), nullptr) << "the save told of an error";
    const std::string file = harness::ReadTextFile(run.PriceFile());
    ASSERT_NE(file.find("259.9"), std::string::npos) << file;
    EXPECT_NE(file.find("(\"401.120.15\" \"Gable 35x120 cm, white\" 259.9)"), std::string::npos)
        << file;
    EXPECT_NE(file.find("(\"408.030.80\" \"Tie and belt holder, chrome\" 149)"), std::string::npos)
        << "the other rows are kept\n"
        << file;

    // Close the sheet, open the database again from its file and the table: the new price.
    ASSERT_TRUE(Press(editor, "Close"));
    ASSERT_EQ(WaitForPopup(run.p.pid, "Edit table", false), nullptr);
    // Both presses are posted to the program's one thread, which takes them in order: the
    // databases' Open has listed the tables again when the tables' Open comes.
    ASSERT_TRUE(Press(databases, "Open"));
    ASSERT_TRUE(Press(tables, "Open"));
    ASSERT_TRUE(run.WaitForShows(2)) << harness::ReadTextFile(run.out);
    const std::string again = run.Shows()[1];
    EXPECT_NE(again.find("1\t401.120.15\tGable 35x120 cm, white\t259.90\t"), std::string::npos)
        << again;
}

TEST(DbEditorE2E, TheGermanEditorShowsItsOwnTexts)
{
    EditorRun run("german");
    ASSERT_TRUE(run.p.handle) << "no probe at " << ProbePath();
    HWND databases = WaitForPopup(run.p.pid, "Datenbank-Editor");
    ASSERT_NE(databases, nullptr);
    ASSERT_TRUE(Press(databases, "\326ffnen"));
    HWND tables = WaitForPopup(run.p.pid, "Tabellen");
    ASSERT_NE(tables, nullptr);
    EXPECT_NE(harness::DescendantWithText(tables, "Button", "Schlie\337en"), nullptr);
    // Closing the first dialog closes the second too.
    ASSERT_TRUE(Press(databases, "Schlie\337en"));
    EXPECT_EQ(WaitForPopup(run.p.pid, "Tabellen", false), nullptr);
    EXPECT_EQ(WaitForPopup(run.p.pid, "Datenbank-Editor", false), nullptr);
}

// Asked for the administrator password: a wrong one is told and leaves the editor locked, the
// right one opens it; a changed password is the one asked after the program starts again.
TEST(DbEditorE2E, ThePasswordDialogRefusesAWrongPasswordAndAChangedOneWorksAfterARestart)
{
    EditorRun run("english", StoredPasswordFile());
    ASSERT_TRUE(run.p.handle) << "no probe at " << ProbePath();
    const std::string before = harness::ReadTextFile(run.PasswdFile());
    const ULONGLONG written = Written(run.PasswdFile());
    ASSERT_NE(before, "") << "no password stored in the data tree";
    HWND databases = WaitForPopup(run.p.pid, "Database editor");
    ASSERT_NE(databases, nullptr);
    HWND ask = WaitForPopup(run.p.pid, "Administrator password");
    ASSERT_NE(ask, nullptr);
    EXPECT_FALSE(Enabled(databases, "Open")) << "locked until the password is given";
    std::vector<HWND> edits = harness::Descendants(ask, "Edit");
    ASSERT_EQ(edits.size(), 1u);

    harness::TypeHidden(edits[0], "Linde-8");
    ASSERT_TRUE(Press(ask, "OK"));
    HWND notice = harness::WaitForDialog(run.p);
    ASSERT_NE(notice, nullptr) << "a wrong password is told";
    EXPECT_NE(harness::DialogStaticText(notice).find("The password is not correct"),
              std::string::npos)
        << harness::DialogStaticText(notice);
    EXPECT_TRUE(harness::ClickButton(notice, "OK"));
    EXPECT_TRUE(IsWindowVisible(ask)) << "asked again";
    EXPECT_FALSE(Enabled(databases, "Open"));
    // Even a press that reaches the locked button opens nothing.
    ASSERT_TRUE(Press(databases, "Open"));
    Sleep(500);
    EXPECT_EQ(FindPopup(run.p.pid, "Tables"), nullptr);

    harness::TypeHidden(edits[0], "Linde-7");
    ASSERT_TRUE(Press(ask, "OK"));
    EXPECT_EQ(WaitForPopup(run.p.pid, "Administrator password", false), nullptr);
    ASSERT_TRUE(WaitEnabled(databases, "Open"));
    ASSERT_TRUE(Press(databases, "Open"));
    EXPECT_NE(WaitForPopup(run.p.pid, "Tables"), nullptr);

    // The change asks the present password, then the new one twice.
    ASSERT_TRUE(Press(databases, "Change password..."));
    ask = WaitForPopup(run.p.pid, "Administrator password");
    ASSERT_NE(ask, nullptr);
    edits = harness::Descendants(ask, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(harness::WindowText(edits[0]), "") << "the field starts empty";
    harness::TypeHidden(edits[0], "Linde-7");
    ASSERT_TRUE(Press(ask, "OK"));
    HWND next = WaitForPopup(run.p.pid, "New administrator password");
    ASSERT_NE(next, nullptr);
    std::vector<HWND> fields = harness::Descendants(next, "Edit");
    ASSERT_EQ(fields.size(), 2u);
    for (HWND field : fields) harness::TypeHidden(field, "Buche-3");
    ASSERT_TRUE(Press(next, "OK"));
    EXPECT_EQ(WaitForPopup(run.p.pid, "New administrator password", false), nullptr);
    // Read once it has been replaced, seen without opening it: a reader holding the file open
    // while the program puts the new one in its place makes the store fail.
    for (DWORD waited = 0; waited < 10000 && Written(run.PasswdFile()) == written; waited += 50)
        Sleep(50);
    EXPECT_EQ(harness::WaitForDialog(run.p, 0), nullptr) << "the store told of an error";
    const std::string now = harness::ReadTextFile(run.PasswdFile());
    ASSERT_TRUE(now != "" && now != before) << "the new password is stored";
    EXPECT_EQ(harness::ReadTextFile(run.PasswdFile()).find("Buche-3"), std::string::npos)
        << "only a hash is stored";

    run.Restart();
    ASSERT_TRUE(run.p.handle);
    databases = WaitForPopup(run.p.pid, "Database editor");
    ASSERT_NE(databases, nullptr);
    ask = WaitForPopup(run.p.pid, "Administrator password");
    ASSERT_NE(ask, nullptr);
    edits = harness::Descendants(ask, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    harness::TypeHidden(edits[0], "Linde-7");
    ASSERT_TRUE(Press(ask, "OK"));
    notice = harness::WaitForDialog(run.p);
    ASSERT_NE(notice, nullptr) << "the old password no longer opens the editor";
    EXPECT_TRUE(harness::ClickButton(notice, "OK"));
    EXPECT_FALSE(Enabled(databases, "Open"));
    harness::TypeHidden(edits[0], "Buche-3");
    ASSERT_TRUE(Press(ask, "OK"));
    ASSERT_TRUE(WaitEnabled(databases, "Open"));
    ASSERT_TRUE(Press(databases, "Open"));
    EXPECT_NE(WaitForPopup(run.p.pid, "Tables"), nullptr);
}

namespace {

// What the open field of the sheet shows: its text and its selection.
struct Field {
    std::string text;
    int from = -1, to = -1;
};

Field Shown(HWND sheet)
{
    Field shown;
    HWND edit = harness::FindChild(sheet, "Edit");
    if (!edit) return shown;
    char text[200] = "";
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    shown.text = text;
    const DWORD selection = DWORD(SendMessageA(edit, EM_GETSEL, 0, 0));
    shown.from = LOWORD(selection);
    shown.to = HIWORD(selection);
    return shown;
}

void TypeKey(WORD key)
{
    INPUT in[2] {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(200);
}

}  // namespace

// The sheet as a spreadsheet shows it: every article number and comment whole in its column. A
// click with the mouse into a price takes the whole value, also a second click into the open
// field, so that what is typed replaces it; a double click puts the caret where it points.
TEST(DbEditorE2E, ColumnsFitTheirTextsAndAClickTakesTheWholeValue)
{
    EditorRun run("english");
    ASSERT_TRUE(run.p.handle) << "no probe at " << ProbePath();
    HWND databases = WaitForPopup(run.p.pid, "Database editor");
    ASSERT_NE(databases, nullptr);
    ASSERT_TRUE(Press(databases, "Open"));
    HWND tables = WaitForPopup(run.p.pid, "Tables");
    ASSERT_NE(tables, nullptr);
    ASSERT_TRUE(Press(tables, "Open"));
    HWND editor = WaitForPopup(run.p.pid, "Edit table");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(run.WaitForShows(1)) << harness::ReadTextFile(run.out);
    const std::string first = run.Shows()[0];
    // The probe writes each column's width and the widest width its texts need.
    const size_t at = first.find("fit ");
    ASSERT_NE(at, std::string::npos) << first;
    std::istringstream fit(first.substr(at + 4));
    for (int column = 0; column < 4; column++) {
        int width = 0, needed = 0;
        fit >> width >> needed;
        EXPECT_GE(width, needed) << "column " << column << " cuts its texts";
    }
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(editor), "artifacts/dbedit-fitted.bmp"));

    int x = 0, y = 0, width = 0, height = 0;
    std::istringstream(first.substr(6)) >> x >> y >> width >> height;
    HWND sheet = harness::FindChild(editor, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    // The first price, then the second: points of the sheet on the screen.
    POINT price {x + width / 2, y + height / 2};
    POINT second {price.x, price.y + 20};
    ClientToScreen(sheet, &price);
    ClientToScreen(sheet, &second);

    harness::MouseClickAt(price.x, price.y);
    ASSERT_NE(harness::WaitForChild(sheet, "Edit"), nullptr);
    Sleep(600);
    Field shown = Shown(sheet);
    EXPECT_EQ(shown.text, "245.00");
    EXPECT_EQ(shown.from, 0);
    EXPECT_EQ(shown.to, 6);
    // Clicked again, inside the open field: still the whole value.
    harness::MouseClickAt(price.x + 3, price.y);
    Sleep(600);
    shown = Shown(sheet);
    EXPECT_EQ(shown.from, 0) << "the caret stands inside the value";
    EXPECT_EQ(shown.to, 6) << "the caret stands inside the value";
    TypeKey('7');
    EXPECT_EQ(Shown(sheet).text, "7");
    TypeKey(VK_ESCAPE);

    // A double click edits at the point: the caret stands inside the value.
    harness::MouseClickAt(second.x, second.y);
    ASSERT_TRUE(harness::WaitForChild(sheet, "Edit") != nullptr);
    Sleep(600);
    harness::MouseClickAt(second.x, second.y);
    harness::MouseClickAt(second.x, second.y);
    Sleep(300);
    shown = Shown(sheet);
    EXPECT_EQ(shown.text, "365.00");
    EXPECT_EQ(shown.from, shown.to) << "no caret placed by the double click";
    EXPECT_GT(shown.from, 0);
}
