// Colour words, the indexed palette and font words.
#include <gtest/gtest.h>

#include "kernel/basic/colour.h"
#include "tests/basic/geom_fixture.h"

// Pins the bit layout of colour and font words and the exact palette. Word packs kind, blue, green
// and red from the high byte down, independently of MakeRgb, so that expected values do not rest
// on the code under test. The palette tests also read the collected reports: a known index must
// leave none, a missing one exactly one.
static rgb Word(int kind, int r, int g, int b)
{
    return rgb(kind) << 24 | rgb(b) << 16 | rgb(g) << 8 | rgb(r);
}

TEST(Colour, MakeRgbAndKind)
{
    EXPECT_EQ(MakeRgb(198, 198, 198), 0x04C6C6C6u);
    EXPECT_EQ(MakeRgb(256, 0, 0), 0x04000000u);  // only the low 8 bits of red
    // Three different channels show a swapped byte order, which equal ones would hide: the word is
    // 0x04030201.
    EXPECT_EQ(MakeRgb(1, 2, 3), Word(4, 1, 2, 3));
    EXPECT_EQ(MakeRgbKind(1), 0x01000000u);
    EXPECT_EQ(MakeRgbKind(9), 0x01000000u);
    EXPECT_EQ(GetRgbKind(MakeRgb(10, 20, 30)), 4);
    EXPECT_EQ(GetRgbGreen(MakeRgb(10, 20, 30)), 20);
}

class IndexColour : public ReportTest { };

TEST_F(IndexColour, PaletteValues)
{
    struct Case {
        int index;
        rgb want;
    } cases[] = {
        {0, Word(0, 0, 0, 0)},        {1, Word(1, 0, 0, 0)},        {2, Word(4, 198, 198, 198)},
        {3, Word(4, 255, 255, 255)},  {4, Word(4, 212, 151, 151)},  {5, Word(4, 128, 163, 135)},
        {6, Word(4, 135, 177, 248)},  {7, Word(4, 229, 231, 164)},  {8, Word(2, 0, 0, 0)},
        {9, Word(3, 0, 0, 0)},        {10, Word(4, 255, 208, 0)},   {11, Word(4, 228, 186, 0)},
        {12, Word(0, 0, 0, 0)},       {13, Word(4, 220, 220, 220)}, {14, Word(4, 145, 145, 145)},
        {15, Word(4, 235, 175, 175)}, {16, Word(4, 210, 120, 120)}, {18, Word(4, 114, 191, 134)},
        {19, Word(4, 110, 135, 110)}, {21, Word(4, 155, 197, 230)}, {22, Word(4, 126, 126, 200)},
        {24, Word(4, 230, 231, 186)}, {25, Word(4, 208, 203, 115)}, {27, Word(4, 192, 176, 138)},
        {28, Word(4, 211, 200, 169)}, {29, Word(4, 172, 153, 110)}, {30, Word(4, 205, 205, 180)},
        {31, Word(4, 224, 211, 175)}, {32, Word(4, 229, 204, 133)}, {33, Word(4, 245, 194, 98)},
        {34, Word(4, 238, 200, 140)}, {35, Word(4, 220, 170, 70)},  {37, Word(4, 198, 137, 229)},
        {38, Word(4, 213, 183, 229)}, {39, Word(4, 165, 114, 191)},
    };
    // The table covers 0 to 39 without 17, 20, 23, 26 and 36, which the next test expects to be
    // missing: 40 - 5 = 35.
    EXPECT_EQ(sizeof cases / sizeof cases[0], 35u);
    for (const Case& c : cases) EXPECT_EQ(GetIndexColor(c.index), c.want) << c.index;
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IndexColour, MissingIndicesReportAndGiveNoColour)
{
    for (int index : {17, 20, 23, 26, 36, 40, -1}) {
        // Cleared on every pass so that the count below belongs to this index alone.
        Reports().clear();
        EXPECT_EQ(GetIndexColor(index), 0u) << index;
        // An assertion that stops the test, since the first report is read right after it.
        ASSERT_EQ(Reports().size(), 1u) << index;
        EXPECT_NE(Reports()[0].find(
                      "ERROR: Ostravend has produced an error that should be logically impossible"),
                  std::string::npos);
        EXPECT_NE(Reports()[0].find("kernel/basic/rgb"), std::string::npos);
        // The report's printed line number is part of the expectation, so a change to that number
        // fails here.
        EXPECT_NE(Reports()[0].find("Line: 42"), std::string::npos);
    }
}

TEST(Colour, DarkenAndContrast)
{
    // Channels come out just below nine tenths, which would be 180, 90 and 9.
    EXPECT_EQ(DarkenColor(MakeRgb(200, 100, 10)), MakeRgb(179, 89, 8));
    // Kind 2 darkens by changing to kind 3; kind 3 keeps its kind and has its channels darkened.
    // Kinds 0, 1 and 5 come back unchanged.
    EXPECT_EQ(DarkenColor(Word(2, 0, 0, 0)), Word(3, 0, 0, 0));
    EXPECT_EQ(DarkenColor(Word(3, 100, 0, 0)), Word(3, 89, 0, 0));
    EXPECT_EQ(DarkenColor(MakeRgbKind(0)), MakeRgbKind(0));
    EXPECT_EQ(DarkenColor(MakeRgbKind(1)), MakeRgbKind(1));
    EXPECT_EQ(DarkenColor(Word(5, 0, 0, 0)), Word(5, 0, 0, 0));
    EXPECT_EQ(GetContrastColorIndex(MakeRgb(99, 99, 99)), 13);
    // A single channel of 100 changes the answer although the sum is far below that of 99, 99, 99,
    // so overall brightness does not decide.
    EXPECT_EQ(GetContrastColorIndex(MakeRgb(100, 0, 0)), 1);
    EXPECT_EQ(GetContrastColorIndex(MakeRgb(0, 0, 100)), 1);
    EXPECT_EQ(GetContrastColorIndex(MakeRgbKind(1)), 13);
}

TEST(Colour, FontWords)
{
    EXPECT_EQ(MakeFont(1, 1, 0), 0x00010001u);
    EXPECT_EQ(MakeFont(4, 0, 1), 0x01000004u);
    // The face keeps its low 16 bits, and bold and italic 8 bits each: below, 0x1FF becomes 0xFF
    // and 0x101 becomes 1, so no field spills into the next.
    EXPECT_EQ(MakeFont(0x10005, 0, 0), 5u);
    EXPECT_EQ(MakeFont(2, 0x1FF, 0x101), 0x01FF0002u);
    FontWord f = MakeFont(5, 1, 1);
    EXPECT_EQ(GetFontFace(f), 5);
    EXPECT_EQ(GetFontBold(f), 1);
    EXPECT_EQ(GetFontItalic(f), 1);
}
