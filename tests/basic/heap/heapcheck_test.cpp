// The program's heap in its checking mode (run with ZR_HEAP=check): writes past a block and
// after its free, and a second free, are reported with the block's size and where it was made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/smallheap.h"

namespace {

std::vector<HeapFault> gFaults;

void Record(const HeapFault& fault) { gFaults.push_back(fault); }

class HeapCheck : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CurrentHeapMode(), HeapMode::Check);
        CheckAllBlocks();
        gFaults.reserve(16);
        gFaults.clear();
        SetHeapFaultReport(&Record);
    }
    void TearDown() override
    {
        CheckAllBlocks();
        SetHeapFaultReport(nullptr);
        gFaults.clear();
    }
};

}  // namespace

TEST_F(HeapCheck, AWritePastTheEndIsReportedWhenTheBlockIsFreed)
{
    // Every size rounds up differently; the first byte past the end and the last guard byte.
    for (size_t size : {1u, 10u, 16u, 33u, 300u, 5000u}) {
        for (size_t past : {size_t(0), (size + 15) / 16 * 16 - size + 15}) {
            gFaults.clear();
            auto* p = static_cast<unsigned char*>(std::malloc(size));
            ASSERT_NE(p, nullptr);
            std::memset(p, 0x11, size);  // the block's own bytes are no fault
            p[size + past] = 0x11;
            std::free(p);
            ASSERT_EQ(gFaults.size(), 1u) << size << " " << past;
            EXPECT_STREQ(gFaults[0].what, "written past its end");
            EXPECT_EQ(gFaults[0].block, p);
            EXPECT_EQ(gFaults[0].size, size);
            EXPECT_EQ(gFaults[0].offset, size + past);
            EXPECT_NE(gFaults[0].madeBy, nullptr);
        }
    }
}

TEST_F(HeapCheck, AWritePastALiveBlockIsFoundByTheFullCheck)
{
    auto* p = static_cast<unsigned char*>(std::malloc(20));
    ASSERT_NE(p, nullptr);
    p[21] = 1;
    CheckAllBlocks();
    ASSERT_EQ(gFaults.size(), 1u);
    EXPECT_STREQ(gFaults[0].what, "written past its end");
    EXPECT_EQ(gFaults[0].block, p);
    EXPECT_EQ(gFaults[0].offset, 21u);
    EXPECT_EQ(gFaults[0].freedBy, nullptr);
    p[21] = 0xAB;  // mended, the free finds nothing
    std::free(p);
    CheckAllBlocks();
    EXPECT_EQ(gFaults.size(), 1u);
}

TEST_F(HeapCheck, AWriteAfterTheFreeIsReportedWhenTheBlockLeavesTheHold)
{
    auto* text = new std::string(40, 'x');
    const char* const data = text->data();
    char* volatile kept = const_cast<char*>(data);
    delete text;
    // Not handed out again at once: a new block of the same size lies elsewhere.
    auto* other = new std::string(40, 'y');
    EXPECT_NE(other->data(), data);
    delete other;
    EXPECT_TRUE(gFaults.empty());
    kept[7] = 'z';
    CheckAllBlocks();
    ASSERT_EQ(gFaults.size(), 1u);
    EXPECT_STREQ(gFaults[0].what, "written after its free");
    EXPECT_EQ(gFaults[0].block, data);
    EXPECT_EQ(gFaults[0].size, 41u);
    EXPECT_EQ(gFaults[0].offset, 7u);
    EXPECT_NE(gFaults[0].madeBy, nullptr);
    EXPECT_NE(gFaults[0].freedBy, nullptr);
}

TEST_F(HeapCheck, ASecondFreeOrAFreeInsideABlockIsReportedAndIgnored)
{
    void* p = std::malloc(24);
    void* volatile again = p;
    std::free(p);
    std::free(again);
    ASSERT_EQ(gFaults.size(), 1u);
    EXPECT_STREQ(gFaults[0].what, "freed twice");
    EXPECT_EQ(gFaults[0].size, 24u);
    // A text kept in its record's own block, freed by itself; the record stays sound.
    auto* record = static_cast<char*>(std::malloc(54));
    std::strcpy(record + 8, "a name");
    char* volatile inside = record + 8;
    std::free(inside);
    ASSERT_EQ(gFaults.size(), 2u);
    EXPECT_STREQ(gFaults[1].what, "freed inside it");
    EXPECT_EQ(gFaults[1].block, record);
    EXPECT_EQ(gFaults[1].size, 54u);
    EXPECT_EQ(gFaults[1].offset, 8u);
    EXPECT_STREQ(record + 8, "a name");
    std::free(record);
    CheckAllBlocks();
    EXPECT_EQ(gFaults.size(), 2u);
}

TEST_F(HeapCheck, SoundUseReportsNothing)
{
    // New blocks are filled (a read of bytes never written shows), realloc always moves and
    // keeps the contents, calloc zeroes.
    auto* fresh = static_cast<unsigned char*>(std::malloc(8));
    EXPECT_EQ(fresh[3], 0xCD);
    std::free(fresh);
    char* p = nullptr;
    std::string expected;
    for (size_t size : {5u, 50u, 20u, 3000u, 2u}) {
        char* before = p;
        p = static_cast<char*>(std::realloc(p, size + 1));
        ASSERT_NE(p, nullptr);
        if (before) {
            EXPECT_NE(p, before);
        }
        expected.resize(std::min(expected.size(), size));
        EXPECT_EQ(std::string(p, expected.size()), expected);
        for (size_t i = expected.size(); i < size; i++) expected += char('a' + i % 26);
        std::memcpy(p, expected.data(), size);
    }
    std::free(p);
    auto* zeros = static_cast<unsigned char*>(std::calloc(7, 9));
    for (int i = 0; i < 63; i++) ASSERT_EQ(zeros[i], 0) << i;
    std::free(zeros);
    CheckAllBlocks();
    EXPECT_TRUE(gFaults.empty());
}
