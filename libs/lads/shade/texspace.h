// Texture spaces: where on a picture (or a wrapped pattern) a point of a surface lies. The nine
// spaces of the catalogue work in the object space of the primitive that holds them ("auto axis"
// alone in the world); without a texture space a primitive with texture coordinates uses them and
// any other uses "auto axis" with its defaults.
#pragma once

#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {

// A point of a surface as the shaders see it.
struct SurfaceGeometry {
    Vec3 world, worldNormal;  // normals unit
    Vec3 local, localNormal;  // object space (of the texture space's primitive)
    double uv[2] = {0, 0};    // the primitive's texture coordinates or the surface's own
    bool hasTexture = false;
};

// Picture coordinates (1 = one picture; they repeat) and the drawing units one picture spans
// along u and v, which wrapped patterns need to keep their scales as lengths.
struct TexturePoint {
    double u = 0, v = 0;
    double unitU = 1, unitV = 1;
};

TexturePoint MapTexture(const FrameShader* space, const SurfaceGeometry& g);

}  // namespace lads
