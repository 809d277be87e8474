// What the OpenGL renderer takes of a material: the factors of its reflectance, its colour as a
// picture, a pattern evaluated at the vertices or one colour, and how much of it is there.
#pragma once

#include <memory>

#include "libs/lads/core/image.h"
#include "libs/lads/render/frame.h"

namespace lads::gl {

struct GlMaterial {
    float ambient = 0.2f, diffuse = 0.8f, specular = 0;
    float exponent = 1;
    bool mirroredLobe = false;
    float specularColour[3] = {1, 1, 1};
    bool specularTakesColour = false;
    float mean[3] = {0.8f, 0.8f, 0.8f};  // the colour where pictures and patterns are not drawn
    float opacity = 1;
    std::shared_ptr<const FrameShader> pattern;  // a solid or wrapped pattern
    bool wrapped = false;
    std::shared_ptr<const Image> picture;  // "wrapped image" that could be read
    float offset[2] = {0, 0};
};

GlMaterial PrepareGlMaterial(const FrameMaterial& m);

// The surface's colour at a vertex: its pattern there, else its mean colour.
void VertexColour(const GlMaterial& m, const FrameVertex& v, float rgb[3]);

}  // namespace lads::gl
