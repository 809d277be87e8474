/*
 * Turns a frame's material into what the OpenGL drawing uses, in two steps. The shared surface
 * preparation runs first, and the source it reports decides whether a picture, a pattern or
 * neither is kept beside it. The prepared surface alone is then flattened into floats for the
 * table.
 */
#include "libs/lads/gl/materials.h"

#include <algorithm>

namespace lads::gl {

GlMaterial PrepareGlMaterial(const FrameMaterial& m)
{
    GlMaterial g;
    g.surface = PrepareSurface(m);
    const Surface& s = g.surface;
    switch (s.source) {
    case Surface::Source::Picture:
        g.picture = s.picture;
        g.offset[0] = float(s.offsetU);
        g.offset[1] = float(s.offsetV);
        break;
    case Surface::Source::Solid:
    case Surface::Source::Wrapped:
        g.pattern = s.colourShader;
        g.wrapped = s.source == Surface::Source::Wrapped;
        break;
    // Picture and pattern both stay null here; the colour reaches the table through the surface's
    // plain value.
    case Surface::Source::Plain:
        break;
    }
    g.seeThrough = s.SeeThrough();
    return g;
}

// Fills 8 texels of 4 floats, so out needs room for 32. Each line of the array below is one texel,
// and their order must match what the programs read.
void MaterialTexels(const GlMaterial& m, float out[kMaterialTexels * 4])
{
    const Surface& s = m.surface;
    // The highlight's tint as the software's Reflected takes it.
    Vec3 tint = s.specularColour;
    if (s.model == Reflectance::Conductor) tint = s.fresnel0;
    if (s.model == Reflectance::Chrome) tint = {1, 1, 1};
    // The table holds these already multiplied: a sky of 0.5 with specular 0.4 is stored as 0.2.
    const Vec3 sky = s.sky * s.specular, ground = s.ground * s.specular;
    // clang-format off
    const float texels[kMaterialTexels * 4] = {
        float(s.ambient), float(s.diffuse), float(s.specular), float(s.exponent),
        float(tint.x), float(tint.y), float(tint.z), s.specularTakesColour ? 1.0f : 0.0f,
        float(s.plain.x), float(s.plain.y), float(s.plain.z), 0,
        float(s.passes.x), float(s.passes.y), float(s.passes.z), float(int(s.model)),
        float(s.mirror), float(s.transmission), float(s.translucent), s.phongLobe ? 1.0f : 0.0f,
        float(s.fresnel0.x), float(s.fresnel0.y), float(s.fresnel0.z), 0,
        float(sky.x), float(sky.y), float(sky.z), 0,
        float(ground.x), float(ground.y), float(ground.z), 0};
    // clang-format on
    std::copy(texels, texels + kMaterialTexels * 4, out);
}

}  // namespace lads::gl
