// The scan-line driver's box filter (not a test): a render of 1600 x 1200 rows resampled into a
// window of 800 x 600, the median of several runs. Prints the time with its target.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kernel/t3d/drivers/resample.h"
#include "tests/bench/bench.h"

namespace {

void* Allocate(uint32_t bytes) { return std::malloc(bytes); }
void Release(void* block) { std::free(block); }
uint64_t gSum = 0;
void Put(void*, uint32_t row, const uint8_t* bgr) { gSum += row + bgr[0]; }

}  // namespace

int main()
{
    constexpr uint32_t kWidth = 1600, kHeight = 1200;
    std::vector<uint8_t> source(size_t(kWidth) * kHeight * 3);
    uint32_t seed = 5;
    for (uint8_t& b : source) b = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    double ms = bench::Median(7, [&](int) {
        ScanResampler r({&Allocate, &Release}, &Put, nullptr);
        r.SetTarget(800, 600);
        r.Begin(kWidth, kHeight);
        for (uint32_t y = 0; y < kHeight; ++y) {
            // The kit hands each row in a buffer of its own.
            std::copy_n(&source[size_t(y) * kWidth * 3], row.size(), row.data());
            r.Line(row.data());
        }
        r.End();
    });
    bench::Report("resampling 1600 x 1200 into 800 x 600", ms, 30);
    return gSum == 0;
}
