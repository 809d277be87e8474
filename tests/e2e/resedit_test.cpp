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
#include "tests/harness/installed.h"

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
const Texts kGerman {'D', "Ressourcen-&Editor...", "Ressourcen-Editor"};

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
        harness::SaveShot(harness::CaptureWindow(window), (kArtifacts / (name + ".bmp")).string()));
}

// A copy of a file the program wrote, beside the pictures (the files of one drive all look
// alike to the library's copy, which then refuses to overwrite).
void KeepFile(const fs::path& file, const std::string& name)
{
    fs::create_directories(kArtifacts);
    std::ofstream(kArtifacts / name, std::ios::binary) << Slurp(file);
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

std::string Narrow(const wchar_t* text)
{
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

// The visible windows of the class in the popup, top to bottom or left to right.
std::vector<HWND> Ordered(HWND popup, const char* className, bool topDown)
{
    std::vector<std::pair<LONG, HWND>> found;
    for (HWND w : harness::VisibleDescendants(popup, className)) {
        RECT r {};
        GetWindowRect(w, &r);
        found.push_back({topDown ? r.top : r.left, w});
    }
    std::sort(found.begin(), found.end());
    std::vector<HWND> ordered;
    for (const auto& [at, w] : found) ordered.push_back(w);
    return ordered;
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

// The shipped program as ./run installs it, started in developer mode in a language (or in the
// one the user chose) and started again on the same installation. What the editor writes into
// the installation (the resource files, the languages' folders, the product's files and the
// language lists) is put back at the end.
class EditorRun {
public:
    EditorRun()
    {
        if (!installed_.Ok()) return;
        for (const char* folder :
             {"res", "zrdat\\language", "dravik\\res\\main", "std\\res\\common"})
            installed_.KeepFolder(installed_.Home() + "\\" + folder);
        // The compiled copies of the resource files in a new language, beside every file.
        installed_.KeepFolder(installed_.Home(), false);
    }
    // Null keeps the language the user chose.
    bool Start(const char* language)
    {
        if (!installed_.Ok()) return false;
        fs::create_directories(installed_.UserDataDir());
        if (language)
            std::ofstream(installed_.UserDataDir() + "\\pref.dat", std::ios::binary)
                << mainwin::Record("ZR", "Language", language) << "\r\n";
        process_ = installed_.Launch({"dev"});
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window", 60000) : nullptr;
        if (!window_ || !WaitUntil([&] { return DrawingCanvas(window_) != nullptr; }, 15000))
            return false;
        Sleep(1000);
        Focus();
        return true;
    }
    std::string Why() const
    {
        return installed_.Ok() ? "no main window from " + installed_.Exe() : installed_.Why();
    }
    void Stop()
    {
        harness::Kill(process_);
        window_ = nullptr;
    }
    ~EditorRun() { harness::Kill(process_); }
    void Focus()
    {
        SetForegroundWindow(Window());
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
        return mainwin::WaitForShownPopup(process_.pid, t.title, 30000);
    }
    // The control panel from the File menu, its language list (the first list of its first
    // tab).
    HWND OpenControlPanel(char menu, const std::string& entry, const std::string& title,
                          HWND* languages)
    {
        Focus();
        if (!mainwin::ChooseUngreyedEntry(process_.pid, Window(), menu, entry, 15000))
            return nullptr;
        HWND panel = mainwin::WaitForShownPopup(process_.pid, title, 10000);
        if (!panel || !harness::WaitForChild(panel, "SysTabControl32", 5000)) return nullptr;
        std::vector<HWND> lists;
        WaitUntil([&] { return !(lists = harness::VisibleDescendants(panel, "ComboBox")).empty(); },
                  5000);
        *languages = lists.empty() ? nullptr : lists[0];
        return panel;
    }
    // The main window: a reload of the user interface builds a new one.
    HWND Window()
    {
        if (!IsWindow(window_)) window_ = harness::WaitForWindow(process_, "zr-window", 20000);
        return window_;
    }
    const harness::Process& Process() const { return process_; }
    fs::path Home() const { return fs::path(installed_.Home()); }
    std::string Prefs() const
    {
        return harness::ReadTextFile(installed_.UserDataDir() + "\\pref.dat");
    }

private:
    harness::Installed installed_ {harness::Edition::Design, gProgramPath};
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

// How many quoted texts of the file hold the part, letters without case.
size_t QuotedHolding(const std::string& file, std::string part)
{
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](char c) { return char(std::tolower(c)); });
        return s;
    };
    part = lower(part);
    size_t n = 0;
    for (size_t open = file.find('"'); open != std::string::npos;) {
        size_t close = open + 1;
        while (close < file.size() && file[close] != '"' && file[close] != '\n')
            close += file[close] == '\\' ? 2 : 1;
        if (close >= file.size()) break;
        if (lower(file.substr(open + 1, close - open - 1)).find(part) != std::string::npos) ++n;
        open = file.find('"', close + 1);
    }
    return n;
}

// The entries of the menu whose letter is D ("&Datei", "&Dokument" once replaced).
std::vector<std::string> FileMenu(EditorRun& run)
{
    harness::Spied shown;
    WaitUntil([&] {
        run.Focus();
        mainwin::AltLetter('D');
        if (!WaitForPopupMenu(run.Process().pid, 2000)) return false;
        return harness::Spy(run.Window(), &shown) && !shown.popup.empty();
    });
    return harness::MenuTexts(shown.popup);
}

class ResEditE2E : public ::testing::Test { };

// The translator's work list of what the target language lacks, with German beside it, saved
// from the editor's Missing translations dialog into the file.
::testing::AssertionResult SaveWorkList(const harness::Process& process, HWND editor,
                                        const std::string& target, const fs::path& file)
{
    if (!PressButton(editor, "Missing translations..."))
        return ::testing::AssertionFailure() << "no Missing translations... button";
    HWND docrs = mainwin::WaitForShownPopup(process.pid, "Missing translations");
    if (!docrs) return ::testing::AssertionFailure() << "no Missing translations dialog";
    const std::vector<HWND> trees = Ordered(docrs, "SysTreeView32", false);
    if (trees.size() != 2u) return ::testing::AssertionFailure() << trees.size() << " trees";
    if (!Tick(trees[0], "German")) return ::testing::AssertionFailure() << "German not ticked";
    if (!Tick(trees[1], target)) {
        auto failure = ::testing::AssertionFailure() << target << " not ticked among";
        for (const harness::SpiedTreeItem& i : TreeItems(trees[1])) failure << " " << i.text;
        return failure;
    }
    const fs::path list = fs::absolute(file);
    Keep(docrs, "resedit-missing-" + list.stem().string());
    fs::remove(list);
    if (!PressButton(docrs, "Save")) return ::testing::AssertionFailure() << "no Save";
    HWND saveAs = harness::WaitForDialogWithButton(process, "&Save", 15000);
    if (!saveAs) return ::testing::AssertionFailure() << "no file dialog for the work list";
    std::vector<HWND> names = harness::Descendants(saveAs, "Edit");
    if (names.empty()) return ::testing::AssertionFailure() << "no file name field";
    const std::string path = harness::ToWinPath(list.lexically_normal().string());
    SendMessageA(names.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    harness::ClickDialogButton(saveAs, "&Save");
    if (!WaitUntil([&] { return fs::exists(list) && fs::file_size(list) > 1000; }, 20000))
        return ::testing::AssertionFailure() << "no work list written to " << path;
    Sleep(1000);
    PressButton(docrs, "Cancel");
    return ::testing::AssertionSuccess();
}

// In German the row of buttons under the sheet keeps its longer texts apart, inside the window.
TEST_F(ResEditE2E, InGermanTheButtonsOfTheLowestRowStandApart)
{
    EditorRun run;
    ASSERT_TRUE(run.Start("german")) << run.Why();
    HWND editor = run.OpenEditor(kGerman);
    ASSERT_NE(editor, nullptr) << "no editor from the File menu";
    Keep(editor, "resedit-german");
    // The buttons of the lowest row, left to right: none covers its neighbour.
    std::vector<RECT> row;
    LONG bottom = 0;
    for (HWND b : harness::VisibleDescendants(editor, "Button")) {
        RECT r {};
        GetWindowRect(b, &r);
        bottom = std::max(bottom, r.bottom);
    }
    for (HWND b : Ordered(editor, "Button", false)) {
        RECT r {};
        GetWindowRect(b, &r);
        if (std::abs(r.bottom - bottom) <= 4) row.push_back(r);
    }
    ASSERT_GE(row.size(), 6u) << "the lowest row holds " << row.size() << " buttons";
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i - 1].right, row[i].left)
            << "button " << i << " of the lowest row covers the next one";
    RECT client {};
    GetWindowRect(editor, &client);
    EXPECT_LE(row.back().right, client.right) << "the row runs out of the window";
}

