// The ray-traced photo (0x890001) and the OpenGL modes' fallback (0xC0002 until an OpenGL
// renderer registers itself for it).
#include "libs/lads/render/raytrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/bvh.h"
#include "libs/lads/render/picture.h"
#include "libs/lads/render/raster.h"
#include "libs/lads/render/shading.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kMostLayers = 12;  // see-through surfaces looked through, one behind the other
constexpr int kSoftFirst = 4;    // soft shadow rays tried before deciding whether more are needed
// Must be a multiple of kSoftFirst, or the reordering in Reach would not use each position of the
// pattern once.
constexpr int kSoftMost = 16;

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// True when no channel carries anything; values below zero count as nothing too.
bool Zero(Vec3 a) { return a.x <= 0 && a.y <= 0 && a.z <= 0; }

// Answers how much of a light arrives, as a colour, by sending rays through the tree. What each
// facet does to such a ray is worked out once in the constructor, so the queries only read and can
// run on several threads. The scene and the tree are held by reference and must outlive it.
class RayShadows : public ShadowTest {
public:
    RayShadows(const RenderScene& scene, const Bvh& bvh) : scene_(scene), bvh_(bvh)
    {
        const Frame& f = scene.frame;
        noShadow_.resize(f.triangles.size());
        pass_.resize(f.triangles.size());
        for (size_t t = 0; t < f.triangles.size(); t++) {
            noShadow_[t] = !f.objects[f.triangles[t].object].castsShadow;
            if (scene.seeThrough[t]) {
                const Surface& s = scene.SurfaceOf(uint32_t(t));
                // The weight is that of the surface's plain colour met head-on. Shadow rays
                // therefore ignore textures and the angle at which they pass.
                pass_[t] = PassWeight(s, s.plain, 1);
            }
        }
    }

    Vec3 Reach(size_t light, const ShadePoint& p, const LightSample& s,
               uint32_t sample) const override
    {
        const Light& l = scene_.lights.direct[light];
        // Starting a little off the facet, on the side the viewing ray came from, keeps the shadow
        // ray from meeting the very surface it leaves.
        const Vec3 origin = p.position + p.geometric * scene_.epsilon;
        if (!l.soft || l.softness <= 0) return Along(origin, s.toLight, s.distance);
        // Rays spread over the light's disc; more only where the first ones disagree.
        Vec3 a, b;
        Basis(s.toLight, &a, &b);
        // The softness is an angle; its tangent is the disc's radius at unit distance along the
        // direction to the light.
        const double spread = std::tan(l.softness);
        // The low 16 bits of the sample number turn the whole pattern, 0x8000 by half a circle.
        // Neighbouring samples thus get different patterns, and the steps of a fixed one dissolve
        // into fine grain.
        const double turn = (sample & 0xFFFF) * (2 * kPi / 65536.0);
        Vec3 sum;
        bool lit = false, dark = false;
        int n = 0;
        while (n < kSoftMost) {
            // The first rays reach from the disc's middle to its rim, so that an edge of the
            // penumbra is not taken for full light or full shadow by rays near the middle only.
            const int k = (n % kSoftFirst) * (kSoftMost / kSoftFirst) + n / kSoftFirst;
            // The square root gives each ray an equal share of the disc's area. The first four
            // rays have k = 0, 4, 8 and 12, so radii of about 0.18, 0.53, 0.73 and 0.88.
            double r = std::sqrt((k + 0.5) / kSoftMost), angle = turn + k * 2.399963229728653;
            Vec3 dir =
                Normalize(s.toLight + (a * std::cos(angle) + b * std::sin(angle)) * (r * spread));
            Vec3 got = Along(origin, dir, s.distance);
            (Zero(got) ? dark : lit) = true;
            sum = sum + got;
            // Four rays that are all blocked, or all let some light through, settle the answer.
            // Otherwise the loop runs on to 16, and the mean is taken over the rays really sent.
            if (++n == kSoftFirst && !(lit && dark)) break;
        }
        return sum * (1.0 / n);
    }

