// The scan-line driver's box filter against values worked out here: the same size, 2:1, 1:2 and
// 3:2 in each direction, a last row finished only by the picture's end, and a long run of sizes
// in which it never reads past a source row (the row ends at a page the test cannot read), never
// writes past its buffers (fenced) and never writes a row at or past the target height.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/t3d/drivers/resample.h"

namespace {

// Buffers with a fence of known bytes behind them, checked when they are given back.
constexpr uint32_t kFence = 64;
int gLiveBlocks = 0;
int gBrokenFences = 0;

void* FencedAllocate(uint32_t bytes)
{
    auto* block = static_cast<uint8_t*>(std::malloc(sizeof(uint32_t) + bytes + kFence));
    std::memcpy(block, &bytes, sizeof bytes);
    std::memset(block + sizeof bytes + bytes, 0xAB, kFence);
    ++gLiveBlocks;
    return block + sizeof bytes;
}

void FencedRelease(void* pointer)
{
    auto* block = static_cast<uint8_t*>(pointer) - sizeof(uint32_t);
    uint32_t bytes;
    std::memcpy(&bytes, block, sizeof bytes);
    for (uint32_t i = 0; i < kFence; ++i)
        if (block[sizeof bytes + bytes + i] != 0xAB) ++gBrokenFences;
    --gLiveBlocks;
    std::free(block);
}

// A source row that ends where an unreadable page begins: a read past it faults.
class GuardedRow {
public:
    explicit GuardedRow(uint32_t bytes)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        size_ = (bytes + page_ - 1) / page_ * page_ + page_;
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, size_, MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + size_ - page_, page_, PAGE_NOACCESS, &old);
        row_ = base_ + size_ - page_ - bytes;
    }
    ~GuardedRow() { VirtualFree(base_, 0, MEM_RELEASE); }
    uint8_t* Row() { return row_; }

private:
    size_t page_, size_;
    uint8_t* base_;
    uint8_t* row_;
};

struct Output {
    uint32_t width = 0;
    std::vector<std::vector<uint8_t>> rows;  // by row number, blue first
    bool inOrder = true;
};

void Put(void* context, uint32_t row, const uint8_t* bgr)
{
    auto* out = static_cast<Output*>(context);
    if (row != out->rows.size()) out->inOrder = false;
    out->rows.emplace_back(bgr, bgr + size_t(out->width) * 3);
}

// A picture of random bytes, the same on every run.
std::vector<std::vector<uint8_t>> Source(uint32_t width, uint32_t height, uint32_t seed)
{
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(size_t(width) * 3));
    for (auto& row : rows)
        for (uint8_t& b : row) {
            seed = seed * 1103515245 + 12345;
            b = uint8_t(seed >> 16);
        }
    return rows;
}

// Runs the resampler over the source into the target size.
Output Resample(const std::vector<std::vector<uint8_t>>& source, uint32_t sourceWidth,
                uint32_t width, uint32_t height)
{
    Output out;
    out.width = width;
    ScanResampler r({&FencedAllocate, &FencedRelease}, &Put, &out);
    r.SetTarget(width, height);
    r.Begin(sourceWidth, uint32_t(source.size()));
    GuardedRow guarded(sourceWidth * 3);
    for (const auto& row : source) {
        std::memcpy(guarded.Row(), row.data(), row.size());
        r.Line(guarded.Row());
    }
    r.End();
    EXPECT_EQ(r.RowsWritten(), out.rows.size());
    return out;
}

// The exact mean over the source area of a target pixel, channel c (red first), by the areas
// each source pixel shares with it.
double Mean(const std::vector<std::vector<uint8_t>>& source, uint32_t sourceWidth, uint32_t width,
            uint32_t height, uint32_t x, uint32_t y, int c)
{
    const double sx = double(sourceWidth) / width, sy = double(source.size()) / height;
    double sum = 0;
    const uint32_t j0 = uint32_t(y * sy), j1 = std::min<uint32_t>(uint32_t(std::ceil((y + 1) * sy)),
                                                                  uint32_t(source.size()));
    const uint32_t i0 = uint32_t(x * sx),
                   i1 = std::min<uint32_t>(uint32_t(std::ceil((x + 1) * sx)), sourceWidth);
    for (uint32_t j = j0; j < j1; ++j) {
        double hy = std::min<double>(j + 1, (y + 1) * sy) - std::max<double>(j, y * sy);
        if (hy <= 0) continue;
        for (uint32_t i = i0; i < i1; ++i) {
            double hx = std::min<double>(i + 1, (x + 1) * sx) - std::max<double>(i, x * sx);
            if (hx > 0) sum += hx * hy * source[j][size_t(i) * 3 + c];
        }
    }
    return sum / (sx * sy);
}

class Resampler : public testing::Test {
protected:
    void SetUp() override { gLiveBlocks = gBrokenFences = 0; }
    void TearDown() override
    {
        EXPECT_EQ(gLiveBlocks, 0);
        EXPECT_EQ(gBrokenFences, 0);
    }
};

}  // namespace

