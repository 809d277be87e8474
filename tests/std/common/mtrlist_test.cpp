// The material list's column record on the drawing stream: what each writer version left and
// what the load method makes of it (nothing up to 425, the bare 15 flags from 426 to 429, a
// presence word first from 430), and the first user's columns from the preferences.
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/io.h"
#include "std/common/stdcommon.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/support/files_fixture.h"

namespace {

// The tests write a record to a scratch file, read it back through the load method and compare the
// flags. This sentinel follows the record in the file: if the next integer read after the load is
// not the sentinel, the loader took too many or too few words, which would shift everything stored
// behind it in a drawing. File mode and load version are shared state, so the fixture puts them
// back after each test.
constexpr int32_t kSentinel = 0x5EED;

class MaterialListRecord : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // Mode and version are saved before SetBinFileMode changes the first and the tests change
        // the second.
        savedMode_ = GetBinFileMode();
        savedVersion_ = BinLoadVersion();
        SetBinFileMode(1);
    }
    void TearDown() override
    {
        SetBinFileMode(savedMode_);
        SetBinLoadVersion(savedVersion_);
        ResetBinErrorCount();
        FilesTest::TearDown();
    }
    std::string File() const { return (dir() / "mtrlist.bin").string(); }
    int savedMode_ = 0;
    int32_t savedVersion_ = 0;
};

TEST_F(MaterialListRecord, EachVersionReadsWhatItsWriterLeft)
{
    const struct {
        int32_t version;
        bool presence;  // the writer put the presence word first
        bool record;    // a record comes back
    } cases[] = {{425, false, false}, {426, false, true}, {428, false, true},
                 {429, false, true},  {430, true, true},  {560, true, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        // The presence word is 4, not 1, so a loader that accepted only 1 would return no record
        // and fail here.
        if (c.presence) BinPutInt(4);
        // Flags from the column number, so a shifted read shows.
        if (c.version > 425)
            for (int32_t i = 0; i < kMaterialListColumns; i++) BinPutInt(i % 3 == 0 ? 1 : 0);
        BinPutInt(kSentinel);
        ASSERT_EQ(BinClose(), 0);
        // The loader chooses the layout by this version, so it must be set before the load.
        // Expected reads are no words at 425, 15 from 426 to 429, and 16 from 430.
        SetBinLoadVersion(c.version);
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(File().c_str(), "rb"));
        MaterialListSettings* read = LoadMaterialListSettings();
        EXPECT_EQ(BinGetInt(), kSentinel) << c.version;
        BinClose();
        ASSERT_EQ(read != nullptr, c.record) << c.version;
        if (read) {
            for (int32_t i = 0; i < kMaterialListColumns; i++)
                EXPECT_EQ(read->shown[i], i % 3 == 0 ? 1 : 0) << c.version << " column " << i;
        }
        DeleteMaterialListSettings(read);
    }
}

TEST_F(MaterialListRecord, ASavedRecordAndNoRecordReadBackAtTheCurrentVersion)
{
    MaterialListSettings* record = NewMaterialListSettings();
    // The first, the middle and the last of the 15 columns, so a loop that stops early or starts
    // late is noticed.
    record->shown[0] = record->shown[7] = record->shown[14] = 1;
    // The cast gives both list elements one type, which the braced list needs. Saving null must
    // still leave a stream from which the load returns null and stops right before the sentinel.
    for (MaterialListSettings* value : {record, static_cast<MaterialListSettings*>(nullptr)}) {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        SaveMaterialListSettings(value);
        BinPutInt(kSentinel);
        ASSERT_EQ(BinClose(), 0);
        SetBinLoadVersion(GetDrawingFileVersion());
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(File().c_str(), "rb"));
        MaterialListSettings* read = LoadMaterialListSettings();
        EXPECT_EQ(BinGetInt(), kSentinel);
        BinClose();
        ASSERT_EQ(read != nullptr, value != nullptr);
        if (read) {
            for (int32_t i = 0; i < kMaterialListColumns; i++)
                EXPECT_EQ(read->shown[i], value->shown[i]) << i;
        }
        DeleteMaterialListSettings(read);
    }
    DeleteMaterialListSettings(record);
}

TEST_F(MaterialListRecord, ANewUserSeesCategoryDescriptionAndQuantity)
{
    // Stored preferences would override the defaults, so all of them are removed first.
    for (int32_t i = 0; i < kMaterialListColumns; i++)
        RemovePref("StdCommon", GetMaterialListPrefName(i));
    MaterialListSettings* settings = ReadMaterialListSettingsPrefs();
    for (int32_t i = 0; i < kMaterialListColumns; i++)
        EXPECT_EQ(settings->shown[i], i == 1 || i == 3 || i == 4 ? 1 : 0)
            << GetMaterialListPrefName(i);
    DeleteMaterialListSettings(settings);
    // Reading the settings also stores the columns that are on by default. The supplier column,
    // off by default, gets no stored entry.
    for (const char* stored : {"MtrListCategory", "MtrListDescription", "MtrListQuantity"})
        EXPECT_TRUE(HasPref("StdCommon", stored)) << stored;
    EXPECT_FALSE(HasPref("StdCommon", "MtrListSupplier"));
}

}  // namespace
