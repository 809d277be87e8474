/*
 * Catches a picture by swapping the drivers' openSink hook for the length of one execution.
 * CatchPicture sets up a CatchScope, which points gInto at the caller's Caught; the renderer then
 * opens a CatchSink, whose Begin sizes the buffer and whose Row and Line fill it through gInto.
 * The sink has no picture of its own, so it may be used only while a scope is alive, and Begin
 * must come before Row and Line.
 */
#include "libs/lads/gl/catch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lads::gl {
namespace {

Caught* gInto = nullptr;

class CatchSink : public FrameSink {
public:
    LtStatus Begin(uint32_t width, uint32_t height) override
    {
        gInto->width = width;
        gInto->height = height;
        // White paper under the segments of a hidden-line render.
        gInto->rgb.assign(size_t(width) * height * 3, 255);
        return LI_STATUS_OK;
    }
    LtStatus Row(uint32_t y, const uint8_t* rgb) override
    {
        if (y >= gInto->height) return LI_STATUS_INVALID_CALL;
        std::copy(rgb, rgb + size_t(gInto->width) * 3, &gInto->rgb[size_t(y) * gInto->width * 3]);
        return LI_STATUS_OK;
    }
    // Black, a pixel wide.
    LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        const int32_t W = int32_t(gInto->width), H = int32_t(gInto->height);
        int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        // The limit lies above the dx - dy steps a segment can need (dy is negative here), so the
        // loop normally ends at the break. Points outside the picture are walked but not written.
        for (int32_t steps = 0; steps <= 2 * (W + H) + dx - dy; steps++) {
            if (x0 >= 0 && y0 >= 0 && x0 < W && y0 < H) {
                uint8_t* p = &gInto->rgb[(size_t(y0) * W + x0) * 3];
                p[0] = p[1] = p[2] = 0;
            }
            if (x0 == x1 && y0 == y1) break;
            int32_t e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
        return LI_STATUS_OK;
    }
    LtStatus End() override { return LI_STATUS_OK; }
};

std::unique_ptr<FrameSink> OpenCatch() { return std::make_unique<CatchSink>(); }

// The drivers' hooks with the picture caught, put back on every way out.
class CatchScope {
public:
    // The previous target is kept too, so a catch started inside another one gives the outer
    // picture back when it ends.
    explicit CatchScope(Caught& out) : saved_(GetDriverHooks()), outer_(gInto)
    {
        DriverHooks hooks = saved_;
        hooks.openSink = &OpenCatch;
        SetDriverHooks(hooks);
        gInto = &out;
    }
    ~CatchScope()
    {
        SetDriverHooks(saved_);
        gInto = outer_;
    }
    CatchScope(const CatchScope&) = delete;
    CatchScope& operator=(const CatchScope&) = delete;

private:
    DriverHooks saved_;
    Caught* outer_;
};

}  // namespace

LtStatus CatchPicture(ExecuteFn fn, uint32_t mode, Caught& out)
{
    // Emptied first, so no earlier picture is left in it even when there is no function to run.
    out = Caught();
    if (!fn) return LI_STATUS_UNSUPPORTED;
    CatchScope scope(out);
    return fn(mode);
}

}  // namespace lads::gl
