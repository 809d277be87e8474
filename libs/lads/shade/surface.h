// A material made ready for shading: what colour its surface has at a point (plain, solid and
// wrapped patterns, wrapped pictures read through the registered image reader), how it reflects
// light (matte, plastic, phong, metal, chrome 2D, conductor, mirror, glass), how much it lets
// through (plain transparency, coverage, glass) and how its "casting" dents tilt the normal.
// Prepared on the calling thread (pictures are looked up there); read by any thread afterwards.
#pragma once

#include <memory>

#include "libs/lads/core/image.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"
#include "libs/lads/shade/texspace.h"

namespace lads {

enum class Reflectance : uint8_t {
    Matte,
    Plastic,
    Phong,
    Metal,
    Chrome,
    Conductor,
    Mirror,
    Glass
};

struct Surface {
    // Colour.
    enum class Source : uint8_t {
        Plain,
        Solid,
        Wrapped,
        Picture
    } source = Source::Plain;
    Vec3 plain {0.8, 0.8, 0.8};
    std::shared_ptr<const FrameShader> colourShader;
    std::shared_ptr<const Image> picture;  // null when it cannot be read: the plain colour shows
    double offsetU = 0, offsetV = 0;

    // Reflectance.
    Reflectance model = Reflectance::Matte;
    double ambient = 0.2, diffuse = 0.8, specular = 0;
    Vec3 specularColour {1, 1, 1};
    bool specularTakesColour = false;  // metals: highlights in the surface's colour
    double exponent = 1;               // of the highlight lobe
    bool phongLobe = false;            // mirrored-ray lobe instead of the half-vector lobe
    double mirror = 0;                 // how much of the surroundings shows
    Vec3 fresnel0 {0, 0, 0};           // conductor: reflectance at normal incidence
    double transmission = 0;           // glass
    double translucent = 0;            // frosted glass: light from behind shows through, scattered
    double refraction = 1;
    Vec3 sky, ground;  // chrome 2D's imagined surroundings

    // Transparency: the share of the light behind that passes, per colour.
    Vec3 passes {0, 0, 0};

    // Displacement ("casting").
    double dentScale = 0, dentDepth = 0;

    // Whatever lies behind shows through it.
    bool SeeThrough() const
    {
        return transmission > 0 || passes.x > 0 || passes.y > 0 || passes.z > 0;
    }
};

Surface PrepareSurface(const FrameMaterial& m);

// The surface's colour at a point, through the texture space of its object (null for none).
Vec3 SurfaceColour(const Surface& s, const FrameShader* space, const SurfaceGeometry& g);

// The shading normal with the dents of a "casting" displacement.
Vec3 DentedNormal(const Surface& s, const SurfaceGeometry& g, Vec3 normal);

// Light reflected towards `toEye` by a light arriving from `toLight` with irradiance `light`
// (before the cosine), with n facing the eye.
Vec3 Reflected(const Surface& s, Vec3 colour, Vec3 n, Vec3 toEye, Vec3 toLight, Vec3 light);
// The ambient light's share.
Vec3 AmbientReflected(const Surface& s, Vec3 colour, Vec3 ambient);
// How much of the mirrored surroundings shows, per colour, at the cosine between eye and normal.
Vec3 MirrorWeight(const Surface& s, Vec3 colour, double cosine);
// How much of what lies behind shows through, per colour.
Vec3 PassWeight(const Surface& s, Vec3 colour, double cosine);
// Chrome 2D's imagined surroundings in the mirrored direction, given the picture's up.
Vec3 ChromeSurroundings(const Surface& s, Vec3 mirrored, Vec3 up);
// What mirrors show where no mirrored ray is followed: a bright sky over a dark ground.
Vec3 ImaginedSurroundings(Vec3 mirrored, Vec3 up);
// Light arriving from behind a frosted surface, as it leaves the front.
Vec3 ThroughFrosted(const Surface& s, Vec3 colour, Vec3 n, Vec3 toLight, Vec3 light);

}  // namespace lads
