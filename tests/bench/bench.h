// What every benchmark measures with: milliseconds since a time point, the median of several
// runs, one printed line per measurement with its target, and a memory canvas to draw into.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// fn(i) for i = 0 .. runs - 1, each timed; the median in milliseconds.
template <class Fn> double Median(int runs, Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        auto start = Clock::now();
        fn(i);
        times.push_back(Ms(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same, with between(i) after each timed run, untimed: it puts back what the run changed.
template <class Fn, class Between> double Median(int runs, Fn fn, Between between)
{
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        auto start = Clock::now();
        fn(i);
        times.push_back(Ms(start));
        between(i);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void Report(const char* name, double ms, double target, int width = 60)
{
    std::printf("%-*s %9.3f ms  (target %g ms) %s\n", width, name, ms, target,
                ms < target ? "ok" : "SLOW");
}

// A size ladder for work that should grow linearly: fn(n) timed (median of runs) at n, 2n and 4n,
// each time printed, then the growth exponent (the slope of log time over log size from the
// first rung to the last) beside its limit. The first rung meets the target; the line is SLOW
// when either fails, so that a cost that grows with the square shows on any machine, busy or not.
// Answers the first rung's time. putBack(n) runs untimed after each timed fn(n), as between does
// for Median.
template <class Fn, class PutBack>
double LadderPutBack(const char* name, int base, int runs, double target, Fn fn, PutBack putBack,
                     double maxExponent = 1.3, int width = 60)
{
    double times[3] = {};
    for (int rung = 0; rung < 3; ++rung) {
        const int n = base << rung;
        times[rung] = Median(
            runs, [&](int) { fn(n); }, [&](int) { putBack(n); });
    }
    // Times below a few hundredths of a millisecond are clock noise, not growth.
    const double floor = 0.02;
    const double exponent =
        std::log(std::max(times[2], floor) / std::max(times[0], floor)) / std::log(4.0);
    for (int rung = 0; rung < 3; ++rung)
        std::printf("%-*s %9.3f ms  (n = %d)\n", width, rung ? "" : name, times[rung],
                    base << rung);
    const bool fast = times[0] < target, linear = exponent <= maxExponent;
    std::printf("%-*s %9.2f     (target %g ms at n = %d, growth at most %.1f) %s\n", width,
                "  growth exponent", exponent, target, base, maxExponent,
                fast && linear ? "ok" : "SLOW");
    return times[0];
}

template <class Fn>
double Ladder(const char* name, int base, int runs, double target, Fn fn, double maxExponent = 1.3,
              int width = 60)
{
    return LadderPutBack(
        name, base, runs, target, fn, [](int) {}, maxExponent, width);
}

// The same for work whose input is made per size: rung(n) runs untimed before the runs at n (the
// first before the ladder, the others after the rung before), putBack(n) after each run.
template <class Fn, class PutBack, class Rung>
double LadderByRungPutBack(const char* name, int base, int runs, double target, Fn fn,
                           PutBack putBack, Rung rung, double maxExponent = 1.3, int width = 60)
{
    int done = 0;
    rung(base);
    return LadderPutBack(
        name, base, runs, target, fn,
        [&](int n) {
            putBack(n);
            if (++done % runs == 0 && done < 3 * runs) rung(2 * n);
        },
        maxExponent, width);
}

template <class Fn, class Rung>
double LadderByRung(const char* name, int base, int runs, double target, Fn fn, Rung rung,
                    double maxExponent = 1.3, int width = 60)
{
    return LadderByRungPutBack(
        name, base, runs, target, fn, [](int) {}, rung, maxExponent, width);
}

// A top-down 32-bit bitmap of width x height pixels in a memory DC, filled white, and the pixel
// window that draws into it; all given back at the end of the scope.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        pixels_ = static_cast<uint32_t*>(bits);
        Fill(0xFFFFFFu);
        px_ = NewPixWindow(nullptr, nullptr, dc_, nullptr, 0);
    }
    ~MemoryCanvas()
    {
        if (px_ && !px_->deleted) ZrClearPixWindow(px_);
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    PixWindowRec* Px() const { return px_; }

    void Fill(uint32_t colour)
    {
        if (pixels_) std::fill(pixels_, pixels_ + int64_t(width_) * height_, colour);
    }
    // The pixels that are not white, once what was drawn has reached the bitmap.
    int64_t Inked() const
    {
        GdiFlush();
        int64_t inked = 0;
        for (int64_t i = 0; pixels_ && i < int64_t(width_) * height_; i++)
            inked += (pixels_[i] & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
        return inked;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* pixels_ = nullptr;
    PixWindowRec* px_ = nullptr;
};

}  // namespace bench
