// A render's picture as it grows: colour (unclamped, so post-processing can tone it) and depth per
// pixel, handed row by row to the current drivers' sink and copied into the current screen buffer
// when there is one. Only the calling thread hands rows on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libs/lads/render/frame.h"

namespace lads {

class Picture {
public:
    Picture(uint32_t width, uint32_t height);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    float* Colour(uint32_t y) { return &colour_[size_t(y) * width_ * 3]; }
    float* Depth(uint32_t y) { return &depth_[size_t(y) * width_]; }
    const float* Colour(uint32_t y) const { return &colour_[size_t(y) * width_ * 3]; }

    // Opens the sink (there may be none) and starts the picture.
    LtStatus Begin();
    // Hands row y on: to the sink as bytes and into the screen buffer.
    LtStatus Emit(uint32_t y);
    // Ends the picture; answers the first failure of the sink, or `status`.
    LtStatus End(LtStatus status);

    // A colour component as a byte: clamped to 0..1, rounded.
    static uint8_t Byte(float c);

private:
    uint32_t width_, height_;
    std::vector<float> colour_, depth_;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<FrameSink> sink_;
    LtStatus failed_ = LI_STATUS_OK;
};

}  // namespace lads
