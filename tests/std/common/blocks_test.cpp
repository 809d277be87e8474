// The standard package's drawing-file blocks that stand on their own: the print settings over
// their version gates, the room preferences, the ACad3 block of section A, the print settings'
// preferences against a new drawing, and the preview entries.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/core/previewFile.h"
#include "kernel/pkg/pkg.h"
#include "std/common/print/settings.h"
#include "std/common/room/roompref.h"
#include "std/common/section.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/files_fixture.h"

namespace {

constexpr int32_t kSentinel = 0x5EA1ED;

class StdBlocks : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        InitStdCommon();
        pkg_ = GetPkg("StdCommon");
        ASSERT_NE(pkg_, nullptr);
        savedMode_ = GetBinFileMode();
        savedVersion_ = BinLoadVersion();
        SetBinFileMode(1);
        InitPrintSettings();
    }
    void TearDown() override
    {
        SetBinFileMode(savedMode_);
        SetBinLoadVersion(savedVersion_);
        ResetBinErrorCount();
        FilesTest::TearDown();
    }
    std::string File() const { return (dir() / "block.bin").string(); }
    int32_t Int(property* symbol) { return static_cast<int32_t>(GetPropOrNil(pkg_, symbol)); }
    std::string Text(property* symbol)
    {
        auto* text = reinterpret_cast<const char*>(GetPropOrNil(pkg_, symbol));
        return text ? text : "";
    }
    // Opens the file for reading as a drawing of the version.
    bool OpenAs(int32_t version)
    {
        SetBinLoadVersion(version);
        ResetBinErrorCount();
        return BinOpen(File().c_str(), "rb");
    }
    PkgObject* pkg_ = nullptr;
    int savedMode_ = 0;
    int32_t savedVersion_ = 0;
};

// The print settings as a writer of each version wrote them, then a word that must come next.
void WriteOldPrintSettings(int32_t version)
{
    BinPutBool(0);  // drawing
    BinPutInt(50);  // scale
    BinPutInt(3);   // drawing copies
    BinPutBool(0);  // material list
    BinPutInt(4);   // list copies
    BinPutStr("Team B");
    BinPutStr("Ann");
    BinPutBool(1);  // save list
    if (version > 428) {
        BinPutBool(0);  // quotation information
        BinPutBool(1);  // browse logo
    }
    if (version > 430) BinPutBool(0);  // total price
    if (version >= 451) {
        BinPutBool(1);
        BinPutStr("c:/logo.bmp");
        BinPutStr("c:/drwlogo.bmp");
    }
    BinPutInt(kSentinel);
}

TEST_F(StdBlocks, PrintSettingsVersionGates)
{
    const std::string logo = GetDefaultLogoFile();
    for (int32_t version : {428, 429, 430, 431, 450, 451, 560}) {
        InitPrintSettings();
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        WriteOldPrintSettings(version);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_TRUE(OpenAs(version));
        EXPECT_EQ(LoadPrintSettings(), 1) << version;
        EXPECT_EQ(BinGetInt(), kSentinel) << version;
        BinClose();
        EXPECT_EQ(Int(&cCurPkgSym::drawing), 0) << version;
        EXPECT_EQ(Int(&cCurPkgSym::scale), 50);
        EXPECT_EQ(Int(&StdCommonProp::drwCopies), 3);
        EXPECT_EQ(Int(&StdCommonProp::listCopies), 4);
        EXPECT_EQ(Text(&cCurPkgSym::putTogetherBy), "Team B");
        EXPECT_EQ(Text(&cCurPkgSym::drawnBy), "Ann");
        EXPECT_EQ(Int(&StdCommonProp::saveList), 1);
        // Fields the version lacks keep their start values (quotation 1, browse 0, total 1).
        EXPECT_EQ(Int(&StdCommonProp::quotationInfo), version > 428 ? 0 : 1) << version;
        EXPECT_EQ(Int(&StdCommonProp::browseLogotype), version > 428 ? 1 : 0) << version;
        EXPECT_EQ(Int(&StdCommonProp::totalPrice), version > 430 ? 0 : 1) << version;
        EXPECT_EQ(Int(&StdCommonProp::drwBrowseLogotype), version >= 451 ? 1 : 0) << version;
        EXPECT_EQ(Text(&StdCommonProp::logotypeFile), version >= 451 ? "c:/logo.bmp" : logo);
        EXPECT_EQ(Text(&StdCommonProp::drwLogotypeFile), version >= 451 ? "c:/drwlogo.bmp" : logo);
    }
}

