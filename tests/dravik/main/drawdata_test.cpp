// The product's sections of a drawing file: the bytes written, each data version's layout read
// on both sides of its thresholds, long and cut texts, and the data version the series see while
// a drawing is read and after it.
#include "dravik/main/drawdata.h"

#include <gtest/gtest.h>

#include <string>

#include "dravik/main/preview.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Int(int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}
std::string Str(const std::string& text) { return "\x03" + text + std::string(1, '\0'); }
std::string Real(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return Int(static_cast<int32_t>(bits >> 32)) + Int(static_cast<int32_t>(bits & 0xffffffffu));
}
constexpr int32_t kSentinel = 0x5a17c0de;

int32_t gSeenBySeries = 0;
intptr_t SeriesReadsSection(PkgObject*)
{
    gSeenBySeries = DravikGetLoadVersion();
    return 1;
}

class DravikDrawDataTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        PkgClass* mainClass = NewPkgClass("DravikMain", nullptr);
        SetPkgSlot(mainClass, kSlotWriteSectionA, &DravikSaveVersionSection);
        SetPkgSlot(mainClass, kSlotReadSectionA, &DravikLoadVersionSection);
        SetPkgSlot(mainClass, kSlotWriteSectionB, &DravikSaveDataSection);
        SetPkgSlot(mainClass, kSlotReadSectionB, &DravikLoadDataSection);
        SetPkgSlot(mainClass, kSlotLoaded, &DravikDrawingLoaded);
        main_ = NewPkg(mainClass);
        PutPkg("DravikMain", main_);
        // A series inherits the slots and writes nothing of its own.
        PkgClass* seriesClass = NewPkgClass("DravikSeries", mainClass);
        series_ = NewPkg(seriesClass);
        PutPkg("DravikSeries", series_);
        DravikResetDrawingData();
        path_ = (dir() / "section.bin").string();
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);  // the drawing file's stream mode
    }
    void TearDown() override
    {
        DravikResetDrawingData();
        SetBinFileMode(savedMode_);
        FreePkgInfo();
        DrawingTest::TearDown();
    }

    std::string Written(intptr_t (*slot)(PkgObject*), PkgObject* pkg)
    {
        EXPECT_TRUE(BinOpen(path_.c_str(), "wb"));
        EXPECT_EQ(slot(pkg), 1);
        EXPECT_EQ(BinClose(), 0);
        return ReadBytes(path_);
    }
    // Reads the bytes with the slot; the sentinel after them tells whether all was read.
    intptr_t Read(intptr_t (*slot)(PkgObject*), const std::string& bytes, int32_t* sentinel)
    {
        WriteBytes(path_, bytes + Int(kSentinel));
        ClearBinError();
        EXPECT_TRUE(BinOpen(path_.c_str(), "rb"));
        intptr_t result = slot(main_);
        *sentinel = BinGetInt();
        BinClose();
        ClearBinError();
        return result;
    }

    PkgObject* main_ = nullptr;
    PkgObject* series_ = nullptr;
    std::string path_;
    int savedMode_ = 1;
};

// The second section of default data at a given version, in its layout.
std::string DataSection(int32_t v, const std::string& logo = "")
{
    std::string bytes = Int(v) + Int(-1) + Int(-1) + Int(-1);
    if (v >= 340) bytes += Int(-1);
    if (v >= 7)
        for (int i = 0; i < 8; ++i) bytes += Str("");
    if (v > 100)
        for (int i = 0; i < 6; ++i) bytes += Str("");
    if (v >= 343) bytes += Str("");
    bytes += std::string(1, '\0') + Int(1) + Int(1);
    if (v < 7) bytes += Int(0);
    bytes += Str(logo);
    if (v > 100) bytes += Int(0);
    if (v > 200) bytes += Int(0);
    return bytes;
}

