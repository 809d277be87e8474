// The quotation's adjustments: row and list totals, the total discount and room totals over
// rows of known values, the free text's 8 characters, and the binary form of the four tables
// (counts of -1, the free-text table from version 340 on, a free text whose bytes form a
// signalling NaN, keys longer than a short buffer).
#include "dravik/main/adjust.h"

#include <gtest/gtest.h>

#include <string>

#include "dravik/main/listrow.h"
#include "kernel/basic/iobuf.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Int(int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}
std::string Str(const std::string& text) { return "\x03" + text + std::string(1, '\0'); }
constexpr int32_t kSentinel = 0x5a17c0de;

class Adjustments : public ReportCapture {
protected:
    Adjustments() : ReportCapture("adjust") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        path_ = (dir() / "adjust.bin").string();
        mode_ = GetBinFileMode();
        SetBinFileMode(1);
        DravikClearAdjustments();
    }
    void TearDown() override
    {
        DravikClearAdjustments();
        DravikFreeListRows();
        SetBinFileMode(mode_);
        ReportCapture::TearDown();
    }
    std::string Saved()
    {
        EXPECT_TRUE(BinOpen(path_.c_str(), "wb"));
        DravikSaveAdjustments();
        EXPECT_EQ(BinClose(), 0);
        return ReadBytes(path_);
    }
    // Reads the bytes as a section of the version; the sentinel after them tells how far.
    int32_t Load(const std::string& bytes, int32_t version, int32_t* sentinel)
    {
        WriteBytes(path_, bytes + Int(kSentinel));
        ClearBinError();
        EXPECT_TRUE(BinOpen(path_.c_str(), "rb"));
        const int32_t read = DravikLoadAdjustments(version);
        *sentinel = BinGetInt();
        BinClose();
        ClearBinError();
        return read;
    }
    std::string path_;
    int mode_ = 1;
};

}  // namespace

TEST_F(Adjustments, TotalsLeaveOutRowsWithoutPrice)
{
    DravikStartListRows();
    DravikAddRoomRow(nullptr, -1);
    DravikAddGroupRow("Q5", 4);
    DravikAddArticleRow("402.060.21", "Wire shelf", "", "Dravik_a", 2, 250, 4);
    DravikAddArticleRow("401.200.15", "Gable", "", "Dravik_b", 3, 100, 4);
    DravikAddArticleRow("404.060.40", "Rail", "", "Dravik_c", 2, -1, 4);
    const ListRow* noPrice = DravikGetListRow(4);
    EXPECT_DOUBLE_EQ(DravikGetRowTotal(noPrice), -2);
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 800);
    EXPECT_DOUBLE_EQ(DravikGetDiscountedTotal(), 800);
    DravikPutTotalDiscount(10);
    EXPECT_DOUBLE_EQ(DravikGetDiscountedTotal(), 720);
    // The heading of the rest (room index -1) totals nothing: its articles carry another index.
    EXPECT_DOUBLE_EQ(DravikGetRoomTotal(DravikGetListRow(0)), 0);
    // A unit price of 0 counts; an entered price replaces the row's.
    DravikPutPriceOverride("Dravik_c", 0);
    EXPECT_DOUBLE_EQ(DravikGetRowPrice(noPrice), 0);
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 800);
    DravikPutPriceOverride("Dravik_c", 12.5);
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 825);
    DravikRemovePriceOverride("Dravik_c");
    EXPECT_DOUBLE_EQ(DravikGetRowPrice(noPrice), -1);
    double value = 1;
    EXPECT_EQ(DravikGetPriceOverride("Dravik_c", &value), 0);
    EXPECT_EQ(value, 0);
    // Without rows nothing is totalled.
    DravikFreeListRows();
    EXPECT_DOUBLE_EQ(DravikGetListTotal(), 0);
}

TEST_F(Adjustments, AFreeTextKeepsEightCharacters)
{
    DravikPutFreeText("Dravik_a", "Montage inklusive");
    std::string text;
    EXPECT_EQ(DravikGetFreeText("Dravik_a", &text), 1);
    EXPECT_EQ(text, "Montage ");
    EXPECT_EQ(DravikGetFreeText("Dravik_b", &text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(Adjustments, NoAdjustmentsAreFourCountsOfMinusOne)
{
    EXPECT_EQ(Saved(), Int(-1) + Int(-1) + Int(-1) + Int(-1));
}

TEST_F(Adjustments, TheFreeTextsAreReadFromVersion340On)
{
    // A unit price, an amount, a discount and a free text; keys of any length read whole.
    const std::string longKey(700, 'k');
    const std::string price =
        Int(1) + Str(longKey) + std::string("\x40\x29\x00\x00\x00\x00\x00\x00", 8);
    const std::string amount =
        Int(1) + Str("Dravik_b") + std::string("\x40\x08\x00\x00\x00\x00\x00\x00", 8);
    const std::string discount =
        Int(1) + Str("TotalDiscount") + std::string("\x40\x24\x00\x00\x00\x00\x00\x00", 8);
    const std::string note = Int(1) + Str("Dravik_b") + std::string("\0\0\0\0\0nnA", 8);
    int32_t sentinel = 0;
    for (int32_t version : {339, 340}) {
        SCOPED_TRACE(version);
        const std::string bytes = price + amount + discount + (version >= 340 ? note : "");
        EXPECT_EQ(Load(bytes, version, &sentinel), 1);
        EXPECT_EQ(sentinel, kSentinel);
        double value = 0;
        EXPECT_EQ(DravikGetPriceOverride(longKey.c_str(), &value), 1);
        EXPECT_EQ(value, 12.5);
        EXPECT_EQ(DravikGetAmountOverride("Dravik_b", &value), 1);
        EXPECT_EQ(value, 3);
        // A loaded drawing starts without its total discount.
        EXPECT_EQ(DravikGetTotalDiscount(&value), 0);
        std::string text;
        EXPECT_EQ(DravikGetFreeText("Dravik_b", &text), version >= 340 ? 1 : 0);
        EXPECT_EQ(text, version >= 340 ? "Ann" : "");
    }
    // A count the rest of the file cannot hold is damage: the tables stay as they were.
    EXPECT_EQ(Load(Int(0x7fffffff), 652, &sentinel), 0);
    double value = 0;
    EXPECT_EQ(DravikGetPriceOverride(longKey.c_str(), &value), 1);
}

TEST_F(Adjustments, AFreeTextOfNotANumberBytesRoundTrips)
{
    // Read as a number these bytes are a signalling NaN (exponent all ones, quiet bit clear); a
    // load through a floating-point register would set the quiet bit.
    const std::string signalling = "ABCDEF\xF1\x7F";
    DravikPutFreeText("Dravik_a", signalling.c_str());
    const std::string saved = Saved();
    // The number's bytes in the stream's order: most significant first, the text backwards.
    EXPECT_EQ(saved, Int(-1) + Int(-1) + Int(-1) + Int(1) + Str("Dravik_a") +
                         "\x7F\xF1"
                         "FEDCBA");
    DravikClearAdjustments();
    int32_t sentinel = 0;
    EXPECT_EQ(Load(saved, 652, &sentinel), 1);
    EXPECT_EQ(sentinel, kSentinel);
    std::string text;
    EXPECT_EQ(DravikGetFreeText("Dravik_a", &text), 1);
    EXPECT_EQ(text, signalling);
    EXPECT_EQ(Saved(), saved);
}
