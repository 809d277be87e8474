// The database editor in real windows on the shipped price list: choose the database and its
// table, change a price in the sheet, save, and see the file and a reopened sheet hold the new
// price. A picture of the sheet is kept.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ProbePath()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + "dbeditprobe.exe";
}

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

struct ChildSearch {
    const char* name;  // class, or null for any
    const std::string* text;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM data)
{
    auto* s = reinterpret_cast<ChildSearch*>(data);
    if ((s->name && harness::ClassName(child) != s->name) || harness::WindowText(child) != *s->text)
        return TRUE;
    s->found = child;
    return FALSE;
}

HWND ChildWithText(HWND parent, const char* className, const std::string& text)
{
    ChildSearch search {className, &text, nullptr};
    EnumChildWindows(parent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A press as the button's parent receives it from the control.
bool Press(HWND popup, const std::string& label)
{
    HWND button = ChildWithText(popup, "Button", label);
    if (!button) return false;
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

struct EditorRun {
    explicit EditorRun(const char* language)
        : p(sandbox.Ok() ? harness::Launch(sandbox.Exe(), {harness::ToWinPath(out), language})
                         : harness::Process {})
    {
    }
    ~EditorRun() { harness::Kill(p); }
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

    TempDir dir {"dbeditprobe"};
    std::string out = (dir.path() / "sheet.txt").string();
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    harness::Process p;
};

}  // namespace

TEST(DbEditorE2E, ChangesAPriceSavesItAndShowsItAgainAfterReopening)
{
    EditorRun run("english");
    ASSERT_TRUE(run.p.handle) << "no probe at " << ProbePath();
    HWND databases = WaitForPopup(run.p.pid, "Database editor");
    ASSERT_NE(databases, nullptr);
    // No password is required: the button is hidden.
    HWND newPasswd = ChildWithText(databases, nullptr, "Change password...");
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
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(editor), "artifacts/dbedit-opened.bmp"));
    HWND sheet = harness::FindChild(editor, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    harness::PostClick(sheet, x + width / 2, y + height / 2);
    HWND edit = harness::WaitForChild(sheet, "Edit");
    ASSERT_NE(edit, nullptr);
    for (char c : std::string("259.9")) harness::PostChar(edit, c);
    harness::PostKey(edit, VK_RETURN);

    HWND save = ChildWithText(editor, "Button", "Save");
    ASSERT_NE(save, nullptr);
    for (DWORD waited = 0; waited < 10000 && !IsWindowEnabled(save); waited += 50) Sleep(50);
    EXPECT_TRUE(IsWindowEnabled(save)) << "an edit enables Save";
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveBmp(harness::CaptureWindow(editor), "artifacts/dbedit-sheet.bmp"));
    ASSERT_TRUE(Press(editor, "Save"));
    bool saved = false;
    for (DWORD waited = 0; waited < 10000 && !saved; waited += 50) {
        saved = harness::ReadTextFile(run.PriceFile()).find("259.9") != std::string::npos;
        if (!saved) Sleep(50);
    }
    const std::string file = harness::ReadTextFile(run.PriceFile());
    ASSERT_TRUE(saved) << file;
    EXPECT_NE(file.find("(\"401.120.15\" \"Gable 35x120 cm, white\" 259.9)"), std::string::npos)
        << file;
    EXPECT_NE(file.find("(\"408.030.80\" \"Tie and belt holder, chrome\" 149)"), std::string::npos)
        << "the other rows are kept\n"
        << file;
    for (DWORD waited = 0; waited < 10000 && IsWindowEnabled(save); waited += 50) Sleep(50);
    EXPECT_FALSE(IsWindowEnabled(save)) << "nothing left to save";

    // Close the sheet, open the database again from its file and the table: the new price.
    ASSERT_TRUE(Press(editor, "Close"));
    ASSERT_EQ(WaitForPopup(run.p.pid, "Edit table", false), nullptr);
    ASSERT_TRUE(Press(databases, "Open"));
    Sleep(300);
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
    EXPECT_NE(ChildWithText(tables, "Button", "Schlie\337en"), nullptr);
    // Closing the first dialog closes the second too.
    ASSERT_TRUE(Press(databases, "Schlie\337en"));
    EXPECT_EQ(WaitForPopup(run.p.pid, "Tabellen", false), nullptr);
    EXPECT_EQ(WaitForPopup(run.p.pid, "Datenbank-Editor", false), nullptr);
}