    // For a point in the open air, not on a surface: the start is not shifted, and even a soft
    // light gets a single ray.
    Vec3 ReachInAir(size_t light, Vec3 point) const override
    {
        LightSample s;
        if (!Illuminate(scene_.lights.direct[light], point, &s)) return {0, 0, 0};
        return Along(point, s.toLight, s.distance);
    }

private:
    Vec3 Along(Vec3 origin, Vec3 dir, double distance) const
    {
        Bvh::Ray ray;
        ray.origin = origin;
        ray.dir = dir;
        ray.tMin = 0;
        // The ray ends just short of the light, so that geometry at the light's own place does not
        // block it. A distance of 1e29 or more is taken as having no end.
        ray.tMax = distance < 1e29 ? distance - scene_.epsilon : 1e300;
        return bvh_.Through(ray, noShadow_, [&](uint32_t facet) { return pass_[facet]; });
    }

    const RenderScene& scene_;
    const Bvh& bvh_;
    std::vector<uint8_t> noShadow_;
    std::vector<Vec3> pass_;
};

struct NoShadows : ShadowTest {
    Vec3 Reach(size_t, const ShadePoint&, const LightSample&, uint32_t) const override
    {
        return {1, 1, 1};
    }
    Vec3 ReachInAir(size_t, Vec3) const override { return {1, 1, 1}; }
};

// Follows rays through the scene. Eye starts one for a picture position and Trace shades what it
// meets; ShadeSurface calls back through Follow for mirrors, which leads into Trace again with a
// lower level. Nothing changes after construction, so all rows share one tracer.
class Tracer : public RayFollower {
public:
    Tracer(const RenderScene& scene, const Bvh& bvh, const ShadowTest& shadows)
        : scene_(scene), bvh_(bvh), shadows_(shadows)
    {
        // A parallel view sees what lies behind its eye's plane too (as the rasteriser does):
        // its rays start this far back.
        const Frame& f = scene.frame;
        // The three bits of c choose the box's corners: 5 is the corner with the greatest x and z
        // and the least y. The farthest corner from the eye sets how far to step back.
        for (int c = 0; c < 8; c++) {
            const Vec3 corner {c & 1 ? f.boundsMax[0] : f.boundsMin[0],
                               c & 2 ? f.boundsMax[1] : f.boundsMin[1],
                               c & 4 ? f.boundsMax[2] : f.boundsMin[2]};
            behind_ = std::max(behind_, Length(corner - Vec3::Of(f.view.eye)));
        }
    }

    Vec3 Follow(Vec3 origin, Vec3 dir, int level, uint32_t sample) const override
    {
        // A mirrored ray has left the eye's line, so it has no clipping and finds its background
        // by direction instead of by picture position.
        return Trace(origin, dir, level, sample, nullptr, 0, nullptr);
    }

    // What the eye sees along the ray through a position of the picture, between the view's
    // clipping distances.
    struct Seen {
        Vec3 colour;
        // An infinite distance together with kNoFacet means the ray met nothing.
        double distance = std::numeric_limits<double>::infinity();
        uint32_t facet = kNoFacet;
    };
    Seen Eye(const Camera& camera, double px, double py, int level, uint32_t sample) const
    {
        Vec3 origin, dir;
        camera.Ray(px, py, &origin, &dir);
        // Clipping distances are depths along forward, while the tracer measures along the ray.
        // Dividing by this cosine converts: a near distance of 10 becomes 20 on a ray 60 degrees
        // off the axis.
        const double along = Dot(dir, camera.forward);
        EyeLine line {px, py, 0, std::numeric_limits<double>::infinity()};
        double back = 0;
        if (camera.parallel) {
            back = behind_;
            // The ray starts `back` units behind the eye's plane, so each distance along it is
            // larger by that much. With back = 50 and a near distance of -20, it begins to see at
            // 30.
            if (camera.nearDist > -1e300) line.from = back + camera.nearDist;
        } else if (camera.nearDist > 0) {
            line.from = camera.nearDist / along;
        }
        if (camera.farDist > 0) line.to = back + camera.farDist / along;
        Seen seen;
        seen.colour = Trace(origin - dir * back, dir, level, sample, &line, 0, &seen);
        // Back to distances from the eye's plane; in a parallel view they can be negative.
        // Infinity stays infinity, so a miss is still recognised.
        seen.distance -= back;
        const bool background = seen.facet == kNoFacet;
        // The foreground is laid on once, after all layers are combined, and measured from the
        // unshifted origin to the first surface met.
        seen.colour = Foregrounded(scene_, shadows_, origin, dir, seen.distance, background,
                                   seen.colour, px, py);
        return seen;
    }

private:
    // The eye's straight line: its picture position and the part of it within the clipping.
    struct EyeLine {
        double px, py;
        double from, to;
    };

