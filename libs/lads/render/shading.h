// What every photographic renderer shares: the frame's materials, lights, background and
// foreground made ready (on the calling thread), the point of a facet that a ray meets, and the
// light a surface sends back to the eye there. Renderers differ in how they find what the eye sees
// (rasterised facets or traced rays), how they answer how much of a light reaches a point (shadow
// maps or shadow rays) and whether they follow mirrored and refracted rays.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"
#include "libs/lads/shade/environment.h"
#include "libs/lads/shade/lights.h"
#include "libs/lads/shade/surface.h"

namespace lads {

struct RenderScene {
    const Frame& frame;
    std::vector<Surface> surfaces;  // by material
    Lights lights;
    Background background;
    Foreground foreground;
    Vec3 up;                          // the picture's up, for chrome's imagined surroundings
    double epsilon = 1e-6;            // how far rays start off a surface
    std::vector<uint8_t> seeThrough;  // by facet: its material lets light through
    std::vector<uint8_t> solid;       // by object: closed, so glass bends the light inside it

    explicit RenderScene(const Frame& f);
    const Surface& SurfaceOf(uint32_t facet) const
    {
        return surfaces[frame.triangles[facet].material];
    }
};

// A ray's meeting with a facet.
struct Hit {
    uint32_t facet = 0xFFFFFFFFu;
    double t = 0;           // along the ray
    double b1 = 0, b2 = 0;  // the weights of corners 1 and 2
};

// Whether and where the ray meets the facet (either side), within (tMin, tMax).
bool MeetFacet(const Frame& frame, uint32_t facet, Vec3 origin, Vec3 dir, double tMin, double tMax,
               Hit* hit);

// Where the ray meets the facet's plane, with the weights kept inside the facet: for a pixel the
// rasteriser gave the facet, which the ray may just miss at its edge.
Hit HitOnFacet(const Frame& frame, uint32_t facet, Vec3 origin, Vec3 dir);

struct ShadePoint {
    uint32_t facet = 0;
    const FrameObject* object = nullptr;
    const Surface* surface = nullptr;
    Vec3 position;
    Vec3 normal;           // shading normal, towards the eye's side
    Vec3 geometric;        // the facet's plane normal, towards the eye's side
    bool entering = true;  // the ray meets the facet's front
    SurfaceGeometry g;
};

ShadePoint PointOf(const RenderScene& scene, const Hit& hit, Vec3 origin, Vec3 dir);

// How much of a light reaches a surface point, 0 to 1 per colour; `sample` spreads soft shadows.
class ShadowTest {
public:
    virtual ~ShadowTest() = default;
    virtual Vec3 Reach(size_t light, const ShadePoint& p, const LightSample& s,
                       uint32_t sample) const = 0;
    // The same for a point in the air (light scattering).
    virtual Vec3 ReachInAir(size_t light, Vec3 point) const = 0;
};

// Follows mirrored and refracted rays: the colour seen along a ray, `level` deep.
class RayFollower {
public:
    virtual ~RayFollower() = default;
    virtual Vec3 Follow(Vec3 origin, Vec3 dir, int level, uint32_t sample) const = 0;
};

// The light the point sends towards the eye (along -dir) by its own surface: lit colour and
// mirrored surroundings (followed when `follower` is given and the level allows, else imagined
// surroundings, a bright sky over a dark ground). `behind` receives how much of what lies behind
// shows through, per colour, and `bent` the direction it comes from.
Vec3 ShadeSurface(const RenderScene& scene, const ShadePoint& p, Vec3 dir,
                  const ShadowTest& shadows, const RayFollower* follower, int level,
                  uint32_t sample, Vec3* behind, Vec3* bent);

// The foreground between the eye and what it sees.
Vec3 Foregrounded(const RenderScene& scene, const ShadowTest& shadows, Vec3 origin, Vec3 dir,
                  double distance, bool background, Vec3 colour, double px, double py);

// A well-spread number in [0, 1) for sample k of a sequence seeded by `seed`.
double Spread(uint32_t seed, uint32_t k);
uint32_t Seed(uint32_t x, uint32_t y, uint32_t salt);

}  // namespace lads
