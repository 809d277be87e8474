// The photometric reader: the tests' two files read with their symmetries and interpolation, and
// damaged texts refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/lads/shade/ies.h"

namespace lads_test {
namespace {

std::string DataFile(const char* name)
{
    // A data path starting with a slash gets the drive Z: in front, which is where Wine maps the
    // Unix root: "/src/data" becomes "Z:/src/data". Other paths are used as they stand.
    std::string p(ZR_LADS_DATA);
    return (std::filesystem::path(!p.empty() && p[0] == '/' ? "Z:" + p : p) / name).string();
}

// Both angles are in degrees; candela is the value expected after the file's multiplier has been
// applied.
struct Direction {
    double vertical, horizontal, candela;
};

TEST(LadsIes, ReadsTheFilesWithTheirSymmetries)
{
    auto lamp = lads::ReadPhotometry(DataFile("floorlamp.ies"));
    // A failed read has to end the test here, since the lines below dereference the result.
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->peak, 180);
    // One horizontal angle: the same all round; between two vertical angles, linear.
    const Direction round[] = {{0, 0, 180},  {0, 123, 180}, {25, 0, 162.5}, {25, 250, 162.5},
                               {90, 77, 35}, {180, 10, 80}, {175, 300, 80}};
    for (const Direction& d : round)
        EXPECT_DOUBLE_EQ(lamp->Candela(d.vertical, d.horizontal), d.candela)
            << d.vertical << " " << d.horizontal;

    // The pendant (".dat"): tilt data read past, values times the multiplier 2, the first
    // quadrant mirrored into the other three, no light above the horizontal.
    auto pendant = lads::ReadPhotometry(DataFile("pendant.dat"));
    ASSERT_TRUE(pendant);
    EXPECT_EQ(pendant->peak, 600);
    // The mirroring folds 135, 225 and 315 back to 45 (180 - 135, 225 - 180, 360 - 315), so all
    // four give 380; likewise 270 folds to 90 and 180 to 0. The 237.5 is the interpolated value
    // before the multiplier 2.
    const Direction quadrant[] = {{0, 0, 600},    {30, 45, 380},  {30, 135, 380},
                                  {30, 225, 380}, {30, 315, 380}, {30, 90, 350},
                                  {30, 270, 350}, {30, 180, 420}, {22.5, 22.5, 2 * 237.5},
                                  {95, 0, 0},     {120, 45, 0}};
    for (const Direction& d : quadrant)
        EXPECT_NEAR(pendant->Candela(d.vertical, d.horizontal), d.candela, 1e-9)
            << d.vertical << " " << d.horizontal;
}

TEST(LadsIes, RefusesDamagedTexts)
{
    // Third on the number line is the multiplier, then the counts of vertical and horizontal
    // angles (2 and 1) and the photometric type. After the vertical angles 0 and 90 and the
    // horizontal 0 come the candela values 100 and 50, so 45 degrees gives 100 + (50 - 100) * 45 /
    // 90 = 75.
    const std::string good =
        "IESNA:LM-63-2002\nTILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n1 1 50\n0 90\n0\n100 50\n";
    lads::Photometry p;
    std::string why;
    ASSERT_TRUE(lads::ParsePhotometry(good, &p, &why)) << why;
    EXPECT_EQ(p.Candela(45, 0), 75);
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"no tilt line", "IESNA:LM-63-2002\n1 1000 1 2 1 1 2 0 0 0\n1 1 50\n0 90\n0\n100 50\n"},
        {"values cut short", "TILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n1 1 50\n0 90\n0\n100\n"},
        {"a count that is no whole number",
         "TILT=NONE\n1 1000 1 2.5 1 1 2 0 0 0\n1 1 50\n0 90\n0\n1 2\n"},
        {"angles going back", "TILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n1 1 50\n90 0\n0\n100 50\n"},
        {"a negative candela value",
         "TILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n1 1 50\n0 90\n0\n100 -5\n"},
        {"a word for a number", "TILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n1 1 50\n0 ninety\n0\n100 50\n"},
        {"an unknown photometric type",
         "TILT=NONE\n1 1000 1 2 1 7 2 0 0 0\n1 1 50\n0 90\n0\n100 50\n"},
        {"a zero multiplier", "TILT=NONE\n1 1000 0 2 1 1 2 0 0 0\n1 1 50\n0 90\n0\n100 50\n"},
        {"tilt data cut short", "TILT=INCLUDE\n1\n3\n0 45\n"},
        {"too many values", "TILT=NONE\n1 1000 1 10000 1000 1 2 0 0 0\n1 1 50\n"},
    };
    for (const auto& b : bad) {
        // The string is shared by all cases: without clearing, a reason left by an earlier one
        // would satisfy the second check.
        why.clear();
        EXPECT_FALSE(lads::ParsePhotometry(b.text, &p, &why)) << b.what;
        EXPECT_FALSE(why.empty()) << b.what;
    }
    EXPECT_FALSE(lads::ReadPhotometry(DataFile("no such file.ies")));
}

}  // namespace
}  // namespace lads_test
