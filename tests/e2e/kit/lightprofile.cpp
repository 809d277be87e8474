// The steps declared in tests/e2e/lightprofile.h, compiled once for all scenarios.
#include "tests/e2e/lightprofile.h"

#include <algorithm>

namespace lightprofile {

// Entry 0 belongs to x0, and x1 itself is left out. The rows from mid - half to mid + half must
// lie inside the picture, as pixels are indexed directly.
std::vector<double> Columns(const harness::Capture& shot, int x0, int x1, int mid, int half)
{
    std::vector<double> columns;
    for (int x = x0; x < x1; x++) {
        double sum = 0;
        for (int y = mid - half; y <= mid + half; y++) {
            const unsigned p = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
            sum += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
        }
        columns.push_back(sum / (2 * half + 1));
    }
    return columns;
}

// The run spans the first to the last column above the limit, so darker columns between them
// belong to it too.
Run BrightRun(const std::vector<double>& columns, double above)
{
    Run run;
    for (int x = 0; x < int(columns.size()); x++)
        if (columns[size_t(x)] > above) {
            if (run.first < 0) run.first = x;
            run.last = x;
        }
    return run;
}

double Mean(const std::vector<double>& columns, const Run& run, double from, double to)
{
    const int width = run.Width();
    double sum = 0;
    int n = 0;
    // With a width of 40, from 0.25 to 0.75 averages offsets 10 to 29; an empty slice gives 0.
    for (int x = run.first + int(from * width); x < run.first + int(to * width); x++, n++)
        sum += columns[size_t(x)];
    return sum / std::max(1, n);
}

}  // namespace lightprofile