TEST_F(DravikDrawDataTest, SectionsAreWrittenInTheirLayout)
{
    EXPECT_EQ(Written(&DravikSaveVersionSection, main_), Int(652));
    EXPECT_EQ(Written(&DravikSaveDataSection, main_), DataSection(652));
    EXPECT_EQ(Written(&DravikSaveVersionSection, series_), "");
    EXPECT_EQ(Written(&DravikSaveDataSection, series_), "");

    DravikDrawingData& data = DravikCurrentDrawingData();
    data.discounts[1].present = true;
    data.discounts[1].rows = {{"Q5", 0.25}};
    data.customer[0] = "Lena";
    data.conditions[5] = "30 days";
    data.priceList = "DE27";
    data.frame = 1;
    data.drwCopies = 2;
    data.listCopies = 3;
    data.otherLogo = "logo.bmp";
    data.textHeight = 12;
    data.listTextHeight = 10;
    std::string expected = Int(652) + Int(-1) + Int(1) + Str("Q5") + Real(0.25) + Int(-1) + Int(-1);
    expected += Str("Lena");
    for (int i = 1; i < 8; ++i) expected += Str("");
    for (int i = 0; i < 5; ++i) expected += Str("");
    expected += Str("30 days") + Str("DE27") + std::string(1, '\1') + Int(2) + Int(3) +
                Str("logo.bmp") + Int(12) + Int(10);
    EXPECT_EQ(Written(&DravikSaveDataSection, main_), expected);

    // Read back whole.
    DravikResetDrawingData();
    int32_t sentinel = 0;
    EXPECT_EQ(Read(&DravikLoadDataSection, expected, &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    const DravikDrawingData& back = DravikCurrentDrawingData();
    EXPECT_FALSE(back.discounts[0].present);
    ASSERT_EQ(back.discounts[1].rows.size(), 1u);
    EXPECT_EQ(back.discounts[1].rows[0].first, "Q5");
    EXPECT_EQ(back.discounts[1].rows[0].second, 0.25);
    EXPECT_EQ(back.customer[0], "Lena");
    EXPECT_EQ(back.conditions[5], "30 days");
    EXPECT_EQ(back.priceList, "DE27");
    EXPECT_EQ(back.frame, 1);
    EXPECT_EQ(back.drwCopies, 2);
    EXPECT_EQ(back.listCopies, 3);
    EXPECT_EQ(back.otherLogo, "logo.bmp");
    EXPECT_EQ(back.textHeight, 12);
    EXPECT_EQ(back.listTextHeight, 10);
}

TEST_F(DravikDrawDataTest, EachVersionReadsItsLayout)
{
    // Both sides of every threshold; each layout read to its end and no further.
    for (int32_t v : {6, 7, 100, 101, 200, 201, 339, 340, 342, 343, 652}) {
        DravikResetDrawingData();
        DravikCurrentDrawingData().customer[2] = "before";
        DravikCurrentDrawingData().sortMode = 9;
        int32_t sentinel = 0;
        EXPECT_EQ(Read(&DravikLoadDataSection, DataSection(v, "L"), &sentinel), 1) << v;
        EXPECT_EQ(sentinel, kSentinel) << v;
        EXPECT_EQ(DravikSectionLoadVersion(), v);
        const DravikDrawingData& data = DravikCurrentDrawingData();
        EXPECT_EQ(data.discounts[3].present, false) << v;
        EXPECT_EQ(data.customer[2], "") << v;  // a new empty record below 7
        EXPECT_EQ(data.sortMode, 0) << v;
        EXPECT_EQ(data.otherLogo, "L") << v;
    }
    // The fourth discount table from 340 on.
    std::string fourth = DataSection(340);
    fourth.replace(16, 4, Int(1) + Str("X") + Real(2.5));
    int32_t sentinel = 0;
    EXPECT_EQ(Read(&DravikLoadDataSection, fourth, &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    ASSERT_EQ(DravikCurrentDrawingData().discounts[3].rows.size(), 1u);
    EXPECT_EQ(DravikCurrentDrawingData().discounts[3].rows[0].second, 2.5);
    // The sort mode of the oldest files.
    std::string oldest = DataSection(6);
    oldest.replace(oldest.size() - 2 - 4, 4, Int(5));  // before the empty logo
    EXPECT_EQ(Read(&DravikLoadDataSection, oldest, &sentinel), 1);
    EXPECT_EQ(DravikCurrentDrawingData().sortMode, 5);
}

TEST_F(DravikDrawDataTest, LongTextsAreCutAndDamageKeepsTheData)
{
    // Texts longer than the buffer are read whole and cut; what follows stays in step.
    std::string longText(1500, 'k');
    int32_t sentinel = 0;
    EXPECT_EQ(Read(&DravikLoadDataSection, DataSection(652, longText), &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    EXPECT_EQ(DravikCurrentDrawingData().otherLogo, longText.substr(0, kDravikStoredTextSize - 1));

    // A logo that does not read is told and leaves the data as it was.
    DravikResetDrawingData();
    DravikCurrentDrawingData().priceList = "SE27";
    std::string bad = DataSection(652);
    bad.resize(bad.size() - 8 - 2);  // the logo's tag and what follows are gone
    EXPECT_EQ(Read(&DravikLoadDataSection, bad, &sentinel), 0);
    EXPECT_TRUE(Reported("bad str"));
    EXPECT_EQ(DravikCurrentDrawingData().priceList, "SE27");

    // A discount count larger than the file is damage, not an allocation.
    std::string huge = Int(652) + Int(0x7fffffff);
    EXPECT_EQ(Read(&DravikLoadDataSection, huge, &sentinel), 0);
    EXPECT_EQ(DravikCurrentDrawingData().priceList, "SE27");

    // Other packages read nothing.
    EXPECT_EQ(DravikLoadDataSection(series_), 1);
    EXPECT_EQ(DravikLoadVersionSection(nullptr), 1);
}

TEST_F(DravikDrawDataTest, OldDrawingsGetTheUnversionedLayout)
{
    int32_t sentinel = 0;
    SetBinLoadVersion(311);
    EXPECT_EQ(Read(&DravikLoadVersionSection, "", &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);  // nothing read
    EXPECT_EQ(DravikSectionLoadVersion(), 333);
    SetBinLoadVersion(312);
    EXPECT_EQ(Read(&DravikLoadVersionSection, Int(340), &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    EXPECT_EQ(DravikSectionLoadVersion(), 340);
    SetBinLoadVersion(GetDrawingFileVersion());
    // Outside a read the series see the current version.
    EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
}

TEST_F(DravikDrawDataTest, TheFilesVersionHoldsOnlyWhileItIsRead)
{
    SetPkgSlot(static_cast<PkgClass*>(series_->klass), kSlotReadSectionB, &SeriesReadsSection);
    EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
    DravikCurrentDrawingData().priceList = "DLR27";
    std::string path = (dir() / "plan.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    // The same drawing as an older product version had written it.
    std::string bytes = ReadBytes(path);
    for (size_t at = bytes.find(Int(652)); at != std::string::npos; at = bytes.find(Int(652)))
        bytes.replace(at, 4, Int(343));
    std::string old = (dir() / "old.zr").string();
    WriteBytes(old, bytes);

    for (const auto& [file, version] : {std::pair {path, 652}, std::pair {old, 343}}) {
        DravikResetDrawingData();
        gSeenBySeries = 0;
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk) << file;
        EXPECT_EQ(gSeenBySeries, version);
        // Once read, new objects are the current version's.
        EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
        EXPECT_EQ(DravikSectionLoadVersion(), DravikMainVersion);
        EXPECT_EQ(DravikCurrentDrawingData().priceList, "DLR27");
    }
}

}  // namespace
