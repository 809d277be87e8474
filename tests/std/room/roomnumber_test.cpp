// The rules of room numbers on their own: which level-3 texts are numbers, the next free number,
// equal levels, the next alternative number, the check of a typed alternative number, the notice
// format and the trimming of typed levels.
#include "std/common/room/roomnumber.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomNumbers, OnlyPlainNumbersFromOneTo2000Count)
{
    struct Case {
        const char* text;
        // 0 stands for a text that is no room number, which works because 0 itself lies outside
        // the range.
        int32_t number;
    };
    // Blanks, a tab or a plus sign may lead, but nothing may follow the digits, not even a blank:
    // "  7" gives 7 and "12 " gives 0. The range ends are pinned by 2000 against 2001 and by 1
    // against 0.
    const Case cases[] = {
        {"1", 1},       {"  7", 7},  {"\t12", 12}, {"+5", 5},
        {"2000", 2000}, {"12a", 0},  {"12 ", 0},   {"0", 0},
        {"-3", 0},      {"2001", 0}, {"2500", 0},  {"", 0},
        {"  ", 0},      {"a12", 0},  {"1.5", 0},   {"99999999999999999999", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRoomNumber(c.text), c.number) << (c.text ? c.text : "(null)");
}

TEST(RoomNumbers, TheNextNumberIsTheSmallestFree)
{
    struct Case {
        std::vector<const char*> used;
        int32_t next;
    };
    // Order and duplicates do not matter: 3, 1, 2, 2, 5 leaves 4. Texts that are no room number,
    // such as "7a", "2500" or null, take up nothing, and a lone "2000" still gives 1 because gaps
    // are filled from the bottom.
    const Case cases[] = {
        {{"1", "2", "4", "7a"}, 3},
        {{"1", "2", "3"}, 4},
        {{}, 1},
        {{"2500"}, 1},
        {{"2500", "1"}, 2},
        {{"12", "Kitchen", nullptr}, 1},
        {{"3", "1", "2", "2", "5"}, 4},
        {{"2000"}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(NextFreeRoomNumber(c.used), c.next);
}

TEST(RoomNumbers, EqualLevelsCompareWhatBothRoomsHave)
{
    struct Case {
        const char *r1, *r2, *r3, *t1, *t2, *t3;
        int32_t same;
    };
    // Null is a level the room lacks. With level 3 missing on both sides nothing is left to
    // compare, and the answer is 0, not a match.
    const Case cases[] = {
        {"A", "B", "12", "A", "B", "12", 1},
        {"A", "B", "12", "X", "B", "12", 0},      // all six: level 1 counts
        {nullptr, "B", "12", "X", "B", "12", 1},  // one lacks level 1: levels 2 and 3
        {nullptr, "B", "12", nullptr, "C", "12", 0},
        {nullptr, nullptr, "12", "A", "B", "12", 1},  // only level 3
        {nullptr, nullptr, "12", nullptr, nullptr, "13", 0},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"A", "B", "x", "A", "B", "X", 0},  // case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameRoomLevelTexts(c.r1, c.r2, c.r3, c.t1, c.t2, c.t3), c.same)
            << (c.r3 ? c.r3 : "-") << " " << (c.t3 ? c.t3 : "-");
}

TEST(RoomNumbers, AlternativeNumbers)
{
    struct Case {
        std::vector<int32_t> others;
        bool mainAsking;
        int32_t next;
    };
    // Number 0 is the main room. A main room keeps 0 unless another room holds it too; an
    // alternative gets 0 only when no others exist. Otherwise the search starts at 1, so an
    // alternative beside 1 and 2 gets 3 although 0 is free.
    const Case cases[] = {
        {{}, true, 0},         // alone: stays main
        {{1, 2}, true, 0},     // only alternatives share the levels: the main room stays main
        {{0}, true, 1},        // a second main room
        {{0, 1, 3}, true, 2},  // the smallest free
        {{0, 1, 2}, false, 3}, {{1, 2}, false, 3},  // an alternative asking
        {{}, false, 0},        {{0}, false, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(NextAltNrAmong(c.others, c.mainAsking), c.next);
}

TEST(RoomNumbers, TypedAlternativeNumbersAreChecked)
{
    struct Case {
        std::vector<int32_t> others;
        int32_t alt;
        AltNrCheck check;
    };
    // 0 is accepted even when another room has it; only positive numbers collide. A negative
    // number is reported as such whatever the others hold.
    const Case cases[] = {
        {{0, 1}, 1, AltNrCheck::kCollision}, {{0, 1}, 2, AltNrCheck::kAccepted},
        {{0, 1}, 0, AltNrCheck::kAccepted},  {{}, -1, AltNrCheck::kNegative},
        {{0, 2}, -2, AltNrCheck::kNegative}, {{2}, 2, AltNrCheck::kCollision},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckAltNrAmong(c.others, c.alt), c.check) << c.alt;
}

TEST(RoomNumbers, ChangeMainAltToIsAFormatOnlyWithOneInteger)
{
    struct Case {
        const char* text;
        std::string shown;
    };
    // Any conversion besides a single %d would read an argument that is not passed, so such texts
    // stay literal and the number is appended after a blank. %% does not count as a conversion.
    const Case cases[] = {
        {"The other room becomes alternative %d.", "The other room becomes alternative 3."},
        {"%d%% done", "3% done"},
        {"No number here", "No number here 3"},
        {"%s and %d", "%s and %d 3"},
        {"%d and %d", "%d and %d 3"},
        {"ends with %", "ends with % 3"},
        {"", "3"},
        {nullptr, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatChangeMainAltTo(c.text, 3), c.shown) << (c.text ? c.text : "(null)");
}

TEST(RoomNumbers, TypedLevelsLoseBlanksTabsAndNonBreakingSpaces)
{
    EXPECT_EQ(TrimRoomText("  12\t"), "12");
    // The blank after \xA0 also ends the hex escape, which would otherwise take in the digit 1.
    EXPECT_EQ(TrimRoomText("\xA0 1st floor \xA0"), "1st floor");
    EXPECT_EQ(TrimRoomText("a b"), "a b");
    EXPECT_EQ(TrimRoomText(" \t "), "");
    EXPECT_EQ(TrimRoomText(nullptr), "");
}

}  // namespace