TEST_F(StdBlocks, PrintSettingsRoundTripAndClamps)
{
    struct Case {
        int32_t copies, scale;
        int32_t copiesAfter, scaleAfter;
    };
    const Case cases[] = {{7, 100, 7, 100}, {0, -5, 1, 0}, {99, 20, 50, 20}};
    for (const Case& c : cases) {
        PutProp(pkg_, &StdCommonProp::drwCopies, c.copies);
        PutProp(pkg_, &StdCommonProp::listCopies, c.copies);
        PutProp(pkg_, &cCurPkgSym::scale, c.scale);
        PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Jo");
        PutProp(pkg_, &StdCommonProp::totalPrice, 0);
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        SavePrintSettings();
        BinPutInt(kSentinel);
        ASSERT_EQ(BinClose(), 0);
        InitPrintSettings();
        ASSERT_TRUE(OpenAs(560));
        EXPECT_EQ(LoadPrintSettings(), 1);
        EXPECT_EQ(BinGetInt(), kSentinel);
        BinClose();
        EXPECT_EQ(Int(&StdCommonProp::drwCopies), c.copiesAfter) << c.copies;
        EXPECT_EQ(Int(&StdCommonProp::listCopies), c.copiesAfter) << c.copies;
        EXPECT_EQ(Int(&cCurPkgSym::scale), c.scaleAfter) << c.scale;
        EXPECT_EQ(Text(&cCurPkgSym::drawnBy), "Jo");
        EXPECT_EQ(Int(&StdCommonProp::totalPrice), 0);
    }
}

TEST_F(StdBlocks, PrintSettingsWithoutAStringFailAndChangeNothing)
{
    // The drawn-by name is a number, and a file cut inside the logo names.
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    BinPutBool(0);
    BinPutInt(50);
    BinPutInt(3);
    BinPutBool(0);
    BinPutInt(4);
    BinPutStr("Team B");
    BinPutInt(12);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadPrintSettings(), 0);
    BinClose();
    EXPECT_EQ(Int(&cCurPkgSym::drawing), 1);
    EXPECT_EQ(Int(&StdCommonProp::drwCopies), 1);
    EXPECT_EQ(Text(&cCurPkgSym::putTogetherBy), "");

    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    WriteOldPrintSettings(560);
    ASSERT_EQ(BinClose(), 0);
    std::filesystem::resize_file(File(), std::filesystem::file_size(File()) - 10);
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadPrintSettings(), 0);
    BinClose();
    EXPECT_EQ(Int(&StdCommonProp::drwCopies), 1);
    Reports().clear();
}

TEST_F(StdBlocks, PrintPreferencesAgainstANewDrawing)
{
    // Nothing stored: the defaults.
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Old");
    GetPrintSettingsPrefs();
    EXPECT_EQ(Int(&cCurPkgSym::drawing), 1);
    EXPECT_EQ(Text(&cCurPkgSym::drawnBy), "");
    EXPECT_EQ(Text(&StdCommonProp::logotypeFile), GetDefaultLogoFile());
    // The user's choices kept as preferences come back on the next new drawing; the copies and
    // the scale are not preferences.
    PutProp(pkg_, &cCurPkgSym::drawing, 0);
    PutProp(pkg_, &StdCommonProp::quotationInfo, 0);
    PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Ann");
    PutStrProp(pkg_, &StdCommonProp::drwLogotypeFile, "c:/mine.bmp");
    PutProp(pkg_, &StdCommonProp::drwCopies, 5);
    EXPECT_EQ(PutPrintSettingsPrefs(), 0);  // the preference file written
    InitPrintSettings();
    GetPrintSettingsPrefs();
    EXPECT_EQ(Int(&cCurPkgSym::drawing), 0);
    EXPECT_EQ(Int(&StdCommonProp::quotationInfo), 0);
    EXPECT_EQ(Text(&cCurPkgSym::drawnBy), "Ann");
    EXPECT_EQ(Text(&StdCommonProp::drwLogotypeFile), "c:/mine.bmp");
    EXPECT_EQ(Int(&StdCommonProp::drwCopies), 1);
}

