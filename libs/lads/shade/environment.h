// What lies behind the scene and in front of it. Backgrounds ("plain", "graduated", "clouds",
// "image", "scaled image", "none") give the colour where no surface is: by the pixel for the eye's
// rays, by the direction for mirrored and refracted ones. Foregrounds ("fog", "ground fog",
// "snow", "light scattering", "scattering medium") change what the eye sees along each ray; the
// scattering ones ask the renderer how much of each light reaches a point (its shadows).
// Prepared on the calling thread (the images of the background shaders are looked up there).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "libs/lads/core/image.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"
#include "libs/lads/shade/lights.h"

namespace lads {

struct Background {
    enum class Kind : uint8_t {
        None,
        Plain,
        Graduated,
        Clouds,
        Image
    } kind = Kind::None;
    Vec3 colour, top, bottom, cloud;
    double scale = 2;
    int detail = 4;
    std::shared_ptr<const Image> image;  // softened already when asked for
    bool keepAspect = false, scaled = false;
    double rotation = 0;  // radians
    Vec3 mean;            // what mirrored rays see of an image
};

struct Foreground {
    enum class Kind : uint8_t {
        None,
        Fog,
        GroundFog,
        Snow,
        Scattering,
        Medium
    } kind = Kind::None;
    Vec3 colour;
    double distance = 10, density = 1, height = 1;
    Vec3 groundUp {0, 0, -1};
    bool ignoreBackground = false;
    double flakeSize = 1;
    int samples = 10;
    std::shared_ptr<const FrameShader> densityShader;  // "scattering medium"
    // Where scattering media are: the box round the scene and its lights (set by the renderer).
    Vec3 lo {-1e30, -1e30, -1e30}, hi {1e30, 1e30, 1e30};
};

Background PrepareBackground(const FrameShader* shader);
Foreground PrepareForeground(const FrameShader* shader);

// The background at a pixel position of the view (the eye's rays).
Vec3 BackgroundAt(const Background& b, const FrameView& view, double px, double py);
// The background seen along a direction (mirrored and refracted rays).
Vec3 BackgroundToward(const Background& b, const FrameView& view, Vec3 direction);

// How much of each light reaches a point (its shadows): the light's share, 0 to 1 per colour.
using LightReach = std::function<Vec3(const Light& light, Vec3 point)>;

// The colour seen along a ray from `origin` in the unit `direction` through the foreground, when
// `colour` lies at `distance` (a very large number or infinity for the background). px, py: the
// pixel, for the snow's flakes.
Vec3 ThroughForeground(const Foreground& f, const Lights& lights, const LightReach& reach,
                       Vec3 origin, Vec3 direction, double distance, bool background, Vec3 colour,
                       double px, double py);

}  // namespace lads
