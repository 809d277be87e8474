// The resource editor in the shipped program started in developer mode ("zr.exe dev"), driven as
// a translator would: opened from the File menu, the languages ticked in its tree, the sheet
// sorted, a German menu label found with the Search dialog, edited and saved, seen in the menu
// after a restart in German. Then a new language below German: its folder, inheritance file and
// marker text. Pictures of the windows are kept; the files the editor wrote are copied beside
// them for the python reader of resource files.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

namespace fs = std::filesystem;
using mainwin::Press;
using mainwin::WaitUntil;

namespace {

const fs::path kArtifacts = "artifacts/resedit";

struct Texts {
    char file;          // the File menu's letter
    const char* entry;  // the File menu's entry
    const char* title;  // the editor's window
};
const Texts kEnglish {'F', "Resource &editor...", "Resource editor"};

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Keep(HWND window, const std::string& name)
{
    Sleep(300);
    fs::create_directories(kArtifacts);
    EXPECT_TRUE(
        harness::SaveBmp(harness::CaptureWindow(window), (kArtifacts / (name + ".bmp")).string()));
}

// A press as the button's parent receives it from the control.
bool PressButton(HWND popup, const std::string& label)
{
    HWND button = harness::VisibleWithText(popup, "Button", label);
    if (!button) return false;
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

// The text a message box of the process shows once it offers the button; the button pressed.
std::string Answer(const harness::Process& p, const std::string& button)
{
    HWND box = harness::WaitForDialogWithButton(p, button, 15000);
    if (!box) return "(no notice with " + button + ")";
    const std::string text = harness::DialogStaticText(box);
    harness::ClickButton(box, button);
    WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
    return text;
}

// The text of the editor's notice (its one button), the notice answered.
std::string AnswerNotice(const harness::Process& p)
{
    for (int i = 0; i < 15; ++i)
        for (const char* button : {"OK", "Ok"})
            if (harness::WaitForDialogWithButton(p, button, 500)) return Answer(p, button);
    return "(no notice)";
}

std::string Wide(HWND combo, LRESULT item)
{
    wchar_t text[600] = {};
    if (SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(item), 0) >= 599) return "";
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    std::string narrow;
    for (const wchar_t* c = text; *c; c++) narrow += static_cast<char>(*c);
    return narrow;
}

std::vector<std::string> ComboItems(HWND combo)
{
    std::vector<std::string> items;
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i)
        items.push_back(Wide(combo, i));
    return items;
}

// Chooses the item whose text ends with the tail (slashes either way), as a user's choice.
bool ChooseEnding(HWND combo, std::string tail)
{
    auto norm = [](std::string s) {
        std::replace(s.begin(), s.end(), '\\', '/');
        std::transform(s.begin(), s.end(), s.begin(), [](char c) { return char(std::tolower(c)); });
        return s;
    };
    tail = norm(tail);
    const std::vector<std::string> items = ComboItems(combo);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = norm(items[i]);
        if (item.size() < tail.size() || item.compare(item.size() - tail.size(), tail.size(), tail))
            continue;
        SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
        // The control reports the dropped list's change of selection.
        SendMessageA(combo, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
        return true;
    }
    return false;
}

std::vector<harness::SpiedTreeItem> TreeItems(HWND tree)
{
    harness::Spied shown;
    harness::Spy(tree, &shown);
    return shown.tree;
}

const harness::SpiedTreeItem* Item(const std::vector<harness::SpiedTreeItem>& items,
                                   const std::string& text)
{
    for (const harness::SpiedTreeItem& item : items)
        if (item.text == text) return &item;
    return nullptr;
}

bool Shown(const harness::SpiedTreeItem& item)
{
    return item.rect.right > item.rect.left && item.rect.right < 2000;
}

// Clicks on the button left of the tick box of each shown item whose children are hidden, as a
// user opens the tree, until every item shows.
bool ExpandAll(HWND tree)
{
    return WaitUntil(
        [&] {
            const std::vector<harness::SpiedTreeItem> items = TreeItems(tree);
            bool all = !items.empty();
            for (size_t i = 0; i + 1 < items.size(); ++i)
                if (Shown(items[i]) && items[i + 1].depth > items[i].depth &&
                    !Shown(items[i + 1])) {
                    harness::PostClick(tree, items[i].rect.left - 27,
                                       (items[i].rect.top + items[i].rect.bottom) / 2);
                    Sleep(300);
                    all = false;
                }
            for (const harness::SpiedTreeItem& item : items) all = all && Shown(item);
            return all;
        },
        8000);
}

