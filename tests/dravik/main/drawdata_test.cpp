// The product's sections of a drawing file against stored sections written from their layout
// (data/make-sections.py): the bytes written, each data version's layout read on both sides of
// its thresholds, long and cut texts, the print settings of the package object, and the data
// version the series see while a drawing is read (also one of drawing versions 311 and 312) and
// after it.
#include "dravik/main/drawdata.h"

#include <gtest/gtest.h>

#include <string>

#include "dravik/main/adjust.h"
#include "dravik/main/preview.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/symbols.h"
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
constexpr int32_t kSentinel = 0x5a17c0de;

std::string Golden(const std::string& name)
{
    return ReadBytes(std::string(ZR_DRAVIK_DATA) + "/" + name);
}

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
        DravikRegisterSymbols();
        mainClass_ = NewPkgClass("DravikMain", nullptr);
        SetPkgSlot(mainClass_, kSlotWriteSectionA, &DravikSaveVersionSection);
        SetPkgSlot(mainClass_, kSlotReadSectionA, &DravikLoadVersionSection);
        SetPkgSlot(mainClass_, kSlotWriteSectionB, &DravikSaveDataSection);
        SetPkgSlot(mainClass_, kSlotReadSectionB, &DravikLoadDataSection);
        SetPkgSlot(mainClass_, kSlotLoaded, &DravikDrawingLoaded);
        DravikInitPrintDefaults(mainClass_);
        main_ = NewPkg(mainClass_);
        PutPkg("DravikMain", main_);
        // A series inherits the slots and writes nothing of its own.
        PkgClass* seriesClass = NewPkgClass("DravikSeries", mainClass_);
        series_ = NewPkg(seriesClass);
        PutPkg("DravikSeries", series_);
        DravikResetDrawingData();
        DravikClearQuotationHead();
        path_ = (dir() / "section.bin").string();
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);  // the drawing file's stream mode
    }
    void TearDown() override
    {
        DravikResetDrawingData();
        DravikClearQuotationHead();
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
    int32_t Print(EnumSym symbol) { return static_cast<int32_t>(GetPropOrNil(main_, symbol)); }
    std::string Logo()
    {
        const auto* text =
            reinterpret_cast<const char*>(GetPropOrNil(main_, &DravikProp::otherLogo));
        return text ? text : "(none)";
    }

    PkgClass* mainClass_ = nullptr;
    PkgObject* main_ = nullptr;
    PkgObject* series_ = nullptr;
    std::string path_;
    int savedMode_ = 1;
};

