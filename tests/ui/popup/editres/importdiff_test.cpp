// The import of a translator's file into the standard package's texts: the differing texts
// listed, chosen by a column's title and by rows, merged with Ok, Apply (twice) or dropped with
// Cancel; the sheet at heights below one row; a file copied as another language; a damaged file
// refused with its line. And the export of missing translations against golden work lists.
#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resdoc.h"
#include "kernel/ui/popup/editres/docrs.h"
#include "kernel/ui/popup/editres/importdiff.h"
#include "kernel/ui/popup/editrespopup.h"
#include "tests/ui/popup/editres/editres_fixture.h"

namespace editres_test {
namespace {

// The import receives its callbacks as plain addresses that carry no state, so the counts live at
// namespace scope and SetUp clears them.
int gUnlocks = 0, gReloads = 0;
void CountUnlock() { ++gUnlocks; }
void CountReload() { ++gReloads; }

const fs::path kData = ZR_EDITRES_DATA;

class ImportTest : public EditResTest {
protected:
    void SetUp() override
    {
        EditResTest::SetUp();
        gUnlocks = gReloads = 0;
        // The import reaches its editor through the arguments of the EditRes call, so these must
        // be registered before a test starts an import. The casts to void* drop the type: the
        // functions must keep the signature the import calls them with.
        PopupCallArgs* args = NewPopupCallArgs(nullptr);
        PutPopupArg(args, "unLockFn", reinterpret_cast<void*>(&CountUnlock));
        PutPopupArg(args, "reloadAfterImport", reinterpret_cast<void*>(&CountReload));
        PutPopupCaller("ZR", "EditRes", &NoReturn, args);
        // The editor works on a copy inside the temporary home, so saving the sheet leaves the
        // shipped file as it is.
        zr_ = Res("std/res/common/zr.res",
                  Slurp(fs::path(ZR_SHIPPED_HOME) / "std/res/common/zr.res"));
        Open(zr_, {"default_", "german_"});
        translator_ = (dir() / "translator.res").string();
        // Copied because the damaged-file test overwrites it, which must not touch the test data.
        fs::copy_file(kData / "translator-zr.res", translator_);
    }
    void TearDown() override
    {
        // A test may end with the import window still open; it is destroyed before the base class
        // frees the tables and calls.
        if (ZrWidget window = ZrGetWidgetExact("ZR", "ImportDiff", "Window"))
            DestroyWindow(reinterpret_cast<HWND>(window));
        EditResTest::TearDown();
    }
    // Gives the stored German text, with escapes as written in the file, or "-" when the key or
    // its German text is missing.
    std::string German(const char* key) const
    {
        ResDb* db = GetResSheetData();
        const ResInfo* info = GetSomeResInfo(GetResDataFromAllResData(db, key, "", 0));
        const int32_t id = LangArchId(db, "german", "");
        // The count comes first because at() throws for a language that has no entry. Of several
        // entries under the language, the last in order is taken.
        return info && info->langs.count(id) ? info->langs.at(id).rbegin()->second : "-";
    }
    static std::vector<std::string> RowKeys()
    {
        std::vector<std::string> keys;
        for (const ImportDiffRow& row : GetImportDiffRows()) keys.push_back(row.key);
        return keys;
    }
    std::string zr_, translator_;
};

// The comparison includes the order. Sheet row 0 holds the titles, so the entry at index i is
// shown in row i + 1: StdCommonRoomLev1 at index 6 is row 7.
const std::vector<std::string> kDiffering = {"StdCommonBold",
                                             "StdCommonItalic",
                                             "StdCommonLevelToolboxLabel",
                                             "StdCommonPositionLabel",
                                             "StdCommonPrintDrawingLabel",
                                             "StdCommonPrintMaterialListLabel",
                                             "StdCommonRoomLev1",
                                             "StdCommonRoomLev2",
                                             "StdCommonRoomLev3",
                                             "StdCommonWarningTitle"};

TEST_F(ImportTest, AColumnsTitleThenOneRowKeepsThatRowsCurrentText)
{
    ImportIntoResSheet(translator_.c_str());
    ASSERT_TRUE(IsPopupCalled("ZR", "ImportDiff"));
    EXPECT_EQ(RowKeys(), kDiffering);
    // Arguments are column, then row. Column 2 shows the current German text and column 3 the
    // imported one.
    EXPECT_EQ(ImportDiffCellText(0, 1), "Bold");
    EXPECT_EQ(ImportDiffCellText(2, 1), "Fett");
    EXPECT_EQ(ImportDiffCellText(3, 1), "Fettdruck");
    // Letters beyond ASCII show as the letters, not as the file's escapes.
    EXPECT_EQ(ImportDiffCellText(2, 4), "R\xe4ume");
    EXPECT_EQ(ImportDiffCellText(3, 4), "R\xe4ume und Bereiche");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the f
    // of "fts" would become part of the number.
    EXPECT_EQ(ImportDiffCellText(3, 7), "Gesch\xe4"
                                        "ftsbereich");
    // A click in row 0 chooses that column for every row. The next click then changes one row
    // back, so the order of the two matters.
    ImportDiffClick(3, 0);
    ImportDiffClick(2, 7);  // RoomLev1
    // Choice 1 keeps the current text and 2 takes the imported one.
    for (size_t i = 0; i < GetImportDiffRows().size(); ++i)
        EXPECT_EQ(GetImportDiffRows()[i].choice, i == 6 ? 1 : 2) << i;
    OkImportDiff();
    EXPECT_EQ(German("StdCommonRoomLev1"), "Bereich");
    EXPECT_EQ(German("StdCommonRoomLev2"), "Fachabteilung");
    EXPECT_EQ(German("StdCommonBold"), "Fettdruck");
    EXPECT_EQ(German("StdCommonRoomLev5"), "Platz");  // a key only the import has
    EXPECT_EQ(gUnlocks, 1);
    EXPECT_EQ(gReloads, 1);
    EXPECT_FALSE(IsPopupCalled("ZR", "ImportDiff")) << "the call and its database are gone";
    EXPECT_EQ(IsResSheetModified(), 1);
    // The copy for the reader is taken from disk, so the merged texts have to be saved first.
    ASSERT_EQ(SaveAllResSheet(), 1);
    KeepForReader(zr_, "imported-zr.res");
}

TEST_F(ImportTest, OkWithoutAClickTakesEveryImportedText)
{
    ImportIntoResSheet(translator_.c_str());
    // Without any click the imported side is already chosen for the differing texts.
    OkImportDiff();
    for (const char* key : {"StdCommonRoomLev1", "StdCommonWarningTitle"})
        EXPECT_NE(German(key), "-") << key;
    // The database keeps the octal escape: 344 is 3*64 + 4*8 + 4 = 228, or hex e4, the letter the
    // sheet shows decoded in the first test.
    EXPECT_EQ(German("StdCommonRoomLev1"), "Gesch\\344ftsbereich");
    EXPECT_EQ(German("StdCommonWarningTitle"), "Achtung");
}

TEST_F(ImportTest, CancelLeavesTheDatabaseAndApplyTwiceMergesOnce)
{
    ImportIntoResSheet(translator_.c_str());
    CancelImportDiff();
    EXPECT_EQ(German("StdCommonBold"), "Fett");
    EXPECT_EQ(German("StdCommonRoomLev5"), "-");
    // Cancel releases the editor's lock as Ok does, but asks for no reload because nothing was
    // merged.
    EXPECT_EQ(gUnlocks, 1);
    EXPECT_EQ(gReloads, 0);
    EXPECT_EQ(IsResSheetModified(), 0);
    EXPECT_FALSE(IsPopupCalled("ZR", "ImportDiff"));

    // A second import can start here because Cancel ended the first call.
    ImportIntoResSheet(translator_.c_str());
    ImportDiffClick(2, 0);  // keep every current text
    EXPECT_EQ(ApplyImportDiff(), 1);
    // The first Apply empties the rows, so the second finds nothing to merge, returns 0 and asks
    // for no further reload.
    EXPECT_EQ(ApplyImportDiff(), 0);
    EXPECT_EQ(gReloads, 1);
    EXPECT_TRUE(GetImportDiffRows().empty());
    EXPECT_EQ(German("StdCommonBold"), "Fett");
    // RoomLev4 is not among the differing rows, so choosing the current column has no say over it.
    EXPECT_EQ(German("StdCommonRoomLev4"), "Zone");
    // Apply leaves the import open, so it still has to be closed.
    CancelImportDiff();
}

TEST_F(ImportTest, TheSheetKeepsOneRowAtAnyHeight)
{
    ImportIntoResSheet(translator_.c_str());
    ZrWidget window = ZrGetWidgetExact("ZR", "ImportDiff", "Window");
    ZrWidget sheet = ZrGetWidgetExact("ZR", "ImportDiff", "DiffInfo");
    ZrWidget ok = ZrGetWidgetExact("ZR", "ImportDiff", "OkBTN");
    ASSERT_NE(sheet, nullptr);
    // The smallest height that fits one row: the button, 100 pixels for the rest and 18 for the
    // row. With a button 24 pixels high that would be 142.
    const int oneRow = ZrGetWidgetHeight(ok) + 100 + 18;
    ResizeImportDiff(window, 600, oneRow);
    const int height = ZrGetWidgetHeight(sheet);
    // One pixel too few, zero and a negative height must all leave the sheet at its one-row
    // height.
    for (int tiny : {oneRow - 1, 10, 0, -50}) {
        ResizeImportDiff(window, 600, tiny);
        EXPECT_EQ(ZrGetWidgetHeight(sheet), height) << tiny;
    }
    ResizeImportDiff(window, 600, oneRow + 18 * 4);
    // Above the minimum the sheet takes all the added height: four rows of 18 make 72 pixels.
    EXPECT_EQ(ZrGetWidgetHeight(sheet), height + 18 * 4);
    CancelImportDiff();
}

TEST_F(ImportTest, CopiedAsAnotherLanguage)
{
    // The file's German texts are stored under Swiss, so "Fettdruck" arrives there while the
    // German "Fett" stays.
    ImportIntoResSheetAs(translator_.c_str(), "german", "swiss");
    // Swiss has no texts yet: nothing differs and the merge is done at once.
    EXPECT_FALSE(IsPopupCalled("ZR", "ImportDiff"));
    ResDb* db = GetResSheetData();
    const int32_t swiss = LangArchId(db, "swiss", "");
    // The id is negative for a language the database does not know, so this proves that the import
    // added it.
    ASSERT_GE(swiss, 0);
    const ResInfo* bold = GetSomeResInfo(GetResDataFromAllResData(db, "StdCommonBold", "", 0));
    ASSERT_TRUE(bold->langs.count(swiss));
    EXPECT_EQ(bold->langs.at(swiss).rbegin()->second, "Fettdruck");
    EXPECT_EQ(German("StdCommonBold"), "Fett");
    // The lock is released even though no window was opened.
    EXPECT_EQ(gUnlocks, 1);
}

TEST_F(ImportTest, ADamagedFileIsRefusedWithItsLine)
{
    Spit(translator_, "/StdCommon\nBold :german \"Fett\nItalic :german \"x\"y\n");
    ImportIntoResSheet(translator_.c_str());
    EXPECT_FALSE(IsPopupCalled("ZR", "ImportDiff"));
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices()[0].text.find(translator_), std::string::npos) << Notices()[0].text;
    EXPECT_NE(Notices()[0].text.find("line 3"), std::string::npos) << Notices()[0].text;
    EXPECT_EQ(German("StdCommonBold"), "Fett");
    EXPECT_EQ(IsResSheetModified(), 0);
    // A refused import must release the lock too, or the editor would stay locked with no window
    // to close.
    EXPECT_EQ(gUnlocks, 1);
}

// ---- The export of missing translations ----

const char kDoc[] = "/ZRX\n"
                    "Door :default \"Open the door\" :german \"T\\374r \\366ffnen\"\n"
                    "Size :default \"mm\"\n"
                    "Pair :default \"$Door $Door\"\n"
                    "Width :default \"Width 1200 mm\"\n"
                    "Hello :default \"Hello there\" :swiss \"Hallo\"\n"
                    "Done :default \"Finished\" :german \"Fertig\"\n"
                    "OLDRETRANSLATEHello :default \"Old\"\n";
// Has a text in all three languages, so neither German nor Swiss is missing here.
const char kFull[] = "/ZRY\nYes :default \"Yes\" :german \"Ja\" :swiss \"Jo\"\n";

// The hooks are plain function pointers, and a lambda that captures the current case would not
// convert to one; the values pass through these instead.
int32_t gParsed = 0, gShowRef = 0;

class ExportTest : public EditResTest {
protected:
    void TearDown() override
    {
        // Puts the editor's own functions back, so later tests do not read the two globals above.
        static const DocRsEditorHooks editor {&GetResSheetData, &IsDocRsParsed, &IsDocRsShowRefRes};
        SetDocRsEditorHooks(&editor);
        EditResTest::TearDown();
    }
};

TEST_F(ExportTest, GoldenWorkLists)
{
    // Makes Swiss inherit from German, which the third case relies on. It is written before Open
    // loads the editor's data.
    Spit(home() / "zrdat/language/swiss/inheritlang.res", "german\n");
    const std::string doc = Res("res/doc.res", kDoc);
    const std::string full = Res("res/full.res", kFull);
    Open(doc, {});
    struct Case {
        const char* golden;
        std::vector<std::string> from, to;
        // In the first case the source list is empty, while the other two name the language to
        // translate from.
        int32_t parsed, showRef;
    } cases[] = {
        {"docrs-default-german.txt", {}, {"german"}, 0, 0},
        {"docrs-showref.txt", {"default"}, {"german"}, 0, 1},
        {"docrs-swiss-parsed.txt", {"german"}, {"swiss"}, 1, 0},
    };
    for (const Case& c : cases) {
        gParsed = c.parsed;
        gShowRef = c.showRef;
        const DocRsEditorHooks hooks {&GetResSheetData, [] { return gParsed; },
                                      [] { return gShowRef; }};
        SetDocRsEditorHooks(&hooks);
        const fs::path out = dir() / c.golden;
        ASSERT_EQ(SaveDocRsTo(out.string().c_str(), c.from, c.to), 1) << c.golden;
        std::string expected = Slurp(kData / c.golden);
        // The temporary folder differs between runs, so the golden files hold marks that are
        // replaced by the real paths. Each search starts again from the beginning and ends only
        // because the path does not contain the mark.
        for (const auto& [mark, path] : {std::pair {"@DOC@", doc}, std::pair {"@FULL@", full}})
            for (size_t at; (at = expected.find(mark)) != std::string::npos;)
                expected.replace(at, std::strlen(mark), path);
        EXPECT_EQ(Slurp(out), expected) << c.golden;
        KeepForReader(out, c.golden);
    }
    // A file that cannot be written is told.
    const fs::path nowhere = dir() / "no" / "such" / "list.txt";
    // The parent folders do not exist, so the file cannot be opened: the result is 0 and the last
    // notice names the path.
    EXPECT_EQ(SaveDocRsTo(nowhere.string().c_str(), {}, {"german"}), 0);
    ASSERT_FALSE(Notices().empty());
    EXPECT_NE(Notices().back().text.find(nowhere.string()), std::string::npos);
}

}  // namespace
}  // namespace editres_test