// A click on the item's tick box (left of its text), until the tree shows it ticked.
bool Tick(HWND tree, const std::string& text)
{
    ExpandAll(tree);
    return WaitUntil(
        [&] {
            const std::vector<harness::SpiedTreeItem> items = TreeItems(tree);
            const harness::SpiedTreeItem* item = Item(items, text);
            if (!item || !Shown(*item)) return false;
            if (item->state == 2) return true;
            harness::PostClick(tree, item->rect.left - 9, (item->rect.top + item->rect.bottom) / 2);
            Sleep(300);
            return false;
        },
        8000);
}

bool SelectItem(HWND tree, const std::string& text)
{
    ExpandAll(tree);
    const std::vector<harness::SpiedTreeItem> items = TreeItems(tree);
    const harness::SpiedTreeItem* item = Item(items, text);
    if (!item) return false;
    harness::PostClick(tree, (item->rect.left + item->rect.right) / 2,
                       (item->rect.top + item->rect.bottom) / 2);
    return true;
}

// A point inside a cell of the sheet: columns of 30, 100, 30 and 100 pixels and their lines
// come before the texts; rows are 20 pixels apart, the header first.
POINT Cell(int column, int row)
{
    static const int kLeft[] = {0, 35, 141, 177, 283, 486};
    return POINT {kLeft[column] + 20, row * 20 + 10};
}

void ClickCell(HWND sheet, int column, int row)
{
    const POINT at = Cell(column, row);
    harness::PostClick(sheet, at.x, at.y);
}

// The edit field and the field showing the expanded text, left to right.
struct Fields {
    HWND edit = nullptr, show = nullptr;
};
Fields FieldsOf(HWND popup)
{
    std::vector<std::pair<LONG, HWND>> edits;
    for (HWND e : harness::VisibleDescendants(popup, "Edit")) {
        if (!(GetWindowLongA(e, GWL_STYLE) & ES_MULTILINE)) continue;
        RECT r {};
        GetWindowRect(e, &r);
        edits.push_back({r.left, e});
    }
    std::sort(edits.begin(), edits.end());
    Fields f;
    if (edits.size() >= 2) f = Fields {edits[0].second, edits[1].second};
    return f;
}

// The own text of a row as a click on it shows it in the edit field.
std::string RowText(HWND popup, HWND sheet, int row)
{
    const Fields f = FieldsOf(popup);
    SendMessageA(f.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\x01"));
    ClickCell(sheet, 4, row);
    WaitUntil([&] { return harness::FieldText(f.edit) != "\x01"; }, 3000);
    return harness::FieldText(f.edit);
}

// Chooses an entry of the sheet's context menu, opened on a cell.
bool ContextEntry(const harness::Process& p, HWND window, HWND sheet, int column, int row,
                  const std::string& entry)
{
    SetForegroundWindow(GetAncestor(sheet, GA_ROOT));
    POINT at = Cell(column, row);
    ClientToScreen(sheet, &at);
    PostMessageA(sheet, WM_CONTEXTMENU, WPARAM(sheet), MAKELPARAM(at.x, at.y));
    if (!WaitForPopupMenu(p.pid, 5000)) return false;
    if (!harness::HighlightMenuEntry(window, entry)) return false;
    Press(VK_RETURN);
    return true;
}

// The shipped program in a private installation, started in developer mode in a language;
// started again on the same installation.
class EditorRun {
public:
    bool Start(const char* language)
    {
        if (!sandbox_.Ok()) return false;
        fs::create_directories(sandbox_.UserDataDir());
        std::ofstream(sandbox_.UserDataDir() + "\\pref.dat", std::ios::binary)
            << mainwin::Record("ZR", "Language", language) << "\r\n";
        process_ = harness::Launch(sandbox_.Exe(), {"dev"});
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_ || !WaitUntil([&] { return DrawingCanvas(window_) != nullptr; }, 15000))
            return false;
        Sleep(1000);
        Focus();
        return true;
    }
    void Stop()
    {
        harness::Kill(process_);
        window_ = nullptr;
    }
    ~EditorRun() { harness::Kill(process_); }
    void Focus()
    {
        SetForegroundWindow(window_);
        WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
        Sleep(200);
    }
    // The editor opened from the File menu.
    HWND OpenEditor(const Texts& t)
    {
        Focus();
        if (!mainwin::ChooseUngreyedEntry(process_.pid, Window(), t.file, t.entry, 15000)) {
            harness::Spied shown;
            harness::Spy(Window(), &shown);
            ADD_FAILURE() << "no " << t.entry << " in "
                          << ::testing::PrintToString(harness::MenuTexts(shown.popup));
            return nullptr;
        }
        HWND editor = mainwin::WaitForShownPopup(process_.pid, t.title, 30000);
        if (!editor) {
            Keep(GetDesktopWindow(), "resedit-no-editor");
            Sleep(3000);
            std::error_code e;
            fs::copy_file(sandbox_.UserDataDir() + "\\stackdump.log", kArtifacts / "stackdump.log",
                          fs::copy_options::overwrite_existing, e);
            fs::copy_file(sandbox_.UserDataDir() + "\\log.cfg", kArtifacts / "log.cfg",
                          fs::copy_options::overwrite_existing, e);
        }
        return editor;
    }
    // The main window: a reload of the user interface builds a new one.
    HWND Window()
    {
        if (!IsWindow(window_)) window_ = harness::WaitForWindow(process_, "zr-window", 20000);
        return window_;
    }
    const harness::Process& Process() const { return process_; }
    harness::Sandbox& Sandbox() { return sandbox_; }
    fs::path Home() const { return fs::path(sandbox_.Dir()); }

private:
    harness::Sandbox sandbox_ {gProgramPath};
    harness::Process process_;
    HWND window_ = nullptr;
};