    // `eye`: while the ray still goes straight from the eye.
    Vec3 Trace(Vec3 origin, Vec3 dir, int level, uint32_t sample, const EyeLine* eye, int layers,
               Seen* first) const
    {
        Bvh::Ray ray;
        ray.origin = origin;
        ray.dir = dir;
        // A ray that no longer comes straight from the eye keeps the default range of Bvh::Ray.
        if (eye) ray.tMin = eye->from, ray.tMax = eye->to;
        uint32_t facet;
        double t, b1, b2;
        if (!bvh_.Nearest(ray, kNoFacet, &facet, &t, &b1, &b2)) {
            return eye ? BackgroundAt(scene_.background, scene_.frame.view, eye->px, eye->py)
                       : BackgroundToward(scene_.background, scene_.frame.view, dir);
        }
        // Only the first surface gives the sample its facet and distance. Behind a window pane
        // these are still the pane's, since the calls for further layers pass no record.
        if (first && first->facet == kNoFacet) {
            first->facet = facet;
            first->distance = t;
        }
        Hit h;
        h.facet = facet, h.t = t, h.b1 = b1, h.b2 = b2;
        const ShadePoint p = PointOf(scene_, h, origin, dir);
        Vec3 behind, bent;
        Vec3 c = ShadeSurface(scene_, p, dir, shadows_, this, level, sample, &behind, &bent);
        // Opaque surfaces end here, as does a stack of too many see-through ones, whose last layer
        // then shows nothing behind it.
        if (Zero(behind) || layers >= kMostLayers) return c;
        // The geometric normal faces the incoming ray, so subtracting it puts the new start just
        // beyond the facet.
        const Vec3 through = p.position - p.geometric * scene_.epsilon;
        // An exact comparison is enough, because ShadeSurface copies dir unchanged unless the
        // glass bends the light.
        const bool straight = bent.x == dir.x && bent.y == dir.y && bent.z == dir.z;
        Vec3 seen;
        // Looking straight through costs a layer but no level; bending costs both. At level 1
        // nothing bends, and glass is simply looked through.
        if (straight || level <= 1) {
            EyeLine rest;
            // The range starts anew at the hit: a line from 2 to 100 that meets glass at 30 goes
            // on from 0 to 70. The picture position stays, so a background seen through the pane
            // lines up with the one beside it.
            if (eye) rest = {eye->px, eye->py, std::max(0.0, eye->from - t), eye->to - t};
            seen = Trace(through, dir, level, sample, eye ? &rest : nullptr, layers + 1, nullptr);
        } else {
            seen = Trace(through, bent, level - 1, sample, nullptr, layers + 1, nullptr);
        }
        return c + Mul(behind, seen);
    }

    const RenderScene& scene_;
    const Bvh& bvh_;
    const ShadowTest& shadows_;
    double behind_ = 0;
};

// The depth along the view's forward of a hit at `distance` along the ray through (px, py).
float DepthOf(const Camera& camera, double px, double py, double distance)
{
    // Zero stands for no surface; RayTraceFrame leaves such samples out of the pixel's depth.
    if (!std::isfinite(distance)) return 0;
    Vec3 origin, dir;
    camera.Ray(px, py, &origin, &dir);
    return float(distance * Dot(dir, camera.forward));
}

double Difference(Vec3 a, Vec3 b)
{
    // The largest difference in a single channel, so a change of hue at equal brightness counts
    // too.
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}

LtStatus ExecuteRayTrace(uint32_t mode)
{
    Frame frame;
    if (LtStatus st = BuildFrame(mode, frame)) return st;
    Crew crew(kModuleRaytrace);
    TraceOptions options;
    // Bounds the recursion whatever the controls say: 0 becomes 1, and 50 becomes 16.
    options.level = std::clamp(frame.controls.raytraceLevel, 1, 16);
    return RayTraceFrame(frame, options, crew);
}

}  // namespace

