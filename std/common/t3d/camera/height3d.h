// The 3D height range: the one program-wide pair of limits (0 to 17 metres at first) within which
// cameras and lights are placed, and the map between a height and a slider position 0 to 100.
#pragma once

#include <cstdint>

double GetMaxHeight3D();
double GetMinHeight3D();
double GetHeight3DRange();
// Once per program run: the preferences "MaxHeight3D" and "MinHeight3D" of StdCommon where they
// are stored. A pair that is not finite, or whose upper limit is not at least 1e-10 above the
// lower, is ignored and the range stays as it was.
void LoadHeight3DLimits();
// Stores both and gives the render setup dialog's height fields the new limits while it is
// shown; answers 0 and changes nothing for a pair that would not be a range (see above).
int32_t SetHeight3DLimits(double upper, double lower);
// The lower limit for a height below it by 1e-10 or more, the upper for one above it by as much.
double ClampHeight3D(double h);
double SliderToHeight3D(int32_t position);
int32_t HeightToSlider3D(double h);
// The limits of a new program run again, to be read once more (tests).
void ResetHeight3DLimits();