// What the tree of the rebuilt editor shows, an item a line: its text, depth, tick and whether
// it is in sight.
std::string TreeShown(HWND tree)
{
    std::string out;
    for (const harness::SpiedTreeItem& i : TreeItems(tree))
        out += "\n  " + i.text + " depth " + std::to_string(i.depth) + " state " +
               std::to_string(i.state) + (Shown(i) ? " shown" : " hidden");
    return out;
}

std::string SheetText(HWND sheet)
{
    std::vector<wchar_t> cells(40000);
    SendMessageW(sheet, WM_GETTEXT, WPARAM(cells.size()), reinterpret_cast<LPARAM>(cells.data()));
    return Narrow(cells.data());
}

// A language added below German: the editor built again by the reload keeps the translator's
// open branches, ticks and file, and shows the new language below its parent.
TEST_F(ResEditE2E, ANewLanguageKeepsTheTreesBranchesTicksAndFile)
{
    EditorRun run;
    ASSERT_TRUE(run.Start("default")) << run.Why();
    HWND editor = run.OpenEditor(kEnglish);
    ASSERT_NE(editor, nullptr) << "no editor from the File menu";
    HWND tree = harness::FindChild(editor, "SysTreeView32");
    HWND sheet = harness::FindChild(editor, "zr-sheet");
    HWND files = harness::FindChild(editor, "ComboBox");
    ASSERT_TRUE(tree && sheet && files);
    ASSERT_TRUE(Tick(tree, "English (US)")) << TreeShown(tree);
    ASSERT_TRUE(Tick(tree, "German")) << TreeShown(tree);
    ASSERT_TRUE(ChooseEnding(files, "res/draw/main.res"))
        << ::testing::PrintToString(ComboItems(files));
    ASSERT_TRUE(PressButton(editor, "Show ticked"));
    ASSERT_TRUE(WaitUntil([&] { return SheetText(sheet).find("\tPreis\t") != std::string::npos; }))
        << "no German rows of main.res: " << SheetText(sheet).substr(0, 400);
    ASSERT_TRUE(SelectItem(tree, "German"));
    HWND add = harness::VisibleWithText(editor, "Button", "New language...");
    ASSERT_TRUE(WaitUntil([&] { return add && IsWindowEnabled(add); }, 5000));
    Keep(editor, "resedit-before-tyrol");
    ASSERT_TRUE(PressButton(editor, "New language..."));
    HWND dialog = mainwin::WaitForShownPopup(run.Process().pid, "New language");
    ASSERT_NE(dialog, nullptr);
    HWND name = harness::FindChild(dialog, "Edit");
    ASSERT_NE(name, nullptr);
    harness::PostText(name, "tyrol");
    ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(name) == "tyrol"; }, 5000))
        << harness::FieldText(name);
    ASSERT_TRUE(PressButton(dialog, "Ok"));
    EXPECT_EQ(AnswerNotice(run.Process()), "The language tyrol was added.");
    const HWND stale = editor;
    ASSERT_TRUE(WaitUntil(
        [&] {
            editor = mainwin::WaitForShownPopup(run.Process().pid, kEnglish.title, 1000);
            return editor && editor != stale && IsWindow(stale) == FALSE;
        },
        30000))
        << "no editor after the reload";
    tree = harness::FindChild(editor, "SysTreeView32");
    sheet = harness::FindChild(editor, "zr-sheet");
    files = harness::FindChild(editor, "ComboBox");
    ASSERT_TRUE(tree && sheet && files);
    // Every item in sight, the two ticks kept, the new language below German.
    auto kept = [&] {
        const std::vector<harness::SpiedTreeItem> items = TreeItems(tree);
        const harness::SpiedTreeItem* english = Item(items, "English (US)");
        const harness::SpiedTreeItem* german = Item(items, "German");
        const harness::SpiedTreeItem* tyrol = Item(items, "tyrol");
        bool all = !items.empty();
        for (const harness::SpiedTreeItem& i : items) all = all && Shown(i);
        return all && english && german && tyrol && english->state == 2 && german->state == 2 &&
               tyrol->depth == german->depth + 1;
    };
    const bool treeKept = WaitUntil(kept, 10000);
    Keep(editor, "resedit-after-tyrol");
    EXPECT_TRUE(treeKept) << "the rebuilt tree:" << TreeShown(tree);
    const LRESULT current = SendMessageA(files, CB_GETCURSEL, 0, 0);
    std::string file = current >= 0 ? Wide(files, current) : "(none)";
    std::replace(file.begin(), file.end(), '\\', '/');
    EXPECT_NE(file.find("res/draw/main.res"), std::string::npos) << "the file chosen: " << file;
    EXPECT_TRUE(
        WaitUntil([&] { return SheetText(sheet).find("\tPreis\t") != std::string::npos; }, 10000))
        << "the rebuilt sheet: " << SheetText(sheet).substr(0, 400);
}