// 400 x 300 into 400 x 300: the rows are only turned blue first, row n is row n.
TEST_F(Resampler, SameSizeSwapsChannelsOnly)
{
    auto source = Source(400, 300, 1);
    Output out = Resample(source, 400, 400, 300);
    ASSERT_EQ(out.rows.size(), 300u);
    EXPECT_TRUE(out.inOrder);
    for (uint32_t y = 0; y < 300; ++y)
        for (uint32_t x = 0; x < 400; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out.rows[y][x * 3 + c], source[y][x * 3 + 2 - c]) << x << ", " << y;
}

// Each case against the exact mean of the area, cut toward zero: halving (2 x 2 blocks),
// doubling (each pixel fills 2 x 2) and 3:2 (weights 1 and 0.5, then 0.5 and 1) in each
// direction, alone and together.
TEST_F(Resampler, FootprintsAreMeansOfTheirArea)
{
    struct Case {
        uint32_t sourceWidth, sourceHeight, width, height;
    } cases[] = {
        {800, 600, 400, 300}, {200, 150, 400, 300}, {200, 300, 200, 200},
        {300, 200, 200, 200}, {300, 300, 200, 200}, {9, 6, 6, 4},
    };
    for (const Case& c : cases) {
        auto source = Source(c.sourceWidth, c.sourceHeight, c.width + c.sourceHeight);
        Output out = Resample(source, c.sourceWidth, c.width, c.height);
        ASSERT_EQ(out.rows.size(), c.height) << c.sourceWidth << "x" << c.sourceHeight;
        EXPECT_TRUE(out.inOrder);
        int off = 0;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                for (int k = 0; k < 3; ++k) {
                    double mean = Mean(source, c.sourceWidth, c.width, c.height, x, y, 2 - k);
                    int got = out.rows[y][x * 3 + k];
                    // Sums in single floats may land a hair below a whole mean.
                    EXPECT_LE(std::abs(got - int(std::floor(mean + 1e-9))), 1)
                        << c.sourceWidth << "x" << c.sourceHeight << " at " << x << ", " << y;
                    off += got != int(std::floor(mean + 1e-9));
                }
        // Powers of two are exact in floats: no pixel may be off there.
        const bool exactX = c.sourceWidth % c.width == 0 || c.width % c.sourceWidth == 0;
        const bool exactY = c.sourceHeight % c.height == 0 || c.height % c.sourceHeight == 0;
        if (exactX && exactY) {
            EXPECT_EQ(off, 0) << c.sourceWidth << "x" << c.sourceHeight;
        }
    }
}

// 5 rows into 2: the second output row is finished only by the picture's end.
TEST_F(Resampler, LastPartRowIsWrittenAtTheEnd)
{
    auto source = Source(4, 5, 9);
    Output out;
    out.width = 4;
    ScanResampler r({&FencedAllocate, &FencedRelease}, &Put, &out);
    r.SetTarget(4, 2);
    r.Begin(4, 5);
    for (auto& row : source) r.Line(row.data());
    EXPECT_EQ(out.rows.size(), 1u);
    r.End();
    ASSERT_EQ(out.rows.size(), 2u);
    for (uint32_t x = 0; x < 4; ++x) {
        double mean = (0.5 * source[2][x * 3] + source[3][x * 3] + source[4][x * 3]) / 2.5;
        EXPECT_NEAR(out.rows[1][x * 3 + 2], std::floor(mean), 1) << x;
    }
}

// Sizes of every ratio, awkward ones too: rows leave in order, never at or past the target
// height, never fewer than all but the last; no read past a row (it would fault), no write past a
// buffer (the fences hold).
TEST_F(Resampler, LongRunStaysInsideItsRowsAndHeight)
{
    uint32_t seed = 77;
    auto next = [&](uint32_t limit) {
        seed = seed * 1103515245 + 12345;
        return 1 + (seed >> 8) % limit;
    };
    std::vector<std::pair<uint32_t, uint32_t>> sizes = {
        {1, 1}, {1, 997}, {997, 1}, {999, 1000}, {1000, 999}, {7, 3}, {3, 7}, {641, 479}};
    for (int i = 0; i < 120; ++i) sizes.push_back({next(700), next(700)});
    for (size_t i = 0; i + 1 < sizes.size(); i += 2) {
        uint32_t sw = sizes[i].first, sh = sizes[i].second;
        uint32_t w = sizes[i + 1].first, h = sizes[i + 1].second;
        if (uint64_t(sw) * sh > 200000) sh = 200000 / sw + 1;
        auto source = Source(sw, sh, uint32_t(i));
        Output out = Resample(source, sw, w, h);
        EXPECT_TRUE(out.inOrder) << sw << "x" << sh << " into " << w << "x" << h;
        EXPECT_LE(out.rows.size(), h) << sw << "x" << sh << " into " << w << "x" << h;
        EXPECT_GE(out.rows.size() + 1, h) << sw << "x" << sh << " into " << w << "x" << h;
    }
    // A picture longer than it said: the rows past the target height are dropped.
    auto source = Source(10, 40, 3);
    Output out;
    out.width = 10;
    ScanResampler r({&FencedAllocate, &FencedRelease}, &Put, &out);
    r.SetTarget(10, 10);
    r.Begin(10, 20);
    for (auto& row : source) r.Line(row.data());
    r.End();
    EXPECT_EQ(out.rows.size(), 10u);
}
