/*
 * Resizes a picture row by row through weighted float sums. SetTarget comes before Begin, then
 * Line for each source row and End once. Line is a small state machine that splits source rows
 * among output rows: Accumulate adds a weighted row to the sums, Emit turns them into bytes and
 * Put hands those on. When the sizes agree, Line passes the caller's own row through instead.
 */
#include "kernel/t3d/drivers/resample.h"

#include <cstring>

ScanResampler::ScanResampler(ScanResamplerMemory memory, PutRow put, void* context)
    : memory_(memory), put_(put), context_(context)
{
}

ScanResampler::~ScanResampler()
{
    if (accumulator_) memory_.release(accumulator_);
    if (outRow_) memory_.release(outRow_);
}

// Takes effect at the next Begin, which computes the ratios and sizes the output row from it. A
// change between Begin and End would leave the buffers at the old width.
void ScanResampler::SetTarget(uint32_t width, uint32_t height)
{
    width_ = width;
    height_ = height;
}

void ScanResampler::Begin(uint32_t sourceWidth, uint32_t sourceHeight)
{
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    state_ = 0;
    // Source pixels per target pixel: 1000 columns onto 400 give 2.5. A zero target size gets 1
    // instead of a division by zero.
    xRatio_ = width_ ? float(sourceWidth) / float(width_) : 1;
    yRatio_ = height_ ? float(sourceHeight) / float(height_) : 1;
    remaining_ = yRatio_;
    carried_ = 0;
    sameSize_ = sourceWidth == width_ && sourceHeight == height_;
    if (accumulator_) memory_.release(accumulator_);
    accumulator_ = nullptr;
    if (outRow_) memory_.release(outRow_);
    outRow_ = width_ ? static_cast<uint8_t*>(memory_.allocate(width_ * 3)) : nullptr;
    outRowNumber_ = 0;
}

void ScanResampler::Put()
{
    // Rounding may ask for a row past the target's last: there is none.
    if (outRowNumber_ >= height_) return;
    put_(context_, outRowNumber_, outRow_);
    ++outRowNumber_;
}

// Spreads a source row over the accumulator, weighted: footprints of xRatio source pixels each,
// the fraction of a pixel that a footprint does not take carried into the next.
void ScanResampler::Accumulate(const uint8_t* row, float weight)
{
    const float c = xRatio_;
    const float scale = weight / c;
    float carry = 0;
    uint32_t at = 0;  // the walk over the source pixels
    for (uint32_t t = 0; t < width_; ++t) {
        float s0 = 0, s1 = 0, s2 = 0, f = c;
        // The pixel split by the previous footprint gives its rest first. With c = 2.5, footprint
        // 0 takes pixels 0 and 1 and half of 2; footprint 1 takes the other half of 2, then 3 and
        // 4.
        if (carry > 0) {
            if (at < sourceWidth_) {
                const uint8_t* p = row + size_t(at) * 3;
                s0 = carry * p[0], s1 = carry * p[1], s2 = carry * p[2];
            }
            ++at;
            f = c - carry;
        }
        float* a = accumulator_ + size_t(t) * 3;
        if (at >= sourceWidth_) {
            a[0] += s2 * scale, a[1] += s1 * scale, a[2] += s0 * scale;
            return;
        }
        while (f >= 1 && at < sourceWidth_) {
            const uint8_t* p = row + size_t(at) * 3;
            s0 += p[0], s1 += p[1], s2 += p[2];
            ++at;
            f -= 1;
        }
        if (f > 0 && at < sourceWidth_) {
            const uint8_t* p = row + size_t(at) * 3;
            s0 += f * p[0], s1 += f * p[1], s2 += f * p[2];
            carry = 1 - f;
        } else {
            carry = 0;
        }
        a[0] += s2 * scale, a[1] += s1 * scale, a[2] += s0 * scale;
        // A source pixel wider than a footprint fills the next target pixels too.
        while (carry > c && t + 1 < width_) {
            ++t;
            a = accumulator_ + size_t(t) * 3;
            a[0] += s2 * scale, a[1] += s1 * scale, a[2] += s0 * scale;
            carry -= c;
        }
    }
}

void ScanResampler::Emit()
{
    for (uint32_t k = 0; k < width_ * 3; ++k) {
        // The row weights of a full output row add up to yRatio_, so this is the mean: a flat 200
        // over 2.5 rows sums to 500 and gives 200 back. The fraction is cut off, not rounded.
        float v = accumulator_[k] / yRatio_;
        int byte = int(v);
        outRow_[k] = uint8_t(byte < 0 ? 0 : byte > 255 ? 255 : byte);
        accumulator_[k] = 0;
    }
}

void ScanResampler::Line(uint8_t* pixels)
{
    if (!outRow_ || !pixels || yRatio_ <= 0 || !sourceWidth_) return;
    if (sameSize_) {
        for (uint32_t x = 0; x < width_; ++x) {
            uint8_t* p = pixels + size_t(x) * 3;
            uint8_t red = p[0];
            p[0] = p[2];
            p[2] = red;
        }
        if (outRowNumber_ >= height_) return;
        put_(context_, outRowNumber_++, pixels);
        return;
    }
    // Allocated by the first row that needs it, so a same-size picture takes none. If the
    // allocation fails, this row is dropped and the next call tries again.
    if (!accumulator_) {
        accumulator_ = static_cast<float*>(memory_.allocate(width_ * 3 * sizeof(float)));
        if (!accumulator_) return;
        memset(accumulator_, 0, width_ * 3 * sizeof(float));
    }
    // One source row may finish an output row and start the next. At yRatio_ 2.5, rows 0 and 1 go
    // in whole and row 2 gives half; output row 0 leaves, and the loop returns to state 0 to put
    // the other half of row 2 into output row 1.
    for (;;) {
        switch (state_) {
        case 0:
            if (carried_ > 0) {
                Accumulate(pixels, carried_);
                remaining_ = yRatio_ - carried_;
                state_ = 1;
                return;
            }
            remaining_ = yRatio_;
            state_ = 1;
            [[fallthrough]];
        case 1:
            if (remaining_ >= 1) {
                Accumulate(pixels, 1);
                remaining_ -= 1;
                return;
            }
            // At a ratio of 2 an output row is full after two source rows, yet it is written only
            // when the third arrives, or by End after the last.
            state_ = 2;
            [[fallthrough]];
        default:
            if (remaining_ > 0) {
                Accumulate(pixels, remaining_);
                carried_ = 1 - remaining_;
            } else {
                carried_ = 0;
            }
            Emit();
            Put();
            // A source row taller than an output row fills several.
            while (carried_ > yRatio_ && outRowNumber_ < height_) {
                Put();
                carried_ -= yRatio_;
            }
            state_ = 0;
            break;  // the same row goes on as in state 0
        }
    }
}

void ScanResampler::End()
{
    if (state_ == 1 && outRowNumber_ < height_ && accumulator_ && outRow_) {
        Emit();
        Put();
        while (carried_ > yRatio_ && outRowNumber_ < height_) {
            Put();
            carried_ -= yRatio_;
        }
    }
    // The output row stays allocated until the next Begin or the destructor releases it.
    if (accumulator_) memory_.release(accumulator_);
    accumulator_ = nullptr;
}