// One installation and one first start: a German menu label edited and saved, a word replaced
// through all German texts, Swiss added below German and chosen in the control panel; then
// started again in Swiss and in German.
TEST_F(ResEditE2E, EditedReplacedAndANewLanguageSeenAfterTheReloadAndRestarts)
{
    EditorRun run;
    ASSERT_TRUE(run.Start("default")) << run.Why();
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
        german = WaitUntil([&] { return harness::FieldText(fields.show) == "S&ystemsteuerung..."; },
                           3000);
    }
    ASSERT_TRUE(german) << harness::FieldText(fields.show);
    Keep(search, "resedit-search");
    PressButton(search, "Close");
    SendMessageA(fields.edit, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("S&ystemsteuerung (bearbeitet)..."));
    ASSERT_TRUE(PressButton(editor, "Ok"));
    // The edit taken, there is something to save.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return IsWindowEnabled(harness::VisibleWithText(editor, "Button", "Save all")) != FALSE;
        },
        30000));
    ASSERT_TRUE(PressButton(editor, "Save all"));
    const fs::path main = run.Home() / "res" / "draw" / "main.res";
    // A loaded machine takes a while to write the files.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return TextIn(Slurp(main), "ControlPanelMenuItem", "german") ==
                   "S&ystemsteuerung (bearbeitet)...";
        },
        60000))
        << TextIn(Slurp(main), "ControlPanelMenuItem", "german");
    EXPECT_EQ(TextIn(Slurp(main), "ControlPanelMenuItem", "default"), "&Control Panel...");
    fs::create_directories(kArtifacts);
    KeepFile(main, "main-edited.res");

    // Every German text holding "datei" (without case) after the first row, replaced through
    // the Replace dialog: the notice counts them, the saved file holds none of them. The search
    // left the view at the found row: Home shows the first rows again.
    const size_t holding = QuotedHolding(Slurp(main), "datei");
    ASSERT_GT(holding, 2u);
    harness::PostKey(sheet, VK_HOME);
    Sleep(300);
    ASSERT_EQ(QuotedHolding("\"" + RowText(editor, sheet, 1) + "\"", "datei"), 0u);
    ASSERT_TRUE(ContextEntry(run.Process(), run.Window(), sheet, 4, 1, "Replace"));
    HWND replace = mainwin::WaitForShownPopup(run.Process().pid, "Replace");
    ASSERT_NE(replace, nullptr);
    const std::vector<HWND> edits = Ordered(replace, "Edit", true);
    ASSERT_EQ(edits.size(), 2u);
    SendMessageA(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("datei"));
    SendMessageA(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Dokument"));
    HWND contains = harness::VisibleWithText(replace, "Button", "contains it");
    ASSERT_NE(contains, nullptr);
    harness::MouseClickCentre(contains);
    ASSERT_TRUE(
        WaitUntil([&] { return SendMessageA(contains, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 3000));
    Keep(replace, "resedit-replace");
    ASSERT_TRUE(PressButton(replace, "Replace all"));
    EXPECT_EQ(AnswerNotice(run.Process()), std::to_string(holding) + " texts replaced.");
    PressButton(replace, "Close");
    const std::string edited = Slurp(main);
    ASSERT_TRUE(PressButton(editor, "Save all"));
    ASSERT_TRUE(WaitUntil([&] { return Slurp(main) != edited; }, 60000));
    Sleep(500);
    KeepFile(main, "main-replaced.res");
    EXPECT_EQ(QuotedHolding(Slurp(main), "datei"), 0u);
    EXPECT_EQ(QuotedHolding(Slurp(main), "dokument"), holding);
    EXPECT_EQ(TextIn(Slurp(main), "FileMenu", "german"), "&Dokument");

    // A translator's German texts of the standard package imported into its file: the current
    // texts kept for the first two differing rows (Bold, Italic), the imported ones taken for
    // the rest and the new keys; saved, the file differs from before by exactly these.
    const fs::path zr = run.Home() / "std" / "res" / "common" / "zr.res";
    const std::string before = Slurp(zr);
    KeepFile(zr, "zr-before-import.res");
    const fs::path translator =
        fs::path(ZR_E2E_SOURCE) / "../ui/popup/editres/data/translator-zr.res";
    KeepFile(translator, "translator-zr.res");
    ASSERT_TRUE(ChooseEnding(files, "std/res/common/zr.res"))
        << ::testing::PrintToString(ComboItems(files));
    Sleep(500);
    ASSERT_TRUE(PressButton(editor, "Import differences..."));
    HWND open = harness::WaitForDialogWithButton(run.Process(), "&Open", 15000);
    ASSERT_NE(open, nullptr) << "no file dialog for the import";
    std::vector<HWND> names = harness::Descendants(open, "Edit");
    ASSERT_FALSE(names.empty());
    const std::string path =
        harness::ToWinPath(fs::absolute(translator).lexically_normal().string());
    SendMessageA(names.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ASSERT_TRUE(harness::ClickDialogButton(open, "&Open"));
    HWND diff = mainwin::WaitForShownPopup(run.Process().pid, "Import differences", 15000);
    ASSERT_NE(diff, nullptr) << "no import of differences for " << path;
    HWND diffSheet = harness::FindChild(diff, "zr-sheet");
    ASSERT_NE(diffSheet, nullptr);
    Keep(diff, "resedit-import");
    // The texts show their letters, not the file's escapes ("R\344ume").
    wchar_t cells[8000] = {};
    SendMessageW(diffSheet, WM_GETTEXT, WPARAM(std::size(cells)), reinterpret_cast<LPARAM>(cells));
    EXPECT_NE(std::wstring(cells).find(L"\tR\u00e4ume\tR\u00e4ume und Bereiche\t"),
              std::wstring::npos)
        << Narrow(cells);
    // The current text's column (third), rows 1 and 2.
    for (int row : {1, 2}) {
        harness::PostClick(diffSheet, 371, row * 20 + 10);
        Sleep(300);
    }
    Keep(diff, "resedit-import-chosen");
    ASSERT_TRUE(PressButton(diff, "Ok"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(diff); }, 10000));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return IsWindowEnabled(harness::VisibleWithText(editor, "Button", "Save all")) != FALSE;
        },
        10000));
    ASSERT_TRUE(PressButton(editor, "Save all"));
    ASSERT_TRUE(WaitUntil([&] { return Slurp(zr) != before; }, 60000))
        << "the import was not saved";
    Sleep(500);
    KeepFile(zr, "zr-imported.res");
    EXPECT_EQ(TextIn(Slurp(zr), "Bold", "german"), "Fett");
    EXPECT_EQ(TextIn(Slurp(zr), "RoomLev2", "german"), "Fachabteilung");

    // The translator's work list of what Swedish still lacks, with German beside it: the texts
    // the import brought among them.
    ASSERT_TRUE(SaveWorkList(run.Process(), editor, "Swedish", kArtifacts / "docrs-swedish.txt"));
    EXPECT_EQ(
        Slurp(kArtifacts / "docrs-swedish.txt").rfind("\nDocRs: Missing language: swedish\n", 0),
        0u);

    // An unsaved edit at Close: Cancel keeps the window, No drops the edit.
    ASSERT_TRUE(ChooseEnding(files, "res/draw/main.res"));
    Sleep(500);
    const std::string saved = Slurp(main);
    RowText(editor, sheet, 1);  // the first row selected
    const Fields again = FieldsOf(editor);
    SendMessageA(again.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Not to be kept"));
    ASSERT_TRUE(PressButton(editor, "Ok"));
    Sleep(500);
    ASSERT_TRUE(PressButton(editor, "Close"));
    EXPECT_EQ(Answer(run.Process(), "Cancel"),
              "The resource texts have changed. Save them before closing?");
    Sleep(500);
    EXPECT_TRUE(IsWindowVisible(editor)) << "Cancel closed the editor";
    ASSERT_TRUE(PressButton(editor, "Close"));
    EXPECT_EQ(Answer(run.Process(), "No"),
              "The resource texts have changed. Save them before closing?");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(editor); }, 5000));
    EXPECT_EQ(Slurp(main), saved) << "the dropped edit was written";
    // Opened again for the new language.
    editor = run.OpenEditor(kEnglish);
    ASSERT_NE(editor, nullptr);
    tree = harness::FindChild(editor, "SysTreeView32");
    ASSERT_NE(tree, nullptr);

    // The translator's German file copied into the standard package's file as English: the
    // differing English texts are listed and all taken with Ok; German keeps its own.
    ASSERT_TRUE(PressButton(editor, "Copy file as language..."));
    HWND copy = mainwin::WaitForShownPopup(run.Process().pid, "Copy file as language...");
    ASSERT_NE(copy, nullptr);
    std::vector<HWND> lists = harness::VisibleDescendants(copy, "ComboBox");
    ASSERT_EQ(lists.size(), 3u);
    std::sort(lists.begin(), lists.end(), [](HWND a, HWND b) {
        RECT ra {}, rb {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return std::make_pair(ra.top / 10, ra.left) < std::make_pair(rb.top / 10, rb.left);
    });
    ASSERT_TRUE(ChooseEnding(lists[0], "std/res/common/zr.res"))
        << ::testing::PrintToString(ComboItems(lists[0]));
    HWND source = harness::FindChild(copy, "Edit");
    ASSERT_NE(source, nullptr);
    SendMessageA(source, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ASSERT_TRUE(ChooseEnding(lists[1], "German")) << ::testing::PrintToString(ComboItems(lists[1]));
    ASSERT_TRUE(ChooseEnding(lists[2], "English (US)"))
        << ::testing::PrintToString(ComboItems(lists[2]));
    Keep(copy, "resedit-copy-as-language");
    const std::string beforeCopy = Slurp(zr);
    ASSERT_TRUE(PressButton(copy, "Ok"));
    HWND copied = mainwin::WaitForShownPopup(run.Process().pid, "Import differences", 15000);
    ASSERT_NE(copied, nullptr) << "no differences listed for the copy";
    Keep(copied, "resedit-copy-differences");
    ASSERT_TRUE(PressButton(copied, "Ok"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(copied) && !IsWindowVisible(copy); }));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return IsWindowEnabled(harness::VisibleWithText(editor, "Button", "Save all")) != FALSE;
        },
        10000));
    ASSERT_TRUE(PressButton(editor, "Save all"));
    ASSERT_TRUE(WaitUntil([&] { return Slurp(zr) != beforeCopy; }, 60000))
        << "the copy was not saved";
    Sleep(500);
    KeepFile(zr, "zr-copied-english.res");
    EXPECT_EQ(TextIn(Slurp(zr), "Bold", "default"), "Fettdruck");
    EXPECT_EQ(TextIn(Slurp(zr), "PositionLabel", "default"), "R\\344ume und Bereiche");
    EXPECT_EQ(TextIn(Slurp(zr), "Bold", "german"), "Fett");

    // Swiss below German, from the tree's selected parent.
    ASSERT_TRUE(SelectItem(tree, "German"));
    HWND add = harness::VisibleWithText(editor, "Button", "New language...");
    ASSERT_TRUE(WaitUntil([&] { return add && IsWindowEnabled(add); }, 5000));
    ASSERT_TRUE(PressButton(editor, "New language..."));
    HWND dialog = mainwin::WaitForShownPopup(run.Process().pid, "New language");
    ASSERT_NE(dialog, nullptr);
    HWND name = harness::FindChild(dialog, "Edit");
    ASSERT_NE(name, nullptr);
    // Names typed as a user types them that no language may bear: each refused with its
    // reason, nothing cut short or made.
    const struct {
        std::string typed, notice;
    } refused[] = {
        {std::string(40, 'q'), "\"" + std::string(40, 'q') +
                                   "\" is too long for a language name: a name holds at most 32 "
                                   "letters."},
        {"con", "\"con\" cannot name a language: Windows keeps the name for a device."},
        {"GERMAN", "The language GERMAN exists already."},
    };
    for (const auto& r : refused) {
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        harness::PostText(name, r.typed);
        ASSERT_TRUE(WaitUntil([&] { return harness::FieldText(name) == r.typed; }, 5000))
            << harness::FieldText(name);
        ASSERT_TRUE(PressButton(dialog, "Apply"));
        EXPECT_EQ(AnswerNotice(run.Process()), r.notice);
    }
    EXPECT_FALSE(fs::exists(run.Home() / "zrdat" / "language" / std::string(32, 'q')));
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
    KeepFile(common, "common-swiss.res");
    // The reload built the editor again, ready for use.
    // The editor from before the reload stands until the rebuild replaces it.
    const HWND stale = editor;
    ASSERT_TRUE(WaitUntil(
        [&] {
            editor = mainwin::WaitForShownPopup(run.Process().pid, kEnglish.title, 1000);
            return editor && editor != stale && IsWindow(stale) == FALSE;
        },
        20000))
        << "no editor after the reload";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(editor) != FALSE; }, 5000))
        << "the editor is disabled after the reload";

    // The translator's German file copied into the standard package's file as the new Swiss:
    // Swiss has no texts of its own yet, so nothing differs and the copy is merged at once;
    // ticked, Swiss shows its rows, and saved, the file holds them.
    {
        ASSERT_TRUE(PressButton(editor, "Copy file as language..."));
        HWND copy = mainwin::WaitForShownPopup(run.Process().pid, "Copy file as language...");
        ASSERT_NE(copy, nullptr) << "no copy dialog after the reload";
        std::vector<HWND> lists = harness::VisibleDescendants(copy, "ComboBox");
        ASSERT_EQ(lists.size(), 3u);
        std::sort(lists.begin(), lists.end(), [](HWND a, HWND b) {
            RECT ra {}, rb {};
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return std::make_pair(ra.top / 10, ra.left) < std::make_pair(rb.top / 10, rb.left);
        });
        ASSERT_TRUE(ChooseEnding(lists[0], "std/res/common/zr.res"))
            << ::testing::PrintToString(ComboItems(lists[0]));
        HWND source = harness::FindChild(copy, "Edit");
        ASSERT_NE(source, nullptr);
        SendMessageA(source, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ASSERT_TRUE(ChooseEnding(lists[1], "German"))
            << ::testing::PrintToString(ComboItems(lists[1]));
        ASSERT_TRUE(ChooseEnding(lists[2], "swiss"))
            << ::testing::PrintToString(ComboItems(lists[2]));
        Keep(copy, "resedit-copy-as-swiss");
        const std::string beforeSwiss = Slurp(zr);
        ASSERT_TRUE(PressButton(copy, "Ok"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(copy); }));
        HWND rebuilt = harness::FindChild(editor, "zr-sheet");
        ASSERT_NE(rebuilt, nullptr);
        ASSERT_TRUE(Tick(harness::FindChild(editor, "SysTreeView32"), "swiss"));
        ASSERT_TRUE(PressButton(editor, "Show ticked"));
        wchar_t rows[20000] = {};
        EXPECT_TRUE(WaitUntil([&] {
            SendMessageW(rebuilt, WM_GETTEXT, WPARAM(std::size(rows)),
                         reinterpret_cast<LPARAM>(rows));
            return std::wstring(rows).find(L"Fachabteilung") != std::wstring::npos;
        })) << Narrow(rows);
        Keep(editor, "resedit-copied-swiss");
        ASSERT_TRUE(PressButton(editor, "Save all"));
        ASSERT_TRUE(WaitUntil([&] { return Slurp(zr) != beforeSwiss; }, 60000))
            << "the copy into Swiss was not saved";
        Sleep(500);
        KeepFile(zr, "zr-copied-swiss.res");
        EXPECT_EQ(TextIn(Slurp(zr), "RoomLev2", "swiss"), "Fachabteilung");
        EXPECT_EQ(TextIn(Slurp(zr), "Bold", "swiss"), "Fettdruck");
        EXPECT_EQ(TextIn(Slurp(zr), "Bold", "german"), "Fett");
    }
    // What Swiss still lacks, with German beside it (read back by check_e2e.py).
    ASSERT_TRUE(SaveWorkList(run.Process(), editor, "swiss", kArtifacts / "docrs-swiss.txt"));
    EXPECT_EQ(Slurp(kArtifacts / "docrs-swiss.txt").rfind("\nDocRs: Missing language: swiss\n", 0),
              0u);

    // After the reload the control panel offers it, last after English (US) and German; chosen
    // and applied, it is the user's language.
    HWND languages = nullptr;
    HWND panel = run.OpenControlPanel('F', "&Control Panel...", "Control panel", &languages);
    ASSERT_TRUE(panel && languages) << "no control panel with a language list after the reload";
    ASSERT_EQ(SendMessageA(languages, CB_GETCOUNT, 0, 0), 3);
    for (int i = 0; i < 20 && SendMessageA(languages, CB_GETCURSEL, 0, 0) < 2; ++i) {
        const LRESULT before = SendMessageA(languages, CB_GETCURSEL, 0, 0);
        harness::PostKey(languages, VK_DOWN);
        WaitUntil([&] { return SendMessageA(languages, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
    ASSERT_EQ(SendMessageA(languages, CB_GETCURSEL, 0, 0), 2);
    Keep(panel, "resedit-control-panel-swiss");
    HWND ok = harness::VisibleWithText(panel, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    // A click a loaded display puts at the pointer's last place is given again while the panel
    // stays open.
    ASSERT_TRUE(WaitUntil([&] {
        if (IsWindowVisible(panel)) harness::MouseClickCentre(ok);
        return WaitUntil(
            [&] {
                return run.Prefs().find(mainwin::Record("ZR", "Language", "swiss")) !=
                       std::string::npos;
            },
            3000);
    })) << run.Prefs();
    run.Stop();

    // Started again in Swiss: German's texts, the edited and the replaced ones among them, and
    // the control panel shows Swiss chosen.
    ASSERT_TRUE(run.Start(nullptr)) << run.Why();
    std::vector<std::string> entries = FileMenu(run);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "S&ystemsteuerung (bearbeitet)..."),
              entries.end())
        << ::testing::PrintToString(entries);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "E&xterne Dokumenten..."), entries.end())
        << ::testing::PrintToString(entries);
    Keep(GetDesktopWindow(), "resedit-menu-swiss");
    for (int i = 0; i < 3; ++i) Press(VK_ESCAPE);
    panel = run.OpenControlPanel('D', "S&ystemsteuerung (bearbeitet)...", "Systemsteuerung",
                                 &languages);
    ASSERT_TRUE(panel && languages) << "no control panel in Swiss";
    EXPECT_EQ(SendMessageA(languages, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(languages, CB_GETCURSEL, 0, 0), 2);
    run.Stop();

    // In German the menu shows the saved texts.
    ASSERT_TRUE(run.Start("german")) << run.Why();
    entries = FileMenu(run);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "S&ystemsteuerung (bearbeitet)..."),
              entries.end())
        << ::testing::PrintToString(entries);
    Keep(GetDesktopWindow(), "resedit-menu-german");
    for (int i = 0; i < 3; ++i) Press(VK_ESCAPE);
}

}  // namespace
