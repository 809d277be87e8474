// The ray tracer: the eye's rays through every pixel (two, or four where they disagree), exact
// shadows by shadow rays and soft ones by rays spread over the light, mirrors and glass followed to
// the raytrace level, see-through surfaces looked through. Rows are traced on all cores and reach
// the drivers in order.
#pragma once

#include "libs/lads/render/crew.h"
#include "libs/lads/render/frame.h"

namespace lads {

struct TraceOptions {
    int level = 4;  // mirrored and refracted rays followed this deep (1: none)
    bool shadows = true;
};

LtStatus RayTraceFrame(const Frame& frame, const TraceOptions& options, Crew& crew);

// The picture of the OpenGL modes when no OpenGL can be had: ray traced at level 1 without
// shadows, as Gouraud shading shows the scene. Builds its own frame for `mode`.
LtStatus RayTraceFallback(uint32_t mode);

}  // namespace lads
