// How bright a rendered view shows across: the mean brightness of each column over a band of
// rows, the run of columns brighter than the dark background (the lit object), and the mean over
// a part of that run. A lit wall shows its light's spot as a rise in the middle of its run.
#pragma once

#include <vector>

#include "tests/harness/harness.h"

namespace lightprofile {

// The mean brightness (0 to 255, the mean of red, green and blue) of each column from x0 up to
// x1, over the rows from mid - half to mid + half of the picture.
std::vector<double> Columns(const harness::Capture& shot, int x0, int x1, int mid, int half = 10);

// The columns brighter than the background: the first and the last one (-1 when none is).
struct Run {
    int first = -1, last = -1;
    bool Found() const { return first >= 0; }
    int Width() const { return last - first + 1; }
};
Run BrightRun(const std::vector<double>& columns, double above = 8);

// The mean of the columns from the fraction from of the run up to the fraction to.
double Mean(const std::vector<double>& columns, const Run& run, double from, double to);

}  // namespace lightprofile
