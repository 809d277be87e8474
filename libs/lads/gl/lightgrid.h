// Large faces cut into small triangles for the OpenGL view, which lights by the vertex: a spot or
// a lamp in the middle of a long wall lights none of its corners, so the wall is given corners
// near the light. The cut is conforming (an edge is halved by its own length alone, so two faces
// that share it cut it alike and no cracks open), keeps each face's plane, winding and area, and
// is bounded: a number of rounds, and a total the rounds do not go past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/lads/render/frame.h"

namespace lads::gl {

struct GridLimits {
    double edge = 0.25;         // metres: edges longer than this are halved in each round
    int rounds = 6;             // an edge is halved at most this often (64 pieces)
    size_t triangles = 300000;  // a round that would leave more is not made
};

struct LightingMesh {
    std::vector<FrameVertex> vertices;  // the given ones first, the new ones after
    std::vector<FrameTriangle> triangles;
    std::vector<uint32_t> source;  // by triangle: the given triangle it lies in
};

// The triangles cut for lighting; those whose `cut` entry is 0 stay as they are (an empty `cut`
// cuts all). A new vertex lies halfway along its edge, with the mean of the ends' values (its
// normals made unit again); the triangles keep their material, object and flatness.
LightingMesh CutForLighting(const std::vector<FrameVertex>& vertices,
                            const std::vector<FrameTriangle>& triangles,
                            const std::vector<uint8_t>& cut, const GridLimits& limits = {});

}  // namespace lads::gl
