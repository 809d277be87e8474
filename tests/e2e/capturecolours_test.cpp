// The colour count that waits for a picture to show ask of each capture.
#include <gtest/gtest.h>

#include <set>

#include "tests/harness/harness.h"

namespace {

harness::Capture Picture(int width, int height, unsigned (*colour)(int x, int y))
{
    harness::Capture c;
    c.width = width;
    c.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) c.pixels.push_back(colour(x, y));
    return c;
}

size_t Counted(const harness::Capture& c)
{
    return std::set<unsigned>(c.pixels.begin(), c.pixels.end()).size();
}

TEST(CaptureColoursTest, CountsEachColourOnceFromBlackToWhite)
{
    // Neighbours in one word of the count's table, colours far apart, black and white.
    const harness::Capture c = Picture(300, 200, [](int x, int y) {
        if (x == 0) return 0u;
        if (x == 1) return 0xFFFFFFu;
        return unsigned((x % 70) * 0x10001 + (y % 9) * 0x1F3A) & 0xFFFFFF;
    });
    const size_t want = Counted(c);
    ASSERT_GT(want, 500u);
    EXPECT_EQ(c.DistinctColours(), want);
    // Asked again, and of another picture: nothing of the first count stays behind.
    EXPECT_EQ(c.DistinctColours(), want);
    const harness::Capture grey = Picture(40, 30, [](int, int) { return 0x808080u; });
    EXPECT_EQ(grey.DistinctColours(), 1u);
    EXPECT_EQ(harness::Capture {}.DistinctColours(), 0u);
}

TEST(CaptureColoursTest, ValuesBeyondTwentyFourBitsCountAsTheirOwn)
{
    // 0xFFFFFFFF is what At() answers outside a picture; a page cut from a capture could hold it.
    harness::Capture c =
        Picture(4, 1, [](int x, int) { return x < 2 ? 0x00FFFFFFu : 0xFFFFFFFFu; });
    EXPECT_EQ(c.DistinctColours(), 2u);
}

}  // namespace
