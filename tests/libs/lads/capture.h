// The renderers' tests' own drivers: a sink that keeps the picture rows (and their order), the
// hidden-line segments and the progress reports, and an interrupt check the test controls. Put in
// place for one test (the drivers registered before come back after it).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"

namespace lads_test {

struct Captured {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint32_t> rows;  // in the order they came
    std::vector<std::array<int32_t, 4>> lines;
    int begun = 0, ended = 0;
    // Progress: (module, process, kind) in order.
    std::vector<std::array<uint32_t, 3>> progress;
    // The interrupt check answers a stop from the n-th call on (0: never).
    int stopAfterChecks = 0;
    int checks = 0;
    // The progress callback asks for a stop at the first report of this process (0: never).
    uint32_t stopAtProcess = 0;

    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    double Grey(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = At(x, y);
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    // A binary PPM under the artifacts folder, for a person (and ImageMagick) to look at.
    void Save(const std::filesystem::path& path) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    }
};

class CaptureDrivers {
public:
    CaptureDrivers() : before_(lads::GetDriverHooks())
    {
        current_ = &captured;
        lads::DriverHooks hooks = before_;
        hooks.openSink = &OpenSink;
        hooks.checkInterrupt = &Check;
        lads::SetDriverHooks(hooks);
        LiCallBackSet(LI_CALL_PROGRESS, reinterpret_cast<LtFunc>(&Progress));
    }
    ~CaptureDrivers()
    {
        lads::SetDriverHooks(before_);
        current_ = nullptr;
    }
    CaptureDrivers(const CaptureDrivers&) = delete;
    CaptureDrivers& operator=(const CaptureDrivers&) = delete;

    Captured captured;

private:
    struct Sink : lads::FrameSink {
        LtStatus Begin(uint32_t w, uint32_t h) override
        {
            current_->width = w, current_->height = h;
            current_->rgb.assign(size_t(w) * h * 3, 0);
            current_->rows.clear();
            current_->lines.clear();
            current_->begun++;
            return LI_STATUS_OK;
        }
        LtStatus Row(uint32_t y, const uint8_t* rgb) override
        {
            EXPECT_LT(y, current_->height);
            if (y < current_->height)
                std::copy(rgb, rgb + size_t(current_->width) * 3,
                          current_->rgb.begin() + std::ptrdiff_t(size_t(y) * current_->width * 3));
            current_->rows.push_back(y);
            return LI_STATUS_OK;
        }
        LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override
        {
            current_->lines.push_back({x0, y0, x1, y1});
            return LI_STATUS_OK;
        }
        LtStatus End() override
        {
            current_->ended++;
            return LI_STATUS_OK;
        }
    };
    static std::unique_ptr<lads::FrameSink> OpenSink() { return std::make_unique<Sink>(); }
    static LtStatus Check()
    {
        Captured& c = *current_;
        c.checks++;
        return c.stopAfterChecks && c.checks >= c.stopAfterChecks ? LtStatus(LI_STATUS_INTERRUPT)
                                                                  : LtStatus(LI_STATUS_OK);
    }
    static LtStatus Progress(uint32_t flags, LiTypedValue*)
    {
        Captured& c = *current_;
        uint32_t process = (flags >> 8) & 0xFF;
        c.progress.push_back({flags >> 16, process, flags & 0xFF});
        return c.stopAtProcess && process == c.stopAtProcess ? 1 : 0;
    }

    lads::DriverHooks before_;
    static inline Captured* current_ = nullptr;
};

}  // namespace lads_test