// The texts a file holds for a key and language, as written (":language "text"" after the key).
std::string TextIn(const std::string& file, const std::string& key, const std::string& language)
{
    size_t at = 0;
    for (;;) {
        at = file.find(key, at);
        if (at == std::string::npos) return "(none)";
        const bool starts = at == 0 || file[at - 1] == '\n';
        const size_t after = at + key.size();
        if (starts && after < file.size() && (file[after] == '\n' || file[after] == ' ')) break;
        at = after;
    }
    const size_t end = file.find("\n\n", at);
    const std::string block = file.substr(at, end == std::string::npos ? end : end - at);
    const std::string mark = ":" + language + " \"";
    const size_t start = block.find(mark);
    if (start == std::string::npos) return "(none)";
    const size_t stop = block.find("\"\n", start + mark.size());
    return block.substr(start + mark.size(), (stop == std::string::npos ? block.size() - 1 : stop) -
                                                 start - mark.size());
}

class ResEditE2E : public ::testing::Test { };

TEST_F(ResEditE2E, AGermanMenuLabelEditedSavedAndSeenAfterARestart)
{
    EditorRun run;
    ASSERT_TRUE(run.Start("default")) << "no main window from " << gProgramPath;
    HWND editor = run.OpenEditor(kEnglish);
    ASSERT_NE(editor, nullptr) << "no editor from the File menu";
    HWND tree = harness::FindChild(editor, "SysTreeView32");
    HWND sheet = harness::FindChild(editor, "zr-sheet");
    HWND files = harness::FindChild(editor, "ComboBox");
    ASSERT_TRUE(tree && sheet && files);
    // The languages of the product's list by inheritance: American English with German below.
    const std::vector<harness::SpiedTreeItem> items = TreeItems(tree);
    ASSERT_NE(Item(items, "English (US)"), nullptr);
    ASSERT_NE(Item(items, "German"), nullptr);
    EXPECT_EQ(Item(items, "English (US)")->depth, 0);
    EXPECT_EQ(Item(items, "German")->depth, 1);
    ASSERT_TRUE(Tick(tree, "English (US)"));
    if (!Tick(tree, "German")) {
        Keep(editor, "dbg-tick");
        for (auto& i : TreeItems(tree))
            ADD_FAILURE() << i.text << " " << i.state << " " << i.depth << " " << i.rect.left << ","
                          << i.rect.top << "," << i.rect.right << "," << i.rect.bottom;
        return;
    }
    ASSERT_TRUE(ChooseEnding(files, "res/draw/main.res"))
        << ::testing::PrintToString(ComboItems(files));
    ASSERT_TRUE(PressButton(editor, "Show ticked"));
    Sleep(500);
    // Sorted by the own texts: the first rows in byte order.
    ClickCell(sheet, 4, 0);
    Sleep(500);
    std::vector<std::string> first;
    for (int row = 1; row <= 6; ++row) first.push_back(RowText(editor, sheet, row));
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_LE(static_cast<unsigned char>(first[i - 1][0]),
                  static_cast<unsigned char>(first[i][0]))
            << ::testing::PrintToString(first);
    Keep(editor, "resedit-sorted");

    // The German label of the control panel's entry, found with the Search dialog.
    ASSERT_TRUE(ContextEntry(run.Process(), run.Window(), sheet, 1, 1, "Search"));
    HWND search = mainwin::WaitForShownPopup(run.Process().pid, "Search");
    ASSERT_NE(search, nullptr);
    HWND find = harness::FindChild(search, "Edit");
    SendMessageA(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ControlPanelMenuItem"));
    const Fields fields = FieldsOf(editor);
    bool german = false;
    for (int i = 0; i < 3 && !german; ++i) {
        SendMessageA(fields.show, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        ASSERT_TRUE(PressButton(search, "Find next"));
        german = WaitUntil([&] { return harness::FieldText(fields.show) == "&Systemsteuerung..."; },
                           3000);
    }
    ASSERT_TRUE(german) << harness::FieldText(fields.show);
    Keep(search, "resedit-search");
    PressButton(search, "Close");
    SendMessageA(fields.edit, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("&Systemsteuerung (bearbeitet)..."));
    ASSERT_TRUE(PressButton(editor, "Ok"));
    Sleep(500);
    ASSERT_TRUE(PressButton(editor, "Save all"));
    const fs::path main = run.Home() / "res" / "draw" / "main.res";
    ASSERT_TRUE(WaitUntil([&] {
        return TextIn(Slurp(main), "ControlPanelMenuItem", "german") ==
               "&Systemsteuerung (bearbeitet)...";
    })) << TextIn(Slurp(main), "ControlPanelMenuItem", "german");
    EXPECT_EQ(TextIn(Slurp(main), "ControlPanelMenuItem", "default"), "&Control Panel...");
    fs::create_directories(kArtifacts);
    fs::copy_file(main, kArtifacts / "main-edited.res", fs::copy_options::overwrite_existing);
    run.Stop();

    // In German the menu shows the saved text.
    ASSERT_TRUE(run.Start("german"));
    harness::Spied shown;
    ASSERT_TRUE(WaitUntil([&] {
        mainwin::AltLetter('D');
        if (!WaitForPopupMenu(run.Process().pid, 2000)) return false;
        return harness::Spy(run.Window(), &shown) && !shown.popup.empty();
    }));
    const std::vector<std::string> entries = harness::MenuTexts(shown.popup);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "&Systemsteuerung (bearbeitet)..."),
              entries.end())
        << ::testing::PrintToString(entries);
    Keep(GetDesktopWindow(), "resedit-menu-german");
    for (int i = 0; i < 3; ++i) Press(VK_ESCAPE);
}

