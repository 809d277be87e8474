// The resource editor's sheet without its window: rows and cells for the languages shown,
// sorting with its labels and the selection kept, the text conversions, storing into own,
// inherited and root languages, search and replace with the replacements that must not happen,
// saving (a file that cannot be replaced stays byte for byte and modified), files that did not
// read cleanly and files only the jump to a key reaches (both read-only), and the language tree.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/seq.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/sheetsearch.h"
#include "tests/support/file_tree.h"
#include "tests/ui/popup/editres/editres_fixture.h"

namespace editres_test {
namespace {

// Door is referred to by Title; OnlyGerman has no text in the root language.
const char kDoors[] = "/ZRT\n"
                      "Door :default \"Open the door\" :german \"T\\374r \\366ffnen\"\n"
                      "Title :default \"$Door now\"\n"
                      "Lines :default \"one\\ntwo\"\n"
                      "OnlyGerman :german \"Nur deutsch\"\n";

const char kWords[] = "/ZRS\n"
                      "Fruit :default \"Banana\" :german \"Banane\"\n"
                      "Pets :default \"cat cat\"\n"
                      "Greeting :default \"Hello world\"\n"
                      "Saying :default \"Say hello\"\n"
                      "Number :default \"Door 12\"\n";

class ResSheetTest : public EditResTest { };

TEST_F(ResSheetTest, RowsAndCellsForTheLanguagesShown)
{
    const std::string doors = Res("res/doors.res", kDoors);
    struct Shown {
        std::vector<std::string> languages;
        int32_t rows;
    } shown[] = {{{}, 1}, {{"default_"}, 5}, {{"default_", "german_"}, 9}};
    for (const Shown& s : shown) {
        Open(doors, s.languages);
        EXPECT_EQ(CountResSheetRows(), s.rows) << s.languages.size();
    }
    ASSERT_EQ(GetResSheetLineCount(), 4);
    const int32_t door = RowOf("Door", 0), doorDe = door + 1;
    ASSERT_EQ(door, 1);
    ResSheetCell c = GetResSheetCell(0, door);
    EXPECT_EQ(c.text, "1");
    EXPECT_EQ(c.align, 2);
    EXPECT_EQ(c.header, 1);
    EXPECT_EQ(GetResSheetCell(1, door).text, "Door");
    EXPECT_EQ(GetResSheetCell(2, door).text, GetRs("ZR", "Yes"));  // Title refers to it
    EXPECT_EQ(GetResSheetCell(2, RowOf("Title", 0)).text, "");
    EXPECT_EQ(GetResSheetCell(4, door).text, "Open the door");
    EXPECT_EQ(GetResSheetCell(4, door).readOnly, 0);
    // The second language's row leaves the resource's columns blank while sorted by file.
    for (int32_t column : {0, 1, 2}) EXPECT_EQ(GetResSheetCell(column, doorDe).hidden, 1);
    EXPECT_EQ(GetResSheetCell(6, door).hidden, 1);
    EXPECT_EQ(GetResSheetCell(3, doorDe).text, "german");
    EXPECT_EQ(GetResSheetCell(4, doorDe).text, "T\\374r \\366ffnen");  // as typed
    EXPECT_EQ(GetResSheetCell(5, doorDe).text, "T\xfcr \xf6"
                                               "ffnen");
    // German inherits: an empty own text that may be given, the parent's text resolved in German.
    const int32_t titleDe = RowOf("Title", 1);
    EXPECT_EQ(GetResSheetCell(4, titleDe).text, "");
    EXPECT_EQ(GetResSheetCell(4, titleDe).readOnly, 0);
    EXPECT_EQ(GetResSheetCell(5, titleDe).text, "T\xfcr \xf6"
                                                "ffnen now");
    // The root language without the text answers nothing: both empty and read-only.
    const int32_t only = RowOf("OnlyGerman", 0);
    EXPECT_EQ(GetResSheetCell(4, only).text, "");
    EXPECT_EQ(GetResSheetCell(4, only).readOnly, 1);
    EXPECT_EQ(GetResSheetCell(5, only).text, "");
    // A newline shows as backslash and n.
    EXPECT_EQ(GetResSheetCell(5, RowOf("Lines", 0)).text, "one\\ntwo");
    EXPECT_EQ(GetResSheetToolTip(2, door),
              std::string(GetRs("ZR", "EditResRefByLabel")) + "\n ZRTTitle");
    EXPECT_EQ(GetResSheetCell(0, 0).text, GetRs("ZR", "EditResCol0Label"));
    EXPECT_EQ(GetResSheetCell(0, 0).header, 1);
}

TEST_F(ResSheetTest, SortingKeepsTheSelectedRowAndLabelsTheDirection)
{
    Open(Res("res/words.res", kWords), {"default_", "german_"});
    // Column 0 is the sort column from the start: its first click sorts it descending.
    SortResSheet(0);
    EXPECT_EQ(GetResSheetColumnLabel(0), GetRs("ZR", "EditResCol0LabelUp"));
    // The German row of Number comes first, its resource's columns blank.
    EXPECT_EQ(GetResSheetCell(1, 1).hidden, 1);
    EXPECT_EQ(GetResSheetCell(1, 2).text, "Number");
    // The selection follows its row.
    Selected() = RowOf("Pets", 1);
    ASSERT_GT(Selected(), 0);
    SortResSheet(4);
    EXPECT_EQ(GetResSheetColumnLabel(4), GetRs("ZR", "EditResCol4LabelDown"));
    EXPECT_EQ(GetResSheetColumnLabel(0), GetRs("ZR", "EditResCol0Label"));
    EXPECT_EQ(Selected(), RowOf("Pets", 1));
    // Own texts in byte order of "text_line_language": the inherited empty ones ("_2_1" ...)
    // between capitals and small letters.
    const std::vector<std::string> ascending = Column(4);
    EXPECT_EQ(ascending, (std::vector<std::string> {"Banana", "Banane", "Door 12", "Hello world",
                                                    "Say hello", "", "", "", "", "cat cat"}));
    EXPECT_EQ(GetResSheetCell(1, 1).hidden, 0) << "sorted by a text, every row shows its id";
    SortResSheet(4);
    EXPECT_EQ(GetResSheetColumnLabel(4), GetRs("ZR", "EditResCol4LabelUp"));
    EXPECT_EQ(Column(4), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
    SortResSheet(2);  // not sortable
    EXPECT_EQ(GetResSheetSortColumn(), 4);
    // Without a selection none is made.
    Selected() = -1;
    SortResSheet(1);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(GetResSheetCell(1, 1).text, "Fruit");
}

TEST(ResSheetText, Conversions)
{
    struct Case {
        const char* in;
        const char* newlines;
        const char* quotes;
    } cases[] = {
        {"", "", ""},
        {"a\nb\n", "a\\nb\\n", "a\nb\n"},
        {"say \"hi\"", "say \"hi\"", "say \\\"hi\\\""},
        {"\"at the start", "\"at the start", "\\\"at the start"},
        {"kept \\\" as typed", "kept \\\" as typed", "kept \\\" as typed"},
        // A final backslash would escape the closing quote; an escaped backslash is no escape.
        {"C:\\", "C:\\", "C:\\\\"},
        {"a\\\\\"b", "a\\\\\"b", "a\\\\\\\"b"},
        {"\\\\", "\\\\", "\\\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeResNewlines(c.in), c.newlines) << c.in;
        EXPECT_EQ(EscapeResQuotes(c.in), c.quotes) << c.in;
    }
    EXPECT_EQ(EscapeResQuotes(std::string(30000, 'x')).size(), size_t(kResSheetTextSize - 1));
}

TEST_F(ResSheetTest, StoringIntoOwnInheritedAndRootLanguages)
{
    const std::string doors = Res("res/doors.res", kDoors);
    Open(doors, {"default_", "german_"});
    struct Store {
        const char* id;
        int32_t language;
        const char* typed;
        const char* stored;
    } stores[] = {
        {"Door", 1, "T\xfcr \"zu\"", "T\xfcr \\\"zu\\\""},  // own
        {"Title", 1, "Jetzt C:\\", "Jetzt C:\\\\"},         // inherited: gets its own
        {"Door", 0, "Close the door", "Close the door"},    // root
    };
    for (const Store& s : stores) {
        const int32_t row = RowOf(s.id, s.language);
        Selected() = row;
        EXPECT_EQ(SetResSheetText(4, row, s.typed), 1) << s.id;
        EXPECT_EQ(GetResSheetCell(4, row).text, s.stored) << s.id;
        EXPECT_EQ(Selected(), -1) << "storing clears the selection";
    }
    EXPECT_EQ(IsResSheetModified(), 1);
    EXPECT_EQ(SetResSheetText(4, 0, "header"), 0);
    ASSERT_EQ(SaveAllResSheet(), 1);
    EXPECT_EQ(IsResSheetModified(), 0);
    KeepForReader(doors, "stored.res");
    // Read again, the file has the texts as stored and everything else as it was.
    ResDb* again = NewResDb();
    ASSERT_EQ(LoadResFileIntoDb(again, doors.c_str(), doors.c_str(), 0), 1);
    EXPECT_TRUE(again->readFaults.empty());
    auto text = [&](const char* key, const char* language) {
        const ResInfo* info = GetSomeResInfo(GetResDataFromAllResData(again, key, "", 0));
        const int32_t id = LangArchId(again, language, "");
        return info && info->langs.count(id) ? info->langs.at(id).rbegin()->second : "-";
    };
    EXPECT_EQ(text("ZRTDoor", "german"), "T\xfcr \\\"zu\\\"");
    EXPECT_EQ(text("ZRTTitle", "german"), "Jetzt C:\\\\");
    EXPECT_EQ(text("ZRTDoor", "default"), "Close the door");
    EXPECT_EQ(text("ZRTLines", "default"), "one\\ntwo");
    EXPECT_EQ(text("ZRTOnlyGerman", "german"), "Nur deutsch");
    FreeResDb(again);

    // A language the opener withholds is never editable.
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    strseq* locked = NewStrSeq(1);
    AppendStrSeq(locked, "german");
    PutPopupArg(args, "nonEditLangs", locked);
    PutPopupCaller("ZR", "EditRes", &NoReturn, args);
    ReadEditResArgs();
    SetResSheetFile(FileId(doors));
    SetResSheetLanguages({"default_", "german_"});
    const int32_t german = RowOf("Door", 1);
    EXPECT_EQ(GetResSheetCell(4, german).readOnly, 1);
    EXPECT_EQ(SetResSheetText(4, german, "nein"), 0);
    EXPECT_EQ(IsResSheetModified(), 0);
    CancelPopup("ZR", "EditRes");
    DeleteStrSeq(locked);
}

TEST_F(ResSheetTest, SearchAndReplace)
{
    const std::string words = Res("res/words.res", kWords);
    auto reopen = [&] {
        Open(words, {"default_", "german_"});
        Selected() = -1;
        SetResSheetContextColumn(4);
    };
    auto ownText = [&](const char* id, int32_t language) {
        return GetResSheetCell(4, RowOf(id, language)).text;
    };
    reopen();
    // Every search text ends in "_line_language": an empty text finds the first row, and the
    // suffix of line 3 and language 0 finds that row though no text holds it.
    std::optional<ResSheetRow> found = SearchResSheet("", 1, 0, 0, 0, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(Selected(), 1);
    Selected() = -1;
    found = SearchResSheet("_3_0", 1, 0, 0, 0, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(Selected(), RowOf("Greeting", 0));
    // From the beginning: "hello" starts Hello world, not Say hello.
    Selected() = -1;
    ASSERT_TRUE(SearchResSheet("hello", 1, 1, 0, 0, 0));
    EXPECT_EQ(Selected(), RowOf("Greeting", 0));
    EXPECT_FALSE(SearchResSheet("hello", 1, 1, 0, 0, 0));
    EXPECT_EQ(Selected(), RowOf("Greeting", 0)) << "a failed search keeps the selection";
    ASSERT_TRUE(SearchResSheet("hello", 1, 0, 0, 0, 0));
    EXPECT_EQ(Selected(), RowOf("Saying", 0));
    // Through all files from the last one: nothing more, the file stays.
    EXPECT_FALSE(SearchResSheet("Banana", 1, 0, 1, 0, 0));
    EXPECT_EQ(GetResSheetFile(), FileId(words));

    struct Replace {
        const char* find;
        const char* by;
        int32_t fromBeginning;
        const char* id;
        const char* after;
    } replaces[] = {
        {"a", "b", 0, "Fruit", "Bbnbnb"},  // one pass per occurrence
        {"cat", "Cats", 0, "Pets", "Cats Cats"},
        {"Say", "Tell", 1, "Saying", "Tell hello"},
        {"world", "\"all\"", 0, "Greeting", "Hello \\\"all\\\""},  // escaped as an edit is
    };
    for (const Replace& r : replaces) {
        reopen();
        EXPECT_EQ(ReplaceInResSheet(r.find, r.by, 1, r.fromBeginning, 0, 1), 1) << r.find;
        EXPECT_EQ(ownText(r.id, 0), r.after) << r.find;
        EXPECT_EQ(IsResSheetModified(), 1) << r.find;
    }
    // Finds that no own text holds (the suffix's digits and "_", an empty find) replace
    // nothing: no text is stored, no inherited language gets an empty text of its own.
    for (const char* find : {"_", "3", "_1_1", ""}) {
        reopen();
        EXPECT_EQ(ReplaceInResSheet(find, "x", 1, 0, 0, 1), 0) << find;
        EXPECT_EQ(ReplaceAllInResSheet(find, "x", 1, 0, 0), 0) << find;
        EXPECT_EQ(IsResSheetModified(), 0) << find;
        std::string ownPets;
        ASSERT_EQ(
            GetResSheetOwnText(GetResSheetFile(), 2, ResSheetLanguageId(1), &ownPets, nullptr), 1);
        EXPECT_EQ(ownPets, "") << find;
    }
    // Asked before each occurrence: yes to the first, no to the second ends the row.
    reopen();
    Answers() = {"Yes", "No"};
    EXPECT_EQ(ReplaceInResSheet("a", "b", 1, 0, 0, 0), 1);
    EXPECT_EQ(ownText("Fruit", 0), "Bbnana");
    EXPECT_EQ(Notices().size(), 2u);
    // Replace all counts rows, not occurrences, and builds its list once.
    reopen();
    EXPECT_EQ(ReplaceAllInResSheet("o", "0", 1, 0, 0), 3);
    EXPECT_EQ(ownText("Greeting", 0), "Hell0 w0rld");
    EXPECT_EQ(ownText("Number", 0), "D00r 12");
    EXPECT_EQ(ownText("Fruit", 1), "Banane");
    ASSERT_EQ(SaveAllResSheet(), 1);
    KeepForReader(words, "replaced.res");
}

TEST_F(ResSheetTest, ASaveThatCannotReplaceTheFileKeepsItAndTheEdit)
{
    const std::string doors = Res("res/doors.res", kDoors);
    const std::string before = Slurp(doors);
    Open(doors, {"default_"});
    ASSERT_EQ(SetResSheetText(4, RowOf("Door", 0), "Shut the door"), 1);
    // Another program holds the file open alone: it cannot be replaced.
    HANDLE held = CreateFileA(doors.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SaveAllResSheet(), 0);
    CloseHandle(held);
    EXPECT_EQ(Slurp(doors), before);
    EXPECT_FALSE(fs::exists(doors + ".new"));
    EXPECT_EQ(IsResSheetModified(), 1);
    EXPECT_EQ(GetResSheetFiles()[0].modified, 1);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].caption, GetRs("ZR", "Save"));
    EXPECT_NE(Notices()[0].text.find(doors), std::string::npos) << Notices()[0].text;
    // Writable again: the same edit is saved, and the compiled copies go with the old text.
    Spit(fs::path(doors).parent_path() / "doorsdefault.rso", "old copy");
    EXPECT_EQ(SaveAllResSheet(), 1);
    EXPECT_EQ(IsResSheetModified(), 0);
    EXPECT_NE(Slurp(doors).find("\"Shut the door\""), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(doors).parent_path() / "doorsdefault.rso"));
}

TEST_F(ResSheetTest, AFileThatDidNotReadCleanlyIsToldOnceAndNeverWritten)
{
    const std::string damaged =
        Res("res/damaged.res",
            "/ZRD\nGood :default \"fine\"\nBad :default \"x\"y\nLast :default \"z\"\n");
    const std::string clean = Res("res/doors.res", kDoors);
    const std::string before = Slurp(damaged);
    Open(damaged, {"default_"});
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices()[0].text.find(damaged), std::string::npos) << Notices()[0].text;
    EXPECT_NE(Notices()[0].text.find(" 3"), std::string::npos) << Notices()[0].text;
    EXPECT_EQ(GetResSheetCell(4, RowOf("Good", 0)).readOnly, 1);
    EXPECT_EQ(SetResSheetText(4, RowOf("Good", 0), "changed"), 0);
    EXPECT_EQ(MarkResSheetFileModified(FileId(damaged)), 0);
    // The clean file is edited and saved; the damaged one stays as it was.
    SetResSheetFile(FileId(clean));
    SetResSheetLanguages({"default_"});
    ASSERT_EQ(SetResSheetText(4, RowOf("Door", 0), "Shut"), 1);
    EXPECT_EQ(SaveAllResSheet(), 1);
    EXPECT_EQ(Slurp(damaged), before);
    Open(damaged, {"default_"});
    EXPECT_EQ(Notices().size(), 1u) << "told once in a run";
}

TEST_F(ResSheetTest, AFileOnlyTheJumpReachesIsReadOnly)
{
    const std::string open = Res("res/doors.res", kDoors);
    const std::string hidden = Res("res/hidden.res", "/ZRQ\nSecret :default \"kept\"\n");
    // Loaded with bit 30 only: the list withholds it outside developer mode.
    AddRsLoadedFile(hidden.c_str(), 0, 0x40000000);
    SetDeveloperMode(0, 0);
    Open(open, {"default_"});
    const std::vector<int32_t> offered = GetResSheetOfferedFiles();
    EXPECT_EQ(offered, std::vector<int32_t> {FileId(open)});
    GoToResKey("ZRQSecret");
    EXPECT_EQ(GetResSheetFile(), FileId(hidden));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(GetResSheetCell(4, 1).text, "kept");
    EXPECT_EQ(GetResSheetCell(4, 1).readOnly, 1);
    EXPECT_EQ(SetResSheetText(4, 1, "changed"), 0);
    GoToResKey("ZRQNoSuchKey");
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices()[0].text.find("ZRQNoSuchKey"), std::string::npos);
}

TEST_F(ResSheetTest, TheLanguageTreeAddsDefaultAndMissingParents)
{
    Spit(home() / "zrdat/language/swiss/inheritlang.res", "# Swiss German\n german\n");
    fs::create_directories(home() / "res/draw/icon/win32");
    ASSERT_TRUE(filetree::Copy(fs::path(ZR_SHIPPED_HOME) / "res/draw/icon/win32/treeview",
                               home() / "res/draw/icon/win32/treeview"));
    const std::string texts =
        Res("res/texts.res", "/ZRL\nHi :default \"Hi\" :german \"Hallo\" :swiss \"Gr\\374ezi\"\n");
    Open(texts, {});
    ZrWidget window = CreatePopup(nullptr, nullptr, nullptr, 1, nullptr, nullptr, 300, 300, "tree",
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    TreeViewCallbacks callbacks {};
    TreeView* tree = TreeViewCreateWithChecks(window, 0, 0, 250, 200, 0, &callbacks);
    ASSERT_NE(tree, nullptr);
    // Swiss alone is offered: default joins the list and Swiss's parent comes in once.
    LanguagePairs list {{"Swiss", "swiss"}};
    FillLanguageTreeFrom(tree, GetResSheetData(), &list);
    EXPECT_EQ(SendMessageA(tree->control, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_NE(TreeViewFindItem(tree, "/default_"), nullptr);
    EXPECT_NE(TreeViewFindItem(tree, "/default_/german_"), nullptr);
    TreeViewItem* swiss = TreeViewFindItem(tree, "/default_/german_/swiss_");
    ASSERT_NE(swiss, nullptr);
    EXPECT_EQ(GetLanguageTreePath("swiss_"), "/default_/german_/swiss_");
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().second, "german");
    // The shown languages are ticked; the ticks come back parent first.
    SetResSheetLanguages({"swiss_", "german_"});
    CheckShownLanguages(tree);
    EXPECT_STREQ(TreeViewGetItemStateImage(swiss), "checked");
    EXPECT_STREQ(TreeViewGetItemStateImage(TreeViewFindItem(tree, "/default_")), "unchecked");
    EXPECT_EQ(GatherCheckedLanguageKeys(tree), (std::vector<std::string> {"german_", "swiss_"}));
    // The selected item names the parent of a new language.
    ZrPutWidget("ZR", "EditRes", "LanguageInheritTV", tree->container);
    EXPECT_EQ(GetSelectedTreeLanguage(), "");
    TreeViewSelectItem(swiss);
    EXPECT_EQ(GetSelectedTreeLanguage(), "swiss");
    ZrRemoveWidget("ZR", "EditRes", "LanguageInheritTV");
    DestroyWindow(reinterpret_cast<HWND>(window));
}

}  // namespace
}  // namespace editres_test
