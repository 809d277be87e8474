/*
 * Holds the whole frame as floats and sends each row two ways, rounded to bytes for the sink and
 * unclamped into the screen buffer. A sink failure drops the sink and waits in failed_ until End,
 * so later rows still reach the screen buffer.
 */
#include "libs/lads/render/picture.h"

#include <algorithm>
#include <cmath>

namespace lads {

Picture::Picture(uint32_t width, uint32_t height)
    : width_(width),
      height_(height),
      colour_(size_t(width) * height * 3, 0.0f),
      depth_(size_t(width) * height, 0.0f),
      bytes_(size_t(width) * 3)
{
}

uint8_t Picture::Byte(float c)
{
    // Written as a negation so that NaN also gives 0; 0.5 becomes 128 below.
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return uint8_t(c * 255 + 0.5f);
}

LtStatus Picture::Begin()
{
    sink_ = OpenFrameSink();
    if (sink_) failed_ = sink_->Begin(width_, height_);
    if (failed_) sink_.reset();
    return LI_STATUS_OK;
}

LtStatus Picture::Emit(uint32_t y)
{
    const float* c = Colour(y);
    if (sink_) {
        for (size_t i = 0; i < bytes_.size(); i++) bytes_[i] = Byte(c[i]);
        if (LtStatus st = sink_->Row(y, bytes_.data())) {
            failed_ = st;
            sink_.reset();
        }
    }
    if (ScreenBuffer* b = CurrentScreenBuffer(); b && y < b->height) {
        // The buffer may differ in size from the picture: rows are cropped, and each side keeps
        // its own stride.
        const uint32_t w = std::min(width_, b->width);
        if (b->colour.size() >= size_t(b->width) * b->height * 3)
            std::copy(c, c + size_t(w) * 3, &b->colour[size_t(y) * b->width * 3]);
        if (b->depth.size() >= size_t(b->width) * b->height) {
            const float* d = Depth(y);
            std::copy(d, d + w, &b->depth[size_t(y) * b->width]);
        }
    }
    return LI_STATUS_OK;
}

LtStatus Picture::End(LtStatus status)
{
    if (sink_) {
        LtStatus st = sink_->End();
        if (!failed_) failed_ = st;
        sink_.reset();
    }
    // A failure of the render itself outranks one of the sink.
    return status ? status : failed_;
}

}  // namespace lads
