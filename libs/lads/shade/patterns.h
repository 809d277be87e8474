// The patterns of the procedural colour shaders: what colour a shader gives at a point. Solid
// patterns ("simple wood", "wood", "oak", "birch", "blue marble", "turbulent") take a point of
// object space; wrapped patterns ("wrapped polka", "wrapped brick") take the point (u, v, 0) of
// their texture space; both in drawing units, so that the shaders' scales are lengths. "plain"
// gives its colour. "wrapped image" is no pattern: its picture is sampled by the renderer. The
// renderers and the average colour (registered as the colour evaluator, core/registry.h) share
// these.
#pragma once

#include "libs/lads/render/frame.h"

namespace lads {

// False for a shader that is no pattern of these.
bool PatternColour(const FrameShader& shader, const float point[3], float rgb[3]);

// Smooth gradient noise of period 256 in each axis, between about -1 and 1, 0 at whole numbers.
float Noise(float x, float y, float z);
// The sum of |noise| over `octaves` doublings of frequency, each half as strong: 0 to about 1.
float Turbulence(float x, float y, float z, int octaves);

}  // namespace lads