TEST_F(ResEditE2E, ANewLanguageBelowGerman)
{
    EditorRun run;
    ASSERT_TRUE(run.Start("default")) << "no main window from " << gProgramPath;
    HWND editor = run.OpenEditor(kEnglish);
    ASSERT_NE(editor, nullptr);
    HWND tree = harness::FindChild(editor, "SysTreeView32");
    ASSERT_NE(tree, nullptr);
    // Swiss below German.
    ASSERT_TRUE(SelectItem(tree, "German"));
    HWND add = harness::VisibleWithText(editor, "Button", "New language...");
    ASSERT_TRUE(WaitUntil([&] { return add && IsWindowEnabled(add); }, 5000));
    ASSERT_TRUE(PressButton(editor, "New language..."));
    HWND dialog = mainwin::WaitForShownPopup(run.Process().pid, "New language");
    ASSERT_NE(dialog, nullptr);
    HWND name = harness::FindChild(dialog, "Edit");
    ASSERT_NE(name, nullptr);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("swiss"));
    Keep(dialog, "resedit-new-language");
    ASSERT_TRUE(PressButton(dialog, "Ok"));
    EXPECT_EQ(AnswerNotice(run.Process()), "The language swiss was added.");
    // The language's folder, its inheritance file (German, then German's own words) and its
    // text in common.res.
    const fs::path folder = run.Home() / "zrdat" / "language" / "swiss";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder / "inheritlang.res"); }));
    EXPECT_EQ(Slurp(folder / "inheritlang.res"), "german\ndefault\n");
    EXPECT_TRUE(fs::exists(folder / "sort.res")) << "German's folder was not copied";
    const fs::path common = run.Home() / "res" / "draw" / "common.res";
    EXPECT_EQ(TextIn(Slurp(common), "EditResResourceToAddLanguage", "swiss"), " ");
    fs::create_directories(kArtifacts);
    fs::copy_file(common, kArtifacts / "common-swiss.res", fs::copy_options::overwrite_existing);
}

}  // namespace