TEST_F(StdBlocks, RoomPreferencesByVersion)
{
    struct Case {
        int32_t version;
        int32_t levels;       // written from 227
        int32_t levelsAfter;  // NrRoomLevels afterwards
    };
    const Case cases[] = {{221, 0, 2}, {227, 3, 3}, {560, 1, 1}, {560, 7, 2}};
    for (const Case& c : cases) {
        PutPrefINT("StdCommon", "NrRoomLevels", 2);
        PutPrefINT("StdCommon", "NoRoomHeaders", 0);
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        BinPutStr("Zone");
        BinPutStr("");
        BinPutStr("Office");
        BinPutBool(1);
        if (c.version >= 227) {
            BinPutInt(c.levels);
            BinPutBool(1);
        }
        BinPutInt(kSentinel);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_TRUE(OpenAs(c.version));
        EXPECT_EQ(LoadRoomPrefs(), 1) << c.version;
        EXPECT_EQ(BinGetInt(), kSentinel) << c.version;
        BinClose();
        EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev1"), "Zone");
        EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev3"), "Office");
        EXPECT_EQ(GetPrefINT("StdCommon", "RoomAutoNr3"), 1);
        EXPECT_EQ(GetPrefINT("StdCommon", "NrRoomLevels"), c.levelsAfter) << c.version;
        EXPECT_EQ(GetPrefINT("StdCommon", "NoRoomHeaders"), c.version >= 227 ? 1 : 0);
    }
    // Saved and read back, and a record whose first level is no string changes nothing.
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    SaveRoomPrefs();
    BinPutInt(kSentinel);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadRoomPrefs(), 1);
    EXPECT_EQ(BinGetInt(), kSentinel);
    BinClose();
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    BinPutInt(4);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadRoomPrefs(), 0);
    BinClose();
    EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev1"), "Zone");
    // A record cut short after its levels fails and stores none of them.
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    for (const char* level : {"Wing", "Floor", "Desk"}) BinPutStr(level);
    BinPutBool(0);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadRoomPrefs(), 0);
    BinClose();
    EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev1"), "Zone");
    EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev3"), "Office");
    EXPECT_EQ(GetPrefINT("StdCommon", "RoomAutoNr3"), 1);
    Reports().clear();
}

// A drawing that carries the user's own room preferences leaves pref.dat as it is; one that
// brings others stores them once.
TEST_F(StdBlocks, RoomPreferencesAreSavedOnlyWhenTheDrawingChangesThem)
{
    // The package's start, which the reader runs when the package is new, writes preferences of
    // its own: counted from after it.
    LoadPkg("StdCommon");
    PutPrefSTR("StdCommon", "RoomLev1", "Zone");
    PutPrefINT("StdCommon", "NrRoomLevels", 2);
    auto load = [&] {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        SaveRoomPrefs();
        BinPutInt(kSentinel);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_TRUE(OpenAs(560));
        EXPECT_EQ(LoadRoomPrefs(), 1);
        EXPECT_EQ(BinGetInt(), kSentinel);
        BinClose();
    };
    const int32_t before = GetPrefSaveCount();
    load();
    EXPECT_EQ(GetPrefSaveCount(), before);
    // Written with other values, read back after the user's changed: saved once.
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    SaveRoomPrefs();
    BinPutInt(kSentinel);
    ASSERT_EQ(BinClose(), 0);
    PutPrefSTR("StdCommon", "RoomLev1", "Wing");
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadRoomPrefs(), 1);
    BinClose();
    EXPECT_EQ(GetPrefSaveCount(), before + 1);
    EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev1"), "Zone");
    Reports().clear();
}

TEST_F(StdBlocks, ACad3BlockSaysNoModel)
{
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    EXPECT_EQ(SaveACad3ModelBlock(), 1);
    ASSERT_EQ(BinClose(), 0);
    std::ifstream in(File(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadACad3ModelBlock(), 1);
    BinClose();
    // A block cut after its first byte fails.
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    BinPutBool(1);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(OpenAs(560));
    EXPECT_EQ(LoadACad3ModelBlock(), 0);
    BinClose();
    Reports().clear();
}

TEST_F(StdBlocks, PreviewEntriesOnlyIntoAnEmptyList)
{
    PreviewDataSeq* list = NewPreviewDataSeq();
    PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Ann");
    FillStdCommonPreview(pkg_, list);
    const int32_t filled = CountSeq(list);
    EXPECT_EQ(filled, 6);
    FillStdCommonPreview(pkg_, list);
    EXPECT_EQ(CountSeq(list), filled);
    DeletePreviewDataSeq(list);
}

}  // namespace