TEST_F(DravikDrawDataTest, SectionsAreWrittenInTheirLayout)
{
    EXPECT_EQ(Written(&DravikSaveVersionSection, main_), Golden("version-652.bin"));
    EXPECT_EQ(Written(&DravikSaveDataSection, main_), Golden("data-652-new.bin"));
    EXPECT_EQ(Written(&DravikSaveVersionSection, series_), "");
    EXPECT_EQ(Written(&DravikSaveDataSection, series_), "");

    DravikPutPriceOverride("Dravik_0950_410.000.01", 89.5);
    DravikPutPriceOverride("Dravik_0210_402.060.21", 149);
    DravikPutTotalDiscount(10);
    DravikPutFreeText("Dravik_0210_402.060.21", "Skruv");
    DravikPutFreeText("Dravik_0950_410.000.01", "Montage8");
    QuotationCustomer customer;
    customer.text[kCustomerName] = "Lena Berg";
    customer.text[kCustomerPhone] = "Drottninggatan 4";
    DravikSetQuotationCustomer(customer);
    QuotationConditions conditions;
    conditions.text[kFreeText3] = "30 days";
    DravikSetQuotationConditions(conditions);
    PutStrProp(main_, &DravikProp::SelPricelist, "DE27");
    PutProp(main_, &cCurPkgSym::frame, 1);
    PutProp(main_, &DravikProp::drwCopies, 2);
    PutProp(main_, &DravikProp::listCopies, 3);
    PutStrProp(main_, &DravikProp::otherLogo, "logo.bmp");
    PutProp(main_, &DravikProp::textHeight, 16);
    PutProp(main_, &DravikProp::listTextHeight, 10);
    const std::string filled = Golden("data-652-filled.bin");
    EXPECT_EQ(Written(&DravikSaveDataSection, main_), filled);

    // Read back whole; a new drawing then answers the package's defaults again and has no
    // adjustments (it keeps the head, which the read replaces).
    DravikResetDrawingData();
    DravikClearQuotationHead();
    EXPECT_EQ(Print(&DravikProp::drwCopies), 1);
    EXPECT_EQ(Logo(), "");
    EXPECT_FALSE(DravikCurrentAdjustments().priceOverrides);
    int32_t sentinel = 0;
    EXPECT_EQ(Read(&DravikLoadDataSection, filled, &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    const DravikDrawingData& back = DravikCurrentDrawingData();
    const QuotationCustomer& readCustomer = DravikGetQuotationCustomer();
    const QuotationConditions& readConditions = DravikGetQuotationConditions();
    double price = 0, percent = 0;
    EXPECT_EQ(DravikGetPriceOverride("Dravik_0950_410.000.01", &price), 1);
    EXPECT_EQ(price, 89.5);
    EXPECT_FALSE(DravikCurrentAdjustments().amountOverrides);
    // A loaded drawing starts without its total discount.
    EXPECT_EQ(DravikGetTotalDiscount(&percent), 0);
    std::string note;
    EXPECT_EQ(DravikGetFreeText("Dravik_0950_410.000.01", &note), 1);
    EXPECT_EQ(note, "Montage8");
    EXPECT_EQ(readCustomer.text[kCustomerName], "Lena Berg");
    EXPECT_EQ(readCustomer.text[kCustomerPhone], "Drottninggatan 4");
    EXPECT_EQ(readConditions.text[kFreeText3], "30 days");
    EXPECT_EQ(back.priceList, "DE27");
    EXPECT_EQ(Print(&cCurPkgSym::frame), 1);
    EXPECT_EQ(Print(&DravikProp::drwCopies), 2);
    EXPECT_EQ(Print(&DravikProp::listCopies), 3);
    EXPECT_EQ(Logo(), "logo.bmp");
    EXPECT_EQ(Print(&DravikProp::textHeight), 16);
    EXPECT_EQ(Print(&DravikProp::listTextHeight), 10);
    // Written again, the same bytes but for the dropped discount, which was set again.
    DravikPutTotalDiscount(10);
    EXPECT_EQ(Written(&DravikSaveDataSection, main_), filled);
}

TEST_F(DravikDrawDataTest, EachVersionReadsItsLayout)
{
    struct Case {
        int32_t v;
        bool fourthTable, customer, conditions, priceList, sortMode, textHeight, listTextHeight;
    };
    // Both sides of every threshold; each layout read to its end and no further.
    const Case cases[] = {
        {6, false, false, false, false, true, false, false},
        {7, false, true, false, false, false, false, false},
        {100, false, true, false, false, false, false, false},
        {101, false, true, true, false, false, true, false},
        {200, false, true, true, false, false, true, false},
        {201, false, true, true, false, false, true, true},
        {339, false, true, true, false, false, true, true},
        {340, true, true, true, false, false, true, true},
        {342, true, true, true, false, false, true, true},
        {343, true, true, true, true, false, true, true},
        {652, true, true, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        DravikResetDrawingData();
        QuotationCustomer before;
        before.text[kCustomerAreaCode] = "before";
        DravikSetQuotationCustomer(before);
        QuotationConditions beforeConditions;
        beforeConditions.text[kDeliveryCondition] = "before";
        DravikSetQuotationConditions(beforeConditions);
        DravikCurrentDrawingData().priceList = "before";
        PutProp(main_, &DravikProp::sortMode, 1);
        int32_t sentinel = 0;
        EXPECT_EQ(
            Read(&DravikLoadDataSection, Golden("data-" + std::to_string(c.v) + ".bin"), &sentinel),
            1);
        EXPECT_EQ(sentinel, kSentinel);
        EXPECT_EQ(DravikSectionLoadVersion(), c.v);
        const DravikDrawingData& data = DravikCurrentDrawingData();
        double value = 0;
        EXPECT_EQ(DravikGetPriceOverride("Q5", &value), 1);
        EXPECT_EQ(value, 0.1);
        EXPECT_EQ(DravikGetAmountOverride("Tiskel", &value), 1);
        EXPECT_EQ(value, 2.0);
        // The stored total discount is read past and dropped.
        EXPECT_EQ(DravikGetTotalDiscount(&value), 0);
        std::string note;
        EXPECT_EQ(DravikGetFreeText("Grelde", &note), c.fourthTable ? 1 : 0);
        EXPECT_EQ(note, c.fourthTable ? "Note" : "");
        // Older files get new empty records.
        EXPECT_EQ(DravikGetQuotationCustomer().text[kCustomerAreaCode], c.customer ? "C2" : "");
        // The stream's second condition is the delivery condition.
        EXPECT_EQ(DravikGetQuotationConditions().text[kDeliveryCondition],
                  c.conditions ? "K1" : "");
        EXPECT_EQ(data.priceList, c.priceList ? "SE27" : "");
        EXPECT_EQ(Print(&cCurPkgSym::frame), 1);
        EXPECT_EQ(Print(&DravikProp::drwCopies), 2);
        EXPECT_EQ(Print(&DravikProp::listCopies), 3);
        EXPECT_EQ(Print(&DravikProp::sortMode), c.sortMode ? 2 : 1);
        EXPECT_EQ(Logo(), "L" + std::to_string(c.v));
        // Without their numbers the package's text heights hold.
        EXPECT_EQ(Print(&DravikProp::textHeight), c.textHeight ? 11 : 12);
        EXPECT_EQ(Print(&DravikProp::listTextHeight), c.listTextHeight ? 13 : 14);
    }
}

TEST_F(DravikDrawDataTest, LongTextsAreCutAndDamageKeepsTheData)
{
    // Texts longer than the buffer are read whole and cut; what follows stays in step.
    std::string longText(1500, 'k');
    std::string section = Golden("data-652-new.bin");
    section.replace(section.size() - 8 - 2, 2, "\x03" + longText + std::string(1, '\0'));
    int32_t sentinel = 0;
    EXPECT_EQ(Read(&DravikLoadDataSection, section, &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    EXPECT_EQ(Logo(), longText.substr(0, kDravikStoredTextSize - 1));
    EXPECT_EQ(Print(&DravikProp::listTextHeight), 14);

    // A logo that does not read is told and leaves the data as it was.
    DravikResetDrawingData();
    DravikCurrentDrawingData().priceList = "SE27";
    PutProp(main_, &DravikProp::drwCopies, 4);
    std::string bad = Golden("data-652-new.bin");
    bad.resize(bad.size() - 8 - 2);  // the logo's tag and what follows are gone
    EXPECT_EQ(Read(&DravikLoadDataSection, bad, &sentinel), 0);
    EXPECT_TRUE(Reported("bad str"));
    EXPECT_EQ(DravikCurrentDrawingData().priceList, "SE27");
    EXPECT_EQ(Print(&DravikProp::drwCopies), 4);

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
    PutStrProp(main_, &DravikProp::SelPricelist, "DLR27");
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

// Drawings of file versions 311 and 312: the first section of the older one carries no product
// version (its layouts are 333's) and is not read; the series see that version while the first
// sections are read, and the second section's own version while it is.
TEST_F(DravikDrawDataTest, DrawingsOfVersions311And312)
{
    SetPkgSlot(static_cast<PkgClass*>(series_->klass), kSlotReadSectionA, &SeriesReadsSection);
    std::string path = (dir() / "plan.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    const std::string saved = ReadBytes(path);
    ASSERT_EQ(saved.substr(0, 4), Int(GetDrawingFileVersion()));
    for (int32_t fileVersion : {311, 312}) {
        SCOPED_TRACE(fileVersion);
        std::string bytes = saved;
        bytes.replace(0, 4, Int(fileVersion));
        // The sections as the older product wrote them: the first one's version is read only
        // from 312 on.
        for (size_t at = bytes.find(Int(652)); at != std::string::npos; at = bytes.find(Int(652)))
            bytes.replace(at, 4, Int(341));
        const std::string file = (dir() / ("plan-" + std::to_string(fileVersion) + ".zr")).string();
        WriteBytes(file, bytes);
        gSeenBySeries = 0;
        ASSERT_EQ(LoadDrawingFile(file.c_str(), 0), kLoadOk);
        EXPECT_EQ(gSeenBySeries, fileVersion == 311 ? 333 : 341);
        EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
    }
}

}  // namespace
