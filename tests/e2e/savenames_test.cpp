// File > Save As with the names users type: umlauts, a sharp s, spaces and dots, with and without
// the extension, in English and German, into the documents folder and a folder whose name has
// umlauts, over a file that is there (the replace question answered). Each name is written as a
// drawing of the program's kind (".zr" added to a name with a dot of its own, as to one without),
// and the window's title names it.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/e2e/mainwin.h"
#include "tests/harness/dialogs.h"

namespace savenames_e2e {

using mainwin::MainWindowRun;
using mainwin::WaitUntil;

// Paths here are the program's own (ANSI) bytes: the checks use the ANSI calls as it does.
bool IsFile(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A drawing file: the program's header starts it, and it is not empty.
std::string Head(const std::string& path)
{
    std::string head(8, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), 8);
    return in ? head : std::string();
}

std::string Documents()
{
    char folder[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, folder);
    return folder;
}

// What came of a Save As: the dialog's text typed and Save pressed, a question whether to replace
// the file answered with its Yes. Empty when the dialog went and nothing else came; else what
// the program showed.
std::string SaveAsTyped(MainWindowRun& run, const std::string& typed, char fileMenu,
                        const char* replaceYes = nullptr)
{
    run.Focus();
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        if (attempt > 0) run.CloseMenus();
        if (!run.OpenMenu(fileMenu)) continue;
        for (int i = 0; i < 3; ++i) mainwin::Press(VK_DOWN);
        mainwin::Press(VK_RETURN);
        dialog = harness::WaitForDialog(run.Process(), 15000);
    }
    if (!dialog) return "no Save As dialog";
    HWND edit = harness::FindChild(dialog, "Edit");
    if (!edit) return "the dialog has no name field";
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    if (!harness::ClickButton(dialog, "&Save")) return "no Save button";
    if (replaceYes) {
        HWND question = harness::WaitForDialogWithButton(run.Process(), replaceYes, 15000);
        if (!question)
            return "no question whether to replace the file: " + harness::Seen(run.Process().pid);
        // The program's own question names the file (the dialog's says "File").
        const std::string asked = harness::DialogStaticText(question);
        if (std::string(replaceYes) != "&Yes" &&
            asked.find(typed.substr(typed.rfind('\\') + 1)) == std::string::npos) {
            harness::ClickDialogButton(question, replaceYes);
            return "the question does not name the file: " + asked;
        }
        harness::ClickDialogButton(question, replaceYes);
    }
    std::string shown;
    WaitUntil(
        [&] {
            if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return true;
            if (HWND w = harness::WaitForDialogWithButton(run.Process(), "OK", 0))
                if (w != dialog) shown = harness::DialogStaticText(w);
            return !shown.empty();
        },
        30000);
    if (!shown.empty()) return "refused: " + shown;
    if (IsWindow(dialog) && IsWindowVisible(dialog))
        return "the dialog stayed: " + harness::Seen(run.Process().pid);
    return "";
}

struct Case {
    std::string typed;  // in the dialog's name field (a whole path, or a name in its folder)
    std::string file;   // the file that must be written
    std::string title;  // what the window's title shows of it
};

struct Language {
    std::string prefs;
    char fileMenu;
    const char* tag;
    const char* yes;  // the program's own question's
};

void SaveAll(const Language& l)
{
    const std::string id = mainwin::RunName();
    const std::string docs = Documents();
    ASSERT_FALSE(docs.empty());
    MainWindowRun run(l.prefs);
    ASSERT_TRUE(run.Ready());
    const std::string umlauts = run.Sandbox().Dir() +
                                "\\K\xfc"
                                "chen Pl\xe4ne " +
                                l.tag;
    ASSERT_TRUE(CreateDirectoryA(umlauts.c_str(), nullptr));
    const std::string kueche = "K\xfc"
                               "che M\xfcller";
    const std::string street = id + " Stra\xdf"
                                    "e 5";
    const std::string dotted = "Gr\xfc\xdf"
                               "e.Entwurf";
    // A new user's dialog opens in the documents folder: bare names go there.
    const std::vector<Case> cases = {
        {id + " " + kueche, docs + "\\" + id + " " + kueche + ".zr", id + " " + kueche},
        {street + ".zr", docs + "\\" + street + ".zr", street},
        {umlauts + "\\" + kueche, umlauts + "\\" + kueche + ".zr", kueche},
        {umlauts + "\\Plan v1.2", umlauts + "\\Plan v1.2.zr", "Plan v1.2"},
        {umlauts + "\\" + dotted, umlauts + "\\" + dotted + ".zr", dotted},
        {umlauts + "\\\xc4rger \xd6l.ZR", umlauts + "\\\xc4rger \xd6l.ZR", "\xc4rger \xd6l"},
    };
    // The documents folder is the prefix's: what the run wrote there goes, whatever fails.
    struct Removed {
        const std::vector<Case>& cases;
        ~Removed()
        {
            for (const Case& c : cases)
                for (const std::string& f : {c.file, c.file + "~"}) DeleteFileA(f.c_str());
        }
    } removed {cases};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SaveAsTyped(run, c.typed, l.fileMenu), "");
        EXPECT_TRUE(WaitUntil([&] { return IsFile(c.file); }, 20000)) << c.file << " not written";
        EXPECT_FALSE(Head(c.file).empty()) << c.file;
        EXPECT_EQ(Head(c.file), Head(cases[0].file)) << c.file << " is not a drawing";
        EXPECT_TRUE(harness::WaitForText(run.Window(), c.title, 10000))
            << harness::WindowText(run.Window());
        const std::string asTyped =
            c.typed.find(':') != std::string::npos ? c.typed : docs + "\\" + c.typed;
        if (asTyped != c.file) {
            EXPECT_FALSE(IsFile(asTyped)) << "written under the name as typed";
        }
    }
    // Names that are there: the dialog asks about the one typed with its extension, the program
    // about the one it completed; Yes replaces the file.
    for (size_t i : {size_t(2), size_t(4)}) {
        SCOPED_TRACE(cases[i].typed + " again");
        EXPECT_EQ(SaveAsTyped(run, cases[i].typed, l.fileMenu, i == 2 ? "&Yes" : l.yes), "");
        // Replaced: the file that was there is kept as its backup.
        EXPECT_TRUE(WaitUntil([&] { return IsFile(cases[i].file + "~"); }, 20000));
        EXPECT_TRUE(IsFile(cases[i].file));
        EXPECT_TRUE(harness::WaitForText(run.Window(), cases[i].title, 10000));
    }
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

TEST(SaveAsNamesE2E, NamesWithUmlautsSpacesAndDotsAreSavedInEnglish)
{
    SaveAll({"", 'F', "en", "Yes"});
}

TEST(SaveAsNamesE2E, NamesWithUmlautsSpacesAndDotsAreSavedInGerman)
{
    SaveAll({mainwin::Record("ZR", "Language", "german"), 'D', "de", "Ja"});
}

}  // namespace savenames_e2e
