// What every benchmark measures with: milliseconds since a time point, the median of several
// runs, and one printed line per measurement with its target.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

}  // namespace bench
