// The drivers of this folder in the kit's driver table (libs/lads/drivers): "lidrvwin", the
// window driver (windriver.h), and "liqtvr", whose executions qtvr.cpp registers. The movie driver
// takes no picture of its own: the movie goes into the file of LI_CONTROL_QTVR_MOVIE_FILE; it is
// there to be made current and reset, and to carry the program's interrupt check.
#include "libs/lads/drivers/drivers.h"
#include "libs/lads/gl/windriver.h"
#include "libs/lads/render/frame.h"

namespace lads::gl {
namespace {

class WindowOutput : public DriverOutput {
public:
    // The window and the kept pictures go with the driver (LiDriverDestroy, the kit's end).
    ~WindowOutput() override { WindowDriverTerminate(); }
    LtStatus Begin(uint32_t width, uint32_t height) override
    {
        sink_ = WindowDriverSink();
        return sink_->Begin(width, height);
    }
    LtStatus Row(uint32_t y, const uint8_t* rgb) override
    {
        return sink_ ? sink_->Row(y, rgb) : LtStatus(LI_STATUS_INVALID_CALL);
    }
    LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
    {
        return sink_ ? sink_->Line(x0, y0, x1, y1) : LtStatus(LI_STATUS_INVALID_CALL);
    }
    LtStatus End() override
    {
        LtStatus st = sink_ ? sink_->End() : LtStatus(LI_STATUS_INVALID_CALL);
        sink_.reset();
        return st;
    }
    LtStatus SetControl(uint32_t control, const LiTypedValue* value) override
    {
        return WindowDriverSetControl(control, value);
    }
    LtStatus CopyImage(const Image& image) override
    {
        if (image.width == 0 || image.height == 0) return LI_STATUS_INVALID_CALL;
        LtStatus st = Begin(image.width, image.height);
        std::vector<uint8_t> row(size_t(image.width) * 3);
        for (uint32_t y = 0; y < image.height && st == LI_STATUS_OK; y++) {
            for (uint32_t x = 0; x < image.width; x++) {
                const uint8_t* p = image.Pixel(x, y);
                for (int c = 0; c < 3; c++) row[size_t(x) * 3 + c] = p[image.channels == 1 ? 0 : c];
            }
            st = Row(y, row.data());
        }
        LtStatus end = End();
        return st ? st : end;
    }
    void Reset() override
    {
        sink_.reset();
        WindowDriverReset();
    }

private:
    std::unique_ptr<FrameSink> sink_;
};

class MovieOutput : public DriverOutput {
public:
    LtStatus Begin(uint32_t, uint32_t) override { return LI_STATUS_OK; }
    LtStatus Row(uint32_t, const uint8_t*) override { return LI_STATUS_OK; }
    LtStatus Line(int32_t, int32_t, int32_t, int32_t) override { return LI_STATUS_OK; }
    LtStatus End() override { return LI_STATUS_OK; }
    LtStatus SetControl(uint32_t, const LiTypedValue*) override { return LI_STATUS_UNSUPPORTED; }
    LtStatus CopyImage(const Image&) override { return LI_STATUS_UNSUPPORTED; }
    void Reset() override { }
};

[[maybe_unused]] const bool window = RegisterNamedDriver(
    kWindowDriverName, [] { return std::unique_ptr<DriverOutput>(new WindowOutput); });
[[maybe_unused]] const bool movie =
    RegisterNamedDriver("liqtvr", [] { return std::unique_ptr<DriverOutput>(new MovieOutput); });

}  // namespace
}  // namespace lads::gl