// Builds the scene, the tree, the shadow test and the tracer in that order, since each refers to
// the ones before. All live on this stack until the crew has finished the rows.
LtStatus RayTraceFrame(const Frame& frame, const TraceOptions& options, Crew& crew)
{
    const FrameView& view = frame.view;
    RenderScene scene(frame);
    // Marks the facets of objects with sidedness 2, the ones the rasteriser can cull from behind,
    // for the tree to take into account.
    std::vector<uint8_t> cull(frame.triangles.size());
    for (size_t t = 0; t < frame.triangles.size(); t++)
        cull[t] = frame.objects[frame.triangles[t].object].sidedness == 2;
    Bvh bvh;
    if (LtStatus st = bvh.Build(frame, cull, crew)) return st;
    RayShadows rays(scene, bvh);
    NoShadows none;
    // Both tests are built, but only the chosen one is asked; NoShadows lets every light through
    // in full.
    const ShadowTest& shadows = options.shadows ? static_cast<const ShadowTest&>(rays) : none;
    Tracer tracer(scene, bvh, shadows);
    // Factor 1 makes grid positions equal picture positions. With 0 as the closest distance, a
    // perspective view without a near distance sees from the eye itself.
    const Camera camera = Camera::OfView(view, 1, 0);
    const int level = std::max(1, options.level);

    Picture picture(view.width, view.height);
    picture.Begin();
    LtStatus st = crew.Run(
        kProcessRender, view.height,
        [&](size_t row) {
            const uint32_t y = uint32_t(row);
            float* colour = picture.Colour(y);
            float* depth = picture.Depth(y);
            for (uint32_t x = 0; x < view.width; x++) {
                // Looks for a stop every 64 pixels, so that a slow row does not hold one up. The
                // row is then left unfinished.
                if ((x & 63) == 0 && crew.Stopping()) return;
                // Two samples on the diagonal; the other two where they disagree.
                static const double kAt[4][2] = {
                    {0.25, 0.25}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.75}};
                Tracer::Seen s[4];
                int n = 2;
                for (int k = 0; k < 2; k++)
                    s[k] = tracer.Eye(camera, x + kAt[k][0], y + kAt[k][1], level, Seed(x, y, k));
                // Different facets ask for the extra samples even where the colours agree; on one
                // facet a channel must differ by more than 0.03, as at a shadow's edge or in a
                // texture.
                if (s[0].facet != s[1].facet || Difference(s[0].colour, s[1].colour) > 0.03) {
                    for (int k = 2; k < 4; k++)
                        s[k] =
                            tracer.Eye(camera, x + kAt[k][0], y + kAt[k][1], level, Seed(x, y, k));
                    n = 4;
                }
                Vec3 sum;
                float nearest = 0;
                for (int k = 0; k < n; k++) {
                    sum = sum + s[k].colour;
                    float d = DepthOf(camera, x + kAt[k][0], y + kAt[k][1], s[k].distance);
                    // The pixel keeps the nearest depth of its samples rather than a mean, which
                    // at an outline would lie where no surface is. Zero means that none has been
                    // found yet.
                    if (d > 0 && (nearest == 0 || d < nearest)) nearest = d;
                }
                sum = sum * (1.0 / n);
                colour[3 * x] = float(sum.x);
                colour[3 * x + 1] = float(sum.y);
                colour[3 * x + 2] = float(sum.z);
                depth[x] = nearest;
            }
        },
        [&](size_t row) { picture.Emit(uint32_t(row)); });
    // End receives the status of the run and is called after a failed or stopped run as well, to
    // match Begin.
    return picture.End(st);
}

LtStatus RayTraceFallback(uint32_t mode)
{
    Frame frame;
    if (LtStatus st = BuildFrame(mode, frame)) return st;
    Crew crew(kModuleGouraud);
    TraceOptions options;
    // At level 1 mirrors show imagined surroundings instead of traced ones, and glass does not
    // bend the view.
    options.level = 1;
    options.shadows = false;
    return RayTraceFrame(frame, options, crew);
}

namespace {

// The flag exists for its initialiser, which registers the function when the program loads.
[[maybe_unused]] const bool gRayTrace = RegisterExecute(LI_EXECUTE_RAYTRACE, &ExecuteRayTrace);
// The OpenGL renderer registers itself for this mode after us and falls back to us by itself.
[[maybe_unused]] const bool gFallback = RegisterExecute(LI_EXECUTE_GOURAUD, &RayTraceFallback);

}  // namespace
}  // namespace lads
