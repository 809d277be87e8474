// The average colour of a material (LiMaterialGetAverageColour): a plain colour is itself; a
// procedural colour shader the mean of its pattern, sampled through the registered colour
// evaluator (core/registry.h; shade/patterns.h registers the kit's patterns), mid grey for a
// shader the evaluator does not know; a "wrapped image" the mean of its picture's pixels.
#pragma once

#include "libs/lads/lads.h"
#include "libs/lads/render/frame.h"

namespace lads {

// Fills `out` in every case (the material's plain colour when nothing better is known) and
// answers LI_STATUS_UNSUPPORTED for a picture while no picture reader is registered,
// LI_STATUS_FAIL for a picture that cannot be read.
LtStatus AverageColour(const FrameMaterial& material, float out[3]);

}  // namespace lads
