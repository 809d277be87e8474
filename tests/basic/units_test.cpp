// Lengths and areas: the nine unit kinds written and read, with decimal "," and groups " ".
#include <cmath>
#include <cstring>
#include <string>

#include "tests/basic/locale_fixture.h"

namespace locale_test {
namespace {

class UnitsTest : public LocaleTest {
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        WriteLanguage("u", "',' \" \"", "", "", "", "2 0 0 0");
        SetRsLanguage("u");
        ASSERT_EQ(LoadLangDecimalSettings("u"), 1);
        ASSERT_EQ(LoadLangMetricsSettings("u"), 1);
    }
    static std::string Dist(int kind, double metres, int withUnit)
    {
        char out[100];
        SPrintDistKind(out, sizeof out, kind, metres, withUnit);
        return out;
    }
};

const double kIn = 0.0254;

TEST_F(UnitsTest, EveryKindWritesItsForm)
{
    struct Case {
        int kind;
        double metres;
        int withUnit;
        const char* expected;
    } cases[] = {
        {1, 1.2, 1, "1,2 m"},
        {1, 1.2, 0, "1,2"},
        {1, 1000, 1, "1 000 m"},
        {1, 0, 1, "0 m"},
        {1, -0.0004, 1, "-0 m"},
        {2, 1.2346, 1, "1 235 mm"},
        {2, 0.5005, 1, "501 mm"},
        {2, 0.5015, 0, "502"},
        {2, 1.2 + 1.3955, 1, "2 596 mm"},
        {2, 0.5004999, 1, "500 mm"},
        {5, 0.125, 1, "13 cm"},
        {9, 0.000001, 1, "1 \xB5m"},
        {9, 0.000001, 0, "1"},
        {3, 1.8288, 1, "6'0\""},
        {3, -0.0254, 1, "-0'1\""},
        {3, -1e-11, 1, "0'0\""},
        {6, kIn * 12.5, 1, "1'0 1/2\""},
        {6, kIn * (5 + 31.6 / 32), 1, "0'6\""},
        {8, kIn * 0.25, 1, "1/4\""},
        {8, kIn * 3.75, 1, "3 3/4\""},
        {8, -kIn * 3.75, 1, "-3 3/4\""},
        {7, 0.3048, 1, "12\""},
        {7, -0.3048, 1, "-12\""},
        {4, 2.5, 1, "2,5m (8'2\")"},
        {4, 2.5, 0, "2,5m (8'2\")"},
        {0, 1.5, 1, "1,5 m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dist(c.kind, c.metres, c.withUnit), c.expected) << c.kind << " " << c.metres;
    EXPECT_TRUE(Reports().empty());
}

TEST_F(UnitsTest, CurrentKindScreenTestAndAreas)
{
    char out[100];
    EXPECT_EQ(GetDistUnit(), kUnitMillimetre);
    EXPECT_STREQ(FormatDist(out, sizeof out, 1.5), "1 500 mm");
    SetUnitScreenWidth(800);
    EXPECT_STREQ(FormatDist(out, sizeof out, 1.5), "1 500");
    EXPECT_STREQ(FormatArea(out, sizeof out, 1.5), "1 500 000");
    SetUnitScreenWidth(1024);
    EXPECT_STREQ(FormatArea(out, sizeof out, 1.5), "1 500 000 mm\xB2");
    SetDistUnit(kUnitMetre);
    EXPECT_STREQ(FormatArea(out, sizeof out, 2.25), "2,25 m\xB2");
    SetDistUnit(kUnitCentimetre);
    EXPECT_STREQ(FormatArea(out, sizeof out, 2.25), "22 500 cm\xB2");
    SetDistUnit(kUnitFeetInch);
    EXPECT_STREQ(FormatArea(out, sizeof out, 1), "11 sqr ft");  // 10.76 square feet
    SetDistUnit(kUnitMicrometre);
    EXPECT_STREQ(FormatArea(out, sizeof out, 0.000002), "2 000 000 \xB5m\xB2");
    SetDistUnit(42);
    EXPECT_EQ(GetDistUnit(), kUnitMicrometre);
    EXPECT_STREQ(FormatDistUnit(out, sizeof out, 1.2, 0), "1 200 000");
    EXPECT_STREQ(GetDistUnitPrefName(), "DistUnit-u");
    EXPECT_STREQ(MakeDistUnitPrefName("german"), "DistUnit-german");
}

TEST_F(UnitsTest, SmallDestinationsAreCutAndReported)
{
    char out[5];
    SPrintDistKind(out, sizeof out, kUnitMetre, 1.2, 1);
    EXPECT_STREQ(out, "1,2 ");
    EXPECT_TRUE(Reported("mSafeStrCat: buffer overwrite"));
    Reports().clear();
    SPrintDistKind(out, sizeof out, kUnitFeetInch, 100, 1);
    EXPECT_EQ(strlen(out), 4u);
    EXPECT_TRUE(Reported("mSafeSPrintf: buffer overwrite"));
}

TEST_F(UnitsTest, TypedLengthsAreRead)
{
    const double foot = 12 * kIn;
    struct Case {
        int kind;
        const char* text;
        int ok;
        double metres;
    } cases[] = {
        {2, "1200", 1, 1.2},
        {2, "1,2 m", 1, 1.2},
        {2, "120 cm", 1, 1.2},
        {2, "12 dm", 1, 1.2},
        {2, "0,0012 km", 1, 1.2},
        {2, "5'", 1, 5 * foot},
        {2, "12 M", 0, 0},
        {2, "12 mm x", 0, 0},
        {5, "120", 1, 1.2},
        {9, "1 200 000", 1, 1.2},
        {1, "1,5", 1, 1.5},
        {3, "5'3\"", 1, 5 * foot + 3 * kIn},
        {3, "5'3", 1, 5 * foot + 3 * kIn},
        {3, "5", 1, 5 * foot},
        {3, "-5' 3 1/2\"", 1, -(5 * foot + 3.5 * kIn)},
        {3, " -5'", 1, -5 * foot},
        {3, "1/2\"", 1, 0.5 * kIn},
        {3, "7\"", 1, 7 * kIn},
        {3, "2,5", 1, 2.5},
        {6, "1'0 1/2\"", 1, foot + 0.5 * kIn},
        {8, "3 1/2", 1, 3.5 * kIn},
        {8, "3 1", 1, (3 + 1.0 / 32) * kIn},
        {8, "5", 1, 5 * kIn},
        {7, "12\"", 1, 12 * kIn},
        {4, "2,5m (8'2\")", 1, 2.5},
        {3, "abc", 0, 0},
        {2, "", 0, 0},
        // A zero denominator reads as nothing, not as an infinite length.
        {3, "1/0", 0, 0},
        {3, "5' 3 1/0\"", 0, 0},
        {8, "3 1/0", 0, 0},
        {6, "0'0 1/0\"", 0, 0},
    };
    for (const Case& c : cases) {
        SetDistUnit(c.kind);
        double metres = -99;
        EXPECT_EQ(ParseDist(c.text, &metres), c.ok) << c.kind << " «" << c.text << "»";
        if (c.ok) {
            EXPECT_NEAR(metres, c.metres, 1e-12) << c.kind << " «" << c.text << "»";
        }
    }
}

TEST_F(UnitsTest, WrittenLengthsReadBackInEveryKind)
{
    // Half the step of each kind's written form, in metres.
    const double halfStep[10] = {0,     0.0005,   0.0005,  kIn / 2,  0.0005,
                                 0.005, kIn / 64, kIn / 2, kIn / 64, 0.0000005};
    const double lengths[] = {0, 0.001, kIn * 3.75, 0.3048, 1.2346, 2.5, 12.345, -0.75, -3.3};
    for (int kind = 1; kind <= 9; ++kind) {
        SetDistUnit(kind);
        for (int withUnit = 0; withUnit <= 1; ++withUnit) {
            if (kind == kUnitMicrometre && withUnit) continue;  // "µm" is not a unit word to read
            for (double x : lengths) {
                char text[100];
                FormatDistUnit(text, sizeof text, x, withUnit);
                double back = -99;
                ASSERT_EQ(ParseDist(text, &back), 1) << kind << " «" << text << "»";
                EXPECT_NEAR(back, x, halfStep[kind] + 1e-9) << kind << " «" << text << "»";
            }
        }
    }
}

}  // namespace
}  // namespace locale_test
