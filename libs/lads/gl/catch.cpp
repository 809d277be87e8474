#include "libs/lads/gl/catch.h"

#include <algorithm>

namespace lads::gl {
namespace {

Caught* gInto = nullptr;

class CatchSink : public FrameSink {
public:
    LtStatus Begin(uint32_t width, uint32_t height) override
    {
        gInto->width = width;
        gInto->height = height;
        gInto->rgb.assign(size_t(width) * height * 3, 0);
        return LI_STATUS_OK;
    }
    LtStatus Row(uint32_t y, const uint8_t* rgb) override
    {
        if (y >= gInto->height) return LI_STATUS_INVALID_CALL;
        std::copy(rgb, rgb + size_t(gInto->width) * 3, &gInto->rgb[size_t(y) * gInto->width * 3]);
        return LI_STATUS_OK;
    }
    LtStatus Line(int32_t, int32_t, int32_t, int32_t) override { return LI_STATUS_OK; }
    LtStatus End() override { return LI_STATUS_OK; }
};

std::unique_ptr<FrameSink> OpenCatch() { return std::make_unique<CatchSink>(); }

// The drivers' hooks with the picture caught, put back on every way out.
class CatchScope {
public:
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
    out = Caught();
    if (!fn) return LI_STATUS_UNSUPPORTED;
    CatchScope scope(out);
    return fn(mode);
}

}  // namespace lads::gl
