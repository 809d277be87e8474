// The kit's start and end, journal, version, controls and memory, as the kernel uses them.
#include <cstring>

#include "libs/lads/core/journal.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// These tests cover what the kit keeps while it runs: journal entries, control values and memory
// blocks. Each works inside a Kit, and the controls test runs two of them one after the other, to
// show that values set in the first are back at their defaults in the second. That second run then
// takes a table of control codes, each paired with a value of the type the control expects.
TEST(LadsKit, JournalKeepsTheBanners)
{
    Kit kit;
    LiJournalText("/n");
    LiJournalText("***** Ostravend LightWorks Journal *****");
    // Ending the journal comes before reading it; the two texts arrive as one entry, since nothing
    // separates them in between.
    LiJournalEnd();
    std::vector<std::string> entries = lads::JournalEntries();
    ASSERT_FALSE(entries.empty());
    // The "/n" is a slash and a letter, not a line break, and is kept as it came.
    EXPECT_EQ(entries.back(), "/n***** Ostravend LightWorks Journal *****");
    EXPECT_GT(std::strlen(LiVersionString(0x07050000)), 10u);
}

TEST(LadsKit, ControlsStartAgainAtEveryStart)
{
    LiTypedValue level = Int(4), tolerance = Double(1e-8), text = Text("(c) Dravik"), got {};
    {
        // The inner block ends the first kit before the second starts; a start while one is
        // running would change nothing, and the level would still be 4.
        Kit kit;
        ASSERT_EQ(LiControlGet(LI_CONTROL_RAYTRACE_LEVEL, &got), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(got.value.integer, 1);
        EXPECT_EQ(LiControlSet(LI_CONTROL_RAYTRACE_LEVEL, &level), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(LiControlSet(LI_CONTROL_GEOMETRY_TOLERANCE, &tolerance), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(LiControlSet(LI_CONTROL_QTVR_COPYRIGHT, &text), LtStatus(LI_STATUS_OK));
        LiControlGet(LI_CONTROL_QTVR_COPYRIGHT, &got);
        EXPECT_STREQ(got.value.text, "(c) Dravik");
        EXPECT_NE(got.value.text, text.value.text);  // a copy of its own
        LiControlGet(LI_CONTROL_RAYTRACE_LEVEL, &got);
        EXPECT_EQ(got.value.integer, 4);
    }
    Kit again;
    LiControlGet(LI_CONTROL_RAYTRACE_LEVEL, &got);
    EXPECT_EQ(got.value.integer, 1);
    // Every control the kernel sets, with the type it passes.
    struct Row {
        uint32_t code;
        // The table is built after the second start because one row makes a facet refinement, and
        // makers answer 0 while no kit runs.
        LiTypedValue value;
    } rows[] = {
        {0xD0005, Double(1e-8)},
        {0xD0002, Int(0, LI_TYPE_BOOLEAN)},
        {0xD0001, Handle(LiFacetRefinementCreate())},
        {0x20006, Double(60)},
        {0x20007, Int(4, LI_TYPE_MASK)},
        {0x20008, Int(1, LI_TYPE_BOOLEAN)},
        {0xC0013, Int(4)},
        {0x190001, Int(6, LI_TYPE_MASK)},
        {0x190005, Int(1, LI_TYPE_BOOLEAN)},
        {0x1A000C, Int(1, LI_TYPE_BOOLEAN)},
        {0x430001, Handle(0)},
        {0x430005, Int(1, LI_TYPE_BOOLEAN)},
        {0x740001, Int(1, LI_TYPE_ENUM)},
        {0x740002, Int(1, LI_TYPE_BOOLEAN)},
        {0x6F0002, Int(4, LI_TYPE_ENUM)},
        {0x6F0003, Int(2, LI_TYPE_ENUM)},
        {0x6F0004, Int(0, LI_TYPE_ENUM)},
        {0x6F0005, Int(5, LI_TYPE_ENUM)},
        {0x6F0006, Int(4, LI_TYPE_ENUM)},
        {0x6F0007, Int(2, LI_TYPE_ENUM)},
        {0x6F0009, Int(20, LI_TYPE_NATURAL)},
        {0x6F000B, Int(1, LI_TYPE_BOOLEAN)},
        {0x6F000C, Int(1, LI_TYPE_BOOLEAN)},
        {0x6F0012, Int(1, LI_TYPE_BOOLEAN)},
        {0x6F0016, Int(1, LI_TYPE_ENUM)},
        {0x6F0017, Triple(0, 0, 0)},
        {0x500009, Text("info")},
        {0x50000A, Text("c")},
        {0x50000B, Text("credits")},
        {0x50000C, Int(0x200001, LI_TYPE_ENUM)},
        {0x50000D, Int(320, LI_TYPE_NATURAL)},
        {0x50000E, Int(240, LI_TYPE_NATURAL)},
        {0x50000F, Int(64, LI_TYPE_NATURAL)},
        {0x500011, Handle(0)},
        {0x500013, Int(0, LI_TYPE_NATURAL)},
        {0x500001, Real(0)},
        {0x500002, Real(360)},
        {0x500003, Real(180)},
        {0x500004, Int(36, LI_TYPE_NATURAL)},
        {0x500005, Real(0)},
        {0x500006, Real(1)},
        {0x500007, Real(0)},
        {0x500008, Int(1, LI_TYPE_NATURAL)},
        {0x500014, Int(1, LI_TYPE_BOOLEAN)},
    };
    // A refused control does not stop the loop, and its code is printed in hexadecimal as the
    // table writes it.
    for (const Row& r : rows)
        EXPECT_EQ(LiControlSet(r.code, &r.value), LtStatus(LI_STATUS_OK)) << std::hex << r.code;
}

TEST(LadsKit, MemoryBlocks)
{
    Kit kit;
    void* block = LiAllocate(800 * 3);
    ASSERT_NE(block, nullptr);
    // Writes all 2400 bytes, so the block must really have the size asked for.
    std::memset(block, 7, 800 * 3);
    LiDeallocate(block);
    // A request for zero bytes still answers a block, which is given back like any other.
    void* none = LiAllocate(0);
    EXPECT_NE(none, nullptr);
    LiDeallocate(none);
    LiDeallocate(nullptr);
}

}  // namespace
}  // namespace lads_test
