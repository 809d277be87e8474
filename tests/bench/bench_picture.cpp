// Picture library benchmarks (not tests): writing and reading a JPEG of 1600 x 1200 pixels at
// quality 85, the median of several runs. Prints each time with its target.
#include <cmath>
#include <cstdio>
#include <string>

#include "libs/picture/picture.h"
#include "tests/bench/bench.h"

namespace {

// A photograph's mix: smooth shading, a texture of fine detail and hard edges.
picture::Picture PhotoLike(uint32_t width, uint32_t height)
{
    picture::Picture p;
    p.width = width, p.height = height, p.channels = 3;
    p.pixels.resize(size_t(width) * height * 3);
    uint32_t seed = 7;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            double grain = ((seed >> 16) & 31) - 16;
            double wood = 40 * std::sin(x * 0.05 + 8 * std::sin(y * 0.01));
            bool shelf = (y / 150) % 2 == 0 && (x / 200) % 3 != 1;
            uint8_t* px = p.Row(y) + size_t(x) * 3;
            double base[3] = {shelf ? 170.0 : 90.0, shelf ? 120.0 : 100.0, shelf ? 70.0 : 140.0};
            for (int c = 0; c < 3; ++c) {
                double v = base[c] + wood * (c == 2 ? 0.3 : 1) + grain + 30.0 * y / height;
                px[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    return p;
}

}  // namespace

int main()
{
    const picture::Picture photo = PhotoLike(1600, 1200);
    std::string jpeg;
    double write = bench::Median(7, [&](int) {
        jpeg.clear();
        picture::WriteJpeg(photo, 85, jpeg);
    });
    bench::Report("JPEG write, 1600 x 1200, quality 85", write, 150);
    picture::Picture back;
    std::string why;
    double read = bench::Median(7, [&](int) {
        if (!picture::ReadJpeg(jpeg, back, &why)) std::printf("read failed: %s\n", why.c_str());
    });
    bench::Report("JPEG read, 1600 x 1200, quality 85", read, 100);
    std::printf("(%zu bytes)\n", jpeg.size());
    return 0;
}
