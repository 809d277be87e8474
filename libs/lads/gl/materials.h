// What the OpenGL renderer takes of a material: the software renderers' own preparation of it
// (shade/surface.h), so that both follow one set of rules, its picture when it has one (its other
// colours are taken at the vertices), and the rows of the material table the programs read.
#pragma once

#include <memory>

#include "libs/lads/core/image.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/shade/surface.h"

namespace lads::gl {

// Texels a material takes in the material table (shaders.cpp says what each holds).
constexpr int kMaterialTexels = 8;

struct GlMaterial {
    Surface surface;
    std::shared_ptr<const FrameShader> pattern;  // a solid or wrapped pattern
    bool wrapped = false;
    std::shared_ptr<const Image> picture;  // "wrapped image" that could be read
    float offset[2] = {0, 0};
    bool seeThrough = false;  // drawn last, over what lies behind it
};

GlMaterial PrepareGlMaterial(const FrameMaterial& m);

// The material's rows of the table: kMaterialTexels RGBA texels.
void MaterialTexels(const GlMaterial& m, float out[kMaterialTexels * 4]);

}  // namespace lads::gl
